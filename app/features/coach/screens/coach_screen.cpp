/*
 * Decides what the coach page shows: a spinner, a message or the view of one team. The shared team
 * context drives it, and each change of that context, of the loading flag, of the selected team or
 * of the team names ends in rebuild(), which works out the page from the current state. shownTeam_
 * records which team the present view was built for; clearing it forces a new view the next time.
 * Contexts and names are loaded in coroutines that check the screen still exists after their wait.
 */
#include "app/features/coach/screens/coach_screen.h"

#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/coach/services/coach_teams.h"
#include "app/features/coach/views/coach_view.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace qor {

namespace {

const QString& permissionsFailed() {
  static const QString text =
      QStringLiteral("Your team permissions could not be loaded. Check your connection and try again.");
  return text;
}

}  // namespace

CoachScreen::CoachScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("coach-screen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { rebuild(); });
  if (!TeamContextService::instance().contextNotifier().value()) startDetached(loadContext(QPointer<CoachScreen>(this), false));
  rebuild();
}

// Uses self before the wait without a check, so it must be started with a live screen. The flag is
// cleared again before the last rebuild(), or a load that brought no context would leave the
// spinner up instead of the message with its retry.
QCoro::Task<> CoachScreen::loadContext(QPointer<CoachScreen> self, bool force) {
  self->contextLoading_ = true;
  self->rebuild();
  co_await TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = force});
  if (!self) co_return;
  self->contextLoading_ = false;
  self->rebuild();
}

// The old body goes through deleteLater() because the call often starts inside it: a tap on retry
// or a choice in the team menu has to return to a widget that still exists.
void CoachScreen::show(QWidget* body) {
  if (body_) body_->deleteLater();
  body_ = new QorPage(body, 1200, true);
  layout()->addWidget(body_);
}

void CoachScreen::rebuild() {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  // The spinner is only for a load with nothing to show yet. During a forced reload with a context
  // at hand, the page stays as it is.
  if (contextLoading_ && !context) {
    if (view_) view_ = nullptr;
    shownTeam_.clear();
    auto* holder = new QWidget;
    auto* l = new QVBoxLayout(holder);
    l->addWidget(new QorSpinner(46), 0, Qt::AlignCenter);
    show(holder);
    return;
  }
  auto retry = [this] { startDetached(loadContext(QPointer<CoachScreen>(this), true)); };
  if (!context) {
    shownTeam_.clear();
    show(coachEmpty(permissionsFailed(), retry));
    return;
  }
  const QStringList teams = coachTeams(*context);
  if (teams.isEmpty()) {
    shownTeam_.clear();
    // Capabilities that never arrived are a failure, not a refusal.
    show(context->capabilitiesLoaded ? coachEmpty(std::nullopt, {}) : coachEmpty(permissionsFailed(), retry));
    return;
  }
  // The choice holds only while the team is still in the list. With "b" selected and the teams now
  // "a" and "c", the page shows "a"; selected_ is kept, so "b" returns if the team does.
  const QString team = selected_ && teams.contains(*selected_) ? *selected_ : teams.first();
  if (teams.size() >= 2 && teams.join(u',') != lastNamed_.join(u',')) {
    // Noted before the load starts. nameTeams() calls rebuild() when it ends, and without this
    // record that call would ask for the same names again, without end.
    lastNamed_ = teams;
    startDetached(nameTeams(QPointer<CoachScreen>(this), teams));
  }
  // A context change that leaves the team the same stops here, so the view isn't replaced under
  // the reader.
  if (view_ && shownTeam_ == team) return;
  shownTeam_ = team;
  auto* view = new CoachView(team, teams, names_, [this](QString id) { selectTeam(id); });
  view->setObjectName(QStringLiteral("coach-view"));
  view_ = view;
  show(view);
}

void CoachScreen::selectTeam(const QString& teamId) {
  selected_ = teamId;
  rebuild();
}

QCoro::Task<> CoachScreen::nameTeams(QPointer<CoachScreen> self, QStringList teams) {
  const QHash<QString, QString> names = co_await loadTeamNames(teams);
  if (!self) co_return;
  self->names_ = names;
  // The menu takes the names when the view is next built.
  self->shownTeam_.clear();
  self->rebuild();
}

}  // namespace qor
