/*
 * Fills a rider's nine ratings from a row, then derives the dossier's groups and the specialty
 * scores from them. fromMap settles every rating and marks which are estimates, so the later steps
 * work on plain numbers and need no handling of missing values. The groups carry the estimate
 * marks along, whereas the scores use the numbers alone. Scoring runs from capacityFor through the
 * sorted list to the dominant specialty.
 */
#include "app/core/rider/rider_attributes.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/rounding.h"

#include <algorithm>
#include <limits>

namespace qor {

namespace {

// Values are held to the int range only, not to 0-100, so a row's 140 comes through as 140.
std::optional<int> ratingOf(const QJsonObject& row, const QString& key) {
  const auto v = readIntOrNull(row.value(key));
  if (!v) return std::nullopt;
  return static_cast<int>(std::clamp<qint64>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The seven core ratings have to be read first, because the two fallbacks below use time trial,
// acceleration and endurance after their own defaults are in place. An empty row gives 50
// throughout, with all nine keys marked as estimated.
RiderAttributes RiderAttributes::fromMap(const QJsonObject& row) {
  RiderAttributes a;
  const auto core = [&](const char* key, int& field) {
    const QString k = QString::fromLatin1(key);
    const auto v = ratingOf(row, k);
    field = v.value_or(50);
    if (!v) a.estimated.insert(k);
  };
  core("sprint", a.sprint);
  core("climbing", a.climbing);
  core("time_trial", a.timeTrial);
  core("endurance", a.endurance);
  core("acceleration", a.acceleration);
  core("recovery", a.recovery);
  core("technical_descent", a.technicalDescent);
  // Time trial and endurance are estimates however the row reads.
  a.estimated.insert(QStringLiteral("time_trial"));
  // The mark concerns only the origin of the value: a rating given in the row is still used as it
  // is.
  a.estimated.insert(QStringLiteral("endurance"));

  const auto longTt = ratingOf(row, QStringLiteral("long_tt_ability"));
  // With time_trial 72 and no long_tt_ability, the long time trial is 72 and marked as estimated;
  // a rating given in the row is not marked.
  a.longTtAbility = longTt.value_or(a.timeTrial);
  if (!longTt && a.estimated.contains(QStringLiteral("time_trial")))
    a.estimated.insert(QStringLiteral("long_tt_ability"));

  const auto resistance = ratingOf(row, QStringLiteral("resistance"));
  // The sum is made in double because two ratings near the int limit would overflow as ints.
  // Acceleration 61 and endurance 70 give 65.5, which rounds to 66.
  a.resistance =
      resistance ? *resistance
                 : static_cast<int>(roundHalfAwayFromZero((static_cast<double>(a.acceleration) + a.endurance) / 2.0));
  if (!resistance &&
      (a.estimated.contains(QStringLiteral("endurance")) || a.estimated.contains(QStringLiteral("acceleration"))))
    a.estimated.insert(QStringLiteral("resistance"));
  return a;
}

QList<int> RiderAttributes::values() const {
  return {sprint, climbing, timeTrial, endurance, acceleration, recovery, technicalDescent, longTtAbility, resistance};
}

AttrTier AttrItem::tier() const {
  // The checks run from the highest threshold down, so each needs only a lower bound; in another
  // order 85 could stop at a lower tier.
  if (value >= 80) return AttrTier::elite;
  if (value >= 75) return AttrTier::strong;
  if (value >= 70) return AttrTier::good;
  return AttrTier::base;
}

QList<AttrGroup> riderAttributeGroups(const RiderAttributes& a) {
  // The label is for display, while the key must match the row key that fromMap puts into
  // `estimated`; a mistyped key would silently show an estimate as measured.
  const auto item = [&](const char* label, int value, const char* key) {
    return AttrItem{QString::fromLatin1(label), value, a.isEstimated(QString::fromLatin1(key))};
  };
  return {
      {QStringLiteral("PRIMARY"),
       {item("Sprint", a.sprint, "sprint"), item("Climbing", a.climbing, "climbing"),
        item("Time-trial", a.timeTrial, "time_trial"), item("Long TT", a.longTtAbility, "long_tt_ability")}},
      {QStringLiteral("PHYSICAL"),
       {item("Endurance", a.endurance, "endurance"), item("Resistance", a.resistance, "resistance"),
        item("Recovery", a.recovery, "recovery")}},
      {QStringLiteral("SECONDARY"),
       {item("Acceleration", a.acceleration, "acceleration"),
        item("Downhill", a.technicalDescent, "technical_descent")}},
  };
}

double capacityFor(const RiderAttributes& a, RiderSpecialty specialty) {
  // Evaluated exactly as written, left to right, so that equal ratings give
  // exactly equal scores and ties fall to the fixed order. (Doubles hold the
  // integer sums exactly, so this matches integer arithmetic without overflow.)
  const double S = a.sprint, C = a.climbing, T = a.timeTrial, L = a.longTtAbility, E = a.endurance, A = a.acceleration,
               R = a.recovery, D = a.technicalDescent, X = a.resistance;
  // Each divisor is the sum of its formula's weights, which keeps a score on the ratings' scale; a
  // changed weight needs a changed divisor. For the sprinter, sprint 80 and acceleration 74 give
  // (160 + 74) / 3 = 78.
  switch (specialty) {
    case RiderSpecialty::sprinter:
      return (2 * S + A) / 3;
    case RiderSpecialty::timeTrialist:
      return (2 * T + 1.2 * L + 0.8 * E + 0.5 * R) / 4.5;
    case RiderSpecialty::climber:
      return (2 * C + E) / 3;
    case RiderSpecialty::puncher:
      return (2 * A + C + 0.8 * X) / 3.8;
    case RiderSpecialty::classics:
      return (E + 0.7 * C + 0.7 * A + 0.5 * D + 0.8 * X) / 3.7;
    case RiderSpecialty::baroudeur:
      return (1.5 * E + R + 0.7 * C + 0.6 * X) / 3.8;
    case RiderSpecialty::stageRacer:
      return (E + C + 0.7 * T + 0.5 * L + 0.8 * R + 0.5 * X) / 4.5;
  }
  return 0;
}

QList<RiderCapacity> riderCapacities(const RiderAttributes& a) {
  static const RiderSpecialty tieOrder[] = {
      RiderSpecialty::sprinter, RiderSpecialty::timeTrialist, RiderSpecialty::climber,   RiderSpecialty::puncher,
      RiderSpecialty::classics, RiderSpecialty::baroudeur,    RiderSpecialty::stageRacer};
  QList<RiderCapacity> out;
  for (RiderSpecialty s : tieOrder) out.append({s, capacityFor(a, s)});
  // The sort must be stable: equal scores then stay in the order of `tieOrder`, which an ordinary
  // sort does not promise.
  std::stable_sort(out.begin(), out.end(),
                   [](const RiderCapacity& x, const RiderCapacity& y) { return x.score > y.score; });
  return out;
}

RiderCapacity dominantCapacity(const RiderAttributes& a) {
  // The list holds one entry for each specialty in `tieOrder`, so first() has an element whatever
  // the ratings are.
  return riderCapacities(a).first();
}

}  // namespace qor
