#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/ds_live/models/live_roster.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor::backend {
class BackendClient;
}

namespace qor {

// One rider's live numbers of one race as the backend keeps them after it.
struct LiveRaceSummary {
  QString raceKind = QStringLiteral("zrl");
  QString raceId;
  std::optional<QString> name;
  std::optional<int> avgW, npW, maxW;
  std::optional<int> avgHr, maxHr;
  std::optional<int> avgCadence;
  std::optional<int> wbalMinPct;
  QList<double> zoneS;  // seconds in zones 1 to 5, or empty
  std::optional<QString> zoneBasis;
  std::optional<int> finishPos;

  // None for a row without a text "race_id".
  static std::optional<LiveRaceSummary> fromJson(const QJsonValue& row);
  bool powerZones() const { return zoneBasis == u"power"; }
  bool operator==(const LiveRaceSummary&) const = default;
};

// The live race's backend calls: who may watch a race, and the rider's
// consent to share live numbers with the team.
class DsLiveApi {
 public:
  virtual ~DsLiveApi();
  static DsLiveApi& instance();
  static void setInstanceForTesting(DsLiveApi* api);

  // The viewer's live context of a race; none when the race has no live view
  // for this user. Other failures reach the caller.
  virtual QCoro::Task<std::optional<DsLiveContext>> context(RaceDayKind kind, QString raceId) = 0;
  // Whether the user shares; failures reach the caller.
  virtual QCoro::Task<bool> myShare() = 0;
  // The value the backend holds after the change; failures reach the caller.
  virtual QCoro::Task<bool> setShare(bool share) = 0;
};

// A race's live summaries.
class LiveSummaryApi {
 public:
  virtual ~LiveSummaryApi();
  static LiveSummaryApi& instance();
  static void setInstanceForTesting(LiveSummaryApi* api);

  // The team's summaries of the race; empty where the backend has none.
  virtual QCoro::Task<QList<LiveRaceSummary>> team(QString raceKind, QString raceId) = 0;
  // The user's own summary of the race, or none.
  virtual QCoro::Task<std::optional<LiveRaceSummary>> mine(QString raceKind, QString raceId) = 0;
};

// Over the procedures "fn_ds_live_context", "fn_my_live_share" and "fn_set_live_share".
class SupabaseDsLiveApi : public DsLiveApi {
 public:
  // The version of the sharing terms every change agrees to.
  static constexpr const char* kShareVersion = "2026-10-16";

  // `client` (not owned): another signed-in client; the app's when none.
  explicit SupabaseDsLiveApi(backend::BackendClient* client = nullptr) : client_(client) {}

  QCoro::Task<std::optional<DsLiveContext>> context(RaceDayKind kind, QString raceId) override;
  QCoro::Task<bool> myShare() override;
  QCoro::Task<bool> setShare(bool share) override;

 private:
  backend::BackendClient& client() const;
  backend::BackendClient* client_;
};

// Over the procedures "fn_team_live_summaries" and "fn_my_live_summaries".
class SupabaseLiveSummaryApi : public LiveSummaryApi {
 public:
  explicit SupabaseLiveSummaryApi(backend::BackendClient* client = nullptr) : client_(client) {}

  QCoro::Task<QList<LiveRaceSummary>> team(QString raceKind, QString raceId) override;
  QCoro::Task<std::optional<LiveRaceSummary>> mine(QString raceKind, QString raceId) override;

 private:
  backend::BackendClient& client() const;
  backend::BackendClient* client_;
};

// Whether the live race views are switched on for this app.
bool dsLiveEnabled();

}  // namespace qor
