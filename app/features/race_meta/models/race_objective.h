#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One team's objective for one race (a row of "team_race_objectives").
struct RaceObjective {
  QString teamId;
  QString objective;
  std::optional<QString> target;

  // Throws RecordFormatError when "team_id" or "objective" is no string, or
  // "target" is neither a string nor null. Who set it and when ("set_by",
  // "set_at") are not kept and not checked: a row with an odd audit column
  // is still the team's objective, never "no objective" inviting an overwrite.
  static RaceObjective fromJson(const QJsonObject& row);
};

// What the objective dialog hands back.
struct ObjectiveInput {
  QString objective;
  std::optional<QString> reason;  // the admin path only
  std::optional<QString> target;
};

}  // namespace qor
