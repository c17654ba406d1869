/*
 * Checks how ResponsiveGrid turns a width into a column count, then that a shown grid places seven
 * tiles by that count. The pure calculation is tested first with plain numbers; the layout test
 * relies on the same arithmetic for its pixel positions.
 */
#include "app/core/widgets/adaptive/responsive_grid.h"

#include "tests/support/harness/test_helpers.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(ResponsiveGrid, ColumnsFor) {
  struct Case {
    int maxColumns, width, minTile, gap, expected;
  };
  // Fields run maxColumns, width, minTile, gap, expected. The expected count is floor((width +
  // gap) / (minTile + gap)), held between 1 and maxColumns: 608 gives 616 / 308 = 2, while 607
  // falls just short and gives 1. Zero or negative input still yields one column.
  const Case cases[] = {{4, 0, 300, 8, 1},    {4, 1000, 0, 8, 1},   {4, -5, 300, 8, 1},
                        {4, 1000, 300, 8, 3}, {2, 1000, 300, 8, 2}, {4, 200, 300, 8, 1},
                        {4, 608, 300, 8, 2},  {4, 607, 300, 8, 1},  {0, 1000, 300, 8, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ResponsiveGrid::columnsFor(c.maxColumns, c.width, c.minTile, c.gap), c.expected)
        << c.maxColumns << " " << c.width << " " << c.minTile << " " << c.gap;
  }
}

// A tile whose height is set by the test.
QWidget* tile(int height) {
  auto* w = new QWidget;
  w->setMinimumHeight(height);
  w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  return w;
}

TEST(ResponsiveGrid, SevenTilesInThreeColumnsKeepTheCellWidthOnTheLastRow) {
  for (bool equal : {false, true}) {
    SCOPED_TRACE(equal);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ResponsiveGrid({300, 4, 8, 12, equal});
    QList<QWidget*> tiles;
    // Only the second tile is taller, so the first tile's height shows whether equal stretches it
    // to the row's 90.
    for (int i = 0; i < 7; ++i) tiles.append(tile(i == 1 ? 90 : 60));
    grid->setTiles(tiles);
    layout->addWidget(grid);
    layout->addStretch(1);
    page.resize(1000, 800);  // floor(1008 / 308) = 3 columns of 328
    page.show();
    test::pumpEvents();
    EXPECT_EQ(grid->columnsFor(1000), 3);
    EXPECT_EQ(tiles[0]->geometry(), QRect(0, 0, 328, equal ? 90 : 60));
    EXPECT_EQ(tiles[1]->geometry(), QRect(336, 0, 328, 90));
    EXPECT_EQ(tiles[2]->x(), 672);
    EXPECT_EQ(tiles[3]->geometry().topLeft(), QPoint(0, 90 + 12)) << "the first row is as tall as its tallest tile";
    EXPECT_EQ(tiles[6]->geometry(), QRect(0, 2 * (12) + 90 + 60, 328, 60)) << "alone on its row, as wide as the others";
    EXPECT_EQ(grid->height(), 90 + 60 + 60 + 2 * 12) << "only the height it needs";
    EXPECT_EQ(grid->heightForWidth(400), 7 * 60 + 30 + 6 * 12) << "one column at 400 px";
  }
}

}  // namespace
}  // namespace qor
