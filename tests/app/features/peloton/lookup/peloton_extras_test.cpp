/*
 * Runs PelotonExtrasService against the fixture's fake backend with the demo league loaded, and
 * checks the maps it yields as well as the value types built from them. The first three tests sign
 * in, await the service and count the requests the backend recorded, so a cached answer shows up
 * as an unchanged count. The service's singleton outlives a single test, so the fixture resets it
 * on both sides. The remaining tests need no backend: they build PelotonExtras and TeamZrlLine
 * from literal JSON and check how odd input is shaped for display.
 */
#include "app/features/peloton/v2/peloton_extras.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {
namespace {

// These ids have to match rows of the demo league, since the tests expect stored values for them,
// such as number 7 for kTomas at kHarbour.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kRidge = QStringLiteral("30000000-0000-4000-8000-000000000002");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kRider1 = QStringLiteral("50000000-0000-4000-8000-000000000001");

class PelotonExtrasTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // Anything an earlier test left in the singleton would change the call counts below, so it
    // starts empty here.
    PelotonExtrasService::instance().resetForTesting();
  }
  void TearDown() override {
    // Teardown mirrors the setup in reverse: the service lets go of its data while the demo league
    // is still loaded.
    PelotonExtrasService::instance().resetForTesting();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  qsizetype zrlCalls() const { return rpcRequests(QStringLiteral("fn_peloton_team_zrl")).size(); }
};

TEST_F(PelotonExtrasTest, LeagueNumbersAreReadPastTheRowCapAndMatchedToCurrentTeams) {
  backend.rest().setMaxRows(1000);  // as the hosted server caps a plain read
  QJsonArray rows = backend.table(QStringLiteral("team_riders"));
  QHash<QString, QString> current;
  // With 1500 extra rows and a cap of 1000, a single read cannot return them all; a loader that
  // stopped after one page would miss the later riders.
  for (int i = 0; i < 1500; ++i) {
    // The index is padded with zeros to 12 digits, so i = 1499 ends in 000000001499, the id looked
    // up below.
    const QString rider = QStringLiteral("70000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    // The numbers run from 1 to 99 and start over: i = 0 gets 1, i = 98 gets 99, i = 99 gets 1
    // again. The last row breaks the pattern with 7.9 to show what becomes of a fraction.
    rows.append(QJsonObject{{"id", QStringLiteral("72000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                            {"team_id", kRidge},
                            {"rider_id", rider},
                            {"season_id", "10000000-0000-4000-8000-000000000002"},
                            {"role", "rider"},
                            {"status", "active"},
                            {"jersey_number", i == 1499 ? 7.9 : double(i % 99 + 1)}});
    current.insert(rider, kRidge);
  }
  // A number still stored for the team the rider has left.
  rows.append(QJsonObject{{"id", "72000000-0000-4000-8000-999999999999"},
                          {"team_id", kHarbour},
                          {"rider_id", "70000000-0000-4000-8000-000000000000"},
                          {"season_id", "10000000-0000-4000-8000-000000000002"},
                          {"role", "rider"},
                          {"status", "active"},
                          {"jersey_number", 55}});
  backend.setTable(QStringLiteral("team_riders"), rows);
  signInAs("manager@demo.qorvane.test");

  // A separate instance with its own source of current teams, so the test decides which team each
  // rider belongs to, whatever the demo league says.
  PelotonExtrasService service([current]() -> QCoro::Task<QHash<QString, QString>> { co_return current; });
  const JerseyNumberMap numbers = await(service.jerseyNumbers());
  EXPECT_EQ(numbers.size(), 1500);  // the demo's own riders have no current team here
  // This rider has two rows, 1 at kRidge and 55 at kHarbour. The source of current teams says
  // kRidge, so 1 wins although the row with 55 comes later in the table.
  EXPECT_EQ(numbers.value("70000000-0000-4000-8000-000000000000"), (JerseyNumber{1, kRidge}));
  // 7.9 is cut to 7, not rounded to 8.
  EXPECT_EQ(numbers.value("70000000-0000-4000-8000-000000001499"), (JerseyNumber{7, kRidge}));
  EXPECT_GE(tableRequests(QStringLiteral("team_riders")).size(), 2);

  // A number counts only together with its team: the same rider gives 1 when asked for kRidge, and
  // nothing for kHarbour or for no team.
  const PelotonExtras extras(RiderZwiftMap{}, numbers, TeamZrlMap{});
  EXPECT_EQ(extras.numberOf("70000000-0000-4000-8000-000000000000", kRidge), 1);
  EXPECT_EQ(extras.numberOf("70000000-0000-4000-8000-000000000000", kHarbour), std::nullopt);
  EXPECT_EQ(extras.numberOf("70000000-0000-4000-8000-000000000000", std::nullopt), std::nullopt);
}

TEST_F(PelotonExtrasTest, ZrlLinesAgeOnMonotonicTimeAndFailuresKeepTheLastGoodMap) {
  signInAs("manager@demo.qorvane.test");
  PelotonExtrasService& service = PelotonExtrasService::instance();
  const TeamZrlMap first = await(service.teamZrl());
  ASSERT_EQ(first.size(), 8);
  EXPECT_EQ(first.value(kHarbour).divisionLabel(), QStringLiteral("B2"));  // its WTRL squad's, as team stats says
  EXPECT_EQ(first.value("30000000-0000-4000-8000-000000000004").category, QStringLiteral("B"));  // stored as "b"
  EXPECT_EQ(zrlCalls(), 1);

  struct Step {
    const char* what;
    Micros monotonic;     // how far monotonic time moves first
    Micros wall;          // how far the system clock is moved
    qsizetype callsAfter;
  };
  // The steps build on each other, so their order matters. The load happens at 0 s; the first step
  // moves monotonic time to 10 s, the next two leave it there, 591 s more make 601 s and cause the
  // second call, and the last step is 1 s after that one.
  const Step steps[] = {
      {"10 s later: cached", std::chrono::seconds(10), Micros(0), 1},
      {"system clock 20 min ahead: still cached", Micros(0), std::chrono::minutes(20), 1},
      {"system clock an hour back: still cached", Micros(0), -std::chrono::hours(1), 1},
      {"601 s after the load: fetched again", std::chrono::seconds(591), Micros(0), 2},
      {"right after that load: cached", std::chrono::seconds(1), Micros(0), 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    clock.advance(s.monotonic);
    // Set relative to the clock's present reading, so a step with a wall shift of 0 leaves the
    // system time where it is.
    clock.setNow(clock.now() + s.wall);
    EXPECT_EQ(await(service.teamZrl()).size(), 8);
    EXPECT_EQ(zrlCalls(), s.callsAfter);
  }

  backend.onRpc(QStringLiteral("fn_peloton_team_zrl"), [](const QJsonObject&, const FakeRequest&) {
    return FakeReply::restError(400, QStringLiteral("XX000"), QStringLiteral("broken"));
  });
  // The last good load is now at least kZrlFreshFor old, so both calls below go to the backend and
  // fail: 2 earlier calls plus 2 make 4.
  clock.advance(PelotonExtrasService::kZrlFreshFor);
  EXPECT_EQ(await(service.teamZrl()).size(), 8);  // the last good map
  EXPECT_EQ(await(service.teamZrl()).size(), 8);
  EXPECT_EQ(zrlCalls(), 4);  // a failure is not a fresh load: the next call tries again

  // The reset also drops the last good map. With the backend still failing there is nothing to
  // fall back on, and the caller gets an empty map, not an exception.
  service.resetForTesting();
  EXPECT_TRUE(await(service.teamZrl()).isEmpty());
}

TEST_F(PelotonExtrasTest, SettingANumberShowsAtOnceAndAFailedSetChangesNothing) {
  signInAs("manager@demo.qorvane.test");
  PelotonExtrasService& service = PelotonExtrasService::instance();
  const PelotonExtras loaded = await(service.load({kTomas, kRider1}));
  EXPECT_EQ(loaded.numberOf(kTomas, kHarbour), 7);  // the demo's number
  EXPECT_EQ(loaded.zrlLines().size(), 8);
  EXPECT_TRUE(await(service.zwiftFor({})).isEmpty());
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_rider_zwift_many")).size() == 1);  // the empty list made no call

  // The new number is then checked in three places: the service's local numbers, the older loaded
  // extras with the local ones laid over them, and a read of the team's numbers.
  await(service.setJerseyNumber(kHarbour, kTomas, 19));
  EXPECT_EQ(service.localNumbers().value(kTomas), (JerseyNumber{19, kHarbour}));
  EXPECT_EQ(service.withLocalNumbers(loaded).numberOf(kTomas, kHarbour), 19);
  EXPECT_EQ(await(service.teamNumbers(kHarbour)).value(kTomas), 19);

  struct Refused {
    const char* what;
    QString team;
    std::optional<qint64> number;
  };
  // Each case depends on the state reached so far: the rider is on kHarbour with number 19, and a
  // team mate there holds 1.
  const Refused refused[] = {
      {"out of range", kHarbour, 100},
      {"taken by a team mate", kHarbour, 1},
      {"another team's rider", kRidge, 5},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_ANY_THROW(await(service.setJerseyNumber(r.team, kTomas, r.number)));
    // The local number may change only after the backend has accepted it; otherwise a refused
    // number would show here in place of 19.
    EXPECT_EQ(service.localNumbers().value(kTomas), (JerseyNumber{19, kHarbour}));
  }

  // Clearing removes the local entry and does not record that the number is gone. The overlay
  // therefore falls back to the 7 loaded earlier, while the team's own numbers no longer list the
  // rider.
  await(service.setJerseyNumber(kHarbour, kTomas, std::nullopt));
  EXPECT_FALSE(service.localNumbers().contains(kTomas));
  EXPECT_EQ(service.withLocalNumbers(loaded).numberOf(kTomas, kHarbour), 7);  // the loaded one until the next load
  EXPECT_FALSE(await(service.teamNumbers(kHarbour)).contains(kTomas));
}

TEST(PelotonExtrasValues, CategoryAndVeloAreShownAsTheCardsWantThem) {
  struct Case {
    QJsonValue data;
    std::optional<QString> category;
    std::optional<qint64> velo;
  };
  // Categories are trimmed and put in capitals, and a blank one counts as none. Velo is rounded
  // with halves going away from zero: 1234.5 gives 1235 and -2.5 gives -3. Text in place of a
  // number, or null in place of the object, gives no value and no error.
  const Case cases[] = {
      {QJsonObject{{"zp_category", " b "}, {"velo", 1234.5}}, QStringLiteral("B"), 1235},
      {QJsonObject{{"zp_category", "  "}, {"velo", -2.5}}, std::nullopt, -3},
      {QJsonObject{{"velo", "fast"}}, std::nullopt, std::nullopt},
      {QJsonValue(QJsonValue::Null), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const PelotonExtras extras({{"r", RiderZwiftData::fromJson(c.data)}}, {}, {});
    EXPECT_EQ(extras.categoryOf("r"), c.category);
    EXPECT_EQ(extras.veloOf("r"), c.velo);
  }
  EXPECT_EQ(PelotonExtras().veloOf("nobody"), std::nullopt);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

TEST(TeamZrlLineLabel, LeagueRegionAndDivisionThatAreSet) {
  // Adds the team_id itself, so each case names just the fields that shape the label.
  const auto line = [](QJsonObject o) {
    o.insert("team_id", "t");
    return *TeamZrlLine::fromJson(o);
  };
  // The parts that are set are joined by a middle dot, and the others leave no gap. Category and
  // division number form one part, so " b " and 3 become B3, while a division text is only
  // trimmed.
  EXPECT_EQ(line({{"region", "purple"}}).label(), QStringLiteral("Purple"));
  EXPECT_EQ(line({{"league", "open"}, {"region", " Yellow "}, {"category", " b "}, {"division_no", 3}}).label(),
            QStringLiteral("Open · Yellow · B3"));
  EXPECT_EQ(line({{"division", "Div 2 "}}).label(), QStringLiteral("Div 2"));
  EXPECT_FALSE(line({}).label());
}

}  // namespace
}  // namespace qor::test
