#include "app/features/home/views/form_progress_card.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The home's "Form & progress" card for the demo rider, over the local
// backend: the form of the days the league copied from the training service.
class HomeFormCardTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(true);
    loadDemoLeague();
    openWindow({600, 900});
  }
  void TearDown() override {
    settle();
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
};

// Each demo account with a synced link reads its form from its training days,
// as its link card counts them; none is asked to connect.
TEST_F(HomeFormCardTest, TheDemoAccountsWithALinkSeeFormFromTheTrainingDays) {
  struct Case {
    const char* account;
    qsizetype days;
  };
  for (const Case& c : {Case{"rider@demo.qorvane.test", 90}, Case{"manager@demo.qorvane.test", 59}}) {
    SCOPED_TRACE(c.account);
    signInAs(c.account);
    auto* card = place(new FormProgressCard(false));
    ASSERT_TRUE(waitFor([&] { return card->loaded(); }));
    settle();
    EXPECT_FALSE(card->failed());
    EXPECT_EQ(shown(QStringLiteral("form-load-error")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("form-training-empty")), nullptr);
    EXPECT_NE(shown(QStringLiteral("form-training")), nullptr);
    ASSERT_TRUE(card->cv().has_value() && card->cv()->training.has_value());
    EXPECT_EQ(card->cv()->training->days.size(), c.days);
    EXPECT_NE(shown<QorTextLine>(QStringLiteral("form-stat-fitness-value")), nullptr);
    delete card;
    settle();
  }
}

}  // namespace
}  // namespace qor::test
