/*
 * Opens the renewal inbox over a fake backend and follows an offer from its card through the
 * answer to the reload of the list. The tests store offers for the signed-in rider, click the
 * card's buttons and compare the stored status, the number of backend calls and what the screen
 * shows. A successful acceptance puts a signed card in place of the offer until the clock passes
 * its time; other outcomes end in a message or an error view. The last test checks the layout of
 * the buttons at several window widths.
 */
#include "app/features/renewals/screens/renewal_inbox_screen.h"
#include "app/features/renewals/views/renewal_moments.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "tests/app/features/renewals/renewals_fixture.h"

#include <QPushButton>
#include <QSignalSpy>

namespace qor {
namespace {

class RenewalInboxScreenTest : public test::RenewalsTest {
 protected:
  void TearDown() override {
    screen = nullptr;
    RenewalsTest::TearDown();
  }
  // Offers and backend errors have to be set up before this call, because it waits for the first
  // load to end. A failed ASSERT in here leaves only this function, not the test that called it.
  void open() {
    screen = place(new RenewalInboxScreen());
    ASSERT_TRUE(waitFor([&] { return !screen->isLoading() && screen->state() != QorScreen::State::idle; }));
    settle();
  }
  // Counts the calls made, including those the backend refused.
  int answers() const { return calls("fn_respond_to_renewal_offer"); }
  QString statusOf(const QString& id) const {
    for (const QJsonValue& v : backend.table("renewal_offers"))
      if (v.toObject().value("id").toString() == id) return v.toObject().value("status").toString();
    return {};
  }

  RenewalInboxScreen* screen = nullptr;
};

TEST_F(RenewalInboxScreenTest, AnAcceptedRenewalIsCelebratedInPlaceThenTheListReloads) {
  const QString me = signIn();
  backend.setTable("contracts", QJsonArray{contractRow("c-o-1", me)});
  backend.setTable("renewal_offers", QJsonArray{offerRow("o-1", me, 2)});
  open();
  ASSERT_TRUE(shown("renewal-o-1"));
  EXPECT_EQ(textOf("renewal-offered-o-1"), "Renewal offered · 2 more seasons");
  EXPECT_EQ(textOf("renewal-terms-o-1"), "2 seasons  ·  810 LC proposed");
  click("accept-o-1");
  ASSERT_TRUE(waitFor([&] { return shown("renewal-signed-o-1") != nullptr; }));
  EXPECT_EQ(statusOf("o-1"), "accepted");
  auto* left = shown<QorCountUp>("renewal-seasons-left-count");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->value(), 3);
  // Taken while the signed card is still up, so the later comparison proves a new read after the
  // card's time and not the one from opening.
  const int reads = calls("fn_renewal_offers_for_rider");
  // The signed card holds its place for kShownFor; only after that does the list reload, and with
  // the single offer accepted it comes back empty.
  clock.advance(RenewalSignedCard::kShownFor);
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::empty; }));
  EXPECT_GT(calls("fn_renewal_offers_for_rider"), reads);
  EXPECT_EQ(answers(), 1);
}

TEST_F(RenewalInboxScreenTest, AnOfferWithdrawnMeanwhileEndsWithoutACelebration) {
  const QString me = signIn();
  backend.setTable("renewal_offers", QJsonArray{offerRow("o-1", me)});
  open();
  // The club withdraws while the rider looks at the offer.
  QJsonObject gone = offerRow("o-1", me, 2, "withdrawn");
  // Replaced behind the screen's back: the card still shows a pending offer with its buttons, so
  // the click sends an answer to an offer that has already ended.
  backend.setTable("renewal_offers", QJsonArray{gone});
  click("accept-o-1");
  ASSERT_TRUE(waitFor([&] { return !momentLineText("offer_ended").isEmpty(); }));
  EXPECT_EQ(momentLineText("offer_ended"), "This renewal offer was withdrawn");
  EXPECT_FALSE(shown("renewal-signed-o-1"));
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::empty; }));
  // No offer is being signed, so nothing keeps a signed card in the list after the reload.
  EXPECT_EQ(screen->signingId(), std::nullopt);
}

// No local guard: the buttons stay enabled while an answer runs, a second tap
// sends a second answer, and what the backend says to it reaches the user.
TEST_F(RenewalInboxScreenTest, TheButtonsStayEnabledAndASecondTapSendsASecondAnswer) {
  const QString me = signIn();
  backend.setTable("renewal_offers", QJsonArray{offerRow("o-1", me), offerRow("o-2", me)});
  open();
  auto* decline = shown<QPushButton>("decline-o-1");
  ASSERT_NE(decline, nullptr);
  // Both clicks go to the same button with no wait between them, so the second is made before the
  // first answer has been handled.
  decline->click();
  EXPECT_TRUE(enabled("decline-o-1"));
  EXPECT_TRUE(enabled("accept-o-1"));
  EXPECT_TRUE(enabled("accept-o-2"));
  decline->click();
  // Attached after the clicks, yet it counts both answers: they settle only when the wait below
  // lets events run.
  QSignalSpy settled(screen, &RenewalInboxScreen::answerSettled);
  ASSERT_TRUE(waitFor([&] { return settled.count() == 2; }));
  EXPECT_EQ(answers(), 2);
  EXPECT_EQ(statusOf("o-1"), "declined");
  // The reload leaves o-2 alone, so the state is content and not empty, and its buttons still
  // work.
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading() && screen->state() == QorScreen::State::content; }));
  EXPECT_FALSE(shown("renewal-o-1"));
  EXPECT_TRUE(enabled("accept-o-2"));
}

// A refused answer is told in the snack bar and leaves the rest as it was: the offer stays
// pending, its button stays usable and the list is not read again.
TEST_F(RenewalInboxScreenTest, AFailedAnswerChangesNothing) {
  const QString me = signIn();
  backend.setTable("renewal_offers", QJsonArray{offerRow("o-1", me)});
  open();
  backend.rpcError("fn_respond_to_renewal_offer", 400, "P0001", "The transfer window is closed");
  const int reads = calls("fn_renewal_offers_for_rider");
  click("accept-o-1");
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_TRUE(snackIsFailure());
  EXPECT_TRUE(enabled("accept-o-1"));
  EXPECT_EQ(statusOf("o-1"), "pending");
  EXPECT_EQ(calls("fn_renewal_offers_for_rider"), reads);
}

TEST_F(RenewalInboxScreenTest, FailuresAndEmptinessAreTheirOwnViews) {
  signIn();
  // Has to be set before the screen opens, so that the very first load fails and there is no
  // earlier list to fall back on.
  backend.rpcError("fn_renewal_offers_for_rider", 500, "XX000", "boom");
  open();
  EXPECT_EQ(screen->state(), QorScreen::State::error);
  EXPECT_EQ(textOf("load-error-text"), "Could not load offers.");
  // The page's own view: an error icon in the error colour and Retry with a refresh icon.
  ASSERT_NE(shown("renewals-error"), nullptr);
  EXPECT_EQ(shown("screen-error"), nullptr);
  auto* icon = shown<QorStateText>("state-icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->color(), QorColors::error());
  auto* retry = shown<QPushButton>("load-error-retry");
  ASSERT_NE(retry, nullptr);
  EXPECT_FALSE(retry->icon().isNull()) << "the refresh icon";
  // Replaces the error with an empty list, so Retry leads to the empty view. This keeps "nothing
  // there" apart from "could not load".
  backend.setRpcResult("fn_renewal_offers_for_rider", QJsonArray());
  click("load-error-retry");
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::empty; }));
}

TEST_F(RenewalInboxScreenTest, CardsFitAtEveryWindowWidth) {
  const QString me = signIn();
  backend.setTable("renewal_offers", QJsonArray{offerRow("o-1", me, 1)});
  for (const int width : {600, 1024, 1280}) {
    window->resize(width, 900);
    open();
    auto* accept = shown<QPushButton>("accept-o-1");
    auto* decline = shown<QPushButton>("decline-o-1");
    ASSERT_TRUE(accept && decline) << width;
    // Both rectangles are mapped to window coordinates, since each button's own position is
    // relative to its parent and could not be compared otherwise.
    const QRect a(accept->mapTo(window.get(), QPoint(0, 0)), accept->size());
    const QRect d(decline->mapTo(window.get(), QPoint(0, 0)), decline->size());
    EXPECT_TRUE(window->rect().contains(a)) << width;
    // Decline stands left of accept without overlap. QRect's right() is left + width - 1, so a
    // button at 10 with width 100 ends at 109, and a neighbour starting at 110 just passes.
    EXPECT_LT(d.right(), a.left()) << width;
    EXPECT_GE(a.width(), 44) << width;
    // Content with too large a minimum width could push the window wider than asked, and the check
    // against its rectangle would then pass for the wrong reason.
    EXPECT_LE(accept->window()->width(), width);
    EXPECT_EQ(textOf("renewal-offered-o-1"), "Renewal offered · 1 more season");
    // The next round opens a new screen, and the name lookups must not find the buttons of this
    // one.
    delete screen;
    screen = nullptr;
  }
}

}  // namespace
}  // namespace qor
