// The daily market factor and the status message.
#include "host/natives.h"
#include "ranch/ranch.h"
#include "ui/ui.h"

constexpr int MarketSteps = 41;  // factors 0.80, 0.81, ... 1.20

void UpdateMarket() {
  int32_t day = ClockDay();
  if (day == MarketDay) return;
  int k = RuntimeRand() % MarketSteps;
  MarketFactor = static_cast<float>(k) * 0.01f + 0.8f;
  MarketDay = day;
}

void AnnounceMarket() {
  if (MarketFactor > 1.0f)
    ShowStatusMessage("Market is strong today, buyers pay more");
  else if (MarketFactor < 1.0f)
    ShowStatusMessage("Market is weak today, prices are down");
}

void ShowStatusMessage(const std::string& text) {
  StatusMessage = text;
  StatusMessageTime = GameTimer();
}

void DrawStatusMessage() {
  if (StatusMessage.empty()) return;
  int32_t age = ElapsedMs(GameTimer(), StatusMessageTime);
  if (age >= 0 && age < StatusMessageShowMs)  // a message weeks old does not come back when the clock wraps
    DrawHudText(StatusMessage, 0.4f, 0.85f, 0.5f, 213, 225, 224);
}
