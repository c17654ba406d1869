#pragma once

#include "app/core/rider/rider_specialty.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace qor {

// A rider's nine ratings (0-100) read from a rider row, with the row keys
// whose values are estimated rather than measured.
struct RiderAttributes {
  int sprint = 50;
  int climbing = 50;
  int timeTrial = 50;
  int endurance = 50;
  int acceleration = 50;
  int recovery = 50;
  int technicalDescent = 50;
  int longTtAbility = 50;
  int resistance = 50;
  QSet<QString> estimated;

  // Missing or null ratings default to 50 and count as estimated; the long
  // time trial falls back on the time trial and resistance on the mean of
  // acceleration and endurance. Decimals are truncated toward zero; a value
  // that is not a number reads as missing.
  static RiderAttributes fromMap(const QJsonObject& row);

  // The nine ratings: sprint, climbing, time trial, endurance, acceleration,
  // recovery, technical descent, long time trial, resistance.
  QList<int> values() const;
  bool isEstimated(const QString& rowKey) const { return estimated.contains(rowKey); }

  bool operator==(const RiderAttributes&) const = default;
};

enum class AttrTier { base, good, strong, elite };

// One rating of the rider dossier.
struct AttrItem {
  QString label;
  int value = 0;
  bool estimated = false;

  // elite from 80, strong 75-79, good 70-74, base below 70.
  AttrTier tier() const;
};

struct AttrGroup {
  QString title;
  QList<AttrItem> items;
};

// The dossier's groups: PRIMARY, PHYSICAL, SECONDARY.
QList<AttrGroup> riderAttributeGroups(const RiderAttributes& attributes);

// How well the ratings suit one specialty, on the ratings' scale.
struct RiderCapacity {
  RiderSpecialty specialty;
  double score = 0;
};

// The seven capacities, best first; equal scores keep the order sprinter,
// time-trialist, climber, puncher, classics, baroudeur, stage racer.
QList<RiderCapacity> riderCapacities(const RiderAttributes& attributes);
// The first of riderCapacities.
RiderCapacity dominantCapacity(const RiderAttributes& attributes);
// The score of one specialty.
double capacityFor(const RiderAttributes& attributes, RiderSpecialty specialty);

}  // namespace qor
