// The plug-in's only way to the outside: Windows, the C runtime and the script hook.
// Everything target-specific the plug-in needs is declared here; no other plug-in file
// tests _WIN32 except the entry point and the clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdio>

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <cstdlib>

#define DROVER_EXPORT

// The C runtime's own generator: largest value 32767.
inline int RuntimeRand() { return std::rand(); }
inline void RuntimeSrand(unsigned seed) { std::srand(seed); }

// The C++ runtime linked into Drover.asi keeps a reserve for exceptions thrown when memory runs
// out (about 70 KB), taken at load and otherwise never given back: every reload of the plug-in
// by the hook would leave one behind. Given back at unload, when nothing of ours throws again.
namespace __gnu_cxx {
void __freeres() throw();
}
inline void ReleaseRuntimeReserve() { __gnu_cxx::__freeres(); }

#else  // host build: the simulator provides these functions with the Windows widths

typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int32_t BOOL;
typedef unsigned int UINT;
typedef uint64_t UINT64;
typedef uint64_t ULONGLONG;
typedef std::size_t SIZE_T;
typedef void* HANDLE;
typedef void* HMODULE;
typedef void* HINSTANCE;
typedef void* HGLOBAL;
typedef void* HWND;
typedef void* LPVOID;

#define WINAPI
#define TRUE 1
#define FALSE 0
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define GMEM_MOVEABLE 0x0002
#define CF_TEXT 1

#define DROVER_EXPORT __attribute__((visibility("default")))

extern "C" {
DWORD GetTickCount();
ULONGLONG GetTickCount64();
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);
BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE mem);
BOOL CloseClipboard();
}

// The Windows runtime's generator, reproduced: same sequence for the same seed, 0 to 32767.
int RuntimeRand();
void RuntimeSrand(unsigned seed);

// The host build shares the process's C++ runtime: nothing of its own to give back at unload.
inline void ReleaseRuntimeReserve() {}

#endif

// The script hook's interface. The hook exports these under MSVC-decorated names; the
// Windows import library maps each plain name below to its decorated export.
typedef void (*KeyboardHandler)(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended,
                                BOOL isWithAlt, BOOL wasDownBefore, BOOL isUpNow);

extern "C" {
void scriptWait(DWORD ms);
void scriptRegister(HMODULE module, void (*entry)());
void scriptUnregister(HMODULE module);
void keyboardHandlerRegister(KeyboardHandler handler);
void keyboardHandlerUnregister(KeyboardHandler handler);
void nativeInit(UINT64 hash);
void nativePush64(UINT64 slot);
UINT64* nativeCall();
}

// Single-precision sine, cosine and arc tangent, correctly rounded on both targets: the two C
// runtimes' float versions disagree in the last bit now and then, which would let one seeded run
// drift apart between Windows and the host build. Worked in double, rounded once.
inline float SinF(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float CosF(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float Atan2F(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
