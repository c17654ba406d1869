#pragma once

#include <QString>

namespace qor {

// The training service a rider links, as every text and link names it.
inline QString intervalsServiceName() { return QStringLiteral("Intervals.icu"); }
// Its site's host, as a user types it.
inline QString intervalsSiteHost() { return QStringLiteral("intervals.icu"); }
// The page of the site where a rider finds the API key.
inline QString intervalsSettingsUrl() { return QStringLiteral("https://intervals.icu/settings"); }

}  // namespace qor
