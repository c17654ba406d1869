#pragma once

#include "app/core/utils/graphemes.h"

#include <QString>

namespace qor {

// A team's short code on the broadcast name plates: its tag, else its name,
// in capitals; longer than four characters it keeps its first three
// ("Team Alpha" gives "TEA", "Race" stays "RACE").
QString broadcastTeamTag(const QString& tagOrName);

// A whole number with a comma before every group of three digits, in fixed
// English form whatever the system locale: 950, 1,234, 1,234,567, -12,345.
QString thousands(qint64 value);

}  // namespace qor
