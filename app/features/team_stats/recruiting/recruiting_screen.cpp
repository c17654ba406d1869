/*
 * Loads the recruiting data and sets up the page around it. loadRecruiting reads the overview
 * first, because both the staff check and the gap roles come from it, and only then asks for
 * ideas. The screen holds no data itself: it fills the options of a TeamStatsFrame, whose builder
 * makes a RecruitingBody for the scope it is given.
 */
#include "app/features/team_stats/recruiting/recruiting_screen.h"

#include "app/features/team_stats/models/role_coverage.h"
#include "app/features/team_stats/recruiting/recruiting_body.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace qor {

// The api pointer is used again after the first wait, so it must stay valid until the task has
// ended.
QCoro::Task<RecruitingData> loadRecruiting(TeamStatsApi* api, QString teamId, std::optional<QString> squadId) {
  RecruitingData data;
  data.overview = co_await api->overview(teamId, squadId);
  if (!data.overview.caps.staff) co_return data;
  QList<SquadRole> roles = gapRoles(roleCoverage(data.overview.riders), data.overview.nextRound);
  // Cuts from the end: of five gap roles the first three are asked for.
  if (roles.size() > kRecruitRolesAsked) roles.resize(kRecruitRolesAsked);
  if (roles.isEmpty()) {
    // Every role has a first choice or a back-up: nothing to ask the server for.
    data.ideas = RecruitIdeas{};
    co_return data;
  }
  data.ideas = co_await api->recruitIdeas(teamId, squadId, roles);
  data.ideasAsked = true;
  co_return data;
}

RecruitingScreen::RecruitingScreen(std::optional<QString> squadId, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("recruiting-screen"));
  TeamStatsFrame::Options o;
  o.title = QStringLiteral("Recruiting ideas");
  o.subtitle = [](const TeamStatsScope&) {
    return QStringLiteral("Built from the squad's gaps. Free agents, riders looking for a team, your watchlist and "
                          "your club.");
  };
  o.builder = [](QWidget* context, const TeamStatsScope& scope) -> QWidget* {
    return new RecruitingBody(scope, context);
  };
  o.squadId = std::move(squadId);
  o.showSwitcher = true;
  o.needsSquad = false;
  o.listKey = QStringLiteral("recruiting-list");
  frame_ = new TeamStatsFrame(std::move(o), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
}

}  // namespace qor
