/*
 * Loads the user's pending question and the team's join status, shows a card for each and carries
 * out what the cards ask for. A change of team or of the status cache starts runReload(), whose
 * results pass through applyLoaded() into rebuild(). A card callback goes through act() to
 * runAct(), which on success invalidates the cache and so triggers the next reload. The cards are
 * recreated on each rebuild, so lasting state such as `accepted_` and `busy_` is kept in the
 * section. Both coroutines are static and hold the section through a QPointer, because it may be
 * destroyed while they wait.
 */
#include "app/features/league_entry/views/league_entry_section.h"

#include "app/core/feedback/qor_moment_line.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/league_entry/models/league_entry_approved_moment.h"
#include "app/features/league_entry/views/join_league_card_view.h"
#include "app/features/league_entry/views/league_join_ask_card_view.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QVBoxLayout>

namespace qor {

namespace {

// The texts the coroutines below need, made outside them (GCC 12
// miscompiles QStringLiteral inside a coroutine body).
QString actionFailedText(const std::exception_ptr& error) {
  return leagueEntryErrorText(error);
}

QCoro::Task<std::optional<LeagueJoinAsk>> readAsk(SupabaseLeagueEntryService service) {
  std::optional<LeagueJoinAsk> ask;
  try {
    ask = co_await service.myAsk();
  } catch (...) {
    // A failed read becomes an empty result, so the other read still runs and its card can appear.
    ask.reset();
  }
  co_return ask;
}

QCoro::Task<std::optional<LeagueJoinStatus>> readStatus(SupabaseLeagueEntryService service, QString teamId) {
  std::optional<LeagueJoinStatus> status;
  try {
    const bool outside = co_await LeagueStatusCache::instance().isOutside(teamId);
    // The status is fetched only for a team outside the League; otherwise the result stays empty
    // and no request card is shown.
    if (outside) status = co_await service.status(teamId);
  } catch (...) {
    status.reset();
  }
  co_return status;
}

}  // namespace

LeagueEntrySection::LeagueEntrySection(SupabaseLeagueEntryService service, OutsideCallback onOutside, int spacing,
                                       QWidget* parent)
    : QWidget(parent), service_(service), onOutside_(std::move(onOutside)), spacing_(spacing) {
  setObjectName(QStringLiteral("league-entry-section"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { onContext(); });
  connect(&LeagueStatusCache::instance().revision(), &Notifier::changed, this, [this] { reload(); });
  // The cards read their colours when they are built, so a theme change needs new cards but no new
  // data.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
  onContext();
}

void LeagueEntrySection::onContext() {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  const std::optional<QString> teamId = context ? context->ownTeamId() : std::nullopt;
  // An unchanged team is not loaded again unless nothing is held at all, as on the first call or
  // after reads that gave nothing.
  if (teamId != teamId_ || (!status_ && !ask_)) {
    teamId_ = teamId;
    reload();
  }
}

void LeagueEntrySection::reload() {
  // Taking a ticket makes the loads before it outdated, including when the new one has no team to
  // load.
  startDetached(runReload(this, loads_.take(), teamId_, service_));
}

QCoro::Task<> LeagueEntrySection::runReload(QPointer<LeagueEntrySection> self, LoadTicket ticket,
                                            std::optional<QString> teamId, SupabaseLeagueEntryService service) {
  if (!teamId) {
    // With no team the section is cleared only if it was showing something, which spares a
    // needless rebuild and callback.
    if (self && (self->status_ || self->ask_)) self->applyLoaded(std::nullopt, std::nullopt);
    co_return;
  }
  std::optional<LeagueJoinAsk> ask = co_await readAsk(service);
  std::optional<LeagueJoinStatus> status = co_await readStatus(service, *teamId);
  // Checked after both reads, since either may outlast the section or be overtaken. If load A
  // starts before load B but finishes after it, A's ticket is no longer the newest and its results
  // are dropped.
  if (!self || !ticket.isNewest()) co_return;
  self->applyLoaded(std::move(ask), std::move(status));
}

void LeagueEntrySection::applyLoaded(std::optional<LeagueJoinAsk> ask, std::optional<LeagueJoinStatus> status) {
  // An empty status reports false, so a failed read looks the same to the callback as a team in
  // the League.
  if (onOutside_) onOutside_(status && !status->inLeague());
  ask_ = std::move(ask);
  status_ = std::move(status);
  rebuild();
  // Runs on every load that finds an approved join, so it relies on the ledger to keep the moment
  // from repeating.
  if (status_ && status_->isApprovedJoin())
    startDetached(MomentLedger::instance().requestBig(leagueEntryApprovedMoment(*status_)));
}

void LeagueEntrySection::rebuild() {
  if (content_) {
    // Deletion waits for the event loop because a rebuild can start from within the old content.
    // Hiding it first keeps it from taking up layout space beside the new content until then.
    content_->hide();
    content_->deleteLater();
  }
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  bool any = false;
  if (ask_) {
    column->addWidget(new LeagueJoinAskCardView(*ask_, busy_, [this](bool confirm) { answer(confirm); }));
    any = true;
  }
  if (status_ && !status_->inLeague()) {
    JoinLeagueCardView::Actions actions;
    actions.acceptedChanged = [this](bool accepted) { setAccepted(accepted); };
    actions.request = [this] { request(); };
    actions.withdraw = [this] { withdraw(); };
    actions.navigate = [this](QString route) { navigate(route); };
    column->addWidget(new JoinLeagueCardView(*status_, accepted_, busy_, std::move(actions)));
    any = true;
  }
  // With nothing to show the section is an empty column that takes no room.
  layout()->setContentsMargins(0, 0, 0, any ? spacing_ : 0);
  layout()->addWidget(content);
  content_ = content;
}

void LeagueEntrySection::setAccepted(bool accepted) {
  // Kept only in the section; the value reaches the service when the request is sent.
  accepted_ = accepted;
  rebuild();
}

void LeagueEntrySection::navigate(const QString& route) {
  if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(route));
}

void LeagueEntrySection::request() {
  if (!status_ || busy_) return;
  const QString teamId = status_->teamId;
  const bool accepted = accepted_;
  const SupabaseLeagueEntryService service = service_;
  // The call captures copies and not `this`, so it stays valid if the section is destroyed while
  // it runs.
  act([service, teamId, accepted] { return service.requestJoin(teamId, accepted); },
      QStringLiteral("Request sent to League staff"), moment::leagueRequestSent);
}

void LeagueEntrySection::withdraw() {
  // The request is tested as well, because a status can exist without one.
  if (!status_ || !status_->request || busy_) return;
  const QString requestId = status_->request->id;
  const SupabaseLeagueEntryService service = service_;
  act([service, requestId] { return service.withdraw(requestId); }, QStringLiteral("Request withdrawn"), moment::saved);
}

void LeagueEntrySection::answer(bool confirm) {
  if (!ask_ || busy_) return;
  const QString requestId = ask_->requestId;
  const SupabaseLeagueEntryService service = service_;
  act([service, requestId, confirm] { return service.answer(requestId, confirm); },
      confirm ? QStringLiteral("You confirmed: you join the League with ") + ask_->teamName
              : QStringLiteral("Answer saved"),
      moment::saved);
}

void LeagueEntrySection::act(Call call, QString message, QorMomentSpec spec) {
  // Set before the rebuild, so the new cards come up with their action buttons disabled.
  busy_ = true;
  rebuild();
  startDetached(runAct(this, std::move(call), std::move(message), std::move(spec)));
}

QCoro::Task<> LeagueEntrySection::runAct(QPointer<LeagueEntrySection> self, Call call, QString message,
                                         QorMomentSpec spec) {
  // Window and team are read before the wait: the window can then show an error after the section
  // is gone, and the cache entry cleared is the one for the team held when the action began.
  QPointer<QWidget> messenger = self ? self->window() : nullptr;
  const std::optional<QString> teamId = self ? self->teamId_ : std::nullopt;
  // settle() hands a failure back as a value, so success and failure both reach the code below
  // that ends the busy state.
  const Settled settled = co_await settle(call());
  const std::exception_ptr failure = settled.failure;
  if (!failure) {
    if (self) QorMomentLine::show(self, spec, message, messenger);
    // Forgetting the status bumps the cache's revision, which reloads the section.
    LeagueStatusCache::instance().invalidate(teamId);
  } else if (messenger) {
    showSnackBar(messenger, actionFailedText(failure));
  }
  if (!self) co_return;
  self->busy_ = false;
  self->rebuild();
}

}  // namespace qor
