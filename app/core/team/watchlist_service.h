#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// One rider on a team's watchlist, with the rider's form, value, contract
// and transfer status ("fn_watchlist_enriched").
struct WatchEntry {
  QString riderId;
  QString displayName = QStringLiteral("Unknown");
  std::optional<QString> specialty;
  int riderV = 0;
  int currentForm = 0;
  QString transferStatus = QStringLiteral("settled");  // "wants_out", "open", or settled
  bool isFreeAgent = false;
  int contractSeasonsRemaining = 0;
  std::optional<QString> note;

  // Strict: a row without a text "rider_id", or with a value of the wrong
  // JSON type, fails with RecordFormatError; null and missing keys read as
  // the defaults; numbers are truncated.
  static WatchEntry fromRow(const QJsonValue& row);
};

// A team's rider watchlist: table "rider_watchlist" (one row per team and
// rider) and its enriched read. The backend decides who may read and change
// it; a refusal is its permission error (42501). Nothing is caught here. The
// team stats area owns the watchlist's pages; the rider lists of other areas
// read it through here.
class WatchlistService {
 public:
  virtual ~WatchlistService() = default;
  virtual QCoro::Task<bool> isWatched(QString riderId, QString teamId) = 0;
  // Puts the rider on the list, marked by the signed-in user; watching a rider
  // who is already watched changes nothing (his row and note stay). Signed out
  // it fails at once with a StateError "add: not authenticated", sending nothing.
  virtual QCoro::Task<> add(QString riderId, QString teamId) = 0;
  // Removing a rider who is not on the list succeeds; a delete that took no
  // row while the rider is still watched is the permission error (42501).
  virtual QCoro::Task<> remove(QString teamId, QString riderId) = 0;
  // The team's watched riders in the backend's order; a null answer is an
  // empty list, anything else but a list of rows a RecordFormatError.
  virtual QCoro::Task<QList<WatchEntry>> listFor(QString teamId) = 0;
};

class SupabaseWatchlistService : public WatchlistService {
 public:
  QCoro::Task<bool> isWatched(QString riderId, QString teamId) override;
  QCoro::Task<> add(QString riderId, QString teamId) override;
  QCoro::Task<> remove(QString teamId, QString riderId) override;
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
