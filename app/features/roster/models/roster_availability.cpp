/*
 * Picks at most one chip for each rider of an availability matrix. The answer for the first stage
 * is tried first, and the rider's condition decides only when that answer is missing or unknown. A
 * rider with neither gets no entry, so an absent id means there is nothing to show.
 */
#include "app/features/roster/models/roster_availability.h"

#include "app/core/lineups/lineup_records.h"

namespace qor {

namespace {

// Whatever is neither yes nor maybe becomes out, unknown included, so the caller has to filter
// unknown before asking.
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
    // With no stage the end iterator stands in for a missing answer, so one test below covers both
    // cases.
    const auto cell = stage ? rider.cells.constFind(stage->stageId) : rider.cells.constEnd();
    if (cell != rider.cells.constEnd() && cell->status != StageAvailability::unknown) {
      const StageAvailability answer = cell->status;
      // These two answers are shown without a stage; the others carry its number, as in "S4: "
      // before the label for stage 4.
      const bool alone = answer == StageAvailability::injured || answer == StageAvailability::unavailable;
      const QString label = alone
                                ? stageAvailabilityLabel(answer)
                                : QStringLiteral("S%1: %2").arg(stage->stageNumber).arg(stageAvailabilityLabel(answer));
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
