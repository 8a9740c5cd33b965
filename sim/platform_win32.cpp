// Windows side: the loader itself calls the plug-in's DllMain; the clipboard is the system's.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <io.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "disk.h"
#include "platform.h"

namespace sim {

namespace {

// Paths are UTF-8 on the simulator's side; Windows takes them as UTF-16.
std::wstring Wide(const std::string& utf8) { return std::filesystem::u8path(utf8).wstring(); }

}  // namespace

// LoadLibraryW runs the plug-in's attach entry before it returns, so nothing is called by hand
// here. error is written only on failure, and the handle returned is also the module's base
// address, which PluginClose relies on.
void* PluginOpen(const std::string& path, std::string* error) {
  HMODULE lib = LoadLibraryW(Wide(path).c_str());
  if (lib == nullptr) {
    *error = "LoadLibrary failed for " + path + ", error " + std::to_string(GetLastError());
    return nullptr;
  }
  return reinterpret_cast<void*>(lib);
}

// A write of the plug-in's in the background holds its module past FreeLibrary; the detach runs
// when that write ends. Closed means unmapped: a load after it starts afresh.
void PluginClose(void* plugin) {
  HMODULE module = reinterpret_cast<HMODULE>(plugin);
  DiskUnloading();
  FreeLibrary(module);
  HMODULE still = nullptr;
  // The module is looked up by an address inside it, not by name, and the lookup adds no reference
  // that would itself keep the module loaded.
  const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  // The wait is bounded at 60000 polls, so a module that stays loaded cannot hang the caller.
  for (int waitedMs = 0; waitedMs < 60000; ++waitedMs) {
    // Another module may since have been mapped over that address; a different base also means
    // ours is gone.
    if (!GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(module), &still) || still != module) return;
    Sleep(1);
  }
}

bool MarkReadOnly(const std::string& path, bool on) {
  std::wstring file = Wide(path);
  DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  // Only the read-only bit changes, the rest is kept: 0x20 (archive) becomes 0x21 when on, and
  // 0x20 again when off.
  attributes = on ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
  return SetFileAttributesW(file.c_str(), attributes) != 0;
}

bool HoldOpen(const std::string& path, bool on) {
  // One handle for the whole process: each call first lets go of the file held before, so one file
  // at most is held, and path is not used when on is false.
  static HANDLE held = INVALID_HANDLE_VALUE;
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  held = INVALID_HANDLE_VALUE;
  if (!on) return true;
  // Share mode 0 makes other opens fail until the handle is closed. A missing file, or one already
  // open elsewhere, gives false.
  held = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  return held != INVALID_HANDLE_VALUE;
}

std::string DefaultPluginPath() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::string exe = std::filesystem::path(std::wstring(buf, n)).u8string();
  // Either separator may end the folder: C:\Games\sim.exe gives C:\Games\Drover.asi.
  std::size_t slash = exe.find_last_of("\\/");
  std::string dir = slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
  return dir + "\\Drover.asi";
}

bool MakeDirectory(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool ChangeDirectory(const std::string& path) { return SetCurrentDirectoryW(Wide(path).c_str()) != 0; }

bool RemoveEmptyDirectory(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

std::string CurrentDirectory() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryW(MAX_PATH, buf);
  // On success n is the length without the terminator; when the buffer is too small it is the size
  // needed, hence the upper bound.
  return n > 0 && n < MAX_PATH ? std::filesystem::path(std::wstring(buf, n)).u8string() : std::string(".");
}

std::string ClipboardTextOf(const World&) {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      // The handle stays the clipboard's, so the text is copied out before CloseClipboard and the
      // handle is unlocked but not freed.
      text = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return text;
}

std::size_t HeapInUse() {
  HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  std::size_t used = 0;
  PROCESS_HEAP_ENTRY entry;
  // A null lpData starts the walk at the heap's first entry.
  entry.lpData = nullptr;
  // The lock keeps other threads from changing the heap between two steps of the walk.
  HeapLock(heap);
  while (HeapWalk(heap, &entry))
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += entry.cbData;
  HeapUnlock(heap);
  return used;
}

std::size_t AllocationCost(std::size_t n) { return n; }  // the walk counts the bytes asked for

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

unsigned long ProcessNumber() { return GetCurrentProcessId(); }

}  // namespace sim
