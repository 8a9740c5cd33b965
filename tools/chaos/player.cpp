// The careless player: what he does at random moments, one catalogue row each, and the errands
// (buying, hiring, driving, selling) he follows over many frames until something else takes him.
#include <cmath>
#include <string>
#include <vector>

#include "chaos.h"
#include "state/camps.h"

namespace chaos {

namespace {

// The camps of the mode's table, each named by its kind and its place among those of its kind.
struct CampSpot {
  std::string name;  // "Buy Camp A", "Sale Camp B", ...
  float x, y;
  bool sale;
};
std::vector<CampSpot> CampSpots(bool sale) {
  std::vector<CampSpot> out;
  for (const ::Camp& c : ShippedCamps)
    if ((c.kind == CampKind::Sale) == sale)
      out.push_back({std::string(sale ? "Sale Camp " : "Buy Camp ") + static_cast<char>('A' + out.size()), c.position.x,
                     c.position.y, sale});
  return out;
}
const std::vector<CampSpot> BuyCamps = CampSpots(false), SaleCamps = CampSpots(true);
// Every camp: the first buy camp, the first sale camp, the second of each, and so on.
std::vector<CampSpot> EveryCamp() {
  std::vector<CampSpot> out;
  for (std::size_t n = 0; n < BuyCamps.size() || n < SaleCamps.size(); ++n) {
    if (n < BuyCamps.size()) out.push_back(BuyCamps[n]);
    if (n < SaleCamps.size()) out.push_back(SaleCamps[n]);
  }
  return out;
}
const std::vector<CampSpot> AllCamps = EveryCamp();

constexpr float WalkSpeed = 1.4f;        // metres a second
constexpr float RideSpeed = 8.0f;
constexpr float HerdAround = 40.0f;      // the cows he drives: those this close to one of them
constexpr float BehindHindmost = 25.0f;  // the driver keeps this far behind the hindmost cow
constexpr float StopWithin = 8.0f;       // he stops the herd once its centre is this close to the camp
constexpr int MaxDebugSpawns = 4;        // O presses per load: forty cows at most
constexpr int64_t ErrandLimitMs = 25 * 60000;

const CampSpot& AnyCamp(Play& p) { return AllCamps[p.dice.Below(static_cast<uint32_t>(AllCamps.size()))]; }
const CampSpot& BuyCamp(Play& p) { return BuyCamps[p.dice.Below(static_cast<uint32_t>(BuyCamps.size()))]; }

float Distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

const CampSpot& NearestSaleCamp(float x, float y) {
  const CampSpot* nearest = &SaleCamps.front();
  for (const CampSpot& c : SaleCamps)
    if (Distance(x, y, c.x, c.y) < Distance(x, y, nearest->x, nearest->y)) nearest = &c;
  return *nearest;
}

Step MoveTo(float x, float y, float speed) {
  Step s(Step::MoveTo);
  s.x = x, s.y = y, s.speed = speed;
  return s;
}
Step Complete(const std::string& prompt, int frames) {
  Step s(Step::Complete);
  s.prompt = prompt, s.frames = frames;
  return s;
}
Step Wait(int frames) {
  Step s(Step::Wait);
  s.frames = frames;
  return s;
}
Step Key(uint32_t vk) {
  Step s(Step::Key);
  s.key = vk;
  return s;
}

Step PauseMenu(bool open) {
  Step s(Step::PauseMenu);
  s.open = open;
  return s;
}
Step Keyboard(bool open, bool finished = false) {
  Step s(Step::Keyboard);
  s.open = open, s.finished = finished;
  return s;
}
Step Type(const std::string& text) {
  Step s(Step::Type);
  s.text = text;
  return s;
}

void Begin(Play& p, const char* what, std::deque<Step> steps) {
  p.errand = std::move(steps);
  p.errandStartedMs = p.d.GameTime();
  p.Did(what);
}

bool HudShown(const sim::Driver& d) { return d.TextShown("ToggleHud (U)"); }
bool HerdingOn(const sim::Driver& d) { return d.TextShown("Herding (K): ACTIVE"); }

void Tap(Play& p, uint32_t vk, const char* name) {
  p.d.TapKey(vk);
  p.Did(std::string("presses ") + name);
}

// ---- the rows ---------------------------------------------------------------------------------

void RideToACamp(Play& p) {
  const CampSpot& c = AnyCamp(p);
  p.d.SetPlayerMounted(true);
  Begin(p, "rides to a camp",
        {MoveTo(c.x + p.dice.Metres(-30, 30), c.y + p.dice.Metres(-30, 30), RideSpeed)});
}

void WalkAbout(Play& p) {
  sim::Pos at = p.d.PlayerPosition();
  p.d.SetPlayerMounted(false);
  Begin(p, "walks about", {MoveTo(at.x + p.dice.Metres(-40, 40), at.y + p.dice.Metres(-40, 40), WalkSpeed)});
}

void Teleport(Play& p) {
  if (p.dice.Below(4) != 0) {
    const CampSpot& c = AnyCamp(p);
    p.d.SetPlayerPosition(c.x + p.dice.Metres(-4, 4), c.y + p.dice.Metres(-4, 4));
    p.Did("teleports", c.name);
  } else {
    p.d.SetPlayerPosition(p.dice.Metres(-6000, 6000), p.dice.Metres(-6000, 6000));
    p.Did("teleports", "into the wilds");
  }
  p.errand.clear();
}

void CompleteAPromptShown(Play& p) {
  std::vector<std::string> shown = p.d.EnabledPrompts();
  if (shown.empty()) return;
  const std::string& label = shown[p.dice.Below(static_cast<uint32_t>(shown.size()))];
  if (p.d.CompletePrompt(label)) p.Did("completes a prompt", label);
}

void PressU(Play& p) { Tap(p, sim::KeyU, "U"); }
void PressK(Play& p) { Tap(p, sim::KeyK, "K"); }
void PressP(Play& p) { Tap(p, sim::KeyP, "P"); }
void PressPageUp(Play& p) { Tap(p, sim::KeyPageUp, "PageUp"); }
void PressC(Play& p) { Tap(p, sim::KeyC, "C"); }
void PressO(Play& p) {
  if (p.debugSpawns >= MaxDebugSpawns) return;
  ++p.debugSpawns;
  Tap(p, sim::KeyO, "O");
}

void AimAt(Play& p, sim::Role role, const char* what) {
  std::vector<const sim::Character*> targets = p.d.Characters(role);
  if (targets.empty()) return;
  p.d.AimAt(targets[p.dice.Below(static_cast<uint32_t>(targets.size()))]->handle);
  p.Did(std::string("aims at ") + what);
}
void AimAtACowboy(Play& p) { AimAt(p, sim::Role::Cowboy, "a cowboy"); }
void AimAtACow(Play& p) { AimAt(p, sim::Role::Cow, "a cow"); }
void AimAtNothing(Play& p) {
  p.d.AimAt(0);
  p.Did("aims at nothing");
}
void StopAiming(Play& p) {
  p.d.StopAiming();
  p.Did("stops aiming");
}

void Mount(Play& p) {
  p.d.SetPlayerMounted(true);
  p.Did("mounts");
}
void Dismount(Play& p) {
  p.d.SetPlayerMounted(false);
  p.Did("dismounts");
}

void EarnMoney(Play& p) {
  int32_t cents = p.dice.Between(100, 20000);
  p.d.SetCash(p.d.Cash() + cents);
  p.Did("earns money in the game", std::to_string(cents) + " cents");
}
void SpendMoney(Play& p) {
  if (p.d.Cash() <= 0) return;
  int32_t cents = p.dice.Between(0, p.d.Cash());
  p.d.SetCash(p.d.Cash() - cents);
  p.Did("spends money in the game", std::to_string(cents) + " cents");
}

void BuyCows(Play& p) {
  const CampSpot& c = BuyCamp(p);
  p.d.SetPlayerPosition(c.x + p.dice.Metres(-3, 3), c.y + p.dice.Metres(-3, 3));
  std::deque<Step> steps;
  for (int i = p.dice.Between(1, 8); i > 0; --i) {
    steps.push_back(Complete("Buy Cows", 60));
    steps.push_back(Wait(p.dice.Between(18, 60)));
  }
  Begin(p, "goes buying cows", steps);
}

void HireAHand(Play& p) {
  const CampSpot& c = BuyCamp(p);
  p.d.SetPlayerPosition(c.x + p.dice.Metres(-3, 3), c.y + p.dice.Metres(-3, 3));
  Begin(p, "goes hiring a hand", {Complete("Hire Cowboy", 60), Wait(30)});
}

// Herding on, behind the herd, run it to the nearer sale camp, stop it there and sell.
void DriveTheHerd(Play& p) {
  std::deque<Step> steps;
  if (!HudShown(p.d)) steps.push_back(Key(sim::KeyU)), steps.push_back(Wait(2));
  if (!HerdingOn(p.d)) steps.push_back(Key(sim::KeyK)), steps.push_back(Wait(2));
  steps.push_back(Step(Step::GetBehindHerd));
  steps.push_back(Complete("Run Herd", 30));
  Begin(p, "drives the herd to a sale camp", steps);
}

void Sell(Play& p) { Begin(p, "sells", {Complete("Sell Cows", 60)}); }

// Names with the mode's hotkey letters in them (U, K, O, P, R, C), and some without.
const char* const HorseNames[] = {"Coco", "Buck", "Rocky", "Pokey", "Duke", "Ruckus", "Kip", "Copper", "Ella", "Mabel"};

// The game asks for a name (a horse's, at the stable): he reads the box, types it letter by
// letter, and finishes or cancels.
void NameAHorse(Play& p) {
  const char* name = HorseNames[p.dice.Below(sizeof HorseNames / sizeof HorseNames[0])];
  std::deque<Step> steps = {Keyboard(true), Wait(p.dice.Between(15, 120))};
  for (const char* c = name; *c != '\0'; ++c) {
    steps.push_back(Type(std::string(1, *c)));
    steps.push_back(Wait(p.dice.Between(1, 10)));
  }
  steps.push_back(Wait(p.dice.Between(10, 90)));
  steps.push_back(Keyboard(false, p.dice.OneIn(4) != 0));
  Begin(p, "names a horse", steps);
}

// The pause menu a while, with a few keys pressed in it (hotkey letters among them).
void PauseAWhile(Play& p) {
  static const uint32_t keys[] = {sim::KeyU, sim::KeyK, sim::KeyO, sim::KeyP, sim::KeyPageUp, sim::KeyC, 0x0D, 0x1B, 0x26, 0x28};
  std::deque<Step> steps = {PauseMenu(true), Wait(p.dice.Between(10, 90))};
  for (int i = p.dice.Between(0, 5); i > 0; --i) {
    steps.push_back(Key(keys[p.dice.Below(sizeof keys / sizeof keys[0])]));
    steps.push_back(Wait(p.dice.Between(1, 30)));
  }
  steps.push_back(PauseMenu(false));
  Begin(p, "opens the pause menu", steps);
}

void DismissAHand(Play& p) {
  AimAtACowboy(p);
  Begin(p, "dismisses a hand", {Complete("Dismiss Cowboy", 30), Wait(5)});
}

// ---- the errand's steps -----------------------------------------------------------------------

// The centre of this load's living cows within `reach` of a point; false when there are none.
bool HerdAbout(Play& p, float x, float y, float reach, float& cx, float& cy) {
  int n = 0;
  cx = cy = 0;
  for (const sim::Character* c : p.Mine(sim::Role::Cow)) {
    sim::Pos q = p.d.world().PositionOf(*c);
    if (!c->alive || !(Distance(q.x, q.y, x, y) < reach)) continue;
    cx += q.x, cy += q.y, ++n;
  }
  if (n == 0) return false;
  cx /= static_cast<float>(n), cy /= static_cast<float>(n);
  return true;
}

// Where the driver rides: behind the hindmost of those cows, on the way from the camp.
bool DriverGoal(Play& p, float cx, float cy, float campX, float campY, float reach, float& gx, float& gy) {
  float away = Distance(cx, cy, campX, campY);
  if (!(away > 1.0f)) return false;
  float ux = (campX - cx) / away, uy = (campY - cy) / away, hindmost = 0;
  for (const sim::Character* c : p.Mine(sim::Role::Cow)) {
    sim::Pos q = p.d.world().PositionOf(*c);
    if (c->alive && Distance(q.x, q.y, cx, cy) < reach) hindmost = std::fmin(hindmost, (q.x - cx) * ux + (q.y - cy) * uy);
  }
  gx = cx + ux * (hindmost - BehindHindmost);
  gy = cy + uy * (hindmost - BehindHindmost);
  return true;
}

void Face(sim::Driver& d, float dx, float dy) {
  float heading = std::atan2(-dx, dy) * 57.29578f;
  d.SetPlayerHeading(heading < 0 ? heading + 360.0f : heading);
}

// True when the step is done.
bool Advance(Play& p, Step& s) {
  sim::Driver& d = p.d;
  switch (s.kind) {
    case Step::MoveTo: {
      sim::Pos at = d.PlayerPosition();
      float dx = s.x - at.x, dy = s.y - at.y, left = std::hypot(dx, dy);
      float step = s.speed / 30.0f;
      if (!(left > step)) {
        d.SetPlayerPosition(s.x, s.y);
        return true;
      }
      d.SetPlayerPosition(at.x + dx / left * step, at.y + dy / left * step);
      Face(d, dx, dy);
      return false;
    }
    case Step::Complete:
      if (d.CompletePrompt(s.prompt)) {
        p.Did("completes a prompt", s.prompt);
        return true;
      }
      return --s.frames <= 0;
    case Step::Key:
      d.TapKey(s.key);
      p.Did("presses", s.key >= 'A' && s.key <= 'Z' ? std::string(1, static_cast<char>(s.key)) : "key " + std::to_string(s.key));
      return true;
    case Step::Wait:
      return --s.frames <= 0;
    case Step::PauseMenu:
      d.SetPauseMenuOpen(s.open);
      p.Did(s.open ? "opens the pause menu" : "closes the pause menu");
      return true;
    case Step::Keyboard:
      if (s.open) d.OpenOnscreenKeyboard();
      else d.CloseOnscreenKeyboard(s.finished);
      p.Did(s.open ? "the game opens its keyboard" : s.finished ? "finishes typing" : "cancels typing");
      return true;
    case Step::Type:
      d.TypeText(s.text);
      p.Did("types", s.text);
      return true;
    case Step::GetBehindHerd: {
      // The cows about one cow of his herd, and the sale camp nearer to them.
      std::vector<const sim::Character*> cows = p.Mine(sim::Role::Cow);
      if (cows.empty()) {
        p.errand.clear();
        return false;
      }
      sim::Pos one = d.world().PositionOf(*cows[p.dice.Below(static_cast<uint32_t>(cows.size()))]);
      float cx, cy, hx, hy;
      if (!HerdAbout(p, one.x, one.y, HerdAround, cx, cy)) return true;
      const CampSpot& camp = NearestSaleCamp(cx, cy);
      if (!DriverGoal(p, cx, cy, camp.x, camp.y, HerdAround, hx, hy)) return true;
      d.SetPlayerMounted(true);
      d.SetPlayerPosition(hx, hy);
      Step drive(Step::Drive);
      drive.x = camp.x, drive.y = camp.y;
      p.errand.push_back(drive);
      p.errand.push_back(Complete("Stop Herd", 30));
      p.errand.push_back(Wait(60));
      p.errand.push_back(Complete("Sell Cows", 60));
      return true;
    }
    case Step::Drive: {
      // Ride after the herd, behind its hindmost cow, until its centre is at the camp.
      sim::Pos at = d.PlayerPosition();
      float cx, cy, gx, gy;
      if (!HerdAbout(p, at.x, at.y, HerdAround + BehindHindmost, cx, cy)) return true;
      if (Distance(cx, cy, s.x, s.y) < StopWithin) return true;
      if (!DriverGoal(p, cx, cy, s.x, s.y, HerdAround + BehindHindmost, gx, gy)) return true;
      float dx = gx - at.x, dy = gy - at.y, left = std::hypot(dx, dy), step = RideSpeed / 30.0f;
      if (left > step) d.SetPlayerPosition(at.x + dx / left * step, at.y + dy / left * step);
      Face(d, s.x - at.x, s.y - at.y);
      return false;
    }
  }
  return true;
}

}  // namespace

const std::vector<Row>& PlayerActions() {
  static const std::vector<Row> rows = {
      {"ride to a camp", 5, RideToACamp, true},
      {"walk about", 5, WalkAbout, true},
      {"teleport", 3, Teleport, true},
      {"complete any prompt shown", 10, CompleteAPromptShown},
      {"press U", 2, PressU},
      {"press K", 2, PressK},
      {"press O (four times a load at most)", 1, PressO},
      {"press P", 2, PressP},
      {"press PageUp", 2, PressPageUp},
      {"press C", 1, PressC},
      {"aim at a cowboy", 2, AimAtACowboy},
      {"aim at a cow", 2, AimAtACow},
      {"aim at nothing", 1, AimAtNothing},
      {"stop aiming", 2, StopAiming},
      {"mount", 2, Mount},
      {"dismount", 2, Dismount},
      {"earn money in the game", 3, EarnMoney},
      {"spend money in the game", 3, SpendMoney},
      {"buy cows at a buy camp", 6, BuyCows, true},
      {"hire a hand at a buy camp", 3, HireAHand, true},
      {"drive the herd to a sale camp and sell", 5, DriveTheHerd, true},
      {"sell where he stands", 2, Sell, true},
      {"dismiss a hand", 2, DismissAHand, true},
      {"name a horse on the game's keyboard", 2, NameAHorse, true},
      {"open the pause menu a while", 2, PauseAWhile, true},
  };
  return rows;
}

void PlayerTurn(Play& p, uint32_t oneIn) {
  if (p.Quiet()) return;  // a loading screen, then the ranch standing up again
  const sim::Character* me = p.d.FindCharacter(p.d.Player());
  if (me != nullptr && !me->alive) return;  // the dead do nothing
  if (!p.errand.empty() && p.d.GameTime() - p.errandStartedMs > ErrandLimitMs) p.errand.clear();
  if (p.errand.empty() && !p.d.PlayerPlaying()) {  // an errand dropped in a menu or while typing
    p.d.SetPauseMenuOpen(false);
    if (p.d.world().onscreenKeyboard == sim::World::OnscreenKeyboardTyping) p.d.CloseOnscreenKeyboard(false);
    p.Did("leaves the menu and the keyboard");
  }
  if (!p.errand.empty() && Advance(p, p.errand.front()) && !p.errand.empty()) p.errand.pop_front();
  bool busy = !p.errand.empty();  // a player on an errand is distracted less often
  if (p.dice.OneIn(busy ? oneIn * 4 : oneIn)) ActOne(p, PlayerActions(), busy);
}

}  // namespace chaos
