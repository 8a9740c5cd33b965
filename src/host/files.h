// Files beside the plug-in (Drover.ini, Drover.log): found from the plug-in's own module, never
// from the current directory, through the platform's wide-character path functions on Windows.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "host/platform.h"

// DllMain attach: remembers the module. Nothing else happens under the loader's lock.
void RememberPluginModule(HMODULE module);

// The folder that holds the plug-in, as UTF-8 text without a trailing separator; "" when the
// system cannot tell.
std::string PluginFolder();

// Opens a file of the plug-in's folder for reading, in binary mode. On failure returns null,
// sets *missing when there is no such file, and otherwise says why in *why.
std::FILE* OpenPluginFileForReading(const char* name, bool* missing, std::string* why);

// A file of the plug-in's folder written with one system call per append, no buffer of ours:
// what was appended survives a crash of the game. Null when it cannot be created.
typedef void* AppendFile;
// Creates the file afresh (an earlier one is emptied); others may read it while it is open.
AppendFile CreatePluginAppendFile(const char* name);
bool AppendToFile(AppendFile file, const char* bytes, std::size_t count);
void CloseAppendFile(AppendFile file);

// Reads a whole file of the plug-in's folder, at most maxBytes + 1 bytes of it (so that a longer
// file shows as longer). False when there is none (*missing set) or it cannot be read (the
// system's reason in *why, when given).
bool ReadPluginFile(const char* name, std::size_t maxBytes, std::string* bytes, bool* missing,
                    std::string* why = nullptr);

// Replaces a file of the plug-in's folder whole, in steps: the bytes are written to "<name>.new",
// flushed to the disk and closed, then the new file takes the old one's name in one step. A
// failure, a crash or a power cut at any point leaves the old file or the new one, never a torn
// one. False when it could not (the old file stays).
bool ReplacePluginFile(const char* name, const std::string& bytes);

// Gives a file of the plug-in's folder another name, replacing a file of that name.
bool RenamePluginFile(const char* from, const char* to);

// The line end of text files the player reads on this system.
extern const char* const TextLineEnd;
