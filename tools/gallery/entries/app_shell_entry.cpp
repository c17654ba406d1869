// The app shell and its parts: the whole shell around a placeholder page (its
// navigation form follows the picture's width), wide and with its sidebar
// collapsed, the sidebar wide and narrow,
// the rail, the phone bar, the banners and the connection banner.
#include "tools/gallery/gallery_registry.h"

#include "app/core/shell/admin_tabs.h"
#include "app/core/routing/app_router.h"
#include "app/core/backend/connection_status.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/core/shell/app_shell.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/shell/shell_banners.h"
#include "app/core/shell/shell_bars.h"
#include "app/core/shell/shell_services.h"
#include "app/core/shell/shell_sidebar.h"
#include "app/core/shell/connection_banner.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/list/table_row.h"
#include "lib/ui/reduce_motion.h"

#include <QApplication>
#include <QVBoxLayout>

namespace qor::gallery {
namespace {

// A router with the app's table, owned by the view it shows.
QWidget* shellAt(const QString& location) {
  AppShell::setStartServicesForTesting(false);
  AppRouterOptions options;
  options.inputs.signedIn = [] { return true; };
  options.inputs.home = [] { return QStringLiteral("/"); };
  options.inputs.status = [] { return OnboardingStatus::done; };
  options.inputs.loading = [] { return false; };
  options.initialLocation = location;
  options.noTransition = true;
  auto router = makeAppRouter(std::move(options));
  auto* view = new routing::RouterView(router.get());
  router.release()->setParent(view);
  return view;
}

const QStringList kBar = {"/", "/my-team", "/calendar", "/peloton", "/mail"};

// The whole shell with its sidebar collapsed, in the staff console and short
// enough for the list to scroll: the thin bar lies beside the entries, which
// keep to the column's centre line (at 800 px the rail does the same).
QWidget* collapsedShell() {
  TeamContext staff;
  staff.riderId = QStringLiteral("u1");
  staff.teamId = QStringLiteral("t1");
  staff.displayName = QStringLiteral("Mara Voss");
  staff.capabilitiesLoaded = true;
  staff.isLeagueStaff = true;
  TeamContextService::instance().contextNotifier().setValue(staff);
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  QWidget* view = shellAt(QStringLiteral("/admin?tab=seasons"));
  QApplication::processEvents();
  if (auto* shell = view->findChild<AppShell*>()) shell->toggleSidebar();
  QObject::connect(view, &QObject::destroyed, qApp, [view] {
    // The shell goes first, so that it does not follow the reset while its page goes.
    for (AppShell* shell : view->findChildren<AppShell*>()) delete shell;
    TeamContextService::instance().contextNotifier().setValue(std::nullopt);
    AppModeService::instance().mode().setValue(AppMode::manager);
    adminShownTab().setValue(QStringLiteral("home"));
    setPlatformReduceMotionForTesting(std::nullopt);
  });
  return view;
}

// Puts back the app-wide state a picture set up (a mail count, maintenance)
// when its widget goes, so the pictures after it, in either palette, start
// from the same state: the whole shell rendered after the sidebar and the
// banners showed their mail count and maintenance banner in one palette only.
QWidget* restoringOnDestroy(QWidget* widget) {
  QObject::connect(widget, &QObject::destroyed, qApp, [] {
    ShellMailBadge::instance().setUnreadTotal(0);
    LeagueSettingsService::instance().settings().setValue(LeagueSettings{});
  });
  return widget;
}

const GalleryRegistration shell{QStringLiteral("app-shell"), [] { return shellAt(QStringLiteral("/standings")); }, 640};
const GalleryRegistration shellCollapsed{QStringLiteral("app-shell-collapsed"), collapsedShell, 420};
const GalleryRegistration sidebarWide{QStringLiteral("shell-sidebar-wide"),
                                      [] {
                                        ShellMailBadge::instance().setUnreadTotal(3);
                                        return restoringOnDestroy(new ShellSidebar(
                                            AppMode::manager, true, QStringLiteral("/calendar"), {}));
                                      },
                                      720};
const GalleryRegistration sidebarNarrow{
    QStringLiteral("shell-sidebar-narrow"),
    [] { return new ShellSidebar(AppMode::league, false, QStringLiteral("/standings"), {}); }, 560};
const GalleryRegistration rail{QStringLiteral("shell-rail"),
                               [] { return new ShellRail(AppMode::manager, kBar, QStringLiteral("/mail"), {}); }, 560};
const GalleryRegistration phoneBar{QStringLiteral("shell-phone-bar"),
                                   [] {
                                     ShellMailBadge::instance().setUnreadTotal(12);
                                     return restoringOnDestroy(
                                         new ShellPhoneBar(AppMode::manager, kBar, QStringLiteral("/"), {}));
                                   },
                                   64};
const GalleryRegistration banners{
    QStringLiteral("shell-banners"), [] {
      LeagueSettings settings;
      settings.maintenanceMode = true;
      LeagueSettingsService::instance().settings().setValue(settings);
      auto* host = new QWidget;
      auto* offline = new ConnectionBanner;
      offline->show();
      ui::Column{offline, new ShellBanners,
                 new ShellTopTabBar({"Overview", "Jerseys", "Teams", "History"}, 1, false, {}), ui::Stretch{}}
          .into(host);
      return restoringOnDestroy(host);
    }};

// Riders by points: the rank and points always, the team and the nation while they fit.
const GalleryRegistration table{
    QStringLiteral("adaptive-table"),
    [] {
      auto column = [](QString label, std::optional<int> width, int priority, Qt::Alignment align = Qt::AlignLeft) {
        AdaptiveColumn c;
        c.label = std::move(label);
        c.width = width;
        c.priority = priority;
        c.alignment = align;
        return c;
      };
      auto* t = new AdaptiveTable({column("#", 44, 0), column("Rider", std::nullopt, 0), column("Team", 180, 1),
                                   column("Nation", 120, 2), column("Points", 80, 0, Qt::AlignRight)});
      static const QStringList names = {"Ana Ruiz", "Jan van Dam", "Lena Kowal", "Tom Berg", "Sara Lind"};
      t->setRows(
          5,
          [](int r) {
            return QStringList{QString::number(r + 1), names[r], "Team Qor", "NL", QString::number(420 - r * 37)};
          },
          [](int r) {
            return std::make_unique<ui::TableRow>(QStringList{names[r], QString::number(420 - r * 37)});
          });
      return t;
    },
    320};

}  // namespace
}  // namespace qor::gallery
