#include "app/features/roster/models/roster_availability.h"

#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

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

QHash<QString, RosterAvailability> rosterAvailabilityFrom(const QJsonValue& matrix) {
  QHash<QString, RosterAvailability> chips;
  if (!matrix.isObject()) return chips;
  const QJsonObject m = matrix.toObject();
  const QJsonArray stages = m.value(u"stages").toArray();
  const QJsonObject stage = stages.isEmpty() ? QJsonObject() : stages.first().toObject();
  const auto stageId = readNonBlankString(stage.value(u"stage_id"));
  const auto stageNumber = readIntOrNull(stage.value(u"stage_number"));
  for (const QJsonValue& value : m.value(u"riders").toArray()) {
    const QJsonObject rider = value.toObject();
    const auto riderId = readNonBlankString(rider.value(u"rider_id"));
    if (!riderId) continue;
    std::optional<StageAvailability> answer;
    if (stageId) {
      const QJsonObject cell = rider.value(u"cells").toObject().value(*stageId).toObject();
      if (auto word = readNonBlankString(cell.value(u"effective"))) answer = stageAvailabilityFromWire(*word);
    }
    if (answer && *answer != StageAvailability::unknown) {
      const bool alone = *answer == StageAvailability::injured || *answer == StageAvailability::unavailable;
      const QString label =
          alone ? answerLabel(*answer)
                : QStringLiteral("S%1: %2").arg(stageNumber.value_or(0)).arg(answerLabel(*answer));
      chips.insert(*riderId, {label, answerTone(*answer)});
      continue;
    }
    const QString condition = rider.value(u"condition").toString().trimmed().toLower();
    if (condition == u"doubtful") chips.insert(*riderId, {QStringLiteral("Doubtful"), RosterAvailabilityTone::maybe});
    if (condition == u"injured") chips.insert(*riderId, {QStringLiteral("Injured"), RosterAvailabilityTone::out});
    if (condition == u"unavailable")
      chips.insert(*riderId, {QStringLiteral("Unavailable"), RosterAvailabilityTone::out});
  }
  return chips;
}

}  // namespace qor
