/*
 * Drives the ZRL availability control against a fake backend and checks both what the widgets show
 * and what a fresh read of the board returns. The fixture's open() places a control in the window,
 * and tap() clicks it and waits until it is no longer busy, so assertions after a tap see a
 * finished write. One constructor flag picks between two looks, chips or one-tap buttons, and some
 * tests repeat the same steps over both. The shared `saved` counter goes up when the control runs
 * its callback, which tells accepted answers from refused or abandoned ones.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/core/feedback/qor_pop.h"
#include "app/features/home/home_api.h"
#include "app/features/zrl/views/zrl_availability_buttons.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonObject>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
// Declared by hand so the seam test can call it. A parameter list that differs from the
// definition's shows up only at link time.
void installZrlFeature(FeatureRegistry&);
}

namespace qor::test {
namespace {

// Rounds of the demo league's ZRL season (Harbour Flyers).
const QString kAsked = QStringLiteral("70000000-0000-4000-8000-000000000005");
// The backend turns down an answer for this round by itself, with no fault injected; the refusal
// test relies on that.
const QString kRaced = QStringLiteral("70000000-0000-4000-8000-000000000002");

class ZrlAvailabilityButtonsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("rider@demo.qorvane.test");
    openWindow(QSize(900, 400));
  }
  // Held replies are released and settled while the window still exists, so a test that stopped
  // between stalling and releasing leaves no request open.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Points `buttons` at the new control without deleting the earlier one, so tests that call it in
  // a loop delete the control themselves. The fourth constructor argument, fixed to false here, is
  // the on-dark look.
  ZrlAvailabilityButtons* open(bool oneTap, std::optional<StageAvailability> current = std::nullopt,
                               const QString& eventId = kAsked) {
    buttons = place(new ZrlAvailabilityButtons(eventId, current, oneTap, false, [this] { ++saved; }));
    settle();
    return buttons;
  }
  // The answer the backend holds for the signed-in rider.
  std::optional<StageAvailability> stored() {
    // Goes through a new API object, not the control, so it shows what was really written. It
    // looks up kAsked whatever round the control was opened on, and nullopt means either no answer
    // or no such round on the board.
    const ZrlBoard board = run(SupabaseZrlApi().board(kAsked, 1), &clock);
    for (const ZrlRound& r : board.rounds)
      if (r.eventId == kAsked) return r.myAvailability;
    return std::nullopt;
  }
  QStringList selectedChips() const {
    QStringList out;
    // The fixed key order makes the list comparable with ==. A key without a visible chip is
    // skipped, so an empty list does not prove that the chips exist.
    for (const char* key : {"zrl-in", "zrl-maybe", "zrl-out"})
      if (auto* chip = shown<QorChoiceChip>(QString::fromLatin1(key)); chip && chip->isSelected())
        out << QString::fromLatin1(key);
    return out;
  }
  QStringList checkedButtons() const {
    QStringList out;
    // The maybe button is left out: the one-tap tests read its state from its text.
    for (const char* key : {"zrl-in", "zrl-out"})
      if (auto* b = shown<QPushButton>(QString::fromLatin1(key)); b && b->isChecked()) out << QString::fromLatin1(key);
    return out;
  }
  void tap(const QString& key) {
    click(key);
    // Reads `buttons`, which must point at the live control. A failed ASSERT here leaves only
    // tap(); the calling test carries on.
    ASSERT_TRUE(waitFor([&] { return !buttons->isBusy(); }));
    settle();
  }

  ZrlAvailabilityButtons* buttons = nullptr;
  int saved = 0;
};

TEST_F(ZrlAvailabilityButtonsTest, ChipsSaveAnAnswerAndASecondTapWithdrawsIt) {
  open(false);
  EXPECT_TRUE(selectedChips().isEmpty());
  tap("zrl-out");
  EXPECT_EQ(selectedChips(), QStringList{"zrl-out"});
  EXPECT_EQ(stored(), StageAvailability::no);
  tap("zrl-in");
  EXPECT_EQ(selectedChips(), QStringList{"zrl-in"});
  EXPECT_EQ(stored(), StageAvailability::yes);
  tap("zrl-in");  // the chosen answer again: withdrawn
  EXPECT_TRUE(selectedChips().isEmpty());
  EXPECT_EQ(stored(), std::nullopt);
  // Three taps make three requests: no, yes, then null. Withdrawing is the same call with a null
  // status, and it runs the callback like any other saved answer.
  const auto sent = rpcRequests(QStringLiteral("fn_set_zrl_availability"));
  ASSERT_EQ(sent.size(), 3);
  EXPECT_TRUE(sent.last().json().toObject().value("p_status").isNull());
  EXPECT_EQ(saved, 3);
}

TEST_F(ZrlAvailabilityButtonsTest, OneTapButtonsAndTheMaybeButtonWithdrawOnTheSecondPress) {
  open(true);
  EXPECT_EQ(shown<QPushButton>("zrl-maybe")->text(), QStringLiteral("Not sure yet? Maybe"));
  EXPECT_GE(shown<QPushButton>("zrl-maybe")->height(), 44);
  tap("zrl-in");
  EXPECT_EQ(checkedButtons(), QStringList{"zrl-in"});
  tap("zrl-in");
  EXPECT_TRUE(checkedButtons().isEmpty());
  EXPECT_EQ(stored(), std::nullopt);
  tap("zrl-maybe");
  EXPECT_EQ(shown<QPushButton>("zrl-maybe")->text(), QStringLiteral("You said maybe · tap to clear"));
  EXPECT_EQ(stored(), StageAvailability::maybe);
  EXPECT_TRUE(checkedButtons().isEmpty());
  tap("zrl-maybe");
  EXPECT_EQ(shown<QPushButton>("zrl-maybe")->text(), QStringLiteral("Not sure yet? Maybe"));
  EXPECT_EQ(stored(), std::nullopt);
  tap("zrl-out");
  EXPECT_EQ(checkedButtons(), QStringList{"zrl-out"});
}

TEST_F(ZrlAvailabilityButtonsTest, TheOneTapLookIsTwoAnswerButtonsThatPopWhenTheirSelectionChanges) {
  // Pops need motion, so the machine's own setting is overridden. The override is not held by the
  // fixture, so the test clears it at the end.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  for (const bool onDark : {false, true}) {
    SCOPED_TRACE(onDark ? "on dark" : "on the page");
    buttons = place(new ZrlAvailabilityButtons(kAsked, std::nullopt, true, onDark, [this] { ++saved; }));
    settle();
    for (const char* key : {"zrl-in", "zrl-out"}) {
      auto* b = shown<QPushButton>(QString::fromLatin1(key));
      ASSERT_NE(b, nullptr) << key;
      EXPECT_NE(qobject_cast<RlAnswerButton*>(b->parentWidget()), nullptr) << key << " is the kit's answer button";
    }
    EXPECT_EQ(shown<QPushButton>("zrl-in")->text(), QStringLiteral("I can"));
    EXPECT_EQ(shown<QPushButton>("zrl-out")->text(), QStringLiteral("I can't"));
    EXPECT_FALSE(buttons->popOf(StageAvailability::yes)->isPopping()) << "nothing pops as the view appears";
    EXPECT_EQ(buttons->maybeInk(), onDark ? QColor::fromRgba(0xFFB4BCC6) : QorColors::textSecondary());

    tap("zrl-in");
    EXPECT_TRUE(buttons->popOf(StageAvailability::yes)->isPopping()) << "chosen";
    EXPECT_FALSE(buttons->popOf(StageAvailability::no)->isPopping()) << "still not chosen";
    // Lets the first pop run out. Without this step the next check on yes could pass on the pop
    // left over from choosing it, not on the one for losing its selection.
    clock.advance(std::chrono::milliseconds(500));
    settle();
    tap("zrl-out");
    EXPECT_TRUE(buttons->popOf(StageAvailability::yes)->isPopping()) << "no longer chosen";
    EXPECT_TRUE(buttons->popOf(StageAvailability::no)->isPopping()) << "chosen";
    clock.advance(std::chrono::milliseconds(500));
    settle();
    tap("zrl-maybe");
    EXPECT_EQ(buttons->maybeInk(), QorColors::legible(QorColors::warning()));
    EXPECT_TRUE(buttons->popOf(StageAvailability::no)->isPopping()) << "out is no longer chosen";
    EXPECT_FALSE(buttons->popOf(StageAvailability::yes)->isPopping());
    tap("zrl-maybe");
    EXPECT_EQ(buttons->maybeInk(), onDark ? QColor::fromRgba(0xFFB4BCC6) : QorColors::textSecondary());
    // The next pass uses the same widget keys, so the old control goes first.
    delete buttons;
    settle();
  }
  setPlatformReduceMotionForTesting(std::nullopt);
}

TEST_F(ZrlAvailabilityButtonsTest, AChipPopsWhenItsSelectionChanges) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // Starting from maybe and choosing yes changes two chips, so both pop; the no chip was
  // unselected before and after and stays still.
  open(false, StageAvailability::maybe);
  EXPECT_FALSE(buttons->popOf(StageAvailability::maybe)->isPopping());
  tap("zrl-in");
  EXPECT_TRUE(buttons->popOf(StageAvailability::yes)->isPopping());
  EXPECT_TRUE(buttons->popOf(StageAvailability::maybe)->isPopping());
  EXPECT_FALSE(buttons->popOf(StageAvailability::no)->isPopping());
  setPlatformReduceMotionForTesting(std::nullopt);
}

TEST_F(ZrlAvailabilityButtonsTest, EveryControlIsHeldWhileTheAnswerSaves) {
  for (bool oneTap : {false, true}) {
    SCOPED_TRACE(oneTap);
    open(oneTap, StageAvailability::maybe);
    backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_zrl_availability"), 1);
    // Uses click(), not tap(), because tap() waits for the control to stop being busy, which
    // cannot happen while the reply is held.
    click("zrl-out");
    ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
    for (const char* key : {"zrl-in", "zrl-maybe", "zrl-out"}) EXPECT_FALSE(enabled(QString::fromLatin1(key))) << key;
    // Calls set() directly, past the disabled buttons. It must be dropped: the answer ends as no,
    // from the click, and the two passes send two requests in total.
    buttons->set(StageAvailability::yes);  // a tap that slips through is not a second write
    // The answer shown is the stored one until the backend accepts the new one.
    EXPECT_EQ(buttons->answer(), StageAvailability::maybe);
    backend.releaseStalled();
    ASSERT_TRUE(waitFor([&] { return !buttons->isBusy(); }));
    settle();
    EXPECT_EQ(buttons->answer(), StageAvailability::no);
    for (const char* key : {"zrl-in", "zrl-maybe", "zrl-out"}) EXPECT_TRUE(enabled(QString::fromLatin1(key))) << key;
    delete buttons;
  }
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_set_zrl_availability")).size(), 2);
}

TEST_F(ZrlAvailabilityButtonsTest, ARefusedWriteKeepsTheEarlierAnswerAndSaysWhy) {
  for (bool oneTap : {false, true}) {
    SCOPED_TRACE(oneTap);
    saved = 0;
    open(oneTap, StageAvailability::yes, kRaced);
    tap("zrl-out");
    EXPECT_EQ(buttons->answer(), StageAvailability::yes);
    EXPECT_FALSE(textOf("zrl-answer-error").isEmpty());
    EXPECT_EQ(saved, 0);
    // The first refusal comes from the round itself, this one from a single injected 503. Both
    // must leave yes in place and show a message.
    backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_zrl_availability"), 503, {}, 1);
    tap("zrl-maybe");
    EXPECT_EQ(buttons->answer(), StageAvailability::yes);
    EXPECT_FALSE(textOf("zrl-answer-error").isEmpty());
    delete buttons;
  }
}

TEST_F(ZrlAvailabilityButtonsTest, AViewGoneBeforeTheReplyIsLeftAlone) {
  open(false);
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_zrl_availability"), 1);
  click("zrl-in");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The request has already reached the backend, so its reply arrives with no control left. The
  // callback must not run then, and `saved` stays 0.
  delete buttons;
  backend.releaseStalled();
  settle();
  EXPECT_EQ(saved, 0);
}

TEST_F(ZrlAvailabilityButtonsTest, TheFeatureFillsTheHomesSeam) {
  // Empty pieces clear whatever was installed before, which makes the nullptr check independent of
  // test order. The same call at the end keeps this test's factory from reaching later ones.
  installZrlHomePieces({});
  EXPECT_EQ(makeZrlAvailabilityButtons(kAsked, std::nullopt, false, false), nullptr);
  installZrlFeature(FeatureRegistry::instance());
  // This widget is never placed in the window, so the unique_ptr owns it.
  std::unique_ptr<QWidget> made(makeZrlAvailabilityButtons(kAsked, StageAvailability::maybe, true, true));
  auto* placed = qobject_cast<ZrlAvailabilityButtons*>(made.get());
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->answer(), StageAvailability::maybe);
  EXPECT_TRUE(placed->onDark());
  installZrlHomePieces({});
}

TEST_F(ZrlAvailabilityButtonsTest, RendersInBothLooksAndPalettes) {
  // Motion is reduced so that no grab catches a control halfway through a pop.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // The palette is switched before the notice goes out, so that listeners read the new colours.
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 900, 1400}) {
      window->resize(width, 400);
      open(false, StageAvailability::maybe);
      // Placed while the chips are still there, so one grab holds both looks. The width check
      // covers the chips only.
      auto* oneTap = place(new ZrlAvailabilityButtons(kAsked, StageAvailability::yes, true, false));
      settle();
      EXPECT_LE(buttons->sizeHint().width(), width);
      grabAsShown(QStringLiteral("zrl_answer_buttons_%1_%2").arg(width).arg(tone));
      delete oneTap;
      delete buttons;
    }
  }
  setPlatformReduceMotionForTesting(std::nullopt);
  QorColors::activate(QorPalette::dark());
  qorThemeChanges().notify();
}

}  // namespace
}  // namespace qor::test
