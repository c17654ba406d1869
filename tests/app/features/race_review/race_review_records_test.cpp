// The review's records and the short lines every review view shows.
#include "app/features/race_review/models/code_point_limit.h"
#include "app/features/race_review/models/race_review.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Checks how a review response becomes records and how those records turn into the short lines
// shown to the user, with no widget or backend involved. JSON text goes through parse into
// RaceReview::fromResponse, and the tests read fields and derived lines from the result. Text that
// is not a JSON object parses to an empty object, so a null answer has to be built by hand. The
// note limit is checked apart from the records, on plain strings.
QJsonValue parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// For responses that must give a review. If none comes back, the expectation prints the text and a
// default review is returned, so the test goes on instead of reading an empty optional.
RaceReview read(const char* text) {
  const std::optional<RaceReview> review = RaceReview::fromResponse(parse(text));
  EXPECT_TRUE(review.has_value()) << text;
  return review.value_or(RaceReview{});
}

TEST(RaceReviewRecords, AnAnswerWithoutTeamOrStageIsNoReview) {
  EXPECT_FALSE(RaceReview::fromResponse(QJsonValue()));
  EXPECT_FALSE(RaceReview::fromResponse(QJsonValue(QJsonValue::Null)));
  EXPECT_FALSE(RaceReview::fromResponse(parse(R"({"stage": {"stage_id": "s"}})")));
  EXPECT_FALSE(RaceReview::fromResponse(parse(R"({"team_id": "t"})")));
  // A stage object without a stage_id does not count as a stage, whatever else it holds.
  EXPECT_FALSE(RaceReview::fromResponse(parse(R"({"team_id": "t", "stage": {"name": "x"}})")));
  // The two ids are enough for a review and the other parts fall back to defaults. Missing
  // standings have no default text: their line is absent.
  const RaceReview r = read(R"({"team_id": "t", "stage": {"stage_id": "s"}})");
  EXPECT_EQ(r.teamName, "Team");
  EXPECT_EQ(r.plan.line(), "No plan");
  EXPECT_EQ(r.summaryLine(), "No line-up was set · no finisher");
  EXPECT_EQ(r.stage.title(), "");
  EXPECT_FALSE(r.standingsLine());
}

TEST(RaceReviewRecords, ANullCountedIsNotKnownAndOtherTypesFail) {
  const RaceReview r = read(R"({"team_id": "t", "stage": {"stage_id": "s"},
    "lineup": {"starters": [{"rider_id": "a", "slot": 3.9, "result": {"finish_position": 12, "counted": null}},
                            {"rider_id": "b", "slot": "3", "result": {"counted": true}}, 7]}})");
  ASSERT_EQ(r.starters.size(), 2) << "the element that is no object is skipped";
  // Slot 3.9 is cut to 3, not rounded to 4.
  EXPECT_EQ(r.starters[0].slot, 3);
  EXPECT_EQ(r.starters[0].result->counted, std::nullopt);
  // There is no division_position here, so the label falls back to finish_position 12.
  EXPECT_EQ(r.starters[0].resultLabel(), "12th");
  EXPECT_EQ(r.starters[1].slot, std::nullopt) << "a text is no slot";
  EXPECT_EQ(r.starters[1].result->counted, true);
  EXPECT_EQ(r.starters[1].name, "Rider");
  // A slot of the wrong type is just dropped, but a text for counted fails the whole response. It
  // sits in extra here, so finishers outside the line-up are held to this rule too.
  EXPECT_THROW(RaceReview::fromResponse(parse(R"({"team_id": "t", "stage": {"stage_id": "s"},
    "extra": [{"result": {"counted": "yes"}}]})")),
               RecordFormatError);
}

TEST(RaceReviewRecords, DerivedLines) {
  ReviewResult result;
  result.divisionPosition = 2;
  result.stagePoints = 45;
  EXPECT_EQ(result.label(), "2nd · 45 pts");
  // Zero points are a known value and are printed, while a missing place becomes the word
  // Finished.
  EXPECT_EQ((ReviewResult{std::nullopt, std::nullopt, 0, std::nullopt}).label(), "Finished · 0 pts");

  ReviewRider rider;
  for (const auto& [key, label] : std::vector<std::pair<QString, std::optional<QString>>>{
           {"leader", "Leader"}, {"road_captain", "Road captain"}, {"", std::nullopt}}) {
    rider.raceRole = key;
    EXPECT_EQ(rider.roleLabel(), label) << key.toStdString();
  }

  // Status none wins over a published source, and a count of zero is left out, as with key_moments
  // 0. A draft status reads as a draft only when the source says so too; without a source it reads
  // as never published.
  const struct {
    const char* plan;
    const char* line;
  } plans[] = {{R"({"status": "none", "source": "published"})", "No plan"},
               {R"({"status": "draft", "source": "draft"})", "Draft only — never published"},
               {R"({"status": "published", "source": "published", "phases": 1, "key_moments": 0})", "Published · 1 phase"},
               {R"({"status": "published", "source": "published", "phases": 3, "key_moments": 1})",
                "Published · 3 phases · 1 key moment"},
               {R"({"status": "draft"})", "Never published"}};
  for (const auto& p : plans) EXPECT_EQ(ReviewPlan::fromJson(parse(p.plan)).line(), p.line) << p.plan;

  // Six empty objects still make six starters, so the line reads 5 of 6, the 5 coming from the
  // summary. Uma in extra adds the part about a finisher outside the line-up, and change -2 is
  // worded as down 2.
  RaceReview r = read(R"({"team_id": "t", "stage": {"stage_id": "s", "stage_number": 4, "name": "Pump Room"},
    "summary": {"starters_finished": 5, "best_position": 2}, "standings": {"position": 4, "change": -2},
    "lineup": {"starters": [{}, {}, {}, {}, {}, {}]}, "extra": [{"name": "Uma"}]})");
  EXPECT_EQ(r.stage.title(), "Stage 4 · Pump Room");
  EXPECT_EQ(r.summaryLine(), "5 of 6 starters finished · best 2nd · 1 finisher not in the line-up");
  EXPECT_EQ(r.standingsLine(), "Team 4th in the standings · down 2");
  r.standingsChange = 0;
  EXPECT_EQ(r.standingsLine(), "Team 4th in the standings · no change");
  r.standingsPosition.reset();
  EXPECT_FALSE(r.standingsLine()) << "no position, no line, even with a change";

  EXPECT_EQ(r.objectiveVerdict(), "Not judged yet");
  // The third value is the wanted position and the fourth the best one reached. A wanted 1 is
  // worded as a win, where 3 reads top 3.
  r.objective = ReviewObjective{"Top 3", std::nullopt, 1, 1, QStringLiteral("met")};
  EXPECT_EQ(r.objectiveVerdict(), "Looks met · best 1st, target a win");
  r.objective = ReviewObjective{"Top 3", std::nullopt, 3, 5, QStringLiteral("missed")};
  EXPECT_EQ(r.objectiveVerdict(), "Looks missed · best 5th, target top 3");
  // withDebrief returns the changed review, so the result has to be assigned back. This debrief
  // holds a verdict and no note.
  r = r.withDebrief(Debrief{std::nullopt, QStringLiteral("partly"), std::nullopt, std::nullopt});
  EXPECT_EQ(r.objectiveVerdict(), "Partly met") << "the staff's verdict wins over the hint";
  EXPECT_TRUE(r.debrief->isWritten()) << "a verdict alone counts as written";
}

TEST(RaceReviewRecords, TheNoteIsCutByWholeCharacters) {
  EXPECT_EQ(limitCodePoints(QString(1200, QLatin1Char('a')), 1000).size(), 1000);
  const QString emoji = QString::fromUtf8("😀");  // two UTF-16 units, one code point
  EXPECT_EQ(codePointCount(emoji), 1);
  const QString flag = QString::fromUtf8("🇩🇰");  // two code points, one character
  // 999 letters and the flag's two code points make 1001, one over the limit. Cutting at exactly
  // 1000 would leave half a flag, so the text ends at 999.
  EXPECT_EQ(limitCodePoints(QString(999, QLatin1Char('a')) + flag, 1000), QString(999, QLatin1Char('a')))
      << "a flag across the limit is dropped whole";
  // The emoji fits: 999 + 1 is 1000 code points, although the string is 1001 UTF-16 units long.
  EXPECT_EQ(limitCodePoints(QString(999, QLatin1Char('a')) + emoji, 1000), QString(999, QLatin1Char('a')) + emoji);
}

}  // namespace
}  // namespace qor
