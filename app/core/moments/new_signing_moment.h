#pragma once

#include "app/core/moments/qor_big_moment_request.h"

#include <QString>

#include <optional>

namespace qor {

// The club's big moment for a rider it has just signed: once per club and
// rider ("new-signing:{club}:{rider}"), titled "New signing: {rider}", with
// the club and the contract length, leading to the roster.
QorBigMomentRequest newSigningMoment(const QString& riderId, const QString& riderName, const QString& clubId,
                                     const QString& clubName, std::optional<qint64> seasons = std::nullopt);

}  // namespace qor
