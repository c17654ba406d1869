#pragma once

#include "app/core/utils/json_readers.h"

#include <QJsonObject>
#include <QJsonValue>

namespace qor {

// A squad's power-duration profile, as "fn_squad_power_profile" and a club
// squad's "power" object give it. Only the answer itself is kept for now:
// the rider career area reads its durations, medians and sharing counts
// out of `raw` when it builds the power views.
struct PowerProfile {
  QJsonObject raw;

  // Any answer reads; a value that is not an object gives an empty profile.
  static PowerProfile fromJson(const QJsonValue& value) { return PowerProfile{readStringMap(value).value_or(QJsonObject())}; }

  bool operator==(const PowerProfile&) const = default;
};

}  // namespace qor
