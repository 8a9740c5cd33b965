// The simulated world's own rules: handles, roles, ground, movement, models and money.
#include "world.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace sim {

namespace {

struct Camp {
  float x, y, z;
};
// The ground passes through the four camps and is smooth between them.
constexpr Camp GroundPoints[] = {
    {1422.6973f, 295.06317f, 88.96283f},
    {-258.02762f, 669.9473f, 113.267586f},
    {-2373.0f, -2410.0f, 61.5f},
    {-754.0f, -1291.0f, 43.0f},
};

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

constexpr std::size_t MaxIndexed = 1u << 20;

ModelKind KindOf(const std::string& modelName) {
  if (modelName == "A_C_COW") return ModelKind::Cow;
  if (modelName == "A_M_M_RANCHER_01") return ModelKind::Rancher;
  if (StartsWith(modelName, "A_C_HORSE_")) return ModelKind::Horse;
  return ModelKind::Other;
}


uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

const char* RoleName(Role r) {
  switch (r) {
    case Role::Player: return "player";
    case Role::Cow: return "cow";
    case Role::Cowboy: return "cowboy";
    case Role::Rustler: return "rustler";
    case Role::CowboyHorse: return "cowboy_horse";
    case Role::RustlerHorse: return "rustler_horse";
    case Role::None: break;
  }
  return "none";
}

uint32_t JenkinsHash(const char* name) {
  uint32_t h = 0;
  if (name != nullptr) {
    for (const char* p = name; *p != '\0'; ++p) {
      h += static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(*p)));
      h += h << 10;
      h ^= h >> 6;
    }
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}

World::World() {
  Character p;
  p.handle = nextHandle_++;
  p.isPlayer = true;
  p.modelName = "PLAYER_ZERO";
  p.model = JenkinsHash(p.modelName.c_str());
  p.kind = KindOf(p.modelName);
  p.pos = {0, 0, GroundHeight(0, 0)};
  p.ownedByScript = false;
  playerHandle = p.handle;
  characters[p.handle] = p;
  AddAmbientPopulation();
}

void World::AddAmbientPopulation() {
  // Townsfolk, horses and dogs in a grid, 2 km and more from every camp and every drive.
  static const char* const Models[] = {"A_M_M_VALTOWNFOLK_01", "A_F_M_VALTOWNFOLK_01", "A_C_HORSE_MORGAN_BAY",
                                       "A_C_DOGCATAHOULACUR_01"};
  const float townX = 3200.0f, townY = -2200.0f;
  for (int i = 0; i < AmbientCount; ++i) {
    const char* name = Models[i % 4];
    uint32_t model = JenkinsHash(name);
    names.emplace(model, name);
    float x = townX + static_cast<float>(i % 8) * 6.0f, y = townY + static_cast<float>(i / 8) * 6.0f;
    Character& c = characters[NewCharacter(model, Pos{x, y, GroundHeight(x, y)}, 0.0f, false)];
    c.ambient = true;
  }
}

int32_t World::NextRandom(int32_t min, int32_t max) {
  if (!forcedRandom.empty()) {
    int32_t v = forcedRandom.front();
    forcedRandom.pop_front();
    return v;
  }
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + (randomExcludesMax ? 0 : 1);
  return static_cast<int32_t>(min + static_cast<int64_t>(SplitMix64(rngState) % span));
}


Character* World::Indexed(uint32_t handle) {
  std::size_t slot = static_cast<uint32_t>(handle - FirstHandle);
  if (slot < characterIndex_.size() && characterIndex_[slot] != nullptr) return characterIndex_[slot];
  // The map is ordered: a handle outside its first and last is not in it.
  if (characters.empty() || handle < characters.begin()->first || handle > characters.rbegin()->first) return nullptr;
  auto it = characters.find(handle);
  if (it == characters.end()) return nullptr;
  if (slot < MaxIndexed) {
    if (slot >= characterIndex_.size()) {
      characterIndex_.resize(slot + 1, nullptr);
      characterSlots_ = static_cast<uint32_t>(characterIndex_.size());
    }
    characterIndex_[slot] = &it->second;
  }
  Character& c = it->second;
  if (!c.lookedUp) {
    c.lookedUp = true;
    if (c.ambient) mayBeBusyStale_ = true;  // one of the world's own that a task may now reach
  }
  return &c;
}

void World::MakeHandleOrder() const {
  // Characters enter the map only here in the world, with rising handles; anything put there
  // some other way is caught by the count, and the list is made again.
  inHandleOrder_.clear();
  cowsInHandleOrder_.clear();
  mayBeBusyStale_ = true;
  for (const auto& entry : characters) {
    Character* c = const_cast<Character*>(&entry.second);
    inHandleOrder_.push_back(c);
    if (c->kind == ModelKind::Cow) cowsInHandleOrder_.push_back(c);
  }
}

void World::MakeMayBeBusy() {
  mayBeBusy_.clear();
  for (Character* c : InHandleOrder())
    if (!c->ambient || c->lookedUp) mayBeBusy_.push_back(c);
  mayBeBusyStale_ = false;
}

void World::MakePromptOrder() {
  // Prompts enter the map with rising handles and never leave it: anything put there some other
  // way is caught by the count, and the list is made again.
  promptsInOrder_.clear();
  for (auto& entry : prompts) promptsInOrder_.push_back(&entry.second);
}

PromptState* World::IndexedPrompt(uint32_t handle) {
  std::size_t slot = handle - FirstPrompt;
  if (handle >= FirstPrompt && slot < promptIndex_.size() && promptIndex_[slot] != nullptr) return promptIndex_[slot];
  auto it = prompts.find(handle);
  if (it == prompts.end()) return nullptr;
  if (handle >= FirstPrompt && slot < MaxIndexed) {
    if (slot >= promptIndex_.size()) {
      promptIndex_.resize(slot + 1, nullptr);
      promptSlots_ = static_cast<uint32_t>(promptIndex_.size());
    }
    promptIndex_[slot] = &it->second;
  }
  return &it->second;
}

Character& World::Player() {
  Character* p = Find(playerHandle);
  return p != nullptr ? *p : characters.at(playerHandle);
}

uint32_t World::NewCharacter(uint32_t model, Pos at, float heading, bool ownedByScript) {
  Character c;
  c.ownedByScript = ownedByScript;
  auto old = std::find_if(recentlyGone.rbegin(), recentlyGone.rend(),
                          [&](const std::pair<uint32_t, int64_t>& g) { return gameTimeMs - g.second >= handleComesBackMs; });
  if (old != recentlyGone.rend() && reuseGoneHandle.Fire()) {
    c.handle = old->first;
    recentlyGone.erase(std::next(old).base());
    deletedByScript_.erase(c.handle);
    UpdateCallWatch();
    inHandleOrder_.clear();  // a number from the middle: the list is made again in handle order
  } else {
    c.handle = nextHandle_;
    nextHandle_ += 3;  // handles are sparse, as the game's are
  }
  c.model = model;
  c.modelName = NameOf(model);
  for (char& ch : c.modelName) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  c.kind = KindOf(c.modelName);
  c.pos = at;
  c.SetHeading(heading);
  c.createdAtMs = gameTimeMs;
  Character& added = characters[c.handle] = c;
  if (inHandleOrder_.size() + 1 == characters.size()) {  // the highest handle
    inHandleOrder_.push_back(&added);
    if (added.kind == ModelKind::Cow) cowsInHandleOrder_.push_back(&added);
  }
  mayBeBusyStale_ = true;  // made again once the caller has said whether it is one of the world's own
  createdLog.push_back(c.handle);
  return c.handle;
}

int World::PoolInUse() const {
  int n = 0;
  for (const auto& entry : characters) n += entry.second.exists && !entry.second.isPlayer;
  return n;
}

std::vector<const Character*> World::Owned() const {
  std::vector<const Character*> out;
  for (const auto& entry : characters)
    if (entry.second.exists && entry.second.ownedByScript) out.push_back(&entry.second);
  return out;
}

uint32_t World::NewBlip() {
  uint32_t h = nextBlip_;
  nextBlip_ += 2;
  return h;
}

uint32_t World::NewPrompt() { return nextPrompt_++; }

int World::LivePrompts(uint64_t script) const {
  int n = 0;
  for (const auto& entry : prompts) n += !entry.second.deleted && (script == 0 || entry.second.script == script);
  return n;
}

void World::ClearPrompts() {
  for (auto& entry : prompts) {
    PromptState& p = entry.second;
    p.deleted = true;
    p.completed = p.enabled = p.visible = false;
    p.labelPointer = nullptr;
  }
}

std::string World::NameOf(uint32_t hash) const {
  auto it = names.find(hash);
  return it == names.end() ? std::string() : it->second;
}

std::string MissingLabel(const std::string& key) { return "[no text label \"" + key + "\"]"; }

void World::RequestCollision(float x, float y) {
  std::size_t stale = 0;
  while (stale < collisionRequests.size() && gameTimeMs - collisionRequests[stale].gameTimeMs > GroundKeptMs) ++stale;
  collisionRequests.erase(collisionRequests.begin(), collisionRequests.begin() + static_cast<std::ptrdiff_t>(stale));
  collisionRequests.push_back({x, y, frame, gameTimeMs});
}

bool World::GroundLoaded(float x, float y) const {
  if (!readings.groundNeedsRequest) return true;
  const Character* player = Find(playerHandle);
  Pos p = PositionOf(*player);
  float px = x - p.x, py = y - p.y;
  if (px * px + py * py <= GroundLoadedReach * GroundLoadedReach) return true;
  for (const CollisionRequest& r : collisionRequests) {
    float dx = x - r.x, dy = y - r.y;
    if (frame >= r.frame + GroundLoadFrames && gameTimeMs - r.gameTimeMs <= GroundKeptMs &&
        dx * dx + dy * dy <= GroundRequestReach * GroundRequestReach)
      return true;
  }
  return false;
}

float World::GroundHeight(float x, float y) const {
  // Asked for wherever a character moves. Each point's term is as it always was (the offsets in
  // float, the rest in double) and the terms are summed in the points' order, so the heights are
  // the same to the bit whichever way they are worked out.
  static_assert(sizeof GroundPoints / sizeof GroundPoints[0] == 4, "four points");
#if defined(__SSE2__) || defined(_M_X64)
  // Two points at a time, and the two sums side by side.
  constexpr const Camp* g = GroundPoints;
  alignas(16) static constexpr float px[4] = {g[0].x, g[1].x, g[2].x, g[3].x};
  alignas(16) static constexpr float py[4] = {g[0].y, g[1].y, g[2].y, g[3].y};
  alignas(16) static constexpr double pz[4] = {g[0].z, g[1].z, g[2].z, g[3].z};
  const __m128d one = _mm_set1_pd(1.0), z01 = _mm_load_pd(pz), z23 = _mm_load_pd(pz + 2);
  __m128 dx = _mm_sub_ps(_mm_set1_ps(x), _mm_load_ps(px)), dy = _mm_sub_ps(_mm_set1_ps(y), _mm_load_ps(py));
  __m128d dx01 = _mm_cvtps_pd(dx), dx23 = _mm_cvtps_pd(_mm_movehl_ps(dx, dx));
  __m128d dy01 = _mm_cvtps_pd(dy), dy23 = _mm_cvtps_pd(_mm_movehl_ps(dy, dy));
  __m128d w01 = _mm_div_pd(one, _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx01, dx01), _mm_mul_pd(dy01, dy01)), one));
  __m128d w23 = _mm_div_pd(one, _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx23, dx23), _mm_mul_pd(dy23, dy23)), one));
  __m128d wz01 = _mm_mul_pd(w01, z01), wz23 = _mm_mul_pd(w23, z23);
  // (w * z, w) for each point in turn; the first needs no zero added before it, as every term is positive.
  __m128d sums = _mm_unpacklo_pd(wz01, w01);
  sums = _mm_add_pd(sums, _mm_unpackhi_pd(wz01, w01));
  sums = _mm_add_pd(sums, _mm_unpacklo_pd(wz23, w23));
  sums = _mm_add_pd(sums, _mm_unpackhi_pd(wz23, w23));
  return static_cast<float>(_mm_cvtsd_f64(_mm_div_sd(sums, _mm_unpackhi_pd(sums, sums))));
#else
  double num = 0, den = 0;
  for (const Camp& c : GroundPoints) {
    double dx = x - c.x, dy = y - c.y;
    double w = 1.0 / (dx * dx + dy * dy + 1.0);
    num += w * c.z;
    den += w;
  }
  return static_cast<float>(num / den);
#endif
}

void World::AddLedger(int32_t delta, const char* kind, int32_t code) {
  LedgerEntry e;
  e.gameTimeMs = gameTimeMs;
  e.delta = delta;
  e.kind = kind;
  e.code = code;
  e.balance = cash;
  ledger.push_back(e);
}

void World::Kill(uint32_t handle) {
  if (Character* c = Find(handle)) {
    if (c->alive) c->diedAtMs = gameTimeMs;
    c->alive = false;
    c->task = Task();
  }
}

void World::Vanish(uint32_t handle) {
  Character* c = Find(handle);
  if (c == nullptr || !c->exists) return;
  c->exists = false;
  NoteGone(handle);
}

void World::NoteGone(uint32_t handle) {
  constexpr std::size_t Kept = 32;
  recentlyGone.emplace_back(handle, gameTimeMs);
  if (recentlyGone.size() > Kept) recentlyGone.erase(recentlyGone.begin());
}

void World::ForgetGone() {
  for (auto it = characters.begin(); it != characters.end();)
    it = it->second.exists ? std::next(it) : characters.erase(it);
  characterIndex_.clear();  // both are made again from the map as they are needed
  characterSlots_ = 0;
  inHandleOrder_.clear();
  for (auto it = blips.begin(); it != blips.end();) it = it->second.exists ? std::next(it) : blips.erase(it);
}

namespace {

// A red-black tree node's own links, before its value.
constexpr std::size_t TreeNodeLinks = 32;

std::size_t StringBytes(const std::string& s, std::size_t (*cost)(std::size_t)) {
  return s.capacity() > 15 ? cost(s.capacity() + 1) : 0;  // short strings live inside their owner
}

template <class T>
std::size_t VectorBytes(const std::vector<T>& v, std::size_t (*cost)(std::size_t)) {
  return v.capacity() == 0 ? 0 : cost(v.capacity() * sizeof(T));
}

template <class Map>
std::size_t NodeBytes(const Map& m, std::size_t (*cost)(std::size_t)) {
  return m.size() * cost(TreeNodeLinks + sizeof(typename Map::value_type));
}

}  // namespace

std::size_t World::HeldBytes(std::size_t (*cost)(std::size_t)) const {
  std::size_t n = NodeBytes(characters, cost) + NodeBytes(blips, cost) + NodeBytes(prompts, cost) +
                  NodeBytes(models, cost) + NodeBytes(names, cost) + NodeBytes(deletedByScript_, cost);
  for (const auto& [handle, c] : characters)
    n += StringBytes(c.modelName, cost) + VectorBytes(c.equipment, cost) + VectorBytes(c.weapons, cost) +
         NodeBytes(c.combatAttributes, cost);
  for (const auto& [handle, b] : blips) n += StringBytes(b.label, cost) + StringBytes(b.name, cost);
  for (const auto& [handle, p] : prompts) n += StringBytes(p.label, cost);
  for (const auto& [hash, name] : names) n += StringBytes(name, cost);
  return n + VectorBytes(characterIndex_, cost) + VectorBytes(promptIndex_, cost) + VectorBytes(inHandleOrder_, cost) +
         VectorBytes(cowsInHandleOrder_, cost) + VectorBytes(promptsInOrder_, cost) + VectorBytes(riding_, cost) +
         VectorBytes(handedBack_, cost) + VectorBytes(mayBeBusy_, cost) + VectorBytes(modelsInOrder_, cost) +
         VectorBytes(recentlyGone, cost);
}

namespace {

// Moves `mover` horizontally towards (tx, ty) by at most `step` metres, stopping within `radius`.
void MoveTowards(Character& mover, float tx, float ty, float step, float radius) {
  float dx = tx - mover.pos.x, dy = ty - mover.pos.y;
  float d = std::sqrt(dx * dx + dy * dy);
  if (d <= radius || step <= 0) return;
  float left = d - radius;
  float travel = std::isnan(step) ? left : left < step ? left : step;  // fmin, without a call
  mover.pos.x += dx / d * travel;
  mover.pos.y += dy / d * travel;
  mover.Face(dx, dy);
}

}  // namespace

void World::ManagePopulation(const std::vector<Character*>& handedBack) {
  if (handedBack.empty()) return;
  const Character& player = Player();
  for (Character* each : handedBack) {
    Character& c = *each;
    if (!c.exists || c.ownedByScript) continue;
    if (!c.alive) {
      int64_t since = c.diedAtMs > c.releasedAtMs ? c.diedAtMs : c.releasedAtMs;
      if (gameTimeMs - since >= releasedDeadLingerMs) c.exists = false, NoteGone(c.handle);
      continue;
    }
    Pos p = PositionOf(c);
    float dx = p.x - player.pos.x, dy = p.y - player.pos.y;
    if (dx * dx + dy * dy > releasedLivingReach * releasedLivingReach) c.exists = false, NoteGone(c.handle);
  }
}

void World::MakeModelOrder() {
  // Models enter the map as they are first asked for and never leave it: anything put there some
  // other way is caught by the count, and the list is made again.
  modelsInOrder_.clear();
  for (auto& entry : models) modelsInOrder_.push_back(&entry.second);
}

void World::SampleInput() {
  if (inputQueue.empty()) {  // nothing changes but last frame's releases ending
    if (!padReleased.empty()) padReleased.clear();
    return;
  }
  std::set<uint32_t> held = padHeld;
  for (const InputEvent& e : inputQueue) {
    usingKeyboard = e.control == 0;
    if (e.control == 0) continue;
    if (e.down) held.insert(e.control);
    else held.erase(e.control);
  }
  inputQueue.clear();
  padReleased.clear();
  for (uint32_t control : padHeld)
    if (held.count(control) == 0) padReleased.insert(control);
  padHeld.swap(held);
}

void World::Step(float dt) {
  SampleInput();
  for (ModelState* m : ModelsInOrder()) {
    if (m->loading && --m->framesLeft <= 0) {
      m->loading = false;
      m->loaded = true;
    }
  }

  // The passes act only on characters with a task, a mount or handed back to the game, in handle
  // order. Tasks move characters (a rider's task moves its mount); riders then follow their
  // mounts. The first pass, over every character that may have any of the three, notes those
  // riding and those handed back for the others: nothing the passes do gives or takes any of them.
  riding_.clear();
  handedBack_.clear();
  for (Character* each : MayBeBusy()) {
    Character& c = *each;
    if (c.mount != 0) riding_.push_back(&c);
    if (c.releasedAtMs >= 0) handedBack_.push_back(&c);
    if (c.task.kind == TaskKind::None || !c.exists || !c.alive || c.isPlayer) continue;
    Character* mover = &c;
    if (c.mount != 0) {
      Character* m = Find(c.mount);
      if (m == nullptr || !m->exists || !m->alive) continue;
      mover = m;
    }
    float pace = IsHorse(*mover) ? paceHorse : paceOnFoot;
    float tx, ty, step, radius;
    if (c.task.kind == TaskKind::Walk) {
      tx = c.task.target.x;
      ty = c.task.target.y;
      step = c.task.speed * pace * dt;
      radius = c.task.arrivalRadius;
    } else {
      const Character* t = Find(c.task.targetEntity);
      if (t == nullptr || !t->exists) continue;
      Pos tp = PositionOf(*t);
      tx = tp.x;
      ty = tp.y;
      step = 2.0f * pace * dt;
      radius = 1.5f;
    }
    MoveTowards(*mover, tx, ty, step, radius);
    if (!mover->groundKnown || mover->groundX != mover->pos.x || mover->groundY != mover->pos.y) {
      mover->groundKnown = true;
      mover->groundX = mover->pos.x;
      mover->groundY = mover->pos.y;
      mover->groundZ = GroundHeight(mover->pos.x, mover->pos.y);
    }
    mover->pos.z = mover->groundZ;
  }
  for (Character* each : riding_) {
    Character& c = *each;
    if (c.isPlayer) continue;
    const Character* m = Find(c.mount);
    if (m != nullptr && m->exists) {
      c.pos = m->pos;
      c.FaceAs(*m);
    }
  }
  ManagePopulation(handedBack_);
}

}  // namespace sim
