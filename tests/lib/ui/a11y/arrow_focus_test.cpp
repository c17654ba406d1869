/*
 * Checks moveFocusWithArrows() by sending real key clicks and comparing the object name of the
 * widget that ends up with focus. The fixture builds six named rows, of which a, b and c are meant
 * to be stops, and installs a vertical group on them. Focus is application-wide state, so each
 * press starts where the last one ended.
 */
#include "lib/ui/a11y/arrow_focus.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
namespace {

// A window with a field outside the group, then a group of rows: plain
// focusable widgets (they leave the arrows to their parent, as painted
// rows do), one disabled, one hidden, one without Tab focus.
class ArrowFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    outside = new QLineEdit(&window);
    layout->addWidget(outside);
    group = new QWidget(&window);
    layout->addWidget(group);
    auto* rows = new QVBoxLayout(group);
    for (const char* name : {"a", "disabled", "b", "hidden", "click-only", "c"}) {
      auto* row = new QWidget(group);
      row->setObjectName(QString::fromLatin1(name));
      row->setFocusPolicy(Qt::TabFocus);
      row->setMinimumHeight(20);
      rows->addWidget(row);
    }
    row("disabled")->setEnabled(false);
    row("hidden")->hide();
    row("click-only")->setFocusPolicy(Qt::ClickFocus);
    moveFocusWithArrows(group);
    window.show();
    // Key clicks go to QApplication::focusWidget(), which needs an active window.
    QApplication::setActiveWindow(&window);
  }
  // Gives null for an unknown name, and callers use the result unchecked.
  QWidget* row(const char* name) const { return group->findChild<QWidget*>(QString::fromLatin1(name)); }
  QString focused() const {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
  }
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Some widget must hold focus before this is called. A row ignores the key, so Qt passes it up
    // to the group.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
  }

  QWidget window;
  QLineEdit* outside = nullptr;
  QWidget* group = nullptr;
};

TEST_F(ArrowFocusTest, ArrowsWalkTheGroupsTabStopsAndWrap) {
  row("a")->setFocus(Qt::PopupFocusReason);
  ASSERT_EQ(focused(), QStringLiteral("a"));
  // The steps form one chain: Down goes a, b, c and wraps to a, then Up wraps back to c. Left is
  // last and must leave focus on c, as the group is vertical.
  const struct {
    int key;
    const char* to;
  } steps[] = {{Qt::Key_Down, "b"}, {Qt::Key_Down, "c"}, {Qt::Key_Down, "a"}, {Qt::Key_Up, "c"},
               {Qt::Key_Up, "b"},   {Qt::Key_Home, "a"}, {Qt::Key_End, "c"},  {Qt::Key_Left, "c"}};
  for (const auto& step : steps) {
    press(step.key);
    EXPECT_EQ(focused(), QString::fromLatin1(step.to)) << "after key " << step.key;
  }
  // With a modifier the key is not the group's.
  press(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(focused(), QStringLiteral("c"));
}

TEST_F(ArrowFocusTest, AHorizontalGroupTakesLeftAndRightAndAFieldOutsideKeepsItsArrows) {
  // SetUp already made the group vertical, so this second call must change its direction, not add
  // a second listener. Down then does nothing on b.
  moveFocusWithArrows(group, Qt::Horizontal);
  row("b")->setFocus();
  press(Qt::Key_Right);
  EXPECT_EQ(focused(), QStringLiteral("c"));
  press(Qt::Key_Left);
  EXPECT_EQ(focused(), QStringLiteral("b"));
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("b"));
  EXPECT_EQ(group->findChildren<QObject*>(QStringLiteral("arrow-focus")).size(), 1) << "one listener a group";

  outside->setFocus();
  press(Qt::Key_Down);
  press(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), outside);
}

}  // namespace
}  // namespace qor
