/*
 * Checks how a sponsor's satisfaction is scored from 0 to 100 and put in a band, either on season
 * objectives or on points. The scoring function takes plain inputs, so the tests are mostly tables
 * of inputs and expected results. The last tests cover the text keys of the bands and the reading
 * of backend rows, where some bad values fall back to defaults and others throw.
 */
#include "app/features/sponsors/models/sponsor_satisfaction.h"
#include "app/core/utils/record_format_error.h"
#include "app/features/sponsors/models/sponsor_contract.h"
#include "tests/support/fake_backend/fake_http.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// `settled` and `final` are set apart from each other, so a test can give an objective a live
// progress and a different final one.
SeasonObjective objective(double progress, qint64 weight = 1, bool settled = false, std::optional<double> final = {}) {
  SeasonObjective o;
  o.progress = progress;
  o.weight = weight;
  if (settled) o.settledAt = QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
  o.finalProgress = final;
  return o;
}

// Before the season is raced and with nothing settled, the score is 0 but the band is on pace,
// with a note to say why. A settled objective counts by its final progress: 0.6 gives 60, whatever
// the live 0.1 says.
TEST(SponsorSatisfaction, OnObjectives) {
  const QString notYet = QStringLiteral("Measured on your season objectives once the season is raced");
  EXPECT_EQ(scoreSponsorSatisfaction({.seasonRaced = false, .objectives = {objective(0.9)}}),
            (SponsorSatisfaction{0, SatisfactionBand::onPace, notYet, SponsorBasis::objectives}));
  // One settled objective: measured even before the season is raced.
  EXPECT_EQ(scoreSponsorSatisfaction({.seasonRaced = false, .objectives = {objective(0.1, 1, true, 0.6)}}).score, 60);

  // Pairs on both sides of a limit pin where a band starts: 90 is excellent and 89 on pace, 70 on
  // pace and 69 concerning, 25 at risk and 24 failing. The band follows the rounded score: 0.895
  // becomes 90 and so excellent.
  const struct {
    double progress;
    int score;
    SatisfactionBand band;
  } cases[] = {
      {0.90, 90, SatisfactionBand::excellent},
      {0.895, 90, SatisfactionBand::excellent},
      {0.89, 89, SatisfactionBand::onPace},
      {0.70, 70, SatisfactionBand::onPace},
      {0.69, 69, SatisfactionBand::concerning},
      {0.50, 50, SatisfactionBand::concerning},
      {0.25, 25, SatisfactionBand::atRisk},
      {0.24, 24, SatisfactionBand::failing},
      // Progress past the targets or below nothing stays inside 0..100.
      {1.80, 100, SatisfactionBand::excellent},
      {-0.40, 0, SatisfactionBand::failing},
  };
  for (const auto& c : cases) {
    const auto s = scoreSponsorSatisfaction({.seasonRaced = true, .objectives = {objective(c.progress)}});
    EXPECT_EQ(s.score, c.score) << c.progress;
    EXPECT_EQ(s.band, c.band) << c.progress;
    EXPECT_EQ(s.basis, SponsorBasis::objectives);
    EXPECT_FALSE(s.note);
  }
  // Weighted: 3 x 1.0 and 1 x 0.0 is 75.
  EXPECT_EQ(scoreSponsorSatisfaction({.seasonRaced = true, .objectives = {objective(1.0, 3), objective(0.0, 1)}}).score,
            75);
}

// Without objectives the score rests on points. No target, or a target of 0, gives 75 with a note,
// and so does a running deal with no points expected yet.
TEST(SponsorSatisfaction, OnPoints) {
  const QString noTarget = QStringLiteral("No points target set: the sponsor pays in full at season end");
  const QString notRaced = QStringLiteral("Not measured until a stage is raced");
  // An ended deal is held against the full target: 80 of 100 scores 80, and no points score 0. A
  // running one is held against the points expected by now: 20 of 40 scores 50. Low results move
  // in steps and not by percentage: 7 of 40 scores 10, while 8 of 40 scores 25.
  const struct {
    SponsorSatisfactionInputs in;
    SponsorSatisfaction out;
  } cases[] = {
      {{.pointsTarget = 0}, {75, SatisfactionBand::onPace, noTarget, SponsorBasis::points}},
      {{.pointsTarget = std::nullopt}, {75, SatisfactionBand::onPace, noTarget, SponsorBasis::points}},
      {{.expectedPoints = 0, .pointsTarget = 100}, {75, SatisfactionBand::onPace, notRaced, SponsorBasis::points}},
      {{.pointsTarget = 100}, {75, SatisfactionBand::onPace, notRaced, SponsorBasis::points}},
      {{.currentPoints = 80, .ended = true, .pointsTarget = 100},
       {80, SatisfactionBand::onPace, {}, SponsorBasis::points}},
      {{.ended = true, .pointsTarget = 100}, {0, SatisfactionBand::failing, {}, SponsorBasis::points}},
      {{.currentPoints = 20, .expectedPoints = 40, .pointsTarget = 100},
       {50, SatisfactionBand::concerning, {}, SponsorBasis::points}},
      {{.currentPoints = 7, .expectedPoints = 40, .pointsTarget = 100},
       {10, SatisfactionBand::failing, {}, SponsorBasis::points}},
      {{.currentPoints = 8, .expectedPoints = 40, .pointsTarget = 100},
       {25, SatisfactionBand::atRisk, {}, SponsorBasis::points}},
      {{.currentPoints = 40, .expectedPoints = 40, .pointsTarget = 100},
       {100, SatisfactionBand::excellent, {}, SponsorBasis::points}},
  };
  // Compares the whole result, so an unexpected note or basis fails as well as a wrong score.
  for (const auto& c : cases) EXPECT_EQ(scoreSponsorSatisfaction(c.in), c.out) << c.out.score;
}

TEST(SponsorSatisfaction, BandKeys) {
  for (auto band : {SatisfactionBand::excellent, SatisfactionBand::onPace, SatisfactionBand::concerning,
                    SatisfactionBand::atRisk, SatisfactionBand::failing})
    EXPECT_EQ(satisfactionBandFromKey(satisfactionBandKey(band)), band);
  // The round trip above would pass with any distinct spellings, so one key is fixed by its text.
  EXPECT_EQ(satisfactionBandKey(SatisfactionBand::onPace), QStringLiteral("on_pace"));
}

TEST(SponsorContractRecord, DefaultsStatusesAndWrongTypes) {
  // A null name, an unknown status and a time that cannot be parsed do not fail the row; they
  // become "Sponsor", active and no time. The missing numbers get their defaults.
  const auto bare = SponsorContract::fromRow(fakeParseJson(R"({"id":"s1","team_id":"t1","name":null,"status":"paused",
                                                               "last_settled_at":"not a time"})")
                                                 .toObject());
  EXPECT_EQ(bare.name, QStringLiteral("Sponsor"));
  EXPECT_EQ(bare.feePerSeason, 0);
  EXPECT_EQ(bare.seasonsTotal, 1);
  EXPECT_EQ(bare.seasonsRemaining, 1);
  EXPECT_EQ(bare.status, SponsorStatus::active);
  EXPECT_FALSE(bare.pointsTarget);
  EXPECT_FALSE(bare.lastSettledAt);
  EXPECT_EQ(sponsorStatusFromDb(QStringLiteral("departed")), SponsorStatus::departed);
  EXPECT_EQ(sponsorStatusFromDb(std::nullopt), SponsorStatus::active);
  // Each row has one fault: a numeric id, no team, a fee sent as text, a time sent as a number, a
  // status sent as a number. A value of the wrong type throws, unlike the unknown status word
  // above.
  for (const char* row :
       {R"({"id":1,"team_id":"t1"})", R"({"id":"s1"})", R"({"id":"s1","team_id":"t1","fee_per_season":"5"})",
        R"({"id":"s1","team_id":"t1","last_settled_at":5})", R"({"id":"s1","team_id":"t1","status":2})"})
    EXPECT_THROW(SponsorContract::fromRow(fakeParseJson(row).toObject()), RecordFormatError) << row;
  EXPECT_THROW(SponsorProgress::fromRow(fakeParseJson(R"({"at_risk":"yes"})").toObject()), RecordFormatError);
}

}  // namespace
}  // namespace qor::test
