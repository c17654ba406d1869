/*
 * Checks how the team context of the signed-in user is loaded, published, kept between runs and
 * recovered. A load combines the profile and roles from two tables, the capabilities from a
 * procedure, and the team from a roster source, with the owned club as second choice. The HTTP
 * reads get scripted answers and failures, and the two team sources are replaced by scripted reads
 * that can fail or be held open. The service holds its last context and answers later loads from
 * it unless the load is forced, the user differs or something was left incomplete. Tests must
 * therefore sign in first and force a load to see changed answers.
 */
#include "app/core/team/team_context_service.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/backend/connection_recovery.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/team/kept_team_profile.h"
#include "app/core/team/team_capabilities.h"
#include "app/core/team/team_install.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "tests/app/core/league/league_cache_fixture.h"
#include "tests/lib/base/cache_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::ScriptedReply;

MyRosterRow rosterRow(const QString& team) {
  MyRosterRow row;
  row.teamId = team;
  return row;
}

// The procedure answers with a row for a team that lists its keys, so rights always belong to a
// named team.
QJsonArray capabilitiesAnswer(const QString& team, const QStringList& keys) {
  return QJsonArray{QJsonObject{{"team_id", team}, {"capabilities", QJsonArray::fromStringList(keys)}}};
}

// The team context over the scripted backend: answers per table or
// procedure, failures counted down, and the time of every request.
class TeamContextTest : public test::ScriptedBackendTest {
 protected:
  void SetUp() override {
    ScriptedBackendTest::SetUp();
    // Installed before any sign-in, because the token request is answered by the same handler as
    // the table reads.
    http->setHandler([this](const net::HttpRequest& r) { return answer(r); });
    TeamContextService::Sources sources;
    // The force flag is recorded on its way through, so tests can check that a forced load also
    // bypasses what the sources hold.
    sources.rosterTeam = [this](bool force) {
      rosterForces.append(force);
      return rosterTeam.call();
    };
    sources.ownedClubId = [this](bool force) {
      clubForces.append(force);
      return ownedClub.call();
    };
    service = std::make_unique<TeamContextService>(std::move(sources));
    // Every published value is kept in order, an absent context included, so tests can tell an
    // early publication from the final one.
    QObject::connect(&service->contextNotifier(), &Notifier::changed, &context,
                     [this] { published.append(service->contextNotifier().value()); });
  }
  // The order matters: first the scripted reads that a load may still be waiting on, then the
  // service, and last the base fixture with the backend the service uses.
  void TearDown() override {
    rosterTeam.drain();
    ownedClub.drain();
    service.reset();
    ScriptedBackendTest::TearDown();
  }

  ScriptedReply answer(const net::HttpRequest& r) {
    const QString path = r.url.path();
    if (path.endsWith(QStringLiteral("/auth/v1/token"))) return ScriptedReply::json(200, session);
    // The last part of the path names the table or procedure, so /rest/v1/riders is scripted under
    // "riders". The sign-in is answered before this point and is neither timed nor counted as a
    // failure.
    const QString key = path.section(QLatin1Char('/'), -1);
    // Noted before the failure check, so failed attempts appear in the times as well.
    times[key].append(clock.monotonic());
    // The count runs down with each request: 3 gives three 503 answers and then a normal one,
    // while 9 outlasts the four attempts of a load.
    if (failures.value(key) > 0) {
      --failures[key];
      return ScriptedReply::json(503, QJsonObject{{QStringLiteral("message"), QString(u"unavailable " + key)}});
    }
    if (answers.contains(key)) return ScriptedReply::json(200, answers.value(key));
    // A table that was not scripted is empty, so a test only sets up what it is about.
    return ScriptedReply::json(200, QJsonArray{});
  }

  // The session has to be set before the call, since the handler returns it for whatever address
  // and password are sent. An empty email is left out of the user altogether. Calling this again
  // changes the user without clearing the service.
  void signIn(const QString& userId = QStringLiteral("rider-1"),
              const QString& email = QStringLiteral("ann@example.com")) {
    QJsonObject user{{"id", userId}, {"aud", "authenticated"}};
    if (!email.isEmpty()) user.insert(QStringLiteral("email"), email);
    session = QJsonObject{
        {"access_token", "a"}, {"token_type", "bearer"}, {"expires_in", 3600}, {"refresh_token", "r"}, {"user", user}};
    test::run(
        SupabaseService::client().auth().signInWithPassword(QStringLiteral("ann@example.com"), QStringLiteral("pw")));
  }

  // Takes JSON values rather than text, so a test can also send null or a number as the name.
  void answerProfile(const QJsonValue& displayName, const QJsonValue& avatar = QJsonValue()) {
    answers[QStringLiteral("riders")] = QJsonArray{QJsonObject{{"display_name", displayName}, {"avatar_url", avatar}}};
  }
  void answerRoles(const QList<std::pair<QString, QString>>& roles) {
    QJsonArray rows;
    for (const auto& [role, scope] : roles) rows.append(QJsonObject{{"role", role}, {"scope_type", scope}});
    answers[QStringLiteral("rider_roles")] = rows;
  }

  // Runs the load on the scripted clock, so the retry waits are passed through by advancing it and
  // the request times come out exact.
  std::optional<TeamContext> load(bool force = false) {
    return test::run(service->load({.forceRefresh = force}), &clock);
  }

  QJsonObject session;
  // Keyed, like failures and times, by table or procedure name; an entry stays in force until a
  // test replaces it.
  QHash<QString, QJsonValue> answers;
  QHash<QString, int> failures;
  QHash<QString, QList<Micros>> times;
  test::ScriptedRead<std::optional<MyRosterRow>> rosterTeam;
  test::ScriptedRead<std::optional<QString>> ownedClub;
  QList<bool> rosterForces;
  QList<bool> clubForces;
  std::unique_ptr<TeamContextService> service;
  QList<std::optional<TeamContext>> published;
  QObject context;
};

TEST_F(TeamContextTest, AFullLoadBuildsTheContext) {
  signIn();
  answerProfile(QStringLiteral("Ann R"), QStringLiteral("https://cdn.example/a.png"));
  // The three roles separate the flags: director is a team role and stays out of the league roles,
  // press makes league staff, and admin makes a league admin.
  answerRoles({{"director", "team"}, {"press", "league"}, {"admin", "league"}});
  answers[QStringLiteral("fn_my_capabilities")] = capabilitiesAnswer("t1", {"lineup.edit", "availability.own"});
  rosterTeam.answer = rosterRow(QStringLiteral("t1"));

  const auto ctx = load();
  ASSERT_TRUE(ctx);
  EXPECT_EQ(ctx->riderId, "rider-1");
  EXPECT_EQ(ctx->teamId, "t1");
  EXPECT_EQ(ctx->displayName, "Ann R");
  EXPECT_EQ(ctx->avatarUrl, "https://cdn.example/a.png");
  EXPECT_TRUE(ctx->isTeamStaff);
  EXPECT_TRUE(ctx->isLeagueStaff);
  EXPECT_TRUE(ctx->isLeagueAdmin);
  EXPECT_EQ(ctx->leagueRoles, (QSet<QString>{"press", "admin"})) << "team-scope rows are not league roles";
  EXPECT_TRUE(ctx->capabilitiesLoaded);
  EXPECT_TRUE(ctx->can(QStringLiteral("lineup.edit")));
  // Nothing failed, so the load is complete, and the next unforced load may be answered from the
  // held context.
  EXPECT_FALSE(service->profileIncomplete().value());
  EXPECT_FALSE(service->needsReload());
  EXPECT_EQ(service->contextNotifier().value(), ctx);
  EXPECT_EQ(clubForces.size(), 0) << "the owned club is read only without a roster team";

  // Each table is read once and filtered by the signed-in user: the profile by its own id, the
  // roles by the rider id that refers to it.
  const auto profile = requestsTo(QStringLiteral("/rest/v1/riders"));
  ASSERT_EQ(profile.size(), 1);
  EXPECT_EQ(test::ScriptedHttpClient::query(profile.first()).queryItemValue("id"), "eq.rider-1");
  EXPECT_EQ(test::ScriptedHttpClient::query(profile.first()).queryItemValue("select", QUrl::FullyDecoded),
            "display_name,avatar_url");
  const auto roles = requestsTo(QStringLiteral("/rest/v1/rider_roles"));
  ASSERT_EQ(roles.size(), 1);
  EXPECT_EQ(test::ScriptedHttpClient::query(roles.first()).queryItemValue("rider_id"), "eq.rider-1");

  // A complete load stores the profile for the next start. The key ends in the user id, so two
  // users of one device do not read each other's.
  const auto kept = KeptTeamProfile::read(QStringLiteral("rider-1"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->displayName, "Ann R");
  EXPECT_EQ(kept->teamId, "t1");
  EXPECT_EQ(kept->leagueRoles, (QSet<QString>{"press", "admin"}));
  EXPECT_TRUE(prefs.contains(QStringLiteral("team_context_profile_v1_rider-1")));
}

// Only the profile and roles reads retry: 4 attempts, waits of 500 ms, 1.5 s and 3 s.
struct RetryCase {
  const char* name;
  const char* failing;  // table or procedure that fails
  int failures;
  // Counted from the start of the load, one entry for each request to the failing table.
  QList<Micros> attemptTimes;
  // Whether the load ends with the profile marked incomplete, which also means that the next load
  // reads again.
  bool incomplete;
};

TEST_F(TeamContextTest, OnlyTheProfileAndRolesReadsAreRetried) {
  // The waits add up to attempts at 0, 0.5, 2 and 5 s. Three failures still end well on the fourth
  // attempt, and nine do not. Capabilities are tried once, and their failure does not make the
  // profile incomplete.
  const RetryCase cases[] = {
      {"profile ok", "riders", 0, {0us}, false},
      {"profile once", "riders", 1, {0us, 500ms}, false},
      {"profile three times", "riders", 3, {0us, 500ms, 2000ms, 5000ms}, false},
      {"profile always", "riders", 9, {0us, 500ms, 2000ms, 5000ms}, true},
      {"roles always", "rider_roles", 9, {0us, 500ms, 2000ms, 5000ms}, true},
      {"capabilities", "fn_my_capabilities", 9, {0us}, false},
  };
  signIn();
  answerProfile(QStringLiteral("Ann"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The service and the counters are shared by all cases, so times and leftover failures must
    // go. The load is forced because the context held from the case before would otherwise answer
    // it.
    times.clear();
    failures.clear();
    failures[QString::fromLatin1(c.failing)] = c.failures;
    LogCapture logs;
    const Micros start = clock.monotonic();
    const auto ctx = load(true);
    ASSERT_TRUE(ctx);
    QList<Micros> relative;
    for (Micros t : times.value(QString::fromLatin1(c.failing))) relative.append(t - start);
    EXPECT_EQ(relative, c.attemptTimes);
    EXPECT_EQ(service->profileIncomplete().value(), c.incomplete);
    EXPECT_EQ(service->needsReload(), c.incomplete);
    const bool logged = logs.contains(u"[TeamContext] profile read failed after 4 attempts: ");
    EXPECT_EQ(logged, c.incomplete);
    // The call count runs on across the cases, so the position of the case plus one is what it
    // must have reached.
    EXPECT_EQ(rosterTeam.calls, static_cast<int>(&c - cases) + 1) << "the roster team is read once a load";
  }
}

TEST_F(TeamContextTest, TheTeamReadsAreNotRetriedAndTheirFailuresAreLogged) {
  signIn();
  answerProfile(QStringLiteral("Ann"));
  {
    LogCapture logs;
    // The blocks build on one another through the service's state. This first one fails the roster
    // read, and an error there must not be taken for "no roster team", which would lead on to the
    // owned club.
    rosterTeam.error = std::make_exception_ptr(Error(QStringLiteral("SocketException"), QStringLiteral("down")));
    const auto ctx = load();
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->teamId, std::nullopt) << "no team was known before";
    EXPECT_TRUE(ctx->teamReadFailed);
    EXPECT_EQ(rosterTeam.calls, 1);
    EXPECT_TRUE(clubForces.isEmpty()) << "after a team error the owned club is not read";
    EXPECT_TRUE(logs.contains(
        u"[TeamContext] current team read failed — the last known team stays, roles and capabilities kept: "));
    EXPECT_TRUE(service->needsReload()) << "a team error makes the next load reload";
    EXPECT_FALSE(service->profileIncomplete().value());
    EXPECT_TRUE(KeptTeamProfile::read(QStringLiteral("rider-1"))) << "the load was fresh";
  }
  {
    LogCapture logs;
    // The roster now answers that there is no team, which is what makes the service ask for the
    // owned club. The unforced load reads again because the failure before left the context in
    // need of a reload.
    rosterTeam.error = nullptr;
    ownedClub.error = std::make_exception_ptr(Error(QStringLiteral("SocketException"), QStringLiteral("down")));
    const auto ctx = load();
    EXPECT_EQ(ctx->teamId, std::nullopt);
    EXPECT_TRUE(ctx->teamReadFailed);
    EXPECT_EQ(ownedClub.calls, 1);
    EXPECT_TRUE(logs.contains(u"[TeamContext] owned club read failed — the last known team stays: "));
    EXPECT_TRUE(service->needsReload());
  }
  {
    // With both sources answering, the failure flag and the need to reload are cleared again.
    ownedClub.error = nullptr;
    ownedClub.answer = QStringLiteral("club-7");
    answers[QStringLiteral("fn_my_capabilities")] = capabilitiesAnswer("club-7", {"availability.own"});
    const auto ctx = load(true);
    EXPECT_EQ(ctx->teamId, "club-7") << "the owned club stands in for a roster team";
    EXPECT_FALSE(ctx->teamReadFailed);
    EXPECT_FALSE(ctx->isTeamStaff) << "rider-level keys never make staff";
    EXPECT_FALSE(service->needsReload());
    // The force flag has to reach both sources, or a forced load could be answered with an old
    // team.
    EXPECT_EQ(rosterForces.last(), true);
    EXPECT_EQ(clubForces.last(), true);
  }
}

// A failed read of the team is no answer of "no team": the context keeps the
// team last known for the user (this run's, else the kept profile's), says
// that its read failed, and the kept profile keeps that team.
TEST_F(TeamContextTest, AFailedTeamReadKeepsTheLastTeamKnown) {
  signIn();
  answerProfile(QStringLiteral("Ann"));
  answers[QStringLiteral("fn_my_capabilities")] = capabilitiesAnswer("t1", {"lineup.edit"});
  const auto down = std::make_exception_ptr(Error(QStringLiteral("SocketException"), QStringLiteral("down")));

  // Known from the kept profile of an earlier run.
  KeptTeamProfile{QStringLiteral("Ann"), std::nullopt, {}, QStringLiteral("t1")}.write(QStringLiteral("rider-1"));
  rosterTeam.error = down;
  auto ctx = load();
  ASSERT_TRUE(ctx);
  EXPECT_EQ(ctx->teamId, "t1");
  EXPECT_TRUE(ctx->teamReadFailed);
  EXPECT_TRUE(ctx->isTeamStaff) << "the rights of the team known still apply";
  EXPECT_EQ(KeptTeamProfile::read(QStringLiteral("rider-1"))->teamId, "t1") << "the failure is not stored as no team";

  // Read, then a forced load whose read fails: this run's team stays.
  KeptTeamProfile{QStringLiteral("Ann"), std::nullopt, {}, std::nullopt}.write(QStringLiteral("rider-1"));
  rosterTeam.error = nullptr;
  rosterTeam.answer = rosterRow(QStringLiteral("t1"));
  ctx = load(true);
  EXPECT_EQ(ctx->teamId, "t1");
  EXPECT_FALSE(ctx->teamReadFailed);
  rosterTeam.error = down;
  // The load is forced, so the roster read really runs and fails, and the team read a moment ago
  // has to survive it in the published context and in the store.
  ctx = load(true);
  EXPECT_EQ(ctx->teamId, "t1");
  EXPECT_TRUE(ctx->teamReadFailed);
  EXPECT_EQ(service->contextNotifier().value()->teamId, "t1");
  EXPECT_EQ(KeptTeamProfile::read(QStringLiteral("rider-1"))->teamId, "t1");
}

TEST_F(TeamContextTest, ACapabilityFailureLeavesRightsUnknownButTheProfileComplete) {
  signIn();
  answerProfile(QStringLiteral("Ann"));
  // One failure is enough, as this read is not retried.
  failures[QStringLiteral("fn_my_capabilities")] = 1;
  rosterTeam.answer = rosterRow(QStringLiteral("t1"));
  LogCapture logs;
  const auto ctx = load();
  ASSERT_TRUE(ctx);
  // The flag tells "rights unknown" from "no rights": the map is empty in both cases, so code that
  // decides on rights needs the flag too.
  EXPECT_FALSE(ctx->capabilitiesLoaded);
  EXPECT_TRUE(ctx->capabilitiesByTeam.isEmpty());
  EXPECT_FALSE(ctx->isTeamStaff);
  EXPECT_FALSE(service->profileIncomplete().value());
  EXPECT_TRUE(logs.contains(u"[TeamContext] fn_my_capabilities failed: "));
  EXPECT_TRUE(KeptTeamProfile::read(QStringLiteral("rider-1"))) << "the kept profile is written";
}

TEST_F(TeamContextTest, TheKeptProfileIsPublishedFirstAndStandsInForFailedReads) {
  signIn();
  KeptTeamProfile kept{QStringLiteral("Kept Ann"),
                       QStringLiteral("https://cdn.example/k.png"),
                       {QStringLiteral("support")},
                       QStringLiteral("t9")};
  kept.write(QStringLiteral("rider-1"));
  // Both reads fail through all four attempts, so every name, picture and role in the result must
  // come from the kept profile.
  failures[QStringLiteral("rider_roles")] = 9;
  failures[QStringLiteral("riders")] = 9;

  // Starts the load without advancing the clock, which leaves it waiting for its first retry. What
  // is published by now can only come from the store.
  auto running = test::collect(service->load());
  ASSERT_EQ(published.size(), 1) << "the kept context is published before the network answers";
  const auto& first = *published.first();
  EXPECT_EQ(first.displayName, "Kept Ann");
  EXPECT_EQ(first.teamId, "t9");
  // Capabilities are not part of the kept profile, so this early context must say that they are
  // not loaded rather than claim an empty set.
  EXPECT_FALSE(first.capabilitiesLoaded);
  EXPECT_TRUE(first.capabilitiesByTeam.isEmpty());
  EXPECT_TRUE(first.isLeagueStaff);
  // The early context is for display only. Holding it would let the next load be answered from it
  // without a read.
  EXPECT_EQ(service->heldContext(), std::nullopt) << "the held context stays as it was";

  // The waits of 0.5, 1.5 and 3 s add up to 5 s. That this is enough for both failing reads shows
  // that they retry side by side and not one after the other.
  clock.advance(5s);
  ASSERT_TRUE(running->done);
  const auto& ctx = *running->value;
  EXPECT_EQ(ctx->displayName, "Kept Ann");
  EXPECT_EQ(ctx->avatarUrl, "https://cdn.example/k.png");
  EXPECT_EQ(ctx->leagueRoles, QSet<QString>{"support"});
  EXPECT_TRUE(ctx->isLeagueStaff);
  EXPECT_TRUE(service->profileIncomplete().value());
  // The load's values partly come from the kept profile itself, so writing them back would pass
  // old data off as freshly read.
  EXPECT_EQ(KeptTeamProfile::read(QStringLiteral("rider-1")), kept) << "an incomplete load does not rewrite it";
  EXPECT_EQ(published.size(), 2);
}

TEST_F(TeamContextTest, AFirstStartPublishesOnlyWhenTheLoadEnds) {
  signIn();
  answerProfile(QStringLiteral("Ann"));
  // Holding the roster read keeps the load open, and with no kept profile there is nothing to
  // publish in the meantime.
  rosterTeam.hold = true;
  auto running = test::collect(service->load());
  EXPECT_TRUE(published.isEmpty());
  rosterTeam.release(rosterRow(QStringLiteral("t1")));
  ASSERT_TRUE(running->done);
  ASSERT_EQ(published.size(), 1);
  EXPECT_EQ(published.first()->teamId, "t1");
}

TEST_F(TeamContextTest, TheDisplayNameFallsBackToTheAddressThenYou) {
  struct Case {
    const char* name;
    QJsonValue displayName;
    QString email;
    QString expected;
  };
  const Case cases[] = {
      {"a name", QStringLiteral("  Ann  "), "ann@example.com", "  Ann  "},
      {"a blank name", QStringLiteral("   "), "ann.r@example.com", "ann.r"},
      {"no name", QJsonValue(QJsonValue::Null), "ann@x@example.com", "ann"},
      {"a number", QJsonValue(7), "ann@example.com", "ann"},
      {"no address", QStringLiteral(""), "", "You"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The address comes from the session, so each case needs its own sign-in, and its load is
    // forced past the context held from the case before.
    signIn(QStringLiteral("rider-1"), c.email);
    answerProfile(c.displayName);
    EXPECT_EQ(load(true)->displayName, c.expected);
  }
  answers[QStringLiteral("riders")] = QJsonArray{};
  signIn(QStringLiteral("rider-1"), QStringLiteral("bo@example.com"));
  EXPECT_EQ(load(true)->displayName, "bo") << "a missing profile row is a blank name";
}

TEST_F(TeamContextTest, OverlappingLoadsShareAndAForcedLoadOvertakes) {
  signIn();
  answerProfile(QStringLiteral("Ann"));
  rosterTeam.hold = true;
  // With the roster read held, the second load finds the first still running and joins it instead
  // of starting its own.
  auto a = test::collect(service->load());
  auto b = test::collect(service->load());
  EXPECT_EQ(rosterTeam.calls, 1) << "one load for both";
  // A forced load must not join a running one, whose reads may predate the change it was asked to
  // pick up, so it starts its own.
  auto forced = test::collect(service->load({.forceRefresh = true}));
  EXPECT_EQ(rosterTeam.calls, 2);
  // The older read ends first and its result is discarded; otherwise "old" would be shown until
  // the newer load replaced it.
  rosterTeam.release(rosterRow(QStringLiteral("old")));
  ASSERT_TRUE(a->done);
  EXPECT_EQ(*a->value, std::nullopt) << "the overtaken load yields absent";
  EXPECT_EQ(*b->value, std::nullopt);
  EXPECT_TRUE(published.isEmpty()) << "and publishes nothing";
  rosterTeam.release(rosterRow(QStringLiteral("new")));
  ASSERT_TRUE(forced->done);
  EXPECT_EQ((*forced->value)->teamId, "new");

  // Counted before and after, to show that an unforced load with a complete context sends no
  // request at all.
  const int requests = http->requests().size();
  EXPECT_EQ(load()->teamId, "new") << "the held context answers";
  EXPECT_EQ(http->requests().size(), requests);
}

TEST_F(TeamContextTest, SignOutAndClear) {
  EXPECT_EQ(load(), std::nullopt) << "nobody signed in";
  // With nobody signed in, an absent context is still published, so listeners learn that the load
  // ended without a user.
  ASSERT_EQ(published.size(), 1);
  EXPECT_EQ(published.first(), std::nullopt);

  signIn();
  answerProfile(QStringLiteral("Ann"));
  // The first load uses four of the nine failures. Five are left, enough for the next load to fail
  // all its attempts too, so it is still retrying when clear() is called.
  failures[QStringLiteral("riders")] = 9;
  (void)load();
  EXPECT_TRUE(service->profileIncomplete().value());
  rosterTeam.hold = true;
  auto running = test::collect(service->load());
  // Clearing empties the published context, the incomplete flag and the held context at once,
  // without waiting for the running load.
  service->clear();
  EXPECT_EQ(service->contextNotifier().value(), std::nullopt);
  EXPECT_FALSE(service->profileIncomplete().value());
  EXPECT_EQ(service->heldContext(), std::nullopt);
  // Both things the load waits for are now finished, the roster read and the 5 s of retries, so it
  // runs to its end and must notice that it was overtaken.
  rosterTeam.release(std::nullopt);
  clock.advance(5s);
  ASSERT_TRUE(running->done);
  EXPECT_EQ(*running->value, std::nullopt) << "a load that a sign-out overtook publishes nothing";
  EXPECT_EQ(service->contextNotifier().value(), std::nullopt);
}

TEST_F(TeamContextTest, AnotherUsersHeldContextIsNotReused) {
  signIn(QStringLiteral("rider-1"));
  answerProfile(QStringLiteral("Ann"));
  EXPECT_EQ(load()->riderId, "rider-1");
  // The service is not cleared in between and the load is not forced, so only a comparison of user
  // ids can keep the first rider's context from being returned.
  signIn(QStringLiteral("rider-2"));
  EXPECT_EQ(load()->riderId, "rider-2");
}

TEST_F(TeamContextTest, ViewAsIsForLeagueStaffOnly) {
  signIn();
  answerProfile(QStringLiteral("Ann"));
  answers[QStringLiteral("fn_my_capabilities")] = capabilitiesAnswer("own", {"availability.own"});
  rosterTeam.answer = rosterRow(QStringLiteral("own"));
  (void)load();
  // For a user without a league role the call changes nothing and raises no error.
  service->viewAsTeam(QStringLiteral("t2"), QStringLiteral("Beta"));
  EXPECT_EQ(service->contextNotifier().value()->teamId, "own") << "a rider who is not league staff cannot";

  // The context held so far is complete, so the new role is seen only through a forced load.
  answerRoles({{"division_lead", "league"}});
  (void)load(true);
  service->viewAsTeam(QStringLiteral("t2"), QStringLiteral("Beta"));
  const auto viewing = *service->contextNotifier().value();
  EXPECT_EQ(viewing.teamId, "t2");
  EXPECT_EQ(viewing.viewAsTeamName, "Beta");
  // Viewing gives the staff view of t2 although the user has no rights there. The rights for t2
  // stay empty, and the user's own team is still known beside the viewed one.
  EXPECT_TRUE(viewing.isTeamStaff);
  EXPECT_EQ(viewing.ownTeamId(), "own");
  EXPECT_FALSE(viewing.isAdminViewing()) << "league staff, not an admin";
  EXPECT_TRUE(viewing.viewCapabilitiesFor(QStringLiteral("t2")).isEmpty());
  EXPECT_EQ(load()->teamId, "t2") << "a non-forced load keeps the view";

  service->clearViewAs();
  // Going back recomputes the staff flag for the own team, where the only key is a rider-level
  // one.
  const auto back = *service->contextNotifier().value();
  EXPECT_EQ(back.teamId, "own");
  EXPECT_FALSE(back.isTeamStaff);
  EXPECT_EQ(back.viewAsTeamId, std::nullopt);
  EXPECT_EQ(back.keptOwnTeamId, "own");

  service->viewAsTeam(QStringLiteral("t2"), QStringLiteral("Beta"));
  // A forced load builds the context from what was read, and the view is not part of that.
  EXPECT_EQ(load(true)->viewAsTeamId, std::nullopt) << "a network load ends the view";
}

// --- The connection-recovery step ----------------------------------------

struct RecoveryCase {
  const char* name;
  bool signedIn;
  // The condition the service is brought to before the recovery step runs.
  enum { none, complete, noCapabilities, incomplete } state;
  bool reloads;
};

TEST_F(TeamContextTest, TheRecoveryStepReloadsOnlyAnIncompleteContext) {
  const RecoveryCase cases[] = {
      {"signed out", false, RecoveryCase::none, false},
      {"no context", true, RecoveryCase::none, true},
      {"complete", true, RecoveryCase::complete, false},
      {"capabilities never arrived", true, RecoveryCase::noCapabilities, true},
      {"profile incomplete", true, RecoveryCase::incomplete, true},
  };
  answerProfile(QStringLiteral("Ann"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The service is shared by the cases, so each starts without a context and without failures
    // left over from the case before.
    service->clear();
    failures.clear();
    if (c.signedIn)
      signIn();
    else
      test::run(SupabaseService::client().auth().signOut());
    if (c.state != RecoveryCase::none) {
      // The counts are exact: one failure uses up the single capabilities attempt and four use up
      // the profile's attempts. The reload that follows therefore succeeds, which is what the
      // checks after it rely on.
      if (c.state == RecoveryCase::noCapabilities) failures[QStringLiteral("fn_my_capabilities")] = 1;
      if (c.state == RecoveryCase::incomplete) failures[QStringLiteral("riders")] = 4;
      (void)load();
    }
    // The load above also reads the roster, so only the difference shows what the recovery step
    // did.
    const int before = rosterTeam.calls;
    test::run(service->recoverAfterReconnect(), &clock);
    EXPECT_EQ(rosterTeam.calls - before, c.reloads ? 1 : 0);
    if (c.reloads) {
      EXPECT_EQ(rosterForces.last(), true) << "a forced load";
      EXPECT_TRUE(service->contextNotifier().value()->capabilitiesLoaded);
      EXPECT_FALSE(service->profileIncomplete().value());
    }
  }
}

TEST_F(TeamContextTest, TheRecoveryPassRunsTheInstalledStep) {
  // The installed step works on the shared instance, which is pointed at the fixture's service
  // here. The registry is cleared first so that the team feature's step is the only one to run.
  TeamContextService::setInstanceForTesting(service.get());
  FeatureRegistry::instance().clear();
  installTeam(FeatureRegistry::instance());
  LeagueSettings loaded;
  loaded.loaded = true;
  LeagueSettingsService::instance().settings().setValue(loaded);
  signIn();
  answerProfile(QStringLiteral("Ann"));
  test::run(runRecoveryPass(), &clock);
  EXPECT_EQ(rosterTeam.calls, 1) << "no context was published yet";
  test::run(runRecoveryPass(), &clock);
  EXPECT_EQ(rosterTeam.calls, 1) << "a complete context is left alone";
  // The registry, the instance and the league settings are shared by the whole process. The
  // instance in particular must be reset, because the fixture destroys the service it points to.
  FeatureRegistry::instance().clear();
  TeamContextService::setInstanceForTesting(nullptr);
  LeagueSettingsService::instance().settings().setValue({});
}

}  // namespace
}  // namespace qor
