/*
 * Runs the peloton page around one set of state (teams, riders, search, sort, follows) that the
 * tabs and the cards view draw from. Members here store a change and call repaint(), which pushes
 * it to the views that exist. Two loads feed the state: fetch() for the teams and loadRiders() for
 * the riders, and either can run quietly behind what is already shown. Coroutines hold the screen
 * through a QPointer and test it before touching members after a wait, since the screen can be
 * destroyed meanwhile. Sheets and follow writes go through process-wide hooks set from outside.
 */
#include "app/features/peloton/screens/peloton_screen.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/league/records/peloton_rider_profile.h"
#include "app/core/routing/route_links.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/peloton/screens/peloton_rider_columns.h"
#include "app/features/peloton/screens/peloton_saved_searches.h"
#include "app/features/peloton/screens/peloton_riders_tab.h"
#include "app/features/peloton/screens/peloton_teams_tab.h"
#include "app/features/peloton/services/peloton_stats_service.h"
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "app/features/peloton/v2/peloton_person_menu.h"
#include "app/features/peloton/v2/rider_filter_panel.h"
#include "app/features/peloton/v2/rider_filter_sheet.h"
#include "app/features/rules/rules_api.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "app/core/errors/error_texts.h"
#include "app/core/widgets/adaptive/adaptive_table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace qor {

namespace {

// The three hooks are function-local statics, so they exist from first use whatever the static
// initialisation order. They start empty, and callers test them before calling.
PelotonScreen::RiderSheetOpener& riderSheetOpener() {
  static PelotonScreen::RiderSheetOpener opener;
  return opener;
}
PelotonScreen::TeamSheetOpener& teamSheetOpener() {
  static PelotonScreen::TeamSheetOpener opener;
  return opener;
}
PelotonScreen::FollowWriter& followWriter() {
  static PelotonScreen::FollowWriter writer;
  return writer;
}

const QString kArea = QStringLiteral("Peloton");

// The viewer's followed riders; throws when they cannot be read (the caller keeps what it had).
QCoro::Task<QSet<QString>> readFollowedIds() {
  const std::optional<QString> me = SupabaseService::currentUserId();
  // Signed out is an answer, not a failure: the empty set replaces what the caller had, whereas an
  // exception makes it keep the old set.
  if (!me) co_return QSet<QString>{};
  const backend::RestResult result = co_await SupabaseService::client()
                                         .from(QStringLiteral("rider_follows"))
                                         .select(QStringLiteral("followed_id"))
                                         .eq(QStringLiteral("follower_id"), *me)
                                         .execute();
  QSet<QString> out;
  for (const QJsonValue& v : result.rows()) {
    const QJsonValue id = v.toObject().value(QStringLiteral("followed_id"));
    if (id.isString()) out.insert(id.toString());
  }
  co_return out;
}

}  // namespace

void PelotonScreen::setRiderSheetOpener(RiderSheetOpener opener) { riderSheetOpener() = std::move(opener); }
void PelotonScreen::setTeamSheetOpener(TeamSheetOpener opener) { teamSheetOpener() = std::move(opener); }
void PelotonScreen::setFollowWriter(FollowWriter writer) { followWriter() = std::move(writer); }

// Accepts only the hyphenated 8-4-4-4-12 form: 32 hex digits in either case plus 4 hyphens, 36
// characters. Deep links with any other text are dropped before a lookup.
bool PelotonScreen::isCanonicalId(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(
      "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  return pattern.match(text).hasMatch();
}

PelotonScreen* PelotonScreen::fromRequest(const ScreenRequest& request) {
  Config config;
  config.rider = request.text(QStringLiteral("rider"));
  config.team = request.text(QStringLiteral("team"));
  return new PelotonScreen(config, request.state.location);
}

// The order matters: the cards view and its hooks are set up before the first rider load, because
// loadRiders() hands its rows to cards_ when it finishes. Deep links come last and only queue
// their work, so nothing opens from inside the constructor.
PelotonScreen::PelotonScreen(Config config, QString builtFor, QWidget* parent)
    : QorScreen(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("peloton-screen"));
  links_ = new RouteLinks(this, QStringLiteral("/peloton"), std::move(builtFor), [this](const routing::QueryItems& q) {
    QHash<QString, QString> query;
    for (const auto& [k, v] : q) query.insert(k, v);
    onRouteLink(query);
  });
  // The cache's team list shows in the first frame; the first load refreshes it quietly.
  if (const auto cached = LeagueCache::instance().peekPelotonTeams()) {
    teams_ = *cached;
    divisions_ = LeagueDataService::groupDivisions(teams_);
    // Clearing the flag does more than hide the loading state: fetch() reads it as "a list is on
    // screen" and then refreshes quietly.
    sharedLoading_ = false;
  }
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] { onCacheChanged(); });
  cards_ = new PelotonCardsView(*this, this);
  cards_->setSavedRiderViews(&PelotonSavedSearches::shared());
  cards_->setSearchSpecHooks([this] { return captureSpec(); }, [this](QJsonObject spec) { applySavedSearch(spec); });
  // Lets shownRiders() return what the cards view keeps of the sorted list, in the order it gives
  // them.
  shownFilter_ = [this](const QList<PelotonRiderEntry>& sorted) {
    QList<PelotonRiderEntry> out;
    for (const PelotonRiderView& v : cards_->v2Views(sorted)) out.append(v.entry);
    return out;
  };
  cards_->setFilterSheetOpener([](QWidget* context, RiderFilterRequest r) {
    startDetached(showRiderFilterSheet(context, *r.filter, r.setSpecialty, r.views, r.specialty, r.teamNames));
  });
  cards_->setFilterPanelFactory([this](RiderFilterRequest r, QWidget* parent) -> QWidget* {
    auto* rail = new RiderFilterRail(*this, *r.filter, [this] { return cards_->allViews(); }, parent);
    // Remembered so that repaint() can refresh the rail along with the tabs.
    filterRail_ = rail;
    return rail;
  });
  cards_->init();
  startDetached(loadRiders(false));
  openDeepLinkedRider();
  openDeepLinkedTeam();
}

PelotonScreen::~PelotonScreen() = default;

// ---- team list ----

QCoro::Task<QorScreen::Keep> PelotonScreen::fetch(LoadOptions options) {
  // A list from the cache is refreshed quietly; a retry after a failure shows its loading and its error.
  const bool silent = options.silent || (!sharedLoading_ && !sharedError_);
  QPointer<PelotonScreen> self(this);
  // With a cached list both flags are clear, so even a first load without options.silent skips
  // this. After a failure sharedError_ is set, so a plain retry comes through here and shows its
  // loading.
  if (!silent) {
    sharedLoading_ = true;
    repaint();
  }
  std::optional<LeagueSeason> season;
  QList<PelotonTeamEntry> teams;
  std::exception_ptr failure;
  try {
    season = co_await LeagueCache::instance().leagueSeason();
    // Without a current season there is nothing to ask for; teams stays empty and the step below
    // leaves the old list alone.
    if (season) teams = co_await LeagueCache::instance().pelotonTeams(season->id);
  } catch (...) {
    failure = std::current_exception();
  }
  // Nothing is written to the screen while reading; the answer is applied only when this closure
  // is run. It captures results by value and the screen weakly, as both the coroutine and the
  // screen may be gone by then.
  co_return [self, season, teams, failure, silent] {
    if (!self) return;
    if (failure) {
      // A quiet failure keeps the list on screen and records no error.
      if (!silent) {
        self->sharedError_ = failure;
        self->sharedLoading_ = false;
      }
      self->repaint();
      return;
    }
    // Tested on the season, not on the list: a season with no teams does empty the page, but a
    // missing season does not.
    if (season) {
      self->teams_ = teams;
      self->divisions_ = LeagueDataService::groupDivisions(teams);
    }
    self->sharedLoading_ = false;
    self->sharedError_ = nullptr;
    Q_EMIT self->teamsChanged();
    self->repaint();
    // Comes after sharedLoading_ is cleared, because showPendingTeam() does nothing while the
    // teams load. A team link that arrived early opens here.
    self->showPendingTeam();
  };
}

void PelotonScreen::loadShared(bool silent) { reload({.force = false, .silent = silent}); }

// ---- rider search ----

QCoro::Task<> PelotonScreen::loadRiders(bool silent) {
  // Up to the first co_await this runs on a live screen, so members are used directly; after it
  // only self may be used.
  QPointer<PelotonScreen> self(this);
  if (!silent) {
    ridersLoading_ = true;
    ridersError_ = nullptr;
    repaint();
  }
  LeagueDataService::PelotonSearch search;
  search.query = searchText_.trimmed();
  search.specialty = specialty_;
  search.limit = kSearchLimit;
  // Numbers the loads so that the newest wins. If load 4 is still waiting when load 5 starts, load
  // 4 finds the counter at 5 when it returns and drops its rows, even if it answers last.
  const quint64 generation = ++loadGeneration_;
  // The text and type as searched are kept, because the members can change during the wait and a
  // quiet load compares them afterwards.
  const QString searchedText = search.query;
  const std::optional<QString> searchedType = specialty_;

  QList<PelotonRiderEntry> rows;
  QHash<QString, RiderLastSeen> seen;
  PelotonStatsMap stats;
  std::optional<QSet<QString>> followed;
  std::exception_ptr failure;
  try {
    rows = co_await LeagueDataService::instance().searchPelotonFull(search);
    QStringList ids;
    for (const PelotonRiderEntry& r : rows) ids << r.id;
    // The three reads need the rows found above, but not each other, so they are all created
    // before the first is awaited and can overlap.
    auto seenRead = LeagueDataService::instance().lastSeenFor(ids);
    auto statsRead = settle(PelotonStatsService::instance().statsFor(rows));
    auto followedRead = settle(readFollowedIds());
    // This read is not settled, so its failure fails the whole load. Stats and follows are
    // settled: without stats the map is empty, and without follows the last set stays.
    seen = co_await std::move(seenRead);
    Settled<PelotonStatsMap> statsAnswer = co_await std::move(statsRead);
    Settled<QSet<QString>> followedAnswer = co_await std::move(followedRead);
    if (statsAnswer.value) stats = std::move(*statsAnswer.value);
    if (followedAnswer.value) followed = std::move(*followedAnswer.value);
    else log(kArea, QStringLiteral("followed riders could not be read; the last set stays"));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || self->loadGeneration_ != generation) co_return;
  if (failure) {
    // A failed quiet load leaves the old rows and the old load time, so a later visit can find
    // them due and try again.
    if (silent) co_return;
    self->ridersError_ = failure;
    self->ridersLoading_ = false;
    self->repaint();
    co_return;
  }
  // A quiet load must not put rows for the old search under a newly typed text or a newly picked
  // type. Such a change brings its own load, so these rows are dropped.
  if (silent && (self->searchText_.trimmed() != searchedText || self->specialty_ != searchedType)) co_return;
  self->riders_ = rows;
  self->lastSeen_ = seen;
  self->stats_ = stats;
  if (followed) self->followedIds_ = *followed;
  self->ridersLoading_ = false;
  self->ridersError_ = nullptr;
  self->ridersLoadedAt_ = clock().monotonic();
  Q_EMIT self->ridersChanged();
  self->repaint();
  // The extras load on their own after the riders are shown, so the list does not wait for them.
  startDetached(self->cards_->v2LoadExtras(self->riders_));
}

void PelotonScreen::onSearchChanged(const QString& text) {
  searchText_ = text;
  // A new timer replaces (and so cancels) the pending one: a burst of keys makes one search.
  QPointer<PelotonScreen> self(this);
  searchDebounce_ = clock().singleShot(std::chrono::duration_cast<Micros>(kSearchDebounce), [self] {
    if (self) startDetached(self->loadRiders(false));
  });
}

// Stores the text and repaints without searching; onSearchChanged() is the path that also
// schedules a load.
void PelotonScreen::setSearchText(const QString& text) {
  searchText_ = text;
  repaint();
}

// The type is part of the backend search, so a change needs a new load. It is a single pick rather
// than a burst of keys, so there is no debounce.
void PelotonScreen::v2SetSpecialty(std::optional<QString> specialty) {
  specialty_ = std::move(specialty);
  startDetached(loadRiders(false));
}

void PelotonScreen::setFollowingOnly(bool on) {
  if (followingOnly_ == on) return;
  followingOnly_ = on;
  repaint();
}

// Sorting works on the rows already loaded, so a repaint is enough and the backend is not asked
// again.
void PelotonScreen::handleSort(SortKey key) {
  sort_ = choosePelotonSort(sort_, key);
  repaint();
}

void PelotonScreen::setRidersView(PelotonRidersView view) {
  if (ridersView_ == view) return;
  ridersView_ = view;
  repaint();
}

// Applies the following filter and the sort to the loaded rows on every call and leaves riders_ as
// it was. Since at most kSearchLimit rows are asked for, "following only" shows the followed
// riders among those rows, not all of them.
QList<PelotonRiderEntry> PelotonScreen::sortedRiders() const {
  return pelotonSortedRiders(
      riders_, followingOnly_, followedIds_, sort_, [](const PelotonRiderEntry& r) { return r.id; },
      [this](const PelotonRiderEntry& r) { return pelotonSortFacts(r, statsOf(r)); });
}

QList<PelotonRiderEntry> PelotonScreen::shownRiders() const {
  const QList<PelotonRiderEntry> sorted = sortedRiders();
  return shownFilter_ ? shownFilter_(sorted) : sorted;
}

// ---- followed riders ----

void PelotonScreen::refreshFollowed() { startDetached(refreshFollowedTask(QPointer<PelotonScreen>(this))); }

// Static with a weak pointer, because the screen can be destroyed while the read runs. A failed
// read keeps the last set rather than showing everyone as unfollowed.
QCoro::Task<> PelotonScreen::refreshFollowedTask(QPointer<PelotonScreen> self) {
  const Settled<QSet<QString>> answer = co_await settle(readFollowedIds());
  if (!self) co_return;
  if (!answer.value) {
    log(kArea, QStringLiteral("followed riders could not be read; the last set stays"));
    co_return;
  }
  self->followedIds_ = *answer.value;
  self->repaint();
}

bool PelotonScreen::followBusy(const QString& riderId) const { return followBusy_.contains(riderId); }

void PelotonScreen::toggleFollow(const QString& riderId) {
  const std::optional<QString> me = SupabaseService::currentUserId();
  if (!me) {
    showSnackBar(this, QStringLiteral("Sign in to follow riders."));
    return;
  }
  // Riders cannot follow themselves, and a second tap while a write runs is ignored, so two
  // opposite writes for one rider never overlap from this screen.
  if (*me == riderId || followBusy_.contains(riderId) || !followWriter()) return;
  // The fallback serves riders outside the loaded rows; the name is only used in the message at
  // the end.
  QString name = QStringLiteral("the rider");
  for (const PelotonRiderEntry& e : riders_) {
    if (e.id != riderId) continue;
    name = e.displayName;
    break;
  }
  followBusy_.insert(riderId);
  repaint();
  // The wanted state is fixed now from the set on screen, so a refresh during the write cannot
  // turn a follow into an unfollow.
  startDetached(toggleFollowTask(QPointer<PelotonScreen>(this), riderId, name, !followedIds_.contains(riderId)));
}

QCoro::Task<> PelotonScreen::toggleFollowTask(QPointer<PelotonScreen> self, QString riderId, QString name,
                                              bool follow) {
  // The copy lives in the coroutine's frame, so the callable survives the wait even if
  // setFollowWriter() replaces the hook.
  const FollowWriter writer = followWriter();
  const Settled<> done = co_await settle(writer(riderId, follow));
  if (!self) co_return;
  if (done.failure) {
    self->followBusy_.remove(riderId);
    self->repaint();
    showSnackBar(self, QStringLiteral("Could not update the follow. ") + friendlyErrorText(done.failure));
    co_return;
  }
  // The card changes only once the backend says who is followed now.
  const Settled<QSet<QString>> followed = co_await settle(readFollowedIds());
  if (!self) co_return;
  // Each way out that still has a screen takes the rider off the busy set; left in, toggleFollow()
  // would ignore that rider from then on.
  self->followBusy_.remove(riderId);
  if (followed.failure) {
    self->repaint();
    showSnackBar(self, QStringLiteral("Could not update the follow. ") + friendlyErrorText(followed.failure));
    co_return;
  }
  self->followedIds_ = *followed.value;
  self->repaint();
  showSnackBar(self, follow ? QStringLiteral("Following %1: their results, transfers and milestones show in your Home "
                                             "highlights.")
                                  .arg(name)
                            : QStringLiteral("Unfollowed %1.").arg(name));
}

void PelotonScreen::openRiderMenu(const PelotonRiderView& rider) {
  PersonRef person;
  person.riderId = rider.entry.id;
  person.name = rider.entry.displayName;
  person.avatarUrl = rider.entry.avatarUrl.value_or(QString());
  person.teamName = rider.entry.teamName.value_or(QString());
  openPersonMenu(this, person);
}

// ---- deep links and sheets ----

void PelotonScreen::openDeepLinkedRider() {
  if (!config_.rider || !isCanonicalId(*config_.rider)) return;
  const QString id = *config_.rider;
  // After the current frame: the page shows first.
  QMetaObject::invokeMethod(this, [this, id] {
    // Checked when the queued call runs: if the page is hidden by then, the rider link is dropped.
    // A team link stays pending instead. "Rider" stands in as the name because the link carries
    // only an id.
    if (pageVisible() || isVisible()) openRiderProfile(id, QStringLiteral("Rider"), std::nullopt);
  }, Qt::QueuedConnection);
}

void PelotonScreen::openDeepLinkedTeam() {
  if (!config_.team || !isCanonicalId(*config_.team)) return;
  // Kept as state because the team can only be looked up once the list is there. showPendingTeam()
  // is tried again after a team load and on a revisit.
  pendingTeamId_ = *config_.team;
  QMetaObject::invokeMethod(this, [this] { showPendingTeam(); }, Qt::QueuedConnection);
}

// Handles a link that reaches a screen already built. A key missing from the query leaves that
// part of config_ unchanged and opens nothing.
void PelotonScreen::onRouteLink(const QHash<QString, QString>& query) {
  if (query.contains(QStringLiteral("rider"))) {
    config_.rider = query.value(QStringLiteral("rider"));
    openDeepLinkedRider();
  }
  if (query.contains(QStringLiteral("team"))) {
    config_.team = query.value(QStringLiteral("team"));
    openDeepLinkedTeam();
  }
}

void PelotonScreen::showPendingTeam() {
  if (!pendingTeamId_ || !(pageVisible() || isVisible()) || sharedLoading_) return;
  // Taken out before the search, so one link gives one sheet or one message and later calls find
  // nothing pending.
  const QString id = *std::exchange(pendingTeamId_, std::nullopt);
  for (const PelotonTeamEntry& team : teams_) {
    if (team.id != id) continue;
    if (teamSheetOpener()) {
      QPointer<PelotonScreen> self(this);
      teamSheetOpener()(this, team, [self](const TeamRosterEntry& rider) {
        if (self) self->openRosterRider(rider);
      });
    }
    return;
  }
  showSnackBar(this, QStringLiteral("That team is not in the league this season."));
}

void PelotonScreen::openRosterRider(const TeamRosterEntry& rider) {
  openRiderProfile(rider.riderId, rider.displayName, rider.avatarUrl);
}

void PelotonScreen::openRiderProfile(const QString& riderId, const QString& displayName,
                                     const std::optional<QString>& avatarUrl) {
  startDetached(openProfile(QPointer<PelotonScreen>(this), riderId, displayName, avatarUrl));
}

// Reads the profile behind a busy layer and then opens the sheet. The profile read is settled, so
// if it fails the sheet still opens with the name and avatar passed in.
QCoro::Task<> PelotonScreen::openProfile(QPointer<PelotonScreen> self, QString riderId, QString displayName,
                                         std::optional<QString> avatarUrl) {
  self->openingProfile_ = true;
  self->showBusyLayer(true);
  const Settled<std::optional<PelotonRiderProfile>> profile =
      co_await settle(LeagueDataService::instance().fetchRiderProfile(riderId));
  if (!self) co_return;
  std::optional<RiderLastSeen> seen;
  // Riders from the loaded list already have their last-seen value; only others, such as those
  // from a roster or a link, cost another read.
  if (self->lastSeen_.contains(riderId)) {
    seen = self->lastSeen_.value(riderId);
  } else {
    const QStringList one{riderId};
    const QHash<QString, RiderLastSeen> read = co_await LeagueDataService::instance().lastSeenFor(one);
    if (!self) co_return;
    if (read.contains(riderId)) seen = read.value(riderId);
  }
  self->openingProfile_ = false;
  self->showBusyLayer(false);
  // The user may have left during the reads, and a sheet should not open over another page. The
  // busy layer is already gone by this point.
  if (!(self->pageVisible() || self->isVisible()) || !riderSheetOpener()) co_return;
  PelotonRiderSheetRequest request;
  if (profile.value) request.profile = *profile.value;
  request.displayName = displayName;
  request.avatarUrl = avatarUrl;
  request.riderId = riderId;
  request.lastSeen = seen;
  // Only a rider among the loaded rows gets a view; for others the field keeps its default.
  for (const PelotonRiderEntry& e : self->riders_) {
    if (e.id != riderId) continue;
    request.view = self->cards_->viewOf(e);
    break;
  }
  request.inCompare = self->cards_->compareIds().contains(riderId);
  request.onToggleCompare = [self, riderId] {
    if (self) self->cards_->toggleCompare(riderId);
  };
  // Follows may have changed while the sheet was open, so closing it reads them again for the
  // list.
  std::function<void()> onClosed = [self] {
    if (self) self->refreshFollowed();
  };
  riderSheetOpener()(self, std::move(request), std::move(onClosed));
}

// The keys must match those applySavedSearch() reads. "filters" and "ids" are written empty, so
// the card filters are not part of the captured search.
QJsonObject PelotonScreen::captureSpec() const {
  return QJsonObject{{QStringLiteral("query"), searchText_.trimmed()},
                     {QStringLiteral("specialty"), specialty_ ? QJsonValue(*specialty_) : QJsonValue(QJsonValue::Null)},
                     {QStringLiteral("sortKey"), sortKeyName(sort_.key)},
                     {QStringLiteral("sortDesc"), sort_.descending},
                     {QStringLiteral("filters"), QJsonObject()},
                     {QStringLiteral("ids"), QJsonArray()}};
}

// Missing or mistyped fields fall back one by one: no type, the zrs key for an unknown sort name,
// descending order. A spec holding only a query therefore searches it over all types, highest
// first.
void PelotonScreen::applySavedSearch(const QJsonObject& spec) {
  searchText_ = spec.value(QStringLiteral("query")).toString();
  const QJsonValue type = spec.value(QStringLiteral("specialty"));
  specialty_ = type.isString() ? std::optional<QString>(type.toString()) : std::nullopt;
  sort_.key = sortKeyFromName(spec.value(QStringLiteral("sortKey")).toString()).value_or(SortKey::zrs);
  sort_.descending = spec.value(QStringLiteral("sortDesc")).toBool(true);
  // The field keeps its own text, so it is set by hand to match searchText_.
  if (ridersTab_ && ridersTab_->searchField()) ridersTab_->searchField()->setText(searchText_);
  startDetached(loadRiders(false));
}

void PelotonScreen::openSavedSearches() {
  QPointer<PelotonScreen> self(this);
  PelotonSavedSearches::shared().openSheet(
      this, captureSpec(),
      [self](QJsonObject spec) {
        if (self) self->applySavedSearch(spec);
      },
      {});
}

// Repeated calls are harmless: showing twice keeps one layer, and hiding with none does nothing.
// The pointer is cleared at once although deleteLater() removes the widget later, so a new layer
// can be made straight away.
void PelotonScreen::showBusyLayer(bool shown) {
  if (!shown) {
    if (busyLayer_) busyLayer_->deleteLater();
    busyLayer_ = nullptr;
    return;
  }
  if (busyLayer_) return;
  auto* layer = new QWidget(this);
  layer->setObjectName(QStringLiteral("peloton-opening-profile"));
  layer->setAttribute(Qt::WA_StyledBackground);
  // The alpha runs to 255, so 102 dims the page by 40 percent (102 / 255 = 0.4).
  layer->setStyleSheet(QStringLiteral("background: rgba(0,0,0,102);"));
  auto* column = new QVBoxLayout(layer);
  column->addWidget(new QorSpinner(46), 0, Qt::AlignCenter);
  layer->setGeometry(rect());
  layer->show();
  layer->raise();
  busyLayer_ = layer;
}

// ---- revisits ----

void PelotonScreen::revisited() {
  if (!sharedLoading_) loadShared(true);
  // Ages on monotonic time: a system clock set back or forward neither hides nor forces a reload.
  const bool due = ridersReloadFlagged_ || !ridersLoadedAt_ ||
                   clock().monotonic() - *ridersLoadedAt_ >= std::chrono::seconds(60);
  // Rows loaded at 100 s are left alone at 159 s and reloaded from 160 s, unless a flag asks
  // sooner. A load already running is not overtaken by a quiet one.
  if (!ridersLoading_ && (due || reloadDue())) {
    ridersReloadFlagged_ = false;
    startDetached(loadRiders(true));
  }
  showPendingTeam();
}

void PelotonScreen::onCacheChanged() {
  // While hidden, a cache change only marks the riders for the next visit, and revisited()
  // refreshes the teams anyway. While visible, just the teams are reloaded.
  if (!(pageVisible() || isVisible())) {
    ridersReloadFlagged_ = true;
    return;
  }
  if (!sharedLoading_) loadShared(true);
}

// ---- page ----

void PelotonScreen::showContent() { setContent(buildPage()); }

// Loading uses the same page as the content, since the tabs are given the loading state and the
// search stays usable meanwhile.
QWidget* PelotonScreen::createLoadingView() { return buildPage(); }

QWidget* PelotonScreen::buildPage() {
  QPointer<PelotonScreen> self(this);
  auto* tabs = new ShellTabBuilder(QStringLiteral("/peloton"), [self](int index) -> QWidget* {
    // The builder can outlive the screen and still needs a widget back, hence the empty one.
    return self ? self->buildTab(index) : new QWidget;
  });
  tabs_ = tabs;
  return new QorPage(tabs, QorPage::kDefaultMaxWidth, false);
}

QWidget* PelotonScreen::buildTab(int index) {
  // Index 1 is the riders and 2 the rules; any other index falls through to the teams.
  if (index == 1) {
    auto* tab = new PelotonRidersTab(*this);
    ridersTab_ = tab;
    return tab;
  }
  if (index == 2) return rulesBody();
  return teamsTab();
}

// The teams of the season as cards or a table; a tap opens the team's sheet.
QWidget* PelotonScreen::teamsTab() {
  QPointer<PelotonScreen> self(this);
  auto* tab = new PelotonTeamsTab(
      teams_, divisions_, sharedLoading_, sharedError_,
      [self] {
        if (self) self->loadShared(false);
      },
      [self](const PelotonTeamEntry& team) {
        if (!self || !teamSheetOpener()) return;
        teamSheetOpener()(self, team, [self](const TeamRosterEntry& rider) {
          if (self) self->openRosterRider(rider);
        });
      },
      teamsSettings_);
  teamsTab_ = tab;
  return tab;
}

// Call this after changing state that the views show. The tabs and the rail are optional, as they
// exist only once built; stateChanged() goes out last, when those have the new values.
void PelotonScreen::repaint() {
  if (ridersTab_) ridersTab_->refresh();
  if (teamsTab_) teamsTab_->setShared(teams_, divisions_, sharedLoading_, sharedError_);
  if (filterRail_) filterRail_->refresh();
  Q_EMIT stateChanged();
}

QWidget* PelotonScreen::rulesBody() {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("peloton-rules"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* title = new QLabel(QStringLiteral("RULES"));
  title->setFont(QorType::font(13, 800));
  title->setContentsMargins(16, 12, 16, 12);
  column->addWidget(title);
  auto* divider = new QWidget;
  divider->setFixedHeight(1);
  // A plain QWidget fills itself with its palette's Window colour only when this is on; without it
  // the divider would be invisible.
  divider->setAutoFillBackground(true);
  QPalette palette = divider->palette();
  palette.setColor(QPalette::Window, QorColors::borderSubtle());
  divider->setPalette(palette);
  column->addWidget(divider);
  // The same rules as "/rules", with the tab's own inset.
  column->addWidget(new RulesBody(std::nullopt, QMargins(16, 16, 16, 16)), 1);
  return body;
}

}  // namespace qor
