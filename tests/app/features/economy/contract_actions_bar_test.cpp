/*
 * Drives the break contract button through its question, the backend call and the message that
 * follows. The fixture supplies a signed-in user, a fake backend that records calls and can hold
 * replies back, and helpers that click widgets by name. Most steps finish asynchronously, so the
 * tests wait for a visible state, such as the button coming back on, before they act again or
 * count calls.
 */
#include "app/features/economy/views/contract_actions_bar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "tests/app/features/economy/economy_view_fixture.h"

namespace qor {
namespace {

class ContractActionsBarTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    signIn();
    // The call succeeds with a null result unless a test sets another answer.
    backend.setRpcResult("break_contract", QJsonValue());
  }
  ContractActionsBar* mount() {
    return place(new ContractActionsBar("c-1", ActorRole::rider));
  }
};

TEST_F(ContractActionsBarTest, BreakingAsksFirstThenBreaksOnce) {
  auto* bar = mount();
  ASSERT_TRUE(enabled("break-btn"));

  // Dismissing the question calls nothing.
  click("break-btn");
  // The button is already off while the question is open, so a click cannot open a second one.
  EXPECT_FALSE(enabled("break-btn"));
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  EXPECT_TRUE(texts(dialog()).contains("Break contract?"));
  tapBarrier();
  ASSERT_TRUE(waitFor([&] { return enabled("break-btn"); }));
  EXPECT_EQ(calls("break_contract"), 0);

  // Confirmed: the button stays off until the answer, a second tap does nothing.
  backend.stallReplies("/rest/v1/rpc/break_contract");
  // Replies are held before the click, so the busy state lasts long enough to be checked.
  click("break-btn");
  answerDialog("confirm-yes");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(bar->isBusy());
  EXPECT_FALSE(enabled("break-btn"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return snackText() == "Contract broken"; }));
  EXPECT_EQ(calls("break_contract"), 1);
  EXPECT_EQ(lastSent("break_contract"), (QJsonObject{{"p_contract", "c-1"}}));
  EXPECT_EQ(snackText(), "Contract broken");
}

// "Break contract?" fits every window: its text wraps, its buttons show
// whole (stacked where they do not fit side by side), in both palettes.
TEST_F(ContractActionsBarTest, TheQuestionFitsTheWindowAtEverySize) {
  // Two palettes by four sizes give eight rounds, each opening the question and dismissing it. The
  // wait at the end of a round matters, as the next click needs the button on again.
  mount();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (const QSize size : {QSize(1400, 900), QSize(900, 700), QSize(600, 800), QSize(360, 640)}) {
      SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
      window->resize(size);
      settle();
      click("break-btn");
      ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
      settle();
      expectLayerFits(QStringLiteral("break_contract_%1_%2x%3")
                          .arg(palette->isDark() ? "dark" : "light")
                          .arg(size.width())
                          .arg(size.height()));
      tapBarrier();
      ASSERT_TRUE(waitFor([&] { return enabled("break-btn"); }));
    }
  }
  // The active palette is shared state, so dark is put back for whatever runs next.
  QorColors::activate(QorPalette::dark());
  EXPECT_EQ(calls("break_contract"), 0);
}

TEST_F(ContractActionsBarTest, ARefusalSaysWhyAndGivesTheButtonBack) {
  backend.rpcError("break_contract", 400, "P0001", "boom");
  mount();
  click("break-btn");
  answerDialog("confirm-yes");
  // Waits for any message, so a wrong one fails in the checks below instead of running out the
  // wait.
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_NE(snackText(), "Contract broken");
  EXPECT_TRUE(snackIsFailure());
  ASSERT_TRUE(waitFor([&] { return enabled("break-btn"); }));
}

TEST_F(ContractActionsBarTest, LeavingBeforeTheAnswerShowsNothing) {
  backend.stallReplies("/rest/v1/rpc/break_contract");
  auto* bar = mount();
  click("break-btn");
  answerDialog("confirm-yes");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The bar goes while its call is still unanswered, so the reply arrives with no widget left to
  // update. The settle() after the release gives a late message time to appear before the check
  // that there is none.
  delete bar;
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return calls("break_contract") == 1; }));
  settle();
  EXPECT_TRUE(snackText().isEmpty());
}

// Same contract id as in mount(), so the role alone makes the difference.
TEST_F(ContractActionsBarTest, OnlyTheRiderGetsTheButton) {
  place(new ContractActionsBar("c-1", ActorRole::clubOwner));
  EXPECT_FALSE(shown("break-btn"));
}

}  // namespace
}  // namespace qor
