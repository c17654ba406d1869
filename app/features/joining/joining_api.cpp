/*
 * Gives other features a narrow way into joining: filing and checking applications, the invitation
 * cards and the Zwift ID dialog. The application calls each create their own JoinApi and hold it
 * in a local, so it lives until the awaited request is done.
 */
#include "app/features/joining/joining_api.h"

#include "app/core/invites/supabase_invite_service.h"
#include "app/features/joining/views/invite_ask_section.h"
#include "app/features/joining/services/supabase_join_api.h"
#include "app/features/joining/views/rider_zwift_id_dialog.h"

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

QWidget* makeHomeInviteAsks(int spaceBelow, QWidget* parent) {
  return new InviteAskSection(std::make_shared<SupabaseInviteService>(), spaceBelow, true, parent);
}

QCoro::Task<std::optional<qint64>> askRiderZwiftId(QWidget* context) {
  const std::optional<RiderZwiftIdChoice> choice = co_await showRiderZwiftIdDialog(context);
  // A dismissed dialog and a choice without an ID both come out as none, so callers can't tell
  // them apart.
  co_return choice ? choice->zwiftId : std::nullopt;
}

}  // namespace qor
