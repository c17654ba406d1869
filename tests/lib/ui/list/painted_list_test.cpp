/*
 * Exercises a list that paints its own rows, from measuring and painting to input, accessibility,
 * scrolling and the folding of rows that leave. Probe rows are moved into the model while the
 * fixture keeps plain pointers to them, so tests can count measurements and paints and compare
 * pixels of a grabbed viewport. Wheel scrolls and folds run on a virtual clock and progress when
 * the test advances it. The height cache and the scroll step function are then tested by
 * themselves, without a list.
 */
#include "lib/ui/list/painted_list.h"

#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list_accessible.h"
#include "lib/ui/list/row_height_cache.h"
#include "lib/ui/list/smooth_scroller.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qor::ui {
namespace {

// A row that paints a square of its own colour at its left edge and counts
// how often the list measures and paints it.
class ProbeRow : public ListRow {
 public:
  ProbeRow(int index, int h, bool header = false) : index_(index), h_(h), header_(header) {}
  // Counts the call and ignores the width, so a changed count shows that the list asked again, not
  // that the answer differs.
  int height(int) const override {
    ++measured;
    return h_;
  }
  // Fills just the leftmost 10 px. The rest of the row shows what the list painted underneath,
  // which is where the tests look for selection and hover colours.
  void paint(QPainter& p, const QRect& rect, const ListRowState& state) const override {
    ++painted;
    lastState = state;
    p.fillRect(QRect(rect.left(), rect.top(), 10, rect.height()), colorFor(index_));
  }
  QString accessibleText() const override {
    return (header_ ? QStringLiteral("Section ") : QStringLiteral("Row ")) + QString::number(index_);
  }
  // Derived from the index, so a rebuilt row with the same index has the same key. The tests on
  // selection and leaving rows depend on this.
  QString key() const override { return QStringLiteral("k") + QString::number(index_); }
  bool isSectionHeader() const override { return header_; }
  QPoint paintOffset() const override { return offset; }

  // The index goes into red and green: row 5000 = 19 x 256 + 136 gets (136, 19, 200). Colours stay
  // distinct for 65,536 rows, and the blue of 200 keeps them apart from the colours of plainStyle.
  static QColor colorFor(int index) { return QColor::fromRgb(index % 256, (index / 256) % 256, 200); }

  // Mutable because the list measures and paints through const methods.
  mutable int measured = 0;
  mutable int painted = 0;
  mutable ListRowState lastState;
  QPoint offset;

 private:
  int index_;
  int h_;
  bool header_;
};

// Gives each painted layer a flat colour of its own, so that a single pixel tells which layer is
// on top.
ListStyle plainStyle() {
  ListStyle s = ListStyle::fromPalette(QPalette(), QApplication::font());
  s.background = Qt::white;
  s.hover = QColor(0, 255, 0);
  s.selected = QColor(255, 0, 0);
  s.focusRing = QColor(0, 0, 255);
  s.headerBackground = QColor(255, 255, 0);
  return s;
}

class PaintedListTest : public test::VirtualTimeTest {
 protected:
  // `heights` cycles over the rows; rows listed in `headers` are section headers.
  void fill(int count, std::vector<int> heights = {30}, std::set<int> headerRows = {}) {
    std::vector<ListModel::RowPtr> rows;
    // These pointers do not own the rows; they are dropped before setRows replaces the rows they
    // point to.
    probes.clear();
    for (int i = 0; i < count; ++i) {
      auto row = std::make_unique<ProbeRow>(i, heights[size_t(i) % heights.size()], headerRows.count(i) > 0);
      // Taken before the move, which leaves the unique_ptr empty. It is valid for as long as the
      // model keeps this row.
      probes.push_back(row.get());
      rows.push_back(std::move(row));
    }
    model.setRows(std::move(rows));
  }
  void show(int w = 300, int h = 300) {
    list.setListStyle(plainStyle());
    list.setModel(&model);
    list.resize(w, h);
    list.show();
    // Grabbing forces a paint even without a screen update, so the visible rows have been measured
    // and painted once when show returns.
    frame = list.viewport()->grab().toImage();
  }
  int measuredRows() const {
    return int(std::count_if(probes.begin(), probes.end(), [](const ProbeRow* r) { return r->measured > 0; }));
  }
  void key(int k) { QTest::keyClick(&list, Qt::Key(k)); }
  // Shifted 60 px to the right of the middle, so a pixel read here shows the row's background and
  // not its coloured square.
  QPoint centreOf(int row) const { return list.rowRect(row).center() + QPoint(60, 0); }

  // Declared before the list, so the list is destroyed first and does not outlive the model it
  // shows.
  ListModel model;
  PaintedList list;
  std::vector<ProbeRow*> probes;
  QImage frame;
};

TEST_F(PaintedListTest, MeasuresAndPaintsOnlyTheRowsInView) {
  fill(10000);
  show(300, 300);
  EXPECT_EQ(list.visibleRange(), std::make_pair(0, 9));
  // Ten rows of 30 px fill the 300 px viewport; the bound leaves room for one more.
  EXPECT_LE(measuredRows(), 11);
  EXPECT_EQ(probes[0]->painted, 1);
  EXPECT_EQ(probes[10]->painted, 0);
  EXPECT_EQ(frame.pixelColor(5, 15), ProbeRow::colorFor(0));
  EXPECT_EQ(frame.pixelColor(5, 9 * 30 + 15), ProbeRow::colorFor(9));
  // The range covers all 10,000 rows although about ten were measured, so the unmeasured ones must
  // count with an estimate, here also 30 px.
  EXPECT_EQ(list.verticalScrollBar()->maximum(), 10000 * 30 - 300);

  list.verticalScrollBar()->setValue(150000);
  frame = list.viewport()->grab().toImage();
  EXPECT_EQ(list.visibleRange(), std::make_pair(5000, 5009));
  EXPECT_EQ(frame.pixelColor(5, 15), ProbeRow::colorFor(5000));
  // Two screens have been seen by now, so the bound is twice 11. The rows between them were jumped
  // over and stay unmeasured.
  EXPECT_LE(measuredRows(), 22);
  // A repaint measures nothing again.
  list.viewport()->grab();
  for (ProbeRow* r : probes) EXPECT_LE(r->measured, 1);
}

TEST_F(PaintedListTest, VaryingHeightsAreMeasuredOncePerWidth) {
  fill(50, {20, 50});
  show(300, 300);
  // The heights alternate between 20 and 50, so row 3 begins below 20 + 50 + 20 = 90.
  EXPECT_EQ(list.rowRect(3), QRect(0, 20 + 50 + 20, list.viewport()->width(), 50));
  list.viewport()->grab();
  EXPECT_EQ(probes[3]->measured, 1);
  list.resize(250, 300);
  list.viewport()->grab();
  // A new width makes the kept heights stale, so a row in view is measured a second time. Row 30
  // has not been in view and is still at zero.
  EXPECT_EQ(probes[3]->measured, 2);
  EXPECT_EQ(probes[30]->measured, 0);
}

TEST_F(PaintedListTest, PaintsSelectionHoverAndFocus) {
  fill(20);
  show();
  list.setCurrentIndex(2);
  QMouseEvent move(QEvent::MouseMove, QPointF(centreOf(4)), QPointF(list.viewport()->mapToGlobal(centreOf(4))),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // Sent straight to the viewport, so the result does not depend on where the real pointer is.
  QApplication::sendEvent(list.viewport(), &move);
  EXPECT_EQ(list.hoveredIndex(), 4);
  frame = list.viewport()->grab().toImage();
  EXPECT_EQ(frame.pixelColor(centreOf(2)), QColor(255, 0, 0));
  EXPECT_EQ(frame.pixelColor(centreOf(4)), QColor(0, 255, 0));
  EXPECT_EQ(frame.pixelColor(centreOf(6)), QColor(Qt::white));
  EXPECT_TRUE(probes[2]->lastState.selected);
  EXPECT_TRUE(probes[4]->lastState.hovered);

  list.setFocus();
  QApplication::setActiveWindow(&list);
  // Focus arrives only once the window is active, and that may take some turns of the event loop.
  ASSERT_TRUE(test::waitUntil([&] { return list.hasFocus(); }));
  frame = list.viewport()->grab().toImage();
  // On the row's top edge, where the ring runs, and 40 px in, which is clear of the coloured
  // square.
  EXPECT_EQ(frame.pixelColor(list.rowRect(2).topLeft() + QPoint(40, 0)), QColor(0, 0, 255));
  EXPECT_TRUE(probes[2]->lastState.focused);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(list.viewport(), &leave);
  EXPECT_EQ(list.hoveredIndex(), -1);
}

TEST_F(PaintedListTest, ARowPaintedAwayFromItsPlaceTakesItsBackgroundButNotItsPlace) {
  fill(20);
  // Row 1 belongs at 30 to 59; the offset draws it at 5 to 34.
  probes[1]->offset = QPoint(0, -25);  // on its way up, over row 0 (painted before it)
  show();
  list.setCurrentIndex(1);
  frame = list.viewport()->grab().toImage();
  // Painted at its offset, the selection with it; the rest of its own place
  // is left to the list's background.
  EXPECT_EQ(frame.pixelColor(5, 10), ProbeRow::colorFor(1));
  EXPECT_EQ(frame.pixelColor(60, 10), QColor(255, 0, 0));
  EXPECT_EQ(frame.pixelColor(5, 45), QColor(Qt::white));
  EXPECT_EQ(frame.pixelColor(60, 45), QColor(Qt::white));
  // Layout and hit testing keep the row's own place.
  EXPECT_EQ(list.rowRect(1).top(), 30);
  // At y 45 nothing of row 1 is drawn any more, yet the point still hits it, since an offset
  // changes the painting alone.
  EXPECT_EQ(list.indexAt(QPoint(60, 45)), 1);
}

TEST_F(PaintedListTest, KeyboardMovesTheSelectionAndSkipsHeaders) {
  fill(100, {30}, {0, 5, 50});
  show(300, 300);  // ten rows a page
  struct Step {
    int key;
    int expected;
  };
  // Begins with nothing selected. Down goes to 1 because 0 is a header, and Up from 1 stays there
  // for the same reason. From 4 the next Down passes header 5 and lands on 6. A page is ten rows,
  // so 1 leads to 11 and 21.
  const std::vector<Step> steps{{Qt::Key_Down, 1},   {Qt::Key_Up, 1},   {Qt::Key_Down, 2},      {Qt::Key_Down, 3},
                                {Qt::Key_Down, 4},   {Qt::Key_Down, 6}, {Qt::Key_Up, 4},        {Qt::Key_End, 99},
                                {Qt::Key_Down, 99},  {Qt::Key_Home, 1}, {Qt::Key_PageDown, 11}, {Qt::Key_PageDown, 21},
                                {Qt::Key_PageUp, 11}};
  for (const Step& s : steps) {
    key(s.key);
    EXPECT_EQ(list.currentIndex(), s.expected) << QTest::toString(Qt::Key(s.key));
    const QRect r = list.rowRect(list.currentIndex());
    // The clock stands still between the steps, so a key press has to bring its row into view at
    // once and not by a smooth scroll.
    EXPECT_TRUE(list.viewport()->rect().contains(r)) << "row " << list.currentIndex() << " is in view";
  }
}

TEST_F(PaintedListTest, EnterAndClickActivate) {
  fill(20, {30}, {0});
  show();
  QSignalSpy activated(&list, &PaintedList::activated);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(3));
  EXPECT_EQ(list.currentIndex(), 3);
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  // Pressing on one row and releasing on another activates nothing; a header never.
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(6));
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(8));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(0));
  // One activation comes from the click on row 3, the other from Return on row 4, reached with
  // Down.
  ASSERT_EQ(activated.size(), 2);
  EXPECT_EQ(activated[0][0].toInt(), 3);
  EXPECT_EQ(activated[1][0].toInt(), 4);
  // Pressing is enough to select, so row 6 stays current although the release on row 8 activated
  // nothing. The click on the header does not move the selection.
  EXPECT_EQ(list.currentIndex(), 6);
}

TEST_F(PaintedListTest, SelectionFollowsTheRowKeyAcrossAReset) {
  fill(20);
  show();
  list.setCurrentIndex(7);
  std::vector<ListModel::RowPtr> rows;
  for (int i = 3; i < 20; ++i) rows.push_back(std::make_unique<ProbeRow>(i, 30));
  // The new rows begin at key k3, so the selected k7 is now at index 4. The fixture's probes still
  // point at the replaced rows, which is why this test reads rows through the model.
  model.setRows(std::move(rows));
  EXPECT_EQ(list.currentIndex(), 4);
  // An insertion above keeps the selection on its row and the measured heights below it.
  list.viewport()->grab();
  // Row 6 moves to index 7 with the insertion. An equal count afterwards shows that its height
  // moved along with it and was not measured again.
  const int measuredBefore = static_cast<const ProbeRow*>(model.row(6))->measured;
  model.insert(0, std::make_unique<ProbeRow>(99, 50));
  EXPECT_EQ(list.currentIndex(), 5);
  list.viewport()->grab();
  EXPECT_EQ(static_cast<const ProbeRow*>(model.row(7))->measured, measuredBefore);
  // The inserted row is 50 px high and four rows of 30 follow it, so this one starts at 170.
  EXPECT_EQ(list.rowRect(5).top(), 50 + 4 * 30);
  model.remove(0);
  EXPECT_EQ(list.currentIndex(), 4);
  // Removing the selected row itself clears the selection; it does not pass to a neighbour.
  model.remove(4);
  EXPECT_EQ(list.currentIndex(), -1);
}

TEST(PaintedListLifetime, AModelOwnedByTheListOrGoneFirstIsSafe) {
  auto* list = new PaintedList;
  auto* owned = new ListModel(list);
  owned->append(std::make_unique<ProbeRow>(0, 30));
  list->setModel(owned);
  // The model is a child of the list, so Qt deletes it in the base class destructor, when the
  // list's own part is already gone. Signals from the dying model must not reach that part.
  delete list;

  PaintedList other;
  auto* model = new ListModel;
  model->append(std::make_unique<ProbeRow>(0, 30));
  other.setModel(model);
  other.resize(200, 200);
  other.viewport()->grab();
  delete model;
  // With its model gone the list has no visible rows, and the grab below must paint without
  // touching the old ones.
  EXPECT_EQ(other.visibleRange(), std::make_pair(-1, -1));
  other.viewport()->grab();
}

TEST_F(PaintedListTest, StickyHeaderStaysOnTopOfItsSection) {
  fill(100, {30}, {0, 20, 40});
  list.setStickyHeaders(true);
  show(300, 300);
  // The offset of 307 puts the top edge 7 px into row 10, far from header 0, so header 0 can only
  // be seen there by sticking.
  list.verticalScrollBar()->setValue(10 * 30 + 7);
  frame = list.viewport()->grab().toImage();
  EXPECT_EQ(frame.pixelColor(5, 5), ProbeRow::colorFor(0));
  EXPECT_EQ(frame.pixelColor(50, 5), QColor(255, 255, 0));
  EXPECT_EQ(list.indexAt(QPoint(50, 5)), 0);
  EXPECT_TRUE(probes[0]->lastState.stuck);
  // The next header pushes it up as it arrives: 10 px left of the stuck one.
  list.verticalScrollBar()->setValue(20 * 30 - 10);
  // Header 20 starts at 600 and so shows at y 10. Header 0 is pushed up to -20, and its last 10 px
  // remain above.
  frame = list.viewport()->grab().toImage();
  EXPECT_EQ(frame.pixelColor(5, 5), ProbeRow::colorFor(0));
  EXPECT_EQ(frame.pixelColor(5, 15), ProbeRow::colorFor(20));
}

TEST_F(PaintedListTest, AccessibleChildrenAreTheVisibleRows) {
  fill(100, {30}, {0});
  show(300, 300);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(iface, nullptr);
  EXPECT_NE(dynamic_cast<PaintedListAccessible*>(iface), nullptr);
  EXPECT_EQ(iface->role(), QAccessible::List);
  // Ten of the 100 rows are exposed. A child's number counts from the first visible row and is not
  // the row's index in the model.
  ASSERT_EQ(iface->childCount(), 10);
  EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("Section 0"));
  EXPECT_EQ(iface->child(3)->text(QAccessible::Name), QStringLiteral("Row 3"));
  EXPECT_EQ(iface->child(3)->role(), QAccessible::ListItem);
  EXPECT_EQ(iface->indexOfChild(iface->child(3)), 3);
  list.setCurrentIndex(3);
  EXPECT_TRUE(iface->child(3)->state().selected);

  list.verticalScrollBar()->setValue(40 * 30);
  // The same child number now names another row, because the offset of 1200 px makes row 40 the
  // first one visible.
  EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("Row 40"));
  EXPECT_EQ(iface->child(0)->parent(), iface);
}

TEST_F(PaintedListTest, WheelScrollsSmoothlyOnTheClockAndInstantlyUnderReduceMotion) {
  fill(1000);
  show();
  auto wheel = [&] {
    // An angle of -120 is one notch of an ordinary wheel, towards the end of the list.
    QWheelEvent e(QPointF(50, 50), QPointF(list.viewport()->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &e);
  };
  // One wheel line counts as 30 px here; with three lines to a notch that makes 90.
  const int step = QApplication::wheelScrollLines() * 30;
  wheel();
  // The event sets a target and does not move the list; movement needs a tick of the clock.
  EXPECT_EQ(list.scrollOffset(), 0);
  EXPECT_EQ(FrameTicker::instance().clientCount(), 1) << "the shared frame ticker drives the scroll";
  clock.advance(std::chrono::milliseconds(48));
  const int midway = list.scrollOffset();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, step);
  wheel();  // a second step adds to the target
  clock.advance(std::chrono::milliseconds(1000));
  // The second notch came midway and was added to the target, not to the offset reached by then,
  // so the sum is exactly two steps.
  EXPECT_EQ(list.scrollOffset(), 2 * step);
  EXPECT_EQ(clock.pendingTimers(), 0);

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  wheel();
  // With motion reduced the list jumps within the event, with no advance of the clock.
  EXPECT_EQ(list.scrollOffset(), 3 * step);
  EXPECT_EQ(clock.pendingTimers(), 0);
  // The override is shared by the whole process, so leaving it set would change the tests that
  // follow.
  setPlatformReduceMotionForTesting(std::nullopt);
}

TEST_F(PaintedListTest, AListWithEverythingInViewLeavesTheWheelToItsParent) {
  fill(3);
  show();
  QWheelEvent e(QPointF(50, 50), QPointF(list.viewport()->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // Accepted beforehand, so that finding it unaccepted afterwards proves the list turned it down.
  e.accept();
  QApplication::sendEvent(list.viewport(), &e);
  EXPECT_FALSE(e.isAccepted());
  EXPECT_EQ(FrameTicker::instance().clientCount(), 0);
}

TEST_F(PaintedListTest, AListGoneMidScrollLeavesTheTicker) {
  fill(1000);
  // A list of its own, because the fixture's list cannot be destroyed in the middle of a test.
  auto gone = std::make_unique<PaintedList>();
  gone->setModel(&model);
  gone->resize(300, 300);
  gone->show();
  QWheelEvent e(QPointF(50, 50), QPointF(gone->viewport()->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(gone->viewport(), &e);
  ASSERT_EQ(FrameTicker::instance().clientCount(), 1);
  gone.reset();
  EXPECT_EQ(FrameTicker::instance().clientCount(), 0);
  // Lets time run past the destruction, so a tick still aimed at the dead list would come to light
  // here.
  clock.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(PaintedListTest, ALeavingRowFadesAndCollapsesOnTheClockAndTakesNoInput) {
  fill(20);
  show();
  QSignalSpy activated(&list, &PaintedList::activated);
  list.setCurrentIndex(3);
  QMouseEvent move(QEvent::MouseMove, QPointF(centreOf(3)), QPointF(list.viewport()->mapToGlobal(centreOf(3))),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &move);
  ASSERT_EQ(list.hoveredIndex(), 3);
  int gone = 0;
  // From here the row is still in the model but on its way out; the callback tells the owner when
  // it has folded.
  model.leave(QStringLiteral("k3"), [&] { ++gone; });

  // From the call on it takes no input: no selection, hover, press or key stop.
  EXPECT_TRUE(list.isLeaving(3));
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_EQ(list.hoveredIndex(), -1);
  EXPECT_EQ(list.indexAt(centreOf(3)), -1);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(3));
  EXPECT_EQ(list.currentIndex(), -1);
  list.setCurrentIndex(2);
  key(Qt::Key_Down);
  // Down from row 2 passes over the leaving row 3, as it would over a header.
  EXPECT_EQ(list.currentIndex(), 4);
  key(Qt::Key_Return);
  ASSERT_EQ(activated.size(), 1);
  EXPECT_EQ(activated[0][0].toInt(), 4);
  // It waits for the end of the frame.
  EXPECT_EQ(model.presence(3), 1.0);
  EXPECT_EQ(list.rowRect(3).height(), 30);

  // The empty advance runs what was put off to the end of the frame and starts the fold; the 128
  // ms after it count from there.
  clock.advance(std::chrono::milliseconds(0));
  clock.advance(std::chrono::milliseconds(128));
  const double shown = model.presence(3);
  // Presence falls from 1 to 0 along an easing curve over 250 ms, so this point is 128 / 250 =
  // 0.512 of the way in time.
  EXPECT_NEAR(shown, 1 - CubicBezier::emphasizedAccelerate()(128.0 / 250.0), 1e-9);
  ASSERT_GT(shown, 0);
  ASSERT_LT(shown, 1);
  const int folded = list.rowRect(3).height();
  // Rounded up, so a row that still has some presence keeps at least one pixel: at 0.7 it would be
  // 21 px high, at 0.01 it would be 1.
  EXPECT_EQ(folded, int(std::ceil(30 * shown)));
  EXPECT_EQ(list.rowRect(4).top(), 90 + folded);  // the rows under it move up with it
  frame = list.viewport()->grab().toImage();
  // Row 3 starts at y 90, so this reads its second line, inside the coloured square.
  const QColor drawn = frame.pixelColor(5, 91);
  const QColor ink = ProbeRow::colorFor(3);
  // The ink is blended over the white background by presence. Row 3 has red 3, so a presence of
  // 0.5 would give 255 - 252 x 0.5 = 129.
  EXPECT_NEAR(drawn.red(), 255 + (ink.red() - 255) * shown, 2) << "painted at its opacity";
  EXPECT_EQ(gone, 0);

  // Brings the total to 328 ms, past the 250 ms of the fold.
  clock.advance(std::chrono::milliseconds(200));
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(model.presence(3), 0.0);
  EXPECT_EQ(list.rowRect(3).height(), 0);
  EXPECT_EQ(list.rowRect(4).top(), 90);
  EXPECT_EQ(FrameTicker::instance().clientCount(), 0);
  // Rebuilt with the key still there it stays folded and is not called again.
  fill(20);
  // The rows are new objects, but k3 is among them, and the model remembers by key that it has
  // left.
  list.viewport()->grab();
  EXPECT_EQ(list.rowRect(3).height(), 0);
  clock.advance(std::chrono::milliseconds(500));
  EXPECT_EQ(gone, 1);
  // Once its owner dropped it, the key is an ordinary row again.
  fill(2);
  // The two-row fill before this had no k3, which made the model forget it. The row that returns
  // now is full height.
  fill(20);
  list.viewport()->grab();
  EXPECT_FALSE(list.isLeaving(3));
  EXPECT_EQ(list.rowRect(3).height(), 30);
}

TEST_F(PaintedListTest, ALeaveCallsBackOnceHoweverItEnds) {
  struct Case {
    const char* name;
    bool reduced;
    std::function<void()> meanwhile;  // between the call and the end of the frame
    int callsAfterTheFrame;           // on the turn after the frame
  };
  // With motion reduced, or with the key gone from the model, the callback comes right after the
  // frame. A replacement with the same key goes on folding, so nothing has been called at that
  // point.
  const std::vector<Case> cases{
      {"motion reduced: folded at the end of the frame", true, [] {}, 1},
      {"the key is dropped before it folded", false, [this] { fill(2); }, 1},
      {"the row is replaced by one with the same key", false,
       [this] { model.replace(3, std::make_unique<ProbeRow>(3, 30)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlatformReduceMotionForTesting(std::optional<bool>(c.reduced));
    fill(20);
    show();
    int gone = 0;
    model.leave(QStringLiteral("k3"), [&] { ++gone; });
    // Adopting this second callback would add 100, so the final count of 1 shows that the first
    // one was kept.
    model.leave(QStringLiteral("k3"), [&] { gone += 100; });  // already leaving: kept as it was
    c.meanwhile();
    // Two empty advances: the first runs the end of the frame, the second what that may have put
    // off to the next turn.
    clock.advance(std::chrono::milliseconds(0));
    clock.advance(std::chrono::milliseconds(0));
    EXPECT_EQ(gone, c.callsAfterTheFrame);
    clock.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(gone, 1);
    // The cases share one model. Without dropping k3 here, the next case would begin with a row
    // that has already left.
    fill(2);  // the owner drops it
    clock.advance(std::chrono::milliseconds(0));
  }
  setPlatformReduceMotionForTesting(std::nullopt);

  // A key no row has: nothing folds, and the owner hears so on the next turn.
  int missing = 0;
  model.leave(QStringLiteral("k77"), [&] { ++missing; });
  // The callback is not made from inside leave, so the caller can finish its own work first.
  EXPECT_EQ(missing, 0);
  clock.advance(std::chrono::milliseconds(0));
  EXPECT_EQ(missing, 1);

  // A model gone mid-leave never calls back and leaves the ticker.
  int late = 0;
  {
    ListModel brief;
    std::vector<ListModel::RowPtr> rows;
    rows.push_back(std::make_unique<ProbeRow>(0, 30));
    brief.setRows(std::move(rows));
    // The model dies at the end of this block, while the fold is 32 ms in and still holds a place
    // on the ticker.
    brief.leave(QStringLiteral("k0"), [&] { ++late; });
    clock.advance(std::chrono::milliseconds(0));
    clock.advance(std::chrono::milliseconds(32));
    EXPECT_EQ(FrameTicker::instance().clientCount(), 1);
  }
  EXPECT_EQ(FrameTicker::instance().clientCount(), 0);
  clock.advance(std::chrono::milliseconds(1000));
  EXPECT_EQ(late, 0);
}

// --- What a paint draws: the rows that meet its region, not the whole viewport.

std::vector<int> paintedRows(const std::vector<ProbeRow*>& probes) {
  std::vector<int> out;
  for (size_t i = 0; i < probes.size(); ++i)
    if (probes[i]->painted > 0) out.push_back(int(i));
  return out;
}

// Starts a new count, so paintedRows then names just the rows drawn since this call.
void resetPaints(const std::vector<ProbeRow*>& probes) {
  for (ProbeRow* r : probes) r->painted = 0;
}

TEST_F(PaintedListTest, APaintDrawsOnlyTheRowsThatMeetItsRegion) {
  struct Case {
    QRect exposed;
    std::vector<int> rows;
  };
  // Row n covers 30n to 30n + 29. The region from 50 to 69 thus meets rows 1 and 2, and the one
  // from 100 to 199 meets rows 3 to 6, however narrow it is.
  const Case cases[] = {
      {QRect(0, 45, 300, 10), {1}},              // inside one row
      {QRect(0, 50, 300, 20), {1, 2}},           // half in each of two rows
      {QRect(0, 59, 300, 2), {1, 2}},            // one pixel of each
      {QRect(0, 0, 300, 1), {0}},                // the first line
      {QRect(0, 290, 300, 10), {9}},             // the last rows' strip
      {QRect(100, 100, 20, 100), {3, 4, 5, 6}},  // a narrow part
  };
  fill(1000);
  show(300, 300);
  QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (const Case& c : cases) {
    resetPaints(probes);
    image.fill(Qt::black);
    // render puts the region's corner at the given target point, so passing that same corner keeps
    // viewport and image coordinates equal.
    list.viewport()->render(&image, c.exposed.topLeft(), QRegion(c.exposed));  // the region where it is
    EXPECT_EQ(paintedRows(probes), c.rows) << c.exposed.y() << "+" << c.exposed.height();
    // A row half in the region is drawn where the region shows it (its square is at the left edge).
    if (c.exposed.left() < 10) {
      EXPECT_EQ(image.pixelColor(5, c.exposed.top()), ProbeRow::colorFor(c.rows.front()));
    }
  }
}

TEST_F(PaintedListTest, ARowMovingIntoTheRepaintedRegionIsPaintedThereUntilItRests) {
  struct Case {
    const char* what;
    int row;
    QPoint offset;
    bool painted;
  };
  // The region is y 0 to 89. Row 500 is shifted by 499 rows to y 30. Row 4 goes from 120 to 80 and
  // overlaps it. Row 300 moves to 8900 and stays far outside.
  const Case cases[] = {
      {"from far below into the region", 500, QPoint(0, -(500 - 1) * 30), true},
      {"from just below, overlapping the region", 4, QPoint(0, -40), true},
      {"moving, but elsewhere", 300, QPoint(0, -100), false},
      {"at rest", 200, QPoint(), false},
  };
  fill(1000);
  show(300, 300);
  for (const Case& c : cases) {
    probes[size_t(c.row)]->offset = c.offset;
    // Changing the probe's offset tells the list nothing by itself, so the change is announced
    // through the model.
    model.notifyChanged(c.row);
    resetPaints(probes);
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    list.viewport()->render(&image, QPoint(), QRegion(QRect(0, 0, 300, 90)));
    EXPECT_EQ(probes[size_t(c.row)]->painted > 0, c.painted) << c.what;
    if (c.painted) {
      // Drawn where it is just now, after the rows of the region (its index is later).
      const QPoint at = list.rowRect(c.row).translated(c.offset).topLeft() + QPoint(5, 2);
      EXPECT_EQ(image.pixelColor(at), ProbeRow::colorFor(c.row)) << c.what;
    }
    // Once at rest, it is painted at its own place only.
    probes[size_t(c.row)]->offset = QPoint();
    resetPaints(probes);
    list.viewport()->render(&image, QPoint(), QRegion(QRect(0, 0, 300, 90)));
    // Rows 0 to 2 have their places in the region. None of the cases uses them, so a row back at
    // rest must not be painted here.
    EXPECT_EQ(probes[size_t(c.row)]->painted > 0, c.row < 3) << c.what;
  }
}

// A list fitted to its rows inside a page's scroll area: the page scrolls, not the list.
class PaintedListInScrollAreaTest : public PaintedListTest {
 protected:
  void place(int rows) {
    fill(rows);
    list.setFitToRows(true);
    list.setListStyle(plainStyle());
    list.setModel(&model);
    // The model and the style are set before this, because the height asked for is the sum of the
    // rows. The list gets its full height and has nothing of its own to scroll.
    list.resize(280, list.heightForWidth(280));
    area.setWidget(&list);
    area.resize(300, 300);
    area.show();
  }
  // A point of the page's viewport in the list's viewport.
  QPoint inList(QPoint onPage) const { return list.viewport()->mapFrom(area.viewport(), onPage); }
  // A scroll area deletes the widget it holds, but the list is a member of the fixture. Taking it
  // out first prevents a second deletion.
  void TearDown() override { area.takeWidget(); }

  QScrollArea area;
};

TEST_F(PaintedListInScrollAreaTest, ScrolledToTheMiddleItPaintsHitsAndNamesTheRowsOnScreen) {
  place(1000);
  ASSERT_EQ(list.height(), 1000 * 30);
  // Cuts 10 px off row 500. The view then runs from 15010 to about 15309 and ends inside row 510,
  // which makes 11 rows.
  area.verticalScrollBar()->setValue(500 * 30 + 10);
  resetPaints(probes);
  const QImage page = area.viewport()->grab().toImage();
  const std::vector<int> painted = paintedRows(probes);
  ASSERT_FALSE(painted.empty());
  EXPECT_EQ(painted.front(), 500);
  EXPECT_EQ(painted.back(), 510);
  EXPECT_EQ(page.pixelColor(5, 0), ProbeRow::colorFor(500));
  EXPECT_EQ(page.pixelColor(5, 25), ProbeRow::colorFor(501));

  EXPECT_EQ(list.visibleBand(), QRect(0, 500 * 30 + 10, list.viewport()->width(), area.viewport()->height()));
  EXPECT_EQ(list.visibleRange(), std::make_pair(500, 510));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
  ASSERT_EQ(iface->childCount(), 11);
  EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("Row 500"));

  // Hit testing follows the page's scroll: a click 25 px down the page is on row 501.
  EXPECT_EQ(list.indexAt(inList(QPoint(50, 25))), 501);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, inList(QPoint(50, 25)));
  EXPECT_EQ(list.currentIndex(), 501);
  QMouseEvent move(QEvent::MouseMove, QPointF(inList(QPoint(50, 85))), QPointF(), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &move);
  // 85 px down the page is 15095 in the list, and row 503 starts at 15090.
  EXPECT_EQ(list.hoveredIndex(), 503);

  // Scrolled out of view, nothing of it shows.
  area.widget()->move(0, -list.height() - 10);
  EXPECT_TRUE(list.visibleBand().isEmpty());
  EXPECT_EQ(list.visibleRange(), std::make_pair(-1, -1));
}

TEST_F(PaintedListInScrollAreaTest, ARowSlidingIntoThePageViewIsPainted) {
  place(1000);
  area.verticalScrollBar()->setValue(500 * 30);
  // The offset of 398 rows puts row 900 at 15060, which is 60 px down the page. Its own place at
  // 27000 is far out of view.
  probes[900]->offset = QPoint(0, -(900 - 502) * 30);  // on its way up to row 502's place
  model.notifyChanged(900);
  resetPaints(probes);
  const QImage page = area.viewport()->grab().toImage();
  EXPECT_EQ(probes[900]->painted, 1);
  EXPECT_EQ(page.pixelColor(5, 2 * 30 + 5), ProbeRow::colorFor(900));
  // Row 700 lies between the two places and is at rest, so a paint that merely widened its range
  // of rows would be caught here.
  EXPECT_EQ(probes[700]->painted, 0);
}

TEST_F(PaintedListInScrollAreaTest, ItsHeightIsKeptAndLayoutsMeasureNothingAgain) {
  place(800);
  area.viewport()->grab();
  std::vector<int> measured;
  for (const ProbeRow* r : probes) measured.push_back(r->measured);
  // Layouts may ask for the height many times. The counts are compared afterwards to show that the
  // answer came from kept heights.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.heightForWidth(280 + 2 * list.frameWidth()), 800 * 30);
  area.viewport()->grab();
  for (size_t i = 0; i < probes.size(); ++i) ASSERT_EQ(probes[i]->measured, measured[i]) << i;
}

TEST_F(PaintedListTest, RowsAddedAtTheEndKeepThePlaceTheSelectionAndTheirHeaders) {
  fill(40, {30}, {0});
  list.setStickyHeaders(true);
  show(300, 300);
  list.setCurrentIndex(25);
  list.verticalScrollBar()->setValue(20 * 30);
  std::vector<ListModel::RowPtr> more;
  for (int i = 40; i < 80; ++i) {
    auto row = std::make_unique<ProbeRow>(i, 30, i == 50);
    // Keeps the pointers in step with the model's indexes, so probes[50] below is the new header.
    probes.push_back(row.get());
    more.push_back(std::move(row));
  }
  QSignalSpy inserted(&model, &ListModel::inserted);
  model.appendRows(std::move(more));
  // The 40 rows arrive as one change, so listeners update once and not 40 times.
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(list.verticalScrollBar()->value(), 20 * 30);
  EXPECT_EQ(list.currentIndex(), 25);
  EXPECT_EQ(list.verticalScrollBar()->maximum(), 80 * 30 - 300);
  // The new section's header sticks over its rows.
  list.verticalScrollBar()->setValue(55 * 30);
  // Row 55 is at the top now and its section began at row 50, so the list must have taken in the
  // header that came with the later rows.
  frame = list.viewport()->grab().toImage();
  EXPECT_EQ(frame.pixelColor(5, 5), ProbeRow::colorFor(50));
  EXPECT_TRUE(probes[50]->lastState.stuck);
}

TEST(RowHeightCache, OffsetsAndHitsStayTrueThroughEveryChange) {
  RowHeightCache cache;
  // A plain copy of the expected state, changed by hand after each call on the cache, so the two
  // can be compared.
  std::vector<int> heights;  // what the cache should hold; 0 for unmeasured
  int estimate = 40;
  // Walks down the rows adding up heights and asks the cache for the same positions. The first and
  // the last pixel of a row must both hit it, which catches boundaries that are off by one.
  const auto check = [&](const char* step) {
    int y = 0;
    for (int i = 0; i < int(heights.size()); ++i) {
      ASSERT_EQ(cache.offsetOf(i), y) << step << " row " << i;
      const int h = heights[size_t(i)] > 0 ? heights[size_t(i)] : estimate;
      ASSERT_EQ(cache.rowAt(y), i) << step;
      ASSERT_EQ(cache.rowAt(y + h - 1), i) << step;
      y += h;
    }
    ASSERT_EQ(cache.total(), y) << step;
  };
  cache.setWidth(300);
  cache.reset(10);
  heights.assign(10, 0);
  cache.setEstimate(estimate);
  // Ten unmeasured rows at the estimate of 40. Asking for the total also makes the cache work out
  // offsets, which the next estimate must replace.
  EXPECT_EQ(cache.total(), 400);
  // An estimate set after the offsets were worked out moves them all.
  cache.setEstimate(estimate = 20);
  check("estimate");
  cache.setMeasured(3, 50);
  heights[3] = 50;
  EXPECT_EQ(cache.rowAt(0), 0);  // only the top worked out
  check("measure");
  // Inserts unmeasured rows in front of row 5, so the cache holds 13 rows and index 12 is the last
  // one.
  cache.insert(5, 3);
  heights.insert(heights.begin() + 5, 3, 0);
  check("insert");
  cache.setMeasured(12, 7);
  heights[12] = 7;
  // Takes out rows 2 to 4, among them the measured row 3, so its 50 px must go too. The row
  // measured at 7 px moves from index 12 to 9.
  cache.remove(2, 3);
  heights.erase(heights.begin() + 2, heights.begin() + 5);
  check("remove");
  EXPECT_FALSE(cache.allMeasured());
  for (int i = 0; i < cache.count(); ++i) cache.setMeasured(i, 10 + i);
  for (int i = 0; i < cache.count(); ++i) heights[size_t(i)] = 10 + i;
  EXPECT_TRUE(cache.allMeasured());
  check("all measured");
  // Puts one row back to the estimate while the others keep their measured heights.
  cache.invalidate(4);
  heights[4] = 0;
  EXPECT_FALSE(cache.allMeasured());
  check("invalidate");
  // Heights belong to a width, so a new one drops them all, and the rows fall back to the estimate
  // of 20.
  cache.setWidth(200);
  std::fill(heights.begin(), heights.end(), 0);
  check("width");
}

TEST(SmoothScrollStep, ApproachesAndLandsOnTheTarget) {
  // With no time passed there is no movement, so a repeated tick at the same moment does no harm.
  EXPECT_DOUBLE_EQ(smoothScrollStep(0, 100, Micros(0)), 0);
  const double a = smoothScrollStep(0, 100, std::chrono::milliseconds(16));
  // Continues from the first result, as a scroll does from frame to frame, and must come closer
  // without reaching the target.
  const double b = smoothScrollStep(a, 100, std::chrono::milliseconds(16));
  EXPECT_GT(a, 0);
  EXPECT_GT(b, a);
  EXPECT_LT(b, 100);
  // After a long enough step the result is the target itself and not a value close to it, so an
  // animation that compares the two can end.
  EXPECT_DOUBLE_EQ(smoothScrollStep(0, 100, std::chrono::milliseconds(400)), 100);
  EXPECT_DOUBLE_EQ(smoothScrollStep(100, 0, std::chrono::milliseconds(400)), 0);
}

}  // namespace
}  // namespace qor::ui
