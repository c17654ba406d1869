/*
 * Sends a message to a whole team through one remote procedure and turns the loosely shaped answer
 * into a typed result. teamMessageTeam picks the team that may be addressed, send packs the
 * arguments and awaits the call, and fromResponse reads the answer that summary later words. An
 * error from the call or from reading the answer leaves send as an exception for whoever awaits
 * it.
 */
#include "app/features/team_message/services/team_message_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_capabilities.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/instance.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {
using Shared = Instance<TeamMessageApi, SupabaseTeamMessageApi>;
}

QString messageAudienceName(MessageAudience audience) {
  switch (audience) {
    case MessageAudience::team:
      break;
  }
  return QStringLiteral("team");
}

TeamMessageResult TeamMessageResult::fromResponse(const QJsonValue& answer) {
  QJsonValue first = answer;
  // An empty array becomes a null value here, so first() is not called on an empty list and the
  // result is sent 0, posted false.
  if (answer.isArray()) first = answer.toArray().isEmpty() ? QJsonValue() : answer.toArray().first();
  const QJsonObject row = first.isObject() ? first.toObject() : QJsonObject();
  strict::expectNumber(row, u"sent");
  strict::expectNumber(row, u"left_today");
  TeamMessageResult result;
  const QJsonValue sent = row.value(u"sent");
  if (sent.isDouble()) result.sent = strict::truncatedInteger(sent);
  // Compared with the JSON value true, so a missing field, 1 or "true" leaves posted false.
  result.posted = row.value(u"posted") == QJsonValue(true);
  return result;
}

QString sentToPeopleText(qint64 people) {
  return people == 1 ? QStringLiteral("Sent to 1 person")
                     : QStringLiteral("Sent to ") + QString::number(people) + QStringLiteral(" people");
}

QString TeamMessageResult::summary() const {
  QString text = sentToPeopleText(sent);
  if (posted) text += QStringLiteral(" · posted on the team's Discord");
  return text;
}

TeamMessageApi& TeamMessageApi::instance() {
  return Shared::get();
}

void TeamMessageApi::setInstanceForTesting(TeamMessageApi* api) {
  Shared::setForTesting(api);
}

QCoro::Task<TeamMessageResult> SupabaseTeamMessageApi::send(QString teamId, MessageAudience audience, QString text,
                                                            bool discord) {
  QJsonObject args{{QStringLiteral("p_team"), teamId},
                   {QStringLiteral("p_audience"), messageAudienceName(audience)},
                   {QStringLiteral("p_text"), text},
                   {QStringLiteral("p_discord"), discord}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_send_team_message"), args);
  co_return TeamMessageResult::fromResponse(answer);
}

std::optional<QString> teamMessageTeam(const std::optional<TeamContext>& context) {
  if (!context) return std::nullopt;
  if (context->teamId && context->capabilitiesFor(context->teamId).contains(Capability::teamMessage))
    return context->teamId;
  // Also reached when the current team is set but lacks the capability, so the team returned can
  // differ from context->teamId.
  for (const QString& team : context->capabilitiesByTeam.teamIds())
    if (context->capabilitiesByTeam.value(team).contains(Capability::teamMessage)) return team;
  return std::nullopt;
}

}  // namespace qor
