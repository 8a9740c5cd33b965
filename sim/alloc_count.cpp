// Counting the plug-in's heap allocations, for the benchmarks and the steady-frame test: the
// global operator new and delete of an executable that links this file, which the plug-in it
// loads uses as well. An allocation counts, in the host's meter.allocations, when it is made on
// the script fibre outside the hook's handling of a native call while the meter times the script
// (Host::Meter). Memory comes from malloc and goes back to free, so every new has its delete here
// (AddressSanitizer sees malloc and free). The aligned forms are left to the runtime, whole.
#include <cstdlib>
#include <new>

#include "host.h"

namespace {

void CountIfThePluginAsks() {
  sim::Host* h = sim::Host::Current();
  if (h != nullptr && h->meter.timing && !h->meter.inCall && h->OnScriptFibre()) ++h->meter.allocations;
}

void* Allocate(std::size_t bytes) {
  CountIfThePluginAsks();
  if (bytes == 0) bytes = 1;
  for (;;) {
    if (void* p = std::malloc(bytes)) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateOrNull(std::size_t bytes) noexcept {
  try {
    return Allocate(bytes);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
