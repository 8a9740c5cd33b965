// Drover.log: opening it afresh, stamping, the size cap, and the unload line.
#include "log/log.h"

#include <cstdio>

#include "drover_version.h"
#include "host/files.h"
#include "host/natives.h"

const char LogFullText[] = "the log is full (1 MiB); nothing more is written until the next load";

// Whole load: the open log (null when it could not be opened, or once it is full), the bytes in
// it, and the game time of its last line.
static AppendFile LogFile = nullptr;
// Room kept at the end of the file for the last line, whatever its stamp.
constexpr std::size_t LogFullLineRoom = sizeof LogFullText + 40;
static std::size_t LogBytes = 0;
static int32_t LogLastGameMs = 0;

// "[1:02:03.045] ": hours, minutes, seconds and milliseconds of game time.
static std::string Stamp(int32_t gameMs) {
  long long ms = gameMs;
  const char* sign = ms < 0 ? "-" : "";
  if (ms < 0) ms = -ms;
  char text[40];
  std::snprintf(text, sizeof text, "[%s%lld:%02lld:%02lld.%03lld] ", sign, ms / 3600000, ms / 60000 % 60,
                ms / 1000 % 60, ms % 1000);
  return text;
}

// One line of text as the log holds it: no line breaks or control characters inside, and no longer
// than LogLineMaxBytes, cut at a character boundary.
static std::string Clean(const std::string& text) {
  std::string line = text;
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  if (line.size() > LogLineMaxBytes) {
    std::size_t cut = LogLineMaxBytes - 3;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line = line.substr(0, cut) + "...";
  }
  return line;
}

static void Close() {
  if (LogFile != nullptr) CloseAppendFile(LogFile);
  LogFile = nullptr;
}

// Each line goes out in one append. The line that would pass the cap is replaced by the last line.
static void Append(int32_t gameMs, const std::string& text) {
  if (LogFile == nullptr) return;
  std::string line = Stamp(gameMs) + Clean(text) + TextLineEnd;
  bool fits = LogBytes + line.size() + LogFullLineRoom <= LogCapBytes;
  const std::string out = fits ? line : Stamp(gameMs) + LogFullText + TextLineEnd;
  if (!AppendToFile(LogFile, out.data(), out.size()) || !fits) {
    Close();
    return;
  }
  LogBytes += out.size();
}

void StartLog() {
  Close();
  LogBytes = 0;
  LogFile = CreatePluginAppendFile(LogFileName);
  Log("Drover " DROVER_VERSION " loaded from " + PluginFolder());
}

void Log(const std::string& text) {
  if (LogFile == nullptr) return;
  LogLastGameMs = GameTimer();
  Append(LogLastGameMs, text);
}

std::string Dollars(int32_t cents) {
  long long c = cents, whole = c < 0 ? -c : c;  // in 64 bits: the lowest cents has no 32-bit negation
  char text[32];
  std::snprintf(text, sizeof text, "%s$%lld.%02lld", c < 0 ? "-" : "", whole / 100, whole % 100);
  return text;
}

void NoteGameTime(int32_t gameMs) { LogLastGameMs = gameMs; }

void LogUnload() {
  Append(LogLastGameMs, "unloaded");
  Close();
}
