// Files beside the plug-in, Windows build: the folder of Drover.asi from its module handle, with
// wide-character paths so that a game folder named in any script works ("D:\Игры\RDR2").
#include "host/files.h"

#include <cerrno>
#include <cstring>
#include <string>

const char* const TextLineEnd = "\r\n";

// Whole load: set by DllMain attach.
static HMODULE PluginModule = nullptr;

void RememberPluginModule(HMODULE module) { PluginModule = module; }

static std::wstring PluginFolderWide() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(PluginModule, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return L"";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return L"";  // longer than any Windows path
    path.resize(path.size() * 2);
  }
  std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

static std::wstring Wide(const char* utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n <= 0) return L"";
  std::wstring text(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &text[0], n);
  text.resize(static_cast<std::size_t>(n) - 1);
  return text;
}

std::string PluginFolder() {
  std::wstring folder = PluginFolderWide();
  if (folder.empty()) return "";
  int n = WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), static_cast<int>(folder.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), static_cast<int>(folder.size()), &text[0], n, nullptr, nullptr);
  return text;
}

static std::wstring PathBesidePlugin(const char* name) {
  std::wstring folder = PluginFolderWide();
  return folder.empty() ? Wide(name) : folder + L"\\" + Wide(name);
}

std::FILE* OpenPluginFileForReading(const char* name, bool* missing, std::string* why) {
  std::FILE* file = _wfopen(PathBesidePlugin(name).c_str(), L"rb");
  if (file == nullptr) {
    *missing = errno == ENOENT;
    *why = errno == EACCES ? "access denied, or the file is locked by another program" : std::strerror(errno);
  }
  return file;
}

AppendFile CreatePluginAppendFile(const char* name) {
  HANDLE file = CreateFileW(PathBesidePlugin(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : static_cast<AppendFile>(file);
}

bool AppendToFile(AppendFile file, const char* bytes, std::size_t count) {
  while (count > 0) {
    DWORD written = 0;
    DWORD chunk = count > 0x10000000u ? 0x10000000u : static_cast<DWORD>(count);
    if (!WriteFile(static_cast<HANDLE>(file), bytes, chunk, &written, nullptr) || written == 0) return false;
    bytes += written;
    count -= written;
  }
  return true;
}

void CloseAppendFile(AppendFile file) { CloseHandle(static_cast<HANDLE>(file)); }

static FileError ErrorOf(DWORD code, const std::wstring& path) {
  FileError error;
  switch (code) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: error.fault = FileFault::Missing; break;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: error.fault = FileFault::DiskFull; break;
    case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: error.fault = FileFault::Held; break;
    case ERROR_ACCESS_DENIED: case ERROR_WRITE_PROTECT: {
      // Access is refused alike to a read-only file and to a folder or file this user may not
      // write: the file's own mark tells them apart.
      DWORD attributes = GetFileAttributesW(path.c_str());
      bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
      error.fault = readOnly ? FileFault::ReadOnly : FileFault::NoRight;
      break;
    }
    default: error.fault = FileFault::Other; break;
  }
  const char* words = nullptr;
  switch (code) {
    case ERROR_FILE_NOT_FOUND: words = "the file is not there"; break;
    case ERROR_PATH_NOT_FOUND: words = "the folder is not there"; break;
    case ERROR_ACCESS_DENIED: words = "access is denied"; break;
    case ERROR_WRITE_PROTECT: words = "the disk is write-protected"; break;
    case ERROR_SHARING_VIOLATION: words = "another program has the file open"; break;
    case ERROR_LOCK_VIOLATION: words = "another program has locked part of the file"; break;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: words = "there is not enough space on the disk"; break;
    default: words = "the system refused"; break;
  }
  error.system = std::string(words) + " (Windows error " + std::to_string(code) + ")";
  return error;
}

bool ReadPluginFileOrSayWhy(const char* name, std::size_t maxBytes, std::string* bytes, FileError* error) {
  std::wstring path = PathBesidePlugin(name);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = ErrorOf(GetLastError(), path);
    return false;
  }
  bytes->clear();
  char chunk[4096];
  DWORD n = 0;
  bool read = true;
  while (bytes->size() <= maxBytes) {
    if (!ReadFile(file, chunk, sizeof chunk, &n, nullptr)) {
      read = false;
      break;
    }
    if (n == 0) break;
    bytes->append(chunk, n);
  }
  DWORD code = GetLastError();
  CloseHandle(file);
  if (!read) {
    *error = ErrorOf(code, path);
    return false;
  }
  if (bytes->size() > maxBytes + 1) bytes->resize(maxBytes + 1);
  *error = FileError();
  return true;
}

bool MovePluginFileToAFreeName(const char* from, const char* to) {
  return MoveFileExW(PathBesidePlugin(from).c_str(), PathBesidePlugin(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool PluginFileExists(const char* name) {
  return GetFileAttributesW(PathBesidePlugin(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The new file written, flushed and closed, then moved over the old one; a failure leaves the old.
static FileError ReplaceWhole(const std::wstring& path, const std::string& bytes) {
  std::wstring fresh = path + L".new";
  HANDLE file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ErrorOf(GetLastError(), fresh);
  DWORD code = ERROR_SUCCESS;
  if (!AppendToFile(static_cast<AppendFile>(file), bytes.data(), bytes.size()) || !FlushFileBuffers(file))
    code = GetLastError();
  if (!CloseHandle(file) && code == ERROR_SUCCESS) code = GetLastError();
  if (code != ERROR_SUCCESS) {
    DeleteFileW(fresh.c_str());
    return ErrorOf(code, fresh);
  }
  // Windows refuses to replace a read-only file; not every system that runs the game says so (Wine
  // replaces it), and a file the player marked read-only is one not to change on any of them.
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    DeleteFileW(fresh.c_str());
    return ErrorOf(ERROR_ACCESS_DENIED, path);
  }
  if (!MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return ErrorOf(GetLastError(), path);
  return FileError();
}

// The background writer. A thread of its own, started by a handover when none runs and ending once
// no bytes wait, holds its own reference to the plug-in's module and leaves with
// FreeLibraryAndExitThread: should the hook unload the plug-in during a write, the module stays
// mapped until the write is done, and the thread's last step is kernel32's, never our code after
// the unmapping. DllMain waits for nothing. The thread pool's FreeLibraryWhenCallbackReturns would
// be as safe, but a pool may run two callbacks at once, and two writes of the same ".new" file must
// never overlap; one thread writes one handover after another by its nature, and its start and end
// are plain to see, as the simulator needs them to keep a run's timeline the same on every machine.
namespace {

// Whole load. The lock guards every field below it; the event is set while no bytes wait or are
// being written (the frame asks it without waiting).
SRWLOCK WriterLock = SRWLOCK_INIT;
HANDLE WriterDone = nullptr;
std::wstring WriterPath;
std::shared_ptr<const std::string> WriterWaiting;  // the newest bytes not yet taken up
bool WriterRunning = false;
FileError WriterOutcome;  // of the last write ended

void WriteWhileBytesWait() {
  for (;;) {
    AcquireSRWLockExclusive(&WriterLock);
    if (!WriterWaiting) {
      WriterRunning = false;
      SetEvent(WriterDone);
      ReleaseSRWLockExclusive(&WriterLock);
      return;
    }
    std::shared_ptr<const std::string> bytes;
    bytes.swap(WriterWaiting);
    std::wstring path = WriterPath;
    ReleaseSRWLockExclusive(&WriterLock);
    FileError outcome = ReplaceWhole(path, *bytes);
    AcquireSRWLockExclusive(&WriterLock);
    WriterOutcome = outcome;
    ReleaseSRWLockExclusive(&WriterLock);
  }
}

DWORD WINAPI WriterThread(LPVOID module) {
  WriteWhileBytesWait();  // every object of ours is gone when it returns
  FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
}

}  // namespace

void HandOverFileReplacement(const char* name, std::shared_ptr<const std::string> bytes) {
  std::wstring path = PathBesidePlugin(name);
  if (WriterDone == nullptr) WriterDone = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  AcquireSRWLockExclusive(&WriterLock);
  WriterPath = path;
  WriterWaiting = std::move(bytes);
  ResetEvent(WriterDone);
  bool start = !WriterRunning;
  WriterRunning = true;
  ReleaseSRWLockExclusive(&WriterLock);
  if (!start) return;
  HMODULE self = nullptr;
  DWORD code = ERROR_SUCCESS;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&WriterThread), &self)) {
    code = GetLastError();
  } else {
    HANDLE thread = CreateThread(nullptr, 0, WriterThread, self, 0, nullptr);
    if (thread != nullptr) {
      CloseHandle(thread);
      return;
    }
    code = GetLastError();
    FreeLibrary(self);
  }
  // No thread to write: the handover ends as a failed write, tried again as any other.
  AcquireSRWLockExclusive(&WriterLock);
  WriterWaiting.reset();
  WriterRunning = false;
  WriterOutcome = ErrorOf(code, path);
  SetEvent(WriterDone);
  ReleaseSRWLockExclusive(&WriterLock);
}

bool FileReplacementDone(FileError* error) {
  if (WriterDone == nullptr) {
    *error = FileError();
    return true;
  }
  if (WaitForSingleObject(WriterDone, 0) != WAIT_OBJECT_0) return false;
  AcquireSRWLockShared(&WriterLock);
  *error = WriterOutcome;
  ReleaseSRWLockShared(&WriterLock);
  return true;
}

void ReleaseFileReplacement() {
  // Detach comes once no writer thread holds the module: the event has no other user left.
  if (WriterDone != nullptr) CloseHandle(WriterDone);
  WriterDone = nullptr;
}
