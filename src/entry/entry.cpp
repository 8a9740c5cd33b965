// The library's entry point and the script entry: the only ways into the plug-in.
#include "book/book.h"
#include "host/characters.h"
#include "host/files.h"
#include "host/keys.h"
#include "host/platform.h"
#include "log/log.h"
#include "ranch/ranch.h"
#include "settings/settings.h"

// Starts of the script in this load. Whole load.
static int ScriptStarts = 0;

// Run by the hook on its script fibre; never returns. The hook runs it again, on a fresh fibre,
// when the game loads a save, the plug-in staying loaded and the old fibre dropped wherever it
// waited: each start begins from the mode's state at load. Files are touched here, not in
// DllMain, which runs under the loader's lock.
static void ScriptEntry() {
  RuntimeSrand(static_cast<unsigned>(GetTickCount64() & 0xFFFFFFFFu));
  StartReadingKeys();  // a key let go before this start never acts
  if (ScriptStarts++ == 0)
    StartLog();    // Drover.log afresh: the version and where the plug-in lies
  else
    Log("the script started again (the game loaded a save): the mode starts afresh");
  SetHostNoteSink(Log);  // a model slow to load is logged
  SetEarlierStartsCharactersAside();  // an earlier start's herd and hands, for the stand-up to see to
  StartRanchAfresh();  // what an earlier start left, handed back; every global as at load
  LoadSettings();      // Drover.ini beside the plug-in: keys and start values, logged
  StandRanchUpAgain(); // with KeepRanch, the ranch as the loaded save knew it, from the book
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
    ReleaseFileReplacement();
    ReleaseRuntimeReserve();
  }
  return TRUE;
}
