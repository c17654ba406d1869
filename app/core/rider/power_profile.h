#pragma once

#include "app/core/utils/json_readers.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One duration of a squad's power profile: the squad's median and the
// division's, in watts per kilogram (none where there is no value).
struct PowerDuration {
  QString label;
  int secs = 0;
  std::optional<double> ours;
  std::optional<double> division;

  bool operator==(const PowerDuration&) const = default;
};

// A squad's power-duration profile against its division, as
// "fn_squad_power_profile" and a club squad's "power" object give it. `raw`
// keeps the answer for the views that read it as it came.
struct PowerProfile {
  QJsonObject raw;
  int sharing = 0;         // riders of the squad who share power data
  int of = 0;              // riders counted in all
  int divisionSample = 0;  // riders behind the division values
  QList<PowerDuration> durations;

  // Any answer reads; a value that is not an object gives an empty profile.
  static PowerProfile fromJson(const QJsonValue& value);

  // The squad's 20-minute median (the first duration of 1200 s).
  std::optional<double> twentyMin() const;
  bool hasDivision() const;

  bool operator==(const PowerProfile&) const = default;
};

}  // namespace qor
