#pragma once

#include "app/core/league/records/peloton_rider_entry.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/peloton/v2/peloton_extras.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qor {

// An attribute rating the directory shows, with the "rider_attributes"
// column it is read from.
struct PelotonAttribute {
  const char* code;
  const char* column;
};

// The attribute codes in the order every view lists them.
inline constexpr std::array<PelotonAttribute, 7> kPelotonAttributes{{
    {"SPR", "sprint"},
    {"CLM", "climbing"},
    {"TT", "time_trial"},
    {"END", "endurance"},
    {"ACC", "acceleration"},
    {"REC", "recovery"},
    {"DSC", "technical_descent"},
}};

// The figures of one rider beside the rider row; every field may be unknown.
// A rider without figures is shown with the default (empty) value.
struct PelotonRiderStats {
  std::optional<int> age;
  std::optional<int> stars;
  std::optional<int> fitness;
  std::optional<int> fatigue;
  std::optional<int> morale;
  std::optional<int> fitnessPeak;
  std::optional<int> stageWins;
  std::optional<int> gcPosition;
  std::optional<int> gcDivisionTier;
  // Code to rating; codes without a value are absent.
  QMap<QString, int> attrs;

  std::optional<int> attr(const QString& code) const;
  // "Excellent" .. "Very Poor" from fitness minus fatigue; none unless both are known.
  std::optional<QString> freshness() const;
  // "4", or "3 · D2" with the division tier; none without a GC place.
  std::optional<QString> classLabel() const;

  bool operator==(const PelotonRiderStats&) const = default;
};

// Rider id to figures, in the order the ids first appeared in the list.
class PelotonStatsMap {
 public:
  // A rider already held keeps its place and takes the new figures.
  void insert(const QString& riderId, PelotonRiderStats stats);
  bool contains(const QString& riderId) const { return byId_.contains(riderId); }
  // The rider's figures, or the empty figures for a rider not held.
  PelotonRiderStats value(const QString& riderId) const { return byId_.value(riderId); }
  // The rider's figures without a copy (a painted cell reads them many times a frame);
  // the shared empty figures for a rider not held.
  const PelotonRiderStats& at(const QString& riderId) const;
  const QStringList& ids() const { return ids_; }
  qsizetype size() const { return ids_.size(); }
  bool isEmpty() const { return ids_.isEmpty(); }

 private:
  QStringList ids_;
  QHash<QString, PelotonRiderStats> byId_;
};

// Builds the figures of each rider id from the rows of "rider_attributes",
// "riders" (id, birth_year) and "peloton_rider_stats", the current local
// year and each rider's ZRS. Rows are read leniently: a value of the wrong
// type is taken as missing and logged, a row without a text id is skipped and
// logged, so one bad row never blanks the other riders. Numbers are truncated
// toward zero (and saturate at the int range).
PelotonStatsMap buildPelotonRiderStats(const QList<QJsonObject>& attributeRows, const QList<QJsonObject>& riderRows,
                                       int currentYear, const QStringList& riderIds,
                                       const QList<QJsonObject>& statsRows,
                                       const QHash<QString, std::optional<double>>& zrsByRider);

// The comparator of the rider table's numeric sort keys: missing values sort
// last in both directions; present values in natural order, reversed when
// descending.
int compareMissingLast(std::optional<double> a, std::optional<double> b, bool descending);

// One rider as the cards, the filter, the compare view and the sheets read it.
struct PelotonRiderView {
  PelotonRiderEntry entry;
  PelotonRiderStats stats;
  std::optional<TeamIdentity> identity;
  std::optional<QString> category;
  std::optional<int> velo;
  std::optional<QString> veloCategory;
  std::optional<int> jerseyNumber;
  bool followed = false;
  // The ZRL entry line of the rider's team; none without a team or a line.
  std::optional<TeamZrlLine> zrlLine;

  const QString& name() const { return entry.displayName; }
};

}  // namespace qor
