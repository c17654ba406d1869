/*
 * Builds a small fixed set of rider views whose counts and ranges the panel tests can state as
 * plain numbers. Each rider is written as one flat row, and filterRiderView spreads that row over
 * the nested parts of a view. Riders of one team share one ZRL line, so team, league, region and
 * division agree. The lists are made anew on each call, so a test may change its copy freely.
 */
#pragma once

// Riders of the demo league as the filter panel tests read them: a handful of
// team riders over two teams and ZRL lines, and free agents.
#include "app/features/peloton/utils/peloton_rider_stats.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor::test {

inline const QString kHarbourTeam = QStringLiteral("30000000-0000-0000-0000-000000000001");
inline const QString kSummitTeam = QStringLiteral("30000000-0000-0000-0000-000000000002");

// The rows in demoFilterRiders fill these members by position, so a new or moved member changes
// what the rows mean.
struct FilterRider {
  QString id;
  QString name;
  std::optional<QString> teamId;
  QString location;
  std::optional<QString> category;
  std::optional<int> age;
  std::optional<double> zrs;
  std::optional<int> velo;
  std::optional<QString> specialty;
  std::optional<TeamZrlLine> zrlLine;
};

// The free agent flag is derived from the missing team id, so the two cannot disagree.
inline PelotonRiderView filterRiderView(const FilterRider& r) {
  PelotonRiderView v;
  v.entry.id = r.id;
  v.entry.displayName = r.name;
  v.entry.teamId = r.teamId;
  v.entry.location = r.location;
  v.entry.zrs = r.zrs;
  v.entry.specialty = r.specialty;
  v.entry.isFreeAgent = !r.teamId;
  v.stats.age = r.age;
  v.category = r.category;
  v.velo = r.velo;
  v.zrlLine = r.zrlLine;
  return v;
}

inline TeamZrlLine zrlLine(const QString& team, ZrlLeague league, const QString& region, const QString& category,
                           qint64 division) {
  TeamZrlLine line;
  line.teamId = team;
  line.league = league;
  line.region = region;
  line.category = category;
  line.divisionNo = division;
  return line;
}

// Pads the number with zeros to twelve digits: 7 gives an id ending in 000000000007.
inline QString riderId(int n) {
  return QStringLiteral("50000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// Six riders: four on two teams (Harbour in the women's blue B2, Summit in
// the open red A1), two free agents.
inline QList<PelotonRiderView> demoFilterRiders() {
  const TeamZrlLine harbour = zrlLine(kHarbourTeam, ZrlLeague::women, QStringLiteral("blue"), QStringLiteral("B"), 2);
  // The capital in "Red" matters: the panel must still count these riders under its lower-case key
  // "red".
  const TeamZrlLine summit = zrlLine(kSummitTeam, ZrlLeague::open, QStringLiteral("Red"), QStringLiteral("A"), 1);
  // Two riders are A, two B, one C and one has no category. Ages run from 22 to 35 and ZRS from
  // 220.2 to 410.4; the last rider has no numbers at all.
  const QList<FilterRider> riders = {
      {riderId(1), QStringLiteral("Ana Lund"), kHarbourTeam, QStringLiteral("Denmark"), QStringLiteral("A"), 24, 410.4,
       1620, QStringLiteral("climber"), harbour},
      {riderId(2), QStringLiteral("Bea Holm"), kHarbourTeam, QStringLiteral("Denmark"), QStringLiteral("B"), 31, 305.0,
       1490, QStringLiteral("sprinter"), harbour},
      {riderId(3), QStringLiteral("Cato Ruiz"), kSummitTeam, QStringLiteral("Spain"), QStringLiteral("A"), 28, 388.6,
       1580, QStringLiteral("climber"), summit},
      {riderId(4), QStringLiteral("Dirk Maes"), kSummitTeam, QStringLiteral("Belgium"), QStringLiteral("C"), 35, 220.2,
       1310, QStringLiteral("classics"), summit},
      {riderId(5), QStringLiteral("Eli Voss"), std::nullopt, QStringLiteral("Germany"), QStringLiteral("B"), 22, 260.0,
       1400, QStringLiteral("puncher"), std::nullopt},
      {riderId(6), QStringLiteral("Finn Ode"), std::nullopt, QStringLiteral("nowhere"), std::nullopt, std::nullopt,
       std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  QList<PelotonRiderView> views;
  for (const FilterRider& r : riders) views << filterRiderView(r);
  return views;
}

inline QHash<QString, QString> demoFilterTeamNames() {
  return {{kHarbourTeam, QStringLiteral("Harbour Wheelers")}, {kSummitTeam, QStringLiteral("Summit Collective")}};
}

}  // namespace qor::test
