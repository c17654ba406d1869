/*
 * Tests the wrapper that plays a short celebration around a card: a ribbon over it, an
 * announcement, and a clock that drives the check ring inside. Turning active starts a play,
 * unless the once-key was seen before in the ledger or pop-ups of that kind are off. In those
 * cases, and with reduced motion, the card goes straight to its end state. Preferences, motion
 * setting and ledger must therefore be set up before `make()`.
 */
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/moments/qor_moment_kinds.h"

#include "lib/ui/a11y/live_region.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/moments/moments_fixture.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

class QorSmallMomentTest : public test::MomentsTest {
 protected:
  void SetUp() override {
    MomentsTest::SetUp();
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { heard.append(text); });
  }
  void TearDown() override {
    // The moment goes first, while the recorder and the state kept by the base fixture are still
    // in place.
    moment.reset();
    setAnnouncementRecorderForTesting({});
    setPlatformReduceMotionForTesting(std::nullopt);
    MomentsTest::TearDown();
  }

  // A card with a check ring inside the moment.
  QorSmallMoment* make(bool active, std::optional<QString> onceKey = QStringLiteral("contract_signed:c1"),
                       QorMomentSpec spec = moment::contractSigned) {
    auto* card = new QWidget;
    card->setMinimumSize(320, 120);
    // `ring` is a plain pointer into the card's widget tree. The layout makes the card its parent,
    // so it is valid only while that card lives.
    ring = new QorCheckRing(32, Qt::green);
    (new QVBoxLayout(card))->addWidget(ring);
    moment = std::make_unique<QorSmallMoment>(
        card, QorSmallMoment::Options{spec, active, QStringLiteral("Contract signed"), onceKey, 12, true});
    moment->resize(320, 120);
    moment->show();
    return moment.get();
  }
  bool ribbonShown() const { return moment->ribbon()->isVisible(); }

  std::unique_ptr<QorSmallMoment> moment;
  QorCheckRing* ring = nullptr;
  QStringList heard;
};

TEST_F(QorSmallMomentTest, PlaysOnceWithTheRibbonThenRestsStill) {
  make(true);
  EXPECT_EQ(heard, QStringList{"Contract signed"});
  EXPECT_TRUE(moment->isPlaying());
  EXPECT_TRUE(ribbonShown());
  EXPECT_EQ(ring->ringProgress(), 0);  // the parts inside animate on the moment's clock
  // The key is claimed when the play starts, not when it ends, so a play that is cut short still
  // counts as seen.
  EXPECT_TRUE(ledger->isSeen(QStringLiteral("contract_signed:c1")));

  clock.advance(300ms);
  test::grabToPng(moment.get(), QStringLiteral("small-moment-playing"));
  // This is 600 ms into the play: the ring is nearly closed and the tick is still being drawn.
  // After 700 ms more, at 1300 ms, the play must be over.
  clock.advance(300ms);
  EXPECT_GT(ring->ringProgress(), 0.9);
  EXPECT_LT(ring->tickProgress(), 1);
  clock.advance(700ms);
  EXPECT_FALSE(moment->isPlaying());
  EXPECT_FALSE(ribbonShown());
  EXPECT_EQ(ring->tickProgress(), 1);

  moment->setActive(true);  // still active, same key: no second play
  EXPECT_FALSE(moment->isPlaying());
  moment->setActive(true, QStringLiteral("contract_signed:c2"));  // a new key while active plays again
  EXPECT_TRUE(moment->isPlaying());
  // Two announcements, for c1 and c2; the repeated activation with c1 in between added none.
  EXPECT_EQ(heard.size(), 2);
}

TEST_F(QorSmallMomentTest, AnInactiveMomentPlaysWhenItTurnsActive) {
  make(false, std::nullopt);
  EXPECT_FALSE(moment->isPlaying());
  moment->setActive(true);
  EXPECT_TRUE(moment->isPlaying());
  clock.advance(1300ms);
  moment->setActive(false);
  moment->setActive(true);  // without a once-key each new activation plays
  EXPECT_TRUE(moment->isPlaying());
}

TEST_F(QorSmallMomentTest, AKeySeenBeforeFiresNothingAndStaysStill) {
  // The claim is made by one run and read by the next, so this also covers that the key is stored
  // and not just held in memory.
  ledger->claimOnce(QStringLiteral("contract_signed:c1"));
  newRun();  // another run of the app for the same user reads the store back
  test::run(ledger->reload(), &clock);
  make(true);
  EXPECT_TRUE(heard.isEmpty());
  EXPECT_FALSE(moment->isPlaying());
  EXPECT_FALSE(ribbonShown());
  EXPECT_EQ(ring->tickProgress(), 1);
}

TEST_F(QorSmallMomentTest, PopUpsSwitchedOffFireNothingButClaimTheKey) {
  // The preference is per kind. The podium spec used below belongs to the results kind, so
  // switching that off silences it.
  test::run(PopUpPrefs::instance().set(PopUpKind::results, false), &clock);
  make(true, QStringLiteral("podium:r1"), *QorMomentSpec::byKey(QStringLiteral("podium")));
  EXPECT_TRUE(heard.isEmpty());
  EXPECT_FALSE(moment->isPlaying());
  // The claim is made although nothing was shown, so switching pop-ups on again later does not
  // replay an old result.
  EXPECT_TRUE(ledger->isSeen(QStringLiteral("podium:r1")));
}

TEST_F(QorSmallMomentTest, WithMotionReducedItFiresButShowsTheEndStateAtOnce) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  make(true);
  EXPECT_EQ(heard, QStringList{"Contract signed"});
  EXPECT_FALSE(moment->isPlaying());
  EXPECT_FALSE(ribbonShown());
  EXPECT_EQ(ring->ringProgress(), 1);
  EXPECT_EQ(ring->tickProgress(), 1);
}

TEST_F(QorSmallMomentTest, AQuietOrSubduedSpecRunsTheClockWithoutARibbon) {
  // The spec is copied so that the shared constant stays as it is.
  QorMomentSpec subdued = moment::contractSigned;
  subdued.subdued = true;
  make(true, std::nullopt, subdued);
  EXPECT_TRUE(moment->isPlaying());
  EXPECT_FALSE(ribbonShown());
}

TEST(QorSmallMomentRibbonTest, DrawsAcrossHoldsAndFades) {
  // Both functions take the progress of the play from 0 to 1. The ribbon has its full width by
  // 0.45, is still opaque at 0.6, is half faded at 0.85 and gone at 1.
  EXPECT_DOUBLE_EQ(QorSmallMoment::ribbonWidthAt(0.45), 1);
  EXPECT_DOUBLE_EQ(QorSmallMoment::ribbonWidthAt(0), 0);
  EXPECT_DOUBLE_EQ(QorSmallMoment::ribbonOpacityAt(0.6), 1);
  EXPECT_NEAR(QorSmallMoment::ribbonOpacityAt(0.85), 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(QorSmallMoment::ribbonOpacityAt(1), 0);
}

}  // namespace
}  // namespace qor
