#pragma once

#include "app/core/zwift/zwift_data_records.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qor {

struct ZrlRoundResults;

// The outside sites the backend reads a rider's Zwift data from: ZwiftPower
// for the category, the race-rating site for the vELO rating.
inline const QString kZwiftRatingSiteName = QStringLiteral("Zwift Racing");
inline const QString kZwiftRatingSiteHost = QStringLiteral("zwiftracing.app");
inline const QString kZwiftPowerHost = QStringLiteral("zwiftpower.com");

// The consent version every change of the Zwift data preferences carries.
inline const QString kZwiftDataConsentVersion = QStringLiteral("2026-10-16");

// Whether the backend reads Zwift data by itself (the server flag
// "zwift_fetcher_live"); many texts have a wording for each answer.
bool zwiftFetcherLive();

// The day in local time, fixed English: "3 Nov".
QString zwiftShortDate(const QDateTime& instant);

// What the league reads and who sees it: shown wherever a rider agrees.
QString zwiftDataConsentText();

// For a rider whose reading is on but who has no data yet.
QString zwiftMissingOwnWaiting();

// Why the signed-in rider's own page shows no data (no Zwift ID, waiting for
// its check, reading off, or not read yet).
QString zwiftMissingText(const std::optional<ZwiftDataPrefs>& prefs, const std::optional<ZwiftIdStatus>& status);

// The status line of a race whose riders' results have not been read.
QString zrlResultsArriveAutomatically();

// "Fetched 3 Nov 19:42 · 4 riders matched, 12 not in the app"; none before a read.
std::optional<QString> zrlFetchedLine(const ZrlRoundResults& results);

// A finish time: seconds rounded half away from zero, "1:02:05" from an hour
// on, else "4:07".
QString zrlFinishTime(qint64 milliseconds);

// A gap to the leader: "+9.5s" below ten seconds (tenths from the whole
// milliseconds, halves away from zero), "+42s" below a minute, then "+1:15".
QString zrlGap(qint64 milliseconds);

}  // namespace qor
