#pragma once

#include "app/core/rider/rider_attributes.h"

#include <QWidget>

namespace qor {

// The stars of a capacity score (unrounded): 80 and above 5, 70 4, 60 3,
// 50 2, anything lower 1.
int capacityStars(double score);

// The rider's best `count` race capacities (clamped to 1..7), best first:
// the specialty's icon in its colour, its name, five stars and the score
// rounded to a whole number. A rider with an estimated rating gets the note
// "capacities-estimated-note" under the rows. Rows are keyed
// "capacity-row-<specialty word>".
class RiderCapacitiesBlock : public QWidget {
  Q_OBJECT
 public:
  RiderCapacitiesBlock(const RiderAttributes& attributes, int count, QWidget* parent = nullptr);
};

}  // namespace qor
