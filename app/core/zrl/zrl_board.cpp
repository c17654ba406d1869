#include "app/core/zrl/zrl_board.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

std::optional<ZrlRound> ZrlRound::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value("event_id").isString()) return std::nullopt;
  const std::optional<QDateTime> start = readLocalDateTime(o.value("starts_at"));
  if (!start) return std::nullopt;
  ZrlRound round;
  round.eventId = o.value("event_id").toString();
  round.startsAt = *start;
  round.round = readIntLoose(o.value("round")).value_or(1);
  round.raceNumber = readIntLoose(o.value("race_number"));
  round.canAnswer = readStrictBool(o.value("can_answer"));
  round.myAvailability = stageAvailabilityFromWire(o.value("my_availability").toString());
  round.answerBy = readLocalDateTime(o.value("answer_by"));
  round.squad = readNonBlankString(o.value("squad"));
  round.wtrlRegistered = readStrictBool(o.value("wtrl_registered"));
  return round;
}

QString ZrlRound::roundLabel() const {
  QString label = QStringLiteral("Round ") + QString::number(round);
  if (raceNumber) label += QStringLiteral(" · Race ") + QString::number(*raceNumber);
  return label;
}

ZrlBoard ZrlBoard::fromResponse(const QJsonValue& answer) {
  ZrlBoard board;
  if (!answer.isObject()) return board;
  const QJsonObject o = answer.toObject();
  board.teamId = readNonBlankString(o.value("team_id"));
  board.teamName = readNonBlankString(o.value("team_name"));
  const QJsonObject caps = o.value("caps").toObject();
  board.caps.manage = readStrictBool(caps.value("manage"));
  board.caps.lineupEdit = readStrictBool(caps.value("lineup_edit"));
  board.caps.lineupSubmit = readStrictBool(caps.value("lineup_submit"));
  board.caps.viewAvailability = readStrictBool(caps.value("view_availability"));
  board.caps.zrlLineup = readStrictBool(caps.value("zrl_lineup"));
  for (const QJsonValue& v : o.value("rounds").toArray())
    if (auto round = ZrlRound::fromJson(v)) board.rounds.append(*round);
  return board;
}

std::optional<ZrlRound> ZrlBoard::upcoming(const QDateTime& now) const {
  for (const ZrlRound& round : rounds)
    if (round.startsAt > now) return round;
  return std::nullopt;
}

}  // namespace qor
