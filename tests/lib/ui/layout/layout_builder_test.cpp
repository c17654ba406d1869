/*
 * Builds small widget trees from nodes such as Column, Row, Wrap, Grid and Scroll and compares the
 * geometry with sums worked out by hand. Blocks of known size are created without a parent, handed
 * to a host by into, and placed by layOut, which has to run before positions are read.
 * TileGridLayout is also driven directly, for its column rules and cell heights. Some tests check
 * ownership too: what is switched off is deleted, and the host takes the rest with it.
 */
#include "lib/ui/layout/layout_builder.h"

#include "lib/ui/layout/tile_grid_layout.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace qor::ui {
namespace {

// A widget with a chosen preferred size; with `area` set its height follows its width.
class Block : public QWidget {
 public:
  // Without an area the height is fixed at the hint. With one, the height is the area divided by
  // the width: 24000 at 200 px wide gives 120.
  Block(int w, int h, int area = 0) : hint_(w, h), area_(area) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (area_) {
      QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
      p.setHeightForWidth(true);
      setSizePolicy(p);
    }
  }
  QSize sizeHint() const override { return hint_; }
  // A zero minimum lets a layout squeeze a block below its hint, as when one 500 px wide goes into
  // a 200 px line.
  QSize minimumSizeHint() const override { return {0, 0}; }
  bool hasHeightForWidth() const override { return area_ > 0; }
  // The lower bound of 1 avoids a division by zero when a layout asks about width 0.
  int heightForWidth(int w) const override { return area_ > 0 ? area_ / std::max(1, w) : hint_.height(); }

 private:
  QSize hint_;
  int area_;
};

void layOut(QWidget& host, int w, int h) {
  host.resize(w, h);
  host.show();
  // Applies the geometry now; otherwise it would wait for a layout event that these tests do not
  // run.
  host.layout()->activate();
}

TEST(LayoutBuilder, ColumnPlacesChildrenWithPaddingGapsAndStretch) {
  QWidget host;
  auto* a = new Block(50, 50);
  auto* b = new Block(50, 30);
  auto* c = new Block(50, 20);
  // Padding is given as left, top, right, bottom. The children are 300 - 10 - 30 = 260 wide, and b
  // starts at 20 + 50 + 16 = 86.
  Column{padding(10, 20, 30, 40), gap(16), a, b, Stretch{}, c}.into(&host);
  layOut(host, 300, 400);

  EXPECT_EQ(a->geometry(), QRect(10, 20, 260, 50));
  EXPECT_EQ(b->geometry(), QRect(10, 86, 260, 30));
  // The stretch takes the free space, so the last child sits on the bottom padding.
  EXPECT_EQ(c->geometry(), QRect(10, 400 - 40 - 20, 260, 20));
  EXPECT_EQ(a->parentWidget(), &host);
}

TEST(LayoutBuilder, RowSharesFreeWidthByGrowFactorAndAligns) {
  QWidget host;
  auto* left = new Block(40, 20);
  left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* one = new Block(10, 20);
  auto* three = new Block(10, 20);
  auto* low = new Block(30, 10);
  low->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  Row{gap(8), left, grow(one, 1), grow(three, 3), align(low, Qt::AlignBottom)}.into(&host);
  layOut(host, 400, 100);

  EXPECT_EQ(left->width(), 40);
  // 400 - 40 - 30 - 3 gaps of 8 = 306, shared 1:3.
  EXPECT_NEAR(one->width(), 306 / 4.0, 1.0);
  // The shares are 76.5 and 229.5 px, which whole pixels cannot match, hence the tolerance of one.
  EXPECT_NEAR(three->width(), 306 * 3 / 4.0, 1.0);
  // QRect::right() is the last column inside the rectangle, so 1 leads to the edge and 8 more
  // cross the gap.
  EXPECT_EQ(three->geometry().right() + 1 + 8, low->x());
  EXPECT_EQ(low->geometry().bottom(), 99);
}

TEST(LayoutBuilder, NestsAndSkipsConditionalChildren) {
  QWidget host;
  auto* header = new Block(10, 40);
  // A QPointer turns null when its widget is deleted, which is how the test sees what became of
  // the skipped child.
  QPointer<Block> hidden = new Block(10, 40);
  QList<Block*> cells;
  const QList<int> widths{60, 70, 80};
  Column{gap(10), header, when(false, hidden.data()),
         Row{gap(5),
             each(widths,
                  [&](int w) {
                    auto* cell = new Block(w, 20);
                    cell->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
                    cells.append(cell);
                    return cell;
                  }),
             Stretch{}},
         Stretch{}}
      .into(&host);
  layOut(host, 300, 200);

  EXPECT_TRUE(hidden.isNull()) << "a child that is off is deleted, not left without a parent";
  ASSERT_EQ(cells.size(), 3);
  // The skipped child leaves no gap behind: the row starts at 40 + 10 = 50. Within it the cells
  // start at 0, 60 + 5 = 65 and 65 + 70 + 5 = 140.
  EXPECT_EQ(cells[0]->geometry(), QRect(0, 50, 60, 20));
  EXPECT_EQ(cells[1]->geometry(), QRect(65, 50, 70, 20));
  EXPECT_EQ(cells[2]->geometry(), QRect(140, 50, 80, 20));
  // A Row inside a Column adds no widget in between, unlike a node inside a Grid, which becomes a
  // widget of its own.
  for (Block* c : cells) EXPECT_EQ(c->parentWidget(), &host);
}

TEST(LayoutBuilder, WrapBreaksLinesWhereTheNextItemDoesNotFit) {
  struct Case {
    int width;
    int perLine;
  };
  // Three chips need 3 x 100 + 2 x 10 = 320 px, so 319 holds two. Two need 210, so 209 holds one.
  // All five need 540 and fit in 1000.
  for (const Case& k : {Case{320, 3}, Case{319, 2}, Case{209, 1}, Case{1000, 5}}) {
    SCOPED_TRACE(k.width);
    QWidget host;
    QList<Block*> chips;
    for (int i = 0; i < 5; ++i) chips.append(new Block(100, 24));
    auto* below = new Block(10, 10);
    Column{Wrap{gap(10, 6), each(chips, [](Block* b) { return b; })}, below, Stretch{}}.into(&host);
    layOut(host, k.width, 600);

    for (int i = 0; i < chips.size(); ++i) {
      EXPECT_EQ(chips[i]->pos(), QPoint((i % k.perLine) * 110, (i / k.perLine) * 30)) << i;
    }
    const int lines = (5 + k.perLine - 1) / k.perLine;
    // A line takes 24 px and the gap under it 6, but the last line has no gap. With three per line
    // there are two lines, and the next widget starts at 54.
    EXPECT_EQ(below->y(), lines * 30 - 6);
  }
}

TEST(LayoutBuilder, WrapNarrowsAnItemWiderThanTheLine) {
  QWidget host;
  auto* wide = new Block(500, 20);
  Wrap{wide}.into(&host);
  layOut(host, 200, 100);
  EXPECT_EQ(wide->width(), 200);
}

TEST(LayoutBuilder, GridColumnsFollowWidthAndRowsTakeTheirTallestCell) {
  // Each extra column costs 200 + 16 px: two need 416, three 632, four 848 and six 1280. So 415
  // stays at one column and 800 at three.
  struct Case {
    int width;
    int columns;
  };
  // 200 px columns, 16 px apart.
  for (const Case& k : {Case{415, 1}, Case{416, 2}, Case{800, 3}, Case{1280, 6}}) {
    SCOPED_TRACE(k.width);
    QWidget host;
    QList<Block*> cards;
    // Heights follow widths: 24000 and 48000 pixel areas alternate.
    for (int i = 0; i < 6; ++i) cards.append(new Block(100, 10, i % 2 ? 48000 : 24000));
    auto* below = new Block(10, 10);
    Column{Grid{minColumnWidth(200), gap(16), each(cards, [](Block* b) { return b; })}, below, Stretch{}}.into(&host);
    layOut(host, k.width, 2000);

    const int colW = (k.width - (k.columns - 1) * 16) / k.columns;
    int y = 0;
    for (int start = 0; start < 6; start += k.columns) {
      // The tallest cell sets the row height. In 200 px columns the areas give 120 and 240, so
      // both cells become 240 high.
      int rowH = 0;
      for (int i = start; i < std::min(6, start + k.columns); ++i)
        rowH = std::max(rowH, cards[i]->heightForWidth(colW));
      for (int i = start; i < std::min(6, start + k.columns); ++i) {
        EXPECT_EQ(cards[i]->y(), y) << i;
        EXPECT_EQ(cards[i]->height(), rowH) << i;
        EXPECT_NEAR(cards[i]->width(), colW, 1) << i;
      }
      y += rowH + 16;
    }
    // The loop leaves y one gap past the last row, so that gap is taken off again.
    EXPECT_EQ(below->y(), y - 16);
  }
}

TEST(LayoutBuilder, ANodeInsideAGridBecomesOneCell) {
  QWidget host;
  auto* title = new Block(10, 20);
  auto* body = new Block(10, 30);
  auto* other = new Block(10, 10);
  Grid{minColumnWidth(100), gap(10), Column{padding(5), gap(4), title, body}, other}.into(&host);
  layOut(host, 210, 300);

  // Two 100 px columns; the column node is a widget of its own in the first cell.
  EXPECT_EQ(title->parentWidget()->parentWidget(), &host);
  EXPECT_EQ(title->parentWidget()->geometry(), QRect(0, 0, 100, 5 + 20 + 4 + 30 + 5));
  // The body comes after 5 of padding, the 20 px title and a gap of 4, which makes 29; the padding
  // on both sides leaves 90 of 100 px.
  EXPECT_EQ(body->geometry(), QRect(5, 29, 90, 30));
  // A cell of fixed height sits at the top of its row.
  EXPECT_EQ(other->geometry(), QRect(110, 0, 100, 10));
}

TEST(LayoutBuilder, GridHonoursMaximumColumns) {
  TileGridLayout grid;
  grid.setMinimumColumnWidth(100);
  grid.setMaximumColumns(3);
  EXPECT_EQ(grid.columnsFor(1280), 3);
  EXPECT_EQ(grid.columnsFor(99), 1);
}

TEST(LayoutBuilder, ARuledGridTakesItsColumnsFromThePageAndCanKeepEachCellsHeight) {
  QWidget host;
  auto* grid = new TileGridLayout(&host);
  // Returns 0 below 500 px on purpose, to show that the layout raises it to one column.
  grid->setColumnsRule([](int width) { return width >= 1000 ? 3 : width >= 500 ? 2 : 0; });
  // 10 px between columns and 4 between rows: at 610 px two columns get 300 each, the second row
  // starts at 80 + 4 = 84, and the total is 84 + 20 = 104.
  grid->setSpacings(10, 4);
  grid->setCellsFillRow(false);
  auto* tall = new Block(10, 80);
  auto* low = new Block(10, 30);
  auto* next = new Block(10, 20);
  for (QWidget* w : {static_cast<QWidget*>(tall), static_cast<QWidget*>(low), static_cast<QWidget*>(next)})
    grid->addWidget(w);
  EXPECT_EQ(grid->columnsFor(1200), 3);
  EXPECT_EQ(grid->columnsFor(100), 1) << "a rule never gives fewer than one column";
  EXPECT_EQ(grid->minimumSize().width(), 0) << "the page decides the width";

  layOut(host, 610, 400);
  EXPECT_EQ(tall->geometry(), QRect(0, 0, 300, 80));
  EXPECT_EQ(low->geometry(), QRect(310, 0, 300, 30)) << "keeps its own height at the top of the row";
  EXPECT_EQ(next->geometry(), QRect(0, 84, 300, 20));
  EXPECT_EQ(grid->heightForWidth(610), 104);

  grid->setCellsFillRow(true);
  host.layout()->activate();
  EXPECT_EQ(low->geometry().height(), 30) << "a fixed-height cell cannot grow to its row";
}

TEST(LayoutBuilder, ScrollHoldsAColumnAndHostOwnsEverything) {
  QPointer<QWidget> host = new QWidget;
  QPointer<QLabel> label = new QLabel(QStringLiteral("a"));
  auto* tall = new Block(10, 1000);
  Scroll{padding(8), gap(4), label.data(), tall}.into(host);
  layOut(*host, 300, 200);

  auto* area = host->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(label->parentWidget(), area->widget());
  // The column's padding, the label and the gap come first; the width is that of the viewport less
  // 8 px on both sides.
  EXPECT_EQ(tall->geometry(), QRect(8, 8 + label->height() + 4, area->viewport()->width() - 16, 1000));
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);

  delete host;
  EXPECT_TRUE(label.isNull());
}

// Paints red behind everything it holds, as a scrim or a backdrop would.
class Backdrop : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

TEST(LayoutBuilder, ScrollLeavesWhatIsPaintedBehindItVisible) {
  Backdrop host;
  Scroll{padding(8), new Block(10, 20)}.into(&host);
  layOut(host, 300, 200);
  auto* area = host.findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  // Both the content widget and the viewport lie over the host, so either one filling its
  // background would hide the red.
  EXPECT_FALSE(area->widget()->autoFillBackground());
  EXPECT_FALSE(area->viewport()->autoFillBackground());
  const QImage shot = host.grab().toImage();
  // The block ends at y 28 and this point lies well below it, so the colour can only come from the
  // host.
  EXPECT_EQ(shot.pixelColor(150, 150), QColor(Qt::red));
}

}  // namespace
}  // namespace qor::ui
