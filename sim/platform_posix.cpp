// POSIX side: the plug-in is loaded with dlopen and its DllMain is called as the Windows loader
// would call it; the clipboard is the simulated one.
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>

#include "platform.h"
#include "world.h"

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

void PluginClose(void* plugin) {
  Plugin* p = static_cast<Plugin*>(plugin);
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

}  // namespace sim
