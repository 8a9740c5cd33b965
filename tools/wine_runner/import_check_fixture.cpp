// A plug-in built wrongly on purpose: it links the MinGW runtime as DLLs, imports only two of the
// hook's functions, and calls two of the functions virus scanners watch for. The import-table
// check must reject it on every count.
#include <windows.h>

#include <string>

#include "host/platform.h"

std::string FixtureText(int n) { return std::to_string(n); }

extern "C" BOOL WINAPI DllMain(HMODULE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    nativeInit(0);
    scriptWait(static_cast<DWORD>(FixtureText(0).size()));
  } else if (reason == DLL_THREAD_ATTACH) {  // never reached: the fixture is only read, not loaded
    SuspendThread(GetCurrentThread());
    AddVectoredExceptionHandler(1, nullptr);
  }
  return TRUE;
}
