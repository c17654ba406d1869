#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The app-wide memory of which collapsible sections are open on this
// device: one boolean a section in the preferences store, under
// "qor_disclosure_open:" and the section's memory id. Keys are never removed.
//
// The load runs once per run and ends with or without success; a stored
// value that is not a boolean ends it early, and then nothing more is
// written for the rest of the run (changes stay in memory). A change made
// before the load has ended wins over the stored value the load reads.
class DisclosureMemory {
 public:
  static DisclosureMemory& instance();
  static const QString& keyPrefix();

  // Starts the load on its first call; later calls share its end.
  QCoro::Task<> load();
  bool isLoaded() const { return ended_; }
  // Whether writes reach the preferences store (the load ended well).
  bool hasStore() const { return hasStore_; }

  // The remembered state, or `fallback` when none is held.
  bool isOpen(const QString& memoryId, bool fallback) const;
  // Holds the state at once; writes it once the load has ended with a store.
  void setOpen(const QString& memoryId, bool open);

  // Forgets everything (tests).
  void resetForTesting();

 private:
  DisclosureMemory() = default;
  void read();
  QCoro::Task<> write(QString memoryId, bool open);

  QHash<QString, bool> open_;
  QSet<QString> changedBeforeLoad_;
  bool ended_ = false;
  bool hasStore_ = false;
};

}  // namespace qor
