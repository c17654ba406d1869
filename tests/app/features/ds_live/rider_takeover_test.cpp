// The call takeover of the rider's live view: which keys answer, what the
// card shows, when its entry replays, and that one tap is one answer.
#include "app/features/ds_live/views/rider_takeover.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// The id tells one call from another: the entry tests below reuse "c1" for a rebuild and take "c2"
// for a new call.
RaceCallEvent callOf(const QString& id, const QString& word, const QString& text) {
  RaceCallEvent e;
  e.id = id;
  e.call = word;
  e.text = text;
  e.byName = QStringLiteral("Mara");
  e.byRole = QStringLiteral("ds");
  return e;
}

TEST(RiderAnswerKeys, OnlyAPlainPressOfROrNAnswers) {
  // Shift is let through, while Control, Meta, Alt and a key held down until it repeats give no
  // answer. Y and Return are in the list to show that neither confirms a call.
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    bool repeat;
    std::optional<RaceCallAnswer> answer;
  } cases[] = {
      {Qt::Key_R, Qt::NoModifier, false, RaceCallAnswer::roger},
      {Qt::Key_N, Qt::NoModifier, false, RaceCallAnswer::negative},
      {Qt::Key_R, Qt::ShiftModifier, false, RaceCallAnswer::roger},
      {Qt::Key_R, Qt::NoModifier, true, std::nullopt},
      {Qt::Key_N, Qt::ControlModifier, false, std::nullopt},
      {Qt::Key_R, Qt::MetaModifier, false, std::nullopt},
      {Qt::Key_N, Qt::AltModifier, false, std::nullopt},
      {Qt::Key_Y, Qt::NoModifier, false, std::nullopt},
      {Qt::Key_Return, Qt::NoModifier, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString(), c.repeat);
    EXPECT_EQ(riderAnswerForKey(press), c.answer) << c.key << " " << int(c.mods) << " " << c.repeat;
  }
  // The release of an accepted key gives nothing, so pressing and letting go is one answer, not
  // two.
  const QKeyEvent release(QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier);
  EXPECT_EQ(riderAnswerForKey(release), std::nullopt);
}

TEST(RiderTakeoverText, TheHeadlineIsTheTextAfterTheLastDash) {
  EXPECT_EQ(takeoverHeadline(QStringLiteral("GO — Tove")), QStringLiteral("Tove"));
  // With two dashes only the part after the last is kept; a text without one stays whole.
  EXPECT_EQ(takeoverHeadline(QStringLiteral("GO — Tove — attack now")), QStringLiteral("attack now"));
  EXPECT_EQ(takeoverHeadline(QStringLiteral("Everybody easy")), QStringLiteral("Everybody easy"));
  EXPECT_EQ(takeoverHeadline(QStringLiteral("a-b")), QStringLiteral("a-b")) << "only the spaced long dash splits";
}

// The entry value runs from 0 to 1. The fade ends at 0.3, and 360 ms / 0.3 makes the whole entry
// 1200 ms. Two pulses of 0.35 each, or 420 ms, fill the rest: 0.3 + 2 x 0.35 = 1.
TEST(RiderTakeoverMotion, TheEntryFadesInOverItsFirst360MsAndGlowsTwice) {
  EXPECT_EQ(Takeover::appearAt(0), 0);
  EXPECT_EQ(Takeover::appearAt(0.3), 1);
  EXPECT_GT(Takeover::appearAt(0.1), 0.5) << "decelerating: most of it early";
  EXPECT_EQ(Takeover::glowAt(0.3), 0);
  // Each pulse starts bright and falls in a straight line: 0.01 into it the glow is about 0.97,
  // and 0.34 into it about 0.03. The second starts at 0.65, so 0.66 is back at 0.97. At exactly
  // 0.3 there is no glow yet.
  EXPECT_NEAR(Takeover::glowAt(0.31), 1 - 0.01 / 0.35, 1e-9);
  EXPECT_NEAR(Takeover::glowAt(0.64), 1 - 0.34 / 0.35, 1e-9) << "the first pulse fades out";
  EXPECT_NEAR(Takeover::glowAt(0.66), 1 - 0.01 / 0.35, 1e-6) << "the second flares again";
  EXPECT_EQ(Takeover::glowAt(1.0), 0);
}

class RiderTakeoverTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // Set to false outright, so the setting of the machine that runs the tests cannot switch the
    // animations off.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
  }
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    QorColors::activate(QorPalette::dark());
  }
  QPushButton* button(const char* key) { return card.findChild<QPushButton*>(QString::fromLatin1(key)); }

  QList<RaceCallAnswer> answers;
  // The card is built with the fixture, before SetUp sets the motion override, so the tests rely
  // on the card heeding the setting when a call is set. It stands after `answers`, which its
  // callback fills.
  Takeover card{[this](RaceCallAnswer a) { answers.append(a); }, false};
};

TEST_F(RiderTakeoverTest, ANewCallEntersAndGrowsTheSameCallDoesNotReplay) {
  card.resize(480, 10);
  EXPECT_EQ(card.sizeHint().height(), 0) << "nothing without a call";
  card.setCall(callOf("c1", "go", "GO — Tove"));
  EXPECT_EQ(card.entryValue(), 0);
  clock.advance(milliseconds(600));
  // 600 ms of 1200 is half way. The tolerance of 0.03 allows 36 ms either way.
  EXPECT_NEAR(card.entryValue(), 0.5, 0.03);
  const int full = card.sizeHint().height();
  EXPECT_GT(full, 150) << "grown to its full height within 250 ms";

  card.setCall(callOf("c1", "go", "GO — Tove"));
  EXPECT_NEAR(card.entryValue(), 0.5, 0.03) << "a rebuild with the same call does not replay";
  // A new id restarts the entry but not the growth: the card is already open and keeps its height.
  card.setCall(callOf("c2", "easy", "EASY — Tove"));
  EXPECT_EQ(card.entryValue(), 0) << "a second call replays the entry";
  EXPECT_EQ(card.sizeHint().height(), full) << "no resize between two calls";

  // 1300 ms is past the 1200 ms entry, so the card is at rest when the call is taken away.
  clock.advance(milliseconds(1300));
  card.setCall(std::nullopt);
  EXPECT_EQ(card.sizeHint().height(), full) << "it shrinks from where it was";
  clock.advance(milliseconds(300));
  EXPECT_EQ(card.sizeHint().height(), 0);
}

TEST_F(RiderTakeoverTest, WithMotionReducedTheCardShowsAtOnceWithoutGlow) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  card.setCall(callOf("c1", "go", "GO — Tove"));
  EXPECT_EQ(card.entryValue(), 1);
  // The entry value jumps straight to 1, where the glow is 0, so the value alone already rules the
  // glow out.
  EXPECT_EQ(Takeover::glowAt(card.entryValue()), 0);
  EXPECT_GT(card.sizeHint().height(), 150);
  card.setCall(std::nullopt);
  EXPECT_EQ(card.sizeHint().height(), 0);
}

TEST_F(RiderTakeoverTest, EveryTapIsAnAnswerAndTheButtonsStayEnabled) {
  card.resize(480, 300);
  card.show();
  const RaceCallEvent call = callOf("c1", "go", "GO — Tove");
  card.setCall(call);
  clock.advance(milliseconds(1300));
  QTest::mouseClick(button("hud-roger"), Qt::LeftButton);
  EXPECT_TRUE(button("hud-roger")->isEnabled()) << "no hold while the answer is on its way";
  EXPECT_TRUE(button("hud-negative")->isEnabled());
  QTest::mouseClick(button("hud-roger"), Qt::LeftButton);
  QTest::mouseClick(button("hud-negative"), Qt::LeftButton);
  // The card passes on each tap in order and does not choose between them; which answer counts is
  // left to the receiver of the callback.
  EXPECT_EQ(answers, QList<RaceCallAnswer>({RaceCallAnswer::roger, RaceCallAnswer::roger, RaceCallAnswer::negative}));

  // The clock is not moved after this, so the card has not yet shrunk when the button is clicked.
  // A late tap must still not answer a call that is gone.
  card.setCall(std::nullopt);
  QTest::mouseClick(button("hud-roger"), Qt::LeftButton);
  EXPECT_EQ(answers.size(), 3) << "no call, no answer";
}

TEST_F(RiderTakeoverTest, TheGlowReachesIntoTheViewAroundTheCard) {
  QWidget view;
  view.resize(640, 300);
  // The view owns the takeover as its child and deletes it.
  auto* t = new Takeover([](RaceCallAnswer) {}, false, &view);
  t->setGeometry(40, 40, 560, 220);
  view.show();
  t->setCall(callOf("c1", "go", "GO — Tove"));
  // 430 of 1200 ms is about 0.358, which is 0.058 into the first pulse: the glow is 1 - 0.058 /
  // 0.35, or about 0.83.
  clock.advance(milliseconds(430));  // inside the first pulse
  ASSERT_GT(Takeover::glowAt(t->entryValue()), 0.5);
  const QImage shot = view.grab().toImage();
  grabAsShownToPng(&view, QStringLiteral("takeover_glow"));
  // The card's left edge is at x = 40, so this point lies 10 pixels outside it, at a height within
  // the card's. Painting kept to the card's own rectangle would leave the background colour here.
  const QColor outside = shot.pixelColor(30, 150);
  EXPECT_GT(outside.blue(), view.palette().window().color().blue()) << "the accent glow shows left of the card";
}

TEST_F(RiderTakeoverTest, RendersInBothPalettesAndBothForms) {
  // Reduced motion gives the card its full height as soon as the call is set, so the pictures need
  // no clock.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  for (const bool dark : {true, false}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const bool compact : {false, true}) {
      Takeover t([](RaceCallAnswer) {}, compact);
      t.setCall(callOf("c1", "lead_out", "LEAD OUT — Tove, start the lead-out for the sprinter"));
      for (const int width : {360, 600, 900}) {
        // The height is asked for before the new width applies and compared with the hint again
        // after it, so the check below holds only while the hint is the same at both widths.
        t.resize(width, t.sizeHint().height());
        const QImage shot = t.grab().toImage();
        EXPECT_EQ(shot.height(), t.sizeHint().height());
        grabAsShownToPng(&t, QStringLiteral("takeover_%1_%2_%3")
                                 .arg(compact ? "compact" : "full")
                                 .arg(width)
                                 .arg(dark ? "dark" : "light"));
      }
    }
  }
}

}  // namespace
}  // namespace qor::test
