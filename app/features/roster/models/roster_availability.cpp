#include "app/features/roster/models/roster_availability.h"

#include "app/core/lineups/stage_lineup_api.h"

namespace qor {

namespace {

QString answerLabel(StageAvailability answer) {
  switch (answer) {
    case StageAvailability::yes: return QStringLiteral("Yes");
    case StageAvailability::maybe: return QStringLiteral("Maybe");
    case StageAvailability::no: return QStringLiteral("No");
    case StageAvailability::injured: return QStringLiteral("Injured");
    case StageAvailability::unavailable: return QStringLiteral("Unavailable");
    case StageAvailability::unknown: break;
  }
  return QStringLiteral("Unknown");
}

RosterAvailabilityTone answerTone(StageAvailability answer) {
  if (answer == StageAvailability::yes) return RosterAvailabilityTone::ok;
  if (answer == StageAvailability::maybe) return RosterAvailabilityTone::maybe;
  return RosterAvailabilityTone::out;
}

}  // namespace

QHash<QString, RosterAvailability> rosterAvailabilityFrom(const AvailabilityMatrix& matrix) {
  QHash<QString, RosterAvailability> chips;
  const MatrixStage* stage = matrix.stages.isEmpty() ? nullptr : &matrix.stages.first();
  for (const MatrixRider& rider : matrix.riders) {
    if (rider.riderId.isEmpty()) continue;
    const auto cell = stage ? rider.cells.constFind(stage->stageId) : rider.cells.constEnd();
    if (cell != rider.cells.constEnd() && cell->status != StageAvailability::unknown) {
      const StageAvailability answer = cell->status;
      const bool alone = answer == StageAvailability::injured || answer == StageAvailability::unavailable;
      const QString label =
          alone ? answerLabel(answer) : QStringLiteral("S%1: %2").arg(stage->stageNumber).arg(answerLabel(answer));
      chips.insert(rider.riderId, {label, answerTone(answer)});
      continue;
    }
    const QString condition = rider.condition.value_or(QString()).trimmed().toLower();
    if (condition == u"doubtful") chips.insert(rider.riderId, {QStringLiteral("Doubtful"), RosterAvailabilityTone::maybe});
    if (condition == u"injured") chips.insert(rider.riderId, {QStringLiteral("Injured"), RosterAvailabilityTone::out});
    if (condition == u"unavailable")
      chips.insert(rider.riderId, {QStringLiteral("Unavailable"), RosterAvailabilityTone::out});
  }
  return chips;
}

}  // namespace qor
