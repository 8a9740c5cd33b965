// The daily market factor and the status message.
#include "host/natives.h"
#include "ranch/ranch.h"
#include "story/story.h"
#include "ui/ui.h"

void UpdateMarket() {
  int32_t day = ClockDay();
  if (day == MarketDay) return;
  int k = RuntimeRand() % MarketSteps;
  MarketFactor = static_cast<float>(k) * MarketFactorStep + MarketFactorMin;
  MarketDay = day;
}

void AnnounceMarket() {
  if (MarketFactor > 1.0f)
    ShowStatusMessage("Market is strong today, buyers pay more");
  else if (MarketFactor < 1.0f)
    ShowStatusMessage("Market is weak today, prices are down");
}

// The status line as drawn: StatusMessage copied when it changed, and kept until the game has
// drawn the frame; a message set after the line was drawn leaves the text the game is to read
// alone. The copy keeps its room, so showing the same message frame after frame allocates nothing.
// Whole load.
static std::string StatusLine;

// Game time of the pass's last look at the status line. Whole load.
static int32_t LastStatusLook = 0;

// The status line shows as the game's own toasts do: not while the radar is hidden or the player
// has no control, nor on a dark screen or over a menu. A message kept off the screen keeps the
// display time it had left for when the screen comes back.
void DrawStatusMessage() {
  int32_t now = GameTimer();
  int32_t sinceLook = ElapsedMs(now, LastStatusLook);
  LastStatusLook = now;
  if (StatusMessage.empty()) return;
  int32_t age = ElapsedMs(now, StatusMessageTime);
  if (age < 0 || age >= StatusMessageShowMs) return;  // a message weeks old does not come back when the clock wraps
  if (!StatusLineShown()) {
    int32_t keptMs = sinceLook < age ? sinceLook : age;  // never beyond the moment it was set
    if (keptMs > 0) StatusMessageTime = TimeBefore(StatusMessageTime, -keptMs);
    return;
  }
  if (StatusLine != StatusMessage) StatusLine = StatusMessage;
  // Held through the frames a pass waits, for what is left of the message's display time.
  BeginHeldGroup(HeldGroup::StatusLine, StatusMessageTime, StatusMessageShowMs);
  DrawHeldText(HeldGroup::StatusLine, StatusLine.c_str(), 0.4f, 0.85f, 0.5f, 213, 225, 224);
}
