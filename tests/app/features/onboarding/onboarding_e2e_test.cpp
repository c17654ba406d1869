// A new rider's way from the sign-in page through onboarding, end to end
// through the router's redirect rule against the fake backend.
#include "app/core/invites/pending_invite_store.h"
#include "app/features/onboarding/views/rider_name_step.h"
#include "app/features/onboarding/views/specialty_pick_step.h"
#include "app/features/onboarding/views/zwift_link_step.h"
#include "tests/app/features/onboarding/onboarding_e2e_fixture.h"

namespace qor {
namespace {

// Walks a new rider from the sign-in page through the welcome, name, specialty and Zwift ID pages
// with simulated keys and clicks, then checks where the router lands and what the fake backend
// received. Pages and requests settle asynchronously, so a wait for a step, a location or a
// condition stands between an action and the checks that depend on it. Scripted invites and name
// clashes are put in place before signInFresh, or toNamePage and toZwiftPage which build on it.
// The chosen name is carried along to the last page and sent there by fn_complete_onboarding,
// together with the ID or null.
class OnboardingFlowTest : public test::OnboardingE2eTest {};

TEST_F(OnboardingFlowTest, ANewRiderSignsInWalksThroughWithTheKeyboardAndGoesOnToTheIntervalsLink) {
  const QString id = signInFresh();
  EXPECT_EQ(screen()->indicator()->current(), 0);
  EXPECT_EQ(focusName(), "onboarding-welcome-next");
  // Keys go to whichever widget has the focus, not to one looked up by name, so the walk also
  // fails when a page opens with its focus in the wrong place.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

  // The generated name is no name the rider chose: the field starts empty, with the focus.
  ASSERT_TRUE(waitForStep(OnboardingScreen::riderName));
  EXPECT_TRUE(riderRow(id).value("display_name").toString().startsWith("Rider-"));
  EXPECT_EQ(focusName(), "rider-name-field-input");
  EXPECT_EQ(field(QStringLiteral("rider-name-field"))->text(), "");
  EXPECT_EQ(tabOrder(2), (QStringList{"rider-name-next", "onboarding-sign-out"}));
  // The tab order check is about the focus, so it is put back on the field before the typing
  // below, which again goes to the focused widget.
  field(QStringLiteral("rider-name-field"))->setFocus();
  // The blanks round the name are deliberate: "  Ann Climb " has to reach fn_complete_onboarding
  // as "Ann Climb", so it must be trimmed on the way.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("  Ann Climb "));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

  // The specialty: the first card has the focus; Space chooses, Enter on a card goes on.
  ASSERT_TRUE(waitForStep(OnboardingScreen::specialty));
  // The indicator counts from the welcome page: 0 is welcome, 1 the name, 2 the specialty.
  EXPECT_EQ(screen()->indicator()->current(), 2);
  EXPECT_EQ(focusName(), "specialty-card-sprinter");
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("specialty-next"))->isEnabled());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focusName(), "specialty-card-climber");
  // Enter is pressed with no Space before it, so it must both choose the focused card and leave
  // the page; the rider's row then holds "climber".
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

  ASSERT_TRUE(waitForStep(OnboardingScreen::zwiftLink));
  EXPECT_EQ(riderRow(id).value("specialty").toString(), "climber");
  const QJsonArray queue = backend.table(QStringLiteral("rider_attribute_recompute_queue"));
  // An assertion, not an expectation, because queue[0] is read next. One pick must queue exactly
  // one recompute, for this rider.
  ASSERT_EQ(queue.size(), 1);
  EXPECT_EQ(queue[0].toObject().value("rider_id").toString(), id);
  EXPECT_EQ(queue[0].toObject().value("reason").toString(), "self_declared");
  EXPECT_EQ(focusName(), "onboarding-zwift-field-input");
  EXPECT_EQ(shown<QLabel>(QStringLiteral("onboarding-zwift-note"))->text(), ZwiftLinkStep::defaultNote());
  // A refused key does not stop those after it: 1 and 2 go in, a is dropped, 3 and 4 go in, the
  // blank is dropped, 5 goes in. The result is the 12345 sent at the end.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12a34 5"));  // only digits fit
  EXPECT_EQ(field(QStringLiteral("onboarding-zwift-field"))->text(), "12345");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

  // Finished: on to the Intervals link.
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding/intervals")));
  EXPECT_EQ(OnboardingStatusService::instance().status(), OnboardingStatus::done);
  // Linking an ID also makes the consent call, which skipping does not. Both preferences go as
  // explicit nulls: an object without those keys would not compare equal.
  EXPECT_EQ(lastRpcArgs(QStringLiteral("fn_set_zwift_data_prefs")), (QJsonObject{{"p_data_enabled", QJsonValue::Null},
                                                                                 {"p_share_power", QJsonValue::Null},
                                                                                 {"p_consent_version", "2026-10-16"}}));
  // The ID travels as a JSON number, so a string "12345" would fail here.
  EXPECT_EQ(lastRpcArgs(QStringLiteral("fn_complete_onboarding")),
            (QJsonObject{{"p_display_name", "Ann Climb"}, {"p_zwift_id", 12345}}));
  const QJsonObject row = riderRow(id);
  EXPECT_EQ(row.value("display_name").toString(), "Ann Climb");
  EXPECT_TRUE(row.value("onboarding_completed").toBool());

  // Done: the redirect rule no longer holds the rider on onboarding.
  settle();
  // The earlier wait ends at the first arrival on this path. Reading it again after settling
  // catches a redirect that comes later.
  EXPECT_EQ(path(), "/onboarding/intervals");
}

TEST_F(OnboardingFlowTest, AFailedFinishShowsTheReasonBesideTheFormAndKeepsWhatWasTyped) {
  toZwiftPage();
  // The count of 1 drops just the first finish, so the second press below gets through without the
  // fake being changed again.
  backend.dropBeforeHeaders(QStringLiteral("/rest/v1/rpc/fn_complete_onboarding"), 1);
  type(QStringLiteral("onboarding-zwift-field"), QStringLiteral("777"));
  click(QStringLiteral("onboarding-link"));
  // Both buttons are looked at before the wait for the error, because a failed finish enables them
  // again.
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("onboarding-link"))->isEnabled()) << "busy while it runs";
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("onboarding-skip"))->isEnabled());
  ASSERT_TRUE(waitFor([&] { return !shownError(QStringLiteral("onboarding-error")).isEmpty(); }));
  const QString line = QStringLiteral("Could not save. Check your connection and try again.");
  EXPECT_EQ(shownError(QStringLiteral("onboarding-error")), line);
  EXPECT_TRUE(announced.contains(line));
  EXPECT_EQ(field(QStringLiteral("onboarding-zwift-field"))->text(), "777");
  EXPECT_TRUE(shown<QPushButton>(QStringLiteral("onboarding-link"))->isEnabled());
  EXPECT_EQ(path(), "/onboarding");

  // The same press again goes through, with the name chosen before.
  click(QStringLiteral("onboarding-link"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding/intervals")));
  EXPECT_EQ(lastRpcArgs(QStringLiteral("fn_complete_onboarding")),
            (QJsonObject{{"p_display_name", "Ann Climb"}, {"p_zwift_id", 777}}));
}

TEST_F(OnboardingFlowTest, ARefusedNameSendsTheRiderBackToTheNamePageWithTheServersWords) {
  addRiderRow(QStringLiteral("someone-else"), true);
  // The table is edited in a copy and put back with setTable. Taking the last row relies on
  // addRiderRow having appended the other rider at the end.
  QJsonArray riders = backend.table(QStringLiteral("riders"));
  QJsonObject other = riders.last().toObject();
  other.insert("display_name", "Ann Climb");
  riders.replace(riders.size() - 1, other);
  backend.setTable(QStringLiteral("riders"), riders);

  // The stored name is "Ann Climb" and this one is "ann climb", so the clash has to be found
  // regardless of case.
  toZwiftPage(QStringLiteral("ann climb"));
  click(QStringLiteral("onboarding-skip"));
  // The name is refused only at the finish, two pages further on, so the screen has to go back
  // from the Zwift page to the one where the name can be changed.
  ASSERT_TRUE(waitForStep(OnboardingScreen::riderName));
  EXPECT_EQ(screen()->indicator()->current(), 1) << "the second dot is lit";
  EXPECT_EQ(shownError(QStringLiteral("rider-name-error")), "That rider name is already taken. Pick another one.");
  EXPECT_EQ(field(QStringLiteral("rider-name-field"))->text(), "ann climb") << "the chosen name stays";
  EXPECT_EQ(lastRpcArgs(QStringLiteral("fn_complete_onboarding")).value("p_zwift_id"), QJsonValue::Null);

  // passName clears the kept name before it types. The old error must be gone once the new name is
  // accepted, and the specialty and Zwift pages are then passed a second time.
  passName(QStringLiteral("Ann Sprint"));
  EXPECT_EQ(shownError(QStringLiteral("rider-name-error")), "");
  ASSERT_TRUE(waitForStep(OnboardingScreen::specialty));
  click(QStringLiteral("specialty-skip"));
  ASSERT_TRUE(waitForStep(OnboardingScreen::zwiftLink));
  click(QStringLiteral("onboarding-skip"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding/intervals")));
  EXPECT_EQ(lastRpcArgs(QStringLiteral("fn_complete_onboarding")).value("p_display_name").toString(), "Ann Sprint");
}

TEST_F(OnboardingFlowTest, SkippingTheSpecialtyWritesNothingAndSkippingTheIdSendsNull) {
  toZwiftPage();
  // These checks run before the finish, so they cover the specialty skip alone. Other requests to
  // riders are allowed, since reading the row is no write; a PATCH would mean that a specialty was
  // saved.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/rider_attribute_recompute_queue")).isEmpty());
  for (const auto& r : tableRequests(QStringLiteral("riders"))) EXPECT_NE(r.method, "PATCH");
  click(QStringLiteral("onboarding-skip"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding/intervals")));
  EXPECT_EQ(lastRpcArgs(QStringLiteral("fn_complete_onboarding")),
            (QJsonObject{{"p_display_name", "Ann Climb"}, {"p_zwift_id", QJsonValue::Null}}));
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_set_zwift_data_prefs")).isEmpty()) << "no consent without an ID";
}

// Finishing without an invite goes on to the Intervals link, which leads on
// to the Discord link: the same next step whichever screens are installed.
class OnboardingNextStepTest : public OnboardingFlowTest {
 protected:
  // Registers a bare widget as the named screen. Every one gets the same object name, so finding
  // it tells only that some registered screen is shown; the location tells which step it is. The
  // widget is handed over without a parent.
  void build(const QString& screen) {
    FeatureRegistry::instance().registerScreen(screen, [](const ScreenRequest&) {
      auto* page = new QWidget;
      page->setObjectName(QStringLiteral("next-step-screen"));
      return page;
    });
  }
  // Screens have to be registered with build before this runs. A failed ASSERT in here leaves only
  // this helper and not the calling test, though the test still counts as failed.
  void finishes(const QString& at) {
    toZwiftPage();
    click(QStringLiteral("onboarding-skip"));
    ASSERT_TRUE(waitForLocation(at));
    EXPECT_TRUE(waitFor([&] { return shown(QStringLiteral("next-step-screen")) != nullptr; }));
  }
};

// With both screens registered, the Intervals step must still come first.
TEST_F(OnboardingNextStepTest, TheIntervalsStepOnceItIsBuilt) {
  build(QStringLiteral("IntervalsOnboardingScreen"));
  build(QStringLiteral("DiscordOnboardingScreen"));
  finishes(QStringLiteral("/onboarding/intervals"));
}

TEST_F(OnboardingNextStepTest, TheIntervalsStepAlsoWhenOnlyTheDiscordOneIsBuilt) {
  build(QStringLiteral("DiscordOnboardingScreen"));
  toZwiftPage();
  click(QStringLiteral("onboarding-skip"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding/intervals")));
  EXPECT_EQ(shown(QStringLiteral("next-step-screen")), nullptr) << "not the Discord link";
}

TEST_F(OnboardingFlowTest, APendingInviteOfALeagueTeamShapesTheNoteAndFinishingGoesToTheInvite) {
  // The code is stored before the sign-in, so it is already there when the onboarding screen
  // opens.
  test::run(SharedPrefsPendingInviteStore::write(QStringLiteral("ABCD2345")), &clock);
  backend.setRpcResult(QStringLiteral("fn_invite_preview"),
                       QJsonObject{{"valid", true}, {"league_status", "league"}});  // a team without a name
  toNamePage();
  EXPECT_EQ(shown<QLabel>(QStringLiteral("onboarding-invited-by")), nullptr) << "no name, no invited line";
  passName(QStringLiteral("Ann Climb"));
  ASSERT_TRUE(waitForStep(OnboardingScreen::specialty));
  click(QStringLiteral("specialty-skip"));
  ASSERT_TRUE(waitForStep(OnboardingScreen::zwiftLink));
  // The preview answers when it answers; the note follows it.
  EXPECT_TRUE(waitFor([&] {
    // Only the start of the note is compared, so whatever follows the League sentence may change
    // without failing this.
    return shown<QLabel>(QStringLiteral("onboarding-zwift-note"))
        ->text()
        .startsWith("This team races the League, so you need your Zwift ID to apply.");
  }));
  EXPECT_EQ(lastRpcArgs(QStringLiteral("fn_invite_preview")), (QJsonObject{{"p_code", "ABCD2345"}}));
  // The stored invite takes precedence over the Intervals step, the usual next stop after a
  // finish, and skipping the ID does not change that.
  click(QStringLiteral("onboarding-skip"));
  EXPECT_TRUE(waitForLocation(QStringLiteral("/invite/ABCD2345")));
}

TEST_F(OnboardingFlowTest, AnInviteWhosePreviewFailsStillLeadsToTheInvite) {
  test::run(SharedPrefsPendingInviteStore::write(QStringLiteral("ABCD2345")), &clock);
  backend.rpcError(QStringLiteral("fn_invite_preview"), 500, QStringLiteral("XX000"), QStringLiteral("boom"));
  toZwiftPage();
  // The note is the same before the answer and after a failed one. Waiting for the request and
  // then settling makes sure that the failure has been handled before the note is read.
  EXPECT_TRUE(waitFor([&] { return !rpcRequests(QStringLiteral("fn_invite_preview")).isEmpty(); }));
  settle();
  EXPECT_TRUE(shown<QLabel>(QStringLiteral("onboarding-zwift-note"))->text().startsWith("Optional for now"));
  click(QStringLiteral("onboarding-skip"));
  // The destination needs only the stored code, so a failed preview must not cost the rider the
  // invite.
  EXPECT_TRUE(waitForLocation(QStringLiteral("/invite/ABCD2345")));
}

TEST_F(OnboardingFlowTest, AValidInviteNamesTheTeamOnTheWelcomePage) {
  test::run(SharedPrefsPendingInviteStore::write(QStringLiteral("ABCD2345")), &clock);
  backend.setRpcResult(QStringLiteral("fn_invite_preview"),
                       QJsonObject{{"valid", true}, {"name", "Harbour Flyers"}, {"league_status", "outside"}});
  signInFresh();
  // signInFresh stops on the welcome page, but the line is there only once the preview has
  // answered, hence the wait.
  ASSERT_TRUE(waitFor([&] { return shown<QLabel>(QStringLiteral("onboarding-invited-by")) != nullptr; }));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("onboarding-invited-by"))->text(),
            "Harbour Flyers invited you to join their team. A few quick steps and you are on the roster.");
}

TEST_F(OnboardingFlowTest, SigningOutLeavesTheFlowAndTheNextSignInStartsAtTheWelcomePage) {
  toNamePage();
  passName(QStringLiteral("Ann Climb"));
  ASSERT_TRUE(waitForStep(OnboardingScreen::specialty));
  // Signing out from the third page makes the last check meaningful: a screen that resumed where
  // it was would show the specialty, not the welcome page.
  click(QStringLiteral("onboarding-sign-out"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
  // Typed by hand because signInFresh would add the same account to the backend once more.
  type(QStringLiteral("login-email"), QString::fromLatin1(kEmail));
  type(QStringLiteral("login-password"), QString::fromLatin1(kPassword));
  press(QStringLiteral("login-password"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding")));
  // step() gives -1 while no onboarding screen is shown, so the screen has to be there before its
  // step is compared.
  ASSERT_TRUE(waitFor([&] { return screen() != nullptr; }));
  EXPECT_EQ(step(), OnboardingScreen::welcome);
}

}  // namespace
}  // namespace qor
