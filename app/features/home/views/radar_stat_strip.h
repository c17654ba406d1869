#pragma once

#include "app/features/home/models/radar_values.h"

#include <QWidget>

namespace qor {

// One headline number: its value in its colour (a skeleton bar while there
// is none) over its label.
class StatPill : public QWidget {
  Q_OBJECT
 public:
  explicit StatPill(StatPillValue value, QWidget* parent = nullptr);
  const StatPillValue& value() const { return value_; }

 private:
  StatPillValue value_;
};

// The strip of five pills under the radars ("home-radar-stats"), spaced
// evenly on the page's background; a skeleton read out as "Loading rider
// stats" while the card is not loaded.
QWidget* radarStatStrip(const RadarCardInputs& card);

}  // namespace qor
