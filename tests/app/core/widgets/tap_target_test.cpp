/*
 * Checks that a TapTarget behaves as a button for screen readers, for the keyboard and to the eye.
 * The targets come from make(), live in the fixture's window and add to one shared count of taps,
 * so a test can tell one press from none or two. Keyboard and focus tests call activate() first,
 * because a widget has focus only in an active window.
 */
#include "app/core/widgets/tap_target.h"

#include "app/core/theme/qor_colors.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

namespace qor {
namespace {

// An opaque child that covers its whole target, as a segment or a chip face does.
class Face : public QWidget {
 public:
  Face() { setFixedSize(120, 44); }

 protected:
  // One flat colour, so any other colour found at the edge must come from the target itself.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0x80, 0x20, 0x20)); }
};

class TapTargetTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    ThemeStateTest::SetUp();
    window.resize(300, 120);
  }
  // An untappable target gets an empty action rather than one that does nothing, as the target's
  // role depends on whether there is an action. The window owns the target.
  TapTarget* make(QString tooltip, QString label, bool tappable = true) {
    auto* target = new TapTarget(new Face, tappable ? TapTarget::Action([this] { ++taps; }) : TapTarget::Action(),
                                 std::move(tooltip), std::move(label), 8, &window);
    target->setFillsChild(true);
    target->resize(target->sizeHint());
    target->show();
    return target;
  }
  void activate() {
    window.show();
    QApplication::setActiveWindow(&window);
  }
  // Sends just a key press, straight to the widget and without a release, so a tap counted
  // afterwards came from the press. The repeat flag imitates a key being held down.
  static void key(QWidget* to, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers, QString(), repeat);
    QApplication::sendEvent(to, &press);
  }

  QWidget window;
  int taps = 0;
};

TEST_F(TapTargetTest, ATappableTargetIsAButtonWithThePressAction) {
  TapTarget* target = make(QStringLiteral("Switch to League"), QStringLiteral("League mode"));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Button);
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("League mode"));
  EXPECT_EQ(iface->childCount(), 0) << "the label stands for the child";
  QAccessibleActionInterface* actions = iface->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1);

  // Without an action: a labelled text, nothing to press.
  TapTarget* label = make({}, QStringLiteral("Label"), false);
  QAccessibleInterface* text = QAccessible::queryAccessibleInterface(label);
  EXPECT_EQ(text->role(), QAccessible::StaticText);
  EXPECT_FALSE(text->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  // Asking for the press anyway must do nothing: the count stays at the 1 left by the first
  // target.
  text->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1);

  // Without a label the child is read as it is, and a disabled target is not pressed.
  TapTarget* bare = make({}, {});
  QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(bare);
  EXPECT_EQ(plain->role(), QAccessible::Button);
  ASSERT_EQ(plain->childCount(), 1);
  // With no label to stand for it, the child itself is what a screen reader finds inside the
  // button.
  EXPECT_EQ(plain->child(0)->object(), bare->child());
  EXPECT_EQ(plain->indexOfChild(plain->child(0)), 0);
  bare->setEnabled(false);
  plain->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1);
}

TEST_F(TapTargetTest, TabReachesItAndSpaceReturnAndEnterPressItOnce) {
  TapTarget* target = make({}, QStringLiteral("Settings"));
  activate();
  EXPECT_TRUE(target->focusPolicy() & Qt::TabFocus);
  window.setFocus();
  QTest::keyClick(&window, Qt::Key_Tab);
  ASSERT_TRUE(target->hasFocus());
  // tapsAfter is the running total, not the taps of one key. Space, Return and keypad Enter take
  // it to 3. A held Return, Ctrl+Return and a letter must leave it there.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool repeat;
    int tapsAfter;
  } cases[] = {{Qt::Key_Space, Qt::NoModifier, false, 1},       {Qt::Key_Return, Qt::NoModifier, false, 2},
               {Qt::Key_Enter, Qt::KeypadModifier, false, 3},   {Qt::Key_Return, Qt::NoModifier, true, 3},
               {Qt::Key_Return, Qt::ControlModifier, false, 3}, {Qt::Key_A, Qt::NoModifier, false, 3}};
  for (const auto& c : cases) {
    key(target, c.key, c.modifiers, c.repeat);
    EXPECT_EQ(taps, c.tapsAfter) << "key " << c.key << (c.repeat ? " repeated" : "");
  }
}

TEST_F(TapTargetTest, TheFocusRingIsDrawnOverTheChildInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    SCOPED_TRACE(palette->isDark() ? "dark" : "light");
    QorColors::activate(*palette);
    TapTarget* target = make({}, QStringLiteral("Segment"));
    activate();
    target->clearFocus();  // an activated window gives its first stop the focus
    // Samples the top row at half the width, x = 60 for the 120 wide face. The child paints there
    // too, so the ring shows only if it is drawn after the child.
    auto edge = [&] {
      const QImage image = target->grab().toImage().convertToFormat(QImage::Format_RGB32);
      return QColor(image.pixel(image.width() / 2, 0));  // the middle of the top edge
    };
    EXPECT_EQ(edge(), QColor(0x80, 0x20, 0x20)) << "no ring without focus";
    target->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(target->hasFocus());
    EXPECT_EQ(edge(), QorColors::primary()) << "the ring covers the child's edge";
    test::grabToPng(target, QStringLiteral("tap-target-focus-") + (palette->isDark() ? u"dark" : u"light"));
    target->clearFocus();
    EXPECT_EQ(edge(), QColor(0x80, 0x20, 0x20));
    // Removed so that the next palette starts with a single target in the window.
    delete target;
  }
}

}  // namespace
}  // namespace qor
