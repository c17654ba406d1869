#pragma once

#include "app/core/routing/route_arguments.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// The six-character code a Stream Deck shows while it pairs: capitals and
// digits without I, L, O, 0 and 1, which read alike on a key.
inline constexpr qsizetype kDeckCodeLength = 6;
const QString& deckCodeAlphabet();

// Upper-cased, every character outside the alphabet dropped (spaces, dashes,
// I, L, O, 0 and 1 too), cut after the sixth kept one.
QString normalizeDeckCode(const QString& text);
// Six characters already in that form.
bool isDeckCode(const QString& text);

// The time of a deck event: a text read as an ISO 8601 date-time (in UTC), a
// number as whole milliseconds since 1970 (fractions dropped). A number that
// is not finite or lies past the range a time may hold (100,000,000 days
// either side of 1970), and anything else, give nothing.
std::optional<QDateTime> deckEventTime(const QJsonValue& value);

// The page a deck's "open" key leads to from a race day: "open.hud" the
// rider's own live view and "open.cockpit" the live cockpit (while the live
// race is switched on), "open.briefing" the briefing room (while it is
// switched on); nothing for any other action. The race id is one path
// segment: an id the app's link rules would not take as a race id, or whose
// route would not read back as that very page, gives nothing.
std::optional<QString> deckOpenRoute(const QString& action, RaceDayKind kind, const QString& raceId);

}  // namespace qor
