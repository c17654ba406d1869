/*
 * Checks the rules for a season's objectives and for picking the rider of the season. Objectives
 * are written as JSON and read through SeasonObjective::fromJson, so the tests of tone, label,
 * score and board confidence also exercise the reading and its defaults. The tone sorts an
 * objective into done, missed, on track, at risk or not started, and the expected confidence and
 * reason follow those groups. The rider tests pass three result lists and check points, tie-breaks
 * and the name that is kept.
 */
#include "app/core/standings/season_mvp.h"
#include "app/core/utils/season_objective.h"

#include "tests/app/core/utils/local_zone.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that fails to parse gives an empty object and therefore an objective full of defaults,
// without any error. Check the JSON first when a new case behaves like "{}".
SeasonObjective objective(const char* json) {
  return SeasonObjective::fromJson(QJsonDocument::fromJson(json).object());
}

// The weight defaults to 1, so an objective without one still counts in the averages below. An
// explicit null reads the same as a missing key.
TEST(SeasonObjective, ReadsDefaults) {
  const auto o = objective("{}");
  EXPECT_EQ(o.id, QString());
  EXPECT_EQ(o.slot, 0);
  EXPECT_EQ(o.metric, QString());
  EXPECT_FALSE(o.target);
  EXPECT_FALSE(o.targetAux);
  EXPECT_FALSE(o.targetText);
  EXPECT_EQ(o.weight, 1);
  EXPECT_FALSE(o.currentValue);
  EXPECT_EQ(o.progress, 0.0);
  EXPECT_FALSE(o.achieved || o.onTrack || o.hasData);
  EXPECT_FALSE(o.finalProgress);
  EXPECT_FALSE(o.settledAt);
  EXPECT_EQ(objective(R"({"weight": null, "progress": null})").weight, 1);
}

// Numbers are accepted as texts, and whole-number fields are cut toward zero, so "2.7" gives 2.
// Flags are strict by contrast: the text "true" and the number 1 stay false.
TEST(SeasonObjective, ReadsNumbersLeniently) {
  const auto o = objective(R"({"id": 17, "slot": "2", "metric": "stage_wins", "target": 3.9, "target_aux": "5",
      "target_text": "red", "weight": "2.7", "current_value": "1.5", "progress": "0.25", "achieved": "true",
      "on_track": 1, "has_data": true, "final_progress": "x", "settled_at": "2024-09-01T12:00:00Z"})");
  EXPECT_EQ(o.id, QStringLiteral("17"));
  EXPECT_EQ(o.slot, 2);
  EXPECT_EQ(o.target, 3);
  EXPECT_EQ(o.targetAux, 5);
  EXPECT_EQ(o.targetText, QStringLiteral("red"));
  EXPECT_EQ(o.weight, 2);  // truncated toward zero
  EXPECT_EQ(o.currentValue, 1.5);
  EXPECT_EQ(o.progress, 0.25);
  EXPECT_FALSE(o.achieved);  // only JSON true
  EXPECT_FALSE(o.onTrack);
  EXPECT_TRUE(o.hasData);
  EXPECT_FALSE(o.finalProgress);  // text that is no number
  ASSERT_TRUE(o.settledAt);
  EXPECT_EQ(*o.settledAt, test::utc(2024, 9, 1, 12));
  EXPECT_FALSE(objective(R"({"settled_at": "soon"})").settledAt);
  EXPECT_EQ(objective(R"({"target": -2.5})").target, -2);
  // A flag is not a number, so true does not become a target of 1.
  EXPECT_EQ(objective(R"({"target": true})").target, std::nullopt);
}

// Being settled is decisive: without the achieved flag the objective is missed, even if it still
// says on track. For open ones achieved comes first, and without data the on_track flag has no
// effect, so the last case is not started.
TEST(SeasonObjective, Tones) {
  EXPECT_EQ(objectiveToneFor(objective(R"({"settled_at":"2024-09-01T00:00:00Z","achieved":true})")),
            ObjectiveTone::done);
  EXPECT_EQ(objectiveToneFor(objective(R"({"settled_at":"2024-09-01T00:00:00Z","has_data":true,"on_track":true})")),
            ObjectiveTone::missed);
  EXPECT_EQ(objectiveToneFor(objective(R"({"achieved":true})")), ObjectiveTone::done);
  EXPECT_EQ(objectiveToneFor(objective(R"({"has_data":true,"on_track":true})")), ObjectiveTone::onTrack);
  EXPECT_EQ(objectiveToneFor(objective(R"({"has_data":true})")), ObjectiveTone::atRisk);
  EXPECT_EQ(objectiveToneFor(objective(R"({"on_track":true})")), ObjectiveTone::notStarted);
}

// A missing target shows as "?", except for stage wins, where it counts as 0. A missing second
// target makes it a top-3 finish. The colour red reads as KOM, an unlisted colour is shown as
// given, and a missing one leaves two spaces in the label. An unknown metric is shown by its own
// name.
TEST(SeasonObjective, Labels) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"metric":"division_position","target":3})", "Finish top 3"},
      {R"({"metric":"division_position"})", "Finish top ?"},
      {R"({"metric":"avoid_relegation"})", "Avoid relegation"},
      {R"({"metric":"earn_promotion"})", "Earn promotion"},
      {R"({"metric":"season_points","target":400})", "Score 400 points"},
      {R"({"metric":"season_points"})", "Score ? points"},
      {R"({"metric":"stage_wins","target":1})", "Win 1 stage"},
      {R"({"metric":"stage_wins","target":2})", "Win 2 stages"},
      {R"({"metric":"stage_wins"})", "Win 0 stages"},
      {R"({"metric":"top_n_finishes","target":4})", "4 top-3 finishes"},
      {R"({"metric":"top_n_finishes","target":4,"target_aux":10})", "4 top-10 finishes"},
      {R"({"metric":"top_n_finishes"})", "? top-3 finishes"},
      {R"({"metric":"jersey_win","target_text":"red"})", "Win the KOM jersey"},
      {R"({"metric":"jersey_win","target_text":"yellow"})", "Win the Yellow jersey"},
      {R"({"metric":"jersey_top3","target_text":"green"})", "Top 3 in the Green jersey"},
      {R"({"metric":"jersey_top3","target_text":"white"})", "Top 3 in the white jersey"},
      {R"({"metric":"jersey_win"})", "Win the  jersey"},
      {R"({"metric":"custom_goal"})", "custom_goal"},
  };
  for (const auto& [json, label] : cases)
    EXPECT_EQ(objectiveLabel(objective(json)), QString::fromLatin1(label)) << json;
}

QList<SeasonObjective> slate(std::initializer_list<const char*> rows) {
  QList<SeasonObjective> out;
  for (const char* r : rows) out << objective(r);
  return out;
}

// The score is the weighted mean of progress times 100, rounded to a whole number. An empty slate
// and a total weight of zero both give 0, so there is no division by zero.
TEST(SeasonObjective, SlateScore) {
  EXPECT_EQ(slateScore({}), 0.0);
  EXPECT_EQ(slateScore(slate({R"({"weight":0,"progress":1})"})), 0.0);
  // Open objectives count their progress, settled ones their final progress (0 when absent).
  EXPECT_EQ(
      slateScore(slate({R"({"weight":1,"progress":0.5})",
                        R"({"weight":3,"progress":0.9,"settled_at":"2024-09-01T00:00:00Z","final_progress":1})"})),
      88.0);  // (50 + 300) / 4 = 87.5 -> 88
  // The open progress of 0.9 must not count once the objective is settled, and no final progress
  // was given.
  EXPECT_EQ(slateScore(slate({R"({"progress":0.9,"settled_at":"2024-09-01T00:00:00Z"})"})), 0.0);
  // Both weights default to 1, so the mean is (12.5 + 0) / 2 = 6.25.
  EXPECT_EQ(slateScore(slate({R"({"progress":0.125})", R"({"progress":0.0})"})), 6.0);  // 6.25 -> 6
}

// While something is open, each objective contributes by its tone: 100 when done, 0 when missed,
// 50 when not started, and a value that depends on progress when on track or at risk. On track
// gives 60 at progress 0 and 80 at 0.5. Progress is clamped first, so -1 counts as 0 and 1.5 as 1.
TEST(SeasonObjective, BoardConfidence) {
  EXPECT_FALSE(boardConfidence({}));
  EXPECT_EQ(boardConfidence(slate({R"({"has_data":true,"on_track":true,"progress":0.5,"weight":2})"})), 80);
  EXPECT_EQ(boardConfidence(slate({R"({"progress":0.9})"})), 50);                  // not started
  EXPECT_EQ(boardConfidence(slate({R"({"has_data":true,"progress":1.5})"})), 40);  // at risk, progress clamped
  EXPECT_EQ(boardConfidence(slate({R"({"has_data":true,"on_track":true,"progress":-1})"})), 60);
  // A total weight of zero gives no confidence at all, unlike the slate score, which is 0.
  EXPECT_EQ(boardConfidence(slate({R"({"weight":0})"})), std::nullopt);
  // An open slate mixing tones: (1·100 + 1·0 + 2·50) / 4 = 50.
  EXPECT_EQ(
      boardConfidence(slate({R"({"achieved":true})", R"({"settled_at":"2024-09-01T00:00:00Z"})", R"({"weight":2})"})),
      50);
  // All settled: the slate score.
  const auto settled = slate({R"({"settled_at":"2024-09-01T00:00:00Z","final_progress":0.7,"weight":2})",
                              R"({"settled_at":"2024-09-01T00:00:00Z","final_progress":0.35})"});
  EXPECT_EQ(boardConfidence(settled), static_cast<int>(slateScore(settled)));
  EXPECT_EQ(boardConfidence(settled), 58);  // (140 + 35) / 3 = 58.33
}

// Counts are listed in a fixed order, whatever the order of the rows, and groups with no
// objectives are left out. Those not started appear only in the total, and the noun follows the
// total: "1 objective", "3 objectives".
TEST(SeasonObjective, BoardReason) {
  EXPECT_EQ(boardReason(slate({R"({"achieved":true})", "{}", "{}"})), QStringLiteral("1 met of 3 objectives"));
  EXPECT_EQ(boardReason(slate({R"({"has_data":true,"on_track":true})"})), QStringLiteral("1 on track of 1 objective"));
  EXPECT_EQ(boardReason(slate({R"({"achieved":true})", R"({"achieved":true})", R"({"has_data":true})",
                               R"({"settled_at":"2024-09-01T00:00:00Z"})", R"({"has_data":true,"on_track":true})"})),
            QStringLiteral("2 met \u00B7 1 on track \u00B7 1 at risk \u00B7 1 missed of 5 objectives"));
  const QString none = QStringLiteral("No stage scored yet \u2014 the season objectives start with the first result.");
  // If nothing has started there is no count to show, so the same sentence serves an untouched
  // slate and an empty one.
  EXPECT_EQ(boardReason(slate({"{}", "{}"})), none);
  EXPECT_EQ(boardReason({}), none);
}

SeasonMvpRow row(const char* id, const char* name, int position) {
  return {QString::fromLatin1(id), QString::fromLatin1(name), position};
}

// Ties are settled by the better GC position, where having a GC row beats having none, and then by
// the lower rider id.
TEST(SeasonMvp, PointsAndTieBreaks) {
  EXPECT_FALSE(seasonRiderOfTheSeason({}, {}, {}));
  // There are rows, but fourth and seventh place earn no points, so nobody is chosen.
  EXPECT_FALSE(seasonRiderOfTheSeason({row("a", "A", 4)}, {row("b", "B", 7)}, {}));

  // Two riders on 5 points: the GC winner beats the winner of the second list.
  const auto tie = seasonRiderOfTheSeason({row("gcwin", "G", 1), row("x", "X", 5)}, {row("second", "S", 1)}, {});
  ASSERT_TRUE(tie);
  EXPECT_EQ(*tie, (SeasonMvp{QStringLiteral("gcwin"), QStringLiteral("G"), 5}));

  // Points add up across lists; a later list's name wins (GC, then the third list, then the second).
  const auto sum = seasonRiderOfTheSeason({row("r1", "GC name", 2)}, {row("r1", "Second name", 3)},
                                          {row("r1", "Third name", 2), row("r2", "Other", 1)});
  ASSERT_TRUE(sum);
  EXPECT_EQ(*sum, (SeasonMvp{QStringLiteral("r1"), QStringLiteral("Second name"), 7}));

  // Equal points and no GC rows: the lower rider id.
  EXPECT_EQ(seasonRiderOfTheSeason({}, {row("zed", "Z", 1)}, {row("abe", "A", 1)})->riderId, QStringLiteral("abe"));
  // A rider with a GC row comes before one without, even with a worse GC position.
  EXPECT_EQ(seasonRiderOfTheSeason({row("m", "M", 9)}, {row("a", "A", 2)}, {row("m", "M", 2)})->riderId,
            QStringLiteral("m"));
  // Equal points, both in GC: the better GC position.
  EXPECT_EQ(seasonRiderOfTheSeason({row("b", "B", 3), row("a", "A", 12)}, {row("a", "A", 3)}, {})->riderId,
            QStringLiteral("b"));
}

// This type exists only in this test, so the call below compiles only as long as the function
// needs nothing of a row beyond these members. The 64-bit position is part of that check.
struct JerseyLike {
  QString riderId;
  QString displayName;
  qint64 position;
};

TEST(SeasonMvp, AcceptsJerseyRowsOfAnyShape) {
  const QList<JerseyLike> gc = {{QStringLiteral("r"), QStringLiteral("R"), 1}};
  const auto mvp = seasonRiderOfTheSeason(gc, QList<JerseyLike>{}, QList<JerseyLike>{});
  ASSERT_TRUE(mvp);
  // One first place in the GC list is worth 5 points, the same as with SeasonMvpRow.
  EXPECT_EQ(mvp->points, 5);
}

}  // namespace
}  // namespace qor
