#pragma once

#include "app/core/rider/rider_attributes.h"

#include <QString>

#include <optional>

namespace qor {

// One rider of the squad that scouting and the AI scout analyse. The squad
// rules read the display name, the attributes and the age; the scouting
// service builds these (it may add fields, but keeps this one type).
struct ScoutRosterRider {
  QString riderId;
  QString displayName;
  RiderAttributes attributes;
  std::optional<int> age;
};

}  // namespace qor
