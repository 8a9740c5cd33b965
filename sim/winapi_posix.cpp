// The Windows functions the plug-in imports, as the host build provides them: the tick count,
// global memory and the clipboard, all kept in the simulated world and able to fail on demand.
#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "disk.h"
#include "host.h"

namespace {

// Null while no host is current; the functions below then answer with their failure value instead
// of touching a world.
sim::World* WorldOrNull() {
  sim::Host* h = sim::Host::Current();
  return h != nullptr ? &h->world : nullptr;
}

void Violation(const char* what) {
  if (sim::Host* h = sim::Host::Current()) h->Violation(what);
}

// Handles rise by 0x10 (0x10000, 0x10010, ...) and are not given out again, so a freed one is
// reported as unknown instead of reaching a newer block.
uintptr_t NextGlobalHandle = 0x10000;

}  // namespace

extern "C" {

SIM_API void HostFileWriteStep(int) {
  sim::World* w = WorldOrNull();
  if (w == nullptr) return;
  ++w->fileWriteSteps;
  // With powerCutInSteps at 3, two more steps pass and the third ends the process; at -1 the
  // countdown never starts. _exit runs no destructors or exit handlers and flushes no stdio
  // buffers, as a real power loss would not.
  if (w->powerCutInSteps > 0 && --w->powerCutInSteps == 0) _exit(sim::World::PowerCutExitCode);
}

SIM_API int HostFileFault(int step, const char* path) { return sim::DiskFault(step, path); }

SIM_API void HostFileWriterBusy(int busy) { sim::DiskWriterBusy(busy != 0); }

SIM_API int HostFileWriterMayReport() { return sim::DiskWriterMayReport() ? 1 : 0; }

SIM_API int HostStartThread(void (*fn)(void*), void* arg) {
  // Counted before the thread exists, so it cannot run or end uncounted; the catch below takes the
  // count back when no thread could be started.
  sim::DiskThreadStarts();
  try {
    std::thread([fn, arg] {
      fn(arg);
      sim::DiskThreadEnds();
    }).detach();
  } catch (const std::system_error&) {
    sim::DiskThreadEnds();
    return 0;
  }
  return 1;
}

SIM_API uint32_t GetTickCount() {
  sim::World* w = WorldOrNull();
  // Keeps the low 32 bits, so the count wraps to 0 after 4294967296 ms, about 49.7 days.
  return w != nullptr ? static_cast<uint32_t>(w->tickMs) : 0;
}

SIM_API uint64_t GetTickCount64() {
  sim::World* w = WorldOrNull();
  return w != nullptr ? w->tickMs : 0;
}

// Handles are not addresses of the memory (as with movable blocks): only GlobalLock gives that.
SIM_API void* GlobalAlloc(unsigned flags, std::size_t bytes) {
  (void)flags;
  sim::World* w = WorldOrNull();
  if (w == nullptr || w->failGlobalAlloc.Fire()) return nullptr;
  void* handle = reinterpret_cast<void*>(NextGlobalHandle);
  NextGlobalHandle += 0x10;
  w->globalBlocks[handle].bytes.assign(bytes, '\0');
  return handle;
}

SIM_API void* GlobalLock(void* mem) {
  sim::World* w = WorldOrNull();
  if (w == nullptr) return nullptr;
  auto it = w->globalBlocks.find(mem);
  if (it == w->globalBlocks.end()) {
    Violation("GlobalLock of an unknown handle");
    return nullptr;
  }
  // Asked only once the handle is known, so an unknown handle is reported whatever fault is set.
  if (w->failGlobalLock.Fire()) return nullptr;
  ++it->second.locks;
  // The pointer holds until GlobalFree or EmptyClipboard erases the block; nothing here resizes
  // the bytes after GlobalAlloc.
  return it->second.bytes.data();
}

SIM_API int32_t GlobalUnlock(void* mem) {
  sim::World* w = WorldOrNull();
  if (w == nullptr) return 0;
  auto it = w->globalBlocks.find(mem);
  if (it == w->globalBlocks.end() || it->second.locks == 0) {
    Violation("GlobalUnlock of a block that is not locked");
    return 0;
  }
  // Going from two locks to one answers 1, from one to none answers 0, the same value as a
  // failure.
  return --it->second.locks > 0 ? 1 : 0;
}

// Success is nullptr here; a refused block comes back as the handle itself.
SIM_API void* GlobalFree(void* mem) {
  sim::World* w = WorldOrNull();
  if (w == nullptr) return mem;
  auto it = w->globalBlocks.find(mem);
  if (it == w->globalBlocks.end()) {
    Violation("GlobalFree of an unknown handle");
    return mem;
  }
  if (it->second.ownedByClipboard) {
    Violation("GlobalFree of a block the clipboard owns");
    return mem;
  }
  w->globalBlocks.erase(it);
  return nullptr;
}

SIM_API int32_t OpenClipboard(void* owner) {
  (void)owner;
  sim::World* w = WorldOrNull();
  if (w == nullptr || w->failOpenClipboard.Fire()) return 0;
  // The owner is not kept, so a second open is refused whoever asks, until CloseClipboard.
  if (w->clipboardOpen) return 0;
  w->clipboardOpen = true;
  return 1;
}

SIM_API int32_t EmptyClipboard() {
  sim::World* w = WorldOrNull();
  if (w == nullptr || !w->clipboardOpen) return 0;
  for (auto it = w->globalBlocks.begin(); it != w->globalBlocks.end();) {
    it = it->second.ownedByClipboard ? w->globalBlocks.erase(it) : std::next(it);
  }
  w->clipboardText.clear();
  w->clipboardFormat = 0;
  return 1;
}

SIM_API void* SetClipboardData(unsigned format, void* mem) {
  sim::World* w = WorldOrNull();
  if (w == nullptr) return nullptr;
  if (!w->clipboardOpen) {
    Violation("SetClipboardData with the clipboard closed");
    return nullptr;
  }
  auto it = w->globalBlocks.find(mem);
  if (it == w->globalBlocks.end()) {
    Violation("SetClipboardData with an unknown handle");
    return nullptr;
  }
  // A failure here leaves the block with the caller, who can still free it.
  if (w->failSetClipboardData.Fire()) return nullptr;
  const std::vector<char>& b = it->second.bytes;
  // The search stops at the block's end: seven bytes holding "abc", a NUL and "xyz" store just
  // "abc".
  const void* nul = std::memchr(b.data(), '\0', b.size());
  if (nul == nullptr) {
    Violation("SetClipboardData: the text is not NUL-terminated within its block");
    w->clipboardText.assign(b.data(), b.size());
  } else {
    w->clipboardText.assign(b.data(), static_cast<const char*>(nul) - b.data());
  }
  w->clipboardFormat = format;
  // From here GlobalFree refuses the block, and EmptyClipboard is what erases it.
  it->second.ownedByClipboard = true;
  return mem;
}

SIM_API int32_t CloseClipboard() {
  sim::World* w = WorldOrNull();
  if (w == nullptr || !w->clipboardOpen) return 0;
  // The text and the blocks the clipboard owns outlast closing.
  w->clipboardOpen = false;
  return 1;
}

}
