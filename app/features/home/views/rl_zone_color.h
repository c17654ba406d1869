#pragma once

#include <QColor>

#include <optional>

namespace qor {

// The colour of a standings position: success inside the promotion places,
// error among the last relegation places of the field, else nothing. A
// position below 1 is in no zone.
std::optional<QColor> rlZoneColor(qint64 position, qint64 relegationPlaces, qint64 fieldSize, qint64 promotionPlaces);

// The field a zone counts from: the division rules' team count when it is
// at least 1, else the number of rows the table shows.
qint64 rlZoneField(qint64 rulesTeams, qint64 rows);

}  // namespace qor
