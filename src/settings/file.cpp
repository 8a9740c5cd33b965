// Drover.ini beside the plug-in: read at each start of the script, its sound lines applied, the
// rest told in the log.
#include "host/files.h"
#include "log/log.h"
#include "settings/table.h"

// The file's bytes; false, with what the log should say, when there is none or it cannot be read.
static bool ReadSettingsFile(std::string* text, std::string* note) {
  bool missing = false;
  std::string why;
  if (ReadPluginFile(SettingsFileName, SettingsMaxFileBytes, text, &missing, &why)) {
    if (text->size() <= SettingsMaxFileBytes) return true;
    why = "larger than " + std::to_string(SettingsMaxFileBytes >> 20) + " MiB";
  }
  *note = missing ? std::string(SettingsFileName) + ": none beside the plug-in, every setting at its default"
                  : std::string(SettingsFileName) + " cannot be read (" + why + "), every setting at its default";
  return false;
}

void LoadSettings() {
  SettingsRead read;
  read.values = DefaultSettingValues();
  std::string text, note;
  if (ReadSettingsFile(&text, &note)) read = ReadSettingsText(text);
  ApplySettings(read.values);
  Log("settings in force: " + DescribeSettings(read.values));
  if (!note.empty()) Log(note);
  Log("pad combinations in force: " + DescribePadSettings(read.values));
  for (const std::string& problem : read.problems) Log(problem);
  for (const std::string& line : read.notes) Log(line);
}
