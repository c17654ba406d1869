#pragma once

#include "app/features/race_day/models/race_day_data.h"

#include <QJsonValue>

namespace qor {

// The race day of a ZRL round from the answer of "fn_zrl_board": none when
// the board holds no round with that event id.
std::optional<RaceDayData> raceDayFromZrl(const QJsonValue& answer, const QString& eventId);

// The WTRL site's home page, the last fallback of a round's WTRL link.
QString wtrlHomePage();

}  // namespace qor
