#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/specialty_badge.h"
#include "app/core/stages/views/stage_favourites_list.h"
#include "lib/routing/router.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include "tests/app/core/routing/app_routing_test_support.h"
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
  // The badge and the chip name their specialty to assistive technology, with no tooltip.
  EXPECT_EQ(typed->accessibleName(), QStringLiteral("Climber"));
  EXPECT_TRUE(typed->toolTip().isEmpty());

  // The second argument picks the dense form, 16 px high instead of 20. The stored word need not
  // match the enum's name: "gc" becomes stageRacer.
  std::unique_ptr<QWidget> dense(SpecialtyBadge::fromSql(QStringLiteral("gc"), true));
  auto* denseBadge = qobject_cast<SpecialtyBadge*>(dense.get());
  ASSERT_NE(denseBadge, nullptr);
  EXPECT_EQ(denseBadge->specialty(), RiderSpecialty::stageRacer);
  EXPECT_EQ(denseBadge->sizeHint().height(), 16);

  // The lookup is case-sensitive: "climber" gives a badge, "Climber" does not. The result is still
  // a widget, not null, with a maximum size of zero so that it takes no room in a layout.
  std::unique_ptr<QWidget> none(SpecialtyBadge::fromSql(QStringLiteral("Climber")));
  EXPECT_EQ(qobject_cast<SpecialtyBadge*>(none.get()), nullptr);
  EXPECT_EQ(none->maximumSize(), QSize(0, 0));

  typed->resize(typed->sizeHint());
  test::grabToPng(typed, QStringLiteral("specialty_badge"));
  SpecialtyIconChip chip(RiderSpecialty::sprinter);
  EXPECT_EQ(chip.size(), QSize(18, 18));
  EXPECT_EQ(chip.accessibleName(), QStringLiteral("Sprinter"));
  EXPECT_TRUE(chip.toolTip().isEmpty());
  test::grabToPng(&chip, QStringLiteral("specialty_chip"));
}

// Climbing is the one attribute set, while the specialty passed beside it is sprinter. The two
// differ on purpose for the checks: a row that reads "Climber" must have taken it from the rider's
// attributes.
StageFavourite favourite(const char* id, const char* name, double score) {
  RiderAttributes a;
  a.climbing = 90;
  return {StageEntrant{QString::fromLatin1(id), QString::fromLatin1(name), a}, RiderSpecialty::sprinter, score};
}

TEST(StageFavouritesList, Stars) {
  // Bands are ten points wide and include their lower bound: 80 earns 5 stars, while 79.99 is not
  // rounded up and earns 4. Everything below 50, negatives included, stays at 1.
  const std::pair<double, int> cases[] = {{100, 5}, {80, 5}, {79.99, 4}, {70, 4}, {69.9, 3}, {60, 3},
                                          {59, 2},  {50, 2}, {49.9, 1},  {0, 1},  {-5, 1}};
  for (const auto& [score, stars] : cases) EXPECT_EQ(favouriteStars(score), stars) << score;
}

TEST(StageFavouritesList, ShowsIntroAndPaintedRowsAndAsksForTheRider) {
  // The name holds markup and the second id holds an ampersand, to show that the one is not
  // rendered and the other is escaped in the address.
  StageFavouritesList list({favourite("r-1", "Anna <b>", 81.5), favourite("r&2", "Ben", 64.4)},
                           QStringLiteral("team_time_trial"), QStringLiteral("Stage 4"), true);
  EXPECT_EQ(list.objectName(), QStringLiteral("stage-favourites"));
  auto* intro = test::find<QorStateText>(&list, QStringLiteral("stage-favourites-intro"));
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(
      intro->text(),
      QStringLiteral("Best suited to this team time trial stage (sprinter), from the rosters of the teams in it."));
  auto* title = test::find<QorStateText>(&list, QStringLiteral("stage-favourites-title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("FAVOURITES \u00B7 STAGE 4"));

  // One painted row per favourite, no widget per row; the chip shows the
  // rider's own best specialty, not the stage's, and the name stays plain text.
  ui::PaintedList* rows = list.rows();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->objectName(), QStringLiteral("stage-favourites-rows"));
  ASSERT_EQ(rows->model()->count(), 2);
  // Stars come from the exact score and the text from the rounded one: 81.5 gives 5 stars and
  // reads 82, while 64.4 gives 3 and reads 64.
  EXPECT_EQ(rows->model()->row(0)->accessibleText(), QStringLiteral("1. Anna <b>, Climber, 5 of 5 stars, score 82"));
  EXPECT_EQ(rows->model()->row(1)->accessibleText(), QStringLiteral("2. Ben, Climber, 3 of 5 stars, score 64"));
  EXPECT_TRUE(rows->findChildren<QLabel*>().isEmpty());

  // The height is the list's own size hint, so the visible range below shows that the hint makes
  // room for both rows.
  list.resize(480, list.sizeHint().height());
  list.show();
  EXPECT_GE(rows->rowRect(0).height(), 44);
  EXPECT_EQ(rows->visibleRange(), std::make_pair(0, 1)) << "every favourite shows without scrolling";
  QSignalSpy spy(&list, &StageFavouritesList::routeRequested);
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->rowRect(0).center());
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("/peloton?rider=r-1"));
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->rowRect(1).center());
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("/peloton?rider=r%262"));  // cannot add a parameter

  // Return on the current row must ask for the same address as a click on it.
  rows->setFocus();
  rows->setCurrentIndex(0);
  QTest::keyClick(rows, Qt::Key_Return);
  EXPECT_EQ(spy.count(), 3);
  EXPECT_EQ(spy.at(2).at(0).toString(), QStringLiteral("/peloton?rider=r-1"));
  test::grabToPng(&list, QStringLiteral("stage_favourites"));
}

// On a routed page a row opens the rider's peloton page on that router.
TEST(StageFavouritesList, ARowOpensTheRiderOnTheRouterThatShowsIt) {
  routing::RouterConfig config;
  routing::Route stage;
  stage.path = QStringLiteral("/");
  stage.builder = [](const routing::RouteState&) {
    return new StageFavouritesList({favourite("r&2", "Ben", 64.4)}, QStringLiteral("flat"));
  };
  routing::Route peloton;
  peloton.path = QStringLiteral("/peloton");
  peloton.builder = [](const routing::RouteState&) { return new QWidget; };
  config.routes.emplace_back(std::move(stage));
  config.routes.emplace_back(std::move(peloton));
  routing::Router router(std::move(config));
  test::RouterWindow window(&router);
  auto* list = window.top->findChild<StageFavouritesList*>();
  ASSERT_NE(list, nullptr);
  // A QPointer becomes null if the navigation destroys the page that holds the list, so it cannot
  // be left dangling.
  QPointer<ui::PaintedList> rows = list->rows();
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->rowRect(0).center());
  // Pending events run before the location is read, so a navigation that is queued has been
  // carried out.
  test::pumpEvents();
  EXPECT_EQ(router.currentLocation(), QStringLiteral("/peloton?rider=r%262"));
}

// Without a stage title the section heading is the bare word, with no separator after it.
TEST(StageFavouritesList, UnframedHasNoTitle) {
  StageFavouritesList list({favourite("r1", "Anna", 50)}, QStringLiteral("flat"));
  EXPECT_EQ(test::find<QWidget>(&list, QStringLiteral("stage-favourites-title")), nullptr);
  EXPECT_FALSE(list.isFramed());
  EXPECT_EQ(StageFavouritesList::sectionTitle(std::nullopt), QStringLiteral("FAVOURITES"));
}

}  // namespace
}  // namespace qor
