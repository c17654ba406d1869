// The painted table's sortable header, its sideways scrolling and its fit-to-rows form.
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/list/table_row.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor::ui {
namespace {

// Every test starts from a shown 400 by 300 table with three rows and nothing selected. The model
// is declared before the list, so the list is destroyed first and never outlives the model it
// points to.
class PaintedTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ListStyle s = ListStyle::fromPalette(QPalette(), QApplication::font());
    s.background = Qt::white;
    s.headerBackground = Qt::white;
    s.headerText = Qt::black;
    // Pure red is given to the active sort column alone, against white and black elsewhere, so one
    // exact red pixel is enough to identify it.
    s.sortActiveText = QColor(255, 0, 0);
    // With no gaps or padding the column widths add up to 40 + 120 + 100 + 80 = 340, the figure
    // the scrolling test relies on.
    s.columnGap = 0;
    s.horizontalPadding = 0;
    list.setListStyle(s);
    // Rank (fixed), Rider (sorts), Team (does not), Points (sorts).
    list.setColumns({{QStringLiteral("#"), 40, 0, 0},
                     {QStringLiteral("Rider"), 120, 0, 1, Qt::AlignLeft, true},
                     {QStringLiteral("Team"), 100, 0, 0},
                     {QStringLiteral("Points"), 80, 0, 0, Qt::AlignRight, true}});
    std::vector<ListModel::RowPtr> rows;
    for (int i = 0; i < 3; ++i)
      rows.push_back(std::make_unique<TableRow>(QStringList{QString::number(i + 1), QStringLiteral("Rider %1").arg(i),
                                                            QStringLiteral("Team"), QString::number(100 - i)},
                                                QStringLiteral("r%1").arg(i)));
    model.setRows(std::move(rows));
    list.setModel(&model);
    list.resize(400, 300);
    list.show();
    test::pumpEvents();
  }
  // The point is in viewport coordinates, so events aimed at it must go to the viewport and not to
  // the list itself.
  QPoint headerPoint(int column) const { return list.headerCellRect(column).center(); }
  void key(Qt::Key k) { QTest::keyClick(&list, k); }
  // Whether the header cell of `column` shows any pixel of the active colour.
  bool paintsActive(int column) {
    const QImage frame = list.viewport()->grab().toImage();
    const QRect cell = list.headerCellRect(column);
    // A cell scrolled sideways can reach past the grabbed image, so x is clamped to the frame
    // before any pixel is read.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = std::max(0, cell.left()); x <= std::min(frame.width() - 1, cell.right()); ++x)
        if (frame.pixelColor(x, y) == QColor(255, 0, 0)) return true;
    return false;
  }

  ListModel model;
  PaintedList list;
};

TEST_F(PaintedTableTest, AClickOnASortableHeaderCellAsksToSortAndTheIndicatorShowsTheActiveColumn) {
  QSignalSpy sort(&list, &PaintedList::sortRequested);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, headerPoint(3));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, headerPoint(2));  // Team does not sort
  // Two clicks but one signal: the click on Team asks for nothing.
  ASSERT_EQ(sort.count(), 1);
  EXPECT_EQ(sort.at(0).at(0).toInt(), 3);
  EXPECT_EQ(list.currentIndex(), -1) << "a header click selects no row";

  // The click only emits a request. The indicator stays unset until the code using the list calls
  // setSortIndicator.
  EXPECT_FALSE(paintsActive(3));
  list.setSortIndicator(3, true);
  EXPECT_TRUE(paintsActive(3));
  EXPECT_FALSE(paintsActive(1));
  // Marking Rider also clears Points, as one column at a time is active.
  list.setSortIndicator(1, false);
  EXPECT_TRUE(paintsActive(1));
  EXPECT_FALSE(paintsActive(3));
}

TEST_F(PaintedTableTest, ASortableHeaderCellExplainsItselfInATooltip) {
  // The help event is built by hand so that no hover delay is needed, and sendEvent delivers it
  // before returning, so the text can be read at once.
  QHelpEvent help(QEvent::ToolTip, headerPoint(1), list.viewport()->mapToGlobal(headerPoint(1)));
  QApplication::sendEvent(list.viewport(), &help);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Sort by Rider"));
  // The tooltip is shared by the whole application, so it is hidden before another test can see
  // it.
  QToolTip::hideText();
}

TEST_F(PaintedTableTest, TheKeyboardReachesTheHeaderFromTheFirstRowAndSortsFromThere) {
  QSignalSpy sort(&list, &PaintedList::sortRequested);
  list.setFocus();
  list.setSortIndicator(3, true);
  list.setCurrentIndex(1);
  key(Qt::Key_Up);
  EXPECT_EQ(list.currentIndex(), 0);
  EXPECT_EQ(list.focusedHeaderColumn(), -1);
  // Only an Up pressed on row 0 enters the header; the one before it just moved from row 1 to row
  // 0.
  key(Qt::Key_Up);
  EXPECT_EQ(list.focusedHeaderColumn(), 3) << "the keyboard lands on the active column";
  key(Qt::Key_Left);
  EXPECT_EQ(list.focusedHeaderColumn(), 1) << "Team does not sort and is passed over";
  // Rider is the leftmost column that sorts, so a further Left stays there and does not wrap
  // round.
  key(Qt::Key_Left);
  EXPECT_EQ(list.focusedHeaderColumn(), 1);
  // Return sorts by Rider, Right skips Team to reach Points, and Space sorts by that, which gives
  // the signals 1 and then 3.
  key(Qt::Key_Return);
  key(Qt::Key_Right);
  key(Qt::Key_Space);
  ASSERT_EQ(sort.count(), 2);
  EXPECT_EQ(sort.at(0).at(0).toInt(), 1);
  EXPECT_EQ(sort.at(1).at(0).toInt(), 3);
  EXPECT_EQ(list.currentIndex(), 0) << "sorting from the header leaves the selection";
  // The first Down only leaves the header, with row 0 still current; the second moves on to row 1.
  key(Qt::Key_Down);
  EXPECT_EQ(list.focusedHeaderColumn(), -1);
  key(Qt::Key_Down);
  EXPECT_EQ(list.currentIndex(), 1);

  // With no rows to step through, a single Up goes straight to the header, again to the active
  // column.
  model.setRows({});
  key(Qt::Key_Up);
  EXPECT_EQ(list.focusedHeaderColumn(), 3) << "an empty table still sorts from the keyboard";
  key(Qt::Key_Escape);
  EXPECT_EQ(list.focusedHeaderColumn(), -1);
}

TEST_F(PaintedTableTest, AMinimumContentWidthKeepsEveryColumnAndScrollsSideways) {
  list.resize(200, 300);
  test::pumpEvents();
  EXPECT_LT(list.visibleColumns().size(), 4u) << "without a content width narrow widths drop columns";

  // 340 is the sum of the column widths, so every column fits at its own width with nothing left
  // over to stretch.
  list.setMinimumContentWidth(340);
  test::pumpEvents();
  ASSERT_EQ(list.visibleColumns().size(), 4u);
  EXPECT_EQ(list.contentWidth(), 340);
  EXPECT_EQ(list.horizontalScrollBar()->maximum(), 340 - list.viewport()->width());
  EXPECT_EQ(list.rowRect(0).width(), 340);
  const QRect pointsBefore = list.headerCellRect(3);
  list.setFocus();
  key(Qt::Key_Right);
  EXPECT_GT(list.horizontalOffset(), 0);
  // Header cell positions already include the scroll offset, so a cell moves left by exactly the
  // distance scrolled.
  EXPECT_EQ(list.headerCellRect(3).left(), pointsBefore.left() - list.horizontalOffset());
  EXPECT_EQ(list.rowRect(0).left(), -list.horizontalOffset()) << "rows move with the header";

  // The keyboard on a header cell out of view brings it in.
  list.horizontalScrollBar()->setValue(0);
  // Points spans 260 to 339 in the content, beyond the 200 pixel list at offset 0, so moving focus
  // there has to scroll.
  list.setCurrentIndex(0);
  key(Qt::Key_Up);
  key(Qt::Key_Right);
  ASSERT_EQ(list.focusedHeaderColumn(), 3);
  // QRect::right() is the last pixel inside the rectangle, hence the comparison with width - 1.
  EXPECT_LE(list.headerCellRect(3).right(), list.viewport()->width() - 1);

  list.resize(500, 300);
  test::pumpEvents();
  EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0) << "wide enough: no sideways scroll";
  // The minimum is a floor and not a fixed width: above 340 the content follows the viewport.
  EXPECT_EQ(list.contentWidth(), list.viewport()->width());
}

TEST_F(PaintedTableTest, AListFittedToItsRowsIsAsTallAsThemAndNeverScrolls) {
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout gives this list to the page as its child, so it is deleted with the page, before
  // the fixture's model goes.
  auto* fitted = new PaintedList;
  fitted->setListStyle(list.listStyle());
  fitted->setColumns(list.columns());
  fitted->setModel(&model);
  fitted->setFitToRows(true);
  layout->addWidget(fitted);
  // The stretch takes the spare height of the 800 pixel page, so the list's height comes from its
  // rows and not from filling the page.
  layout->addStretch(1);
  page.resize(400, 800);
  page.show();
  test::pumpEvents();
  const int rowHeight = model.row(0)->height(400);
  EXPECT_EQ(fitted->heightForWidth(400), list.listStyle().tableHeaderHeight + 3 * rowHeight);
  EXPECT_EQ(fitted->height(), fitted->heightForWidth(400));
  EXPECT_EQ(fitted->verticalScrollBar()->maximum(), 0);

  // This row has one cell for four columns, yet it is expected to be as tall as the others.
  model.append(std::make_unique<TableRow>(QStringList{QStringLiteral("4")}));
  test::pumpEvents();
  EXPECT_EQ(fitted->height(), list.listStyle().tableHeaderHeight + 4 * rowHeight) << "a new row grows the list";
}

}  // namespace
}  // namespace qor::ui
