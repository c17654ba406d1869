/*
 * Shows the user's own team page: header, status, roster rows and the cards around them. Each load
 * pass reads the team into members, and rebuild() then draws the whole page again from those
 * members, so code that changes state ends with a rebuild instead of patching widgets. Slower
 * facts (availability, jersey numbers, league status, Discord badges) arrive by themselves and
 * rebuild once more. Cards that load their own data are moved out of the old page before it goes
 * and put into the new one; raising reloadTick_ makes them load afresh. Coroutines hold the tab by
 * QPointer and test it after an await, since the tab may close meanwhile.
 */
#include "app/features/roster/views/roster_tab.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/new_signing_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/roles/team_roles.h"
#include "app/core/routing/route_arguments.h"
#include "app/core/season_blocks/views/season_objectives_loader.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_capabilities.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team_card/team_header.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/disclosure/qor_glance.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/people/person_menu.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/economy/club_finance_service.h"
#include "app/core/economy/club_finance.h"
#include "app/features/discord/discord_api.h"
#include "app/features/economy/economy_api.h"
#include "app/features/invites/invites_api.h"
#include "app/features/league_entry/league_entry_api.h"
#include "app/features/qualification/qualification_api.h"
#include "app/features/rider_notes/rider_notes_api.h"
#include "app/features/team_share/team_share_api.h"
#include "app/features/roster/controllers/roster_actions.h"
#include "app/features/roster/services/roster_management_api.h"
#include "app/features/roster/views/dissolve_team_sheet.h"
#include "app/features/roster/views/jersey_number_sheet.h"
#include "app/features/roster/views/kit_change_moment.h"
#include "app/features/roster/views/roster_list.h"
#include "app/features/roster/views/roster_popover_menu.h"
#include "app/features/roster/views/roster_row.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"
#include "lib/ui/list/list_model.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kGroup = 0xe7ef;
constexpr char16_t kTrophy = 0xea23;
constexpr char16_t kHealing = 0xe3f3;
constexpr char16_t kInsights = 0xf092;
constexpr char16_t kWallet = 0xe850;

// One key per team, so a user who changes teams has each roster compared with that team's own last
// list.
QString rosterKey(const QString& teamId) {
  return QStringLiteral("qor_moments_roster:") + teamId;
}

// The team's owner for the Discord badges: the shown summary's, else read.
QCoro::Task<std::optional<QString>> rosterTeamOwner(QPointer<RosterTab> tab, QString teamId) {
  // Saves a read when the tab already shows this team. A closed tab, a missing summary or another
  // team falls through to the service; either way the answer may be empty.
  if (tab && tab->summary() && tab->summary()->id == teamId) co_return tab->summary()->ownerId;
  const std::optional<TeamSummary> summary = co_await LeagueDataService::instance().teamSummaryFor(teamId);
  co_return summary ? summary->ownerId : std::nullopt;
}

// A failed rights read counts as "no" here. Without the catch it would throw into loadOnce and
// fail the whole pass, roster included, over one button.
QCoro::Task<bool> canEditOrNo(QString teamId) {
  try {
    co_return co_await TeamIdentityService::instance().canEdit(teamId);
  } catch (...) {
    co_return false;
  }
}

// Returns a reference to the notifier's value, so use it within one synchronous step and do not
// hold it across a co_await, where the context may be replaced.
const std::optional<TeamContext>& currentContext() {
  return TeamContextService::instance().contextNotifier().value();
}

}  // namespace

// Compares the roster with the ids stored at the last call and stores the new ones, so asking
// twice with the same roster finds arrivals once. With a, b stored and b, c, d now, where d is the
// user, the result is just c.
QSet<QString> rosterArrivalsSinceLastVisit(const QString& teamId, const QStringList& riderIds,
                                           const std::optional<QString>& me) {
  const QSet<QString> current(riderIds.begin(), riderIds.end());
  // Must be read before the next line overwrites it, or the roster would be compared with itself
  // and nobody would ever be new.
  const std::optional<QStringList> previous = prefs().getStringList(rosterKey(teamId));
  prefs().setStringList(rosterKey(teamId), riderIds);
  // On the first visit there is nothing to compare with. Returning none keeps the whole team from
  // being greeted as newcomers.
  if (!previous) return {};
  QSet<QString> arrivals = current - QSet<QString>(previous->begin(), previous->end());
  if (me) arrivals.remove(*me);
  return arrivals;
}

// The animated scroll value writes itself to the scroll bar through this callback. scroll_ is
// tested because the value is constructed before the scroll area is.
RosterTab::RosterTab(QWidget* parent)
    : QWidget(parent), scrollY_(this, 0.0, [this] {
        if (scroll_) scroll_->verticalScrollBar()->setValue(int(std::lround(scrollY_.value())));
      }) {
  setObjectName(QStringLiteral("roster-tab"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // One scroll area for the tab's life: a reload replaces what it shows and keeps the reader's place.
  scroll_ = new QorKeptScrollArea(this);
  scroll_->setObjectName(QStringLiteral("roster-scroll"));
  // With the bar always there, the page width stays the same when a rebuild makes the content
  // longer or shorter than the view.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->hide();
  layout_->addWidget(scroll_);
  // Silent, so what is shown stays until the new data is in. A hidden tab starts no pass for a
  // cache change.
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] {
    if (isVisible()) startDetached(load(true));
  });
  // Capabilities decide the menus, the tappable rows and the invite card, hence the rebuild. The
  // availability call then drops the data if the right is gone, or reads it if the right is new.
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] {
    rebuild();
    if (summary_) startDetached(loadAvailability(QPointer<RosterTab>(this), summary_->id, false));
  });
  QPointer<RosterTab> self(this);
  discord_ = std::make_unique<RosterDiscordController>(
      [self](QString teamId) { return rosterTeamOwner(self, std::move(teamId)); });
  // Badges and the invite card's Discord step depend on the links, so a change there redraws the
  // page.
  connect(discord_.get(), &Notifier::changed, this, [this] { rebuild(); });
  // The newcomers' rows move with their moments' clock: painted again on each of its frames.
  joinedClock_ = new QorMomentController(QorSmallMoment::kDuration, this);
  joined_.clock = joinedClock_;
  connect(joinedClock_, &QorMomentController::ticked, this, [this] {
    if (list_) list_->viewport()->update();
  });
  // Ends the movement for all riders at once; the last repaint draws the rows at rest. The "New"
  // chip comes from arrivals_ and stays.
  connect(joinedClock_, &QorMomentController::completed, this, [this] {
    joined_.riders.clear();
    if (list_) list_->viewport()->update();
  });
  rebuild();
  startDetached(load(false));
}

RosterTab::~RosterTab() = default;

// --- Loading -----------------------------------------------------------

QCoro::Task<> RosterTab::load(bool silent) {
  if (inFlight_) {
    // Joins the running pass; exactly one more, silent, pass follows it.
    reloadPending_ = true;
    // A copy, because runPasses puts a new completer into currentPass_ for the following pass. The
    // caller waits for the pass that was running when it asked, not for the one after it.
    const Completer<void> running = currentPass_;
    co_await running.future();
    co_return;
  }
  // Nothing of the tab is touched after this await, nor after the one above, so the tab may be
  // destroyed while either is waiting.
  co_await runPasses(QPointer<RosterTab>(this), silent);
}

// Runs passes one after another, never two at once. QCoro starts a task at its call, so inFlight_
// is already set when load() first suspends, and a second load() joins instead of starting its
// own.
QCoro::Task<> RosterTab::runPasses(QPointer<RosterTab> self, bool silent) {
  self->inFlight_ = true;
  bool quiet = silent;
  while (self) {
    Completer<void> pass;
    self->currentPass_ = pass;
    co_await loadOnce(self, quiet);
    // Completed even when the tab is gone, as the completer is a local too; otherwise callers that
    // joined this pass would wait forever.
    pass.complete();
    // However many loads were asked for during the pass, they share one more: three calls give one
    // extra pass. A tab that is hidden by now stops here.
    if (!self || !self->reloadPending_ || !self->isVisible()) break;
    // Cleared before the next pass starts, so that a request made during that pass counts again.
    self->reloadPending_ = false;
    quiet = true;
  }
  // Both flags are reset, so the next load() starts a fresh run and a request left over from a
  // hidden tab does not trigger a second pass later.
  if (self) {
    self->inFlight_ = false;
    self->reloadPending_ = false;
  }
}

QCoro::Task<> RosterTab::openAndReload(QPointer<RosterTab> self, QString location, std::any extra) {
  routing::Router* router = self ? routing::Router::of(self) : nullptr;
  if (!router) co_return;
  // Resumes when the pushed page closes, with the value that page returned. A page closed without
  // a result gives an invalid QVariant, which reads as false and so causes no reload.
  const QVariant closed = co_await router->push(location, std::move(extra));
  if (self && closed.toBool()) co_await self->reloadAfterAction();
}

// The tick goes up before the rebuild because the invite card and the hosted cards carry it in
// their keys: with tick 3 now 4, the old keys no longer match and the cards are made anew. The
// data itself follows with the load.
QCoro::Task<> RosterTab::reloadAfterAction() {
  ++reloadTick_;
  rebuild();
  co_await load(false);
}

QCoro::Task<> RosterTab::loadOnce(QPointer<RosterTab> self, bool silent) {
  ++self->passes_;
  // True when the pass must not replace the page with skeletons: a background pass, or any pass
  // while a team is already shown. It also decides in the catch below whether a failure is shown.
  const bool keep = silent || self->summary_.has_value();
  if (!keep) {
    self->loading_ = true;
    self->error_ = nullptr;
    self->rebuild();
  }
  try {
    // The id is awaited alone first, since the other reads need it and the page can already show
    // the team's cards with it.
    const std::optional<QString> teamId = co_await LeagueCache::instance().myTeamSummaryId();
    if (!self) co_return;
    // Once the team is known its cards show beside the skeletons, before its summary arrives.
    if (!self->summary_ && teamId != self->teamId_) {
      self->teamId_ = teamId;
      self->rebuild();
    }
    std::optional<TeamSummary> summary;
    QList<TeamRosterEntry> roster;
    bool canEdit = false;
    std::optional<ClubFinance> finance;
    if (teamId) {
      // The four reads run together.
      QCoro::Task<std::optional<TeamSummary>> summaryRead = LeagueCache::instance().myTeamSummary().task();
      auto rosterRead = LeagueDataService::instance().teamRoster(*teamId);
      auto editRead = canEditOrNo(*teamId);
      auto financeRead = ClubFinanceService::instance().forTeam(*teamId);
      // The tasks are already running, so these awaits just collect the results and the wait is
      // about that of the slowest read. The results go into locals: if one read throws, the
      // members still hold the previous complete set.
      summary = co_await std::move(summaryRead);
      roster = co_await std::move(rosterRead);
      canEdit = co_await std::move(editRead);
      finance = co_await std::move(financeRead);
    }
    if (!self) co_return;
    // Reached when the user has no team or its summary came back empty. The team's data is cleared
    // together, so the rebuild shows the "No active team" page with nothing left over from a
    // former team.
    if (!summary) {
      self->summary_.reset();
      self->teamId_.reset();
      self->roster_.clear();
      self->canEditIdentity_ = false;
      self->balance_.reset();
      self->loading_ = false;
      self->error_ = nullptr;
      self->rebuild();
      co_return;
    }
    // From here to the rebuild there is no await, so no other code can see a new summary beside an
    // old roster.
    self->summary_ = summary;
    self->teamId_ = summary->id;
    // Empty means the balance is unknown, which leaves the treasury out of the page. A balance of
    // zero is a value and is shown.
    self->balance_ = finance ? std::optional<qint64>(finance->balance) : std::nullopt;
    self->roster_ = roster;
    self->canEditIdentity_ = canEdit;
    self->loading_ = false;
    self->error_ = nullptr;
    self->rebuild();
  } catch (...) {
    if (!self) co_return;
    if (keep && self->summary_) co_return;  // a background pass keeps what is shown
    // A silent pass that fails before any team was shown ends here too: there is nothing to keep,
    // so the error page appears. The exception is held because rebuild() makes its text from it,
    // possibly several times.
    self->error_ = std::current_exception();
    self->loading_ = false;
    self->rebuild();
    co_return;
  }
  // summary_ is set at this point, as the paths without one have returned above.
  const QString team = self->summary_->id;
  self->discord_->load(team, self->roster_);
  // Detached, so the pass ends without waiting for these extras. A silent pass reads them only
  // when the team differs from the one last read; a loud pass reads them again.
  startDetached(loadAvailability(self, team, !silent));
  startDetached(loadNumbers(self, team, !silent));
  QStringList ids;
  for (const TeamRosterEntry& e : self->roster_) ids << e.riderId;
  // Runs only after a successful pass, so a failed read cannot overwrite the stored list and turn
  // the whole team into newcomers next time.
  const QSet<QString> arrivals = rosterArrivalsSinceLastVisit(team, ids, self->me());
  if (!arrivals.isEmpty()) {
    // Collected for as long as the tab lives. The stored list already contains these riders, so
    // the next pass would no longer report them and their "New" chip would vanish.
    self->arrivals_.unite(arrivals);
    self->rebuild();
    self->greetArrivals(arrivals);
  }
}

// Called after the rebuild, when the newcomers' rows exist. The small moments may wait in toGreet_
// until the tab is seen; the big one is requested right away.
void RosterTab::greetArrivals(const QSet<QString>& arrivals) {
  const QString team = summary_->id;
  toGreet_.unite(arrivals);
  playArrivals();
  // The owner's one big moment goes to the first newcomer in roster order, and only in the league.
  if (!isOwner() || outsideLeague()) return;
  // The set has no order, so the roster is walked instead. With x, y, z on the roster and y, z
  // new, y gets the moment and the loop ends.
  for (const TeamRosterEntry& e : roster_)
    if (arrivals.contains(e.riderId)) {
      startDetached(
          MomentLedger::instance().requestBig(newSigningMoment(e.riderId, e.displayName, team, summary_->name)));
      return;
    }
}

void RosterTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Plays what arrived while the tab was hidden. Qt marks a widget visible before it sends the
  // show event, so the isVisible() test passes here.
  playArrivals();
}

void RosterTab::playArrivals() {
  // A small moment plays where it is seen: behind another tab it waits.
  if (toGreet_.isEmpty() || !summary_ || !isVisible()) return;
  const QString team = summary_->id;
  QSet<QString> playing;
  // Each newcomer once per user: the row itself keeps its "New" chip however often it shows.
  for (const TeamRosterEntry& e : roster_) {
    if (!toGreet_.contains(e.riderId)) continue;
    // fire() stands first on purpose: with reduced motion the moment is still fired and just the
    // moving row is left out. The team is part of the once key, so the same rider can be greeted
    // again in another team.
    if (QorSmallMoment::fire(this, moment::riderJoined, e.displayName + QStringLiteral(" joined the team"),
                             moment::riderJoined.onceKey(team + u':' + e.riderId)) &&
        qorAnimate(this))
      playing.insert(e.riderId);
  }
  // Emptied whether or not anything played. Riders already greeted, or no longer on the roster,
  // would otherwise be tried again at each show.
  toGreet_.clear();
  if (playing.isEmpty()) return;
  joined_.riders.unite(playing);
  joinedClock_->start();
  // Rows that start to move are announced to the list, which then paints them on their way.
  if (list_ && model_)
    for (int i = 0; i < model_->count(); ++i)
      if (i < shownRiders_.size() && playing.contains(shownRiders_.at(i))) model_->notifyChanged(i);
}

QCoro::Task<> RosterTab::loadAvailability(QPointer<RosterTab> self, QString teamId, bool again) {
  if (!self) co_return;
  // Without the right, any earlier data is removed. The noted team is forgotten as well, so that
  // regaining the right leads to a new read.
  if (!self->capsFor(teamId).contains(QStringLiteral("availability.view_team"))) {
    self->availabilityTeamId_.reset();
    if (!self->availability_.isEmpty()) {
      self->availability_.clear();
      self->rebuild();
    }
    co_return;
  }
  if (!again && self->availabilityTeamId_ == teamId) co_return;
  // Noted before the await, so a second call during the read returns above instead of reading
  // twice.
  self->availabilityTeamId_ = teamId;
  const std::optional<AvailabilityMatrix> matrix = co_await RosterManagementApi::instance().availability(teamId);
  // The user may have changed teams during the read. An answer for the former team is dropped
  // rather than put on the new roster's rows.
  if (!self || !self->summary_ || self->summary_->id != teamId) co_return;
  // No matrix gives an empty table, which takes the availability off the rows and its cell out of
  // the status strip.
  self->availability_ = matrix ? rosterAvailabilityFrom(*matrix) : QHash<QString, RosterAvailability>();
  self->rebuild();
}

// Works like loadAvailability: a team already noted is skipped unless forced. Saving a number
// forces it, because the team is then the same but the numbers are not.
QCoro::Task<> RosterTab::loadNumbers(QPointer<RosterTab> self, QString teamId, bool force) {
  if (!self || (!force && self->numbersTeamId_ == teamId)) co_return;
  self->numbersTeamId_ = teamId;
  try {
    QHash<QString, int> numbers = co_await RosterManagementApi::instance().teamNumbers(teamId);
    if (!self || !self->summary_ || self->summary_->id != teamId) co_return;
    self->jerseyNumbers_ = std::move(numbers);
    self->rebuild();
  } catch (...) {
    // The last numbers stay.
  }
}

QCoro::Task<> RosterTab::readLeagueStatus(QPointer<RosterTab> self, QString teamId) {
  // The result is not used directly: outsideLeague() looks it up in the cache's known() table, and
  // the rebuild makes the menus ask again.
  co_await LeagueStatusCache::instance().statusOf(teamId);
  if (self) self->rebuild();
}

// --- Rights ------------------------------------------------------------

std::optional<QString> RosterTab::me() const {
  const auto user = SupabaseService::currentUser();
  return user ? std::optional<QString>(user->id) : std::nullopt;
}

// Needs a summary, an owner and a signed-in user. While the team is loading the answer is no, so
// owner buttons appear with the summary.
bool RosterTab::isOwner() const {
  const auto user = me();
  return summary_ && summary_->ownerId && user && *summary_->ownerId == *user;
}

// No context yields an empty set, that is, no rights. A context whose capabilities have not loaded
// is a different case, which menuFor and mayInvite handle themselves.
QSet<QString> RosterTab::capsFor(const QString& teamId) const {
  const auto& context = currentContext();
  return context ? context->capabilitiesFor(teamId) : QSet<QString>();
}

bool RosterTab::staffFor(const QString& teamId) const {
  return hasStaffCapability(capsFor(teamId));
}

// A status not known yet counts as in the league. buildContent starts the read, and the rebuild
// after it corrects the answer.
bool RosterTab::outsideLeague() const {
  if (!summary_) return false;
  const auto known = LeagueStatusCache::instance().known().find(summary_->id);
  if (known == LeagueStatusCache::instance().known().end()) return false;
  return !LeagueStatus::inLeague(known.value());
}

// Turns the viewer's rights and the rider's position into menu entries. An empty list means no
// menu, and buildContent uses the same call to decide whether a row gets its dots, so the two
// cannot disagree.
QList<RosterMenuAction> RosterTab::menuFor(const TeamRosterEntry& entry) const {
  if (!summary_) return {};
  const QSet<QString> caps = capsFor(summary_->id);
  const auto& context = currentContext();
  // A context is there but came without capabilities. The menu then offers everything an owner's
  // rights would and leaves refusals to the backend, instead of hiding actions the user may have.
  const bool unknown = context && !context->capabilitiesLoaded;
  const bool owner = isOwner();
  const bool full = owner || unknown;
  const auto user = me();
  RosterMenuRights r;
  r.isSelf = user && *user == entry.riderId;
  r.canAssignRoles = full || caps.contains(QStringLiteral("roles.assign"));
  r.canRelease = full || caps.contains(QStringLiteral("roster.release"));
  r.canWriteNotes = !r.isSelf && (full || caps.contains(QStringLiteral("development.notes")));
  // Riders may set their own number without any capability, so each user gets a menu on their own
  // row.
  r.canSetNumber = r.isSelf || full || caps.contains(QStringLiteral("roster.numbers"));
  // Rules out the viewer, the team's owner, and managers unless the viewer is the owner. Someone
  // holding "roles.assign" gets false for a rider with the "manager" role, while the owner gets
  // true for the same rider.
  r.canActOnRider = !r.isSelf && !(summary_->ownerId && *summary_->ownerId == entry.riderId) &&
                    (owner || !entry.roles.contains(QStringLiteral("manager")));
  r.outsideLeague = outsideLeague();
  if (!r.canAssignRoles && !r.canRelease && !r.canWriteNotes && !r.isSelf && !r.canSetNumber) return {};
  return rosterMenuActions(r, entry.roles);
}

// --- Actions -----------------------------------------------------------

void RosterTab::navigate(const QString& location) {
  if (routing::Router* router = routing::Router::of(this)) router->push(location);
}

void RosterTab::openRider(const TeamRosterEntry& entry) {
  routing::Router* router = routing::Router::of(this);
  if (!router) return;
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("name"), entry.displayName);
  // Id and name may hold characters that mean something in a URL. Id 42 and the name "Ann Lee"
  // give /rider/42/contract?name=Ann%20Lee.
  const QString location = QStringLiteral("/rider/") + routing::RouteLocation::encodePathSegment(entry.riderId) +
                           QStringLiteral("/contract?") + query.toString(QUrl::FullyEncoded);
  router->push(location, RiderAvatarExtra{entry.avatarUrl});
}

void RosterTab::openMenuFor(const QString& riderId) {
  startDetached(chooseFromMenu(QPointer<RosterTab>(this), riderId));
}

// Takes the rider's id rather than a row number and looks the row up itself. roster_ and the
// list's rows share one order, so the index found also fits menuRect below.
QCoro::Task<> RosterTab::chooseFromMenu(QPointer<RosterTab> self, QString riderId) {
  int index = -1;
  for (int i = 0; i < self->roster_.size(); ++i)
    if (self->roster_[i].riderId == riderId) index = i;
  if (index < 0 || !self->list_) co_return;
  // A copy, since a reload may replace roster_ while the menu is open.
  const TeamRosterEntry entry = self->roster_[index];
  const QList<RosterMenuAction> actions = self->menuFor(entry);
  if (actions.isEmpty()) co_return;
  QList<PopoverMenuEntry> entries;
  for (RosterMenuAction a : actions)
    entries.append({QStringLiteral("roster-menu-item-") + rosterMenuName(a), rosterMenuLabel(a), rosterMenuIcon(a),
                    rosterMenuIsDanger(a)});
  // The dots' rectangle is in viewport coordinates and the menu wants the window's. A rectangle of
  // the dots' width and no height, at their lower edge, makes the menu open from there.
  const QRect dots = self->list_->menuRect(index);
  const QPoint at = self->list_->viewport()->mapTo(self->window(), dots.bottomLeft());
  const auto chosen = co_await showPopoverMenuAt(self, QRect(at, QSize(dots.width(), 0)),
                                                 QStringLiteral("roster-menu-") + riderId, entries);
  // The answer is an index into actions, which was copied before the menu opened, so it still
  // means the entry the user saw even if the rights have changed.
  if (!self || !chosen || *chosen < 0 || *chosen >= actions.size()) co_return;
  co_await self->onMenu(actions[*chosen], entry);
}

// Takes the entry by value because it is used after dialogs that can outlast the roster it came
// from. Branches that change the team set changed and share the reload at the end; the others
// return on their own.
QCoro::Task<> RosterTab::onMenu(RosterMenuAction action, TeamRosterEntry entry) {
  QPointer<RosterTab> self(this);
  if (!summary_) co_return;
  const QString team = summary_->id;
  RosterManagementApi& api = RosterManagementApi::instance();
  bool changed = false;
  switch (action) {
    case RosterMenuAction::open:
      openRider(entry);
      co_return;
    case RosterMenuAction::notes:
      co_await showRiderNotesSheet(this, entry.riderId, entry.displayName);
      co_return;
    case RosterMenuAction::number: {
      // The sheet gets the names of the whole roster by id, not just this rider's.
      QHash<QString, QString> names;
      for (const TeamRosterEntry& e : roster_) names.insert(e.riderId, e.displayName);
      const auto user = me();
      const bool saved = co_await showJerseyNumberSheet(this, api, names, user && *user == entry.riderId, entry.riderId,
                                                        entry.displayName, team);
      // A new number touches nothing but the numbers, so they alone are read again instead of the
      // whole team.
      if (self && saved) co_await loadNumbers(self, team, true);
      co_return;
    }
    case RosterMenuAction::makeCaptain:
    case RosterMenuAction::makeVice: {
      const QString role =
          action == RosterMenuAction::makeCaptain ? QStringLiteral("captain") : QStringLiteral("vice_captain");
      changed = co_await RosterActions::setCaptaincy(this, api, entry.riderId, entry.displayName, role, team);
      break;
    }
    case RosterMenuAction::removeCaptain:
    case RosterMenuAction::removeVice: {
      const QString role =
          action == RosterMenuAction::removeCaptain ? QStringLiteral("captain") : QStringLiteral("vice_captain");
      changed = co_await RosterActions::removeRole(this, api, entry.riderId, entry.displayName, role, team);
      break;
    }
    case RosterMenuAction::release:
      changed = co_await RosterActions::release(this, api, entry.riderId, entry.displayName, team);
      break;
    case RosterMenuAction::remove:
      changed = co_await confirmRemoveMember(this, entry.riderId, entry.displayName, team);
      break;
  }
  if (!self || !changed) co_return;
  // reloadAfterAction may join a running pass, whose follow-up is silent and skips availability
  // for a team already noted. Forgetting the team here makes that pass read it again without the
  // rider who left.
  if (action == RosterMenuAction::release || action == RosterMenuAction::remove) self->availabilityTeamId_.reset();
  co_await self->reloadAfterAction();
}

QCoro::Task<> RosterTab::openDissolveSheet(QPointer<RosterTab> self, TeamSummary summary) {
  // Reads the balance at this moment instead of using balance_, which dates from the last pass,
  // because the sheet is about to act on the treasury.
  const std::optional<ClubFinance> finance = co_await ClubFinanceService::instance().forTeam(summary.id);
  if (!self) co_return;
  const bool dissolved = co_await DissolveTeamSheet::show(
      self, summary.id, summary.name, finance ? std::optional<qint64>(finance->balance) : std::nullopt);
  if (!self) co_return;
  if (!dissolved) co_return;
  showSnackBar(self, QStringLiteral("Team dissolved"));
  co_await self->reloadAfterAction();
}

// The entry is a reference into roster_, so all that the menu needs is copied into the PersonRef
// before the task starts.
void RosterTab::openPerson(const TeamRosterEntry& entry, QPoint at) {
  PersonRef person;
  person.riderId = entry.riderId;
  person.name = entry.displayName;
  person.avatarUrl = entry.avatarUrl.value_or(QString());
  if (summary_) person.teamName = summary_->name;
  // Just the first role in the entry's list becomes the label; a rider without roles gets none.
  if (!entry.roles.isEmpty()) person.roleLabel = teamRoleLabel(entry.roles.first());
  // The profile entry shows on the user's own avatar too.
  startDetached(showPersonMenu(this, std::move(person), false, at));
}

void RosterTab::scrollToRoster() {
  if (!scroll_ || !rosterLabel_) return;
  // The label comes to the top of the list's view, gliding there unless motion is reduced.
  const int wanted = std::min(rosterLabel_->mapTo(scroll_->widget(), QPoint(0, 0)).y(),
                              scroll_->verticalScrollBar()->maximum());
  if (qorAnimate(this)) {
    // Starts the glide from where the reader is now. Without it the page would first jump back to
    // the value of the last animation.
    scrollY_.jumpTo(scroll_->verticalScrollBar()->value());
    scrollY_.setTarget(wanted, std::chrono::milliseconds(250), CubicBezier::standard());
  } else {
    // The list may have been scrolled by hand since the value last moved.
    scrollY_.jumpTo(wanted);
    scroll_->verticalScrollBar()->setValue(wanted);
  }
}

// --- Invite card -------------------------------------------------------

// The owner, a holder of "roster.invite", or anyone while the team context
// came without its capabilities: the backend refuses what they may not do.
bool RosterTab::mayInvite(const QString& teamId) const {
  const auto& context = currentContext();
  const bool unknown = context && !context->capabilitiesLoaded;
  return isOwner() || unknown || capsFor(teamId).contains(QStringLiteral("roster.invite"));
}

bool RosterTab::hasTeamRole(const QString& role) const {
  return std::any_of(roster_.begin(), roster_.end(), [&](const TeamRosterEntry& e) { return e.roles.contains(role); });
}

// Called before the old page is discarded. Qt deletes children with their parent, so the card must
// belong to the tab by then or it would lose its state.
void RosterTab::keepInviteCard() {
  if (!inviteCard_) return;
  inviteCard_->hide();
  inviteCard_->setParent(this);
}

// One card per team and reload token ("invite-card-<team>-<token>"): a
// reload replaces it, and the new one opens and loads again when its team
// was opened before. Rebuilds in between keep it and give it today's roster.
QWidget* RosterTab::inviteCardFor(const QString& teamId) {
  if (!mayInvite(teamId)) return nullptr;
  const QString key = QStringLiteral("invite-card-") + teamId + u'-' + QString::number(reloadTick_);
  if (!inviteCard_ || inviteCard_->objectName() != key) {
    // Deleted later, not at once: the card's own rosterReload callback leads through
    // reloadAfterAction and rebuild to this line while the card's code is still on the stack.
    if (inviteCard_) inviteCard_->deleteLater();
    InviteCardInputs inputs;
    inputs.teamId = teamId;
    QPointer<RosterTab> self(this);
    inputs.rosterReload = [self] {
      if (self) startDetached(self->reloadAfterAction());
    };
    inviteCard_ = new InviteCard(std::move(inputs), this);
    inviteCard_->setObjectName(key);
  }
  inviteCard_->setRosterFacts(int(roster_.size()), hasTeamRole(QStringLiteral("captain")),
                              hasTeamRole(QStringLiteral("directeur_sportif")));
  // Whether any roster rider has linked Discord decides the card's Discord step.
  if (discord_) inviteCard_->setDiscordLinked(discord_->anyLinked());
  // keepInviteCard hid it at the start of the rebuild.
  inviteCard_->show();
  return inviteCard_;
}

// --- View --------------------------------------------------------------

void RosterTab::keepHostedCards() {
  if (discord_) discord_->keepBadges(this);
  for (QWidget* w : {hosted_.releaseRequests.data(), hosted_.season.data(), hosted_.leave.data(),
                     static_cast<QWidget*>(discordSection_.data())}) {
    if (!w) continue;
    w->hide();
    w->setParent(this);
  }
}

void RosterTab::buildHostedCards(const QString& teamId) {
  // Team and tick together, for example "t1#3". A plain rebuild finds the same key and keeps the
  // cards; another team or a reload after an action replaces them.
  const QString key = teamId + QStringLiteral("#") + QString::number(reloadTick_);
  QPointer<RosterTab> self(this);
  auto afterAction = [self] {
    if (self) startDetached(self->reloadAfterAction());
  };
  // The leave panel is made before the summary too, without the owner; once
  // the summary names the owner it is made again for them.
  const std::optional<QString> owner = summary_ ? summary_->ownerId : std::nullopt;
  if (hosted_.key == key) {
    // Nothing to do while the owner is the same. When the summary brings the owner, just the leave
    // panel is replaced and the other cards keep what they loaded.
    if (hosted_.leave && hosted_.leaveOwner == owner) return;
    if (hosted_.leave) hosted_.leave->deleteLater();
    hosted_.leaveOwner = owner;
    hosted_.leave = makeLeaveManagerTeamPanel(teamId, owner, afterAction, 12, this);
    hosted_.leave->hide();
    return;
  }
  // The old cards may be the ones whose action caused this reload, so they are deleted once
  // control is back in the event loop.
  for (QWidget* w : {hosted_.releaseRequests.data(), hosted_.season.data(), hosted_.leave.data()})
    if (w) w->deleteLater();
  hosted_ = HostedCards{key, nullptr, nullptr, nullptr, owner};
  // The card is the team's: the league answers the requests only to whom may
  // decide them, and a refused read hides the card.
  hosted_.releaseRequests = makeReleaseRequestsCard(teamId, afterAction, QMargins(), reloadTick_, this);
  QorCollapsibleOptions season;
  season.title = QStringLiteral("Season and qualification");
  season.subtitle = QStringLiteral("Objectives, qualification points and the step-up");
  season.leadingIcon = 0xe153;
  season.initiallyOpen = true;
  season.memoryId = QStringLiteral("my_team.season");
  season.card = true;
  season.keepBodyWhenClosed = true;
  season.subtitleWhenOpen = true;
  const int tick = reloadTick_;
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  const bool ownTeam = context && context->ownTeamId() == teamId;
  // The section may ask for its body later, so the lambda holds copies of what it needs instead of
  // pointing at this call's locals or at the tab.
  season.body = [teamId, tick, afterAction, ownTeam]() -> QWidget* {
    auto* body = new QWidget;
    ui::Column{
        ui::gap(QorSpace::s12),
        // The own team's objectives of the current season: also the slate the manager home reads.
        new SeasonObjectivesLoader(SeasonObjectivesLoaderArgs{.teamId = teamId, .reloadToken = tick, .ownTeam = ownTeam}),
        new QualificationCard(QualificationCard::Options{.teamId = teamId, .reloadRevision = tick}),
        new StepUpCard(StepUpCard::Options{.teamId = teamId, .onSteppedUp = afterAction, .reloadRevision = tick})}
        .into(body);
    return body;
  };
  hosted_.season = new QorCollapsibleSection(std::move(season), this);
  hosted_.season->setObjectName(QStringLiteral("my-team-group-season"));
  hosted_.leave = makeLeaveManagerTeamPanel(teamId, owner, afterAction, 12, this);
  // They belong to the tab but sit in no layout yet, so they stay hidden until buildContent places
  // them.
  for (QWidget* w : {hosted_.releaseRequests.data(), hosted_.season.data(), hosted_.leave.data()})
    if (w) w->hide();
}

// "Team on Discord": the team's Discord panel folded under its header,
// closed the first time and remembered. The panel is built when the section
// first opens (it loads on its first show) and stays built while folded.
QWidget* RosterTab::discordSection(const QString& teamId) {
  // This section outlives reloads, unlike the hosted cards. A panel already built is told the
  // current team and tick instead of being replaced, which keeps it open and built.
  if (discordPanel_) discordPanel_->setConfig(teamId, reloadTick_);
  if (discordSection_) return discordSection_;
  QorCollapsibleOptions options;
  options.title = QStringLiteral("Team on Discord");
  options.subtitle = QStringLiteral("Channels, who is on radio, linked riders");
  options.leadingIcon = 0xe0bf;  // forum
  options.memoryId = QStringLiteral("my_team.discord");
  options.card = true;
  options.keepBodyWhenClosed = true;
  options.subtitleWhenOpen = true;
  QPointer<RosterTab> self(this);
  options.body = [self]() -> QWidget* {
    if (!self) return nullptr;
    // Looked up when the section opens, not when it is made, so the panel gets the team shown at
    // that time, even if its summary is still on the way.
    const std::optional<QString> team = self->summary_ ? std::optional(self->summary_->id) : self->teamId_;
    if (!team) return nullptr;
    self->discordPanel_ = new TeamDiscordPanel(*team, self->reloadTick_, {}, QMargins());
    return self->discordPanel_;
  };
  discordSection_ = new QorCollapsibleSection(std::move(options), this);
  discordSection_->setObjectName(QStringLiteral("my-team-group-discord"));
  return discordSection_;
}

// Draws one of three pages from the members: the error, "No active team", or the content, which
// shows skeletons while no summary is there. It can run at any time and often, so it must not
// start work that ends in another rebuild without a guard such as statusAsked_.
void RosterTab::rebuild() {
  keepHostedCards();
  keepInviteCard();
  // content_ holds the error or no-team page. It is deleted later because the click that led here
  // may come from a button inside it.
  if (content_) {
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  // The selected rider stays selected in the new rows.
  const QString selected = list_ && list_->currentIndex() >= 0 && list_->currentIndex() < shownRiders_.size()
                               ? shownRiders_.at(list_->currentIndex())
                               : QString();
  // The list goes with the old page. The pointers stay null unless buildContent makes new ones,
  // and other methods take null to mean that no rows are shown.
  list_ = nullptr;
  model_ = nullptr;
  if (error_ && !loading_) {
    QPointer<RosterTab> self(this);
    content_ = QorStateView::error(loadFailedText(error_, QStringLiteral("the team")), [self] {
      if (self) startDetached(self->load(false));
    });
    if (auto* retry = content_->findChild<QPushButton*>(QStringLiteral("load-error-retry")))
      retry->setObjectName(QStringLiteral("my-team-retry"));
  } else if (!summary_ && !loading_) {
    using namespace ui;
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("my-team-no-team"));
    auto* find = economyButton(QStringLiteral("Find a team"), QStringLiteral("my-team-find-team"),
                               QorButtonKind::outlined, QorButtonTone::accent, 0xf233);
    auto* create = economyButton(QStringLiteral("Create a team"), QStringLiteral("my-team-create-team"),
                                 QorButtonKind::outlined, QorButtonTone::accent, 0xe153);
    for (auto* b : {find, create}) b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(find, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("/join")); });
    connect(create, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("/economy/create-team")); });
    auto* title = economyLine(QStringLiteral("No active team"), QorType::headingStyle().font, &QorColors::textPrimary,
                              QStringLiteral("my-team-no-team-title"));
    title->setAlignment(Qt::AlignCenter);
    Column{padding(QorSpace::s24),
           gap(QorSpace::s16),
           Stretch{},
           title,
           Row{gap(QorSpace::s12), Stretch{}, find, create, Stretch{}},
           Stretch{}}
        .into(content_);
  } else {
    scroll_->replaceContent(buildContent());
    scroll_->show();
    // Found again by id: if a newcomer is placed above the rider in row 2, the selection moves to
    // row 3. A rider who has left is not found and nothing is selected.
    if (list_ && !selected.isEmpty())
      if (const qsizetype row = shownRiders_.indexOf(selected); row >= 0) list_->setCurrentIndex(int(row));
    // The content lives in the scroll area, so content_ stays null and the steps below, which swap
    // the scroll area for a plain page, are skipped.
    return;
  }
  scroll_->hide();
  layout_->addWidget(content_);
  content_->show();
}

namespace {

// Shaped like the team header it stands for: banner, crest, kit and three
// lines, so the page does not jump when the header lands.
QWidget* rosterHeaderSkeleton() {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  column->addWidget(qorSkeletonBar({.height = 96, .radius = 12}));
  auto* row = new QHBoxLayout;
  row->setContentsMargins(QorSpace::s16, 0, QorSpace::s16, 0);
  row->setSpacing(QorSpace::s12);
  row->addWidget(qorSkeletonCircle(64), 0, Qt::AlignTop);
  // Pushes the kit bar to the right edge, away from the crest.
  row->addStretch(1);
  row->addWidget(qorSkeletonBar({.width = 72, .height = 84, .radius = 8}), 0, Qt::AlignTop);
  column->addLayout(row);
  for (const qreal factor : {0.6, 0.4, 0.3}) column->addWidget(qorSkeletonBar({.widthFactor = factor, .fontSize = 14}));
  auto* card = new QorCard(new QorSkeleton(block, QStringLiteral("Loading team")));
  card->setObjectName(QStringLiteral("my-team-skeleton-header"));
  return card;
}

// Five rows shaped like roster rows: avatar, the small kit and two lines.
QWidget* rosterRowsSkeleton() {
  auto* rows = new QWidget;
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  for (int i = 0; i < 5; ++i) {
    auto* row = new QHBoxLayout;
    row->setSpacing(QorSpace::s12);
    row->addWidget(qorSkeletonCircle(40));
    row->addWidget(qorSkeletonBar({.width = 24, .height = 28, .radius = 4}));
    row->addWidget(new QorSkeletonRow(i), 1);
    column->addLayout(row);
  }
  auto* skeleton = new QorSkeleton(rows, QStringLiteral("Loading roster"));
  skeleton->setObjectName(QStringLiteral("my-team-skeleton-roster"));
  return skeleton;
}

}  // namespace

QWidget* RosterTab::buildHeader() {
  if (!summary_) return rosterHeaderSkeleton();
  auto* trailing = new QWidget;
  auto* points = economyLine(QStringLiteral("%1 pts").arg(summary_->totalPoints), QorType::font(14, 700),
                             &QorColors::primary, QStringLiteral("my-team-points"));
  QorTextLine* treasury = nullptr;
  if (balance_)
    treasury = economyLine(formatCredits(double(*balance_)) + QStringLiteral(" treasury"), QorType::font(13),
                           &QorColors::textMuted, QStringLiteral("my-team-treasury"));
  ui::Row{ui::gap(QorSpace::s8), points, ui::when(treasury != nullptr, ui::Item(treasury))}.into(trailing);
  // A team without a saved identity gets one made from its name, and so does the kit on the rows
  // below.
  auto* header = new TeamHeader(summary_->identity.value_or(TeamIdentity::fallback(summary_->name)),
                                summary_->divisionName, trailing);
  header->setObjectName(QStringLiteral("my-team-header"));
  // The kit is compared once per identity shown, not on every rebuild.
  const QString signature = summary_->identity ? kitSignature(*summary_->identity) : QString();
  // Team id and signature together mark what was compared. Later rebuilds with the same kit skip
  // the comparison but still pass kitPending_ on, so a rebuild does not lose a change found
  // earlier.
  if (summary_->id + signature != kitCheckedFor_) {
    kitCheckedFor_ = summary_->id + signature;
    kitPending_ = kitChangeSince(summary_->id, summary_->identity);
  }
  return kitChangeMoment(header, summary_->id, kitPending_);
}

// Needs summary_, which buildContent has tested before the call.
QWidget* RosterTab::statusStrip() {
  std::vector<QorGlanceItem> items;
  QPointer<RosterTab> self(this);
  items.push_back({kGroup, QStringLiteral("Riders"), QString::number(roster_.size()), QorGlanceTone::neutral,
                   [self] {
                     if (self) self->scrollToRoster();
                   },
                   QStringLiteral("status-riders")});
  items.push_back({kTrophy, summary_->divisionName, QStringLiteral("%1 pts").arg(summary_->totalPoints),
                   QorGlanceTone::neutral, nullptr, QStringLiteral("status-points")});
  // No data, whether not permitted or not yet loaded, leaves the cell out instead of claiming that
  // all riders are available.
  if (!availability_.isEmpty()) {
    // Riders with another tone count in neither number. With 2 out, 5 ok and 1 other the cell says
    // "Out next stage" and 2; with none out and 5 ok it says "All available" and "5 ready".
    int out = 0, ready = 0;
    for (const RosterAvailability& a : availability_) {
      if (a.tone == RosterAvailabilityTone::out) ++out;
      if (a.tone == RosterAvailabilityTone::ok) ++ready;
    }
    items.push_back({kHealing, out > 0 ? QStringLiteral("Out next stage") : QStringLiteral("All available"),
                     out > 0 ? QString::number(out) : QStringLiteral("%1 ready").arg(ready),
                     out > 0 ? QorGlanceTone::problem : QorGlanceTone::good,
                     [self] {
                       if (self) self->navigate(QStringLiteral("/my-team/infirmary"));
                     },
                     QStringLiteral("status-out")});
  }
  items.push_back({kInsights, QStringLiteral("Team stats"), QStringLiteral("Open"), QorGlanceTone::neutral,
                   [self] {
                     if (self) self->navigate(QStringLiteral("/team-stats"));
                   },
                   QStringLiteral("status-team-stats")});
  if (balance_)
    items.push_back({kWallet, QStringLiteral("Treasury"), formatCredits(double(*balance_)), QorGlanceTone::neutral,
                     [self] {
                       if (self) self->navigate(QStringLiteral("/finances"));
                     },
                     QStringLiteral("status-treasury")});
  auto* strip = new QorGlanceStrip(std::move(items), QStringLiteral("Team status"));
  strip->setObjectName(QStringLiteral("my-team-status"));
  return strip;
}

QWidget* RosterTab::buildDangerZone() {
  QorCollapsibleOptions options;
  options.title = QStringLiteral("Danger zone");
  options.subtitle = QStringLiteral("Dissolve the team");
  options.leadingIcon = 0xe002;
  options.memoryId = QStringLiteral("my_team.danger");
  options.card = true;
  options.subtitleWhenOpen = true;
  QPointer<RosterTab> self(this);
  // The body may be built, and its button pressed, after a reload, so it keeps the summary this
  // section was made for.
  const TeamSummary summary = *summary_;
  options.body = [self, summary]() -> QWidget* {
    auto* box = new QWidget;
    auto* dissolve = economyButton(QStringLiteral("Dissolve team"), QStringLiteral("my-team-dissolve-btn"),
                                   QorButtonKind::outlined, QorButtonTone::danger, 0xeb3b);
    dissolve->setMinimumHeight(QorSize::tapTarget);
    // Tied to box, so the connection ends with the body; self covers the tab.
    QObject::connect(dissolve, &QPushButton::clicked, box, [self, summary] {
      if (self) startDetached(openDissolveSheet(self, summary));
    });
    ui::Column{
        ui::padding(QorSpace::s16), ui::gap(QorSpace::s8),
        economyLine(QStringLiteral("DANGER ZONE"), QorType::font(12, 800), &QorColors::error),
        economyParagraph(QStringLiteral("Dissolving a team is permanent. The club treasury is converted to dowry "
                                        "and distributed to contracted riders; anything above the per-rider V "
                                        "cap is burned."),
                         QorType::bodyStyle().font, &QorColors::textSecondary),
        ui::align(dissolve, Qt::AlignLeft)}
        .into(box);
    return box;
  };
  auto* section = new QorCollapsibleSection(std::move(options));
  section->setObjectName(QStringLiteral("my-team-group-danger"));
  return section;
}

// Builds the page from top to bottom in the order the items are added. With a team id but no
// summary it mixes skeletons with the real cards, so code here must test summary_ before using it.
QWidget* RosterTab::buildContent() {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(Item(buildHeader()));
  // The summary's id wins; teamId_ stands in while the summary is loading.
  const std::optional<QString> team = summary_ ? std::optional(summary_->id) : teamId_;
  if (summary_) {
    std::vector<Item> buttons;
    if (isOwner()) {
      auto* edit = economyButton(QStringLiteral("Edit team"), QStringLiteral("my-team-edit"), QorButtonKind::outlined,
                                 QorButtonTone::accent, 0xe3c9);
      connect(edit, &QPushButton::clicked, this, [this] {
        startDetached(openAndReload(QPointer<RosterTab>(this), QStringLiteral("/my-team/edit"), std::any()));
      });
      buttons.push_back(Item(edit));
    }
    if (canEditIdentity_) {
      auto* look = economyButton(QStringLiteral("Team look"), QStringLiteral("my-team-look"), QorButtonKind::outlined,
                                 QorButtonTone::accent, 0xe40a);
      // Copied into the click handler, so the look page is given the figures this button was built
      // with.
      const TeamLookPreview preview{summary_->divisionName, int(roster_.size()), int(summary_->totalPoints)};
      const QString location =
          QStringLiteral("/my-team/look/") + routing::RouteLocation::encodePathSegment(summary_->id);
      connect(look, &QPushButton::clicked, this, [this, location, preview] {
        startDetached(openAndReload(QPointer<RosterTab>(this), location, std::any(preview)));
      });
      buttons.push_back(Item(look));
    }
    if (!buttons.empty()) items.push_back(Item(Wrap{gap(QorSpace::s8), Item(std::move(buttons))}));
    items.push_back(Item(statusStrip()));
  }
  if (team) {
    // Must run before hosted_ is read, because it may replace the cards.
    buildHostedCards(*team);
    if (hosted_.releaseRequests) {
      items.push_back(Item(hosted_.releaseRequests.data()));
      hosted_.releaseRequests->show();
    }
  }
  QFont heading = QorType::font(12, 800);
  heading.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  // A new label with each rebuild; scrollToRoster looks for the current one through this member.
  rosterLabel_ =
      economyLine(QStringLiteral("ROSTER"), heading, &QorColors::textSecondary, QStringLiteral("my-team-roster-label"));
  items.push_back(Item(rosterLabel_.data()));
  if (!summary_) {
    items.push_back(Item(rosterRowsSkeleton()));
  } else {
    list_ = new RosterList;
    // The model is the list's child and is deleted with it, so an old page leaves no model behind.
    model_ = new ui::ListModel(list_);
    const bool staff = staffFor(summary_->id);
    std::vector<ui::ListModel::RowPtr> rows;
    const TeamIdentity kit = summary_->identity.value_or(TeamIdentity::fallback(summary_->name));
    QStringList avatars;
    QList<QWidget*> badges;
    // Filled in the same loop as the rows and badges, so one index means the same rider in all of
    // them and in roster_. Leaving a rider out of one would send taps and menus to the wrong
    // person.
    shownRiders_.clear();
    for (const TeamRosterEntry& e : roster_) {
      shownRiders_ << e.riderId;
      RosterRowData d;
      // May be null for a rider without a badge. The null stays in the list to keep the badges in
      // step with the rows, and no width is reserved for it.
      badges << discord_->badgeViewFor(e, list_->viewport());
      if (badges.back()) d.trailingWidth = RosterDiscordBadge::kWidth;
      d.entry = e;
      d.isNew = arrivals_.contains(e.riderId);
      if (availability_.contains(e.riderId)) d.availability = availability_.value(e.riderId);
      if (jerseyNumbers_.contains(e.riderId)) d.jerseyNumber = jerseyNumbers_.value(e.riderId);
      d.tappable = staff;
      d.hasMenu = !menuFor(e).isEmpty();
      d.kit = kit;
      d.avatars = list_->avatars();
      // A pointer to the tab's member, so the rows see the clock and the moving riders at each
      // repaint without being built again.
      d.joined = &joined_;
      if (e.avatarUrl) avatars << *e.avatarUrl;
      rows.push_back(std::make_unique<RosterRow>(std::move(d)));
    }
    model_->setRows(std::move(rows));
    list_->setModel(model_);
    list_->setRowViews(badges);
    list_->loadAvatars(avatars);
    connect(list_, &ui::PaintedList::activated, this, [this](int index) {
      // The right is read again at the tap, and the index is tested against roster_ as it is then.
      if (index < 0 || index >= roster_.size() || !summary_ || !staffFor(summary_->id)) return;
      openRider(roster_[index]);
    });
    connect(list_, &RosterList::menuRequested, this, [this](int index) {
      if (index >= 0 && index < roster_.size()) openMenuFor(roster_[index].riderId);
    });
    connect(list_, &RosterList::personRequested, this, [this](int index, QPoint at) {
      if (index >= 0 && index < roster_.size()) openPerson(roster_[index], at);
    });
    items.push_back(Item(list_));
  }
  // The team's cards show as soon as the team is known, beside the skeletons
  // while its summary is on its way.
  if (team) {
    if (QWidget* invite = inviteCardFor(*team)) items.push_back(Item(invite));
    if (summary_ && canEditIdentity_) items.push_back(Item(new ShareStepRow(summary_->id)));
    // discordSection makes the section on its first call and returns the same one later. Like the
    // hosted cards it was hidden by keepHostedCards, hence the show() below.
    for (QWidget* w : {hosted_.season.data(), discordSection(*team), hosted_.leave.data()}) {
      if (!w) continue;
      items.push_back(Item(w));
      w->show();
    }
  }
  if (summary_) {
    if (isOwner()) items.push_back(Item(buildDangerZone()));
    if (!statusAsked_ &&
        LeagueStatusCache::instance().known().find(summary_->id) == LeagueStatusCache::instance().known().end()) {
      // Set before the read starts. The read ends in a rebuild that comes through here again, and
      // without the flag a status that stays unknown would be asked for in an endless loop.
      statusAsked_ = true;
      startDetached(readLeagueStatus(QPointer<RosterTab>(this), summary_->id));
    }
  }
  // Takes up the spare height, so on a tall window the cards stay together at the top.
  items.push_back(Item(Stretch{}));
  auto* inner = new QWidget;
  Column{padding(QorSpace::s16), gap(QorSpace::s12), Item(std::move(items))}.into(inner);
  return inner;
}

}  // namespace qor
