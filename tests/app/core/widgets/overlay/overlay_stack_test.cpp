/*
 * Stacks modal layers over a routed page and checks which of them a dismissal reaches and what may
 * stop it. A dismissal goes through a user's gesture or QorModal::dismiss, and it can be refused
 * by a hold or put off by a question about unsaved changes, while close() is the content's own way
 * out. The helpers of the fixture act as the user would and then let events and virtual time run,
 * so a test reads a settled state. The last test turns motion on and steps the clock itself to
 * look at layers half way in or out.
 */
#include "app/core/widgets/overlay/overlay_stack.h"

#include "app/core/widgets/overlay/write_in_flight.h"

#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/shell/app_shell.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

namespace qor {
namespace {

using namespace std::chrono_literals;

// The app's router in a 400 px window (compact: adaptive sheets are bottom
// sheets), on virtual time, with motion reduced unless a test turns it on.
class OverlayStackTest : public test::AppRouterFixture {
 protected:
  // The clock and the reduced motion are set before the window is built, so its first page already
  // runs under both. The start location is read after settling, because the tests compare it with
  // where the router stands later, to show that a dismissal did not move the page.
  void SetUp() override {
    AppRouterFixture::SetUp();
    clock.install();
    AppShell::setStartServicesForTesting(false);
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    makeRouter(QStringLiteral("/calendar"));
    window = std::make_unique<test::RouterWindow>(router.get(), QSize(400, 700));
    settle();
    start = router->currentLocation();
  }
  // The window goes first because it was built on a plain pointer to the fixture's router. The
  // settings replaced in SetUp are global, so they are put back here or the next test would
  // inherit them.
  void TearDown() override {
    window.reset();
    AppShell::setStartServicesForTesting(true);
    setPlatformReduceMotionForTesting(std::nullopt);
    AppRouterFixture::TearDown();
    setClockForTesting(nullptr);
  }
  // Work done by one event or timer can queue more, so events and clock take turns three times.
  // That moves virtual time by 3 ms only, and the last pump delivers what the final step posted.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      test::pumpEvents();
      clock.advance(1ms);
    }
    test::pumpEvents();
  }
  QWidget* top() const { return window->top.get(); }
  // The content is a single button whose object name is the given name, which lets a test find it
  // and check that it got the focus. The same small anchor is passed whatever the kind.
  QorModal* open(QorModal::Kind kind, const QString& name) {
    QorModal::Options options;
    options.kind = kind;
    options.anchor = QRect(20, 20, 1, 1);
    return QorModal::open(
        top(),
        [name](QorModal&) -> QWidget* {
          auto* button = new QPushButton(name);
          button->setObjectName(name);
          return button;
        },
        options);
  }
  // An adaptive sheet holding a form with two guards, both dirty unless told.
  AdaptiveSheet* formSheet(bool dirty, std::optional<std::optional<QVariant>>* done) {
    // The two levels of done tell different things: the outer one stays empty while the sheet is
    // open, and the inner one is empty when the sheet closed without an answer. A caller's
    // variable must outlive the sheet, since the callback writes through the pointer.
    AdaptiveSheetOptions options;
    options.title = QStringLiteral("Race plan");
    return AdaptiveSheet::show(
        top(),
        [dirty](AdaptiveSheet*) -> QWidget* {
          auto* form = new QWidget;
          auto* column = new QVBoxLayout(form);
          for (int i = 0; i < 2; ++i) {
            auto* guard = new UnsavedChangesGuard(new QLabel(QStringLiteral("Field")));
            guard->setDirty(dirty);
            column->addWidget(guard);
          }
          form->setMinimumHeight(200);
          return form;
        },
        options, [done](std::optional<QVariant> value) { *done = value; });
  }
  // The "Discard unsaved changes?" questions on screen.
  int questions() const {
    // A question is counted by its visible Keep button. A hidden button does not count, as a
    // closed question may stay in the widget tree until it is deleted.
    int n = 0;
    for (QPushButton* b : top()->findChildren<QPushButton*>(QStringLiteral("unsaved-keep")))
      if (b->isVisible()) ++n;
    return n;
  }
  void answer(const char* key) {
    // Only the first visible match is clicked, and the method returns straight after settling: the
    // click can delete the question, which would leave the remaining pointers of this list
    // dangling. With no match the test is marked as failed but goes on.
    for (QPushButton* b : top()->findChildren<QPushButton*>(QString::fromLatin1(key)))
      if (b->isVisible()) {
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        return;
      }
    ADD_FAILURE() << "no " << key;
  }
  void pressEscape() {
    // The key goes where a real one would, to the widget with the focus, and to the window if
    // nothing has it. A test can therefore choose where Escape starts by moving the focus first.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : top(), Qt::Key_Escape);
    settle();
  }
  void dragDown(QorModal* sheet, int by) {
    // The grip lies in the middle of the panel, 6 px under its top edge, in the coordinates of the
    // sheet. A panel 400 px wide with its corner at (0, 400) is gripped at (200, 406).
    const QPoint grip = sheet->panel()->geometry().topLeft() + QPoint(sheet->panel()->width() / 2, 6);
    QTest::mousePress(sheet, Qt::LeftButton, {}, grip);
    // A move during a drag has no button as its cause but the left one among those held down, so
    // the event is built by hand with both values. Press, move and release all go to the sheet,
    // not to its panel.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, by)),
                     sheet->mapToGlobal(QPointF(grip + QPoint(0, by))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &move);
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, grip + QPoint(0, by));
    settle();
  }
  // Every way a user dismisses a layer.
  enum class Way { escape, back, barrier, closeButton, drag };
  // Each way ends by settling, so the caller can check the outcome at once. The close button
  // exists on adaptive sheets only, so that way must not be used with layers from open().
  void dismiss(QorModal* layer, Way way) {
    switch (way) {
      case Way::escape:
        return pressEscape();
      case Way::back:
        EXPECT_TRUE(router->handleBack()) << "Back is taken by the layer, not the page";
        return settle();
      case Way::barrier:
        // The point is close to the layer's top left corner, which a bottom sheet's panel leaves
        // free, so the click meets the barrier.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));
        return settle();
      case Way::closeButton:
        QTest::mouseClick(test::find(layer, QStringLiteral("adaptive-sheet-close")), Qt::LeftButton);
        return settle();
      case Way::drag:
        // The pull is half the panel's height, so it grows with the content: a panel of 300 px is
        // dragged down by 150.
        return dragDown(layer, layer->panel()->height() / 2);
    }
  }

  VirtualClock clock;
  std::unique_ptr<test::RouterWindow> window;
  QString start;
};

// Three layers of different kinds are opened and then taken away from the top, two by Escape and
// the last by Back. After each step the whole list is compared, so a layer closed out of turn
// would show.
TEST_F(OverlayStackTest, EscapeAndBackCloseTheTopmostLayerOnly) {
  QorModal* drawer = open(QorModal::Kind::drawer, QStringLiteral("in-drawer"));
  // Becomes null when the drawer is deleted, which the last check of the test relies on; a plain
  // pointer could not tell.
  QPointer<QorModal> gone(drawer);
  QorModal* menu = open(QorModal::Kind::popover, QStringLiteral("in-menu"));
  QorModal* about = open(QorModal::Kind::dialog, QStringLiteral("in-about"));
  OverlayStack* stack = OverlayStack::find(top());
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->parent(), top()) << "the window owns its stack";
  // The list runs from the bottom layer to the top one, in the order of opening.
  EXPECT_EQ(stack->layers(), (QList<QorModal*>{drawer, menu, about}));
  EXPECT_EQ(QorModal::topmost(top()), about);
  EXPECT_EQ(QApplication::focusWidget(), test::find(about, QStringLiteral("in-about")));

  // Escape is the key that closes: Alt+Left, the platform Back key and the
  // mouse's Back button do not.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Back);
  QTest::mouseClick(about, Qt::BackButton, Qt::NoModifier, QPoint(2, 2));
  settle();
  EXPECT_EQ(stack->layers(), (QList<QorModal*>{drawer, menu, about}));

  pressEscape();
  EXPECT_EQ(stack->layers(), (QList<QorModal*>{drawer, menu})) << "only the dialog on top went";
  EXPECT_EQ(QorModal::topmost(top()), menu);

  // Focus strayed to the page under the layers: Escape still closes the topmost layer, not the page.
  QWidget* page = test::shownPage(*router, top(), QStringLiteral("unregistered-screen"));
  ASSERT_NE(page, nullptr);
  page->setFocusPolicy(Qt::StrongFocus);
  // pressEscape sends its key to the focused widget, so from here on Escape starts at the page and
  // not inside a layer.
  page->setFocus();
  // There too, Alt+Left, the Back key and the mouse's Back button close no
  // layer and pop no page.
  QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
  QTest::keyClick(page, Qt::Key_Back);
  QTest::mouseClick(page, Qt::BackButton, Qt::NoModifier, QPoint(2, 2));
  settle();
  EXPECT_EQ(stack->layers(), (QList<QorModal*>{drawer, menu}));
  EXPECT_EQ(router->currentLocation(), start);
  pressEscape();
  EXPECT_EQ(stack->layers(), QList<QorModal*>{drawer});

  // The return value says only that Back was taken. The empty stack and the unchanged location
  // below show that the drawer took it.
  EXPECT_TRUE(router->handleBack());
  settle();
  EXPECT_TRUE(stack->layers().isEmpty());
  EXPECT_EQ(router->currentLocation(), start) << "the page stayed: Back went to the layers";
  EXPECT_EQ(gone.data(), nullptr) << "a closed layer deletes itself";
}

TEST_F(OverlayStackTest, AHeldLayerIgnoresEveryDismissalUntilReleased) {
  std::optional<std::optional<QVariant>> done;
  AdaptiveSheet* sheet = formSheet(false, &done);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->isBottomSheet());
  auto* closeButton = test::find(sheet, QStringLiteral("adaptive-sheet-close"));
  {
    // The hold is asked for through a widget deep in the content, and it still holds the sheet
    // around it. It lasts until the end of this block, where its destructor releases the sheet.
    OverlayHold hold = OverlayHold::of(test::find(sheet, QStringLiteral("unsaved-changes-guard")));
    ASSERT_TRUE(hold.isHolding());
    EXPECT_TRUE(sheet->isHeld());
    EXPECT_FALSE(closeButton->isEnabled()) << "the close button shows it cannot close now";
    // The close button is left out here because it is disabled while the sheet is held, and a
    // click on it would prove nothing. The call after the loop sends the same dismissal directly.
    for (Way way : {Way::escape, Way::back, Way::barrier, Way::drag}) {
      dismiss(sheet, way);
      EXPECT_FALSE(done.has_value()) << int(way);
      EXPECT_EQ(QorModal::topmost(top()), sheet) << int(way);
    }
    sheet->dismiss(QorModal::DismissBy::closeButton);
    EXPECT_FALSE(done.has_value());
    EXPECT_EQ(router->currentLocation(), start);
  }
  EXPECT_FALSE(sheet->isHeld());
  EXPECT_TRUE(closeButton->isEnabled());
  pressEscape();
  ASSERT_TRUE(done.has_value()) << "released, Escape closes it";
  // The sheet has closed, but by a dismissal, so the inner value is empty.
  EXPECT_FALSE(done->has_value());

  // The content's own answer is never held: a write reports its outcome.
  std::optional<std::optional<QVariant>> answer;
  // A coroutine lambda reads its captures through the lambda object, so ask has to live until the
  // dialog has answered. As a local of the test it does.
  auto ask = [&]() -> QCoro::Task<> {
    QorModal::Builder builder = [](QorModal&) { return new QLabel("Signing"); };
    answer = co_await showQorDialog(top(), std::move(builder));
  };
  startDetached(ask());
  QorModal* dialog = QorModal::topmost(top());
  // This hold is still in place when close() is called below. Escape is refused under it while
  // close() with a value goes through, which is the difference being tested.
  OverlayHold hold(dialog);
  pressEscape();
  EXPECT_FALSE(answer.has_value());
  dialog->close(QVariant(QStringLiteral("signed")));
  settle();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->value().toString(), QStringLiteral("signed"));
}

// Runs one write per way of leaving the scope of WriteInFlight and compares what is left behind.
// In every case the hold on the dialog has to be gone; the busy flag and the Send button depend on
// the way out.
TEST_F(OverlayStackTest, AWriteInFlightRestoresTheSheetOnEveryWayOut) {
  enum class Exit { failed, returned, threw, succeeded, sheetGone };
  struct Case {
    Exit exit;
    // The value left in the flag once the write is over. True means nobody cleared it: after a
    // success on purpose, and with a deleted sheet because it may no longer be touched.
    bool busyAfter;
    bool sendEnabledAfter;
  };
  const Case cases[] = {
      {Exit::failed, false, true},
      {Exit::returned, false, true},
      {Exit::threw, false, true},
      // Nothing can be sent twice before the sheet closes or shows what was written.
      {Exit::succeeded, true, false},
      // The flag of a sheet that went is not written.
      {Exit::sheetGone, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.exit));
    QorModal* dialog = open(QorModal::Kind::dialog, QStringLiteral("writing"));
    QWidget* content = test::find(dialog, QStringLiteral("writing"));
    ASSERT_NE(content, nullptr);
    // The sheet is a child of the content, so it can be deleted while the dialog stays open. The
    // guarded pointer turns null then, and the checks after the write depend on that.
    QPointer<QWidget> sheet = new QWidget(content);
    auto* send = new QPushButton(QStringLiteral("Send"), sheet);
    auto* alreadyOff = new QPushButton(QStringLiteral("Clear"), sheet);
    // Switched off before the write starts, so that a restore which simply enabled all the
    // controls it was given would be caught.
    alreadyOff->setEnabled(false);
    // Declared outside the try block, as it is read after WriteInFlight has been destroyed.
    bool busy = false;
    try {
      // Leaving the try block destroys this object, also when an exception passes through. The
      // returned case calls nothing on it and so tests the destructor alone.
      WriteInFlight write(sheet, &busy, {send, alreadyOff});
      EXPECT_TRUE(busy);
      EXPECT_TRUE(dialog->isHeld());
      EXPECT_FALSE(send->isEnabled());
      pressEscape();
      EXPECT_EQ(QorModal::topmost(top()), dialog) << "no dismissal while it sends";
      if (c.exit == Exit::failed) write.end();
      if (c.exit == Exit::succeeded) write.succeeded();
      if (c.exit == Exit::threw) throw std::runtime_error("refused");
      // Takes both buttons along, as they are children of the sheet. They may be read afterwards
      // only if the sheet is still there.
      if (c.exit == Exit::sheetGone) delete sheet.data();
      // These two calls let go of the dialog at once. The other ways out do so only when the scope
      // ends, so they are checked after it.
      if (c.exit == Exit::failed || c.exit == Exit::succeeded) {
        EXPECT_FALSE(dialog->isHeld());
      }
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(dialog->isHeld());
    EXPECT_EQ(busy, c.busyAfter);
    if (sheet) {
      EXPECT_EQ(send->isEnabled(), c.sendEnabledAfter);
      EXPECT_FALSE(alreadyOff->isEnabled()) << "a control that was off stays off";
    }
    dialog->close();
    settle();
  }
}

// Each way is used twice on the same sheet, first answered with Keep and then with Discard. The
// second round shows that keeping the form leaves its guards ready to ask again.
TEST_F(OverlayStackTest, EveryClosePathAsksTheGuardsOnce) {
  for (Way way : {Way::escape, Way::back, Way::barrier, Way::closeButton, Way::drag}) {
    SCOPED_TRACE(int(way));
    std::optional<std::optional<QVariant>> done;
    AdaptiveSheet* sheet = formSheet(true, &done);
    ASSERT_NE(sheet, nullptr);
    dismiss(sheet, way);
    EXPECT_EQ(questions(), 1) << "two dirty guards, one question";
    answer("unsaved-keep");
    EXPECT_EQ(questions(), 0);
    EXPECT_FALSE(done.has_value()) << "Keep editing keeps the sheet";
    EXPECT_EQ(QorModal::topmost(top()), sheet);
    dismiss(sheet, way);
    EXPECT_EQ(questions(), 1);
    answer("unsaved-discard");
    ASSERT_TRUE(done.has_value()) << "Discard lets it go";
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(router->currentLocation(), start) << "the page under the sheet stayed";
  }

  // A clean form closes at once; a sheet of the other kind asks the same way.
  std::optional<std::optional<QVariant>> done;
  formSheet(false, &done);
  pressEscape();
  EXPECT_TRUE(done.has_value());
  EXPECT_EQ(questions(), 0);
  std::optional<std::optional<QVariant>> answered;
  auto ask = [&]() -> QCoro::Task<> {
    QorModal::Builder builder = [](QorModal&) -> QWidget* {
      auto* guard = new UnsavedChangesGuard(new QLabel(QStringLiteral("Note")));
      guard->setDirty(true);
      return guard;
    };
    answered = co_await showQorSheet(top(), std::move(builder));
  };
  startDetached(ask());
  QTest::mouseClick(QorModal::topmost(top()), Qt::LeftButton, {}, QPoint(4, 4));
  settle();
  EXPECT_EQ(questions(), 1);
  pressEscape();  // Escape on the question closes the question only: "Keep editing"
  EXPECT_EQ(questions(), 0);
  EXPECT_FALSE(answered.has_value());
  ASSERT_NE(QorModal::topmost(top()), nullptr);
  // Calling close() takes the sheet away with no question, although its guard is still dirty: the
  // guards are asked on dismissals.
  QorModal::topmost(top())->close();
  settle();
  EXPECT_TRUE(answered.has_value());
}

TEST_F(OverlayStackTest, LayersComeAndGoOnTheTicker) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  std::optional<std::optional<QVariant>> done;
  AdaptiveSheet* sheet = formSheet(false, &done);
  ASSERT_NE(sheet, nullptr);
  EXPECT_LT(sheet->shown(), 1.0);
  // The y of the panel at rest, standing on the bottom edge: in a window 700 px high, a panel of
  // 300 px rests at 400. A larger y means it is still lower down.
  const int restTop = top()->height() - sheet->panel()->sizeHint().height();
  clock.advance(100ms);
  EXPECT_GT(sheet->shown(), 0.0);
  EXPECT_GT(sheet->panel()->y(), restTop) << "still rising from the bottom edge";
  // Together with the step before, 260 ms have passed, just over the 250 ms of the entrance. On
  // the way out, 100 ms is too short and 160 ms is enough for 150.
  clock.advance(160ms);
  EXPECT_DOUBLE_EQ(sheet->shown(), 1.0) << "in over 250 ms";
  sheet->close();
  clock.advance(100ms);
  EXPECT_FALSE(done.has_value()) << "still leaving";
  clock.advance(60ms);
  EXPECT_TRUE(done.has_value()) << "out over 150 ms";

  QorModal* drawer = open(QorModal::Kind::drawer, QStringLiteral("in-drawer"));
  clock.advance(100ms);
  // The window is 400 px wide and the drawer 280, so its resting x is 120. A larger x means part
  // of it is still beyond the right edge.
  EXPECT_GT(drawer->panel()->x(), top()->width() - 280) << "the drawer comes in from the end edge";
  clock.advance(200ms);
  EXPECT_EQ(drawer->panel()->geometry(), QRect(top()->width() - 280, 0, 280, top()->height()));
  drawer->close();
  clock.advance(200ms);
  settle();

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  QorModal* still = open(QorModal::Kind::dialog, QStringLiteral("still"));
  EXPECT_DOUBLE_EQ(still->shown(), 1.0) << "reduce motion shows the end state at once";
  still->close();
  // Nothing has moved the clock or pumped events since close(), so with reduced motion the layer
  // leaves the stack within the call.
  EXPECT_EQ(QorModal::topmost(top()), nullptr);
}

}  // namespace
}  // namespace qor
