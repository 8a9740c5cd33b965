// What turns the simulator into the stand-in ScriptHookRDR2.dll: the hook's registration entry
// as the decorated export sees it, the simulated Windows tick count for the plug-in, and the
// simulated disk under the plug-in's file calls.
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "disk.h"
#include "host.h"
#include "import_redirect.h"

extern "C" void scriptRegister(void* module, void (*entry)());

namespace {

DWORD WINAPI SimTickCount() {
  sim::Host* host = sim::Host::Current();
  return host != nullptr ? static_cast<DWORD>(host->world.tickMs) : 0;
}

ULONGLONG WINAPI SimTickCount64() {
  sim::Host* host = sim::Host::Current();
  return host != nullptr ? static_cast<ULONGLONG>(host->world.tickMs) : 0;
}

// The plug-in reads kernel32's tick count directly. Pointing its imports at the simulator's
// clock makes key timing and the random seed the same as on the host build.
void RedirectTickCount(HMODULE module) {
  const struct {
    const char* name;
    void* replacement;
  } imports[] = {
      {"GetTickCount", reinterpret_cast<void*>(&SimTickCount)},
      {"GetTickCount64", reinterpret_cast<void*>(&SimTickCount64)},
  };
  for (const auto& i : imports) {
    if (RedirectImport(module, "kernel32.dll", i.name, i.replacement) == 0 &&
        sim::Host::Current() != nullptr) {
      sim::Host::Current()->Violation(std::string("the plug-in does not import ") + i.name +
                                      " from kernel32.dll; its tick count cannot be simulated");
    }
  }
}

// ---- the simulated disk under the plug-in's own file calls ------------------------------------
// A read-only file and one held open by another program are the system's own (the tests make
// them so); a full disk, a folder that may not be written and a slow disk are the simulated
// disk's faults, answered here with the errors Windows gives. The writer's event tells the disk
// when bytes are handed over and when the writer is done, and the frame's look at it is held
// back as the disk keeps it in step.

DWORD WindowsError(int fault) {
  switch (fault) {
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ENOSPC: return ERROR_DISK_FULL;
    default: return ERROR_ACCESS_DENIED;
  }
}

std::string Narrow(LPCWSTR path) {
  std::string s;
  for (; path != nullptr && *path != 0; ++path) s += static_cast<char>(*path < 0x80 ? *path : '?');
  return s;
}

// The book's files the plug-in has open, by handle, for the steps taken on them.
std::mutex OpenBookFilesLock;
std::map<HANDLE, std::string> OpenBookFiles;

std::string BookFileOf(HANDLE file) {
  std::lock_guard<std::mutex> hold(OpenBookFilesLock);
  auto it = OpenBookFiles.find(file);
  return it != OpenBookFiles.end() ? it->second : std::string();
}

HANDLE WINAPI SimCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE from) {
  std::string path = Narrow(name);
  int fault = sim::DiskFault((access & GENERIC_WRITE) != 0 ? sim::DiskCreateNew : sim::DiskOpenToRead, path);
  if (fault != 0) {
    SetLastError(WindowsError(fault));
    return INVALID_HANDLE_VALUE;
  }
  HANDLE file = CreateFileW(name, access, share, security, disposition, flags, from);
  DWORD error = GetLastError();
  {
    std::lock_guard<std::mutex> hold(OpenBookFilesLock);
    if (file != INVALID_HANDLE_VALUE && sim::IsBookFile(path))
      OpenBookFiles[file] = path;
    else
      OpenBookFiles.erase(file);
  }
  SetLastError(error);
  return file;
}

BOOL WINAPI SimWriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
  std::string path = BookFileOf(file);
  if (!path.empty()) {
    if (int fault = sim::DiskFault(sim::DiskWrite, path)) {
      SetLastError(WindowsError(fault));
      return FALSE;
    }
  }
  return WriteFile(file, bytes, count, written, overlapped);
}

BOOL WINAPI SimFlushFileBuffers(HANDLE file) {
  std::string path = BookFileOf(file);
  if (!path.empty()) {
    if (int fault = sim::DiskFault(sim::DiskFlush, path)) {
      SetLastError(WindowsError(fault));
      return FALSE;
    }
  }
  return FlushFileBuffers(file);
}

BOOL WINAPI SimMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (int fault = sim::DiskFault(sim::DiskRename, Narrow(to))) {
    SetLastError(WindowsError(fault));
    return FALSE;
  }
  return MoveFileExW(from, to, flags);
}

BOOL WINAPI SimResetEvent(HANDLE event) {
  sim::DiskWriterBusy(true);
  return ResetEvent(event);
}

BOOL WINAPI SimSetEvent(HANDLE event) {
  BOOL set = SetEvent(event);
  sim::DiskWriterBusy(false);
  return set;
}

DWORD WINAPI SimWaitForSingleObject(HANDLE object, DWORD ms) {
  if (ms == 0 && !sim::DiskWriterMayReport()) return WAIT_TIMEOUT;
  return WaitForSingleObject(object, ms);
}

void RedirectFileCalls(HMODULE module) {
  const struct {
    const char* name;
    void* replacement;
  } imports[] = {
      {"CreateFileW", reinterpret_cast<void*>(&SimCreateFileW)},
      {"WriteFile", reinterpret_cast<void*>(&SimWriteFile)},
      {"FlushFileBuffers", reinterpret_cast<void*>(&SimFlushFileBuffers)},
      {"MoveFileExW", reinterpret_cast<void*>(&SimMoveFileExW)},
      {"ResetEvent", reinterpret_cast<void*>(&SimResetEvent)},
      {"SetEvent", reinterpret_cast<void*>(&SimSetEvent)},
      {"WaitForSingleObject", reinterpret_cast<void*>(&SimWaitForSingleObject)},
  };
  for (const auto& i : imports) {
    if (RedirectImport(module, "kernel32.dll", i.name, i.replacement) == 0 && sim::Host::Current() != nullptr)
      sim::Host::Current()->Violation(std::string("the plug-in does not import ") + i.name +
                                      " from kernel32.dll; its disk cannot be simulated");
  }
}

}  // namespace

// Exported as the hook's scriptRegister. It runs inside the plug-in's DllMain, after the
// loader has bound its imports and before the script's first frame reads the tick count.
extern "C" void StandInScriptRegister(HMODULE module, void (*entry)()) {
  RedirectTickCount(module);
  RedirectFileCalls(module);
  scriptRegister(module, entry);
}
