/*
 * Asks the user to confirm a removal, makes the backend call and reports the outcome in a snack
 * bar. The dialog and the call both suspend the coroutine, and widgets may be destroyed during
 * either wait, so it holds them through QPointer and checks them again afterwards. The strings and
 * the service are taken by value because they must live in the coroutine frame across those waits.
 */
#include "app/features/league_entry/services/confirm_remove_member.h"

#include "app/core/league/league_entry_service.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/league_entry/league_entry_api.h"
#include "app/features/league_entry/views/entry_confirm_dialog.h"

#include <QPointer>
#include <QWidget>

namespace qor {

namespace {

// The texts of the coroutine below, made outside it (GCC 12 miscompiles
// QStringLiteral inside a coroutine body).
QCoro::Task<bool> askToRemove(QWidget* context, const QString& riderName) {
  // Not a coroutine, so the reference to the name is enough: the texts are built before this
  // returns its task.
  return confirmEntryAction(
      context, QStringLiteral("Remove ") + riderName + QStringLiteral(" from the roster?"),
      QStringLiteral("They leave the team and hear it in Mail. No contract is involved: your team is not in the "
                     "League. They can apply again later."),
      QStringLiteral("Cancel"), QStringLiteral("Remove"), QStringLiteral("remove-member-confirm"));
}

QString removedText(const QString& riderName) {
  return riderName + QStringLiteral(" left the roster");
}

QString failedText(const std::exception_ptr& error) {
  return leagueEntryErrorText(error);
}

}  // namespace

QCoro::Task<bool> confirmRemoveMemberWith(QWidget* context, QString riderId, QString riderName, QString teamId,
                                          SupabaseLeagueEntryService service) {
  QPointer<QWidget> guard = context;
  const bool confirmed = co_await askToRemove(context, riderName);
  if (!confirmed || !guard) co_return false;
  // The window is taken before the call, so the result can still be shown if only `context`
  // disappears while the backend works.
  QPointer<QWidget> messenger = guard->window();
  try {
    co_await service.removeMember(teamId, riderId);
  } catch (...) {
    if (messenger) showSnackBar(messenger, failedText(std::current_exception()));
    co_return false;
  }
  if (messenger) showSnackBar(messenger, removedText(riderName));
  co_return true;
}

QCoro::Task<bool> confirmRemoveMember(QWidget* context, QString riderId, QString riderName, QString teamId) {
  return confirmRemoveMemberWith(context, std::move(riderId), std::move(riderName), std::move(teamId),
                                 SupabaseLeagueEntryService{});
}

}  // namespace qor
