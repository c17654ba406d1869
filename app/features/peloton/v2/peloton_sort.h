#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

#include "app/features/peloton/utils/peloton_rider_stats.h"

namespace qor {

// The rider list's sort keys; the order is the members' index.
enum class SortKey {
  name,
  zrs,
  value,
  age,
  evalStars,
  fitness,
  wins,
  classRank,
  team,
  morale,
  fitnessPeak,
  fatigue,
  freshness,
  preSeason,
  quality,
  attrFlt,
  attrClm,
  attrSpr,
  attrTT,
  attrPwr,
  attrEnd,
  attrRec,
  attrFtp,
  attrPac,
  attrTac,
  attrPos,
  attrAcc,
  attrDsc,
  attrTec,
};

inline constexpr int kSortKeyCount = 29;

// The member's name ("name", "attrTT"...): sheet rows are keyed
// "peloton-sort-" followed by it.
QString sortKeyName(SortKey key);
// The key of a member name, or none (a saved search's "sortKey").
std::optional<SortKey> sortKeyFromName(const QString& name);

// Whether choosing the key first sorts descending (high scores first), or
// ascending (names, teams, tiredness, classification places).
bool sortKeyStartsDescending(SortKey key);

// The statistics' attribute code of a key ("SPR", "CLM", "TT", "END", "ACC",
// "REC", "DSC"); none for the attribute keys the statistics do not carry and
// for every other key.
std::optional<QString> sortKeyAttrCode(SortKey key);

// The sort's short name when the current view offers no option for the key:
// "ZRS", else the attribute code, else "Name".
QString sortKeyFallbackLabel(SortKey key);

// The current order of the rider list.
struct PelotonSort {
  SortKey key = SortKey::zrs;
  bool descending = true;
  friend bool operator==(const PelotonSort&, const PelotonSort&) = default;
};

// Choosing `key`: the same key flips the direction, another key starts in its
// first direction.
PelotonSort choosePelotonSort(PelotonSort current, SortKey key);

// The rider table's column sets.
enum class PelotonRidersView { general, attributes, season, fitness };

inline constexpr std::array<PelotonRidersView, 4> kPelotonRidersViews = {
    PelotonRidersView::general, PelotonRidersView::attributes, PelotonRidersView::season, PelotonRidersView::fitness};

// "general"...: view pills are keyed "peloton-view-" and scroll positions
// "peloton-riders-" followed by it.
QString ridersViewName(PelotonRidersView view);
// "General", "Attributes", "Season", "Fitness".
QString ridersViewLabel(PelotonRidersView view);
// 38, 36, 38, 40 pixels.
int ridersViewRowHeight(PelotonRidersView view);

// What the sort reads of one rider: the entry's name, team, specialty label,
// score and value, and the rider's figures (all missing for a rider without
// figures).
struct PelotonSortFacts {
  QString displayName;
  std::optional<QString> teamName;
  // The shown specialty label ("Climber"); none without a recognised one.
  std::optional<QString> specialtyLabel;
  std::optional<double> zrs;
  std::optional<double> marketValue;
  std::optional<double> age;
  std::optional<double> stars;
  std::optional<double> fitness;
  std::optional<double> stageWins;
  std::optional<double> morale;
  std::optional<double> fitnessPeak;
  std::optional<double> fatigue;
  std::optional<int> divisionTier;
  std::optional<int> gcPlace;
  // Figures by attribute code ("SPR" -> 81).
  QHash<QString, double> attrs;
};

// The comparable number of a rider for a numeric key; none for the text keys
// and for missing figures (a figure that is not a finite number is missing).
std::optional<double> pelotonSortValue(SortKey key, const PelotonSortFacts& rider);

// The order of two riders under `sort`, the lower-cased names breaking ties
// ascending whatever the direction. Negative when a comes first.
int comparePelotonRiders(const PelotonSortFacts& a, const PelotonSortFacts& b, PelotonSort sort);

// The display order of `facts` under `sort` (indexes into it), stable. Each
// row's compared value and lower-cased texts are made once, not per comparison.
QList<qsizetype> pelotonSortOrder(const QList<PelotonSortFacts>& facts, PelotonSort sort);

// The rows sorted stably under `sort`. `factsOf` turns one row into what the
// sort reads; it is called once per row.
template <class Row, class FactsOf>
QList<Row> sortPelotonRiders(const QList<Row>& rows, PelotonSort sort, FactsOf factsOf) {
  QList<PelotonSortFacts> facts;
  facts.reserve(rows.size());
  for (const Row& row : rows) facts.append(factsOf(row));
  QList<Row> sorted;
  sorted.reserve(rows.size());
  for (qsizetype i : pelotonSortOrder(facts, sort)) sorted.append(rows[i]);
  return sorted;
}

// The rows to show before the cards view's own filters: the given rows, only
// the followed ones when `followingOnly`, sorted under `sort`.
template <class Row, class IdOf, class FactsOf>
QList<Row> pelotonSortedRiders(const QList<Row>& rows, bool followingOnly, const QSet<QString>& followedIds,
                               PelotonSort sort, IdOf idOf, FactsOf factsOf) {
  if (!followingOnly) return sortPelotonRiders(rows, sort, factsOf);
  QList<Row> followed;
  for (const Row& row : rows) {
    if (followedIds.contains(idOf(row))) followed.append(row);
  }
  return sortPelotonRiders(followed, sort, factsOf);
}

// The text of an empty rider list: following nobody, none of the followed
// riders left, or no rider left.
QString pelotonEmptyRidersText(bool followingOnly, bool followsAnyone);

}  // namespace qor
