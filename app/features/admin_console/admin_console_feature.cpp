#include "app/core/feature/feature_registry.h"
#include "app/core/moderation/admin_console_flows.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/features/admin_console/assist/admin_assist_install.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/ops/admin_announcements.h"
#include "app/features/admin_console/ops/admin_honours_tools.h"
#include "app/features/admin_console/ops/admin_ops_views.h"
#include "app/features/admin_console/ops/admin_zrl_entry.h"
#include "app/features/admin_console/parts/people_system_parts.h"
#include "app/features/admin_console/playbooks/admin_playbooks.h"
#include "app/features/admin_console/screens/admin_screen.h"
#include "app/features/admin_console/tabs/admin_tabs_install.h"

namespace qor {

namespace {

QCoro::Task<> setSupport(QString riderId, bool on, QString reason) {
  co_await AdminConsoleApi::instance().setSupportRole(riderId, on, reason);
}
// The reset look is a write of the team's badge: the badge cache reads it
// again at once, as a team's own save does, so no page of this window draws
// the new name beside the old crest until the cache's next timed reload.
QCoro::Task<> resetLook(QString teamId, QString reason) {
  co_await AdminConsoleApi::instance().resetTeamIdentity(teamId, reason);
  co_await TeamBadgeCache::instance().refresh();
}
QCoro::Task<> dissolve(QString teamId, QString reason) {
  co_await AdminConsoleApi::instance().dissolveTeam(teamId, reason);
}

QCoro::Task<bool> supportRoleFlow(QWidget* context, QString riderId, QString name, bool on) {
  std::function<QCoro::Task<>(QString)> action = [riderId, on](QString reason) {
    return setSupport(riderId, on, reason);
  };
  // Taking the role away ends their Assist access at once: asked in the error colour.
  AdminActionOptions options{.destructive = !on};
  const QString confirm = on ? QStringLiteral("Make support admin") : QStringLiteral("Take away");
  const QString done = on ? QStringLiteral("Support role given") : QStringLiteral("Support role taken away");
  const QString message = on ? QStringLiteral("They can use Assist in the admin console (help riders and team owners) "
                                              "and see bans, call keys and the Assist log. Not seasons, results, roles "
                                              "or bans.")
                             : QString(name + QStringLiteral(" can no longer use Assist."));
  const QString title = on ? QString(QStringLiteral("Make ") + name + QStringLiteral(" a support admin?"))
                           : QStringLiteral("Take the support role away?");
  co_return co_await runLoggedAdminAction(context, std::move(action), confirm, done, message, title,
                                          std::move(options));
}

// The options are named before the await: GCC 12 destroys twice an
// aggregate built from a braced list (`{.destructive = ...}`) in a statement that
// co_awaits, and the class result of a `?:` there (texts made by a call or
// a `+` are safe).
QCoro::Task<bool> resetLookFlow(QWidget* context, QString teamId, QString name) {
  std::function<QCoro::Task<>(QString)> action = [teamId](QString reason) { return resetLook(teamId, reason); };
  AdminActionOptions options{.destructive = true};
  const QString message = QStringLiteral(
      "The name, crest and kit go back to safe defaults (for an offensive or broken look). The owner can design it "
      "again.");
  const QString title = QStringLiteral("Reset the look of ") + name + QStringLiteral("?");
  const QString confirm = QStringLiteral("Reset look");
  const QString done = QStringLiteral("Look reset");
  co_return co_await runLoggedAdminAction(context, std::move(action), confirm, done, message, title,
                                          std::move(options));
}

QCoro::Task<bool> dissolveFlow(QWidget* context, QString teamId, QString name) {
  std::function<QCoro::Task<>(QString)> action = [teamId](QString reason) { return dissolve(teamId, reason); };
  AdminActionOptions options{.destructive = true};
  const QString message = QStringLiteral(
      "Its riders become free agents and the treasury is shared out, as when an owner dissolves their team. The team "
      "is kept as dissolved (not deleted). The owner gets a Mail. This cannot be undone from the app.");
  const QString title = QStringLiteral("Dissolve ") + name + QStringLiteral("?");
  const QString confirm = QStringLiteral("Dissolve");
  const QString done = QStringLiteral("Team dissolved");
  co_return co_await runLoggedAdminAction(context, std::move(action), confirm, done, message, title,
                                          std::move(options));
}

}  // namespace

// The admin console at "/admin" (league staff): its sections and parts,
// its home, search and logged actions. It also gives the user and team
// sheets their console flows: the support role, the look reset and the
// dissolve here, assisting, merging and erasing with the assist parts.
void installAdminConsoleFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("AdminScreen"), [](const ScreenRequest& request) -> QWidget* {
    std::optional<QString> tab = request.text(QStringLiteral("tab"));
    if (tab && tab->isEmpty()) tab.reset();
    return new AdminScreen(std::move(tab));
  });
  installAdminOpsParts();
  installAdminAnnouncements();
  installAdminHonoursTools();
  installAdminZrlEntry();
  installAdminPlaybooks();
  AdminConsoleFlows flows = AdminConsoleFlows::installed();
  flows.supportRole = &supportRoleFlow;
  flows.resetTeamLook = &resetLookFlow;
  flows.dissolveTeam = &dissolveFlow;
  AdminConsoleFlows::install(std::move(flows));
  installAdminPeopleSystemParts();
  installAdminAssistParts();
  installAdminTabsParts();
}

}  // namespace qor
