// The demo league that tools/run serves when no backend is configured: the local
// backend loaded from the seed in the repository, signed in to through the app's
// own HTTP stack, and read by the app's own services, so the demo shows real
// data and a seed edit that the app can no longer read fails here.
#include "app/core/config/app_flags.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/zwift/zwift_id_status.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/zwift/zwift_id_api.h"
#include "lib/base/async.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

namespace qor {
namespace {

// The accounts and the password they share must match what loadFakeDemoLeague puts in the backend:
// a seed that renames one fails here at sign-in, before any data is read.
const QString kManager = QStringLiteral("manager@demo.qorvane.test");
const QString kRider = QStringLiteral("rider@demo.qorvane.test");
const QString kAdmin = QStringLiteral("admin@demo.qorvane.test");
const QString kNewcomer = QStringLiteral("newcomer@demo.qorvane.test");
const QString kPassword = QStringLiteral("demo-league");
const QString kManagerTeam = QStringLiteral("Harbour Flyers");

// Awaits a task and throws its value away, so that calls with different result types fit the one
// std::function<QCoro::Task<>()> of the case tables below. A failure still passes through the
// co_await to the caller. The task is taken by value, so the coroutine owns it until it ends.
template <class T>
QCoro::Task<> dropValue(QCoro::Task<T> task) {
  co_await std::move(task);
}

// The base fixture supplies the backend, the signed-out client, the connection status and the
// virtual clock; this one adds the seed and a league cache of its own.
class DemoLeagueTest : public test::FakeBackendServiceTest {
 protected:
  // The base SetUp comes first: it starts the fake backend listening and points the app's client
  // at it. The seed goes in afterwards, so each test starts from the demo as loaded, whatever the
  // one before it changed.
  void SetUp() override {
    test::FakeBackendServiceTest::SetUp();
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    // A seed that loads with warnings fails as well, in every test of this fixture.
    EXPECT_EQ(seeded.warnings, QStringList());
    EXPECT_GE(seeded.users, 4);  // the manager, the rider, the newcomer and the admin
    // GoogleTest builds a new fixture for each test, so the cache is new each time. It is also
    // installed as the shared instance, so code that looks the cache up reads the same one as the
    // tests.
    LeagueCache::setInstanceForTesting(&cache);
    // This singleton outlives the fixture, so it is reset on both sides of a test: here against
    // what an earlier test left, in TearDown for the next one.
    ZwiftIdApi::instance().resetForTesting();
  }
  void TearDown() override {
    ZwiftIdApi::instance().resetForTesting();
    // The shared pointer is cleared while the cache member still exists; left in place, it would
    // dangle once the fixture is destroyed.
    LeagueCache::setInstanceForTesting(nullptr);
    test::FakeBackendServiceTest::TearDown();
  }

  // Signs in through the app's client, not by setting a user on the fake. A refusal is thrown out
  // of await, and signing in while somebody else is signed in switches the account.
  backend::Session signInAs(const QString& email, const QString& password = kPassword) {
    return await(SupabaseService::client().auth().signInWithPassword(email, password));
  }

  LeagueCache cache;
};

TEST_F(DemoLeagueTest, TheManagerSignsInAndTheLeagueReadsAsTheirs) {
  const backend::Session session = signInAs(kManager);
  // Fatal, because the next line reads through the result.
  ASSERT_TRUE(SupabaseService::currentUser());
  EXPECT_EQ(SupabaseService::currentUser()->id, session.user.id);

  // The season's id found here feeds the stage and team reads further down, so a missing season
  // ends the test.
  const auto season = await(cache.leagueSeason().task());
  ASSERT_TRUE(season);
  EXPECT_EQ(season->name, "Season 4");
  EXPECT_TRUE(season->hasResults());

  const auto stages = await(LeagueDataService::instance().stagesForSeason(season->id));
  EXPECT_EQ(stages.size(), 8);

  // Four teams is what the default request answers, not the whole league: fetchAllPelotonTeams
  // finds nine at the end of this test.
  const StandingsLatest standings = await(cache.standingsLatest({}).task());
  EXPECT_EQ(standings.divisions.size(), 2);
  EXPECT_EQ(standings.teams.size(), 4);
  EXPECT_FALSE(standings.yellow.isEmpty());

  // The manager's own team, through the roster rows with their embedded team and season.
  const auto rosterTeam = await(cache.myRosterTeam());
  ASSERT_TRUE(rosterTeam);
  EXPECT_EQ(rosterTeam->teamName, kManagerTeam);
  EXPECT_EQ(rosterTeam->divisionName, "World Tour");
  // The same team by a second route. Its rosterSize of 7 has to agree with the seven rows
  // teamRoster returns for the team id found above.
  const auto summary = await(cache.myTeamSummary().task());
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->name, kManagerTeam);
  EXPECT_EQ(summary->rosterSize, 7);
  ASSERT_TRUE(summary->position);

  const auto roster = await(LeagueDataService::instance().teamRoster(rosterTeam->teamId));
  EXPECT_EQ(roster.size(), 7);

  TeamContextService context;
  const auto built = await(context.load());
  ASSERT_TRUE(built);
  EXPECT_EQ(built->teamId, rosterTeam->teamId);
  EXPECT_TRUE(built->isTeamStaff);
  EXPECT_EQ(built->displayName, "Mara Lind");

  // The answer is raw JSON read by key. A key the backend no longer sends reads as an empty string
  // or false, so both comparisons would fail.
  const HomeBoard board = await(cache.homeBoard().task());
  EXPECT_EQ(board.answer.value("team_name").toString(), kManagerTeam);
  EXPECT_TRUE(board.answer.value("staff").toBool());
  const HomeSummary home = await(cache.homeSummary().task());
  ASSERT_TRUE(home.team);
  EXPECT_EQ(home.team->name, kManagerTeam);

  const auto zwift = await(ZwiftIdApi::instance().myStatus());
  ASSERT_TRUE(zwift);
  EXPECT_EQ(zwift->state, ZwiftIdState::verified);

  // Settings and flags live in singletons, so each is awaited before its value is read; what is
  // checked is that the seed's own settings and flags arrive.
  await(LeagueSettingsService::instance().load());
  EXPECT_TRUE(LeagueSettingsService::instance().settings().value().loaded);
  await(AppFlags::instance().refresh());
  EXPECT_FALSE(AppFlags::instance().flags().value().isEmpty());

  const auto teams = await(LeagueDataService::instance().fetchAllPelotonTeams(season->id));
  EXPECT_EQ(teams.size(), 9) << "the eight League teams and Tuesday Night Club, outside it";
}

// Membership and staff rights are separate: this account has a team id like the manager's but must
// not come out as staff.
TEST_F(DemoLeagueTest, TheRiderIsOnTheSameTeamWithoutStaffRights) {
  signInAs(kRider);
  TeamContextService context;
  const auto built = await(context.load());
  ASSERT_TRUE(built);
  // The id is optional and is dereferenced in the last check, hence the fatal assertion.
  ASSERT_TRUE(built->teamId);
  EXPECT_FALSE(built->isTeamStaff);
  EXPECT_EQ(built->displayName, "Tomas Reyes");
  const HomeBoard board = await(cache.homeBoard().task());
  // toBool gives false for a missing key too; the manager's test, which expects true from the same
  // key, is what shows that the key is there.
  EXPECT_FALSE(board.answer.value("staff").toBool());
  // The team context and the home board are two separate reads, and both must name the same team.
  EXPECT_EQ(board.answer.value("team_id").toString(), *built->teamId);
}

// The league admin: no team of their own, Admin mode offered, a team viewed
// as its staff, and the queue of requests waiting for a decision.
TEST_F(DemoLeagueTest, TheAdminSignsInToAdminModeViewAsAndTheRequestQueue) {
  signInAs(kAdmin);
  TeamContextService context;
  const auto built = await(context.load());
  ASSERT_TRUE(built);
  EXPECT_EQ(built->displayName, "Petra Holm");
  EXPECT_TRUE(built->isLeagueAdmin);
  EXPECT_FALSE(built->teamId) << "no team of their own";
  // Admin mode depends on the loaded context here, since both other inputs are false.
  EXPECT_TRUE(adminOffered(ShellNavInputs{built, false, false}));
  EXPECT_EQ(offeredModes(ShellNavInputs{built, false, false}).size(), 3);

  // viewAs returns a second context and leaves the admin's own, which has no team, as it was. The
  // id and the name are both handed in by the caller.
  const TeamContext viewing =
      built->viewAs(QStringLiteral("30000000-0000-4000-8000-000000000003"), QStringLiteral("Coastline Velo"));
  EXPECT_TRUE(viewing.isTeamStaff);
  EXPECT_FALSE(viewing.viewCapabilitiesFor(viewing.teamId).isEmpty()) << "the viewed team's staff rights";

  // Called on the client directly, so the checks are on the JSON as it arrives. The name of the
  // first entry pins the order of the queue as well as its length.
  const QJsonValue queue = await(SupabaseService::client().rpc(QStringLiteral("fn_admin_pending_requests")));
  ASSERT_TRUE(queue.isArray());
  EXPECT_EQ(queue.toArray().size(), 2);
  EXPECT_EQ(queue.toArray().first().toObject().value("team_name").toString(), "Coastline Velo");
}

// Only AuthError is caught: a failure of another type, such as a dropped connection, leaves the
// test body and is reported by GoogleTest as a failure.
TEST_F(DemoLeagueTest, AWrongPasswordIsRefusedAsTheBackendRefusesIt) {
  try {
    signInAs(kManager, QStringLiteral("not-the-password"));
    FAIL() << "signed in with a wrong password";
  } catch (const backend::AuthError& e) {
    EXPECT_EQ(e.code(), "invalid_credentials");
  }
  // A refused sign-in must not leave a half-made session behind.
  EXPECT_FALSE(SupabaseService::currentUser());
}

TEST_F(DemoLeagueTest, ARecoveryCodeSetsANewPasswordThatSignsIn) {
  // The fake keeps the emails it would have sent, so the code is taken from there as the rider
  // would take it from the inbox.
  await(SupabaseService::client().auth().resetPasswordForEmail(kRider));
  ASSERT_EQ(backend.auth().sentEmails().size(), 1);
  const QString code = backend.auth().sentEmails().first().token;
  await(SupabaseService::client().auth().verifyOtp(
      backend::AuthClient::VerifyOtpParams::byEmail(backend::AuthClient::OtpType::Recovery, kRider, code)));
  // Verifying the recovery code is itself a sign-in, and updateUser needs it: the new password is
  // set on whoever is signed in.
  ASSERT_TRUE(SupabaseService::currentUser());

  backend::AuthClient::UserAttributes change;
  change.password = QStringLiteral("a-new-demo-password");
  await(SupabaseService::client().auth().updateUser(change));
  // Signed out before the new password is tried; otherwise the last check could pass on the
  // session the recovery code opened.
  await(SupabaseService::client().auth().signOut());
  EXPECT_FALSE(SupabaseService::currentUser());

  signInAs(kRider, QStringLiteral("a-new-demo-password"));
  EXPECT_TRUE(SupabaseService::currentUser());
}

TEST_F(DemoLeagueTest, WhatTheDemoDoesNotHoldFailsAtOnceInTheBackendsOwnShape) {
  signInAs(kManager);
  // Both cases answer 404, so the code is what tells an unknown procedure from an unknown table.
  struct Case {
    const char* name;
    std::function<QCoro::Task<>()> call;
    int status;
    const char* code;
  };
  // The calls are stored as functions, not as tasks, so that each request starts inside the try of
  // the loop below and under its own trace.
  const std::vector<Case> cases = {
      {"an unknown procedure",
       [] { return dropValue(SupabaseService::client().rpc(QStringLiteral("fn_not_in_the_demo"))); }, 404, "PGRST202"},
      {"an unknown table",
       [] { return dropValue(SupabaseService::client().from(QStringLiteral("not_in_the_demo")).select().execute()); },
       404, "PGRST205"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      await(c.call());
      // ADD_FAILURE does not return, unlike FAIL, so the remaining cases still run.
      ADD_FAILURE() << "answered";
    } catch (const backend::RestError& e) {
      EXPECT_EQ(e.status(), c.status);
      EXPECT_EQ(e.code(), c.code);
    }
  }
}

// The rider's Zwift ID procedures as the hosted backend runs them: a free ID
// links, one another rider holds opens a check (and blocks a second claim
// until it is decided), a report needs an ID someone holds, a suspended
// account changes nothing, and without "fn_claim_my_zwift_id" the older
// procedure still links.
TEST_F(DemoLeagueTest, TheZwiftIdProceduresLinkCheckAndRefuseAsTheHostedOnes) {
  // The riders' ids as the seed gives them. Ines is the newcomer who signs in below, and Mara
  // already holds 4012345.
  const QString mara = QStringLiteral("60000000-0000-4000-8000-000000000001");
  const QString ines = QStringLiteral("60000000-0000-4000-8000-000000000003");
  // Reads the fake's table directly, past the app and its caches, so the checks see what was
  // stored. An unknown rider gives a null value, whose toInteger is 0 and matches none of the IDs
  // expected below.
  const auto zwiftIdOf = [this](const QString& rider) {
    for (const QJsonValue& v : backend.table(QStringLiteral("riders")))
      if (v.toObject().value("id").toString() == rider) return v.toObject().value("zwift_id");
    return QJsonValue();
  };
  signInAs(kNewcomer);
  const ZwiftClaimOutcome claimed = await(ZwiftIdApi::instance().claim(qint64(5550133)));
  EXPECT_EQ(claimed.result, QStringLiteral("claimed"));
  EXPECT_EQ(zwiftIdOf(ines).toInteger(), 5550133);
  ASSERT_TRUE(claimed.status);
  // A claimed ID is linked at once but starts as pending; the manager's, in the first test, is
  // already verified.
  EXPECT_EQ(claimed.status->state, ZwiftIdState::pending);

  // Mara's ID: a check opens, and the ID stays hers meanwhile.
  const std::exception_ptr disputed = await(settle(claimMyZwiftIdOrThrow(qint64(4012345)))).failure;
  // settle hands the failure back as an exception_ptr instead of throwing it, so the app's own
  // wording for it can be checked.
  ASSERT_TRUE(disputed);
  EXPECT_TRUE(zwiftIdErrorMessage(disputed).contains(QStringLiteral("A league admin will check")))
      << zwiftIdErrorMessage(disputed).toStdString();
  // The dispute moves nothing: the stored ID is still Mara's until the check is decided.
  EXPECT_EQ(zwiftIdOf(mara).toInteger(), 4012345);
  const std::optional<ZwiftIdStatus> status = await(ZwiftIdApi::instance().myStatus(true));
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->disputed);
  ASSERT_EQ(status->checks.size(), 1);
  EXPECT_EQ(status->checks.first().zwiftId, 4012345);
  // This claim names another ID than the disputed one and is refused all the same, because the
  // open check is what blocks it.
  EXPECT_TRUE(zwiftIdErrorMessage(await(settle(claimMyZwiftIdOrThrow(qint64(5550999)))).failure)
                  .contains(QStringLiteral("Zwift ID checks waiting")));

  signInAs(kRider);
  EXPECT_EQ(zwiftIdErrorMessage(await(settle(dropValue(ZwiftIdApi::instance().report(qint64(7000001), {})))).failure),
            QStringLiteral("Nobody has entered that Zwift ID. Link it as your own instead."));

  // A suspended account can still sign in; it is the change that is refused, even one that gives
  // no number.
  await(SupabaseService::client().auth().signInWithPassword(QStringLiteral("suspended@demo.qorvane.test"), kPassword));
  EXPECT_EQ(zwiftIdErrorMessage(await(settle(claimMyZwiftIdOrThrow(std::nullopt))).failure),
            QStringLiteral("Your account is banned, so you can't change your Zwift ID."));

  // A backend from before "fn_claim_my_zwift_id": the older procedure links.
  signInAs(kRider);
  // Taking the procedure out of the fake makes a call to it fail as an unknown one, which is what
  // sends the claim to the older procedure.
  backend.rpc().remove(QStringLiteral("fn_claim_my_zwift_id"));
  await(claimMyZwiftIdOrThrow(qint64(5530777)));
  EXPECT_EQ(zwiftIdOf(QStringLiteral("60000000-0000-4000-8000-000000000002")).toInteger(), 5530777);
  // Requests are counted over the whole test, so exactly one means the earlier claims did not go
  // through the older procedure.
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_set_my_zwift_id")).size(), 1);
}

// A refusal is an answer: the connection is fine and the app says what was
// refused, never "check your connection"; only a backend that did not
// answer is the connection's.
TEST_F(DemoLeagueTest, ARefusalIsWordedAsWhatItIsAndOnlyNoAnswerAsTheConnection) {
  signInAs(kNewcomer);
  // The fallback speaks of the connection on purpose: the loop below looks for that word, so a
  // refusal that fell through to the fallback would be caught.
  const QString fallback = QStringLiteral("Could not save. Check your connection and try again.");
  struct Case {
    const char* name;
    std::function<QCoro::Task<>()> call;
  };
  const std::vector<Case> cases = {
      {"a procedure the backend lacks",
       [] { return dropValue(SupabaseService::client().rpc(QStringLiteral("fn_not_in_the_demo"))); }},
      {"a column the table lacks",
       [] {
         return dropValue(
             SupabaseService::client().from(QStringLiteral("riders")).select(QStringLiteral("id, shoe_size")).execute());
       }},
      {"a refused write",
       [] {
         // The row names a user other than the one signed in.
         return dropValue(SupabaseService::client()
                              .from(QStringLiteral("scout_saved_searches"))
                              .insert(QJsonObject{{"name", "x"}, {"spec", QJsonObject()}, {"user_id", "someone-else"}})
                              .execute());
       }},
      {"a refused Zwift ID", [] { return dropValue(claimMyZwiftIdOrThrow(qint64(-5))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::exception_ptr failure = await(settle(c.call())).failure;
    ASSERT_TRUE(failure);
    EXPECT_TRUE(isRefusal(failure));
    EXPECT_FALSE(isConnectionError(failure));
    // The HTTP stack reports to this status object, so an answered refusal must leave it online
    // too.
    EXPECT_FALSE(status.isOffline());
    // Both ways of wording a failure are held to the same rule, and an empty text does not count
    // as avoiding the word.
    for (const QString& text : {failureText(failure, fallback), zwiftIdErrorMessage(failure)}) {
      EXPECT_FALSE(text.contains(QStringLiteral("connection"), Qt::CaseInsensitive)) << text.toStdString();
      EXPECT_FALSE(text.isEmpty());
    }
  }
  EXPECT_EQ(zwiftIdErrorMessage(await(settle(claimMyZwiftIdOrThrow(qint64(-5)))).failure),
            QStringLiteral("Enter your numeric Zwift ID"));

  // No answer at all: that one is the connection's.
  backend.dropBeforeHeaders(QStringLiteral("/rest/v1/rpc/fn_claim_my_zwift_id"));
  // The ID is one the newcomer can claim, as the Zwift ID test shows, so the dropped connection is
  // the only reason for this failure.
  const std::exception_ptr dropped = await(settle(claimMyZwiftIdOrThrow(qint64(5550133)))).failure;
  ASSERT_TRUE(dropped);
  EXPECT_FALSE(isRefusal(dropped));
  EXPECT_EQ(zwiftIdErrorMessage(dropped), fallback);
  // A failed load is worded differently from a failed save: the same failure gives the waiting
  // text here and the fallback above.
  EXPECT_EQ(loadErrorText(dropped, fallback), errortext::waiting());
}

// tools/run starts the server listening on a port of its choosing after the
// demo is loaded: the gallery's pictures point at the port it listens on
// (the app loads only pictures of the backend it talks to), each one the
// bucket holds.
TEST(DemoLeagueServedTest, TheGalleryPointsAtThePortTheServerListensOn) {
  // No fixture and no app client: this test is about the fake server alone, in the order of calls
  // that tools/run uses.
  test::FakeBackend served;
  served.useStandaloneDefaults();
  ASSERT_TRUE(test::loadFakeDemoLeague(served).ok);
  // The port is settled only here, after the seed is loaded, so a picture address fixed at load
  // time could not match it.
  ASSERT_TRUE(served.listen());
  // The request is handed to the server as a value, with the rider set as its user, so no sign-in
  // or socket is needed.
  test::FakeRequest read;
  read.method = "GET";
  read.path = QStringLiteral("/rest/v1/rider_gallery");
  read.userId = QStringLiteral("60000000-0000-4000-8000-000000000002");
  const test::FakeReply reply = served.answer(read);
  ASSERT_EQ(reply.status, 200);
  const QString storage = served.url().toString() + QStringLiteral("/storage/v1/object/public/rider-gallery/");
  int pictures = 0;
  for (const QJsonValue& v : test::fakeParseJson(reply.body).toArray()) {
    const QString url = v.toObject().value(u"image_url").toString();
    // Other riders' pictures may be in the answer; only this rider's are counted and checked.
    if (v.toObject().value(u"rider_id") != read.userId) continue;
    ++pictures;
    SCOPED_TRACE(url.toStdString());
    // Fatal, because the next check cuts this prefix off by its length: what follows
    // "/rider-gallery/" is the object's name in the bucket.
    ASSERT_TRUE(url.startsWith(storage));
    EXPECT_TRUE(served.storage().object(QStringLiteral("rider-gallery"), url.mid(storage.size())))
        << "a picture the bucket holds";
  }
  // Without the count, an empty answer would pass, since the loop would check nothing.
  EXPECT_EQ(pictures, 3) << "the three photos the demo promises";
}

}  // namespace
}  // namespace qor
