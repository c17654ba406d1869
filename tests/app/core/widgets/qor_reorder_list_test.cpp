// The kit's reorderable list and its switch: the arrows a row offers, what
// a press reports, rows set again from an arrow's own press, and the focus
// that follows a row moved by keyboard.
#include "app/core/widgets/qor_reorder_list.h"

#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A list that follows its own arrows, as an owner does.
struct Owner {
  QWidget window;
  // The layout gives the list to the window, which deletes it, so this pointer owns nothing.
  QorReorderList* list = nullptr;
  QStringList items;
  QList<std::pair<QString, int>> moves;

  explicit Owner(QStringList start) : items(std::move(start)) {
    list = new QorReorderList(QStringLiteral("t-"), [this](const QString& id, int step) {
      moves.append({id, step});
      // Both indexes are worked out before the move: "a" at 0 with step 1 becomes move(0, 1). The
      // dead arrows at the ends keep the target within the list.
      items.move(items.indexOf(id), items.indexOf(id) + step);
      refresh();
    });
    (new QVBoxLayout(&window))->addWidget(list);
    refresh();
    window.resize(400, 400);
    window.show();
    // Keyboard focus needs an active window; without this, focusWidget() could be null in the
    // focus test.
    QApplication::setActiveWindow(&window);
    test::pumpEvents();
  }
  void refresh() {
    std::vector<QorReorderList::Row> rows;
    // Every refresh builds new content and a new switch for each row, so no widget pointer from an
    // earlier set may be used again.
    for (const QString& item : items) rows.push_back({item, new QorTextLine(item), {new QorSwitch}});
    list->setRows(std::move(rows));
  }
  // Looks the arrow up afresh on each call, because a press replaces the rows and a kept pointer
  // would dangle. The key is the list's prefix, the direction and the row's id.
  TapTarget* arrow(const QString& key) const { return test::findShown<TapTarget>(&window, key); }
};

TEST(QorReorderListTest, ArrowsReportTheirStepAndAreDeadAtTheEnds) {
  Owner owner({"a", "b", "c"});
  EXPECT_FALSE(owner.arrow("t-up-a")->isEnabled());
  EXPECT_TRUE(owner.arrow("t-down-a")->isEnabled());
  EXPECT_TRUE(owner.arrow("t-up-c")->isEnabled());
  EXPECT_FALSE(owner.arrow("t-down-c")->isEnabled());
  EXPECT_EQ(owner.arrow("t-up-b")->toolTip(), "Move up");
  EXPECT_EQ(owner.arrow("t-down-b")->toolTip(), "Move down");
  ASSERT_TRUE(test::findShown<QWidget>(&owner.window, "t-row-b"));

  // Each press replaces the rows from inside the press itself.
  QTest::mouseClick(owner.arrow("t-down-a"), Qt::LeftButton);
  test::pumpEvents();
  QTest::mouseClick(owner.arrow("t-up-c"), Qt::LeftButton);
  test::pumpEvents();
  // From a, b, c the first press gives b, a, c and the second b, c, a.
  EXPECT_EQ(owner.moves, (QList<std::pair<QString, int>>{{"a", 1}, {"c", -1}}));
  EXPECT_EQ(owner.list->ids(), (QStringList{"b", "c", "a"}));
  EXPECT_FALSE(owner.arrow("t-down-a")->isEnabled());
  EXPECT_FALSE(owner.arrow("t-up-b")->isEnabled());
  // The first refresh and the two presses built nine switches in all; only the last three may
  // remain.
  EXPECT_EQ(owner.window.findChildren<QorSwitch*>().size(), 3) << "the old rows are gone";
}

TEST(QorReorderListTest, TheFocusFollowsARowMovedByKeyboard) {
  Owner owner({"a", "b", "c"});
  owner.arrow("t-down-a")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  test::pumpEvents();
  // The order is now b, a, c, so the row's down arrow is still live and the focus stays on that
  // direction, though on a new widget.
  EXPECT_EQ(QApplication::focusWidget(), owner.arrow("t-down-a"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  test::pumpEvents();
  EXPECT_EQ(owner.list->ids(), (QStringList{"b", "c", "a"}));
  EXPECT_EQ(QApplication::focusWidget(), owner.arrow("t-up-a")) << "the dead arrow hands the focus to its twin";
}

TEST(QorSwitchTest, AClickFlipsItAndReportsTheNewPosition) {
  QWidget window;
  auto* on = new QorSwitch(&window);
  window.show();
  QSignalSpy clicked(on, &QAbstractButton::clicked);
  EXPECT_GE(on->sizeHint().height(), 44);
  EXPECT_GE(on->sizeHint().width(), 44);
  QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(2, 2));  // anywhere in its hit area
  ASSERT_EQ(clicked.size(), 1);
  // The signal carries the position after the flip, so an owner need not read the switch back.
  EXPECT_TRUE(clicked.front().front().toBool());
  EXPECT_TRUE(on->isChecked());
  on->setEnabled(false);
  QTest::mouseClick(on, Qt::LeftButton);
  EXPECT_EQ(clicked.size(), 1);
  EXPECT_TRUE(on->isChecked());
}

}  // namespace
}  // namespace qor
