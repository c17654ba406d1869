#include "app/features/joining/joining_api.h"

#include "app/core/invites/supabase_invite_service.h"
#include "app/features/joining/views/invite_ask_section.h"
#include "app/features/joining/services/supabase_join_api.h"
#include "app/features/joining/views/rider_zwift_id_dialog.h"
#include "lib/base/log.h"

namespace qor {

void ensureWithdrawn(const QJsonArray& changedRows) {
  if (changedRows.isEmpty()) throw ApplicationNotPendingException();
}

QCoro::Task<bool> hasPendingTeamApplication(QString teamId, QString riderId) {
  const std::shared_ptr<JoinApi> api = SupabaseJoinApi::create();
  co_return co_await api->hasPendingApplicationTo(teamId, riderId);
}

QCoro::Task<> fileTeamApplication(QString teamId, QJsonObject answers) {
  const std::shared_ptr<JoinApi> api = SupabaseJoinApi::create();
  co_await api->apply(teamId, answers);
}

QCoro::Task<QStringList> withdrawPendingTeamApplications() {
  const std::shared_ptr<JoinApi> api = SupabaseJoinApi::create();
  QStringList withdrawn;
  // Each round withdraws the newest one still pending; a rider holds a
  // handful at most, so the bound only ends a backend that never lets go.
  for (int round = 0; round < 20; ++round) {
    const std::optional<MyApplication> pending = co_await api->myPendingApplication();
    if (!pending) break;
    co_await api->withdraw(pending->id);
    withdrawn.prepend(pending->teamName);
  }
  co_return withdrawn;
}

QString joinSuspendedText() {
  return QStringLiteral("Your account is suspended, so you can't join a team.");
}

QCoro::Task<std::optional<QString>> joinBlockReason() {
  const std::shared_ptr<JoinApi> api = SupabaseJoinApi::create();
  try {
    if (co_await api->accountSuspended()) co_return joinSuspendedText();
  } catch (const std::exception& e) {
    qor::log("JoinApi", QStringLiteral("suspension read failed: ") + errorText(e));
  }
  co_return std::nullopt;
}

QWidget* makeHomeInviteAsks(int spaceBelow, QWidget* parent) {
  return new InviteAskSection(std::make_shared<SupabaseInviteService>(), spaceBelow, true, parent);
}

QCoro::Task<std::optional<qint64>> askRiderZwiftId(QWidget* context) {
  const std::optional<RiderZwiftIdChoice> choice = co_await showRiderZwiftIdDialog(context);
  co_return choice ? choice->zwiftId : std::nullopt;
}

}  // namespace qor
