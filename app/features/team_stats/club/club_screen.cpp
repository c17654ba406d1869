/*
 * Runs the club page: it looks up the user's team, loads that team's club data and hands each
 * answer to a new ClubBody. rebuild() picks the view from resolved_ and teamId_, and once there is
 * a team the loader in loader_ calls fetch(). Writes and sheets run as detached coroutines that
 * hold the screen by QPointer, check it again after each wait and end in reload(). The ids of
 * running writes sit in busyMoves_ and busyLoans_; after success they also go into the landed
 * sets, which are emptied when a new answer is built.
 */
#include "app/features/team_stats/club/club_screen.h"

#include "app/core/errors/error_texts.h"
#include "lib/routing/route_push.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/team_stats/club/club_body.h"
#include "app/features/team_stats/club/squad_edit_sheet.h"
#include "app/features/team_stats/club/squad_move_sheet.h"
#include "app/features/team_stats/club/wtrl_link_sheet.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/state/team_stats_state.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kBack = 0xe5c4;

QCoro::Task<TeamSquadMoves> readMoves(TeamStatsApi* api, QString teamId) {
  co_return co_await api->teamSquadMoves(std::move(teamId));
}

// A failed Refresh fails the button's task, so it shows no tick.
QCoro::Task<> refreshClub(QPointer<ClubScreen> self) {
  // The screen can be destroyed while the button still holds this callback.
  if (!self) co_return;
  self->reload();
}

}  // namespace

// Reads run one after another because the moves read depends on the caps in the club answer. A
// failure of squads() or club() fails the whole load, while a failed moves read is settled and
// logged, leaving data.moves at its default. Users with neither the staff nor the manage cap cause
// no moves read at all.
QCoro::Task<ClubData> ClubScreen::fetch(TeamStatsApi* api, QString teamId) {
  ClubData data;
  data.squads = co_await api->squads(teamId);
  // The shell's club entries follow the number of squads.
  TeamStatsMemory::instance().learn(data.squads);
  data.overview = co_await api->club(teamId);
  if (data.overview.caps.staff || data.overview.caps.manage) {
    Settled<TeamSquadMoves> moves = co_await settle(readMoves(api, teamId));
    if (moves.failure) {
      // The page shows without the moves section.
      log(u"Club", QStringLiteral("squad moves read failed: ") + errorText(moves.failure));
    } else {
      data.moves = std::move(*moves.value);
    }
  }
  co_return data;
}

// A null api falls back to the shared instance. The layout behind stack_ has to exist before
// rebuild() runs, and rebuild() runs before resolve() so that the spinner stands there during the
// team lookup.
ClubScreen::ClubScreen(TeamStatsApi* api, QWidget* parent)
    : QWidget(parent), api_(api ? api : &TeamStatsApi::instance()) {
  using namespace ui;
  setObjectName(QStringLiteral("club-screen"));
  QPushButton* back =
      qorButton(QString(), QStringLiteral("club-back"), QorButtonKind::text, QorButtonTone::accent, kBack, 22);
  setPlainToolTip(back, QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QPushButton::clicked, this, [this] {
    routing::Router* router = routing::Router::of(this);
    if (router && router->canPop()) startDetached(router->pop());
  });
  // Hidden until showEvent() can ask the router whether there is a page to go back to.
  back->setVisible(false);
  back_ = back;
  auto* title = qorParagraph(QStringLiteral("Club"), QorType::titleStyle().font, &QorColors::textPrimary,
                             QStringLiteral("club-title"));
  title->setWordWrap(false);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Lists are not pulled down on the desktop: Refresh.
  QPointer<ClubScreen> self(this);
  QorRefreshButton* refresh =
      addRefreshAction(this, QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> { return refreshClub(self); }),
                       QStringLiteral("club-refresh"));
  auto* bar = new QorAppBar(Row{gap(QorSpace::s8), back, grow(title), refresh}.widget());

  auto* content = new QWidget;
  stack_ = new QVBoxLayout(content);
  stack_->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s24);
  stack_->setSpacing(0);
  auto* column = new QWidget;
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->addWidget(content);
  // The stretch takes up spare height, so short content stays at the top.
  columnLayout->addStretch(1);
  QScrollArea* list = seeThroughScroll(column);
  list->setObjectName(QStringLiteral("club-list"));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The width the grids switch at never moves with the scroll bar.
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_ = list;

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(bar);
  root->addWidget(new QorPage(list, 1200), 1);

  rebuild();
  // The team is looked up once: a later change of the user's team or
  // view-as team does not reach an open page.
  startDetached(resolve());
}

ClubScreen::~ClubScreen() = default;

// Checked on each show, since what can be popped may have changed in between; with no router the
// button stays hidden.
void ClubScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  routing::Router* router = routing::Router::of(this);
  back_->setVisible(router && router->canPop());
}

QCoro::Task<> ClubScreen::resolve() {
  return runResolve(QPointer<ClubScreen>(this), resolves_.take());
}

// Holds the screen by QPointer because it may be destroyed during the lookup. The ticket drops an
// answer that a newer resolve has overtaken. Both fields are set before rebuild() reads them, and
// the signal comes last, so listeners find the new view in place.
QCoro::Task<> ClubScreen::runResolve(QPointer<ClubScreen> self, LoadTicket ticket) {
  const std::optional<QString> team = co_await teamStatsTeamId();
  if (!self || !ticket.isNewest()) co_return;
  self->teamId_ = team;
  self->resolved_ = true;
  self->rebuild();
  Q_EMIT self->resolvedChanged();
}

// Swaps the view in stack_ for one of three: the spinner before the lookup ends, a text when there
// is no team, or the loader.
void ClubScreen::rebuild() {
  using namespace ui;
  if (shown_) {
    // deleteLater() frees the old view only once control is back in the event loop, so it is
    // hidden now to keep it from showing beside the new one.
    shown_->hide();
    shown_->deleteLater();
  }
  // Cleared along with its view, so reload() cannot reach a loader that is about to be deleted.
  loader_ = nullptr;
  QWidget* view = nullptr;
  if (!resolved_) {
    auto* spinner = new QorSpinner(28);
    spinner->setObjectName(QStringLiteral("club-resolving"));
    view = Column{padding(QorSpace::s24), align(spinner, Qt::AlignHCenter)}.widget();
  } else if (!teamId_) {
    auto* text = qorParagraph(QStringLiteral("Join or create a team to see its club page."), QorType::bodyStyle().font,
                              &QorColors::textMuted, QStringLiteral("club-no-team"));
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view = Column{padding(QorSpace::s24), text}.widget();
  } else {
    // Copied into locals so that the fetch callback does not depend on the screen being alive.
    TeamStatsApi* api = api_;
    const QString team = *teamId_;
    QPointer<ClubScreen> self(this);
    loader_ = new TaLoader<ClubData>([api, team] { return fetch(api, team); },
                                     [self](QWidget*, const ClubData& data, TaLoader<ClubData>::Reload) -> QWidget* {
                                       if (!self) return nullptr;
                                       // A fresh answer ends the writes that waited for it.
                                       if (self->loader_ && !self->loader_->loadRunning()) self->endLandedWrites();
                                       return new ClubBody(self, data);
                                     },
                                     QStringLiteral("the club"), QStringLiteral("club-loader"));
    view = loader_;
  }
  shown_ = view;
  stack_->addWidget(view);
}

// Does nothing while the spinner or the no-team text is up, as there is no loader then.
void ClubScreen::reload() {
  if (loader_) loader_->reload();
}

// Frees only ids whose write succeeded; a write still waiting for its reply stays busy through
// someone else's reload. It runs before the new ClubBody is made, so that body starts from the
// cleaned sets.
void ClubScreen::endLandedWrites() {
  if (landedMoves_.isEmpty() && landedLoans_.isEmpty()) return;
  for (const QString& id : std::as_const(landedMoves_)) busyMoves_.remove(id);
  for (const QString& id : std::as_const(landedLoans_)) busyLoans_.remove(id);
  landedMoves_.clear();
  landedLoans_.clear();
}

// A second tap on the same move is ignored while its id is busy, so one move has at most one
// withdrawal running from this screen.
void ClubScreen::withdraw(const QString& moveId) {
  if (!teamId_ || busyMoves_.contains(moveId)) return;
  startDetached(runWithdraw(QPointer<ClubScreen>(this), *teamId_, moveId));
}

void ClubScreen::endLoan(const QString& riderId) {
  if (!teamId_ || busyLoans_.contains(riderId)) return;
  startDetached(runEndLoan(QPointer<ClubScreen>(this), *teamId_, riderId));
}

// The ids are taken by value because the caller's references may be gone by the time the reply
// arrives. The move is marked busy before the request goes out. Success and failure then part
// ways: success keeps the mark until endLandedWrites(), failure lifts it at once.
QCoro::Task<> ClubScreen::runWithdraw(QPointer<ClubScreen> self, QString teamId, QString moveId) {
  self->busyMoves_.insert(moveId);
  Q_EMIT self->busyChanged();
  const Settled<void> done = co_await settle(self->api_->withdrawMove(moveId));
  if (!self || !self->stillFor(teamId)) co_return;
  if (!done.failure) {
    // The button stays off until the reload shows what the write changed.
    self->landedMoves_.insert(moveId);
    self->reload();
    co_return;
  }
  // No reload follows a failure, so the mark is removed here and the signal lets the button come
  // back for another try.
  self->busyMoves_.remove(moveId);
  Q_EMIT self->busyChanged();
  log(u"Club", QStringLiteral("withdraw failed: ") + errorText(done.failure));
  showSnackBar(self, friendlyErrorText(done.failure));
}

// Follows the same steps as runWithdraw(), but keyed by rider id, which together with the team is
// what the endLoan() request takes.
QCoro::Task<> ClubScreen::runEndLoan(QPointer<ClubScreen> self, QString teamId, QString riderId) {
  self->busyLoans_.insert(riderId);
  Q_EMIT self->busyChanged();
  const Settled<void> done = co_await settle(self->api_->endLoan(teamId, riderId));
  if (!self || !self->stillFor(teamId)) co_return;
  if (!done.failure) {
    // The button stays off until the reload shows what the write changed.
    self->landedLoans_.insert(riderId);
    self->reload();
    co_return;
  }
  self->busyLoans_.remove(riderId);
  Q_EMIT self->busyChanged();
  log(u"Club", QStringLiteral("ending a loan failed: ") + errorText(done.failure));
  showSnackBar(self, friendlyErrorText(done.failure));
}

// Shared tail of the three sheets. It owns the sheet's task and waits for it; an empty result and
// false both fail the test against true. The team is the one held when the sheet opened, so a save
// for another team does not reload this page.
QCoro::Task<> ClubScreen::runSheet(QPointer<ClubScreen> self, QString teamId, QCoro::Task<std::optional<bool>> sheet) {
  const std::optional<bool> saved = co_await std::move(sheet);
  // Only a sheet that saved reloads; a dismissal changes nothing.
  if (self && saved == true && self->stillFor(teamId)) self->reload();
}

void ClubScreen::openEditSheet(const ClubData& data, std::optional<Squad> squad) {
  if (!teamId_) return;
  startDetached(
      runSheet(QPointer<ClubScreen>(this), *teamId_, showSquadEditSheet(this, data.squads, std::move(squad), api_)));
}

void ClubScreen::openLinkSheet(const ClubData& data, Squad squad) {
  if (!teamId_) return;
  startDetached(
      runSheet(QPointer<ClubScreen>(this), *teamId_, showLinkWtrlSheet(this, std::move(squad), data.squads, api_)));
}

// Gathers the sheet's inputs up front, with the team and starting round as they stand at opening;
// a reload while the sheet is open does not change them.
void ClubScreen::openMoveSheet(const ClubData& data, ClubMoveStart start) {
  if (!teamId_) return;
  SquadMoveSheetInputs inputs;
  inputs.teamId = *teamId_;
  inputs.squads = data.squads;
  inputs.riderId = std::move(start.riderId);
  inputs.riderName = std::move(start.riderName);
  inputs.toSquad = std::move(start.toSquad);
  inputs.fromRound = data.fromRound();
  startDetached(runSheet(QPointer<ClubScreen>(this), *teamId_, showSquadMoveSheet(this, std::move(inputs), api_)));
}

void ClubScreen::openRoute(const QString& location) {
  startDetached(pushRouteLogged(routing::Router::of(this), location, QStringLiteral("Club")));
}

}  // namespace qor
