// Script fibre on POSIX, with AddressSanitizer told of every stack switch. On x86-64 the switch
// is a few instructions of our own (the callee-saved registers and the floating-point control
// words, as the calling convention defines them); elsewhere ucontext, whose swapcontext also
// saves the signal mask with a system call at every switch.
#include "fibre.h"

#if defined(__x86_64__)
#define SIM_OWN_SWITCH 1
#else
#include <ucontext.h>
#endif

#include <sys/mman.h>
#include <unistd.h>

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
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

#ifdef SIM_OWN_SWITCH
// Saves the callee-saved registers and control words on the current stack, stores the stack
// pointer through saveSp, and resumes whatever was saved on the stack at loadSp.
extern "C" void SimFibreSwitch(void** saveSp, void* loadSp);
// Where a new fibre starts: calls r13(r12) on the fresh stack; that call never returns.
extern "C" void SimFibreStart();
__asm__(
    ".text\n"
    ".p2align 4\n"
    ".globl SimFibreSwitch\n"
    ".hidden SimFibreSwitch\n"
    ".type SimFibreSwitch,@function\n"
    "SimFibreSwitch:\n"
    "  pushq %rbp\n"
    "  pushq %rbx\n"
    "  pushq %r12\n"
    "  pushq %r13\n"
    "  pushq %r14\n"
    "  pushq %r15\n"
    "  subq $8, %rsp\n"
    "  stmxcsr (%rsp)\n"
    "  fnstcw 4(%rsp)\n"
    "  movq %rsp, (%rdi)\n"
    "  movq %rsi, %rsp\n"
    "  ldmxcsr (%rsp)\n"
    "  fldcw 4(%rsp)\n"
    "  addq $8, %rsp\n"
    "  popq %r15\n"
    "  popq %r14\n"
    "  popq %r13\n"
    "  popq %r12\n"
    "  popq %rbx\n"
    "  popq %rbp\n"
    "  ret\n"
    ".size SimFibreSwitch, .-SimFibreSwitch\n"
    ".globl SimFibreStart\n"
    ".hidden SimFibreStart\n"
    ".type SimFibreStart,@function\n"
    "SimFibreStart:\n"
    "  movq %r12, %rdi\n"
    "  callq *%r13\n"
    "  ud2\n"
    ".size SimFibreStart, .-SimFibreStart\n");
#endif

struct Fibre {
#ifdef SIM_OWN_SWITCH
  void* selfSp = nullptr;
  void* hostSp = nullptr;
#else
  ucontext_t self;
  ucontext_t host;
#endif
  char* stack = nullptr;  // the usable stack, above a guard page
  std::size_t stackBytes = 0;
  std::size_t guardBytes = 0;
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

// The fibre's first frame: runs the entry, then leaves for good.
void Run(Fibre* f) {
  FinishSwitch(nullptr, &f->hostBottom, &f->hostBytes);
  f->entry(f->arg);
  f->finished = true;
  // Leaving for good: a null save slot lets the sanitizer drop this fibre's fake stack.
  StartSwitch(nullptr, f->hostBottom, f->hostBytes);
#ifdef SIM_OWN_SWITCH
  SimFibreSwitch(&f->selfSp, f->hostSp);
#else
  setcontext(&f->host);
#endif
  std::abort();
}

#ifndef SIM_OWN_SWITCH
void Trampoline(unsigned lo, unsigned hi) {
  Run(reinterpret_cast<Fibre*>((static_cast<std::uintptr_t>(hi) << 32) | lo));
}
#endif

// Host side and fibre side of one switch.
void SwitchToFibre(Fibre* f) {
#ifdef SIM_OWN_SWITCH
  SimFibreSwitch(&f->hostSp, f->selfSp);
#else
  swapcontext(&f->host, &f->self);
#endif
}

void SwitchToHost(Fibre* f) {
#ifdef SIM_OWN_SWITCH
  SimFibreSwitch(&f->selfSp, f->hostSp);
#else
  swapcontext(&f->self, &f->host);
#endif
}

}  // namespace

Fibre* FibreCreate(void (*entry)(void*), void* arg, std::size_t stackBytes) {
  Fibre* f = new Fibre();
  f->entry = entry;
  f->arg = arg;
  // Mapped pages, as a thread's stack is, not the heap: an overflow meets the guard page below it
  // rather than the heap, and the heap in use stays the figure of what the programs keep.
  std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  f->stackBytes = (stackBytes + page - 1) / page * page;
  f->guardBytes = page;
  void* base = mmap(nullptr, f->guardBytes + f->stackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                    -1, 0);
  if (base == MAP_FAILED || mprotect(base, f->guardBytes, PROT_NONE) != 0) {
    std::fprintf(stderr, "sim: cannot create the script fibre\n");
    std::abort();
  }
  f->stack = static_cast<char*>(base) + f->guardBytes;
  stackBytes = f->stackBytes;
#ifdef SIM_ASAN
  // The pages may be an abandoned fibre's, whose frames the sanitizer still marks.
  __asan_unpoison_memory_region(f->stack, f->stackBytes);
#endif
#ifdef SIM_OWN_SWITCH
  // The stack as SimFibreSwitch leaves it: control words, r15, r14, r13, r12, rbx, rbp, and the
  // return address. Returning to SimFibreStart leaves the stack 16-byte aligned for its call.
  std::uintptr_t top = (reinterpret_cast<std::uintptr_t>(f->stack) + stackBytes) & ~static_cast<std::uintptr_t>(15);
  uint64_t* frame = reinterpret_cast<uint64_t*>(top - 16 - 8 * sizeof(uint64_t));
  frame[0] = 0x1F80u | (static_cast<uint64_t>(0x037Fu) << 32);  // MXCSR and x87 control word at reset
  frame[1] = 0;                                                  // r15
  frame[2] = 0;                                                  // r14
  frame[3] = reinterpret_cast<std::uintptr_t>(&Run);             // r13: what SimFibreStart calls
  frame[4] = reinterpret_cast<std::uintptr_t>(f);                // r12: its argument
  frame[5] = 0;                                                  // rbx
  frame[6] = 0;                                                  // rbp
  frame[7] = reinterpret_cast<std::uintptr_t>(&SimFibreStart);   // return address
  f->selfSp = frame;
#else
  if (getcontext(&f->self) != 0) {
    std::fprintf(stderr, "sim: cannot create the script fibre\n");
    std::abort();
  }
  f->self.uc_stack.ss_sp = f->stack;
  f->self.uc_stack.ss_size = stackBytes;
  f->self.uc_link = nullptr;
  std::uintptr_t p = reinterpret_cast<std::uintptr_t>(f);
  makecontext(&f->self, reinterpret_cast<void (*)()>(Trampoline), 2,
              static_cast<unsigned>(p & 0xFFFFFFFFu), static_cast<unsigned>(p >> 32));
#endif
  return f;
}

void FibreResume(Fibre* f) {
  if (f->finished || f->running) return;
  f->running = true;
  void* hostFake = nullptr;
  StartSwitch(&hostFake, f->stack, f->stackBytes);
  SwitchToFibre(f);
  FinishSwitch(hostFake, nullptr, nullptr);
  f->running = false;
}

void FibreSuspend(Fibre* f) {
  StartSwitch(&f->fakeStack, f->hostBottom, f->hostBytes);
  SwitchToHost(f);
  FinishSwitch(f->fakeStack, &f->hostBottom, &f->hostBytes);
}

bool FibreFinished(const Fibre* f) { return f->finished; }

void FibreDestroy(Fibre* f) {
  if (f == nullptr) return;
#ifdef SIM_ASAN
  // An abandoned fibre's frames are still marked in the sanitizer's shadow, and unmapping the
  // pages leaves the marks: whatever is mapped there next (the plug-in loaded again, say) would
  // start out marked, and the sanitizer takes a module's globals found marked for a clash with
  // another module's, which sends it through its records of modules long unloaded.
  __asan_unpoison_memory_region(f->stack, f->stackBytes);
#endif
  munmap(f->stack - f->guardBytes, f->guardBytes + f->stackBytes);
  delete f;
}
