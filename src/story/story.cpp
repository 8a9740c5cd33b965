// The story's questions, each answered by the game at most once a frame and shared by every room.
#include "story/story.h"

#include "host/natives.h"
#include "host/waits.h"

namespace {

enum Question {
  FadedIn,
  LoadingScreen,
  PauseMenu,
  HudHidden,
  ControlOn,
  RadarHidden,
  Playing,
  Mission,
  RandomEvent,
  Wanted,
  InCombat,
  SavePending,
  QuestionCount
};

// Each question's native, in the order of the enum above.
bool (*const Natives[QuestionCount])() = {
    [] { return IsScreenFadedIn(); },
    [] { return LoadingScreenActive(); },
    [] { return IsPauseMenuActive(); },
    [] { return IsHudHidden(); },
    [] { return PlayerControlOn(PlayerIndex()); },
    [] { return IsRadarHidden(); },
    [] { return IsPlayerPlaying(PlayerIndex()); },
    [] { return MissionFlag(); },
    [] { return RandomEventFlag(); },
    [] { return LawIncidentActive(PlayerIndex()); },
    [] { return PedsInCombatWith(PlayerCharacter()) > 0; },
    [] { return SaveIsPending(); },
};

struct Answer {
  bool known;
  uint32_t frame;  // ScriptFrame() when asked: the game changes nothing until the script yields
  bool value;
};

// The answers of the frame they were asked in. Whole load; forgotten at each start of the script.
Answer Answers[QuestionCount];

bool Ask(Question q) {
  Answer& a = Answers[q];
  uint32_t frame = ScriptFrame();
  if (!a.known || a.frame != frame) a = {true, frame, Natives[q]()};
  return a.value;
}

}  // namespace

bool ScreenShown() {
  return Ask(FadedIn) && !Ask(LoadingScreen) && !Ask(PauseMenu) && !Ask(HudHidden) && Ask(ControlOn);
}

bool StatusLineShown() { return ScreenShown() && !Ask(RadarHidden); }

bool InFreeRoam() { return ScreenShown() && Ask(Playing) && !Ask(Mission); }

bool RaidMayGoOn() { return InFreeRoam() && !Ask(RandomEvent); }

bool RaidMayStart() { return RaidMayGoOn() && !Ask(Wanted) && !Ask(InCombat); }

bool StoryTookPlayer() { return !Ask(FadedIn) || Ask(Mission) || (Ask(HudHidden) && !Ask(ControlOn)); }

bool ScreenDark() { return !Ask(FadedIn); }

bool GamePaused() { return Ask(PauseMenu); }

bool GameMaySave() { return Ask(PauseMenu) || Ask(SavePending); }

int32_t WaitForStandUpMoment(bool* sawLoadingScreen) {
  int32_t calendar = -1;
  for (;;) {
    int32_t player = PlayerIndex();
    bool loading = LoadingScreenActive();
    if (loading) {
      calendar = -1;  // another load: its own calendar counts
      *sawLoadingScreen = true;
    }
    else if (calendar < 0) calendar = CalendarSeconds();
    if (!loading && IsScreenFadedIn() && PlayerControlOn(player) && IsPlayerPlaying(player) && !MissionFlag())
      return calendar;
    scriptWait(0);
    ForgetStoryAnswers();  // these waits are not counted as the pass's frames
  }
}

void ForgetStoryAnswers() {
  for (Answer& a : Answers) a.known = false;
}
