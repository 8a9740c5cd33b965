// What turns the simulator into the stand-in ScriptHookRDR2.dll: the hook's registration entry
// as the decorated export sees it, and the simulated Windows tick count for the plug-in.
#include <cstdint>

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

}  // namespace

// Exported as the hook's scriptRegister. It runs inside the plug-in's DllMain, after the
// loader has bound its imports and before the script's first frame reads the tick count.
extern "C" void StandInScriptRegister(HMODULE module, void (*entry)()) {
  RedirectTickCount(module);
  scriptRegister(module, entry);
}
