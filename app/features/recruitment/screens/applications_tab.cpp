/*
 * Loads a team's applications, shows them as cards and takes a tap on accept or decline through
 * confirmation, decision and a fresh read. A tap puts the row's id in sending_; a decision
 * reported by the actions goes into decided_ and is drawn in place, and the entry's callback then
 * asks for the reload. An answer that was not settled in place reloads directly. Ids in answered_
 * and settled_ wait for that reload, and the function returned by fetch clears them as it swaps in
 * the new rows.
 */
#include "app/features/recruitment/screens/applications_tab.h"

#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_page.h"
#include "app/features/economy/economy_api.h"
#include "app/features/recruitment/services/application_actions.h"
#include "app/features/recruitment/services/application_gateway.h"
#include "app/features/recruitment/views/application_card.h"
#include "app/features/recruitment/views/application_moments.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_table.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>

namespace qor {

namespace {

constexpr char16_t kLockIcon = 0xE897;
constexpr char16_t kInboxIcon = 0xE156;

struct Loaded {
  bool noPermission = false;
  QList<ApplicationRow> rows;
};

// Without a signed-in user or a team the result stays empty and looks like a team with no
// applications. A backend error is not caught here and reaches the awaiting fetch.
QCoro::Task<Loaded> loadApplications() {
  Loaded out;
  if (!SupabaseService::currentUser()) co_return out;
  const std::optional<TeamContext> context = co_await TeamContextService::instance().load();
  // The team the user works for: an owner without a roster row has one too.
  std::optional<QString> team = context ? context->teamId : std::nullopt;
  if (!team) team = co_await LeagueCache::instance().myTeamSummaryId();
  if (!team) co_return out;
  // Refuses only on capabilities that have been loaded. With no context, or with capabilities
  // still unread, the query goes ahead, so "not known yet" is not mistaken for "not allowed".
  if (context && context->capabilitiesLoaded &&
      !context->viewCapabilitiesFor(team).contains(QStringLiteral("applications.review"))) {
    out.noPermission = true;
    co_return out;
  }
  // The inner join leaves out applications without a matching rider row. The limit applies after
  // the sort, so the 30 newest are read and undated ones are the first to be cut.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_applications"))
                          .select(QStringLiteral("id, rider_id, status, created_at, answers, "
                                                 "riders!inner(display_name, avatar_url, zrs)"))
                          .eq(QStringLiteral("team_id"), *team)
                          .order(QStringLiteral("created_at"), backend::Order::Desc, backend::Nulls::Last)
                          .limit(30)
                          .execute();
  QStringList riders;
  for (const QJsonValue& row : result.rows()) {
    out.rows.push_back(ApplicationRow::fromRow(row.toObject()));
    riders << out.rows.back().riderId;
  }
  // One call covers the riders of all rows; a rider missing from its answer keeps an empty
  // last-seen time.
  const QHash<QString, RiderLastSeen> seen = co_await LeagueDataService::instance().lastSeenFor(riders);
  for (ApplicationRow& row : out.rows)
    if (seen.contains(row.riderId)) row.lastSeen = seen.value(row.riderId);
  co_return out;
}

}  // namespace

ApplicationsTab::ApplicationsTab(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("recruitment-applications"));
}

// None means no decision is held here, which differs from false, a decline.
std::optional<bool> ApplicationsTab::decidedOf(const QString& id) const {
  const auto it = decided_.constFind(id);
  if (it == decided_.constEnd()) return std::nullopt;
  return *it;
}

QCoro::Task<QorScreen::Keep> ApplicationsTab::fetch(LoadOptions) {
  // What waits for this load: cleared only when it is kept.
  const QSet<QString> waiting = answered_ + settled_;
  // The waiting ids are copied before this read starts. An application answered while the read is
  // under way may still come back with its old status, so its id has to stay for the next kept
  // load.
  auto loaded = std::make_shared<Loaded>(co_await loadApplications());
  co_return [self = this, loaded, waiting] {
    self->rows_ = std::move(loaded->rows);
    if (loaded->noPermission) self->noPermission_ = true;
    for (const QString& id : waiting) {
      self->answered_.remove(id);
      self->settled_.remove(id);
      // With the local decision gone, the row is shown by the status just read.
      self->decided_.remove(id);
    }
  };
}

void ApplicationsTab::showContent() {
  using namespace ui;
  QWidget* body = nullptr;
  // Tested before the empty list, because a refused load also brings no rows and would otherwise
  // be shown as "No applications yet".
  if (noPermission_) {
    body = new QorEmptyState({.icon = kLockIcon,
                              .title = QStringLiteral("Applications are for the team leaders"),
                              .message = QStringLiteral("The owner, the managers and the captains see and decide who "
                                                        "joins the team.")});
    body->setObjectName(QStringLiteral("recruitment-no-permission"));
  } else if (rows_.isEmpty()) {
    body = new QorEmptyState(
        {.icon = kInboxIcon,
         .title = QStringLiteral("No applications yet"),
         .message = QStringLiteral("When free agents apply to your team, they'll appear here. You can also scout "
                                   "riders in the Scouting tab and send them an offer.")});
    body->setObjectName(QStringLiteral("recruitment-no-applications"));
  } else {
    std::vector<Item> items;
    // The card callbacks go through this guarded pointer, so one that runs after the tab is
    // destroyed does nothing.
    QPointer<ApplicationsTab> self(this);
    for (const ApplicationRow& row : std::as_const(rows_)) {
      // Ids are never taken out of folded_, so a declined row stays hidden even when a later read
      // still returns it.
      if (folded_.contains(row.id)) continue;
      const std::optional<bool> decided = decidedOf(row.id);
      // The busy state comes from the id sets, not from the previous card, so a rebuild in the
      // middle of a decision does not wake the buttons.
      auto* card = new ApplicationCard(
          row, decided, isBusy(row.id),
          [self, row] {
            if (self) self->confirmDecline(row);
          },
          [self, row] {
            if (self) self->confirmAccept(row);
          });
      QWidget* arrival = applicationArrival(row.id, row.displayName, row.createdAt, row.isPending(), card);
      const QString id = row.id;
      auto* entry = new DecidedApplication(decided, [self, id] {
        if (self) self->afterDecided(id);
      }, arrival);
      entry->setObjectName(QStringLiteral("application-") + row.id);
      items.push_back(entry);
    }
    items.push_back(Stretch{});
    setScrolledContent(
        new QorPage(Column{padding(0, QorSpace::s16), gap(QorSpace::s12), std::move(items)}.widget(), 1200));
    return;
  }
  setContent(body);
}

// Reaches only the cards that exist now. A later rebuild reads the id sets instead, so a caller
// has to change both.
void ApplicationsTab::setBusy(const QString& id, bool busy) {
  for (auto* card : findChildren<ApplicationCard*>())
    if (card->row().id == id) card->setBusy(busy);
}

// The id enters sending_ before the dialog opens, so a second tap on either button of the row
// returns at the first line and cannot open another confirmation.
void ApplicationsTab::confirmAccept(const ApplicationRow& row) {
  if (isBusy(row.id)) return;
  sending_.insert(row.id);
  setBusy(row.id, true);
  startDetached(confirmThenDecide(QPointer<ApplicationsTab>(this), row, true));
}

void ApplicationsTab::confirmDecline(const ApplicationRow& row) {
  if (isBusy(row.id)) return;
  sending_.insert(row.id);
  setBusy(row.id, true);
  startDetached(confirmThenDecide(QPointer<ApplicationsTab>(this), row, false));
}

// Static, with a guarded tab and the row by value, because the tab and its list may be gone or
// replaced while the dialog is open. Test the tab again after each co_await before using it.
QCoro::Task<> ApplicationsTab::confirmThenDecide(QPointer<ApplicationsTab> self, ApplicationRow row, bool accept) {
  const QString name = row.displayName;
  const bool yes =
      accept ? co_await economyConfirm(self, QStringLiteral("Accept ") + name + QStringLiteral("?"),
                                       name + QStringLiteral(" will be added to your active roster immediately."),
                                       QStringLiteral("Accept"), QStringLiteral("application-confirm-accept"),
                                       QorButtonKind::filled, QorButtonTone::success)
             : co_await economyConfirm(self, QStringLiteral("Decline ") + name + QStringLiteral("?"),
                                       name + QStringLiteral(" will be notified that their application was declined. "
                                                             "They can apply again later."),
                                       QStringLiteral("Decline"), QStringLiteral("application-confirm-decline"),
                                       QorButtonKind::outlined, QorButtonTone::danger);
  if (!self) co_return;
  if (!yes) {
    // A refused confirmation undoes both marks of the tap; without this the row's buttons would
    // rest for good.
    self->sending_.remove(row.id);
    self->setBusy(row.id, false);
    co_return;
  }
  co_await decide(self, std::move(row), accept);
}

// Ends in one of three ways. If the callback reported a decision, the row is redrawn with it,
// whatever the result says. If not, a false result gives the buttons back for another try, and a
// true one keeps them resting until a reload has been kept.
QCoro::Task<> ApplicationsTab::decide(QPointer<ApplicationsTab> self, ApplicationRow row, bool accept) {
  // Shared because the callback is moved into the actions and holds its own copy of what it
  // captures; a plain bool captured by value would leave this coroutine's flag false.
  auto decidedHere = std::make_shared<bool>(false);
  const QString id = row.id;
  ApplicationActions actions(applicationGatewayProvider());
  // A named callback: GCC 12 mishandles a lambda temporary inside a co_await.
  std::function<void(bool)> onDecided = [self, decidedHere, id](bool decision) {
    *decidedHere = true;
    if (self) self->decided_.insert(id, decision);
  };
  const bool took = co_await actions.decide(self, accept, id, row.displayName, std::move(onDecided));
  if (!self) co_return;
  self->sending_.remove(id);
  Q_EMIT self->decisionSettled(id, took);
  if (*decidedHere) {
    // In another state nothing is redrawn; the decision is already in decided_, where the next
    // build of the content finds it.
    if (self->state() == State::content) self->showContent();
    co_return;
  }
  if (!took) {
    self->setBusy(id, false);
    co_return;
  }
  // Not settled in place (no roster place, or no longer pending): the list
  // shows what happened once it has been read again.
  self->answered_.insert(id);
  // The id must be in answered_ before this starts, since fetch copies the waiting ids at its
  // beginning. Added later, it would stay busy beyond this reload.
  self->reload(LoadOptions{.force = true, .silent = true});
}

// Moves a decided row into its waiting state and asks for a reload; a row without a local decision
// is left alone. An accepted id keeps its entry in decided_ and joins settled_, so its card still
// shows the decision. A declined id leaves decided_, is hidden through folded_ and waits in
// answered_; the next load to be kept clears answered_ but not folded_.
void ApplicationsTab::afterDecided(const QString& applicationId) {
  const std::optional<bool> decided = decidedOf(applicationId);
  if (!decided) return;
  if (*decided) {
    settled_.insert(applicationId);
  } else {
    folded_.insert(applicationId);
    decided_.remove(applicationId);
    answered_.insert(applicationId);
  }
  // Leave the callback of the row that the reload may replace first.
  QPointer<ApplicationsTab> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self) self->reload(LoadOptions{.force = true, .silent = true});
      },
      Qt::QueuedConnection);
}

}  // namespace qor
