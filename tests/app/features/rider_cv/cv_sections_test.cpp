// The CV's section contents built on their own: the timeline's lines and
// tags, the contracts with their note, the league seasons' chips and the
// training and ZRL blocks, and the headline's race and trophy counts.
#include "app/core/widgets/qor_choice_chip.h"
#include "app/features/rider_cv/views/cv_career.h"
#include "app/features/rider_cv/views/cv_header.h"
#include "app/features/rider_cv/views/cv_results.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace qor::test {
namespace {

QStringList labelsUnder(const QWidget* root, const QString& key) {
  QStringList out;
  for (const QLabel* l : root->findChildren<QLabel*>(key)) out << l->text();
  return out;
}

QDateTime at(int y, int m, int d) {
  return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::LocalTime);
}

TEST(CvTimeline, PeriodsEndLabelsAndTags) {
  CvStint now;
  now.team.name = QStringLiteral("Harbour Flyers");
  now.current = true;
  now.joinedAt = at(2024, 3, 10);
  now.raceRole = QStringLiteral("free");
  now.roles = {CvRole{QStringLiteral("captain"), at(2024, 3, 1), std::nullopt},
               CvRole{QStringLiteral("coach"), at(2024, 3, 1), at(2024, 3, 20)}};
  CvStint released;
  released.team.name = QStringLiteral("Ridge");
  released.reason = QStringLiteral("released");
  CvStint left;
  left.team.name = QStringLiteral("Coast");
  left.joinedAt = at(2023, 5, 1);
  std::unique_ptr<QWidget> timeline(cvCareerTimeline({now, released, left}));
  EXPECT_EQ(labelsUnder(timeline.get(), QStringLiteral("cv-stint-line")),
            (QStringList{"Mar 2024 – now · Current team", "Released", "May 2023 · Left"}));
  EXPECT_EQ(labelsUnder(timeline.get(), QStringLiteral("cv-stint-race-role-text")), QStringList{"Free role"});
  EXPECT_EQ(labelsUnder(timeline.get(), QStringLiteral("cv-stint-role-text")),
            (QStringList{"Captain · Mar 2024 – now", "Coach · Mar 2024"}));
  std::unique_ptr<QWidget> empty(cvCareerTimeline({}));
  EXPECT_EQ(empty->objectName(), "cv-timeline-empty");
}

TEST(CvContracts, StatusDatesLengthSalaryAndTheNoteOnlyWithASalary) {
  CvContract ended;
  ended.club.name = QStringLiteral("Coast");
  ended.club.id = QStringLiteral("c1");
  ended.status = QStringLiteral("expired");
  ended.seasonsTotal = 1;
  ended.salary = 2500;
  ended.signedAt = at(2025, 3, 5);
  std::unique_ptr<QWidget> list(cvContractHistory({ended}, QStringLiteral("The note.")));
  EXPECT_EQ(labelsUnder(list.get(), QStringLiteral("cv-contract-line")), QStringList{"Ended · signed Mar 5, 2025 · 1 season"});
  EXPECT_EQ(labelsUnder(list.get(), QStringLiteral("cv-salary-c1")), QStringList{"2,500 LC / season"});
  EXPECT_EQ(labelsUnder(list.get(), QStringLiteral("cv-contracts-note-text")), QStringList{"The note."});
  ended.salary.reset();
  ended.seasonsTotal = 3;
  std::unique_ptr<QWidget> quiet(cvContractHistory({ended}, QStringLiteral("The note.")));
  EXPECT_TRUE(labelsUnder(quiet.get(), QStringLiteral("cv-contracts-note-text")).isEmpty());
  EXPECT_EQ(labelsUnder(quiet.get(), QStringLiteral("cv-contract-line")), QStringList{"Ended · signed Mar 5, 2025 · 3 seasons"});
}

TEST(CvLeague, ChipsChooseTheSeasonAndOneSeasonHasNone) {
  CvSeason a;
  a.name = QStringLiteral("Season 4");
  a.stagesRaced = 1;
  a.points = 1;
  CvSeason b;
  b.name = QStringLiteral("Season 3");
  b.stagesRaced = 5;
  b.wins = 1;
  b.points = 37;
  b.results = {CvStageResult{.stageId = QStringLiteral("s9"), .divisionPosition = 2, .finishPosition = 7,
                             .jerseys = {QStringLiteral("yellow"), QStringLiteral("polka")}}};
  CvLeagueResults results({a, b});
  EXPECT_EQ(labelsUnder(&results, QStringLiteral("cv-season-summary")), QStringList{"Season 4: 1 stage · 1 points"});
  auto* chip = results.findChild<QorChoiceChip*>(QStringLiteral("cv-season-1"));
  ASSERT_NE(chip, nullptr);
  chip->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(results.chosen(), 1);
  EXPECT_EQ(labelsUnder(&results, QStringLiteral("cv-season-summary")), QStringList{"Season 3: 5 stages · 1 win · 37 points"});
  EXPECT_EQ(labelsUnder(&results, QStringLiteral("cv-stage-place")), QStringList{"2nd"});
  EXPECT_NE(results.findChild<QWidget*>(QStringLiteral("cv-jersey-s9-yellow")), nullptr);
  EXPECT_NE(results.findChild<QWidget*>(QStringLiteral("cv-jersey-s9-polka")), nullptr);
  CvLeagueResults one({a});
  EXPECT_EQ(one.findChild<QorChoiceChip*>(), nullptr);
  EXPECT_EQ(cvPlaceColour(2), QColor(0xB8, 0xC2, 0xCC));
}

TEST(CvZrlAndTraining, NoListEmptyListAndTheFormCurveOnlyWithBothLoads) {
  std::unique_ptr<QWidget> count(cvZrlResults(std::nullopt, 1));
  EXPECT_EQ(count->objectName(), "cv-zrl-count");
  std::unique_ptr<QWidget> empty(cvZrlResults(QList<ZrlHistoryEntry>{}, 0));
  EXPECT_EQ(empty->objectName(), "cv-zrl-empty");
  CvTraining t;
  t.sessions28d = 8;
  t.days = {CvTrainingDay{at(2026, 3, 1), 40.0, std::nullopt}};
  std::unique_ptr<QWidget> plain(cvTrainingSummary(t));
  EXPECT_EQ(plain->findChild<QWidget*>(QStringLiteral("cv-training-curve")), nullptr);
  t.days.append(CvTrainingDay{at(2026, 3, 2), 41.0, 35.0});
  std::unique_ptr<QWidget> curve(cvTrainingSummary(t));
  EXPECT_NE(curve->findChild<QWidget*>(QStringLiteral("cv-training-curve")), nullptr);
}

TEST(CvHeadline, TheRaceCountHoldsAtItsLimitInsteadOfWrapping) {
  RiderCv cv;
  cv.riderId = QStringLiteral("r");
  cv.totals.stages = std::numeric_limits<qint64>::max();
  cv.totals.zrlRaces = 3;
  std::unique_ptr<QWidget> headline(cvHeadline(cv));
  EXPECT_EQ(labelsUnder(headline.get(), QStringLiteral("cv-headline-races-value")), QStringList{"9223372036854775807"});
}

TEST(CvHeadline, TrophiesCountHisOwnAndHisTeamsHonoursButNoRetractedOne) {
  RiderCv cv;
  cv.riderId = QStringLiteral("r");
  const auto trophy = [&cv](const char* id, const char* role, bool retracted) {
    QJsonObject row{{"id", id}, {"title", id}, {"role", role}};
    if (retracted) row.insert(QStringLiteral("retracted_at"), QStringLiteral("2026-02-01T10:00:00Z"));
    cv.trophies.append(row);
    if (QString::fromLatin1(role) == u"winner") cv.wonTrophyIds.insert(QString::fromLatin1(id));
  };
  trophy("won", "winner", false);
  trophy("won-withdrawn", "winner", true);
  trophy("team-title", "member", false);
  trophy("team-podium", "member", false);
  trophy("team-withdrawn", "member", true);
  std::unique_ptr<QWidget> headline(cvHeadline(cv));
  EXPECT_EQ(labelsUnder(headline.get(), QStringLiteral("cv-headline-trophies-value")), QStringList{"3"});
  // The palmarès shows the same three: one in the cabinet, two as pins.
  std::unique_ptr<QWidget> palmares(cvPalmaresShelf(cv));
  EXPECT_EQ(palmares->findChildren<QWidget*>(QStringLiteral("rider-team-honour")).size(), 2);
  EXPECT_NE(palmares->findChild<QWidget*>(QStringLiteral("rider-trophy-cabinet")), nullptr);
}

}  // namespace
}  // namespace qor::test
