/*
 * Holds the peloton list's filter as two small keyed lists, accepted values per facet and bounds
 * per range, and tests riders against them. Editing methods copy the filter and change the copy,
 * which is also how each chip carries the filter left without its group. valueOf() and
 * rangeValueOf() turn a rider's facts into comparable values, and matches() combines them for both
 * apply() and counts(). JSON, equality and hashing treat a facet with no values like an absent
 * one.
 */
#include "app/features/peloton/v2/rider_filter.h"

#include "app/core/utils/nationality.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qor {

namespace {

// Gives the position of the entry for `key`, or -1. A key has at most one entry: toggle() and
// withRange() look it up before appending, and fromJson() visits each key once. A linear scan is
// enough for at most seven facets or three ranges.
template <class Key, class Value>
qsizetype indexOfKey(const QList<std::pair<Key, Value>>& entries, Key key) {
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (entries[i].first == key) return i;
  }
  return -1;
}

// A saved number as a whole number: truncated toward zero and held inside
// int, so a hand-edited 1e20 cannot overflow.
int truncatedInt(double value) {
  // 2.9 becomes 2 and -2.9 becomes -2. The limits are compared as doubles before the cast, since
  // casting a double outside int's range is undefined.
  const double t = std::trunc(value);
  if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}

// Matches lower case only, so the caller folds the text first. An empty result means an unknown
// region and lets the caller fall back to the raw value.
QString regionLabel(const QString& wire) {
  if (wire == u"red") return QStringLiteral("Red");
  if (wire == u"yellow") return QStringLiteral("Yellow");
  if (wire == u"green") return QStringLiteral("Green");
  if (wire == u"blue") return QStringLiteral("Blue");
  if (wire == u"purple") return QStringLiteral("Purple");
  return {};
}

// Addition gives the same sum in whatever order the values were picked, as equality ignores that
// order too. The fixed seed keeps the sum dependent on the values alone.
size_t unorderedHash(const QStringList& values) {
  size_t h = 0;
  for (const QString& value : values) h += qHash(value, 0);
  return h;
}

}  // namespace

QString riderFacetGroupLabel(RiderFacet facet) {
  switch (facet) {
    case RiderFacet::status:
      return QStringLiteral("Status");
    case RiderFacet::category:
      return QStringLiteral("Category");
    case RiderFacet::league:
      return QStringLiteral("League");
    case RiderFacet::region:
      return QStringLiteral("Region");
    case RiderFacet::division:
      return QStringLiteral("Division");
    case RiderFacet::nation:
      return QStringLiteral("Nationality");
    case RiderFacet::team:
      return QStringLiteral("Team");
  }
  return {};
}

// toJson() and fromJson() share these strings, so changing one makes filters saved earlier
// silently lose that group.
QString riderFacetName(RiderFacet facet) {
  switch (facet) {
    case RiderFacet::status:
      return QStringLiteral("status");
    case RiderFacet::category:
      return QStringLiteral("category");
    case RiderFacet::league:
      return QStringLiteral("league");
    case RiderFacet::region:
      return QStringLiteral("region");
    case RiderFacet::division:
      return QStringLiteral("division");
    case RiderFacet::nation:
      return QStringLiteral("nation");
    case RiderFacet::team:
      return QStringLiteral("team");
  }
  return {};
}

QString riderRangeLabel(RiderRange range) {
  switch (range) {
    case RiderRange::age:
      return QStringLiteral("Age");
    case RiderRange::zrs:
      return QStringLiteral("ZRS");
    case RiderRange::velo:
      return QStringLiteral("vELO");
  }
  return {};
}

QString riderRangeName(RiderRange range) {
  switch (range) {
    case RiderRange::age:
      return QStringLiteral("age");
    case RiderRange::zrs:
      return QStringLiteral("zrs");
    case RiderRange::velo:
      return QStringLiteral("velo");
  }
  return {};
}

std::optional<QString> riderNationCode(const QString& location) {
  const QString code = nationalityCode(location);
  // An em dash from nationalityCode() is taken as "no country"; turning it into none keeps it from
  // being counted or matched as if it were a nation.
  if (code == QStringLiteral("\u2014")) return std::nullopt;
  return code;
}

const RiderFilter& RiderFilter::empty() {
  static const RiderFilter kEmpty;
  return kEmpty;
}

QStringList RiderFilter::of(RiderFacet facet) const {
  const qsizetype i = indexOfKey(facets_, facet);
  return i < 0 ? QStringList() : facets_[i].second;
}

std::optional<RiderRangeBounds> RiderFilter::range(RiderRange range) const {
  const qsizetype i = indexOfKey(ranges_, range);
  if (i < 0) return std::nullopt;
  return ranges_[i].second;
}

// With category [A], toggling B gives [A, B], and toggling A then gives [B]. Toggling B once more
// leaves category with an empty list, which matches() ignores, so the facet stops narrowing
// instead of rejecting everyone.
RiderFilter RiderFilter::toggle(RiderFacet facet, const QString& value) const {
  RiderFilter next = *this;  // shares both lists; only the facets are detached below
  const qsizetype i = indexOfKey(next.facets_, facet);
  if (i < 0) {
    next.facets_.append({facet, QStringList{value}});
    return next;
  }
  QStringList& values = next.facets_[i].second;
  if (values.contains(value)) {
    values.removeAll(value);
  } else {
    values.append(value);
  }
  return next;
}

// Removing a range that is not set returns an equal filter. Bounds are stored unchecked and in the
// order given.
RiderFilter RiderFilter::withRange(RiderRange range, std::optional<RiderRangeBounds> bounds) const {
  RiderFilter next = *this;
  const qsizetype i = indexOfKey(next.ranges_, range);
  if (!bounds) {
    if (i >= 0) next.ranges_.removeAt(i);
  } else if (i >= 0) {
    next.ranges_[i].second = *bounds;
  } else {
    next.ranges_.append({range, *bounds});
  }
  return next;
}

// Drops the whole entry, unlike toggle(), so a value picked later puts the facet at the end.
RiderFilter RiderFilter::withoutFacet(RiderFacet facet) const {
  RiderFilter next = *this;
  const qsizetype i = indexOfKey(next.facets_, facet);
  if (i >= 0) next.facets_.removeAt(i);
  return next;
}

bool RiderFilter::isEmpty() const {
  if (!ranges_.isEmpty()) return false;
  return std::all_of(facets_.begin(), facets_.end(), [](const FacetEntry& e) { return e.second.isEmpty(); });
}

// Category [A, B], an emptied nation facet and an age range count as 2: values are not counted
// singly, and the emptied facet is passed over.
int RiderFilter::activeGroups() const {
  int groups = static_cast<int>(ranges_.size());
  for (const FacetEntry& e : facets_) {
    if (!e.second.isEmpty()) ++groups;
  }
  return groups;
}

// Category [A, B] with age 20 to 30 gives "Category A, B" and "Age 20–30", facets before ranges.
// Each chip's filter is built from this whole filter minus one group, so the chips must be rebuilt
// after one is applied. Without a `valueLabel` the raw values are shown.
QList<RiderFilterChip> RiderFilter::chips(const std::function<QString(RiderFacet, const QString&)>& valueLabel) const {
  QList<RiderFilterChip> result;
  for (const FacetEntry& e : facets_) {
    if (e.second.isEmpty()) continue;
    QStringList shown;
    for (const QString& value : e.second) shown.append(valueLabel ? valueLabel(e.first, value) : value);
    result.append({riderFacetGroupLabel(e.first) + u' ' + shown.join(QStringLiteral(", ")), withoutFacet(e.first)});
  }
  for (const RangeEntry& e : ranges_) {
    result.append({riderRangeLabel(e.first) + u' ' + QString::number(e.second.min) + QChar(0x2013) +
                       QString::number(e.second.max),
                   withRange(e.first, std::nullopt)});
  }
  return result;
}

// League, region and division come from the team's line, so a rider without a team has none of
// them even if a line is filled in. Status is the one facet that has a value for each rider.
std::optional<QString> RiderFilter::valueOf(const RiderFilterFacts& rider, RiderFacet facet) {
  const bool onTeam = rider.teamId.has_value();
  switch (facet) {
    case RiderFacet::status:
      return onTeam ? QStringLiteral("team") : QStringLiteral("free");
    case RiderFacet::category:
      return rider.category;
    case RiderFacet::league:
      // A line without a league gives none instead of counting as "open"; a league that is set and
      // is not women's does count as "open".
      if (!onTeam || !rider.zrlLine || !rider.zrlLine->league) return std::nullopt;
      return *rider.zrlLine->league == ZrlLeague::women ? QStringLiteral("women") : QStringLiteral("open");
    case RiderFacet::region:
      if (!onTeam || !rider.zrlLine) return std::nullopt;
      return rider.zrlLine->region;
    case RiderFacet::division:
      // A line that names no division gives no value (never an empty option).
      if (!onTeam || !rider.zrlLine || rider.zrlLine->divisionLabel.isEmpty()) return std::nullopt;
      return rider.zrlLine->divisionLabel;
    case RiderFacet::nation:
      return riderNationCode(rider.location);
    case RiderFacet::team:
      return rider.teamId;
  }
  return std::nullopt;
}

std::optional<int> RiderFilter::rangeValueOf(const RiderFilterFacts& rider, RiderRange range) {
  switch (range) {
    case RiderRange::age:
      return rider.age;
    case RiderRange::zrs: {
      // A score beyond int (or not a number) cannot be placed in a range.
      if (!rider.zrs || !std::isfinite(*rider.zrs)) return std::nullopt;
      const double r = std::round(*rider.zrs);  // half away from zero
      // A not-a-number value would slip past both comparisons, which is why isfinite() is asked
      // first. Rounding comes before the range test, so a score of 499.5 becomes 500 and falls
      // inside a range starting at 500.
      if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min()) return std::nullopt;
      return static_cast<int>(r);
    }
    case RiderRange::velo:
      return rider.velo;
  }
  return std::nullopt;
}

// Values within a facet are alternatives, while separate groups must all hold. With category [A,
// B] and age 20 to 30, a B rider aged 30 passes and an A rider aged 31 does not. `skip` lets
// counts() show what the other options of a facet would give: with only category [A] set, B riders
// are still counted for category.
bool RiderFilter::matches(const RiderFilterFacts& rider, std::optional<RiderFacet> skip) const {
  for (const FacetEntry& e : facets_) {
    if ((skip && e.first == *skip) || e.second.isEmpty()) continue;
    const std::optional<QString> value = valueOf(rider, e.first);
    // A rider with no value for an active group is rejected, not let through; the same goes for
    // ranges, so an age range hides riders of unknown age.
    if (!value || !e.second.contains(*value)) return false;
  }
  for (const RangeEntry& e : ranges_) {
    const std::optional<int> value = rangeValueOf(rider, e.first);
    if (!value || *value < e.second.min || *value > e.second.max) return false;
  }
  return true;
}

QList<RiderFilterFacts> RiderFilter::apply(const QList<RiderFilterFacts>& riders) const {
  // The spelled-out reference return type hands matches() the list's own element; a plain lambda
  // would copy each rider.
  return apply(riders, [](const RiderFilterFacts& r) -> const RiderFilterFacts& { return r; });
}

QMap<QString, int> RiderFilter::counts(const QList<RiderFilterFacts>& riders, RiderFacet facet) const {
  return counts(riders, facet, [](const RiderFilterFacts& r) -> const RiderFilterFacts& { return r; });
}

// Category [B, A] with age 20 to 30 is written as {"category": ["A", "B"], "range_age": [20, 30]}.
QJsonObject RiderFilter::toJson() const {
  QJsonObject json;
  for (const FacetEntry& e : facets_) {
    if (e.second.isEmpty()) continue;
    // Sorts a copy, because the stored order is what chips() shows. With sorted values, filters
    // that compare equal also write equal JSON.
    QStringList sorted = e.second;
    std::sort(sorted.begin(), sorted.end());  // QString's < compares UTF-16 code units
    json.insert(riderFacetName(e.first), QJsonArray::fromStringList(sorted));
  }
  for (const RangeEntry& e : ranges_) {
    json.insert(QStringLiteral("range_") + riderRangeName(e.first), QJsonArray{e.second.min, e.second.max});
  }
  return json;
}

RiderFilter RiderFilter::fromJson(const QJsonObject& json) {
  if (json.isEmpty()) return empty();
  RiderFilter filter;
  // Walks the known facets, not the object's keys, so unknown keys are ignored and the loaded
  // groups stand in enum order, whatever order they were picked in before saving.
  for (RiderFacet facet : kRiderFacets) {
    const QJsonValue value = json.value(riderFacetName(facet));
    if (!value.isArray()) continue;
    QStringList values;
    for (const QJsonValue& element : value.toArray()) {
      // Skipping repeats keeps the lists free of duplicates, which operator== relies on. An array
      // without any strings leaves a facet with no values, which narrows nothing.
      if (element.isString() && !values.contains(element.toString())) values.append(element.toString());
    }
    filter.facets_.append({facet, values});
  }
  for (RiderRange range : kRiderRanges) {
    const QJsonValue value = json.value(QStringLiteral("range_") + riderRangeName(range));
    if (!value.isArray()) continue;
    const QJsonArray pair = value.toArray();
    // A pair is taken whole or not at all: [20] and ["20", 30] are both dropped, while [20.9, 30]
    // loads as 20 to 30.
    if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) continue;
    filter.ranges_.append(
        {range, RiderRangeBounds{truncatedInt(pair[0].toDouble()), truncatedInt(pair[1].toDouble())}});
  }
  return filter;
}

bool operator==(const RiderFilter& a, const RiderFilter& b) {
  for (RiderFacet facet : kRiderFacets) {
    const QStringList x = a.of(facet);
    const QStringList y = b.of(facet);
    // Equal sizes and a one-way containment check prove equal sets only because neither list
    // repeats a value; [A, A] would otherwise equal [A, B].
    if (x.size() != y.size()) return false;
    for (const QString& value : x) {
      if (!y.contains(value)) return false;
    }
  }
  if (a.ranges().size() != b.ranges().size()) return false;
  for (const RiderFilter::RangeEntry& e : a.ranges()) {
    // A range missing from `b` comes back as none, which differs from any bounds. Together with
    // the equal sizes above, this covers both directions.
    if (b.range(e.first) != e.second) return false;
  }
  return true;
}

size_t qHash(const RiderFilter& filter, size_t seed) {
  size_t h = seed;
  // Facets are mixed in a fixed order, so insertion order has no effect, and multiplying by 31
  // makes the same value weigh differently under different facets. An absent and an emptied facet
  // both add 0, as equality demands.
  for (RiderFacet facet : kRiderFacets) h = h * 31 + unorderedHash(filter.of(facet));
  size_t rangesHash = 0;
  for (const RiderFilter::RangeEntry& e : filter.ranges()) {
    // Summed so that the order of the ranges does not matter; the key is hashed along with the
    // bounds to tell age 20 to 30 from the same bounds on another range.
    rangesHash += qHashMulti(0, static_cast<int>(e.first), e.second.min, e.second.max);
  }
  return h * 31 + rangesHash;
}

QString riderFacetLabel(RiderFacet facet, const QString& value, const QHash<QString, QString>& teamNames) {
  switch (facet) {
    case RiderFacet::status:
      return value == u"free" ? QStringLiteral("Free agent") : QStringLiteral("On a team");
    case RiderFacet::league: {
      // Trimming and lower-casing serve the comparison only; an unknown league is shown exactly as
      // it was given.
      const QString key = value.trimmed().toLower();
      if (key == u"open") return QStringLiteral("Open");
      if (key == u"women") return QStringLiteral("Women");
      return value;
    }
    case RiderFacet::region: {
      const QString label = regionLabel(value.trimmed().toLower());
      return label.isEmpty() ? value : label;
    }
    case RiderFacet::team:
      // A team missing from `teamNames` shows as "Team" rather than as its bare id.
      return teamNames.value(value, QStringLiteral("Team"));
    case RiderFacet::category:
    case RiderFacet::division:
    case RiderFacet::nation:
      return value;
  }
  return value;
}

}  // namespace qor
