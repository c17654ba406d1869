#pragma once

#include <QString>

namespace qor {

// The first `count` characters a reader sees: an emoji, a flag or a letter
// with its accents counts as one and is never cut inside.
QString firstGraphemes(const QString& text, int count);

// A team's short code on the broadcast name plates: its tag, else its name,
// in capitals; longer than four characters it keeps its first three
// ("Team Alpha" gives "TEA", "Race" stays "RACE").
QString broadcastTeamTag(const QString& tagOrName);

// A whole number with a comma before every group of three digits, in fixed
// English form whatever the system locale: 950, 1,234, 1,234,567, -12,345.
QString thousands(qint64 value);

}  // namespace qor
