#pragma once

#include "app/core/moments/qor_big_moment_request.h"

#include <QString>

#include <optional>

namespace qor {

// The club's big moment for a rider it has just signed: once per club and
// rider ("new-signing:{club}:{rider}", the key every stored seen-key holds),
// titled "New signing: {rider}", with the club and the contract length, the
// rider's card flying in as its header art, leading to the roster; missed,
// it leaves "{rider} signed for {club}" for the while-away digest.
QorBigMomentRequest newSigningMoment(const QString& riderId, const QString& riderName, const QString& clubId,
                                     const QString& clubName, std::optional<qint64> seasons = std::nullopt);

}  // namespace qor
