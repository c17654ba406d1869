#pragma once

#include "app/features/ds_live/models/live_alert.h"
#include "app/features/ds_live/models/live_course.h"
#include "app/features/ds_live/models/live_frame.h"
#include "app/features/ds_live/models/live_roster.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qor {

enum class LiveZoneBasis { heartRate, power };
// "LiveZoneBasis.heartRate", "LiveZoneBasis.power".
QString toString(LiveZoneBasis basis);

// The W′ capacity every balance is measured against, joules.
inline constexpr double liveWPrimeJ = 20000;

// One roster rider in one snapshot.
struct LiveRiderState {
  LiveRosterRider rider;
  std::optional<LiveRiderSample> sample;  // this frame's, else the last one seen
  std::optional<QDateTime> lastAt;        // the last accepted reading
  double speed = 0;                       // m/s
  std::optional<double> avgWkg30;
  std::optional<double> wBal;  // joules
  double wPrime = liveWPrimeJ;
  bool wEstimated = false;  // no FTP: the balance rests on an estimate
  std::array<double, 5> zoneSeconds{};
  std::optional<LiveZoneBasis> zoneBasis;
  std::optional<double> gapS;
  std::optional<QString> groupId;
  std::optional<int> place;
  std::optional<LiveLandmark> next;
  std::optional<QDateTime> attackSince;
  bool stale = true;
  QList<double> wkgTrail;  // oldest first, the last 90 s

  // The balance as a share of the capacity, 0…1.
  std::optional<double> wBalPct() const;
  // The zone (1 to 5) of the sample now: from heart rate, else from power.
  std::optional<int> zoneNow() const;

  bool operator==(const LiveRiderState&) const = default;
};

// One group on the road, front first in a snapshot.
struct LiveGroup {
  QString id;  // "FRONT", "CHASE1", "PELOTON", "GRUPPETTO1", "DROPPED2", "GROUP2" …
  QString label;
  int size = 0;  // entries, field riders included
  double frontM = 0;
  double backM = 0;
  double gapS = 0;
  QStringList rks;  // roster riders, front first

  bool operator==(const LiveGroup&) const = default;
};

// Everything the cockpit draws of one moment of the race.
struct LiveSnapshot {
  QDateTime at = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
  qint64 seq = 0;
  QList<LiveRiderState> riders;  // roster order
  QList<LiveGroup> groups;       // front first
  QList<LiveAlert> alerts;       // newest first, resolved ones included
  double leadM = 0;
  bool hasField = false;
  std::optional<int> fieldSize;

  static LiveSnapshot empty() { return {}; }
  bool isEmpty() const { return seq == 0; }
  std::optional<LiveRiderState> rider(const QString& rk) const;
  std::optional<LiveGroup> group(const QString& id) const;
  // The open alerts by severity, newest first within one severity.
  QList<LiveAlert> active() const;

  bool operator==(const LiveSnapshot&) const = default;
};

// The longest gap a label shows (99:00): a larger or infinite one reads as it.
inline constexpr double kLiveGapMaxSeconds = 5940;

// "—" for none, else "+m:ss" of the seconds rounded, within 0 and 99:00.
QString liveGapLabel(std::optional<double> seconds);

// The training zone of a share of the maximum heart rate or of the FTP.
int liveHeartRateZone(double shareOfMax);
int livePowerZone(double shareOfFtp);

}  // namespace qor
