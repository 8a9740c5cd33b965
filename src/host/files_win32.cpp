// Files beside the plug-in, Windows build: the folder of Drover.asi from its module handle, with
// wide-character paths so that a game folder named in any script works ("D:\Игры\RDR2").
#include "host/files.h"

#include <cerrno>
#include <cstring>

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

bool ReplacePluginFile(const char* name, const std::string& bytes) {
  std::wstring path = PathBesidePlugin(name), fresh = path + L".new";
  HANDLE file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = AppendToFile(static_cast<AppendFile>(file), bytes.data(), bytes.size());
  bool flushed = written && FlushFileBuffers(file);
  bool closed = CloseHandle(file) != 0;
  if (!flushed || !closed) {
    DeleteFileW(fresh.c_str());
    return false;
  }
  return MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RenamePluginFile(const char* from, const char* to) {
  return MoveFileExW(PathBesidePlugin(from).c_str(), PathBesidePlugin(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
