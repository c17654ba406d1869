#pragma once

#include "app/core/zrl/zrl_season_board.h"
#include "app/core/zwift/zwift_data_records.h"
#include "app/core/zwift/zwift_zrl_results.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// A change of the signed-in rider's Zwift data preferences: what is not
// given is sent as null (kept as it is).
struct ZwiftDataPrefsChange {
  std::optional<bool> dataEnabled;
  std::optional<bool> sharePower;
  std::optional<bool> showLeague;  // sent only when given
};

// What a league admin types for a rider: none clears nothing by itself; the
// backend's rule decides what a null does.
struct AdminZwiftValues {
  QString reason;
  std::optional<double> velo;
  std::optional<QString> zpCategory;
};

// The riders' Zwift data: reads, the rider's own switches and consent, the
// name lookup, the admin's hand-entered values and the ZRL results read from
// ZwiftPower. Each call is one remote procedure; none catches its errors.
class ZwiftDataService {
 public:
  virtual ~ZwiftDataService() = default;
  static ZwiftDataService& instance();
  static void setInstanceForTesting(ZwiftDataService* service);

  // "fn_rider_zwift": none when the answer is no object.
  virtual QCoro::Task<std::optional<RiderZwiftData>> riderZwift(QString riderId) = 0;
  // "fn_rider_zwift_many" (no call for no riders): each key of the answer
  // with its data or none; an answer that is no object gives an empty map.
  virtual QCoro::Task<QHash<QString, std::optional<RiderZwiftData>>> riderZwiftMany(QStringList riderIds) = 0;
  // "fn_my_zwift_data".
  virtual QCoro::Task<MyZwiftData> myData() = 0;
  // "fn_set_zwift_data_prefs" with both switches null: the consent alone.
  virtual QCoro::Task<> recordLinkConsent() = 0;
  // "fn_set_zwift_data_prefs" with the consent version.
  virtual QCoro::Task<MyZwiftData> setPrefs(ZwiftDataPrefsChange change) = 0;
  // "fn_refresh_my_zwift_data": check the rider again soon.
  virtual QCoro::Task<> refresh() = 0;
  // "fn_request_zwift_lookup".
  virtual QCoro::Task<> requestLookup(QString name) = 0;
  // "fn_my_zwift_lookup": none when there is no lookup.
  virtual QCoro::Task<std::optional<ZwiftLookup>> myLookup() = 0;
  // "fn_answer_zwift_lookup" (no Zwift ID: none of the candidates): the
  // claim's message when the server gave one.
  virtual QCoro::Task<std::optional<QString>> answerLookup(QString requestId, std::optional<qint64> zwiftId) = 0;
  // "fn_admin_set_rider_zwift": all four parameters every time.
  virtual QCoro::Task<> adminSet(QString riderId, AdminZwiftValues values) = 0;
  // "fn_admin_refresh_rider_zwift".
  virtual QCoro::Task<> adminRefresh(QString riderId) = 0;
  // "fn_zrl_round_results".
  virtual QCoro::Task<ZrlRoundResults> roundResults(QString eventId) = 0;
  // "fn_rider_zrl_history": at most twenty entries.
  virtual QCoro::Task<QList<ZrlHistoryEntry>> riderZrlHistory(QString riderId) = 0;
  // "fn_set_zrl_event_id"; the text as the caller trimmed it.
  virtual QCoro::Task<> setZrlEventId(QString eventId, QString text, bool force) = 0;
  // "fn_zrl_season_rider_results" for the signed-in user's team ("p_team"
  // null) and a season label (null: every season).
  virtual QCoro::Task<ZrlSeasonRiderResults> seasonRiderResults(std::optional<QString> label) = 0;
};

class SupabaseZwiftDataService : public ZwiftDataService {
 public:
  QCoro::Task<std::optional<RiderZwiftData>> riderZwift(QString riderId) override;
  QCoro::Task<QHash<QString, std::optional<RiderZwiftData>>> riderZwiftMany(QStringList riderIds) override;
  QCoro::Task<MyZwiftData> myData() override;
  QCoro::Task<> recordLinkConsent() override;
  QCoro::Task<MyZwiftData> setPrefs(ZwiftDataPrefsChange change) override;
  QCoro::Task<> refresh() override;
  QCoro::Task<> requestLookup(QString name) override;
  QCoro::Task<std::optional<ZwiftLookup>> myLookup() override;
  QCoro::Task<std::optional<QString>> answerLookup(QString requestId, std::optional<qint64> zwiftId) override;
  QCoro::Task<> adminSet(QString riderId, AdminZwiftValues values) override;
  QCoro::Task<> adminRefresh(QString riderId) override;
  QCoro::Task<ZrlRoundResults> roundResults(QString eventId) override;
  QCoro::Task<QList<ZrlHistoryEntry>> riderZrlHistory(QString riderId) override;
  QCoro::Task<> setZrlEventId(QString eventId, QString text, bool force) override;
  QCoro::Task<ZrlSeasonRiderResults> seasonRiderResults(std::optional<QString> label) override;
};

// The signed-in user's rider id; none when signed out or unreadable. Views
// tell by it whether a rider page is the user's own.
std::optional<QString> zwiftSignedInRiderId();

}  // namespace qor
