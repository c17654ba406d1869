#pragma once

#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/shared_load.h"

#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// The milestone keys the signed-in rider has reached.
class MilestoneService : public Notifier {
  Q_OBJECT
 public:
  static MilestoneService& instance();

  const QSet<QString>& keys() const { return keys_; }
  bool isLoaded() const { return loaded_; }

  // Loads once; a load already running for the same user is shared (also by
  // `refresh`, which otherwise reads again). A load for another user is
  // dropped and a new one starts.
  QCoro::Task<> ensureLoaded(bool refresh = false);
  QCoro::Task<> refresh() { return ensureLoaded(true); }
  // Sign-out: empties the keys and drops a running load, whose answer is then
  // never stored; its waiters just complete.
  void clear();

 private:
  // The keys read, or none when the read failed.
  using Loaded = std::optional<QSet<QString>>;
  static QCoro::Task<Loaded> readKeys(std::optional<QString> userId);
  bool store(const std::optional<QString>& userId, const Loaded& keys);

  QSet<QString> keys_;
  bool loaded_ = false;
  std::optional<QString> loadingFor_;  // the user of the running load
  SharedLoad<Loaded> load_;
};
}  // namespace qor
