#pragma once

#include "app/features/ds_live/models/live_alert.h"
#include "app/features/ds_live/models/live_course.h"
#include "app/features/ds_live/models/live_frame.h"
#include "app/features/ds_live/models/live_roster.h"
#include "app/features/ds_live/models/live_snapshot.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace qor {

// Folds the frames of one live race into snapshots: rider states, groups on
// the road and alerts. Pure: its only "now" is the time of the frame it is
// given, so a replayed race gives the same snapshots as the live one.
class LiveEngine {
 public:
  LiveEngine(LiveCourse course, LiveRoster roster);

  // The snapshot after `frame`; a frame that is not newer than the last one
  // changes nothing and gives back the very same snapshot.
  std::shared_ptr<const LiveSnapshot> ingest(const LiveFrame& frame);
  std::shared_ptr<const LiveSnapshot> snapshot() const { return snapshot_; }

 private:
  struct PowerReading {
    QDateTime at;
    std::optional<double> watts;
    std::optional<double> wkg;
  };
  struct WkgReading {
    QDateTime at;
    double wkg = 0;
  };
  // Where a rider stood as he crossed the line: from then on it stays.
  struct Finish {
    std::optional<int> place;
    std::optional<double> gapS;
    std::optional<QString> groupId;
    std::optional<LiveGroup> group;
  };
  struct Memory {
    QList<PowerReading> power;  // the last 30 s
    QList<WkgReading> wkgs;     // the last 90 s
    std::optional<double> wBal;
    std::optional<QDateTime> lastAt;
    std::optional<double> lastD;
    double speed = 0;
    std::array<double, 5> zoneSeconds{};
    std::optional<LiveZoneBasis> zoneBasis;
    std::optional<QDateTime> attackSince;
    bool wWarned = false;
    bool wCritical = false;
    std::optional<QString> prevGroupId;
    std::optional<int> prevGroupIndex;
    std::optional<Finish> finish;
  };
  struct Entry {
    double d = 0;
    std::optional<QString> rk;
  };

  void updateMemory(const LiveRosterRider& rider, Memory& memory, const LiveRiderSample& sample);
  bool pastTheLine(double d) const { return course_.lengthM > 0 && d >= course_.lengthM; }
  void keepFinishers(QList<LiveGroup>& groups) const;
  QList<LiveGroup> labelGroups(const QList<QList<Entry>>& groups, bool hasField, double leadM, double v) const;
  void raiseAttack(const LiveRosterRider& rider, double x, double u);
  void riderAlerts(const LiveRosterRider& rider, Memory& memory, const LiveRiderState& state,
                   const QList<LiveGroup>& groups, int groupIndex);
  void groupAlerts(const QList<LiveGroup>& groups, const QList<LiveRiderState>& states);
  void landmarkAlert(const QList<LiveRiderState>& states);
  void resolveAged();

  bool cool(const QString& key);
  void raise(LiveAlertKind kind, LiveSeverity severity, QString text, std::optional<QString> detail, QStringList rks,
             std::optional<LiveSuggestion> suggestion);
  void resolveRider(LiveAlertKind kind, const QString& rk);
  std::optional<LiveRosterRider> firstWithRole(RaceRole role) const;

  LiveCourse course_;
  LiveRoster roster_;
  QHash<QString, Memory> memories_;
  QList<LiveAlert> alerts_;  // oldest first
  QHash<QString, QDateTime> cooldowns_;
  QSet<QString> announced_;
  QList<double> splits_;
  QStringList prevGroupIds_;
  QHash<QString, double> prevGroupFronts_;
  qint64 alertCount_ = 0;
  qint64 lastSeq_ = 0;
  QDateTime now_;
  std::shared_ptr<const LiveSnapshot> snapshot_;
};

// The rider's name up to its first space.
QString liveFirstName(const QString& name);

}  // namespace qor
