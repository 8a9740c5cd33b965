// The library's entry point and the script entry: the single door into the plug-in.
#include "host/files.h"
#include "host/keys.h"
#include "host/platform.h"
#include "log/log.h"
#include "ranch/ranch.h"
#include "settings/settings.h"

// Run once by the hook on its script fibre; never returns. Files are touched here, not in
// DllMain, which runs under the loader's lock.
static void ScriptEntry() {
  RuntimeSrand(static_cast<unsigned>(GetTickCount64() & 0xFFFFFFFFu));
  StartLog();      // Drover.log afresh: the version and where the plug-in lies
  LoadSettings();  // Drover.ini beside the plug-in: keys and start values, logged
  RanchLoop();
}

extern "C" DROVER_EXPORT BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    RememberPluginModule(module);
    scriptRegister(module, ScriptEntry);
    keyboardHandlerRegister(OnKeyboardEvent);
  } else if (reason == DLL_PROCESS_DETACH) {
    scriptUnregister(module);
    keyboardHandlerUnregister(OnKeyboardEvent);
    LogUnload();  // one short write to a file already open
    ReleaseRuntimeReserve();
  }
  return TRUE;
}
