#pragma once

#include "app/core/rider/rider_attributes.h"

#include <QString>

namespace qor {

// One rider entered for a stage, as the stage page service builds it from
// "rider_attributes" rows ("—" when the name is missing). The stage
// favourites rules read all three fields.
struct StageEntrant {
  QString riderId;
  QString displayName;
  RiderAttributes attributes;
};

}  // namespace qor
