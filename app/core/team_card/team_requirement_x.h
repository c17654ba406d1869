#pragma once

#include "app/core/league/records/team_requirement.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// A Material glyph and whether it is drawn from the outlined set.
struct TeamRequirementIcon {
  char16_t glyph;
  bool outlined;
};

// What the views and the wire know of each team requirement: its database
// key, label, icon and colour, and its lists as JSON.
struct TeamRequirementX {
  // The member's colour, made legible on the active palette.
  static QColor color(TeamRequirement requirement);
  static QString label(TeamRequirement requirement);
  static TeamRequirementIcon icon(TeamRequirement requirement);
  // The key on the wire and in storage ("qor_comms" for Discord comms).
  static QString dbKey(TeamRequirement requirement);

  // The member whose key equals the text exactly; none otherwise.
  static std::optional<TeamRequirement> fromDbKey(const QString& key);
  // The known text keys of a list, in order, duplicates kept; anything but
  // a list gives an empty list.
  static QList<TeamRequirement> fromJsonList(const QJsonValue& value);
  static QJsonArray toJsonList(const QList<TeamRequirement>& requirements);
};

}  // namespace qor
