/*
 * Hands installAdminConsolePart one builder per console part, keyed by section and part name, and
 * creates no widget while doing so. Each builder returns a widget for the AdminPartContext it is
 * called with, so a part sees the context of that call and nothing kept from the install. The news
 * builder also picks its result by that context.
 */
#include "app/features/admin_console/tabs/admin_tabs_install.h"

#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/tabs/economy_tab.h"
#include "app/features/admin_console/tabs/news_tab.h"
#include "app/features/admin_console/tabs/settings_tab.h"
#include "app/features/admin_console/tabs/tasks_tab.h"
#include "app/features/admin_console/tabs/teams_tab.h"
#include "app/features/admin/admin_api.h"

#include <QVBoxLayout>

namespace qor {

void installAdminTabsParts() {
  installAdminConsolePart(QStringLiteral("teams"), QStringLiteral("teams"),
                          [](const AdminPartContext& c) -> QWidget* { return new TeamsTab(c); });
  installAdminConsolePart(QStringLiteral("system"), QStringLiteral("tasks"), [](const AdminPartContext& c) -> QWidget* {
    // The tracker's sync strip above the board of its tasks.
    auto* holder = new QWidget;
    // The layout sits on the holder, so both widgets added below become its children and are
    // deleted with it.
    auto* l = new QVBoxLayout(holder);
    l->setContentsMargins(20, 8, 20, 0);
    l->addWidget(new PlaneOverview);
    // Stretch 1 gives the board all the spare height, while the strip above, with stretch 0, keeps
    // to its own.
    l->addWidget(new TasksTab(c), 1);
    return holder;
  });
  installAdminConsolePart(QStringLiteral("system"), QStringLiteral("settings"),
                          [](const AdminPartContext& c) -> QWidget* { return new SettingsTab(c); });
  installAdminConsolePart(QStringLiteral("system"), QStringLiteral("economy"),
                          [](const AdminPartContext& c) -> QWidget* { return new EconomyTab(c); });
  installAdminConsolePart(QStringLiteral("system"), QStringLiteral("analytics"),
                          [](const AdminPartContext&) -> QWidget* { return buildAnalyticsView(); });
  installAdminConsolePart(QStringLiteral("comms"), QStringLiteral("news"), [](const AdminPartContext& c) -> QWidget* {
    // Checked at each build, before NewsTab is constructed: support-only staff get the notice in
    // its place.
    if (!c.staffNotOnlySupport)
      return adminOnlyNotice(
          QStringLiteral("News and banners are for Qorvane Dizuro staff (support admins help riders and teams)."));
    return new NewsTab(c);
  });
  installAdminConsolePart(QStringLiteral("seasons"), QStringLiteral("money"),
                          [](const AdminPartContext& c) -> QWidget* { return buildSeasonMoneyView(c); });
}

}  // namespace qor
