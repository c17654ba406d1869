#include "app/core/moments/moment_trigger.h"

#include "app/core/league/league_cache.h"
#include "app/core/league/records/home_summary.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/team/team_context.h"
#include "app/core/team/team_context_service.h"
#include "tests/app/core/moments/moments_fixture.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

QCoro::Task<std::optional<MyRosterRow>> rowTask(std::optional<MyRosterRow> row) {
  co_return row;
}

QCoro::Task<std::optional<bool>> heldTask(std::optional<bool> held) {
  co_return held;
}

MyRosterRow row(const QString& team, const QString& name, const QString& division = {}) {
  MyRosterRow r;
  r.teamId = team;
  r.teamName = name;
  if (!division.isEmpty()) r.divisionName = division;
  return r;
}

TeamContext contextOf(const QString& user, std::optional<QString> team, bool staff = false) {
  TeamContext c;
  c.riderId = user;
  c.teamId = std::move(team);
  c.isTeamStaff = staff;
  return c;
}

HomeSummary summaryOf(const QString& team, const QString& season, int races, QStringList roles = {}) {
  HomeSummary s;
  MyRosterRow r = row(team, team + QStringLiteral(" name"));
  r.seasonId = season;
  s.rosterRow = r;
  s.races = races;
  s.teamRoles = std::move(roles);
  return s;
}

class MomentTriggerTest : public test::MomentsTest {
 protected:
  void SetUp() override {
    MomentsTest::SetUp();
    TeamContextService::setInstanceForTesting(&contexts);
    LeagueCache::setInstanceForTesting(&cache);
    newTrigger();
    ledger->setHostReady(true);
  }
  void TearDown() override {
    MomentTrigger::setInstanceForTesting(nullptr);
    LeagueCache::setInstanceForTesting(nullptr);
    TeamContextService::setInstanceForTesting(nullptr);
    MomentsTest::TearDown();
  }
  // The trigger of a new app run.
  void newTrigger() {
    trigger = std::make_unique<MomentTrigger>([this] { return rowTask(rosterRow); },
                                              [this](QString team) { return heldTask(held.value(team, true)); });
    MomentTrigger::setInstanceForTesting(trigger.get());
  }
  void see(const QString& user, std::optional<QString> team, bool staff = false) {
    trigger->onContext(contextOf(user, std::move(team), staff));
    test::pumpEvents();
  }

  std::optional<MyRosterRow> rosterRow;
  // What the backend answers of a team: held unless listed (none: the read failed).
  QHash<QString, std::optional<bool>> held;
  TeamContextService contexts{TeamContextService::Sources{}};
  LeagueCache cache{LeagueCache::Sources{}};
  std::unique_ptr<MomentTrigger> trigger;
};

TEST_F(MomentTriggerTest, TheLastOpenIsTheStartOfThePreviousRun) {
  const QDateTime firstStart = clock.nowDateTime();
  test::run(trigger->start());
  EXPECT_FALSE(trigger->isNewSinceLastOpen(firstStart.addYears(5)));  // first run of the device
  EXPECT_TRUE(cache.hasHomeSummaryObserver());
  clock.advance(1h);
  test::run(trigger->start());  // once a run
  EXPECT_FALSE(trigger->previousOpen());

  newTrigger();
  test::run(trigger->start());
  ASSERT_TRUE(trigger->previousOpen());
  EXPECT_EQ(*trigger->previousOpen(), firstStart);
  EXPECT_TRUE(trigger->isNewSinceLastOpen(firstStart.addSecs(60)));
  EXPECT_FALSE(trigger->isNewSinceLastOpen(firstStart));
}

TEST_F(MomentTriggerTest, StartRunsTheCurrentContextAndEveryLaterOne) {
  store.setString("qor_moments_last_team:u1", "");  // seen before in no team
  contexts.contextNotifier().setValue(contextOf("u1", std::nullopt));
  rosterRow = row("t1", "Team One", "Division 2");
  test::run(trigger->start());
  contexts.contextNotifier().setValue(contextOf("u1", QStringLiteral("t1")));
  test::pumpEvents();
  ASSERT_TRUE(ledger->current());
  EXPECT_EQ(ledger->current()->title, QStringLiteral("Welcome to Team One"));
  EXPECT_EQ(ledger->current()->subtitle, QStringLiteral("Division 2"));
  EXPECT_EQ(store.getString("qor_moments_last_team:u1"), QStringLiteral("t1"));
  EXPECT_EQ(store.getString("qor_moments_team_name:t1"), QStringLiteral("Team One"));
}

TEST_F(MomentTriggerTest, TeamChanges) {
  struct Case {
    const char* name;
    bool seenBefore;  // the device saw the user in team A in an earlier run
    std::optional<QString> team;
    bool staff;
    bool welcome;
    std::optional<QString> farewellFor;
  };
  const Case cases[] = {
      {"first sighting only records", false, QStringLiteral("B"), false, false, std::nullopt},
      {"first sighting in no team", false, std::nullopt, false, false, std::nullopt},
      {"same team again", true, QStringLiteral("A"), false, false, std::nullopt},
      {"joined another team", true, QStringLiteral("B"), false, true, std::nullopt},
      {"staff in the new team", true, QStringLiteral("B"), true, false, std::nullopt},
      {"left the team", true, std::nullopt, false, false, QStringLiteral("A")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.remove("qor_moments_last_team:u1");
    store.remove("qor_moments_seen");
    store.remove("qor_moments_tenure:u1:B");
    if (c.seenBefore) store.setString("qor_moments_last_team:u1", "A");
    newRun();
    ledger->setHostReady(true);
    newTrigger();
    test::run(trigger->start());
    rosterRow = c.team ? std::optional(row(*c.team, "Team " + *c.team)) : std::nullopt;
    see("u1", c.team, c.staff);
    EXPECT_EQ(ledger->current().has_value(), c.welcome);
    EXPECT_EQ(trigger->farewellNote().value().has_value(), c.farewellFor.has_value());
    if (c.farewellFor) {
      EXPECT_EQ(trigger->farewellNote().value()->teamId, *c.farewellFor);
    }
    EXPECT_EQ(store.getString("qor_moments_last_team:u1"), c.team.value_or(QString()));
    EXPECT_EQ(store.contains("qor_moments_tenure:u1:B"), c.seenBefore && c.team == QStringLiteral("B"));
  }
}

// A context whose team could not be read is no sighting: no farewell, the
// team last seen stays stored, and when the read comes back with that team
// nothing greets it (the app had started its run with the read failing).
TEST_F(MomentTriggerTest, ATeamThatCouldNotBeReadIsNoChange) {
  store.setString("qor_moments_last_team:u1", "A");
  newTrigger();
  test::run(trigger->start());
  rosterRow = row("A", "Alpha");
  for (const std::optional<QString>& lastKnown : {std::optional<QString>(), std::optional<QString>("A")}) {
    TeamContext failed = contextOf("u1", lastKnown);
    failed.teamReadFailed = true;
    trigger->onContext(failed);
    test::pumpEvents();
    EXPECT_FALSE(trigger->farewellNote().value());
    EXPECT_EQ(store.getString("qor_moments_last_team:u1"), QStringLiteral("A"));
  }
  see("u1", QStringLiteral("A"));
  EXPECT_FALSE(ledger->current()) << "the same team read again is no new team";
  EXPECT_TRUE(ledger->away().value().isEmpty());
}

// A team remembered from an earlier run that the backend does not hold (a
// local backend started afresh) is no team left: no farewell now or from the
// store, and it is forgotten; a read that fails keeps it for the next sighting.
TEST_F(MomentTriggerTest, ATeamTheBackendDoesNotHoldTellsNoFarewell) {
  store.setString("qor_moments_last_team:u1", "Q");
  held.insert(QStringLiteral("Q"), std::nullopt);
  newTrigger();
  test::run(trigger->start());
  see("u1", std::nullopt);
  EXPECT_FALSE(trigger->farewellNote().value());
  EXPECT_EQ(store.getString("qor_moments_last_team:u1"), QStringLiteral("Q"));

  held.insert(QStringLiteral("Q"), false);
  newTrigger();
  test::run(trigger->start());
  see("u1", std::nullopt);
  EXPECT_FALSE(trigger->farewellNote().value());
  EXPECT_EQ(store.getString("qor_moments_last_team:u1"), QString());

  store.setString("qor_moments_farewell:u1", R"({"t":"Q","n":"Quay Testers"})");
  newTrigger();
  see("u1", std::nullopt);
  EXPECT_FALSE(trigger->farewellNote().value());
  EXPECT_FALSE(store.contains("qor_moments_farewell:u1"));
}

TEST_F(MomentTriggerTest, AFarewellCountsTheTenureTheAppSawStart) {
  see("u1", QStringLiteral("A"));  // first sighting
  rosterRow = row("B", "Bravo");
  see("u1", QStringLiteral("B"));  // joined B while watched
  ledger->dismissCurrent();
  test::run(trigger->onHomeSummary(summaryOf("B", "s1", 10)));
  test::run(trigger->onHomeSummary(summaryOf("B", "s2", 20)));
  test::run(trigger->onHomeSummary(summaryOf("B", "s2", 24)));
  rosterRow.reset();
  see("u1", std::nullopt);
  ASSERT_TRUE(trigger->farewellNote().value());
  const FarewellNote note = *trigger->farewellNote().value();
  EXPECT_EQ(note.teamName, QStringLiteral("Bravo"));  // learnt when B was first seen
  EXPECT_EQ(note.numbers(), QStringLiteral("2 seasons · 14 races"));

  // A tenure first seen while already running gives no numbers.
  test::run(trigger->dismissFarewell());
  rosterRow.reset();
  see("u2", QStringLiteral("C"));
  test::run(trigger->onHomeSummary(summaryOf("C", "s1", 3)));
  see("u2", std::nullopt);
  ASSERT_TRUE(trigger->farewellNote().value());
  EXPECT_EQ(trigger->farewellNote().value()->teamName, QStringLiteral("your team"));
  EXPECT_FALSE(trigger->farewellNote().value()->numbers());
}

TEST_F(MomentTriggerTest, FarewellsAreKeptUntilDismissedAndThenNeverReturn) {
  store.setString("qor_moments_farewell:u2", R"({"t":"Z","n":"Zulu","s":1,"r":0})");
  see("u1", QStringLiteral("A"));
  see("u1", std::nullopt);
  ASSERT_TRUE(trigger->farewellNote().value());
  EXPECT_TRUE(store.contains("qor_moments_farewell:u1"));

  newTrigger();  // the next run shows the stored farewell again
  see("u1", std::nullopt);
  ASSERT_TRUE(trigger->farewellNote().value());
  EXPECT_EQ(trigger->farewellNote().value()->teamId, QStringLiteral("A"));

  test::run(trigger->dismissFarewell());
  EXPECT_FALSE(trigger->farewellNote().value());
  EXPECT_TRUE(ledger->isSeen("farewell:A"));
  EXPECT_TRUE(store.keys("qor_moments_farewell:").isEmpty());  // every user's stored farewell

  newTrigger();
  store.setString("qor_moments_farewell:u1", R"({"t":"A","n":"Alpha"})");  // seen: stays away
  see("u1", std::nullopt);
  EXPECT_FALSE(trigger->farewellNote().value());
}

TEST_F(MomentTriggerTest, AStoredFarewellThatDoesNotParseLeavesTheNoteAsItWas) {
  struct Case {
    const char* stored;
    bool shows;
  };
  const Case cases[] = {
      {R"({"t":"A","s":2,"r":5})", true}, {R"({"t":"A","s":"two"})", false},
      {R"({"t":"A","r":1.5})", false},    {R"(["A"])", false},
      {R"({"n":"no team id"})", false},
      // Past int's range: an edited file, no count.
      {R"({"t":"A","r":2147483648})", false}, {R"({"t":"A","s":-2147483649})", false},
      {R"({"t":"A","r":1e20})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    newTrigger();
    store.setString("qor_moments_farewell:u1", c.stored);
    trigger->loadFarewell("u1");
    EXPECT_EQ(trigger->farewellNote().value().has_value(), c.shows);
  }
  trigger->loadFarewell("u1");  // the stored copy is not read again into a note that shows
  newTrigger();
  store.setString("qor_moments_farewell:u1", R"({"t":"A","s":2,"r":5})");
  trigger->loadFarewell("u1");
  store.setString("qor_moments_farewell:u1", R"({"t":"A","s":"two"})");
  trigger->loadFarewell("u1");
  ASSERT_TRUE(trigger->farewellNote().value());
  EXPECT_EQ(trigger->farewellNote().value()->numbers(), QStringLiteral("2 seasons · 5 races"));
  EXPECT_EQ(trigger->farewellNote().value()->teamName, QStringLiteral("your team"));
}

// The tenure record is a stored preference: numbers that were edited beyond
// any race count give no count instead of an overflowed one.
TEST_F(MomentTriggerTest, AnEditedTenureRecordGivesNoRaceCount) {
  struct Case {
    const char* record;
    std::optional<int> races;
  };
  const Case cases[] = {
      {R"({"full":true,"r0":10,"r":24})", 14},
      {R"({"full":true,"r0":-9223372036854775808,"r":5})", std::nullopt},
      {R"({"full":true,"r0":0,"r":3000000000})", std::nullopt},
      {R"({"full":true,"r0":-1e20,"r":5})", std::nullopt},
      {R"({"full":true,"r0":1,"r":2.5})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    store.setString("qor_moments_tenure:u1:B", c.record);
    EXPECT_EQ(trigger->tenure("u1", "B").second, c.races);
  }
}

TEST_F(MomentTriggerTest, RoleNotesFollowChangesInTheSameTeam) {
  struct Step {
    const char* team;
    QStringList roles;
    std::optional<RoleNote> note;  // the note on show afterwards
  };
  const RoleNote captainGiven{"A", "A name", "captain", true};
  const RoleNote captainTaken{"A", "A name", "captain", false};
  const RoleNote managerGiven{"A", "A name", "manager", true};
  const Step steps[] = {
      {"A", {}, std::nullopt},                           // first observation
      {"A", {"captain"}, captainGiven},                  // none -> captain
      {"A", {"vice_captain", "manager"}, managerGiven},  // the most senior counts
      {"A", {"captain"}, captainGiven},
      {"A", {}, captainTaken},           // captain -> none
      {"B", {"captain"}, captainTaken},  // with a team change: no note
  };
  see("u1", QStringLiteral("A"));
  for (const Step& s : steps) {
    test::run(trigger->onHomeSummary(summaryOf(s.team, "s1", 0, s.roles)));
    EXPECT_EQ(trigger->roleNote().value(), s.note) << s.team << " " << s.roles.join(",").toStdString();
  }
  EXPECT_EQ(store.getString("qor_moments_last_role:u1"), QStringLiteral("B|captain"));
}

// Mid-sentence the label reads in lower case; an abbreviation keeps its capitals.
TEST(RoleNoteTest, TheLabelIsLowerCaseExceptAnAbbreviation) {
  const std::pair<const char*, const char*> cases[] = {
      {"captain", "captain"},
      {"directeur_sportif", "DS"},
      {"ds", "DS"},
      {"deputy_manager", "deputy manager"},
      {"vice_captain", "vice-captain"},
      {"team_doctor", "team doctor"},
      {"", "rider"},
  };
  for (const auto& [role, label] : cases)
    EXPECT_EQ((RoleNote{"A", "A", QString::fromLatin1(role), true}).label(), QString::fromLatin1(label)) << role;
}

TEST_F(MomentTriggerTest, AnotherUserReloadsTheLedgerAndTheOnboardedNoteNamesTheRider) {
  see("u1", QStringLiteral("A"));
  const int reloads = ledger->reloadCount();
  see("u1", QStringLiteral("A"));
  EXPECT_EQ(ledger->reloadCount(), reloads);
  see("u2", QStringLiteral("A"));
  EXPECT_EQ(ledger->reloadCount(), reloads + 1);

  EXPECT_EQ(trigger->markOnboarded("   "), QStringLiteral("rider"));
  EXPECT_EQ(trigger->markOnboarded("  Ann Rider "), QStringLiteral("Ann Rider"));
  EXPECT_EQ(trigger->onboardedName().value(), QStringLiteral("Ann Rider"));
}

TEST(FarewellNoteTest, NumbersJoinTheirParts) {
  struct Case {
    std::optional<int> seasons, races;
    std::optional<QString> want;
  };
  const Case cases[] = {
      {2, 14, QStringLiteral("2 seasons · 14 races")},
      {1, 1, QStringLiteral("1 season · 1 race")},
      {0, 0, QStringLiteral("0 races")},
      {std::nullopt, std::nullopt, std::nullopt},
      {3, std::nullopt, QStringLiteral("3 seasons")},
  };
  for (const Case& c : cases) EXPECT_EQ((FarewellNote{"t", "T", c.seasons, c.races}).numbers(), c.want);
}

}  // namespace
}  // namespace qor
