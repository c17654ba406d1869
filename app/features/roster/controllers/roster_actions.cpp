/*
 * Runs the three roster writes as coroutines and shows their outcome on the calling widget. The
 * release leaves its write to the dialog and only reads the flag that comes back, while the two
 * role changes await the api here and turn an exception into an error bar and a false answer. Both
 * kinds of feedback hide the bar already showing, so a new message replaces the old one.
 */
#include "app/features/roster/controllers/roster_actions.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/roles/team_roles.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/roster/views/release_dialog.h"
#include "app/features/roster/services/roster_management_api.h"

#include <QPointer>

namespace qor {

void RosterActions::moment(QWidget* context, const QorMomentSpec& spec, const QString& line) {
  if (!context) return;
  hideSnackBar(context);
  QorMomentLine::show(context, spec, line);
}

void RosterActions::snack(QWidget* context, const QString& text) {
  if (!context) return;
  hideSnackBar(context);
  showErrorSnackBar(context, text);
}

QCoro::Task<bool> RosterActions::release(QWidget* context, RosterManagementApi& api, QString riderId,
                                         QString riderName, QString teamId) {
  // The widget can be destroyed while the dialog is open; the QPointer then reads null, where
  // `context` would dangle. The strings are copies held by the coroutine, but `api` is a reference
  // and must outlive the wait.
  QPointer<QWidget> view(context);
  const bool released = co_await showReleaseRiderDialog(context, api, riderId, riderName, teamId);
  if (released && view) moment(view, moment::farewell, riderName + QStringLiteral(" released: now a free agent"));
  co_return released;
}

QCoro::Task<bool> RosterActions::removeRole(QWidget* context, RosterManagementApi& api, QString riderId,
                                            QString riderName, QString role, QString teamId) {
  QPointer<QWidget> view(context);
  try {
    co_await api.removeRole(teamId, riderId, role);
  } catch (const std::exception& e) {
    // The failure ends here: the caller sees only false, so this bar is the one place where the
    // user learns the reason.
    if (view) snack(view, QStringLiteral("Could not change the role: ") + friendlyErrorText(e));
    co_return false;
  }
  if (view)
    moment(view, moment::roleRemoved, riderName + QStringLiteral(" is no longer ") + teamRoleLabel(role).toLower());
  co_return true;
}

QCoro::Task<bool> RosterActions::setCaptaincy(QWidget* context, RosterManagementApi& api, QString riderId,
                                              QString riderName, QString role, QString teamId) {
  QPointer<QWidget> view(context);
  try {
    co_await api.setCaptaincy(teamId, riderId, role);
  } catch (const std::exception& e) {
    if (view) snack(view, QStringLiteral("Could not change the captain: ") + friendlyErrorText(e));
    co_return false;
  }
  if (view) moment(view, moment::roleGivenStaff, riderName + QStringLiteral(" is ") + teamRoleLabel(role).toLower() +
                                                   QStringLiteral(" now"));
  co_return true;
}

}  // namespace qor
