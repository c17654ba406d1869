// Race day's records: how a stage's race day is assembled and worded.
#include "app/features/race_day/models/race_day_data.h"
#include "app/core/calendar/calendar_stage.h"
#include "app/core/lineups/lineup_records.h"
#include "app/core/routing/race_day_routes.h"
#include "app/features/race_day/models/race_day_zrl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

QJsonValue parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

Stage stage(const char* extra = "") {
  const QByteArray row = QByteArray(R"({"id": "s4", "stage_number": 4, "name": "Pump Room", "stage_type": "team_time_trial",
      "world": "Yorkshire", "route_name": "Royal Pump Room 8", "race_date": "2026-06-06T17:05:00Z")") + extra + "}";
  return *Stage::fromJson(QJsonDocument::fromJson(row).object());
}

const char* kBoard = R"({"stage_id": "s4", "team_id": "t1", "team_name": "Flyers", "lineup": {"state": "draft"},
  "riders": [{"rider_id": "c", "name": "Cy", "pick": {"slot": 2}, "role": {"race_role": "sprinter", "instructions": "Wait"}},
             {"rider_id": "a", "name": "Ada", "me": true, "pick": {"slot": 1}, "role": {"instructions": "Go early"}},
             {"rider_id": "r", "name": "Rae", "pick": {"reserve": true}},
             {"rider_id": "x", "name": "Out"}]})";

TEST(RaceDayData, AStageAssemblesItsLinesAndLineup) {
  const auto status = MyStageStatus::fromJson(parse(R"({"stage_id": "s4", "racing": true,
      "team": {"team_id": "t1", "name": "Harbour Flyers"}, "caps": {"edit": true},
      "selection": {"slot": 1, "race_role": "leader", "instructions": "Go early"}})"));
  const RaceDayData d = RaceDayData::fromStage(stage(R"(, "laps": 3)"), status, LineupBoard::fromJson(parse(kBoard)),
                                               QStringLiteral("Europe/Copenhagen"));
  EXPECT_EQ(d.kicker, "LEAGUE · STAGE 4");
  EXPECT_EQ(d.detailLine, "Team time trial · 3 laps");
  EXPECT_EQ(d.placeLine, "Yorkshire · Royal Pump Room 8");
  EXPECT_EQ(d.startLabel, "Sat 6 Jun 19:05 Copenhagen");
  EXPECT_EQ(d.teamName, "Harbour Flyers") << "the status's team before the board's";
  EXPECT_TRUE(d.staffView);
  EXPECT_FALSE(d.lineupPublished);
  ASSERT_EQ(d.starters.size(), 2);
  EXPECT_EQ(d.starters[0].name, "Ada") << "slot order";
  EXPECT_EQ(d.starters[1].note, "Wait") << "staff read every note";
  ASSERT_EQ(d.reserves.size(), 1);
  EXPECT_EQ(d.reserves[0].reserveRank, 1);
  EXPECT_EQ(d.myEntry->slot, 1);
  EXPECT_EQ(d.subject(), "stage:s4");
  EXPECT_EQ(d.links[0].route, "/stage/s4?tab=briefing");
  EXPECT_EQ(*d.copyText,
            "Stage 4 · Pump Room · Sat 6 Jun 19:05 Copenhagen\nStarters: 1 Ada · 2 Cy (Sprinter)\nReserves: Rae");
}

TEST(RaceDayData, ARiderSeesTheirOwnEntryButNotAnUnpublishedLineup) {
  const auto status = MyStageStatus::fromJson(
      parse(R"({"stage_id": "s4", "racing": true, "team": {"team_id": "t1"}, "selection": {"reserve": true, "race_role": "road_captain"}})"));
  RaceDayData d = RaceDayData::fromStage(stage(R"(, "laps": 1)"), status, LineupBoard::fromJson(parse(kBoard)),
                                         QStringLiteral("Mars/Olympus"));
  EXPECT_FALSE(d.hasLineup());
  EXPECT_FALSE(d.copyText);
  EXPECT_EQ(d.myEntry->reserveRank, 1) << "a reserve selection reads as rank 1";
  EXPECT_EQ(d.detailLine, "Team time trial") << "one lap: no laps part";
  EXPECT_FALSE(d.startLabel.endsWith("Copenhagen")) << "an unknown zone: local time without a zone";

  const auto published = LineupBoard::fromJson(parse(R"({"stage_id": "s4", "team_id": "t1",
      "lineup": {"submitted_at": "2026-06-06T10:00:00Z"},
      "riders": [{"rider_id": "a", "name": "Ada", "me": true, "pick": {"slot": 1}, "role": {"instructions": "Mine"}},
                 {"rider_id": "b", "name": "Bo", "pick": {"slot": 2}, "role": {"instructions": "Theirs"}}]})"));
  d = RaceDayData::fromStage(stage(), status, published, QStringLiteral("Europe/Copenhagen"));
  EXPECT_TRUE(d.lineupPublished);
  ASSERT_EQ(d.starters.size(), 2);
  EXPECT_EQ(d.starters[0].note, "Mine");
  EXPECT_EQ(d.starters[1].note, std::nullopt) << "a rider does not read another rider's note";
}

TEST(RaceDayData, AStageWithoutARaceDateHasNoStart) {
  const Stage undated = *Stage::fromJson(QJsonDocument::fromJson(R"({"id": "s9", "stage_number": 9})").object());
  const RaceDayData d = RaceDayData::fromStage(undated, std::nullopt, std::nullopt, QStringLiteral("Europe/Copenhagen"));
  EXPECT_FALSE(d.startsAt) << "the start is unknown, not the time of loading";
  EXPECT_EQ(d.startLabel, "Start time not set");
  EXPECT_FALSE(d.teamId);
}

TEST(RaceDayData, CountdownAndRadio) {
  const QDateTime start(QDate(2026, 6, 6), QTime(19, 0), QTimeZone::utc());
  const struct {
    qint64 ms;
    const char* text;
  } cases[] = {{-1000, "Starts in 00:01"},          {-249'000, "Starts in 04:09"},
               {-(2 * 3600 + 5 * 60) * 1000, "Starts in 2 h 05 min"},
               {-999, "Starting now"},              {59'999, "Starting now"},
               {60'000, "Started 1 min ago"},       {10'800'000, "Started 3 h 00 min ago"}};
  for (const auto& c : cases) EXPECT_EQ(raceDayCountdown(start, start.addMSecs(c.ms)), c.text) << c.ms;

  QList<RaceDayRider> lineup{{QStringLiteral("Ada"), 1}, {QStringLiteral(" ada "), 2}, {QStringLiteral("You"), 3}};
  lineup[2].isMe = true;
  EXPECT_FALSE(radioCount({}, {}));
  const auto count = radioCount(lineup, {{QStringLiteral("ADA")}, {QStringLiteral("Tove"), false, true}});
  EXPECT_EQ(count->onRadio, 3) << "two riders of one name, and the user under another name";
  EXPECT_EQ(count->total, 3);
  EXPECT_EQ(radioCount(lineup, {})->missing, (QStringList{"Ada", " ada ", "You"}));
}

TEST(RaceDayData, TheWindowRunsFromAnHourBeforeTheStartToThreeHoursAfterToTheMillisecond) {
  const QDateTime start(QDate(2026, 6, 6), QTime(19, 0), QTimeZone::utc());
  const struct {
    qint64 ms;
    bool inside;
  } cases[] = {{-3'600'001, false}, {-3'600'000, true},  {0, true},
               {10'800'000, true},  {10'800'001, false}, {10'800'999, false}};
  for (const auto& c : cases) EXPECT_EQ(inRaceDayWindow(start, start.addMSecs(c.ms)), c.inside) << c.ms;
}

TEST(RaceDayData, AZrlRoundShowsItsLineupOnlyWhenPublishedOrToStaff) {
  const QJsonValue board = parse(R"({"team_id": "t1", "team_name": "Flyers", "caps": {},
    "rounds": [{"event_id": "e1", "starts_at": "2026-06-06T18:00:00Z", "title": "Round 3", "season": "Season 5",
                "published": false, "my_slot": {"slot": 2},
                "lineup": {"starters": [{"name": "Bo"}, {"name": "Ada", "slot": 2}]}}]})");
  EXPECT_FALSE(raceDayFromZrl(board, QStringLiteral("e2")));
  std::optional<RaceDayData> d = raceDayFromZrl(board, QStringLiteral("e1"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kicker, "ZRL · Season 5");
  EXPECT_FALSE(d->hasLineup());
  EXPECT_FALSE(d->myEntry) << "not published: no own entry even with a slot";
  ASSERT_EQ(d->links.size(), 2);
  EXPECT_EQ(d->links[1].uri, wtrlHomePage());
  QJsonObject o = board.toObject();
  QJsonObject caps{{"lineup_edit", true}};
  o["caps"] = caps;
  d = raceDayFromZrl(o, QStringLiteral("e1"));
  ASSERT_EQ(d->starters.size(), 2);
  EXPECT_EQ(d->starters[0].name, "Ada") << "a missing slot sorts last";
  EXPECT_TRUE(d->starters[0].isMe);
}

// A round's start reads as its round page gives it: the league-time text the
// board sends with the league zone's label, else the start in the league zone.
TEST(RaceDayData, AZrlRoundsStartLabelIsItsLeagueTimeTextWithTheZone) {
  struct Case {
    const char* what;
    const char* fields;
    const char* label;
  };
  const Case cases[] = {
      {"with the league-time text", R"("starts_at_league": "Sat 20:00")", "Sat 20:00 Copenhagen"},
      {"a blank text", R"("starts_at_league": "  ")", "Sat 6 Jun 20:00 Copenhagen"},
      {"without it", R"("title": "Round 3")", "Sat 6 Jun 20:00 Copenhagen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray answer = QByteArray(R"({"team_id": "t1", "caps": {}, "timezone": "Europe/Copenhagen",
        "rounds": [{"event_id": "e1", "starts_at": "2026-06-06T18:00:00Z", )") + c.fields + "}]}";
    const std::optional<RaceDayData> d =
        raceDayFromZrl(QJsonDocument::fromJson(answer).object(), QStringLiteral("e1"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->startLabel, QString::fromUtf8(c.label));
  }
}

// The detail line names the round's category and division as the round pages
// do, then its format in words; a round without either has no line.
TEST(RaceDayData, AZrlRoundsDetailLineIsItsCategoryLineThenItsFormat) {
  struct Case {
    const char* what;
    const char* fields;
    const char* line;
  };
  const Case cases[] = {
      {"league, region and division", R"("category": "B", "league": "open", "region": "yellow", "division_no": 2,
                                         "format": "scratch")",
       "Open · Yellow · B2 · Scratch race"},
      {"a division saved as typed", R"("category": "B", "division": "Atlantic B2", "format": "race_of_truth")",
       "B · Atlantic B2 · Race of Truth"},
      {"an unknown format as sent", R"("category": "C", "format": "crit")", "C · crit"},
      {"no format", R"("category": "B", "league": "open", "region": "yellow", "division_no": 2)",
       "Open · Yellow · B2"},
      {"a format alone", R"("format": "ttt")", "TTT"},
      {"neither", R"("title": "Round 3")", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray answer = QByteArray(R"({"team_id": "t1", "caps": {}, "rounds": [{"event_id": "e1",
        "starts_at": "2026-06-06T18:00:00Z", )") + c.fields + "}]}";
    const std::optional<RaceDayData> d =
        raceDayFromZrl(QJsonDocument::fromJson(answer).object(), QStringLiteral("e1"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->detailLine, QString::fromUtf8(c.line));
  }
}

}  // namespace
}  // namespace qor
