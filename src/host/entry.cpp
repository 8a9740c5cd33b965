// The library's entry point and the script entry: the single door into the plug-in.
#include "host/keys.h"
#include "host/platform.h"
#include "ranch/ranch.h"

// Run once by the hook on its script fibre; never returns.
static void ScriptEntry() {
  RuntimeSrand(static_cast<unsigned>(GetTickCount64() & 0xFFFFFFFFu));
  RanchLoop();
}

extern "C" DROVER_EXPORT BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    scriptRegister(module, ScriptEntry);
    keyboardHandlerRegister(OnKeyboardEvent);
  } else if (reason == DLL_PROCESS_DETACH) {
    scriptUnregister(module);
    keyboardHandlerUnregister(OnKeyboardEvent);
  }
  return TRUE;
}
