/*
 * Joins the rows of three tables and the riders' ratings into one set of figures per rider. Each
 * table is first indexed by rider id, then the requested ids are walked in order, so a rider
 * without rows still gets an entry and rows of riders not asked for have no effect. A figure that
 * is absent or of the wrong type stays unset, and the derived labels and the comparator carry that
 * through as no label or a last place.
 */
#include "app/features/peloton/utils/peloton_rider_stats.h"

#include "app/core/utils/strict_fields.h"
#include "app/features/peloton/utils/team_rating.h"
#include "lib/base/log.h"

namespace qor {

namespace {

const QString kArea = QStringLiteral("PelotonStats");

// The row's id when it is a text; a row without one cannot be placed and is
// skipped (logged), the other rows still count.
std::optional<QString> rowId(const QJsonObject& row, const QString& key, const QString& table) {
  const QJsonValue v = row.value(key);
  if (v.isString()) return v.toString();
  log(kArea, QStringLiteral("a %1 row without a text \"%2\" is skipped").arg(table, key));
  return std::nullopt;
}

// A whole number from a numeric column; absent or null is missing, and so is
// a value of another type (logged), so that one bad value blanks one figure.
std::optional<int> wholeNumber(const QJsonObject& row, const QString& key, const QString& riderId) {
  const QJsonValue v = row.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isDouble()) {
    log(kArea, QStringLiteral("rider %1: \"%2\" is not a number, read as missing").arg(riderId, key));
    return std::nullopt;
  }
  return strict::saturatedInt(strict::truncatedInteger(v));
}

QHash<QString, QJsonObject> byRider(const QList<QJsonObject>& rows, const QString& table) {
  QHash<QString, QJsonObject> out;
  for (const QJsonObject& row : rows)
    if (const auto id = rowId(row, QStringLiteral("rider_id"), table)) out.insert(*id, row);  // the later row wins
  return out;
}

}  // namespace

std::optional<int> PelotonRiderStats::attr(const QString& code) const {
  const auto it = attrs.constFind(code);
  if (it == attrs.constEnd()) return std::nullopt;
  return *it;
}

std::optional<QString> PelotonRiderStats::freshness() const {
  if (!fitness || !fatigue) return std::nullopt;
  // Widened first, because both figures may sit at the ends of the int range and their difference
  // would overflow. Fitness 80 with fatigue 25 gives 55, which misses 70 and reaches 50: "Good".
  // Negative differences end in "Very Poor".
  const qint64 d = qint64(*fitness) - qint64(*fatigue);
  if (d >= 70) return QStringLiteral("Excellent");
  if (d >= 50) return QStringLiteral("Good");
  if (d >= 30) return QStringLiteral("Average");
  if (d >= 10) return QStringLiteral("Poor");
  return QStringLiteral("Very Poor");
}

std::optional<QString> PelotonRiderStats::classLabel() const {
  if (!gcPosition) return std::nullopt;
  if (!gcDivisionTier) return QString::number(*gcPosition);
  return QString::number(*gcPosition) + QStringLiteral(" \u00b7 D") + QString::number(*gcDivisionTier);
}

void PelotonStatsMap::insert(const QString& riderId, PelotonRiderStats stats) {
  // Tested before the insert below, which would make it true for any id; this keeps ids_ free of
  // duplicates and equal to the keys of byId_.
  if (!byId_.contains(riderId)) ids_.append(riderId);
  byId_.insert(riderId, std::move(stats));
}

PelotonStatsMap buildPelotonRiderStats(const QList<QJsonObject>& attributeRows, const QList<QJsonObject>& riderRows,
                                       int currentYear, const QStringList& riderIds,
                                       const QList<QJsonObject>& statsRows,
                                       const QHash<QString, std::optional<double>>& zrsByRider) {
  QHash<QString, std::optional<int>> birthYears;
  for (const QJsonObject& row : riderRows)
    if (const auto id = rowId(row, QStringLiteral("id"), QStringLiteral("riders")))
      birthYears.insert(*id, wholeNumber(row, QStringLiteral("birth_year"), *id));
  const QHash<QString, QJsonObject> attributes = byRider(attributeRows, QStringLiteral("rider_attributes"));
  const QHash<QString, QJsonObject> figures = byRider(statsRows, QStringLiteral("peloton_rider_stats"));

  PelotonStatsMap out;
  for (const QString& id : riderIds) {
    if (out.contains(id)) continue;
    PelotonRiderStats s;
    // A rider without a rating gives an empty value, thus 0 stars, which is left unset rather than
    // stored as zero.
    if (const int stars = teamStars(zrsByRider.value(id)); stars > 0) s.stars = stars;
    if (const std::optional<int> born = birthYears.value(id)) {
      const qint64 age = qint64(currentYear) - qint64(*born);
      // Born 1990 with a current year of 2024 gives 34; 1900 gives 124, outside 12 to 80, and the
      // age stays unset.
      if (age >= 12 && age <= 80) s.age = int(age);
    }
    if (const auto it = attributes.constFind(id); it != attributes.constEnd()) {
      s.fitness = wholeNumber(*it, QStringLiteral("fitness"), id);
      s.fatigue = wholeNumber(*it, QStringLiteral("fatigue"), id);
      // A rating without a value adds no entry, so attr() returns none for its code instead of 0.
      for (const PelotonAttribute& a : kPelotonAttributes)
        if (const auto v = wholeNumber(*it, QLatin1String(a.column), id)) s.attrs.insert(QLatin1String(a.code), *v);
    }
    if (const auto it = figures.constFind(id); it != figures.constEnd()) {
      s.morale = wholeNumber(*it, QStringLiteral("morale"), id);
      s.fitnessPeak = wholeNumber(*it, QStringLiteral("fitness_peak"), id);
      s.stageWins = wholeNumber(*it, QStringLiteral("stage_wins"), id);
      s.gcPosition = wholeNumber(*it, QStringLiteral("gc_position"), id);
      s.gcDivisionTier = wholeNumber(*it, QStringLiteral("gc_division_tier"), id);
    }
    out.insert(id, std::move(s));
  }
  return out;
}

int compareMissingLast(std::optional<double> a, std::optional<double> b, bool descending) {
  // Missing values are settled before the direction is applied, which is why descending does not
  // bring them to the front. For 5 and 3 the natural result is 1, turned to -1 when descending, so
  // 5 comes first.
  if (!a && !b) return 0;
  if (!a) return 1;
  if (!b) return -1;
  const int natural = *a < *b ? -1 : (*a > *b ? 1 : 0);
  return descending ? -natural : natural;
}

const PelotonRiderStats& PelotonStatsMap::at(const QString& riderId) const {
  static const PelotonRiderStats empty;
  // The returned reference points into the hash, so a later insert can invalidate it; the shared
  // empty value lasts until the program ends.
  const auto it = byId_.constFind(riderId);
  return it == byId_.cend() ? empty : *it;
}

}  // namespace qor
