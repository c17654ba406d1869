/*
 * Lets tests of the league cache decide when and how each data read ends. A stub data service
 * sends the reads the cache makes through scripted reads, which answer at once, fail, or wait to
 * be released; the fixture adds three more behind the cache's source callbacks. SetUp installs the
 * stub before it builds the cache, and TearDown settles waiting reads before it takes either away.
 * Tests can follow the cache's change signals through a counter.
 */
#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "lib/base/async.h"
#include "tests/app/core/backend/scripted_backend_fixture.h"

#include <QJsonObject>
#include <QList>

#include <gtest/gtest.h>

#include <deque>
#include <exception>

namespace qor::test {

// One scripted read: each call answers `answer` at once, fails with `error`,
// or, while `hold` is set, waits until the test releases it.
template <class T>
class ScriptedRead {
 public:
  // Value-initialised, so an optional that the test leaves unset answers as nullopt.
  T answer{};
  // Stays set after a failure, so later calls fail too until the test clears it.
  std::exception_ptr error;
  // Checked before the error, so a held call waits even when an error is set.
  bool hold = false;
  int calls = 0;

  // A plain function, not a coroutine: the count and the choice between holding, failing and
  // answering are made at the moment of the call.
  QCoro::Task<T> call() {
    ++calls;
    if (hold) {
      Completer<T> c;
      // The queued completer settles the same future that is returned to the caller below.
      pending_.push_back(c);
      return c.future();
    }
    if (error) return failed(error);
    return ready(answer);
  }

  int pending() const { return static_cast<int>(pending_.size()); }
  // Answers the oldest waiting call.
  void release(T value) {
    // Needs pending() above zero, since front() on an empty deque is undefined. The entry is
    // popped before it is completed, so a caller that resumes and calls again finds the queue
    // already moved on.
    auto c = pending_.front();
    pending_.pop_front();
    c.complete(std::move(value));
  }
  // Uses the answer as it stands now, not as it was when the call was made.
  void release() { release(answer); }
  // Fails one waiting call and leaves the error field alone. With two calls waiting, release(x)
  // and then failOldest(e) give x to the first and e to the second.
  void failOldest(std::exception_ptr e) {
    auto c = pending_.front();
    pending_.pop_front();
    c.fail(std::move(e));
  }
  // The queue is checked again on each pass, so a call that a resumed caller adds while hold is
  // still set is settled as well.
  void drain() {
    while (!pending_.empty()) release(T{});
  }

 private:
  static QCoro::Task<T> ready(T value) { co_return value; }
  static QCoro::Task<T> failed(std::exception_ptr e) {
    std::rethrow_exception(e);
    // Never reached, but it makes this a coroutine, so the exception travels in the task and is
    // not thrown out of call().
    co_return T{};
  }
  std::deque<Completer<T>> pending_;
};

// The league data service as the cache sees it: every read scripted.
class LeagueCacheDataStub : public LeagueDataService {
 public:
  ScriptedRead<std::optional<LeagueSeason>> season;
  ScriptedRead<std::optional<LeagueSeason>> finishedSeason;
  ScriptedRead<StandingsLatest> standings;
  QList<std::pair<std::optional<QString>, std::optional<QString>>> standingsArgs;  // (season, division)
  ScriptedRead<HomeSummary> home;
  ScriptedRead<RiderTeamMap> teams;
  ScriptedRead<QList<MyRosterRow>> rosterRows;
  ScriptedRead<std::optional<QString>> ownedClub;
  ScriptedRead<std::optional<TeamSummary>> teamSummary;
  QList<std::pair<QString, std::optional<QString>>> teamSummaryArgs;  // (team, season)
  ScriptedRead<QList<PelotonTeamEntry>> peloton;
  QStringList pelotonArgs;

  // A scripted read added to this stub needs a line here, or its held calls would still be waiting
  // at teardown.
  void drain() {
    season.drain();
    finishedSeason.drain();
    standings.drain();
    home.drain();
    teams.drain();
    rosterRows.drain();
    ownedClub.drain();
    teamSummary.drain();
    peloton.drain();
  }

  QCoro::Task<std::optional<LeagueSeason>> leagueSeason() override { return season.call(); }
  QCoro::Task<std::optional<LeagueSeason>> latestFinishedSeason() override { return finishedSeason.call(); }
  QCoro::Task<StandingsLatest> standingsLatest(std::optional<QString> seasonId,
                                               std::optional<QString> divisionId) override {
    // Recorded on each call, held or failing ones included, so entry n belongs to call n of the
    // read.
    standingsArgs.append({seasonId, divisionId});
    return standings.call();
  }
  QCoro::Task<HomeSummary> homeSummary() override { return home.call(); }
  QCoro::Task<RiderTeamMap> currentTeams() override { return teams.call(); }
  QCoro::Task<QList<MyRosterRow>> myActiveRosterRows() override { return rosterRows.call(); }
  QCoro::Task<std::optional<QString>> myOwnedClubId() override { return ownedClub.call(); }
  QCoro::Task<std::optional<TeamSummary>> teamSummaryFor(QString teamId, std::optional<QString> seasonId) override {
    teamSummaryArgs.append({teamId, seasonId});
    return teamSummary.call();
  }
  QCoro::Task<QList<PelotonTeamEntry>> fetchAllPelotonTeams(QString seasonId) override {
    pelotonArgs.append(seasonId);
    return peloton.call();
  }

  // Reads the cache never makes.
  QCoro::Task<std::optional<QString>> myTeamId(QString) override { return none<QString>(); }
  // These finish at once and count nothing. If the cache starts to use one, give it a scripted
  // read so that tests can see and steer it.
  QCoro::Task<std::optional<QString>> enrolledDivisionId(QString, QString) override { return none<QString>(); }
  QCoro::Task<std::optional<QString>> myDivisionId(QString) override { return none<QString>(); }
  QCoro::Task<QList<TeamStandingRow>> teamStandings(QString) override { return empty<QList<TeamStandingRow>>(); }
  QCoro::Task<QList<PelotonRiderEntry>> searchPelotonFull(PelotonSearch) override {
    return empty<QList<PelotonRiderEntry>>();
  }
  QCoro::Task<std::optional<PelotonRiderProfile>> fetchRiderProfile(QString) override {
    return none<PelotonRiderProfile>();
  }
  QCoro::Task<QHash<QString, RiderLastSeen>> lastSeenFor(QStringList) override {
    return empty<QHash<QString, RiderLastSeen>>();
  }
  QCoro::Task<QList<QJsonObject>> currentRoster(QString, QString) override { return empty<QList<QJsonObject>>(); }
  QCoro::Task<QList<TeamRosterEntry>> teamRoster(QString) override { return empty<QList<TeamRosterEntry>>(); }
  QCoro::Task<QList<LeagueStage>> stagesForSeason(QString) override { return empty<QList<LeagueStage>>(); }

 private:
  template <class T>
  static QCoro::Task<std::optional<T>> none() {
    co_return std::nullopt;
  }
  template <class T>
  static QCoro::Task<T> empty() {
    co_return T{};
  }
};

// A league cache over the data stub, with the scripted backend for the
// signed-in user; the cache is installed as the instance.
class LeagueCacheTest : public ScriptedBackendTest {
 protected:
  void SetUp() override {
    ScriptedBackendTest::SetUp();
    LeagueDataService::setInstanceForTesting(&data);
    LeagueCache::Sources sources;
    // The callbacks go through the fixture's members on each call, so a test can change answers
    // after SetUp.
    sources.rosterSeasonId = [this] { return rosterSeason.call(); };
    sources.homeBoard = [this] { return board.call(); };
    sources.transferHub = [this] { return hub.call(); };
    cache = std::make_unique<LeagueCache>(std::move(sources));
    LeagueCache::setInstanceForTesting(cache.get());
    // Connected after the cache is built, so the count starts from zero for the test body.
    QObject::connect(&cache->changes(), &Notifier::changed, &context, [this] { ++pings; });
  }
  void TearDown() override {
    // Waiting calls are settled while the cache and the stub still exist, because the code that
    // resumes may use them.
    data.drain();
    rosterSeason.drain();
    board.drain();
    hub.drain();
    // The instance pointer is cleared before the cache is destroyed, so it never points at a dead
    // object.
    LeagueCache::setInstanceForTesting(nullptr);
    cache.reset();
    LeagueDataService::setInstanceForTesting(nullptr);
    ScriptedBackendTest::TearDown();
  }

  static QJsonObject sessionFor(const QString& userId, const QString& email) {
    QJsonObject user{{"id", userId}, {"aud", "authenticated"}, {"role", "authenticated"}};
    // An empty email leaves the key out, which gives a user without an address.
    if (!email.isEmpty()) user.insert(QStringLiteral("email"), email);
    return QJsonObject{{QStringLiteral("access_token"), QString(QStringLiteral("access-") + userId)},
                       {QStringLiteral("token_type"), QStringLiteral("bearer")},
                       {QStringLiteral("expires_in"), 3600},
                       {QStringLiteral("refresh_token"), QString(QStringLiteral("refresh-") + userId)},
                       {QStringLiteral("user"), user}};
  }

  // Signs in through the auth endpoint (POST /auth/v1/token?grant_type=password).
  void signIn(const QString& userId, const QString& email = QStringLiteral("rider@example.com")) {
    // Queued first, because the sign-in below runs to its end and needs the reply ready.
    http->enqueue(ScriptedReply::json(200, sessionFor(userId, email)));
    // With an empty email the request carries another address, while the session that comes back
    // still has none.
    run(SupabaseService::client().auth().signInWithPassword(email.isEmpty() ? QStringLiteral("x@example.com") : email,
                                                            QStringLiteral("pw")));
  }
  void signOut() { run(SupabaseService::client().auth().signOut()); }

  // The id doubles as the name, so one string identifies the season in either field.
  static LeagueSeason seasonNamed(const QString& id, LeagueSeasonPhase phase = LeagueSeasonPhase::inPlay) {
    LeagueSeason s;
    s.id = id;
    s.name = id;
    s.phase = phase;
    return s;
  }

  LeagueCacheDataStub data;
  ScriptedRead<std::optional<QString>> rosterSeason;
  ScriptedRead<HomeBoard> board;
  ScriptedRead<TransferHub> hub;
  std::unique_ptr<LeagueCache> cache;
  QObject context;
  int pings = 0;
};

}  // namespace qor::test
