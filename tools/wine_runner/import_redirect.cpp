// Import address table rewriting for modules the stand-in hook loads.
#include "import_redirect.h"

#include <cstring>

namespace {

template <typename T>
T* AtOffset(HMODULE module, DWORD offset) {
  return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

bool WriteEntry(ULONGLONG* entry, void* replacement) {
  DWORD old = 0;
  // A loaded module's table may be read-only, so the page is opened first; if that fails, the
  // entry stays as it was and is not counted.
  if (!VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &old)) return false;
  *entry = reinterpret_cast<ULONGLONG>(replacement);
  // Puts the former protection back; `old` is passed again because the call fails without a place
  // for the previous value.
  VirtualProtect(entry, sizeof *entry, old, &old);
  return true;
}

}  // namespace

int RedirectImport(HMODULE module, const char* dll, const char* function, void* replacement) {
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(module);
  if (module == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE) return 0;
  auto* nt = AtOffset<IMAGE_NT_HEADERS64>(module, dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return 0;
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (dir.VirtualAddress == 0) return 0;

  int rewritten = 0;
  for (auto* desc = AtOffset<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); desc->Name != 0;
       ++desc) {
    // The scan goes on after a match, so a DLL listed in two descriptors has both handled.
    if (_stricmp(AtOffset<char>(module, desc->Name), dll) != 0) continue;
    // Names come from the lookup table; the loader has overwritten the address table itself.
    DWORD names = desc->OriginalFirstThunk != 0 ? desc->OriginalFirstThunk : desc->FirstThunk;
    auto* lookup = AtOffset<IMAGE_THUNK_DATA64>(module, names);
    auto* iat = AtOffset<IMAGE_THUNK_DATA64>(module, desc->FirstThunk);
    // Both tables run in parallel: the name at index 2 belongs to the address at index 2, so they
    // advance together even past skipped entries.
    for (; lookup->u1.AddressOfData != 0; ++lookup, ++iat) {
      // An ordinal import holds a number, not an offset to a name, so it must be skipped before
      // the name is read.
      if (IMAGE_SNAP_BY_ORDINAL64(lookup->u1.Ordinal)) continue;
      auto* byName = AtOffset<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(lookup->u1.AddressOfData));
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      if (WriteEntry(&iat->u1.Function, replacement)) ++rewritten;
    }
  }
  return rewritten;
}
