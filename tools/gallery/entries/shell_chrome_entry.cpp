// The shell's controls for league staff and its moving parts: the wide admin
// sidebar with the view-as controls, the season bar and a viewed team, the
// narrow sidebar while viewing as a rider, the view-as controls on their own
// a top tab row with more tabs than fit (faded at its end) and the splash.
#include "tools/gallery/gallery_registry.h"

#include "app/core/league/season_progress_loader.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/team/team_context_service.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/shell/shell_sidebar.h"
#include "app/core/shell/shell_view_as.h"
#include "app/core/shell/splash_screen.h"
#include "lib/ui/layout/layout_builder.h"

#include <QApplication>

namespace qor::gallery {
namespace {

TeamContext staff() {
  TeamContext c;
  c.riderId = QStringLiteral("u1");
  c.teamId = QStringLiteral("t1");
  c.displayName = QStringLiteral("Mara Voss");
  c.capabilitiesLoaded = true;
  c.isLeagueStaff = true;
  c.isLeagueAdmin = true;
  return c;
}

// A sidebar at its own width at the left of the picture.
QWidget* atLeft(ShellSidebar* sidebar) {
  sidebar->setFixedWidth(ShellSidebar::formWidth(sidebar->isExtended()));
  auto* host = new QWidget;
  ui::Row{sidebar, ui::Stretch{}}.into(host);
  return host;
}

// Puts the league-staff state in place for one picture and takes it away
// when the picture's widget goes.
QWidget* withStaff(QWidget* (*build)(), bool viewTeam, bool asRider) {
  TeamContext c = staff();
  if (viewTeam) c = c.viewAs(QStringLiteral("t7"), QStringLiteral("Alpine Rouleurs"));
  TeamContextService::instance().contextNotifier().setValue(c);
  viewAsRider().setValue(asRider);
  SeasonProgress progress;
  progress.title = QStringLiteral("Season 3");
  progress.totalStages = 12;
  progress.currentStage = 5;
  progress.phase = LeagueSeasonPhase::inPlay;
  progress.isEmpty = false;
  seasonProgressNotifier().setValue(progress);
  QWidget* widget = build();
  QObject::connect(widget, &QObject::destroyed, qApp, [] {
    viewAsRider().setValue(false);
    TeamContextService::instance().contextNotifier().setValue(std::nullopt);
    seasonProgressNotifier().setValue(SeasonProgress::empty());
  });
  return widget;
}

const GalleryRegistration adminSidebar{
    QStringLiteral("shell-sidebar-admin"),
    [] {
      return withStaff([] { return atLeft(new ShellSidebar(AppMode::admin, true, QStringLiteral("/admin"), {})); },
                       true, false);
    },
    820};

const GalleryRegistration narrowViewing{
    QStringLiteral("shell-sidebar-narrow-viewing"),
    [] {
      return withStaff([] { return atLeft(new ShellSidebar(AppMode::manager, false, QStringLiteral("/"), {})); }, false,
                       true);
    },
    560};

const GalleryRegistration viewAs{QStringLiteral("shell-view-as"),
                                 [] {
                                   return withStaff(
                                       [] {
                                         auto* host = new QWidget;
                                         ui::Column{ui::padding(16), ui::gap(8), new ViewAsRiderToggle({}),
                                                    new ViewAsTeamPicker, ui::Stretch{}}
                                             .into(host);
                                         return host;
                                       },
                                       true, false);
                                 },
                                 140};

const GalleryRegistration overflowingTabs{
    QStringLiteral("shell-tab-bar-overflow"),
    [] {
      QStringList labels;
      for (const char* l : {"Overview", "Jerseys", "Teams", "History", "Riders", "Stages", "Sprints", "Climbs",
                            "Awards", "Records", "Archive"})
        labels << QString::fromLatin1(l);
      return static_cast<QWidget*>(new ShellTopTabBar(labels, 1, false, {}));
    },
    48};

// The waiting page while an e-mail link is checked.
const GalleryRegistration splash{
    QStringLiteral("splash-screen"),
    [] { return static_cast<QWidget*>(new SplashScreen(QStringLiteral("Verifying your link\u2026"))); }, 360};

}  // namespace
}  // namespace qor::gallery
