// Files beside the plug-in, host build: the folder of Drover.so as the dynamic loader knows it.
#include "host/files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

const char* const TextLineEnd = "\n";

// The simulated machine hears of each step of a replacing write (1 the new file made, 2 written,
// 3 flushed, 4 closed, 5 in the old one's place), so that it can cut the power between two of them.
extern "C" void HostFileWriteStep(int step);

void RememberPluginModule(HMODULE) {}

std::string PluginFolder() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&PluginFolder), &info) == 0 || info.dli_fname == nullptr) return "";
  char* full = realpath(info.dli_fname, nullptr);
  std::string path = full != nullptr ? full : info.dli_fname;
  std::free(full);
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string PathBesidePlugin(const char* name) {
  std::string folder = PluginFolder();
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

std::FILE* OpenPluginFileForReading(const char* name, bool* missing, std::string* why) {
  std::FILE* file = std::fopen(PathBesidePlugin(name).c_str(), "rb");
  if (file == nullptr) {
    *missing = errno == ENOENT;
    *why = std::strerror(errno);
  }
  return file;
}

AppendFile CreatePluginAppendFile(const char* name) {
  int fd = open(PathBesidePlugin(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  return reinterpret_cast<AppendFile>(static_cast<intptr_t>(fd) + 1);
}

bool AppendToFile(AppendFile file, const char* bytes, std::size_t count) {
  int fd = static_cast<int>(reinterpret_cast<intptr_t>(file) - 1);
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

void CloseAppendFile(AppendFile file) { close(static_cast<int>(reinterpret_cast<intptr_t>(file) - 1)); }

bool ReplacePluginFile(const char* name, const std::string& bytes) {
  std::string path = PathBesidePlugin(name), fresh = path + ".new";
  int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  HostFileWriteStep(1);
  AppendFile file = reinterpret_cast<AppendFile>(static_cast<intptr_t>(fd) + 1);
  bool written = AppendToFile(file, bytes.data(), bytes.size());
  HostFileWriteStep(2);
  bool flushed = written && fsync(fd) == 0;
  HostFileWriteStep(3);
  bool closed = close(fd) == 0;
  HostFileWriteStep(4);
  if (!flushed || !closed) {
    unlink(fresh.c_str());
    return false;
  }
  bool replaced = rename(fresh.c_str(), path.c_str()) == 0;
  HostFileWriteStep(5);
  return replaced;
}

bool RenamePluginFile(const char* from, const char* to) {
  return rename(PathBesidePlugin(from).c_str(), PathBesidePlugin(to).c_str()) == 0;
}
