#pragma once

#include "app/features/home/models/radar_values.h"

class QWidget;

namespace qor {

class HomeScreen;

// The rider profile card's inputs from what the home has kept: the loaded
// flag, the display name, the radar values and, only while the first
// summary failed, the home's retry.
RadarCardInputs homeRadarInputs(HomeScreen* screen);

// The rider profile card of the home's "Rider profile" section, fed anew
// after every load the home keeps.
QWidget* homeRadarCard(HomeScreen* screen);

}  // namespace qor
