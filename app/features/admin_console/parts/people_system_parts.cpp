/*
 * Fills the admin console's registry with one factory per part, filed under a section name and a
 * part name. The factories capture nothing; what a view needs comes from the context passed in
 * when the part is built, or from a global function. Nothing is loaded or shown by the installing
 * itself.
 */
#include "app/features/admin_console/parts/people_system_parts.h"

#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/console/admin_home_view.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/parts/audit_view.h"
#include "app/features/admin_console/parts/flags_jobs_views.h"
#include "app/features/admin_console/parts/moderation_views.h"
#include "app/features/admin_console/parts/people_queues_view.h"
#include "app/features/admin_console/parts/users_tab.h"

namespace qor {

void installAdminPeopleSystemParts() {
  // The riders state hangs on the refresh notifier, not on the tab, so search text, scope and the
  // loaded list survive when the tab is built again with the same notifier.
  installAdminConsolePart(QStringLiteral("people"), QStringLiteral("riders"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminUsersTab(AdminRidersState::of(c.refresh));
  });
  // Uses the same summary loader as the Teams requests part below, so both read their counts from
  // one source.
  installAdminConsolePart(QStringLiteral("people"), QStringLiteral("queues"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminPeopleQueuesView(c.refresh, c.leagueAdmin, &loadHomeSummary);
  });
  // The support role is asked each time the part is built, not at installation, when the user's
  // roles may differ.
  installAdminConsolePart(QStringLiteral("people"), QStringLiteral("privacy"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminPrivacyView(c.refresh, adminIsSupportAdmin(), c.leagueAdmin);
  });
  installAdminConsolePart(QStringLiteral("teams"), QStringLiteral("requests"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminTeamRequestsView(c.refresh, &loadHomeSummary);
  });
  installAdminConsolePart(QStringLiteral("zrl"), QStringLiteral("keys"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminCallKeysView(c.refresh);
  });
  installAdminConsolePart(QStringLiteral("moderation"), QStringLiteral("bans"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminBansView(c.refresh);
  });
  installAdminConsolePart(QStringLiteral("system"), QStringLiteral("switches"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminFlagsView(c.refresh, c.leagueAdmin);
  });
  installAdminConsolePart(QStringLiteral("system"), QStringLiteral("jobs"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminJobsView(c.refresh, c.leagueAdmin);
  });
  // The full log is the league admins': the backend refuses it to others.
  installAdminConsolePart(QStringLiteral("system"), QStringLiteral("audit"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminAuditView(c.refresh);
  });
}

}  // namespace qor
