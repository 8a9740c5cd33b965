// What differs between targets on the host side: loading the plug-in, reading the clipboard.
#pragma once

#include <cstddef>
#include <string>

#include "sim_api.h"

namespace sim {

// Loads the library and runs its attach entry; nullptr and a reason on failure.
void* PluginOpen(const std::string& path, std::string* error);
// Runs the detach entry and unloads the library.
void PluginClose(void* plugin);
// The plug-in beside the running executable.
std::string DefaultPluginPath();

// Working directory: the plug-in writes its files there. Both return false on failure.
bool MakeDirectory(const std::string& path);  // true also when it exists already
bool ChangeDirectory(const std::string& path);
bool RemoveEmptyDirectory(const std::string& path);  // an empty one
std::string CurrentDirectory();
// Copies the file into the folder, making the folder and its parents first; the copy's path, or
// "" with a reason on failure. Paths are UTF-8.
std::string CopyIntoFolder(const std::string& file, const std::string& folder, std::string* error);

// The heap in use by the whole process, in bytes, as its allocator counts it: the sanitizer's,
// glibc's, or the C runtime's heap on Windows, which the plug-in and the host share.
SIM_API std::size_t HeapInUse();
// What that count adds for one block of n bytes asked for.
SIM_API std::size_t AllocationCost(std::size_t n);

// This process's number, as the system gives it.
unsigned long ProcessNumber();

// Whether standard error is a terminal, where a progress line may be redrawn in place.
SIM_API bool StderrIsTerminal();

// The file marked read-only, or not, as the system can; true when done.
bool MarkReadOnly(const std::string& path, bool on);
// The file held open sharing nothing with anybody, as another program can, or let go again; true
// when done. The simulated disk stands in where the system has no such thing.
bool HoldOpen(const std::string& path, bool on);

struct World;
// The clipboard's text as the plug-in left it (the simulated one on POSIX, the system's on Windows).
std::string ClipboardTextOf(const World& world);

}  // namespace sim
