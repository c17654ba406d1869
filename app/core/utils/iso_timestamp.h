#pragma once

#include <QDateTime>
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

}  // namespace qor
