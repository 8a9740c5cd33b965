// Redirects one imported function of a loaded module to a replacement, by rewriting the
// module's import address table. The stand-in hook uses it to give the plug-in the
// simulator's tick count in place of the real GetTickCount / GetTickCount64.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Points every import of `function` from `dll` (case-insensitive) in `module` at
// `replacement`. Returns the number of table entries rewritten: 0 when the module does not
// import that function by name.
int RedirectImport(HMODULE module, const char* dll, const char* function, void* replacement);
