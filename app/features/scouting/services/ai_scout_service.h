#pragma once

#include "app/core/rider/scout_roster_rider.h"
#include "app/core/rider/squad_rules.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace qor {

// A squad's gaps, most urgent first, with the coach's short read of them
// (none for an empty squad, a failed coach or a blank answer).
struct AiScoutResult {
  QList<SquadGap> gaps;
  std::optional<QString> aiRead;
};

// How long the roster reads and the coach may take on the app's clock.
inline constexpr std::chrono::seconds kAiScoutReadTimeLimit{20};
inline constexpr std::chrono::seconds kAiScoutCoachTimeLimit{90};

// The AI scout: reads the team's current riders with their ratings and
// ages, finds the squad's gaps and asks the coach ("squad_gap_analysis")
// for a read of them. Stateless; every call reads and asks afresh.
class AiScoutService {
 public:
  static AiScoutService& instance();

  // A failed roster or rating read fails the analysis; anything that goes
  // wrong with the coach only leaves the read out.
  QCoro::Task<AiScoutResult> analyseSquad(QString teamId) const;

  // The analysed squad of "rider_attributes" rows (with the embedded
  // "riders" display name and birth year), in the rows' order; an age only
  // from 12 to 80. A row without a text "rider_id" or an object "riders"
  // fails with a RecordFormatError.
  static QList<ScoutRosterRider> rosterOfRows(const QJsonArray& rows, int currentYear);

 private:
  QCoro::Task<QList<ScoutRosterRider>> roster(QString teamId, int currentYear) const;
};

}  // namespace qor
