// The herd and the hands wait while the story has the player: a mission, death, arrest, a fast
// travel or a night's sleep, each of which begins with a dark screen, a cutscene or the mission
// flag. They stay the mode's where they stand, their tasks cleared and herding switched off, a
// raid under way ends, and once the player is back in free roam the status line tells him where
// his herd waits.
#include <cmath>
#include <cstdio>

#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "host/natives.h"
#include "ranch/ranch.h"
#include "rustlers/rustlers.h"
#include "story/story.h"

// Closer than this, the herd waits "nearby" rather than at a distance and a bearing.
constexpr float NearbyMetres = 100.0f;

// The story has the player: the herd waits until he is back in free roam. Whole load; cleared at
// each start.
static bool Away = false;

// Every cow and every cowboy stops where he stands, still the mode's.
static void HoldRanchWhereItStands() {
  HerdingActive = false;
  for (Ped cow : HerdList)
    if (EntityExists(cow)) ClearTasks(cow);
  for (const Cowboy& cowboy : CowboyList)
    if (cowboy.Rider != 0 && EntityExists(cowboy.Rider)) ClearTasks(cowboy.Rider);
}

// The mean place of the cows still in the world, else of the cowboys; false when neither stands.
static bool WhereRanchWaits(Vec3* at, const char** what) {
  float x = 0.0f, y = 0.0f;
  int n = 0;
  for (Ped cow : HerdList) {
    if (!EntityExists(cow)) continue;
    Vec3 q = EntityPosition(cow, 1, 1);
    x += q.x, y += q.y, ++n;
  }
  *what = "herd";
  if (n == 0) {
    for (const Cowboy& cowboy : CowboyList) {
      if (cowboy.Rider == 0 || !EntityExists(cowboy.Rider)) continue;
      Vec3 q = EntityPosition(cowboy.Rider, 1, 1);
      x += q.x, y += q.y, ++n;
    }
    *what = "cowboys";
  }
  if (n == 0) return false;
  *at = {x / static_cast<float>(n), y / static_cast<float>(n), 0.0f};
  return true;
}

// "north-east": one of eight, from the player towards the point; north is +y, east +x.
static const char* Bearing(float dx, float dy) {
  static const char* const names[8] = {"north", "north-east", "east", "south-east",
                                       "south", "south-west", "west", "north-west"};
  float degrees = Atan2F(dx, dy) * 57.29578f;  // clockwise from north
  if (degrees < 0.0f) degrees += 360.0f;
  int sector = static_cast<int>((degrees + 22.5f) / 45.0f) % 8;
  return names[sector];
}

std::string RanchWaitsText(const Vec3& player, const Vec3& ranch, const char* what) {
  float dx = ranch.x - player.x, dy = ranch.y - player.y;
  float metres = std::sqrt(dx * dx + dy * dy);
  char text[96];
  const char* verb = what[0] == 'h' ? "waits" : "wait";
  if (metres < NearbyMetres)
    std::snprintf(text, sizeof text, "Your %s %s nearby", what, verb);
  else if (metres < 1000.0f)
    std::snprintf(text, sizeof text, "Your %s %s %.0f m to the %s", what, verb, metres, Bearing(dx, dy));
  else
    std::snprintf(text, sizeof text, "Your %s %s %.1f km to the %s", what, verb, metres / 1000.0f, Bearing(dx, dy));
  return text;
}

void FollowTheStory(const Vec3& p) {
  if (StoryTookPlayer()) {
    if (!Away) {
      Away = true;
      HoldRanchWhereItStands();
      EndRaidForTheStory(ScreenDark());
    }
    return;
  }
  if (!Away || !InFreeRoam()) return;
  Away = false;
  Vec3 at;
  const char* what = nullptr;
  if (WhereRanchWaits(&at, &what)) ShowStatusMessage(RanchWaitsText(p, at, what));
}

void ForgetWhereThePlayerWas() { Away = false; }
