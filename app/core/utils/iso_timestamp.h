#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace qor {

// Reads the ISO-8601 timestamps that the backend sends, the one reader every
// record and rule uses:
//   YYYY-MM-DD                                   local midnight of that day
//   YYYY-MM-DD{T| }hh:mm[:ss[.f]][zone]          f: 1 to 6 fractional digits
// where zone is "Z", ±hh:mm, ±hhmm or ±hh. With a zone the result is that
// instant held in UTC; without one it is that wall time in the local zone.
// Fractions below a millisecond are truncated (QDateTime keeps milliseconds).
// Anything else, including impossible dates and times, gives nothing.
std::optional<QDateTime> parseIsoTimestamp(QStringView text);

// A stale-save base as a save sends it back: the same instant in UTC with a
// closing "Z", keeping every fractional digit the backend wrote (milliseconds
// at least, microseconds when there are any), which QDateTime would cut. A
// text it cannot read goes back unchanged, so the backend, not the client,
// judges it.
QString utcBaseText(const QString& updatedAt);

}  // namespace qor
