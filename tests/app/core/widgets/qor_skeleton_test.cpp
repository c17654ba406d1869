/*
 * Checks the grey placeholders shown while content loads, from the plain functions that pick line
 * widths and tints up to whole lists of cards. A shape has no shimmer of its own: a QorSkeleton
 * block around it runs the sweep, and the shape works out which part of the band lies over it.
 * Tests of the sweep therefore show a block, move the fixture's time with step() and then ask the
 * shapes for their bandSpan().
 */
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/theme/qor_colors.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qor {
namespace {

using namespace std::chrono_literals;

class SkeletonTest : public test::MotionTest {};

TEST_F(SkeletonTest, RowLineWidthsCycleWithTheIndex) {
  const QList<qreal> seven = QorSkeletonRow::lineFactors(7, 3);
  EXPECT_EQ(seven, (QList<qreal>{0.74, 0.42, 0.33}));
  EXPECT_EQ(QorSkeletonRow::lineFactors(0, 1), QList<qreal>{0.62});
  // In C++ the remainder of a negative number is negative, so -1 used directly would index before
  // the start of a table.
  EXPECT_EQ(QorSkeletonRow::lineFactors(-1, 2), (QList<qreal>{0.68, 0.36})) << "the modulo is never negative";
}

TEST_F(SkeletonTest, ATextBarStandsForALineOfItsSize) {
  // A 14 px font gives a line of 1.21 × 14 = 16.94 px, which the layout rounds up to 17. The bar
  // drawn inside is lower, 10.5 px, and its width is 0.5 × 400 = 200 although the widget is 1000
  // px wide.
  std::unique_ptr<SkeletonShape> bar(qorSkeletonBar({.widthFactor = 0.5, .fontSize = 14.0}));
  bar->resize(1000, bar->height());
  EXPECT_EQ(bar->spec().height, 1.21 * 14);
  EXPECT_EQ(bar->height(), 17) << "16.94 laid out on whole pixels";
  EXPECT_EQ(bar->visibleRect().height(), 10.5);
  EXPECT_EQ(bar->visibleRect().width(), 200) << "at most 400 px × the factor";
  std::unique_ptr<SkeletonShape> circle(qorSkeletonCircle(40));
  EXPECT_TRUE(circle->spec().circle);
  EXPECT_EQ(circle->sizeHint(), QSize(40, 40));
}

TEST_F(SkeletonTest, OneBandCrossesTheWholeBlockThenTheShimmerStops) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  // Two bars share a row without margins or spacing, so each is half the block wide and the band
  // has to pass from one to the other.
  auto* left = qorSkeletonBar({.height = 20.0});
  auto* right = qorSkeletonBar({.height = 20.0});
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(left);
  row->addWidget(right);
  layout->addLayout(row);
  QorSkeleton block(column, QStringLiteral("Loading standings"));
  block.resize(1000, 40);
  block.show();
  EXPECT_EQ(block.accessibleName(), QStringLiteral("Loading standings"));
  step(752ms);
  ASSERT_TRUE(block.sweepValue().has_value());
  const auto a = left->bandSpan(), b = right->bandSpan();
  ASSERT_TRUE(a && b);
  EXPECT_NEAR(a->second - a->first, 350, 1e-9) << "0.35 of a 1000 px block";
  // Each shape gives the band in its own coordinates. With the right bar at x = 500, the same band
  // starts 500 px lower there than in the left bar; any other difference would show as a jump at
  // the seam.
  EXPECT_NEAR(a->first - b->first, right->x() - left->x(), 1e-9) << "one continuous band";
  // Long enough for the last run to end, after which the shapes report no band at all.
  step(12s);
  EXPECT_FALSE(block.isSweeping()) << "eight runs, then still";
  EXPECT_FALSE(left->bandSpan().has_value());
  test::grabToPng(&block, QStringLiteral("skeleton-block"));
}

TEST_F(SkeletonTest, TheBandIsAtLeast96PxWide) {
  auto* bar = qorSkeletonBar({.height = 12.0});
  QorSkeleton block(bar);
  block.resize(200, 12);
  block.show();
  step(752ms);
  const auto span = bar->bandSpan();
  ASSERT_TRUE(span);
  // A share of 0.35 of this 200 px block would be 70 px, so the minimum width takes over.
  EXPECT_NEAR(span->second - span->first, 96, 1e-9);
}

TEST_F(SkeletonTest, NoShimmerWithMotionReducedOrOutsideABlock) {
  reduceMotion();
  auto* bar = qorSkeletonBar({.height = 12.0});
  QorSkeleton block(bar);
  block.resize(300, 12);
  block.show();
  step(500ms);
  EXPECT_TRUE(block.isReduced());
  EXPECT_FALSE(block.isSweeping());
  EXPECT_FALSE(bar->bandSpan().has_value());
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // The block is already shown when the override changes, so it is told to read the motion setting
  // again.
  block.refreshMotion();
  EXPECT_TRUE(block.isSweeping()) << "it had never started";

  // A shape without a block around it has no sweep to follow and stays a still bar.
  std::unique_ptr<SkeletonShape> loose(qorSkeletonBar({.height = 12.0}));
  loose->show();
  EXPECT_FALSE(loose->bandSpan().has_value());
}

TEST_F(SkeletonTest, TintsFollowThePalette) {
  auto [peak, rest] = qorSkeletonTints();
  EXPECT_NEAR(peak.alphaF(), 0.14, 0.005);
  EXPECT_NEAR(rest.alphaF(), 0.08, 0.005);
  QorColors::activate(QorPalette::light());
  // The tints are values taken from the palette of the moment, so they are fetched again after the
  // switch. The tolerance of 0.005 leaves room for alpha kept in steps of 1/255, about 0.004.
  std::tie(peak, rest) = qorSkeletonTints();
  EXPECT_NEAR(peak.alphaF(), 0.12, 0.005);
  EXPECT_NEAR(rest.alphaF(), 0.07, 0.005);
}

TEST_F(SkeletonTest, AListOfCardsInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (int width : {400, 800}) {
      std::unique_ptr<QorSkeleton> list(qorSkeletonList({.count = 3,
                                                         .avatarSize = 40.0,
                                                         .lines = 2,
                                                         .trailingWidth = 48.0,
                                                         .gap = 12,
                                                         .label = QStringLiteral("Loading")}));
      list->resize(width, list->sizeHint().height());
      list->show();
      step(600ms);
      const auto cards = list->findChildren<QWidget*>(QStringLiteral("skeleton-card"));
      ASSERT_EQ(cards.size(), 3);
      // bottom() is the last row of a card, hence the extra 1. A first card of 80 px ends at row
      // 79, and with a gap of 12 the next starts at 92: 92 - 79 - 1 = 12.
      EXPECT_EQ(cards[1]->y() - cards[0]->geometry().bottom() - 1, 12);
      EXPECT_EQ(cards[0]->width(), width);
      test::grabToPng(list.get(),
                      QStringLiteral("skeleton-list-%1-%2").arg(palette->isDark() ? "dark" : "light").arg(width));
    }
  }
  std::unique_ptr<QorSkeleton> one(qorSkeletonList({.count = 1}));
  one->resize(400, one->sizeHint().height());
  const auto cards = one->findChildren<QWidget*>(QStringLiteral("skeleton-card"));
  ASSERT_EQ(cards.size(), 1);
  // The gap stands between cards, so one card makes a list exactly as tall as itself.
  EXPECT_EQ(one->sizeHint().height(), cards[0]->sizeHint().height()) << "no gap below the only card";
}

}  // namespace
}  // namespace qor
