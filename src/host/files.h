// Files beside the plug-in (Drover.ini, Drover.log): found from the plug-in's own module, never
// from the current directory, through the platform's wide-character path functions on Windows.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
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


// Why a file of the plug-in's folder could not be read or written, as a player can act on it.
enum class FileFault {
  None,
  Missing,   // there is no such file
  ReadOnly,  // the file is marked read-only
  DiskFull,  // no room left on the disk
  Held,      // another program has it open and shares it with nobody
  NoRight,   // the system refuses access: the folder or the file may not be written by this user
  Other,
};
struct FileError {
  FileFault fault = FileFault::None;
  std::string system;  // the system's reason in words, for the log
};

// Reads a whole file of the plug-in's folder as ReadPluginFile does, letting other programs read,
// write and rename it meanwhile; on failure says why.
bool ReadPluginFileOrSayWhy(const char* name, std::size_t maxBytes, std::string* bytes, FileError* error);

// Gives a file of the plug-in's folder another name that no file has yet; false when one has it
// or the system refuses.
bool MovePluginFileToAFreeName(const char* from, const char* to);

// Whether a file of that name is in the plug-in's folder.
bool PluginFileExists(const char* name);

// Replacing one file of the plug-in's folder whole, in the background, off the script's frame: the
// script hands the bytes over and goes on. The bytes are written to "<name>.new", flushed to the
// disk and closed, then the new file takes the old one's name in one step: a failure, a crash or a
// power cut at any point leaves the old file or the new one, never a torn one. Bytes handed over while a write is
// under way wait for it; of those, only the newest are written. Writing the book and nothing else
// goes this way.
void HandOverFileReplacement(const char* name, std::shared_ptr<const std::string> bytes);
// Whether every handover has been dealt with; if so, *error says how the last write went
// (FileFault::None when it was written). Until then the file may hold older bytes.
bool FileReplacementDone(FileError* error);
// DllMain detach: what the background writer keeps for the load is let go. It waits for nothing;
// a write under way holds the plug-in loaded until it ends.
void ReleaseFileReplacement();

// The line end of text files the player reads on this system.
extern const char* const TextLineEnd;
