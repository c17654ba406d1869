/*
 * Checks the quiet note, a panel with a title, a body and an optional action and close button. The
 * options decide which buttons exist and where the action sits, and the tests compare the
 * resulting geometry. Clicks come back through callbacks into the fixture's counters. The last
 * test follows the fade on first showing, which depends on the reduced-motion setting in force
 * when the note is shown.
 */
#include "app/core/feedback/qor_quiet_note.h"

#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

#include <memory>

namespace qor {
namespace {

class QorQuietNoteTest : public test::VirtualTimeTest {
 protected:
  // The override is global, so it is put back to none here or it would reach later tests.
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }

  std::unique_ptr<QorQuietNote> show(bool withAction, bool withClose, int width = 600) {
    // The title holds markup on purpose: it must come out as literal characters in the labels and
    // in the accessible name.
    QorQuietNote::Options options{.title = QStringLiteral("<b>Offer ended</b>"),
                                  .body = QStringLiteral("The offer ran out.")};
    if (withAction) {
      options.actionLabel = QStringLiteral("See offers");
      options.onAction = [this] { ++actions; };
    }
    // A note gets its close button by being given `onClose`; without the callback the button is
    // absent.
    if (withClose) options.onClose = [this] { ++closes; };
    auto note = std::make_unique<QorQuietNote>(std::move(options));
    note->resize(width, note->sizeHint().height());
    note->show();
    test::pumpEvents();
    return note;
  }

  int actions = 0;
  int closes = 0;
};

TEST_F(QorQuietNoteTest, ActionAndCloseArePlacedByWhatIsGiven) {
  struct Case {
    const char* name;
    bool action, close;
    bool actionUnderText;
  };
  // The action stands beside the text while it is the one button, and moves under the text once a
  // close button is there too.
  const Case cases[] = {
      {"close only", false, true, false},
      {"action only", true, false, false},
      {"both", true, true, true},
  };
  // Without motion the note has no fade to wait for before it is measured and clicked.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters belong to the fixture and would carry over from one case to the next.
    actions = closes = 0;
    auto note = show(c.action, c.close);
    auto* action = test::find<QAbstractButton>(note.get(), "quiet-note-action");
    auto* close = test::find<QAbstractButton>(note.get(), "quiet-note-close");
    EXPECT_EQ(action != nullptr, c.action);
    EXPECT_EQ(close != nullptr, c.close);
    EXPECT_EQ(note->accessibleName(), QStringLiteral("<b>Offer ended</b>. The offer ran out."));
    QLabel* body = nullptr;
    for (auto* label : note->findChildren<QLabel*>()) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      if (label->text() == QStringLiteral("The offer ran out.")) body = label;
    }
    ASSERT_TRUE(body);
    if (action) {
      EXPECT_GE(action->height(), 44);
      // `geometry()` is relative to the parent widget, so this comparison holds as long as the
      // action and the body label share a parent.
      const bool under = action->geometry().top() >= body->geometry().bottom();
      EXPECT_EQ(under, c.actionUnderText);
      if (!c.actionUnderText) {
        EXPECT_GT(action->geometry().left(), body->geometry().right());
      }
      QTest::mouseClick(action, Qt::LeftButton);
      EXPECT_EQ(actions, 1);
    }
    if (close) {
      EXPECT_GE(close->width(), 44);
      EXPECT_GE(close->height(), 44);
      EXPECT_EQ(close->toolTip(), QStringLiteral("Close"));
      QTest::mouseClick(close, Qt::LeftButton);
      EXPECT_EQ(closes, 1);
      // Closing must not run the action as well: in the case with both buttons `actions` stays at
      // the 1 from the click above.
      EXPECT_EQ(actions, c.action ? 1 : 0);
    }
  }
}

TEST_F(QorQuietNoteTest, FadesInOnceUnlessMotionIsReduced) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto still = show(true, true);
  EXPECT_EQ(still->graphicsEffect(), nullptr);

  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  auto fading = show(true, true);
  // This pointer is read again after the note is hidden and reshown, so the effect must stay
  // installed when the fade is over.
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(fading->graphicsEffect());
  ASSERT_TRUE(effect);
  EXPECT_LT(effect->opacity(), 1.0);
  // The fade has to be complete within 200 ms, not just under way.
  clock.advance(std::chrono::milliseconds(200));
  test::pumpEvents();
  EXPECT_DOUBLE_EQ(effect->opacity(), 1.0);
  fading->hide();
  fading->show();  // shown again: no second fade
  test::pumpEvents();
  EXPECT_DOUBLE_EQ(effect->opacity(), 1.0);
}

}  // namespace
}  // namespace qor
