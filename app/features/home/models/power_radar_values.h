#pragma once

#include <QJsonObject>

#include <array>
#include <optional>

namespace qor {

// The six power axes of the rider profile, in spoke order, as keys of the
// home summary's "attributes" map: climbing, acceleration, sprint,
// time_trial, endurance, recovery.
const std::array<QLatin1String, 6>& powerRadarKeys();

// Each axis's value 0..100 (clamped); 0 when the key is missing, is no
// number, or there is no map at all.
std::array<double, 6> powerRadarValues(const std::optional<QJsonObject>& attributes);

}  // namespace qor
