#include "app/core/widgets/disclosure/disclosure_memory.h"

#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"

namespace qor {

DisclosureMemory& DisclosureMemory::instance() {
  static DisclosureMemory memory;
  return memory;
}

const QString& DisclosureMemory::keyPrefix() {
  static const QString prefix = QStringLiteral("qor_disclosure_open:");
  return prefix;
}

QCoro::Task<> DisclosureMemory::load() {
  // The store is at hand at once here, so the one load is the first call's
  // read; every later caller finds it ended.
  if (!ended_) read();
  co_return;
}

void DisclosureMemory::read() {
  ended_ = true;
  try {
    Prefs& store = prefs();
    for (const QString& key : store.keys(keyPrefix())) {
      if (!store.contains(key)) continue;
      const std::optional<bool> value = store.getBool(key);
      if (!value) return;  // not a boolean: the load ends here, without a store
      const QString id = key.mid(keyPrefix().size());
      if (!changedBeforeLoad_.contains(id)) open_.insert(id, *value);
    }
    hasStore_ = true;
  } catch (...) {
    // The memory keeps what it read and works from memory for this run.
  }
}

bool DisclosureMemory::isOpen(const QString& memoryId, bool fallback) const {
  return open_.value(memoryId, fallback);
}

void DisclosureMemory::setOpen(const QString& memoryId, bool open) {
  open_.insert(memoryId, open);
  if (!ended_) changedBeforeLoad_.insert(memoryId);
  startDetached(write(memoryId, open));
}

QCoro::Task<> DisclosureMemory::write(QString memoryId, bool open) {
  try {
    co_await load();
    if (hasStore_) prefs().setBool(keyPrefix() + memoryId, open);
  } catch (...) {
    // A failed write leaves the state in memory.
  }
}

void DisclosureMemory::resetForTesting() {
  open_.clear();
  changedBeforeLoad_.clear();
  ended_ = false;
  hasStore_ = false;
}

}  // namespace qor
