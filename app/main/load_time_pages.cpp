#include "app/main/load_time_pages.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace qor {

#if defined(__linux__)

namespace {

struct Module {
  // An address inside the module, to tell it among the loaded objects.
  std::uintptr_t inside = 0;
  long dropped = 0;
};

// The whole pages of [start, start + size): the table's first and last pages
// may hold other data.
long dropPages(std::uintptr_t start, std::uintptr_t size) {
  const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = (start + page - 1) & ~(page - 1);
  const std::uintptr_t to = (start + size) & ~(page - 1);
  if (to <= from) return 0;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0) return 0;
  return long(to - from);
}

int visit(dl_phdr_info* info, size_t, void* data) {
  auto* module = static_cast<Module*>(data);
  const ElfW(Phdr)* dynamic = nullptr;
  bool holds = false;
  const ElfW(Phdr)* readOnly = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_DYNAMIC) dynamic = &ph;
    if (ph.p_type != PT_LOAD) continue;
    const std::uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
    if (module->inside >= lo && module->inside < lo + ph.p_memsz) holds = true;
    // The tables lie in a segment that is neither written nor run.
    if (!(ph.p_flags & (PF_W | PF_X)) && !readOnly) readOnly = &ph;
  }
  if (!holds) return 0;
  if (!dynamic || !readOnly) return 1;
  const std::uintptr_t segment = info->dlpi_addr + readOnly->p_vaddr;
  const std::uintptr_t segmentEnd = segment + readOnly->p_filesz;
  // The loader may have made the table addresses absolute in place.
  auto address = [&](std::uintptr_t value) { return value >= info->dlpi_addr ? value : value + info->dlpi_addr; };
  std::uintptr_t rela = 0, relaSize = 0, relr = 0, relrSize = 0;
  for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + dynamic->p_vaddr); d->d_tag != DT_NULL; ++d) {
    switch (d->d_tag) {
      case DT_RELA:
        rela = address(d->d_un.d_ptr);
        break;
      case DT_RELASZ:
        relaSize = d->d_un.d_val;
        break;
#ifdef DT_RELR
      case DT_RELR:
        relr = address(d->d_un.d_ptr);
        break;
      case DT_RELRSZ:
        relrSize = d->d_un.d_val;
        break;
#endif
      default:
        break;
    }
  }
  // Only tables that lie wholly in that segment (the lazy-binding table,
  // which the loader reads on later calls, is another one and stays).
  auto inSegment = [&](std::uintptr_t at, std::uintptr_t size) {
    return size > 0 && at >= segment && at + size <= segmentEnd;
  };
  if (inSegment(rela, relaSize)) module->dropped += dropPages(rela, relaSize);
  if (inSegment(relr, relrSize)) module->dropped += dropPages(relr, relrSize);
  return 1;
}

// Whether the loader wrote into the object's code (text relocations): its
// never-written segments then hold the process's own copies.
bool hasTextRelocations(const dl_phdr_info* info) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_DYNAMIC) continue;
    for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + ph.p_vaddr); d->d_tag != DT_NULL; ++d) {
      if (d->d_tag == DT_TEXTREL) return true;
      if (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL)) return true;
    }
  }
  return false;
}

// Drops the resident pages of every loaded object's segments that are never
// written: its code and its read-only data. The segment that is written at
// load (the relocated data, made read-only after) holds the process's own
// copies and is left alone, as is the part of a never-written segment's first
// and last page it shares with another. The program itself counts (the
// loader leaves its name empty); objects that are not files (the kernel's
// vDSO) are left alone.
int visitUnwritten(dl_phdr_info* info, size_t, void* data) {
  auto* module = static_cast<Module*>(data);
  if (!info->dlpi_name || (info->dlpi_name[0] != '\0' && info->dlpi_name[0] != '/')) return 0;
  if (hasTextRelocations(info)) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W)) continue;
    module->dropped += dropPages(info->dlpi_addr + ph.p_vaddr, ph.p_filesz);
  }
  return 0;
}

}  // namespace

long dropModuleLoadTimePages() {
  Module module;
  module.inside = reinterpret_cast<std::uintptr_t>(&dropModuleLoadTimePages);
  dl_iterate_phdr(visit, &module);
  return module.dropped;
}

long dropSettledPages() {
  Module all;
  dl_iterate_phdr(visitUnwritten, &all);
  return all.dropped;
}

#else

long dropModuleLoadTimePages() {
  return 0;
}

long dropSettledPages() {
  return 0;
}

#endif

}  // namespace qor
