// What the game's story is doing: free roam, cutscenes, dark screens, missions, encounters, death
// and arrest. The mode is for free roam; everywhere else it rests, and each room asks here, at one
// point, whether it may act. No native says "free roam" or "cutscene": they are read from the
// screen, the HUD, the player's control and the mission flags, as the game's own free-roam scripts
// read them. Each question is put to the game at most once a frame, and only when some room asks
// it, so an idle frame asks few.
#pragma once

#include "host/types.h"

// The mode may draw: the screen faded in, no loading screen or pause menu up, and no cutscene (the
// game's HUD shown and the player in control).
bool ScreenShown();

// The status line may show: as the game's own toasts, only while the screen is shown and the radar
// is not hidden.
bool StatusLineShown();

// Free roam: the screen shown, the player playing (neither dead nor arrested) and no story mission
// running. The camp prompts, the hotkeys and the wages wait for it.
bool InFreeRoam();

// A raid may start: free roam, no random encounter, the law not after the player, and nobody
// fighting him.
bool RaidMayStart();

// A raid already riding in may bring out its next rider: free roam and no random encounter (the
// riders already out are fighting the player by then).
bool RaidMayGoOn();

// The story has taken the player away from his herd: the screen has gone dark (death, arrest,
// sleep, a loading screen), a cutscene runs (the HUD hidden and the player without control: a
// mission's intro, the fast-travel menu) or a mission runs. Where the player is moved to is the
// game's business: he is back once free roam is.
bool StoryTookPlayer();

// The screen is dark: nobody sees the world.
bool ScreenDark();

// The pause menu (or another frontend menu) is up: the game stands, and a purchase waits for it.
bool GamePaused();

// The game may be saving now: the pause menu is up (a save from the menu, or the dialog after
// sleeping) or an autosave is pending.
bool GameMaySave();

// Frame by frame until the player is back in the world after a load: no loading screen, the screen
// faded in, the player playing and in control, and no mission running. Asks afresh each frame.
// Gives the calendar as read on the wait's first frame with no loading screen up: the moment the
// loaded save was made, before the calendar runs on while the player waits for control.
// *sawLoadingScreen is set when a loading screen was up in the wait (and left as it was when not).
int32_t WaitForStandUpMoment(bool* sawLoadingScreen);

// Each start of the script: no answer of an earlier start is kept.
void ForgetStoryAnswers();
