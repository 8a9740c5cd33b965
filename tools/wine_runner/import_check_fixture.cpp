// A plug-in built wrongly on purpose: it links the MinGW runtime as DLLs and imports only two
// of the hook's functions. The import-table check must reject it.
#include <windows.h>

#include <string>

#include "host/platform.h"

std::string FixtureText(int n) { return std::to_string(n); }

extern "C" BOOL WINAPI DllMain(HMODULE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    nativeInit(0);
    scriptWait(static_cast<DWORD>(FixtureText(0).size()));
  }
  return TRUE;
}
