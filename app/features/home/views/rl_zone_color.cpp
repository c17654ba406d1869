/*
 * Decides whether a standings position lies in the promotion zone, the relegation zone or neither,
 * and gives the answer as a colour or as a division move. Both forms use the same two tests in the
 * same order, so a row's colour and its move agree. Division rules are first reduced to plain
 * place counts and a field size, which the tests then read.
 */
#include "app/features/home/views/rl_zone_color.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/home/models/home_board_model.h"

namespace qor {

namespace {

bool promoted(qint64 position, qint64 promotionPlaces) {
  return position >= 1 && promotionPlaces >= 1 && position <= promotionPlaces;
}

bool relegated(qint64 position, qint64 relegationPlaces, qint64 fieldSize) {
  // Counts from the bottom of the field: with 10 teams and 2 relegation places, positions above 8
  // qualify, so 9 and 10.
  return position >= 1 && relegationPlaces >= 1 && fieldSize >= 1 && position > fieldSize - relegationPlaces;
}

}  // namespace

std::optional<QColor> rlZoneColor(qint64 position, qint64 relegationPlaces, qint64 fieldSize, qint64 promotionPlaces) {
  // The order matters where zones overlap. In a field of 3 with two places each way, position 2
  // passes both tests and counts as promoted.
  if (promoted(position, promotionPlaces)) return QorColors::success();
  if (relegated(position, relegationPlaces, fieldSize)) return QorColors::error();
  return std::nullopt;
}

qint64 rlZoneField(qint64 rulesTeams, qint64 rows) {
  return rulesTeams >= 1 ? rulesTeams : rows;
}

QString divisionMoveText(DivisionMove move) {
  switch (move) {
    case DivisionMove::down:
      return QStringLiteral("DivisionMove.down");
    case DivisionMove::stay:
      return QStringLiteral("DivisionMove.stay");
    case DivisionMove::up:
      return QStringLiteral("DivisionMove.up");
  }
  // Reached only by a value outside the three enumerators.
  return QStringLiteral("DivisionMove.stay");
}

RlZones rlZonesOf(const std::optional<DivisionRules>& rules, qint64 rows) {
  if (!rules) return {};
  RlZones zones;
  // A count of 0 switches a zone off, since both tests ask for at least 1.
  zones.promotionPlaces = rules->upName ? rules->promotionSpots : 0;
  zones.relegationPlaces = rules->downName ? rules->relegationSpots : 0;
  zones.field = rlZoneField(rules->teams, rows);
  return zones;
}

DivisionMove rlDivisionMove(qint64 position, const RlZones& zones) {
  if (promoted(position, zones.promotionPlaces)) return DivisionMove::up;
  if (relegated(position, zones.relegationPlaces, zones.field)) return DivisionMove::down;
  return DivisionMove::stay;
}

std::optional<QColor> rlZoneColor(qint64 position, const RlZones& zones) {
  return rlZoneColor(position, zones.relegationPlaces, zones.field, zones.promotionPlaces);
}

}  // namespace qor
