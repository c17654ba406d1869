#pragma once

#include "app/core/models/jersey_standing_row.h"

#include <QColor>
#include <QList>

#include <optional>

class QWidget;

namespace qor {

// The podium of a board's first three rows ("standings-podium"): columns
// second, first and third (the first alone when there is one), each the
// rider's avatar with its medal badge, name and value over a step in the
// jersey's colour that slides up as it enters.
QWidget* jerseyPodium(const QList<JerseyStandingRow>& top, QColor color,
                      const std::optional<JerseyStandingRow>& leader);

}  // namespace qor
