/*
 * Wraps two backend procedures that share the arguments built by roleArgs. Their tasks are handed
 * back unawaited, so a backend error reaches the caller at its own await; changed() then reads the
 * answer.
 */
#include "app/core/team/team_roles_api.h"

#include "app/core/backend/supabase_service.h"

#include <QJsonObject>

namespace qor {

namespace {

QJsonObject roleArgs(const QString& teamId, const QString& riderId, const QString& role) {
  return QJsonObject{{QStringLiteral("p_team"), teamId},
                     {QStringLiteral("p_rider"), riderId},
                     {QStringLiteral("p_role"), role}};
}

}  // namespace

QCoro::Task<QJsonValue> TeamRolesApi::setRole(QString teamId, QString riderId, QString role, bool on) {
  QJsonObject args = roleArgs(teamId, riderId, role);
  args.insert(QStringLiteral("p_on"), on);
  return SupabaseService::client().rpc(QStringLiteral("fn_team_set_role"), std::move(args));
}

QCoro::Task<QJsonValue> TeamRolesApi::setCaptaincy(QString teamId, QString riderId, QString role) {
  return SupabaseService::client().rpc(QStringLiteral("fn_team_set_captaincy"), roleArgs(teamId, riderId, role));
}

bool TeamRolesApi::changed(const QJsonValue& answer) {
  // The comparison is strict about type: a missing key, the number 1 or the text "true" all count
  // as no change.
  return answer.isObject() && answer.toObject().value(u"changed") == QJsonValue(true);
}

}  // namespace qor
