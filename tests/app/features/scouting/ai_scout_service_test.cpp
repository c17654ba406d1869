// The AI scout's reading of a squad: the rating rows it analyses, the ids it
// filters them by, and a coach that fails or is not asked at all.
#include "app/features/scouting/services/ai_scout_service.h"
#include "app/core/utils/record_format_error.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor::test {
namespace {

// Tests how a squad's rating rows become riders, gaps and a prompt for the coach. The first test
// feeds JSON rows straight to the row reader; the others run the whole analysis against the demo
// league's fake backend and inspect the requests it recorded. The path under test goes from the
// team's members to their ratings, then to the gaps, and last to the coach, whose answer is
// optional. A failure while reading ratings ends the analysis, while a missing answer from the
// coach leaves the gaps standing.
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Text that is not valid JSON gives an empty array and no error. A typo in one of the bad rows
// below would thus show up as a missing exception.
QJsonArray parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).array();
}

// Age is the given year minus the birth year, kept from 12 to 80. For 2026, 2014 gives 12 and 1946
// gives 80, while 2015 gives 11 and 1945 gives 81, so both are left out. The year 1990.8 is cut to
// 1990 and gives 36; rounding it would give 35. A null name becomes "Rider".
TEST(AiScoutRoster, ReadsNamesRatingsAndAgesWithinTheirRange) {
  const QList<ScoutRosterRider> squad = AiScoutService::rosterOfRows(parse(R"([
      {"rider_id": "a", "sprint": 80, "riders": {"display_name": "Ann", "birth_year": 2015}},
      {"rider_id": "b", "riders": {"display_name": "Bo", "birth_year": 2014}},
      {"rider_id": "c", "riders": {"display_name": null, "birth_year": 1946}},
      {"rider_id": "d", "riders": {"display_name": "Di", "birth_year": 1945}},
      {"rider_id": "e", "riders": {"display_name": "Ed", "birth_year": null}},
      {"rider_id": "f", "riders": {"display_name": "Fa", "birth_year": 1990.8}}])"),
                                                                     2026);
  struct Expected {
    const char* id;
    const char* name;
    std::optional<int> age;
  };
  const Expected expected[] = {{"a", "Ann", std::nullopt}, {"b", "Bo", 12},        {"c", "Rider", 80},
                               {"d", "Di", std::nullopt},  {"e", "Ed", std::nullopt}, {"f", "Fa", 36}};
  // Stops the test on a wrong count, since the loop below indexes six riders.
  ASSERT_EQ(squad.size(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(squad[i].riderId, QString::fromLatin1(expected[i].id));
    EXPECT_EQ(squad[i].displayName, QString::fromLatin1(expected[i].name)) << expected[i].id;
    EXPECT_EQ(squad[i].age, expected[i].age) << expected[i].id;
  }
  EXPECT_EQ(squad[0].attributes.values().first(), 80);
  EXPECT_EQ(squad[1].attributes.values().first(), 50) << "a missing rating reads as the estimate";
  // An id that is a number, a null rider and a list in place of the rider each make the whole read
  // fail; the row is not skipped.
  for (const char* bad : {R"([{"rider_id": 4, "riders": {}}])", R"([{"rider_id": "a", "riders": null}])",
                          R"([{"rider_id": "a", "riders": [{"display_name": "A"}]}])"})
    EXPECT_THROW(AiScoutService::rosterOfRows(parse(bad), 2026), RecordFormatError) << bad;
}

class AiScoutServiceTest : public ViewWindowTest {
 protected:
  // The league is loaded before signing in, because the manager's account is one of the demo's.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
  }
  void TearDown() override {
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Holds the coach requests recorded so far in the test, so after several analyses the newest is
  // last().
  QList<FakeRequest> coachRequests() const { return backend.requestsTo(QStringLiteral("/functions/v1/ai-coach")); }
  // Appends to a copy of the table and stores it back, since setTable() replaces the table's rows
  // as a whole.
  void addRow(const QString& table, const QJsonObject& row) {
    QJsonArray rows = backend.table(table);
    rows.append(row);
    backend.setTable(table, rows);
  }
};

TEST_F(AiScoutServiceTest, TheDemoSquadGetsItsGapsAndTheCoachsRead) {
  const AiScoutResult result = await(AiScoutService::instance().analyseSquad(kTeam));
  EXPECT_FALSE(result.gaps.isEmpty());
  ASSERT_TRUE(result.aiRead);
  EXPECT_TRUE(result.aiRead->startsWith(QStringLiteral("A balanced hilly squad")));
  const QList<FakeRequest> coach = coachRequests();
  // One analysis asks the coach exactly once, for the squad as a whole and not rider by rider.
  ASSERT_EQ(coach.size(), 1);
  EXPECT_EQ(coach[0].json()["feature"].toString(), QStringLiteral("squad_gap_analysis"));
  const QString prompt = coach[0].json()["prompt"].toString();
  EXPECT_TRUE(prompt.startsWith(QStringLiteral("Squad (7 riders):\n"))) << prompt.toStdString();
  EXPECT_TRUE(prompt.contains(QStringLiteral("- Mara Lind: "))) << prompt.toStdString();
  EXPECT_TRUE(prompt.contains(QStringLiteral(", age "))) << "the demo riders' birth years give ages";
  EXPECT_TRUE(prompt.contains(QStringLiteral("Detected gaps (most urgent first):\n")));
}

TEST_F(AiScoutServiceTest, RosterIdsGoIntoTheFilterAsValuesWhateverTheyHold) {
  // Ids that would end or split an unquoted in(...) list.
  const QStringList odd = {QStringLiteral("r,1"), QStringLiteral("r\"2"), QStringLiteral("r)3"), QStringLiteral("r 4%")};
  const QString team = QStringLiteral("team-odd");
  // Each odd id needs a row in three tables: the membership puts the rider in the team, the
  // rider's row gives name and birth year, and the attributes are what the filter has to find.
  for (const QString& id : odd) {
    addRow(QStringLiteral("team_riders"), QJsonObject{{"team_id", team}, {"rider_id", id}, {"status", "active"},
                                                     {"season_id", "10000000-0000-4000-8000-000000000002"}});
    addRow(QStringLiteral("riders"), QJsonObject{{"id", id}, {"display_name", QString(QStringLiteral("Odd ") + id)},
                                                 {"birth_year", 2000}});
    addRow(QStringLiteral("rider_attributes"), QJsonObject{{"rider_id", id}, {"sprint", 60}});
  }
  // A rider whose id the list must not match by accident.
  addRow(QStringLiteral("rider_attributes"), QJsonObject{{"rider_id", "r"}, {"sprint", 99}});
  const AiScoutResult result = await(AiScoutService::instance().analyseSquad(team));
  const FakeRequest read = tableRequests(QStringLiteral("rider_attributes")).last();
  // Each id stands in double quotes, and a quote inside one is escaped with a backslash, so r"2
  // becomes "r\"2". The comma and the bracket then belong to the value and neither split nor end
  // the list.
  EXPECT_EQ(read.queryValue(u"rider_id"), QStringLiteral(R"(in.("r,1","r\"2","r)3","r 4%"))"));
  const QString prompt = coachRequests().last().json()["prompt"].toString();
  // Four riders: the row for "r" was not matched, as it could be if "r,1" were split at its comma.
  EXPECT_TRUE(prompt.startsWith(QStringLiteral("Squad (4 riders):\n"))) << prompt.toStdString();
  for (const QString& id : odd) EXPECT_TRUE(prompt.contains(QStringLiteral("- Odd ") + id + u':')) << id.toStdString();
  EXPECT_FALSE(result.gaps.isEmpty());
}

TEST_F(AiScoutServiceTest, AnEmptySquadAsksNothingAndAFailedCoachOnlyLeavesTheReadOut) {
  const AiScoutResult empty = await(AiScoutService::instance().analyseSquad(QStringLiteral("no-such-team")));
  EXPECT_TRUE(empty.gaps.isEmpty());
  EXPECT_FALSE(empty.aiRead);
  // With no members there are no ids to filter by, so the analysis ends before it reads ratings or
  // asks the coach.
  EXPECT_TRUE(tableRequests(QStringLiteral("rider_attributes")).isEmpty());
  EXPECT_TRUE(coachRequests().isEmpty());

  struct Case {
    const char* name;
    QJsonObject settings;
  };
  // In the first case there is budget left, so the missing model alone decides. In the second a
  // model is set, and spending equal to the cap, 1 of 1, already counts as used up.
  const Case cases[] = {
      {"no model", QJsonObject{{"configured", false}, {"spent_micro_usd", 0}, {"cap_micro_usd", 1}}},
      {"budget spent", QJsonObject{{"configured", true}, {"spent_micro_usd", 1}, {"cap_micro_usd", 1}}},
  };
  for (const Case& c : cases) {
    backend.setTable(QStringLiteral("ai_coach_settings"), QJsonArray{c.settings});
    const AiScoutResult result = await(AiScoutService::instance().analyseSquad(kTeam));
    // The gaps come from the ratings and not from the coach, so they are there without an answer.
    EXPECT_FALSE(result.gaps.isEmpty()) << c.name;
    EXPECT_FALSE(result.aiRead) << c.name;
  }
  // A blank answer is no read either.
  backend.setTable(QStringLiteral("ai_coach_settings"),
                   QJsonArray{QJsonObject{{"configured", true}, {"spent_micro_usd", 0}, {"cap_micro_usd", 100}}});
  backend.setTable(QStringLiteral("ai_coach_answers"),
                   QJsonArray{QJsonObject{{"feature", "squad_gap_analysis"}, {"text", " \n\t "}}});
  EXPECT_FALSE(await(AiScoutService::instance().analyseSquad(kTeam)).aiRead);
  // A failed rating read fails the analysis.
  backend.failWith(QStringLiteral("/rest/v1/rider_attributes"), 500, R"({"message": "boom", "code": "XX000"})");
  // The opposite of a missing coach: without ratings there is nothing to analyse, so the error
  // reaches the caller and is not turned into an empty result.
  EXPECT_ANY_THROW(await(AiScoutService::instance().analyseSquad(kTeam)));
  backend.clearFaults();
}

}  // namespace
}  // namespace qor::test
