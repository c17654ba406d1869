#pragma once

#include <QJsonValue>
#include <QString>

namespace qor {

// Whether a rider wants a move, as clubs scouting the market see it.
enum class RiderTransferStatus { settled, open, wantsOut };
// The division a rider wants a new club to be in.
enum class Ambition { climb, stayLevel, any };

// Stored words: "settled", "open", "wants_out"; labels "Settled", "Open", "Wants out".
QString transferStatusWord(RiderTransferStatus status);
QString transferStatusLabel(RiderTransferStatus status);
// "open" and "wants_out" exactly; anything else (null, a missing key, another
// type or word) reads as settled.
RiderTransferStatus transferStatusFromWord(const QJsonValue& value);

// Stored words: "climb", "stay_level", "any"; labels "Climb", "Stay level", "Any".
QString ambitionWord(Ambition ambition);
QString ambitionLabel(Ambition ambition);
// "climb" and "stay_level" exactly; anything else reads as any.
Ambition ambitionFromWord(const QJsonValue& value);

}  // namespace qor
