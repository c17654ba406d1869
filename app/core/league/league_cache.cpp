/*
 * Answers league reads from cached entries whose loaders call the league data service, the
 * replaceable sources or other reads of this same cache. A read or peek goes through checkUser and
 * then asks its entry. Composite answers, such as the results season and the team summary, start
 * their parts in a member function and combine them in free coroutines that take their inputs by
 * value, so they do not depend on the cache staying alive. Listeners of changes() are reached
 * through ping and through the callbacks made by pingerOf.
 */
#include "app/core/league/league_cache.h"

#include "app/core/league/league_data_service.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/unhandled.h"

#include <QJsonValue>

using namespace std::chrono_literals;

#include "lib/base/instance.h"

namespace qor {

namespace {

// The peloton teams and standings families are built without a lifetime and use CachedFamily's
// default, so changing these values does not affect them.
constexpr Micros kSeasonLifetime = 300s;
constexpr Micros kRosterLifetime = 120s;
constexpr Micros kSummaryLifetime = 60s;
constexpr Micros kTransferHubLifetime = 10s;

LeagueDataService& data() {
  return LeagueDataService::instance();
}

// Wraps a value that is already known, so a function that is not a coroutine can return early with
// a task.
template <class T>
QCoro::Task<T> readyTask(T value) {
  co_return value;
}

// An answer that is not text, such as null, means there is no roster season.
QCoro::Task<std::optional<QString>> fetchRosterSeasonId() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_roster_season"));
  if (answer.isString()) co_return answer.toString();
  co_return std::nullopt;
}

// Both reads are made by the caller before this body runs, so the second does not have to wait for
// the first to answer before it starts.
QCoro::Task<std::optional<LeagueSeason>> pickResultsSeason(CacheRead<std::optional<LeagueSeason>> current,
                                                           QCoro::Task<std::optional<LeagueSeason>> finished) {
  const auto season = co_await std::move(current);
  const auto latestFinished = co_await std::move(finished);
  co_return LeagueDataService::pickResultsSeason(season, latestFinished);
}

// Takes the user id by value because the cache's userId_ may change or be reset during the waits.
// A rider missing from the map passes no team on to currentRosterRow.
QCoro::Task<std::optional<MyRosterRow>> rosterTeamOf(QString userId, CacheRead<RiderTeamMap> teams,
                                                     CacheRead<QList<MyRosterRow>> rows) {
  const RiderTeamMap riderTeams = co_await std::move(teams);
  const QList<MyRosterRow> roster = co_await std::move(rows);
  std::optional<QString> team;
  if (const auto it = riderTeams.constFind(userId); it != riderTeams.constEnd()) team = *it;
  co_return currentRosterRow(roster, team);
}

// Asks for the owned club only when there is no roster row. The cache is needed only for that late
// read, so it is held weakly until then.
QCoro::Task<std::optional<QString>> teamSummaryIdOf(std::weak_ptr<LeagueCache*> cache,
                                                    QCoro::Task<std::optional<MyRosterRow>> rosterTeam) {
  const auto row = co_await std::move(rosterTeam);
  if (row) co_return row->teamId;
  auto self = cache.lock();
  if (!self) co_return std::nullopt;  // the cache went away while the roster loaded
  auto club = (*self)->myOwnedClubId();
  // Released before the wait: self_ owns only a cell with a bare pointer, so a strong reference
  // kept here would let other weak holders lock the cell after the cache is gone and follow a
  // dangling pointer.
  self.reset();
  co_return co_await std::move(club);
}

// Without a team there is nothing to sum up and the answer is none; without a season the service
// is still asked, with no season id.
QCoro::Task<std::optional<TeamSummary>> teamSummaryOf(CacheRead<std::optional<LeagueSeason>> season,
                                                      QCoro::Task<std::optional<QString>> teamId) {
  const auto current = co_await std::move(season);
  const auto team = co_await std::move(teamId);
  if (!team) co_return std::nullopt;
  // Named, not a temporary of a conditional inside the co_await: GCC 12 destroys
  // such a temporary twice, which here released the cached season's id once too often.
  std::optional<QString> seasonId;
  if (current) seasonId = current->id;
  co_return co_await data().teamSummaryFor(*team, std::move(seasonId));
}

// The observer takes its summary by value, so its coroutine keeps its own copy after this function
// returns.
void handToObserver(const LeagueCache::HomeSummaryObserver& observer, const HomeSummary& summary) {
  try {
    auto work = observer(summary);  // runs on without us; its failures stay inside it
    (void)work;
  } catch (...) {
    // An observer that throws before its first wait changes nothing for the reader.
  }
}

// Reads the live session and not the cache's userId_, which changes only at the next user check.
std::optional<QString> sessionUserId() {
  const auto user = SupabaseService::currentUser();
  return user ? std::optional<QString>(user->id) : std::nullopt;
}

// Passes a pending read on to `out`, with the observer served before the reader. If user A's
// summary arrives after B has signed in, readFor is A and the session is B, so the observer is
// skipped while A's reader still gets the answer. A failed load reaches the reader as the original
// exception.
QCoro::Task<> relayToObserver(CacheRead<HomeSummary> read, LeagueCache::HomeSummaryObserver observer,
                              Completer<HomeSummary> out, std::optional<QString> readFor) {
  try {
    HomeSummary summary = co_await std::move(read);
    // A summary read for the user who signed out is not the next user's to remember.
    if (sessionUserId() == readFor) handToObserver(observer, summary);
    out.complete(std::move(summary));
  } catch (...) {
    out.fail(std::current_exception());
  }
}

}  // namespace

// A caller that passes its own Sources must fill in each loader it will read through, as calling
// an empty std::function throws std::bad_function_call.
LeagueCache::Sources LeagueCache::defaultSources() {
  Sources sources;
  sources.rosterSeasonId = [] { return fetchRosterSeasonId(); };
  sources.homeBoard = [] { return fetchHomeBoard(); };
  sources.transferHub = [] { return fetchTransferHub(); };
  return sources;
}

namespace {

// Pings the cache's changes after a background reload, while the cache lives.
std::function<void()> pingerOf(const std::shared_ptr<LeagueCache*>& self) {
  // Captured weakly because a reload may finish after the cache is gone; a strong copy would keep
  // the cell alive and the ping would go through a dangling pointer.
  return [weak = std::weak_ptr<LeagueCache*>(self)] {
    if (auto cache = weak.lock()) (*cache)->changes().notify();
  };
}

// T appears only in the return type and cannot be deduced, so each call has to name it.
template <class T>
typename CachedValue<T>::Options entryOptions(std::function<void()> onRevalidated, CacheClock clock = {}) {
  typename CachedValue<T>::Options options;
  options.onRevalidated = std::move(onRevalidated);
  options.clock = std::move(clock);
  return options;
}

}  // namespace

// Members are initialised in the order the class declares them, so sources_, the clocks and self_
// must stay declared ahead of the entries: pingerOf(self_) is evaluated while the entries are
// built. The clock lambdas look up transferHubClock_ and standingsClock_ on each call, so a clock
// set later also applies to these existing entries. The transfer hub gets an empty callback and
// therefore does not ping. Some loaders capture `this`, which relies on the cache being neither
// copied nor moved.
LeagueCache::LeagueCache(Sources sources)
    : sources_(std::move(sources)),
      transferHubClock_(defaultCacheClock()),
      standingsClock_(defaultCacheClock()),
      self_(std::make_shared<LeagueCache*>(this)),
      leagueSeason_([] { return data().leagueSeason(); }, kSeasonLifetime,
                    entryOptions<std::optional<LeagueSeason>>(pingerOf(self_))),
      resultsSeason_([this] { return pickResultsSeason(leagueSeason(), data().latestFinishedSeason()); },
                     kSeasonLifetime, entryOptions<std::optional<LeagueSeason>>(pingerOf(self_))),
      rosterSeasonId_([this] { return sources_.rosterSeasonId(); }, kSeasonLifetime,
                      entryOptions<std::optional<QString>>(pingerOf(self_))),
      myRosterRows_([] { return data().myActiveRosterRows(); }, kRosterLifetime,
                    entryOptions<QList<MyRosterRow>>(pingerOf(self_))),
      currentTeams_([] { return data().currentTeams(); }, kRosterLifetime, entryOptions<RiderTeamMap>(pingerOf(self_))),
      myOwnedClub_([] { return data().myOwnedClubId(); }, kRosterLifetime,
                   entryOptions<std::optional<QString>>(pingerOf(self_))),
      myTeamSummary_([this] { return fetchMyTeamSummary(); }, kSummaryLifetime,
                     entryOptions<std::optional<TeamSummary>>(pingerOf(self_))),
      pelotonTeams_([](QString seasonId) { return data().fetchAllPelotonTeams(std::move(seasonId)); },
                    {.clock = {}, .onRevalidated = pingerOf(self_)}),
      homeSummary_([] { return data().homeSummary(); }, kSummaryLifetime, entryOptions<HomeSummary>(pingerOf(self_))),
      homeBoard_([this] { return sources_.homeBoard(); }, kSummaryLifetime, entryOptions<HomeBoard>(pingerOf(self_))),
      standingsLatest_([](StandingsKey key) { return data().standingsLatest(key.seasonId, key.divisionId); },
                       {.clock = [this] { return standingsClock_(); }, .onRevalidated = pingerOf(self_)}),
      transferHub_([this] { return sources_.transferHub(); }, kTransferHubLifetime,
                   entryOptions<TransferHub>({}, [this] { return transferHubClock_(); })) {}

LeagueCache::~LeagueCache() = default;

LeagueCache& LeagueCache::instance() {
  return Instance<LeagueCache>::get();
}

void LeagueCache::setInstanceForTesting(LeagueCache* cache) {
  Instance<LeagueCache>::setForTesting(cache);
}

// An empty clock restores the default one.
void LeagueCache::setTransferHubClock(CacheClock clock) {
  transferHubClock_ = clock ? std::move(clock) : defaultCacheClock();
}

void LeagueCache::setStandingsClock(CacheClock clock) {
  standingsClock_ = clock ? std::move(clock) : defaultCacheClock();
}

// Signed in, the stored id must exist and be equal; signed out, it must be absent. With "a"
// stored, a session of "a" keeps the entries, while a session of "b" or none clears them and
// stores the new state. Peeks run this too, so even a peek can empty the cache.
void LeagueCache::checkUser() {
  const auto user = SupabaseService::currentUser();
  const bool same = user ? (userId_ && *userId_ == user->id) : !userId_;
  if (same) return;
  clearAll();
  userId_ = user ? std::optional<QString>(user->id) : std::nullopt;
}

// Each new entry must be added here, or its value would survive a change of user. The user id, the
// clocks and the observer are left alone.
void LeagueCache::clearAll() {
  leagueSeason_.clear();
  resultsSeason_.clear();
  rosterSeasonId_.clear();
  myRosterRows_.clear();
  currentTeams_.clear();
  myOwnedClub_.clear();
  myTeamSummary_.clear();
  pelotonTeams_.clear();
  homeSummary_.clear();
  homeBoard_.clear();
  standingsLatest_.clear();
  transferHub_.clear();
}

CacheRead<std::optional<LeagueSeason>> LeagueCache::leagueSeason() {
  checkUser();
  return leagueSeason_.get();
}

CacheRead<std::optional<LeagueSeason>> LeagueCache::resultsSeason() {
  checkUser();
  return resultsSeason_.get();
}

CacheRead<std::optional<QString>> LeagueCache::rosterSeasonId() {
  checkUser();
  return rosterSeasonId_.get();
}

CacheRead<QList<MyRosterRow>> LeagueCache::myRosterRows(bool force) {
  checkUser();
  return myRosterRows_.get(force);
}

CacheRead<RiderTeamMap> LeagueCache::currentTeams(bool force) {
  checkUser();
  return currentTeams_.get(force);
}

CacheRead<std::optional<QString>> LeagueCache::myOwnedClubId(bool force) {
  checkUser();
  return myOwnedClub_.get(force);
}

CacheRead<std::optional<TeamSummary>> LeagueCache::myTeamSummary(bool force) {
  checkUser();
  return myTeamSummary_.get(force);
}

CacheRead<QList<PelotonTeamEntry>> LeagueCache::pelotonTeams(const QString& seasonId) {
  checkUser();
  return pelotonTeams_.get(seasonId);
}

// Without an observer the entry's read is returned untouched. A value already at hand goes to the
// observer at once and the read stays an immediate hit. Otherwise the caller gets a new read,
// which relayToObserver completes once the load has ended.
CacheRead<HomeSummary> LeagueCache::homeSummary() {
  checkUser();
  auto read = homeSummary_.get();
  if (!homeSummaryObserver_) return read;
  if (const HomeSummary* hit = read.hitValue()) {
    handToObserver(homeSummaryObserver_, *hit);
    return read;
  }
  Completer<HomeSummary> out;
  // checkUser has just matched userId_ to the session, so it names the user this summary is loaded
  // for.
  startDetached(relayToObserver(std::move(read), homeSummaryObserver_, out, userId_));
  return CacheRead<HomeSummary>(out);
}

CacheRead<HomeBoard> LeagueCache::homeBoard() {
  checkUser();
  return homeBoard_.get();
}

CacheRead<StandingsLatest> LeagueCache::standingsLatest(StandingsRead read) {
  checkUser();
  auto& member = standingsLatest_.member(StandingsKey{std::nullopt, read.divisionId});
  // Three cases: force always loads; waitIfStale loads only when the board is stale; otherwise the
  // entry may hand out an old board. With a 60 s lifetime, a board 70 s old is returned at once by
  // default but waits for a reload under waitIfStale.
  if (!read.force && read.waitIfStale && member.isStale()) return member.get(true);
  return member.get(read.force);
}

// A hub 4 s old is served from the entry, while one 12 s old is past its lifetime and turns into a
// forced load even without `force`.
CacheRead<TransferHub> LeagueCache::transferHub(bool force) {
  checkUser();
  if (!force && !transferHub_.isStale()) return transferHub_.get();
  return transferHub_.get(true);
}

// Not a coroutine itself: the user check and both reads happen before it returns, and only the
// combining waits. Signed out, it answers none without loading anything.
QCoro::Task<std::optional<MyRosterRow>> LeagueCache::myRosterTeam(bool force) {
  checkUser();
  if (!userId_) return readyTask(std::optional<MyRosterRow>());
  auto teams = currentTeams(force);
  auto rows = myRosterRows(force);
  return rosterTeamOf(*userId_, std::move(teams), std::move(rows));
}

// Hands over self_, which becomes a weak pointer in the coroutine, so a pending call does not keep
// the cell alive.
QCoro::Task<std::optional<QString>> LeagueCache::myTeamSummaryId() {
  return teamSummaryIdOf(self_, myRosterTeam());
}

// The loader behind myTeamSummary_. It uses the ordinary, unforced reads, so forcing a team
// summary still builds on the cached season and roster; call invalidateMyTeam first when the team
// itself has changed.
QCoro::Task<std::optional<TeamSummary>> LeagueCache::fetchMyTeamSummary() {
  if (!SupabaseService::isAuthenticated()) return readyTask(std::optional<TeamSummary>());
  auto season = leagueSeason();
  auto teamId = myTeamSummaryId();
  return teamSummaryOf(std::move(season), std::move(teamId));
}

std::optional<TransferHub> LeagueCache::peekTransferHub() {
  checkUser();
  if (transferHub_.isStale()) return std::nullopt;
  return transferHub_.value();
}

// Looks at the entry directly because leagueSeason() could start a load. The first test asks
// whether a season answer is stored, the second whether that answer holds a season.
std::optional<QList<PelotonTeamEntry>> LeagueCache::peekPelotonTeams() {
  checkUser();
  const auto& season = leagueSeason_.value();
  if (!season || !*season) return std::nullopt;
  return pelotonTeams_.peek((*season)->id);
}

// The key must have the same shape as in standingsLatest, with no season part, or the peek would
// miss the boards stored there.
std::optional<StandingsLatest> LeagueCache::peekStandingsLatest(const std::optional<QString>& divisionId) {
  checkUser();
  return standingsLatest_.peek(StandingsKey{std::nullopt, divisionId});
}

// The three season entries are kept, since a change of team does not move the season. The ping
// comes last, so listeners that read in response find the entries already marked.
void LeagueCache::invalidateMyTeam() {
  myRosterRows_.invalidate();
  currentTeams_.invalidate();
  myOwnedClub_.invalidate();
  myTeamSummary_.invalidate();
  pelotonTeams_.invalidate();
  homeSummary_.invalidate();
  homeBoard_.invalidate();
  standingsLatest_.invalidate();
  transferHub_.invalidate();
  ping();
}

// Roster rows, rider teams, the owned club and the transfer hub keep their values, because results
// do not change who rides where.
void LeagueCache::invalidateStandings() {
  myTeamSummary_.invalidate();
  pelotonTeams_.invalidate();
  homeSummary_.invalidate();
  homeBoard_.invalidate();
  standingsLatest_.invalidate();
  ping();
}

void LeagueCache::invalidateTransferHub() {
  transferHub_.invalidate();
  homeBoard_.invalidate();
}

void LeagueCache::invalidateHomeBoard() {
  homeBoard_.invalidate();
}

// Clears instead of invalidating: an invalidated entry could still serve its old value while
// reloading, and here that value might belong to the previous season. The user id stays.
void LeagueCache::invalidateSeason() {
  clearAll();
  ping();
}

// With the id forgotten, the next read by a signed-in user counts as a change: it clears the
// entries once more and stores the new id.
void LeagueCache::clear() {
  clearAll();
  userId_.reset();
}

}  // namespace qor
