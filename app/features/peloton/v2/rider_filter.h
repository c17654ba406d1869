#pragma once

#include "app/core/zrl/zrl_league.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace qor {

// The groups of accepted values the peloton list can be narrowed by. The
// member's name is also its key in the saved JSON form.
enum class RiderFacet { status, category, league, region, division, nation, team };

inline constexpr std::array<RiderFacet, 7> kRiderFacets = {RiderFacet::status, RiderFacet::category, RiderFacet::league,
                                                           RiderFacet::region, RiderFacet::division, RiderFacet::nation,
                                                           RiderFacet::team};

// "Status", "Category", ..., "Team".
QString riderFacetGroupLabel(RiderFacet facet);
// "status", "category", ...: the key in the JSON form.
QString riderFacetName(RiderFacet facet);

// The numeric intervals the list can be narrowed by; saved under "range_"
// followed by the member's name.
enum class RiderRange { age, zrs, velo };

inline constexpr std::array<RiderRange, 3> kRiderRanges = {RiderRange::age, RiderRange::zrs, RiderRange::velo};

// "Age", "ZRS", "vELO".
QString riderRangeLabel(RiderRange range);
// "age", "zrs", "velo".
QString riderRangeName(RiderRange range);

// Both ends included. A saved pair is taken as written, so min above max is
// a range nobody matches.
struct RiderRangeBounds {
  int min = 0;
  int max = 0;
  friend bool operator==(const RiderRangeBounds&, const RiderRangeBounds&) = default;
};

// The ZRL line of a rider's team, as far as the filter reads it.
struct RiderFilterZrlLine {
  std::optional<ZrlLeague> league;
  // The wire value: "red", "yellow", "green", "blue" or "purple".
  std::optional<QString> region;
  // The line's division label (category and number, else the division text,
  // else the category); empty when the line names none.
  QString divisionLabel;
};

// What the filter reads of one rider. The directory's compound rider value
// converts to this (one small function beside that value), so the filter
// works on whatever the directory keeps for a rider.
struct RiderFilterFacts {
  std::optional<QString> teamId;
  // Free-text location; the nationality code is derived from it.
  QString location;
  // ZwiftPower category letter, upper case.
  std::optional<QString> category;
  std::optional<int> age;
  std::optional<double> zrs;
  std::optional<int> velo;
  std::optional<RiderFilterZrlLine> zrlLine;
};

// The nationality code of a rider's location text; none when the text names
// no country. The rider value's `nat` and the nationality facet both read it.
std::optional<QString> riderNationCode(const QString& location);

struct RiderFilterChip;

// The value that narrows the loaded rider list. Immutable: every change gives
// a new filter; the group that did not change is shared (implicitly shared
// Qt containers), so editing one facet never copies the ranges.
class RiderFilter {
 public:
  using FacetEntry = std::pair<RiderFacet, QStringList>;  // the list holds no duplicates
  using RangeEntry = std::pair<RiderRange, RiderRangeBounds>;

  RiderFilter() = default;

  // The filter that narrows nothing; the cards view starts with it.
  static const RiderFilter& empty();

  // Entries in insertion order (a facet may be present with an empty set).
  const QList<FacetEntry>& facets() const { return facets_; }
  const QList<RangeEntry>& ranges() const { return ranges_; }

  // The accepted values of `facet` in insertion order; empty when absent.
  QStringList of(RiderFacet facet) const;
  std::optional<RiderRangeBounds> range(RiderRange range) const;

  // `value` removed from the facet when present, else added; the facet keeps
  // its place (a new one goes last) and stays even when its set empties.
  RiderFilter toggle(RiderFacet facet, const QString& value) const;
  // With bounds: the range set (a new one goes last); without: removed.
  RiderFilter withRange(RiderRange range, std::optional<RiderRangeBounds> bounds) const;
  RiderFilter withoutFacet(RiderFacet facet) const;

  bool isEmpty() const;
  // Facets with a non-empty set plus ranges: the badge of the "Filters" button.
  int activeGroups() const;

  // One chip per active group, each with the filter left when it is removed.
  // `valueLabel` gives the shown text of one facet value.
  QList<RiderFilterChip> chips(const std::function<QString(RiderFacet, const QString&)>& valueLabel) const;

  // The rider's value for a facet, or none.
  static std::optional<QString> valueOf(const RiderFilterFacts& rider, RiderFacet facet);
  // The rider's value for a range, or none (ZRS rounded half away from zero).
  static std::optional<int> rangeValueOf(const RiderFilterFacts& rider, RiderRange range);

  // Every non-empty facet except `skip` and every range must accept the rider.
  bool matches(const RiderFilterFacts& rider, std::optional<RiderFacet> skip = std::nullopt) const;

  // The riders that match, in their given order. `factsOf` turns one element
  // into what the filter reads.
  template <class View, class FactsOf>
  QList<View> apply(const QList<View>& views, FactsOf factsOf) const {
    QList<View> kept;
    for (const View& view : views) {
      if (matches(factsOf(view))) kept.append(view);
    }
    return kept;
  }
  QList<RiderFilterFacts> apply(const QList<RiderFilterFacts>& riders) const;

  // For every rider that matches with `facet` skipped and has a value for it:
  // that value counted once. The panel shows these beside its options.
  template <class View, class FactsOf>
  QMap<QString, int> counts(const QList<View>& views, RiderFacet facet, FactsOf factsOf) const {
    QMap<QString, int> result;
    for (const View& view : views) {
      const RiderFilterFacts facts = factsOf(view);
      if (!matches(facts, facet)) continue;
      if (const std::optional<QString> value = valueOf(facts, facet)) ++result[*value];
    }
    return result;
  }
  QMap<QString, int> counts(const QList<RiderFilterFacts>& riders, RiderFacet facet) const;

  // Facets (values sorted by code unit) then ranges as [min, max]; groups
  // without values write nothing, so the empty filter is {}.
  QJsonObject toJson() const;
  // Never fails: what is not understood is left out.
  static RiderFilter fromJson(const QJsonObject& json);

  // Absent and empty facets are the same; order never matters.
  friend bool operator==(const RiderFilter& a, const RiderFilter& b);

 private:
  QList<FacetEntry> facets_;
  QList<RangeEntry> ranges_;
};

// Consistent with ==: order-independent within each facet and over the ranges.
size_t qHash(const RiderFilter& filter, size_t seed = 0);

struct RiderFilterChip {
  QString text;
  RiderFilter without;
};

// The shown text of one facet value ("Free agent", "Women", a team's name...).
QString riderFacetLabel(RiderFacet facet, const QString& value, const QHash<QString, QString>& teamNames);

}  // namespace qor
