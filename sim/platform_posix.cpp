// POSIX side: the plug-in is loaded with dlopen and its DllMain is called as the Windows loader
// would call it; the clipboard is the simulated one.
#include <dlfcn.h>
#include <errno.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>

#include "disk.h"
#include "platform.h"
#include "world.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SIM_ASAN 1
#endif
#if defined(SIM_ASAN)
// The sanitizer's allocator keeps the count (its runtime has it, whether or not its headers are here).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace sim {

namespace {

typedef int32_t (*EntryPoint)(void* module, uint32_t reason, void* reserved);

struct Plugin {
  void* library;
  EntryPoint entry;
};

}  // namespace

void* PluginOpen(const std::string& path, std::string* error) {
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    *error = dlerror();
    return nullptr;
  }
  EntryPoint entry = reinterpret_cast<EntryPoint>(dlsym(lib, "DllMain"));
  if (entry == nullptr) {
    *error = path + " exports no DllMain";
    dlclose(lib);
    return nullptr;
  }
  entry(lib, 1, nullptr);
  return new Plugin{lib, entry};
}

// As Windows does, the library stays loaded while a thread it started runs (a write of the book
// in the background): its detach comes once they have ended.
void PluginClose(void* plugin) {
  Plugin* p = static_cast<Plugin*>(plugin);
  WaitForPluginThreads();
  p->entry(p->library, 0, nullptr);
  dlclose(p->library);
  delete p;
}

std::string DefaultPluginPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string dir = ".";
  if (n > 0) {
    std::string exe(buf, static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    if (slash != std::string::npos) dir = exe.substr(0, slash);
  }
  return dir + "/Drover.so";
}

std::string ClipboardTextOf(const World& world) { return world.clipboardText; }

bool MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool ChangeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool RemoveEmptyDirectory(const std::string& path) { return rmdir(path.c_str()) == 0; }

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string(".");
}

std::size_t HeapInUse() {
#if defined(SIM_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::size_t AllocationCost(std::size_t n) {
#if defined(SIM_ASAN)
  return n;  // the sanitizer counts the bytes asked for
#else
  // glibc counts whole chunks: the size word and the bytes asked for, in steps of 16, 32 at least.
  std::size_t chunk = (n + sizeof(std::size_t) + 15) & ~static_cast<std::size_t>(15);
  return chunk < 32 ? 32 : chunk;
#endif
}

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

unsigned long ProcessNumber() { return static_cast<unsigned long>(getpid()); }

// POSIX lets a read-only file be replaced and knows no sharing modes: the simulated disk answers
// as Windows does.
bool MarkReadOnly(const std::string&, bool on) {
  Disk().readOnly = on;
  return true;
}

bool HoldOpen(const std::string&, bool on) {
  Disk().held = on;
  return true;
}

}  // namespace sim
