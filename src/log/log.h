// Drover.log: what a player can send back when something goes wrong, and our only view into the
// real game. Beside the plug-in, started afresh at each load, one line per event (never per
// frame), each stamped with the game time and written at once, so a crash loses nothing already
// said. When the log cannot be opened the mode plays on without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t LogCapBytes = 1u << 20;  // the file stops growing here, with a last line saying so
constexpr std::size_t LogLineMaxBytes = 1024;  // a longer line is cut short
constexpr char LogFileName[] = "Drover.log";
extern const char LogFullText[];               // the last line of a full log

// Script start: creates the log afresh; its first line names the mode, its version and the
// folder it was loaded from.
void StartLog();
// Appends one line stamped with the game time. Script fibre only: it reads the game clock.
void Log(const std::string& text);
// The game time read at the start of each pass, kept for stamping the unload line.
void NoteGameTime(int32_t gameMs);
// Cents as the player reads money: 45 -> "$0.45", -45 -> "-$0.45".
std::string Dollars(int32_t cents);
// DllMain detach: the last line, stamped with the last game time seen, and the file is closed.
void LogUnload();
