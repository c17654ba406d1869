/*
 * Checks the result reveal from its rules up to the whole sequence over a window. The plain tests
 * cover time cells, team colours, announcements and the look of single widgets, mostly with the
 * one stage result built by stage(). The gate tests put a ResultRevealGate in a window and step a
 * test clock by hand: the gate claims the result's key in the ledger, lays an overlay over the
 * window, plays for 2200 ms, waits 1600 ms and fades for 250 ms. Clicks and keys cut the playing
 * short, and a key already claimed keeps the overlay from coming up at all.
 */
#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/broadcast/classification_reveal.h"
#include "app/core/feedback/broadcast/classification_row.h"
#include "app/core/feedback/broadcast/lower_third.h"
#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/broadcast/result_reveal_gate.h"
#include "app/core/feedback/broadcast/reveal_overlay.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/qor_tick.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"

#include "lib/ui/a11y/live_region.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/moments/moments_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

// An empty timeMs stands for a rider without a finishing time, and team may be left out as well.
RevealRow row(QString place, QString name, std::optional<qint64> timeMs, std::optional<QString> team = std::nullopt) {
  RevealRow r;
  r.place = std::move(place);
  r.name = std::move(name);
  r.teamColor = QColor(0x2E86DE);
  r.teamName = std::move(team);
  r.timeMs = timeMs;
  return r;
}

// The times are picked to reach each kind of cell: the leader at 3,600,000 ms, then gaps of 800 ms
// and 61,200 ms, then no time. hasWinner changes only whether the first row is presented as the
// winner; the rows stay the same.
RevealData stage(bool hasWinner = true) {
  RevealData d;
  d.onceKey = QStringLiteral("result_reveal:stage:s4:A");
  d.eyebrow = QStringLiteral("League · A");
  d.title = QStringLiteral("Stage 4 · Alpe du Zwift");
  d.countLine = QStringLiteral("4 finishers");
  d.rows = {row(QStringLiteral("1"), QStringLiteral("Ada Vos"), 3'600'000, QStringLiteral("Team Kestrel")),
            row(QStringLiteral("2"), QStringLiteral("Ben Ortiz"), 3'600'800),
            row(QStringLiteral("3"), QStringLiteral("Cleo Marsh"), 3'661'200, QStringLiteral("Velo North")),
            row(QStringLiteral("DNF"), QStringLiteral("Dan Ito"), std::nullopt)};
  d.winnerCaption = QStringLiteral("Stage winner");
  d.pointsLine = QStringLiteral("+50 pts");
  d.hasWinner = hasWinner;
  return d;
}

TEST(BroadcastRulesTest, TimeCells) {
  struct Case {
    bool leader;
    std::optional<qint64> time, leaderTime;
    QString expected;
  };
  // The leader shows the full time, the others their gap. 800 ms is under a second and reads
  // "s.t."; 61,200 ms drops its fraction to 61 s and reads "+1:01". A dash appears when either the
  // rider's or the leader's time is missing, since no gap can be worked out.
  const Case cases[] = {
      {true, 3'600'000, 3'600'000, QStringLiteral("1:00:00")}, {false, 3'600'800, 3'600'000, QStringLiteral("s.t.")},
      {false, 3'661'200, 3'600'000, QStringLiteral("+1:01")},  {false, std::nullopt, 3'600'000, QStringLiteral("—")},
      {false, 3'661'200, std::nullopt, QStringLiteral("—")},
  };
  for (const Case& c : cases) EXPECT_EQ(classificationTime(c.leader, c.time, c.leaderTime), c.expected);
}

TEST(BroadcastRulesTest, ATeamColourTooDarkForThePanelFallsBack) {
  QorColors::activate(QorPalette::dark());
  TeamIdentity team = TeamIdentity().copyWith({.primaryHex = QStringLiteral("#000000"),
                                                .secondaryHex = QStringLiteral("#E8B931"),
                                                .accentHex = QStringLiteral("#0A0F2A")});  // dark navy
  // The black primary is passed over and the secondary taken.
  EXPECT_EQ(broadcastTeamColor(team), QColor(0xE8B931));
  // Now primary, secondary and accent are all too dark, so the app's own primary colour is the
  // last resort. Note that this hex value is written without its "#".
  team = team.copyWith({.secondaryHex = QStringLiteral("101010")});
  EXPECT_EQ(broadcastTeamColor(team), QorColors::primary());
  team = team.copyWith({.primaryHex = QStringLiteral("#D63031")});
  EXPECT_EQ(broadcastTeamColor(team), QColor(0xD63031));
}

TEST(BroadcastRulesTest, WinnerLeaderAndAnnouncement) {
  const RevealData shown = stage(true);
  EXPECT_EQ(shown.winner()->name, QStringLiteral("Ada Vos"));
  EXPECT_EQ(shown.announce(), QStringLiteral("Stage 4 · Alpe du Zwift: Ada Vos wins for Team Kestrel"));
  const RevealData plain = stage(false);
  EXPECT_FALSE(plain.winner());
  EXPECT_EQ(plain.leaderMs(), 3'600'000);  // the gaps still count against the first row
  EXPECT_EQ(plain.announce(), QStringLiteral("Stage 4 · Alpe du Zwift: results are in"));
}

TEST(ClassificationRevealTest, RowsSlideInAndGapsCountUp) {
  ClassificationReveal reveal(stage(false), 0);
  // The reveal is never shown in this test, so it has to be given a size by hand.
  reveal.resize(640, reveal.heightForWidth(640));
  EXPECT_EQ(reveal.lowerThird(), nullptr);  // a first row not presented as the winner
  // isVisibleTo asks whether the row would show if the reveal did. Plain isVisible would be false
  // for each row here and prove nothing.
  EXPECT_FALSE(reveal.rows().first()->isVisibleTo(&reveal));
  // Row 2's gap counts from 430 + 160 ms over 600 ms: at 890 ms it is half way in time.
  const double t = 890.0 / 2200;
  const double p = broadcast::easeOutCubic()(0.5);
  // The gap counted is 61.2 s, the 61,200 ms of the third row. The expected text has a fixed "0:"
  // for the minutes, so it holds only while 61.2 * p rounds to less than 60; moving t closer to
  // the end of the count would need another format.
  EXPECT_EQ(reveal.timeTextAt(2, t),
            QStringLiteral("+") + QStringLiteral("0:%1").arg(qRound(61.2 * p), 2, 10, QChar(u'0')));
  EXPECT_EQ(reveal.timeTextAt(1, t), QStringLiteral("s.t."));  // within a second: never counted
  reveal.setProgress(1);
  EXPECT_EQ(reveal.rows()[2]->fields().timeText, QStringLiteral("+1:01"));
  EXPECT_EQ(reveal.rows()[3]->fields().timeText, QStringLiteral("—"));
  EXPECT_EQ(reveal.rows()[2]->accessibleName(), QStringLiteral("3, Cleo Marsh, Velo North, +1:01"));
  // An effect used while a row slides in must be gone once the reveal has ended.
  for (auto* r : reveal.rows()) EXPECT_EQ(r->graphicsEffect(), nullptr);
}

class ResultRevealGateTest : public test::MomentsTest {
 protected:
  void SetUp() override {
    MomentsTest::SetUp();
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { heard.append(text); });
  }
  void TearDown() override {
    // The window goes first, taking the gate and overlay with it while the base fixture is still
    // set up. The recorder captures this fixture and the motion setting is an override, so both
    // are reset before the next test.
    window.reset();
    setAnnouncementRecorderForTesting({});
    setPlatformReduceMotionForTesting(std::nullopt);
    MomentsTest::TearDown();
  }

  // The window owns the gate through its layout, and gate is only a borrowed pointer. Opening
  // again replaces the window and so destroys the earlier gate, while the ledger keeps the keys
  // already claimed.
  ResultRevealGate* open(RevealData data = stage()) {
    window = std::make_unique<QWidget>();
    window->resize(1000, 700);
    gate = new ResultRevealGate(std::move(data), true, new QLabel(QStringLiteral("Results")));
    (new QVBoxLayout(window.get()))->addWidget(gate);
    window->show();
    clock.advance(0ms);  // the reveal shows after the current frame
    return gate;
  }
  // Looks the overlay up afresh on each call and gives null when there is none. Don't keep the
  // result across a clock step, since the overlay is removed when its fade ends.
  RevealOverlay* overlay() const { return window->findChild<RevealOverlay*>(QStringLiteral("result-reveal")); }
  // Needs an overlay on screen, so it can't be used before the reveal shows or after it has left.
  void press(Qt::Key key) { QTest::keyClick(overlay(), key); }

  std::unique_ptr<QWidget> window;
  ResultRevealGate* gate = nullptr;
  QStringList heard;
};

TEST_F(ResultRevealGateTest, PlaysOverTheWindowAndLeavesAfterTheReveal) {
  open();
  ASSERT_NE(overlay(), nullptr);
  EXPECT_TRUE(gate->child()->isVisible());
  EXPECT_EQ(overlay()->geometry(), window->rect());
  EXPECT_EQ(window->focusWidget(), overlay());  // keys go to the overlay
  // The result is spoken, and its key claimed, as soon as the overlay comes up, not when the
  // reveal ends.
  EXPECT_EQ(heard, QStringList{"Stage 4 · Alpe du Zwift: Ada Vos wins for Team Kestrel"});
  EXPECT_TRUE(ledger->isSeen(QStringLiteral("result_reveal:stage:s4:A")));

  clock.advance(1100ms);
  test::grabToPng(window.get(), QStringLiteral("result-reveal-playing"));
  // 1100 ms of the 2200 ms reveal is half of it.
  EXPECT_NEAR(overlay()->reveal()->progress(), 0.5, 0.01);
  EXPECT_NEAR(overlay()->backdropOpacity(), 0.86, 1e-9);
  EXPECT_FALSE(overlay()->reveal()->lowerThird()->isVisibleTo(overlay()));  // the caption comes at 1350 ms

  clock.advance(1100ms + 16ms);  // the end, on the next frame
  EXPECT_FALSE(gate->isLeaving());
  clock.advance(1600ms);  // then the wait
  // The overlay outlives the start of the fade and is gone only after the next 250 ms.
  ASSERT_NE(overlay(), nullptr);
  EXPECT_TRUE(overlay()->isFading());
  clock.advance(250ms);
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_TRUE(gate->child()->isVisible());
}

TEST_F(ResultRevealGateTest, EnterShowsTheEndAtOnceAndAgainLeaves) {
  open();
  clock.advance(300ms);
  // Return here and Enter below are different key codes in Qt, so the two presses cover both.
  press(Qt::Key_Return);
  ClassificationReveal* reveal = overlay()->reveal();
  EXPECT_EQ(reveal->progress(), 1);
  EXPECT_TRUE(reveal->lowerThird()->isVisibleTo(overlay()));
  EXPECT_EQ(reveal->lowerThird()->fields().progress, 1);
  EXPECT_EQ(reveal->rows()[2]->fields().timeText, QStringLiteral("+1:01"));
  clock.advance(1000ms);  // inside the 1600 ms wait
  // The skip ended the reveal, but leaving still takes either the full wait or the second press.
  EXPECT_FALSE(gate->isLeaving());
  press(Qt::Key_Enter);
  EXPECT_TRUE(gate->isLeaving());
  clock.advance(250ms);
  EXPECT_EQ(overlay(), nullptr);
}

TEST_F(ResultRevealGateTest, EscapeOrATapSkipsToTheEndThenItLeavesAfterTheWait) {
  open();
  press(Qt::Key_Escape);
  EXPECT_EQ(overlay()->reveal()->progress(), 1);
  // The wait counts from the skip, not from where the reveal would have ended by itself. Stepping
  // 1599 ms and then 1 ms pins it to exactly 1600 ms.
  clock.advance(1599ms);
  EXPECT_FALSE(gate->isLeaving());
  clock.advance(1ms);
  EXPECT_TRUE(gate->isLeaving());
  clock.advance(250ms);
  EXPECT_EQ(overlay(), nullptr);

  // Another result: a tap anywhere skips as well.
  RevealData next = stage();
  // The first key is already claimed, so without a new one the same gate would play nothing.
  next.onceKey = QStringLiteral("result_reveal:stage:s5:A");
  gate->setData(next);
  clock.advance(0ms);
  ASSERT_NE(overlay(), nullptr);
  QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(overlay()->reveal()->progress(), 1);
}

TEST_F(ResultRevealGateTest, AResultSeenBeforeNeverPlaysAgain) {
  // The claim comes before newRun() and the reload, so the gate meets a key that had to survive
  // both.
  ledger->claimOnce(QStringLiteral("result_reveal:stage:s4:A"));
  newRun();
  test::run(ledger->reload(), &clock);
  open();
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_TRUE(heard.isEmpty());
  EXPECT_TRUE(gate->child()->isVisible());
}

TEST_F(ResultRevealGateTest, WithMotionReducedTheKeyIsClaimedAndNothingShows) {
  // Has to be set before open(), because that is where the gate decides whether to play.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  open();
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_TRUE(ledger->isSeen(QStringLiteral("result_reveal:stage:s4:A")));
  EXPECT_TRUE(gate->child()->isVisible());

  setPlatformReduceMotionForTesting(std::optional<bool>(false));  // motion back: the result was revealed
  // This is a new gate with motion allowed, so only the key claimed by the first one holds it
  // back.
  open();
  EXPECT_EQ(overlay(), nullptr);
}

TEST_F(ResultRevealGateTest, NothingPlaysWhileDisabledOrWithoutRows) {
  // Set up by hand because open() makes a single gate that is enabled. overlay() searches the
  // whole window, so one check covers both gates.
  window = std::make_unique<QWidget>();
  RevealData empty = stage();
  empty.rows.clear();
  gate = new ResultRevealGate(empty, true, new QLabel(QStringLiteral("Results")), window.get());
  auto* disabled = new ResultRevealGate(stage(), false, new QLabel(QStringLiteral("Results")), window.get());
  window->show();
  clock.advance(0ms);
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_FALSE(disabled->isDecided());
  disabled->setRevealEnabled(true);  // enabling alone decides nothing
  clock.advance(0ms);
  EXPECT_EQ(overlay(), nullptr);
  // Neither gate used up the key, although both carry it, so this result can still be revealed
  // later.
  EXPECT_FALSE(ledger->isSeen(QStringLiteral("result_reveal:stage:s4:A")));
}

TEST_F(ResultRevealGateTest, GoingAwayRemovesTheOverlayAtOnce) {
  open();
  ASSERT_NE(overlay(), nullptr);
  // Deleting a child widget also takes it out of its parent, so the window won't delete it again
  // in TearDown.
  delete gate;
  EXPECT_EQ(overlay(), nullptr);
  // Longer than the whole sequence of 2200 + 1600 + 250 = 4050 ms, so a step left on the clock by
  // the deleted gate would run here.
  clock.advance(5s);
}

TEST(LowerThirdTest, TheColourBlockCarriesTheTeamsMark) {
  LowerThird::Fields f{QStringLiteral("Stage winner"), QStringLiteral("Ada Vos"),
                       QStringLiteral("Team Kestrel · +50 pts"), Qt::red};
  f.teamTag = QStringLiteral("kes");
  EXPECT_EQ(LowerThird(f).mark(), QStringLiteral("kes"));  // no team id: the tag as given
  f.teamId = QStringLiteral("t-unknown");
  // With a team id the mark is made for the team: the tag is put in capitals, and without a tag
  // the initials of the name are used, "TK" for Team Kestrel.
  f.teamName = QStringLiteral("Team Kestrel");
  EXPECT_EQ(LowerThird(f).mark(), QStringLiteral("KES"));
  f.teamTag.reset();
  EXPECT_EQ(LowerThird(f).mark(), QStringLiteral("TK"));
  EXPECT_EQ(LowerThird(f).accessibleName(), QStringLiteral("Stage winner: Ada Vos, Team Kestrel · +50 pts"));
}

TEST(QorResultPillTest, APaleColourGetsALegibleTintOnTheLightPalette) {
  // The active palette is shared by the whole process, so each part of this test sets the one it
  // needs before making its pill.
  QorColors::activate(QorPalette::light());
  QorResultPill pill(QStringLiteral("Won"), QColor(0xFFF59D));
  EXPECT_NE(pill.tint(), QColor(0xFFF59D));
  EXPECT_EQ(pill.tint(), QorColors::legible(QColor(0xFFF59D)));
  EXPECT_GE(pill.sizeHint().height(), 44);
  QorColors::activate(QorPalette::dark());
  QorResultPill dark(QStringLiteral("Won"), QColor(0xFFF59D), QStringLiteral("Result: won"));
  // The dark palette leaves the same pale yellow as it was given.
  EXPECT_EQ(dark.tint(), QColor(0xFFF59D));
  EXPECT_EQ(dark.accessibleName(), QStringLiteral("Result: won"));
}

}  // namespace
}  // namespace qor
