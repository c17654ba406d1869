#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace qor {

struct DivisionRules;

// The one zone rule of the rider-league views (the league home's table, the
// team report card, the standings pages): promotion first, then the last
// relegation places of the field; a position below 1 is in no zone.

// The colour of a standings position: success inside the promotion places,
// error among the last relegation places of the field, else nothing.
std::optional<QColor> rlZoneColor(qint64 position, qint64 relegationPlaces, qint64 fieldSize, qint64 promotionPlaces);

// The field a zone counts from: the division rules' team count when it is
// at least 1, else the number of rows the table shows.
qint64 rlZoneField(qint64 rulesTeams, qint64 rows);

// A team's way between divisions. Text form "DivisionMove.<member>".
enum class DivisionMove { down, stay, up };
QString divisionMoveText(DivisionMove move);

// The zones division rules give: promotion only toward a named division
// above, relegation only toward a named one below, the field from
// rlZoneField. No rules: no zones.
struct RlZones {
  qint64 promotionPlaces = 0;
  qint64 relegationPlaces = 0;
  qint64 field = 0;
};
RlZones rlZonesOf(const std::optional<DivisionRules>& rules, qint64 rows);

DivisionMove rlDivisionMove(qint64 position, const RlZones& zones);
std::optional<QColor> rlZoneColor(qint64 position, const RlZones& zones);

}  // namespace qor
