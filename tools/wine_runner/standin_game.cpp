// A stand-in for the game process, for the cold-start test: it loads every .asi file of its own
// folder as the script hook's ASI loader does, runs ten seconds of frames through the stand-in
// hook, and unloads them. It prints what it loaded, with each file's version resource, and every
// contract violation; the exit status is 1 when a plug-in would not load or broke the contract.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host.h"

namespace {

constexpr int FramesToRun = 300;  // ten seconds at 30 frames a second

std::string Utf8(const std::wstring& text) { return std::filesystem::path(text).u8string(); }

// The FileVersion of the file's version resource, or "none".
std::string FileVersionOf(const std::wstring& path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<char> info(size);
  wchar_t* value = nullptr;
  UINT length = 0;
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data()) ||
      !VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\FileVersion", reinterpret_cast<void**>(&value),
                      &length) ||
      value == nullptr)
    return "none";
  return Utf8(value);
}

}  // namespace

int main() {
  wchar_t exe[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::filesystem::path folder = std::filesystem::path(std::wstring(exe, n)).parent_path();

  sim::Host host;
  std::vector<HMODULE> loaded;
  int status = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder / L"*.asi").c_str(), &found);
  for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found) != 0) {
    std::wstring path = (folder / found.cFileName).wstring();
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr) {
      std::printf("cannot load %s: error %lu\n", Utf8(found.cFileName).c_str(), GetLastError());
      status = 1;
      continue;
    }
    std::printf("loaded %s, version %s\n", Utf8(found.cFileName).c_str(), FileVersionOf(path).c_str());
    loaded.push_back(module);
  }
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  if (loaded.empty()) {
    std::printf("no .asi file loaded from %s\n", folder.u8string().c_str());
    return 1;
  }

  for (int i = 0; i < FramesToRun; ++i) host.RunFrame();
  for (HMODULE module : loaded) FreeLibrary(module);
  for (const std::string& v : host.violations) {
    std::printf("contract violation: %s\n", v.c_str());
    status = 1;
  }
  std::printf("played %d frames and unloaded\n", FramesToRun);
  return status;
}
