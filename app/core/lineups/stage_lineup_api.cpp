#include "app/core/lineups/stage_lineup_api.h"

#include "app/core/services/supabase_service.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

constexpr const char* kWire[] = {"yes", "maybe", "no", "injured", "unavailable", "unknown"};

LineupState lineupStateFrom(const QJsonValue& value) {
  const QString s = value.toString();
  if (s == QLatin1String("draft")) return LineupState::draft;
  if (s == QLatin1String("submitted")) return LineupState::submitted;
  if (s == QLatin1String("locked")) return LineupState::locked;
  return LineupState::unknown;
}

}  // namespace

QString stageAvailabilityWire(StageAvailability answer) {
  return QString::fromLatin1(kWire[int(answer)]);
}

std::optional<StageAvailability> stageAvailabilityFromWire(const QString& wire) {
  for (int i = 0; i < int(std::size(kWire)); ++i)
    if (wire == QLatin1String(kWire[i])) return StageAvailability(i);
  return std::nullopt;
}

std::optional<MyStageStatus> MyStageStatus::fromJson(const QJsonValue& answer) {
  // A set-returning procedure answers a list of one row.
  const QJsonValue row = answer.isArray() ? answer.toArray().at(0) : answer;  // an empty list: undefined
  if (!row.isObject()) return std::nullopt;
  const QJsonObject o = row.toObject();
  if (!o.value("stage_id").isString()) return std::nullopt;
  MyStageStatus status;
  status.stageId = o.value("stage_id").toString();
  status.racing = readStrictBool(o.value("racing"));
  const QJsonObject team = o.value("team").toObject();
  status.teamId = readNonBlankString(team.value("team_id"));
  status.teamName = readNonBlankString(team.value("name"));
  status.canAnswer = readStrictBool(o.value("can_answer"));
  status.closed = readNonBlankString(o.value("closed"));
  status.availability = stageAvailabilityFromWire(o.value("availability").toObject().value("status").toString());
  const QJsonObject selection = o.value("selection").toObject();
  status.selection.slot = readIntLoose(selection.value("slot"));
  status.selection.reserve = readStrictBool(selection.value("reserve"));
  status.selection.raceRole = raceRoleFromName(selection.value("race_role").toString());
  status.selection.instructions = readNonBlankString(selection.value("instructions"));
  if (o.value("lineup").isObject()) {
    const QJsonObject lineup = o.value("lineup").toObject();
    LineupSummary summary;
    summary.state = lineupStateFrom(lineup.value("state"));
    const std::optional<qint64> max = readIntLoose(lineup.value("max_starters"));
    if (max && *max > 0) summary.maxStarters = *max;
    status.lineup = summary;
  }
  return status;
}

QCoro::Task<std::optional<MyStageStatus>> SupabaseStageLineupApi::myStatus(QString stageId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_stage"), stageId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_stage_my_status"), args);
  co_return MyStageStatus::fromJson(answer);
}

QCoro::Task<> SupabaseStageLineupApi::setAvailability(QString stageId, std::optional<StageAvailability> answer,
                                                      std::optional<QString> note) {
  QJsonObject args;
  args.insert(QStringLiteral("p_stage"), stageId);
  args.insert(QStringLiteral("p_status"), answer ? QJsonValue(stageAvailabilityWire(*answer)) : QJsonValue());
  args.insert(QStringLiteral("p_note"), note ? QJsonValue(*note) : QJsonValue());
  co_await SupabaseService::client().rpc(QStringLiteral("fn_set_stage_availability"), args);
}

}  // namespace qor
