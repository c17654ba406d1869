// What the rider's own race page derives from its records: every line of
// text it shows, for the cases that change them.
#include "app/features/race_review/models/your_race_data.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace qor {
namespace {

// Checks the texts and lists that YourRaceData derives from the stage, its results and the
// optional team review, without a backend or a widget. The tests start from base(), which holds
// results but no review, and change only what their case needs. Several lines can come from either
// source, so the cases also settle which one wins and what is left when both are missing. Changes
// reach rows by index, which ties them to the row order in base().
RaceReview review(const char* text) {
  return RaceReview::fromResponse(QJsonDocument::fromJson(QByteArray(text)).object()).value();
}

// Ada (the user) 6th on the stage, Bo the winner; the team 5th on the
// stage and 3rd after it, up 2.
YourRaceData base() {
  YourRaceData d;
  d.stageId = QStringLiteral("s3");
  d.stage.id = QStringLiteral("s3");
  d.stage.stageNumber = 3;
  d.stage.name = QStringLiteral("Stage 3");
  d.stage.routeName = QStringLiteral("Innsbruckring");
  // Built in local time, so the kicker reads Wed 18 Mar whatever time zone the test runs in.
  d.stage.raceDate = QDateTime(QDate(2026, 3, 18), QTime(20, 0));
  d.myRiderId = QStringLiteral("ada");
  d.teamId = QStringLiteral("t1");
  d.teamName = QStringLiteral("Harbour Flyers");
  StageResultsView r;
  // Bo's time is 2,400,000 ms and Ada's 2,465,000 ms, so the gap is 65 seconds and reads +1:05.
  // The closing true marks Ada's result as counted for the team.
  r.results = {StageResult{QStringLiteral("bo"), QStringLiteral("Bo"), QStringLiteral("t2"), std::nullopt, 1, 40, 2'400'000},
               StageResult{QStringLiteral("ada"), QStringLiteral("Ada R"), QStringLiteral("t1"), QStringLiteral("Harbour Flyers"),
                           6, 25, 2'465'000, true}};
  // The rows stand in order of place after the stage, while the first number is the points won on
  // it. Four teams won more than Harbour Flyers' 25 (90, 80, 30 and 26), which makes them 5th on
  // the stage though 3rd after it.
  r.teamTable = {TeamStageRow{QStringLiteral("t2"), QStringLiteral("B"), 90, 1, 300, 0},
                 TeamStageRow{QStringLiteral("t3"), QStringLiteral("C"), 80, 2, 262, 0},
                 TeamStageRow{QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), 25, 3, 250, 2},
                 TeamStageRow{QStringLiteral("t4"), QStringLiteral("D"), 30, 4, 200, -1},
                 TeamStageRow{QStringLiteral("t5"), QStringLiteral("E"), 26, 5, 190, 0}};
  r.maxRaceLineup = 6;
  r.scoringKnown = true;
  d.results = r;
  return d;
}

// The line-up holds two starters with results, one without a rider_id, a reserve who raced and one
// who did not; a further finisher is outside it. The standing here is 4th, up 1, against 3rd, up 2
// in the results, so a line shows which source it was taken from.
const char* kReview = R"({"team_id": "t1", "team_name": "Harbour Flyers",
  "stage": {"stage_id": "s3", "stage_number": 3, "results_in": true, "division_name": "Pro"},
  "standings": {"position": 4, "change": 1},
  "lineup": {"starters": [
    {"rider_id": "ada", "name": "Ada", "race_role": "road_captain",
     "result": {"division_position": 6, "stage_points": 25, "counted": null}},
    {"rider_id": "cy", "name": "Cy", "result": {"division_position": 9, "stage_points": 8, "counted": null}},
    {"name": "No id"}],
   "reserves": [{"rider_id": "dee", "name": "Dee", "result": {"division_position": 11, "counted": true}},
                {"rider_id": "eli", "name": "Eli"}]},
  "extra": [{"rider_id": "fin", "name": "Fin", "result": {"division_position": 2}}],
  "debrief": {"note": "Well ridden", "objective_met": "no", "written_by_name": "Mara",
              "updated_at": "2026-03-19T08:30:00Z"}})";

// One row of the table test: change edits a fresh copy of the base data and read takes one line
// from it. An empty expected means that the line must be absent, which is not the same as an empty
// text.
struct Case {
  const char* what;
  std::function<void(YourRaceData&)> change;
  std::function<std::optional<QString>(const YourRaceData&)> read;
  std::optional<QString> expected;
};

// Wraps a getter that returns a plain QString into the optional type of Case::read, so it can
// share the table with getters that may give nothing.
std::function<std::optional<QString>(const YourRaceData&)> text(QString (YourRaceData::*getter)() const) {
  return [getter](const YourRaceData& d) { return std::optional<QString>((d.*getter)()); };
}
// The counterpart for getters whose line may be absent; an empty optional is passed on as it is.
std::function<std::optional<QString>(const YourRaceData&)> maybe(std::optional<QString> (YourRaceData::*getter)() const) {
  return [getter](const YourRaceData& d) { return (d.*getter)(); };
}

TEST(YourRaceData, EveryLineOfThePage) {
  const auto withReview = [](YourRaceData& d) { d.review = review(kReview); };
  // Index 1 is Ada's row in base(). Bo at index 0 stays the winner that the gap is measured from.
  const auto mineAt = [](std::optional<qint64> place, std::optional<qint64> ms) {
    return [place, ms](YourRaceData& d) {
      d.results->results[1].divisionPosition = place;
      d.results->results[1].finishTimeMs = ms;
    };
  };
  // Index 2 is the user's team t1, so this needs the full table of base().
  const auto standing = [](qint64 place, qint64 points, qint64 gained) {
    return [=](YourRaceData& d) {
      d.results->teamTable[2].place = place;
      d.results->teamTable[2].points = points;
      d.results->teamTable[2].placesGained = gained;
    };
  };
  const auto none = [](YourRaceData&) {};
  // A place of 1 settles the gap text even without a time, while another place needs both times. A
  // gap of 2,400,700 - 2,400,000 = 700 ms is under a whole second and reads as the same time. If
  // the team has no row, the stage part goes and the review's standing fills in. A leader's lead
  // is taken over the team at place 2: 270 - 262 = 8.
  const Case cases[] = {
      {"place and name from the results", none, text(&YourRaceData::heroName), "6th · Ada R"},
      {"the review's name first", withReview, text(&YourRaceData::heroName), "6th · Ada"},
      {"signed out", [](YourRaceData& d) { d.myRiderId.reset(); }, text(&YourRaceData::heroName), "Finished · You"},
      {"hero line", withReview, text(&YourRaceData::heroLine), "Innsbruckring · 25 pts · +1:05 on the winner · Road captain"},
      {"no route name", [](YourRaceData& d) { d.stage.routeName.reset(); }, text(&YourRaceData::heroLine),
       "Stage 3 · 25 pts · +1:05 on the winner"},
      {"winner even without a time", mineAt(1, std::nullopt), maybe(&YourRaceData::gapLabel), "stage winner"},
      {"700 ms behind", mineAt(6, 2'400'700), maybe(&YourRaceData::gapLabel), "same time as the winner"},
      {"no own time", mineAt(6, std::nullopt), maybe(&YourRaceData::gapLabel), std::nullopt},
      {"winner without a time", [](YourRaceData& d) { d.results->results[0].finishTimeMs.reset(); },
       maybe(&YourRaceData::gapLabel), std::nullopt},
      {"kicker", none, text(&YourRaceData::kicker), "Results in · Stage 3 · Wed 18 Mar"},
      {"team summary", none, maybe(&YourRaceData::teamSummary), "5th on the stage · now 3rd (up 2)"},
      {"no change: no bracket", standing(3, 250, 0), maybe(&YourRaceData::teamSummary), "5th on the stage · now 3rd"},
      {"down one", standing(3, 250, -1), maybe(&YourRaceData::teamSummary), "5th on the stage · now 3rd (down 1)"},
      {"no team row: the review's standing", [&](YourRaceData& d) { withReview(d); d.teamId = QStringLiteral("t9"); },
       maybe(&YourRaceData::teamSummary), "now 4th (up 1)"},
      {"neither part", [](YourRaceData& d) { d.teamId.reset(); }, maybe(&YourRaceData::teamSummary), std::nullopt},
      {"behind the next", none, maybe(&YourRaceData::gapToNextLabel), "12 pts behind 2nd"},
      {"level with the next", standing(3, 262, 0), maybe(&YourRaceData::gapToNextLabel), "level on points with 2nd"},
      {"leader ahead of the second", standing(1, 270, 0), maybe(&YourRaceData::gapToNextLabel),
       "leads the division by 8 pts"},
      {"leader alone", [&](YourRaceData& d) {
         // Must run before the table is cut down, because it edits the row at index 2. Afterwards
         // one row is left and there is no second team to measure a lead against.
         standing(1, 250, 0)(d);
         d.results->teamTable = {d.results->teamTable[2]};
       },
       maybe(&YourRaceData::gapToNextLabel), "leads the division"},
      {"best results rule", none, maybe(&YourRaceData::countRule), "The best 6 results of the team count"},
      {"line-up rule", [](YourRaceData& d) { d.results->teamScoreRule = QStringLiteral("lineup"); },
       maybe(&YourRaceData::countRule), "Line-up stage: the starters (and reserves standing in) count"},
      {"no results: no rule", [](YourRaceData& d) { d.results.reset(); }, maybe(&YourRaceData::countRule), std::nullopt},
      {"rule not read: no guess", [](YourRaceData& d) { d.results->scoringKnown = false; },
       maybe(&YourRaceData::countRule), std::nullopt},
      {"no review: no debrief", none, text(&YourRaceData::debriefSummary), "No debrief yet"},
      {"verdict and author", withReview, text(&YourRaceData::debriefSummary), "Objective missed · from Mara, Thu"},
      {"only a note", [&](YourRaceData& d) {
         // Loads the review only to replace its debrief with one that has a note but no verdict,
         // author or date. The summary then just says that a debrief was written.
         withReview(d);
         d.review->debrief = Debrief{QStringLiteral("Kept together"), std::nullopt, std::nullopt, std::nullopt};
       }, text(&YourRaceData::debriefSummary), "Debrief written"},
  };
  for (const Case& c : cases) {
    // A fresh base for each case keeps one change from leaking into the next.
    YourRaceData d = base();
    c.change(d);
    EXPECT_EQ(c.read(d), c.expected) << c.what;
  }
}

TEST(YourRaceData, TheLineUpListsStartersAndReservesThatRacedWithANullCountedAsNotKnown) {
  YourRaceData d = base();
  d.review = review(kReview);
  d.results->results[1].teamCounted.reset();  // the results say nothing: the review's null stands
  const QList<YourRaceRiderLine> lines = d.riders();
  // Three starters and Dee make four. A starter stays listed even without a result, as the third
  // line shows, while a reserve needs a result to appear.
  ASSERT_EQ(lines.size(), 4) << "Eli never raced and Fin was not in the line-up";
  // The values are counted, me, name, place, points, reserve and role, in that order. The empty
  // counted is the review's null, kept as not known and not turned into false.
  EXPECT_EQ(lines[0], (YourRaceRiderLine{std::nullopt, true, "Ada", 6, 25, false, "Road captain"}));
  EXPECT_EQ(lines[1], (YourRaceRiderLine{std::nullopt, false, "Cy", 9, 8, false, std::nullopt}));
  EXPECT_EQ(lines[2].name, "No id");
  EXPECT_FALSE(lines[2].place);
  // Dee's result has no stage_points, so the points stay unknown instead of becoming 0.
  EXPECT_EQ(lines[3], (YourRaceRiderLine{true, false, "Dee", 11, std::nullopt, true, std::nullopt}));

  // The results row wins over the review where it knows.
  d.results->results[1].teamCounted = true;
  d.results->results[1].divisionPosition = 5;
  EXPECT_EQ(d.riders()[0].counted, true);
  EXPECT_EQ(d.riders()[0].place, 5);

  // Without a user id no line may be marked as the user's. The line-up holds a starter without a
  // rider_id, so two missing ids must not be taken for a match.
  d.myRiderId.reset();
  for (const YourRaceRiderLine& line : d.riders()) EXPECT_FALSE(line.me);
  EXPECT_FALSE(d.mine());
  EXPECT_FALSE(d.myEntry());
}

TEST(YourRaceData, TheUsersJerseysAndWhetherResultsAreIn) {
  YourRaceData d = base();
  // Holders are matched by rider id and the list order is kept: yellow comes first and red lands
  // at index 1, with Bo's green left out.
  d.results->jerseys = {JerseyHolder{QStringLiteral("yellow"), QStringLiteral("Ada"), QStringLiteral("ada")},
                        JerseyHolder{QStringLiteral("green"), QStringLiteral("Bo"), QStringLiteral("bo")},
                        JerseyHolder{QStringLiteral("red"), QStringLiteral("Ada"), QStringLiteral("ada")}};
  ASSERT_EQ(d.myJerseys().size(), 2);
  EXPECT_EQ(d.myJerseys()[1].jersey, "red");
  EXPECT_TRUE(d.resultsIn());

  // Two divisions and none of the user's: no results, the review alone says.
  d.results.reset();
  // With neither results nor a review, nothing says that results are in, and the getters that read
  // the results come back empty instead of failing.
  EXPECT_FALSE(d.resultsIn());
  EXPECT_FALSE(d.teamRow());
  EXPECT_FALSE(d.winnerMs());
  EXPECT_TRUE(d.myJerseys().isEmpty());
  d.review = review(kReview);
  EXPECT_TRUE(d.resultsIn());
  // The review says the results are in and even holds Ada's result, but mine() is filled from the
  // results rows only.
  EXPECT_FALSE(d.mine());
}

}  // namespace
}  // namespace qor
