/*
 * Sets up a frame whose body is a loader: the builder takes the frame's scope, the loader runs
 * loadOverview for its team and squad, and the result goes into a TeamStatsOverviewView. The
 * screen itself keeps nothing but the frame.
 */
#include "app/features/team_stats/overview/overview_screen.h"

#include "app/features/team_stats/overview/overview_load.h"
#include "app/features/team_stats/overview/overview_view.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "lib/base/clock.h"

#include <QVBoxLayout>

namespace qor {

TeamStatsScreen::TeamStatsScreen(std::optional<QString> squadId, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("team-stats-screen"));
  TeamStatsFrame::Options o;
  o.title = QStringLiteral("Team stats");
  o.subtitle = [](const TeamStatsScope&) {
    return QStringLiteral("What the squad is good at, where it is thin, and who could fill the gap.");
  };
  o.builder = [](QWidget* context, const TeamStatsScope& scope) -> QWidget* {
    TeamStatsApi* api = scope.api;
    const QString teamId = scope.teamId;
    // With no squad chosen the id stays empty, and loadOverview then leaves out the standings
    // read.
    const std::optional<QString> squadId = scope.squad ? std::optional<QString>(scope.squad->id) : std::nullopt;
    // Ages count from the moment this squad's body was made.
    const QDateTime now = clock().nowDateTime();
    // Captures copies because the load can run after the builder has returned, when the scope
    // reference may no longer be valid. The api pointer is copied bare, so its object must outlive
    // the load.
    auto load = [api, teamId, squadId] { return loadOverview(api, teamId, squadId); };
    auto build = [scope, now](QWidget* host, const OverviewData& data, std::function<void()>) -> QWidget* {
      return new TeamStatsOverviewView(scope, data, now, host);
    };
    return new TaLoader<OverviewData>(load, build, QStringLiteral("team stats"), QStringLiteral("team-stats-loader"),
                                      context);
  };
  o.squadId = std::move(squadId);
  o.showSwitcher = true;
  o.needsSquad = false;
  o.listKey = QStringLiteral("team-stats-page");
  frame_ = new TeamStatsFrame(std::move(o), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
}

}  // namespace qor
