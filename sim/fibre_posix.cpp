// Script fibre on POSIX: ucontext, with AddressSanitizer told of every stack switch.
#include "fibre.h"

#include <ucontext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define SIM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIM_ASAN 1
#endif
#endif

#ifdef SIM_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

struct Fibre {
  ucontext_t self;
  ucontext_t host;
  char* stack = nullptr;
  std::size_t stackBytes = 0;
  void (*entry)(void*) = nullptr;
  void* arg = nullptr;
  bool finished = false;
  bool running = false;
  // The host stack as seen from the fibre, for the sanitizer's switch notes.
  const void* hostBottom = nullptr;
  std::size_t hostBytes = 0;
  void* fakeStack = nullptr;
};

namespace {

void StartSwitch(void** fakeStackSave, const void* bottom, std::size_t bytes) {
#ifdef SIM_ASAN
  __sanitizer_start_switch_fiber(fakeStackSave, bottom, bytes);
#else
  (void)fakeStackSave, (void)bottom, (void)bytes;
#endif
}

void FinishSwitch(void* fakeStack, const void** oldBottom, std::size_t* oldBytes) {
#ifdef SIM_ASAN
  __sanitizer_finish_switch_fiber(fakeStack, oldBottom, oldBytes);
#else
  (void)fakeStack, (void)oldBottom, (void)oldBytes;
#endif
}

void Trampoline(unsigned lo, unsigned hi) {
  Fibre* f = reinterpret_cast<Fibre*>((static_cast<std::uintptr_t>(hi) << 32) | lo);
  FinishSwitch(nullptr, &f->hostBottom, &f->hostBytes);
  f->entry(f->arg);
  f->finished = true;
  // Leaving for good: a null save slot lets the sanitizer drop this fibre's fake stack.
  StartSwitch(nullptr, f->hostBottom, f->hostBytes);
  setcontext(&f->host);
  std::abort();
}

}  // namespace

Fibre* FibreCreate(void (*entry)(void*), void* arg, std::size_t stackBytes) {
  Fibre* f = new Fibre();
  f->entry = entry;
  f->arg = arg;
  f->stackBytes = stackBytes;
  f->stack = static_cast<char*>(std::malloc(stackBytes));
  if (f->stack == nullptr || getcontext(&f->self) != 0) {
    std::fprintf(stderr, "sim: cannot create the script fibre\n");
    std::abort();
  }
  f->self.uc_stack.ss_sp = f->stack;
  f->self.uc_stack.ss_size = stackBytes;
  f->self.uc_link = nullptr;
  std::uintptr_t p = reinterpret_cast<std::uintptr_t>(f);
  makecontext(&f->self, reinterpret_cast<void (*)()>(Trampoline), 2,
              static_cast<unsigned>(p & 0xFFFFFFFFu), static_cast<unsigned>(p >> 32));
  return f;
}

void FibreResume(Fibre* f) {
  if (f->finished || f->running) return;
  f->running = true;
  void* hostFake = nullptr;
  StartSwitch(&hostFake, f->stack, f->stackBytes);
  swapcontext(&f->host, &f->self);
  FinishSwitch(hostFake, nullptr, nullptr);
  f->running = false;
}

void FibreSuspend(Fibre* f) {
  StartSwitch(&f->fakeStack, f->hostBottom, f->hostBytes);
  swapcontext(&f->self, &f->host);
  FinishSwitch(f->fakeStack, &f->hostBottom, &f->hostBytes);
}

bool FibreFinished(const Fibre* f) { return f->finished; }

void FibreDestroy(Fibre* f) {
  if (f == nullptr) return;
  std::free(f->stack);
  delete f;
}
