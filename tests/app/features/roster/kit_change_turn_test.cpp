// The roster header card turns in to face the viewer while the new-kit
// moment plays, on virtual time; at rest and with motion reduced it is flat.
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/features/roster/views/kit_change_moment.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/moments/moments_fixture.h"

#include <QGraphicsEffect>

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

class KitChangeTurnTest : public test::MomentsTest {
 protected:
  void TearDown() override {
    view.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    MomentsTest::TearDown();
  }
  KitTurn* show(std::optional<QString> pending) {
    auto* card = new QWidget;
    card->setMinimumSize(320, 120);
    view.reset(kitChangeMoment(card, QStringLiteral("t1"), pending));
    view->resize(320, 120);
    view->show();
    test::pumpEvents();
    return view->findChild<KitTurn*>(QStringLiteral("kit-turn"));
  }
  std::unique_ptr<QWidget> view;
};

TEST_F(KitChangeTurnTest, TheCardTurnsInOverTheFirstHalfOfTheMoment) {
  KitTurn* turn = show(QStringLiteral("sig"));
  ASSERT_TRUE(turn);
  EXPECT_TRUE(static_cast<QorSmallMoment*>(view.get())->isPlaying());
  EXPECT_DOUBLE_EQ(turn->angle(), 1.2) << "turned away at the start";
  EXPECT_TRUE(turn->graphicsEffect());
  test::grabToPng(view.get(), QStringLiteral("kit-change-turning"));
  clock.advance(300ms);  // a quarter of the clock: eased out, past half-way
  EXPECT_GT(turn->angle(), 0);
  EXPECT_LT(turn->angle(), 0.6);
  clock.advance(350ms);  // past half the clock: facing the viewer
  EXPECT_EQ(turn->angle(), 0);
  EXPECT_FALSE(turn->graphicsEffect()) << "drawn as it is once facing";
  clock.advance(700ms);
  EXPECT_EQ(turn->angle(), 0);
}

TEST_F(KitChangeTurnTest, WithoutAPlayTheCardStaysFlat) {
  struct Case {
    const char* name;
    std::optional<QString> pending;
    bool reduced;
  };
  for (const Case& c : {Case{"no change", std::nullopt, false}, Case{"motion reduced", QStringLiteral("sig2"), true}}) {
    SCOPED_TRACE(c.name);
    setPlatformReduceMotionForTesting(c.reduced);
    KitTurn* turn = show(c.pending);
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->angle(), 0);
    EXPECT_FALSE(turn->graphicsEffect());
  }
  EXPECT_TRUE(
      ledger->isSeen(moment::newTeamKit.onceKey(kitChangeSubject(QStringLiteral("t1"), QStringLiteral("sig2")))))
      << "with motion reduced the moment still fires";
}

}  // namespace
}  // namespace qor
