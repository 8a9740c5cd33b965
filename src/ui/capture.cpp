// The coordinate capture: the player's position and heading to the clipboard, or to a file when
// the clipboard cannot take them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>

#include "host/natives.h"
#include "host/platform.h"
#include "log/log.h"
#include "ui/ui.h"

// Reads the player's position and heading, offers them to the clipboard and turns to a file only
// when that fails. CopyToClipboard gives its result as an outcome, which picks the log line and
// the message the player sees. The two destinations get different text: the clipboard's labels
// only the heading, the file's labels every value.
enum class ClipboardOutcome { Copied, NoMemory, NotCopied };

// Places the text on the clipboard. The memory block belongs to the clipboard once
// SetClipboardData takes it; on every other path it is freed here.
static ClipboardOutcome CopyToClipboard(const std::string& text) {
  // One byte more for the terminating null, which marks the end of CF_TEXT data.
  SIZE_T n = text.size() + 1;
  // SetClipboardData wants movable memory, so the block has to be locked to get a pointer to write
  // through.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n);
  if (mem == nullptr) return ClipboardOutcome::NoMemory;
  void* q = GlobalLock(mem);
  if (q == nullptr) {
    GlobalFree(mem);
    return ClipboardOutcome::NotCopied;
  }
  std::memcpy(q, text.c_str(), n);
  GlobalUnlock(mem);

  if (!OpenClipboard(nullptr)) {
    GlobalFree(mem);
    return ClipboardOutcome::NotCopied;
  }
  EmptyClipboard();
  bool taken = SetClipboardData(CF_TEXT, mem) != nullptr;
  CloseClipboard();
  if (!taken) {
    GlobalFree(mem);
    return ClipboardOutcome::NotCopied;
  }
  return ClipboardOutcome::Copied;
}

std::string FormatCoordinates(const Vec3& position, float heading) {
  std::ostringstream out;
  // The classic locale keeps the decimal mark a point whatever the global locale is; a decimal
  // comma would blur into the separators.
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed, std::ios::floatfield);
  out.precision(6);
  out << position.x << ", " << position.y << ", " << position.z << ", H: ";
  // Fixed notation stays in force, so a heading of 90 is written as 90.000.
  out.precision(3);
  out << heading;
  return out.str();
}

// Mode "w" replaces the previous capture. A failed open is logged and shown here, so callers
// announce only success.
bool WriteCoordinatesFile(const char* line) {
  std::FILE* file = std::fopen(CoordinatesFileName, "w");
  if (file == nullptr) {
    Log(std::string("capture: ") + CoordinatesFileName + " could not be opened in the current folder (" +
        std::strerror(errno) + "); nothing saved");
    FlashMessage("Error: Could not open file!");
    return false;
  }
  std::fputs(line, file);
  std::fputc('\n', file);
  std::fflush(file);
  std::fclose(file);
  return true;
}

void CaptureCoordinates() {
  Ped player = PlayerCharacter();
  Vec3 pos = EntityPosition(player, 1, 0);
  float h = EntityHeading(player);
  std::string clip = FormatCoordinates(pos, h);
  char line[256];
  std::snprintf(line, sizeof line, "X: %.6f, Y: %.6f, Z: %.6f, H: %.3f", static_cast<double>(pos.x),
                static_cast<double>(pos.y), static_cast<double>(pos.z), static_cast<double>(h));

  switch (CopyToClipboard(clip)) {
    case ClipboardOutcome::Copied:
      FlashMessage("Coordinates and Heading copied to clipboard!");
      break;
    case ClipboardOutcome::NoMemory:
      Log(std::string("capture: no memory for the clipboard; writing to ") + CoordinatesFileName);
      if (WriteCoordinatesFile(line))
        FlashMessage("Could not allocate memory for clipboard. Coordinates and Heading written to file!");
      break;
    case ClipboardOutcome::NotCopied:
      Log(std::string("capture: the clipboard could not take the text; writing to ") + CoordinatesFileName);
      if (WriteCoordinatesFile(line))
        FlashMessage("Could not copy to clipboard. Coordinates and Heading written to file!");
      break;
  }
}
