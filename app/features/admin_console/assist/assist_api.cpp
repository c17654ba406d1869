/*
 * Calls the two assist procedures on the backend. Each method packs its parameters into one JSON
 * object under the procedure's argument names, awaits the call and reduces the answer to an
 * object. Nothing is caught, so a failed call throws out of the co_await into the caller.
 */
#include "app/features/admin_console/assist/assist_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/features/admin_console/console/admin_console_api.h"

#include <QRegularExpression>

namespace qor {

namespace {
// An absent id is sent as an explicit null, so the argument is present in every call. A present
// but empty text stays an empty text.
QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}
QJsonObject lookupArgs(const std::optional<QString>& riderId, const std::optional<QString>& teamId) {
  return {{"p_rider", orNull(riderId)}, {"p_team", orNull(teamId)}};
}
QJsonObject runArgs(const QString& action, const QJsonObject& args, const QString& reason,
                    const std::optional<QString>& teamId, const std::optional<QString>& ticket,
                    const std::optional<QString>& riderId, bool dryRun) {
  return {{"p_action", action}, {"p_rider", orNull(riderId)}, {"p_team", orNull(teamId)}, {"p_args", args},
          {"p_reason", reason}, {"p_ticket", orNull(ticket)}, {"p_dry_run", dryRun}};
}
}  // namespace

AssistApi& AssistApi::instance() {
  static AssistApi api;
  return api;
}

// The parameters are taken by value because the coroutine can outlast the caller's temporaries.
QCoro::Task<QJsonObject> AssistApi::lookup(std::optional<QString> riderId, std::optional<QString> teamId) const {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_admin_assist_lookup"), lookupArgs(riderId, teamId));
  co_return adminMap(answer).value_or(QJsonObject{});
}

QCoro::Task<QJsonObject> AssistApi::run(QString action, QJsonObject args, QString reason, std::optional<QString> teamId,
                                        std::optional<QString> ticket, std::optional<QString> riderId,
                                        bool dryRun) const {
  const QJsonValue answer = co_await SupabaseService::client().rpc(
      QStringLiteral("fn_admin_assist"), runArgs(action, args, reason, teamId, ticket, riderId, dryRun));
  co_return adminMap(answer).value_or(QJsonObject{});
}

std::optional<QString> assistTicketId(const QString& text) {
  static const QRegularExpression form(
      QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  // Trimming allows for spaces around a pasted id, and removes a final line break, which "$" would
  // otherwise accept.
  const QString trimmed = text.trimmed();
  if (!form.match(trimmed).hasMatch()) return std::nullopt;
  return trimmed;
}

}  // namespace qor
