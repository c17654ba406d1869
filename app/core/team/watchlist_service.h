#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// One rider on a team's watchlist (what the recruitment screen reads of it).
struct WatchEntry {
  QString riderId;
};

// A team's watchlist ("fn_watchlist_enriched"). The team stats area owns the
// watchlist's pages; the rider lists of other areas read it through here.
class WatchlistService {
 public:
  virtual ~WatchlistService() = default;
  // The team's watched riders; a null answer is an empty list; failures raise.
  virtual QCoro::Task<QList<WatchEntry>> listFor(QString teamId) = 0;
};

class SupabaseWatchlistService : public WatchlistService {
 public:
  QCoro::Task<QList<WatchEntry>> listFor(QString teamId) override;
};

WatchlistService& watchlistServiceProvider();
void setWatchlistServiceForTesting(WatchlistService* service);

// The watch toggle of one rider for one team, which the team stats area
// installs; while none is installed, rider lists show no watch control.
struct WatchRiderButtonArgs {
  QString teamId;
  QString riderId;
  QString riderName;
  std::optional<bool> watched;  // none: the control asks the service itself
  bool compact = false;
  std::function<void(bool watched)> onChange;
};
using WatchRiderButtonFactory = std::function<QWidget*(const WatchRiderButtonArgs& args)>;
WatchRiderButtonFactory& watchRiderButton();

}  // namespace qor
