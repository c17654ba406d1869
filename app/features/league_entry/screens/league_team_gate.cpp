/*
 * Decides whether a team page or the join-league screen fills this widget. The constructor shows a
 * choice at once from the remembered status; if there is none, it shows the page and starts a
 * read, whose answer may swap the page out through show().
 */
#include "app/features/league_entry/screens/league_team_gate.h"

#include "app/core/league/league_status_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/features/league_entry/screens/join_league_screen.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

namespace qor {

LeagueTeamGate::LeagueTeamGate(PageBuilder page, QWidget* parent) : QWidget(parent), page_(std::move(page)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  const auto& context = TeamContextService::instance().contextNotifier().value();
  // Without teamId_ nothing is read and show() cannot block, so these users get the page.
  if (context && context->isTeamStaff && !context->viewAsTeamId) teamId_ = context->teamId;
  std::optional<QString> known;
  if (teamId_) {
    const auto it = LeagueStatusCache::instance().known().constFind(*teamId_);
    if (it != LeagueStatusCache::instance().known().constEnd()) known = *it;
  }
  show(known);
  if (teamId_ && !known) startDetached(readStatus(this, *teamId_));
}

QCoro::Task<> LeagueTeamGate::readStatus(QPointer<LeagueTeamGate> self, QString teamId) {
  // The gate may be destroyed during the wait, so self is checked before use.
  const std::optional<QString> status = co_await LeagueStatusCache::instance().statusOf(teamId);
  if (self && status) self->show(status);
}

bool LeagueTeamGate::isBlocking() const {
  return blocking_;
}

void LeagueTeamGate::show(std::optional<QString> status) {
  status_ = std::move(status);
  const bool block = teamId_ && status_ && !LeagueStatus::inLeague(status_);
  // An unchanged decision keeps the current widget, so a page already in use is not rebuilt when
  // the read confirms it.
  if (shown_ && block == blocking_) return;
  if (shown_) {
    // deleteLater waits for the event loop; hiding first keeps the old and new widgets from
    // showing together.
    shown_->hide();
    shown_->deleteLater();
  }
  blocking_ = block;
  QWidget* next = nullptr;
  if (block) {
    next = new JoinLeagueScreen(SupabaseLeagueEntryService{});
    next->setObjectName(QStringLiteral("league-team-gate"));
  } else {
    next = page_ ? page_() : nullptr;
    // A missing builder or a null page still leaves a widget to show.
    if (!next) next = new QWidget;
  }
  layout()->addWidget(next);
  shown_ = next;
}

}  // namespace qor
