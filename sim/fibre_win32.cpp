// Script fibre on Windows: the system's fibres. The host thread becomes a fibre on first use.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "fibre.h"

// Runs an entry function on its own stack: FibreResume switches in from the host, and FibreSuspend
// or the entry's return switches back, which FibreFinished tells apart.
struct Fibre {
  LPVOID self = nullptr;
  LPVOID host = nullptr;
  void (*entry)(void*) = nullptr;
  void* arg = nullptr;
  bool finished = false;
  bool running = false;
};

namespace {

void WINAPI FibreProc(LPVOID p) {
  Fibre* f = static_cast<Fibre*>(p);
  f->entry(f->arg);
  f->finished = true;
  // Returning from here would end the thread, so control leaves by a switch, after finished is
  // set.
  SwitchToFiber(f->host);
  std::abort();
}

}  // namespace

Fibre* FibreCreate(void (*entry)(void*), void* arg, std::size_t stackBytes) {
  Fibre* f = new Fibre();
  f->entry = entry;
  f->arg = arg;
  f->self = CreateFiber(stackBytes, FibreProc, f);
  if (f->self == nullptr) {
    std::fprintf(stderr, "sim: cannot create the script fibre\n");
    std::abort();
  }
  return f;
}

void FibreResume(Fibre* f) {
  if (f->finished || f->running) return;
  // Converting a thread that is already a fibre fails, hence the test.
  f->host = IsThreadAFiber() ? GetCurrentFiber() : ConvertThreadToFiber(nullptr);
  f->running = true;
  SwitchToFiber(f->self);
  f->running = false;
}

void FibreSuspend(Fibre* f) { SwitchToFiber(f->host); }

bool FibreFinished(const Fibre* f) { return f->finished; }

void FibreDestroy(Fibre* f) {
  if (f == nullptr) return;
  // Deleting the running fibre ends its thread, so the host must do it; objects on a suspended
  // script's stack are not destructed.
  DeleteFiber(f->self);
  delete f;
}
