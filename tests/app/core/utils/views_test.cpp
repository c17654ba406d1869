#include "app/core/widgets/specialty_badge.h"
#include "app/core/widgets/stage_favourites_list.h"

#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(SpecialtyBadge, FromStoredWord) {
  std::unique_ptr<QWidget> badge(SpecialtyBadge::fromSql(QStringLiteral("climber")));
  auto* typed = qobject_cast<SpecialtyBadge*>(badge.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->specialty(), RiderSpecialty::climber);
  EXPECT_EQ(typed->label(), QStringLiteral("Climber"));
  EXPECT_EQ(typed->sizeHint().height(), 20);

  std::unique_ptr<QWidget> dense(SpecialtyBadge::fromSql(QStringLiteral("gc"), true));
  auto* denseBadge = qobject_cast<SpecialtyBadge*>(dense.get());
  ASSERT_NE(denseBadge, nullptr);
  EXPECT_EQ(denseBadge->specialty(), RiderSpecialty::stageRacer);
  EXPECT_EQ(denseBadge->sizeHint().height(), 16);

  std::unique_ptr<QWidget> none(SpecialtyBadge::fromSql(QStringLiteral("Climber")));
  EXPECT_EQ(qobject_cast<SpecialtyBadge*>(none.get()), nullptr);
  EXPECT_EQ(none->maximumSize(), QSize(0, 0));

  typed->resize(typed->sizeHint());
  test::grabToPng(typed, QStringLiteral("specialty_badge"));
  SpecialtyIconChip chip(RiderSpecialty::sprinter);
  EXPECT_EQ(chip.size(), QSize(18, 18));
  test::grabToPng(&chip, QStringLiteral("specialty_chip"));
}

StageFavourite favourite(const char* id, const char* name, double score) {
  RiderAttributes a;
  a.climbing = 90;
  return {StageEntrant{QString::fromLatin1(id), QString::fromLatin1(name), a}, RiderSpecialty::sprinter, score};
}

TEST(StageFavouritesList, Stars) {
  const std::pair<double, int> cases[] = {{100, 5}, {80, 5}, {79.99, 4}, {70, 4}, {69.9, 3}, {60, 3},
                                          {59, 2},  {50, 2}, {49.9, 1},  {0, 1},  {-5, 1}};
  for (const auto& [score, stars] : cases) EXPECT_EQ(favouriteStars(score), stars) << score;
}

TEST(StageFavouritesList, ShowsIntroRowsAndOpensTheRider) {
  StageFavouritesList list({favourite("r-1", "Anna <b>", 81.5), favourite("r&2", "Ben", 64.4)},
                           QStringLiteral("team_time_trial"), QStringLiteral("Stage 4"), true);
  EXPECT_EQ(list.objectName(), QStringLiteral("stage-favourites"));
  auto* intro = test::find<QLabel>(&list, QStringLiteral("stage-favourites-intro"));
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(
      intro->text(),
      QStringLiteral("Best suited to this team time trial stage (sprinter), from the rosters of the teams in it."));
  auto* title = test::find<QLabel>(&list, QStringLiteral("stage-favourites-title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("FAVOURITES \u00B7 STAGE 4"));

  auto* first = test::find<QWidget>(&list, QStringLiteral("stage-favourites-row-1"));
  auto* second = test::find<QWidget>(&list, QStringLiteral("stage-favourites-row-2"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_GE(first->minimumHeight(), 44);
  auto* name = test::find<QLabel>(first, QStringLiteral("stage-favourites-name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QStringLiteral("Anna <b>"));
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
  EXPECT_EQ(test::find<QLabel>(first, QStringLiteral("stage-favourites-score"))->text(), QStringLiteral("82"));
  EXPECT_EQ(test::find<QLabel>(second, QStringLiteral("stage-favourites-score"))->text(), QStringLiteral("64"));
  // The chip shows the rider's own best specialty, not the stage's.
  auto* chip = first->findChild<SpecialtyIconChip*>();
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->specialty(), RiderSpecialty::climber);

  list.resize(480, 200);
  list.show();
  QSignalSpy spy(&list, &StageFavouritesList::routeRequested);
  QTest::mouseClick(first, Qt::LeftButton);
  QTest::mouseClick(second, Qt::LeftButton);
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("/peloton?rider=r-1"));
  EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("/peloton?rider=r%262"));  // cannot add a parameter
  second->setFocus();
  QTest::keyClick(second, Qt::Key_Return);
  EXPECT_EQ(spy.count(), 3);
  test::grabToPng(&list, QStringLiteral("stage_favourites"));
}

TEST(StageFavouritesList, UnframedHasNoTitle) {
  StageFavouritesList list({favourite("r1", "Anna", 50)}, QStringLiteral("flat"));
  EXPECT_EQ(test::find<QLabel>(&list, QStringLiteral("stage-favourites-title")), nullptr);
  EXPECT_FALSE(list.isFramed());
  EXPECT_EQ(StageFavouritesList::sectionTitle(std::nullopt), QStringLiteral("FAVOURITES"));
}

}  // namespace
}  // namespace qor
