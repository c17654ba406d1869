#pragma once

#include "app/core/account/user_status_service.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/rider/rider_specialty.h"

#include <QColor>

namespace qor {

// The colours of rule results in the active palette: the rules stay free of
// colours, the theme decides how each result looks.

QColor careerPhaseColor(CareerPhase phase);
// The specialty's own colour, before the readability rule.
QColor specialtyBaseColor(RiderSpecialty specialty);
// The colour to draw with: the base colour made legible on the active palette.
QColor specialtyColor(RiderSpecialty specialty);
QColor presenceColor(UserPresence presence);

}  // namespace qor
