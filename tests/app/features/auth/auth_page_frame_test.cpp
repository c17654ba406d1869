// The one frame of the sign-in pages, page by page through the app's router:
// what stands behind each form, the wordmark and its once-a-run logo intro,
// the glass card, the fields' icons, the busy spinners and the callback page.
#include "app/core/config/app_flags.h"
#include "app/core/widgets/motion/logo_motion.h"
#include "app/core/widgets/backdrop/qor_app_backdrop.h"
#include "app/core/widgets/qor_paceline.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/shell/splash_screen.h"
#include "app/features/auth/screens/login_screen.h"
#include "app/features/auth/screens/reset_password_screen.h"
#include "app/features/auth/services/password_recovery.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "app/features/auth/views/auth_page_frame.h"
#include "app/features/auth/views/glass_card.h"
#include "app/features/auth/views/glass_field.h"
#include "app/features/auth/views/logo_intro.h"
#include "app/features/auth/views/qor_wordmark.h"
#include "lib/base/async.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/auth/auth_e2e_fixture.h"

#include <QLabel>
#include <QTest>

namespace qor {
namespace {

using Page = AuthPageFrame::Page;
using Background = AuthPageFrame::Background;

// Adds to the end-to-end fixture a way to open a page by its route and get the frame that page
// stands in.
class AuthPageFrameTest : public test::AuthE2eTest {
 protected:
  // Looked up by object name on each call, so it gives the frame shown now; a pointer kept across
  // a navigation may belong to a page already gone. Null when no such frame is shown.
  AuthPageFrame* frame() const { return shown<AuthPageFrame>(QStringLiteral("auth-page-frame")); }
  // The page at `location` once it has arrived.
  AuthPageFrame* open(const QString& location, std::any extra = {}) {
    appRouter().go(location, std::move(extra));
    // The wait compares paths without their query, so the query is cut from the target too:
    // "/login?x=1" waits for "/login". It is an EXPECT because ASSERT can't be used in a function
    // that returns a value.
    EXPECT_TRUE(waitForLocation(location.section(QLatin1Char('?'), 0, 0)));
    settle();
    return frame();
  }
};

TEST_F(AuthPageFrameTest, EveryAuthPageStandsInTheOneFrame) {
  struct Case {
    const char* location;
    Page page;
    Background background;
    bool card;
    // Null where the page has no field to check; `glass` is then not read.
    const char* field;  // a field of the page and whether it has the glass look
    bool glass;
  };
  const Case cases[] = {
      {"/login", Page::signIn, Background::backdrop, true, "login-email", true},
      {"/register", Page::registration, Background::gradientVeil, true, "register-confirm", true},
      {"/auth/forgot-password", Page::plain, Background::flatVeil, false, "forgot-email", false},
      {"/auth/verify-email-sent", Page::plain, Background::flatVeil, false, nullptr, false},
      {"/auth/reset-password", Page::plain, Background::flatVeil, false, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    // Every page gets the same address as its extra, so one loop can open them all.
    AuthPageFrame* page = open(QString::fromUtf8(c.location), std::any(QStringLiteral("ann@riders.test")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->page(), c.page);
    EXPECT_EQ(page->background(), c.background);
    ASSERT_NE(page->wordmark(), nullptr);
    EXPECT_TRUE(page->wordmark()->isVisible());
    // Compares presence with the expected flag, so a card where none belongs fails as well as a
    // missing one.
    EXPECT_EQ(page->card() != nullptr, c.card);
    if (c.card) {
      EXPECT_TRUE(page->card()->isAncestorOf(page->content()));
    }
    // Holds both ways: of the five pages only /login expects a backdrop object, and the other four
    // must have none.
    EXPECT_EQ(page->backdrop() != nullptr, c.background == Background::backdrop);
    if (c.background == Background::flatVeil || c.background == Background::gradientVeil) {
      EXPECT_EQ(page->photoAsset(), QString::fromLatin1(AuthPageFrame::kDesktopPhoto)) << "a 1024 px window";
      EXPECT_TRUE(page->hasPhoto()) << "the road photo is shipped";
    }
    // The form is centred, at most 420 wide.
    EXPECT_LE(page->content()->width(), AuthPageFrame::kMaxWidth);
    if (c.field) {
      auto* field = shown<GlassField>(QString::fromUtf8(c.field));
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->isGlass(), c.glass);
    }
  }

  // A compact window shows the mobile photo.
  window->resize(420, 760);
  settle();
  EXPECT_EQ(frame()->photoAsset(), QString::fromLatin1(AuthPageFrame::kMobilePhoto));
  // Back to the desktop width, so the callback page below is opened in the same window size as the
  // pages in the table.
  window->resize(1024, 760);

  // The callback page: the palette's background, no wordmark, the message alone.
  DeepLinkService::instance().route(QStringLiteral("qor://auth/callback?code="));
  // The link goes through the deep-link service rather than open(), so the wait is for the failure
  // message itself. The link's code is empty, which leads straight to that message.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("auth-callback-failure")) != nullptr; }));
  auto* callback = frame();
  ASSERT_NE(callback, nullptr);
  EXPECT_EQ(callback->page(), Page::callback);
  EXPECT_EQ(callback->background(), Background::plain);
  EXPECT_EQ(callback->wordmark(), nullptr);
}

TEST_F(AuthPageFrameTest, AFailedCallbackLaysItsMessageOutWhole) {
  DeepLinkService::instance().route(QStringLiteral("qor://auth/callback?code="));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("auth-callback-failure")) != nullptr; }));
  settle();
  QWidget* failure = shown(QStringLiteral("auth-callback-failure"));
  auto* text = shown<QLabel>(QStringLiteral("auth-callback-failure-text"));
  auto* back = shown<QPushButton>(QStringLiteral("auth-callback-back"));
  ASSERT_TRUE(failure && text && back);
  // Probes the middle of the column 24 px down, half of the mark's 48, so a mark standing at the
  // very top is hit at its centre.
  QWidget* icon = failure->childAt(failure->width() / 2, 24);
  ASSERT_NE(icon, nullptr) << "the error mark stands on top";
  // The three boxes are mapped into the failure widget's coordinates; otherwise widgets with
  // different parents could not be compared.
  const QRect iconBox(icon->mapTo(failure, QPoint()), icon->size());
  const QRect textBox(text->mapTo(failure, QPoint()), text->size());
  const QRect backBox(back->mapTo(failure, QPoint()), back->size());
  EXPECT_EQ(iconBox.height(), 48);
  // QRect::bottom() is top + height - 1: a mark at 0 with height 48 ends at 47, so text starting
  // at 48 passes.
  EXPECT_LE(iconBox.bottom(), textBox.top()) << "the mark over the text, not on it";
  // heightForWidth gives the height the wrapped text needs at its present width; a label laid out
  // lower than that would cut off lines.
  EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "every line of the reason shows";
  EXPECT_LE(textBox.bottom(), backBox.top());
  EXPECT_GE(back->height(), 48);
  EXPECT_EQ(back->width(), failure->width()) << "the button runs across the column";
  EXPECT_GT(back->width(), 300);
  EXPECT_LE(backBox.bottom(), failure->height());
}

TEST_F(AuthPageFrameTest, TheCallbackShowsTheSplashWhileItsLinkIsExchanged) {
  // A sign-up on this device, so the client holds the proof for the link's code.
  backend.auth().setAutoConfirm(false);
  // With auto-confirm off the sign-up sends an e-mail, and the code in it is the one the link
  // below carries. The call is driven to its end on the fixture's clock before the mail is read.
  test::run(SupabaseService::client().auth().signUp({QStringLiteral("new@riders.test"), QStringLiteral("long-enough")}),
            &clock);
  ASSERT_FALSE(backend.auth().sentEmails().isEmpty());
  // Held back before the link is routed; otherwise the exchange could finish before the splash is
  // looked at.
  backend.stallReplies(QStringLiteral("/auth/v1/token"), 1);
  DeepLinkService::instance().route(QStringLiteral("qor://auth/callback?code=") +
                                    backend.auth().sentEmails().last().authCode);
  // A count of 1 means the request has reached the backend and its reply is waiting, so the page
  // is certain to be in mid-exchange.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  auto* splash = shown<SplashScreen>(QStringLiteral("splash-screen"));
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->message(), QStringLiteral("Verifying your link…"));
  EXPECT_EQ(shown(QStringLiteral("auth-callback-failure")), nullptr);
  // Lets the held reply go, so the exchange isn't left waiting when the fixture is torn down.
  backend.releaseStalled();
}

TEST_F(AuthPageFrameTest, ABusySignInShowsASmallSpinnerInPlaceOfItsLabel) {
  addRider(QStringLiteral("ann@riders.test"), QStringLiteral("long-enough"));
  // Holds the one token reply, which keeps the button busy for as long as the checks below need.
  backend.stallReplies(QStringLiteral("/auth/v1/token"), 1);
  type(QStringLiteral("login-email"), QStringLiteral("ann@riders.test"));
  type(QStringLiteral("login-password"), QStringLiteral("long-enough"));
  auto* submit = shown<QPushButton>(QStringLiteral("login-submit"));
  click(QStringLiteral("login-submit"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  QWidget* spinner = authkit::busySpinner(submit);
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->height(), authkit::kButtonSpinner);
  // The spinner's geometry is in its parent's coordinates and the rect in the button's own, so the
  // two centres match when the spinner is a child centred in the button.
  EXPECT_EQ(spinner->geometry().center(), submit->rect().center()) << "centred in the button";
  EXPECT_TRUE(submit->text().isEmpty());
  // The visible label is gone while busy, so a screen reader depends on this name staying.
  EXPECT_EQ(submit->accessibleName(), QStringLiteral("Sign In"));
  EXPECT_FALSE(submit->isEnabled());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return submit->isEnabled() || location() != QStringLiteral("/login"); }));
}

TEST_F(AuthPageFrameTest, TheGlassFieldsCarryTheirIconsAndThePasswordEyeFlipsWhatItShows) {
  auto* password = shown<GlassField>(QStringLiteral("login-password"));
  ASSERT_NE(password, nullptr);
  EXPECT_TRUE(password->isGlass());
  // The name tells what a press will do, not the present state: while the text is hidden it reads
  // "Show password".
  EXPECT_EQ(password->toggle()->accessibleName(), QStringLiteral("Show password"));
  EXPECT_FALSE(password->toggle()->icon().isNull()) << "the eye, not a word";
  EXPECT_TRUE(password->toggle()->text().isEmpty());
  EXPECT_TRUE(password->toggle()->toolTip().isEmpty()) << "its name is read out; no tooltip";
  // Taken before the click and kept as an image, since QIcon has no comparison of its own; the
  // pixels are compared after the flip.
  const QImage shut = password->toggle()->icon().pixmap(20).toImage();
  click(QStringLiteral("login-password-toggle"));
  EXPECT_FALSE(password->isObscured());
  EXPECT_EQ(password->toggle()->accessibleName(), QStringLiteral("Hide password"));
  EXPECT_NE(password->toggle()->icon().pixmap(20).toImage(), shut) << "the crossed-out eye";
  EXPECT_GE(password->toggle()->width(), 44);
}

// A press on a field's label (the upper half of a glass box, or the line
// above an outlined field) puts the caret in that field's text.
TEST_F(AuthPageFrameTest, APressOnAFieldsLabelPutsTheCaretInItsText) {
  // The cases cover both looks: the two sign-in fields are glass, the forgot-password field is
  // outlined.
  struct Case {
    const char* location;
    const char* field;
  };
  const Case cases[] = {{"/login", "login-email"},
                        {"/login", "login-password"},
                        {"/auth/forgot-password", "forgot-email"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    open(QString::fromUtf8(c.location));
    auto* field = shown<GlassField>(QString::fromUtf8(c.field));
    ASSERT_NE(field, nullptr);
    // A widget only has the keyboard focus in the active window, so without this the last check
    // could fail whatever the press did.
    QApplication::setActiveWindow(field->window());
    field->window()->activateWindow();
    // Somewhere else first, so the press is what moves the focus.
    field->window()->setFocus();
    test::pumpEvents();
    // Guards the test itself: a field that already had the focus would pass the final check
    // without any press.
    ASSERT_FALSE(field->edit()->hasFocus());
    QLabel* label = nullptr;
    // The field may hold other labels; the one whose buddy is the edit is the label that belongs
    // to it.
    for (QLabel* l : field->findChildren<QLabel*>())
      if (l->buddy() == field->edit()) label = l;
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    test::pumpEvents();
    EXPECT_TRUE(field->edit()->hasFocus());
  }
}

// A page built alone in a window of its own (the first page of a run).
class SignInArrivalTest : public AuthPageFrameTest {
 protected:
  // The base comes first, since it builds the app and its window. The flag, the motion setting and
  // the intro's reset follow, and all must be in place before showLogin() builds a page.
  void SetUp() override {
    AuthPageFrameTest::SetUp();
    // debugOverrides() gives the live map by reference, so a copy is kept to put back in TearDown.
    saved_ = AppFlags::debugOverrides();
    AppFlags::debugOverrides()[AppFlag::logoIntro] = true;
    // Fixed to false, so the result doesn't hang on the motion setting of the machine running the
    // test.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    // Forgets that an intro has played, so each test counts as a new run, whatever tests ran
    // before it in the process.
    LogoIntro::resetForTesting();
  }
  // Puts the process-wide settings back before the base takes the app down, so later tests don't
  // inherit them.
  void TearDown() override {
    LogoIntro::resetForTesting();
    setPlatformReduceMotionForTesting(std::nullopt);
    AppFlags::debugOverrides() = saved_;
    AuthPageFrameTest::TearDown();
  }
  // The router's own page is another one: only this test's sign-in page paints the living backdrop.
  QString initialLocation() const override { return QStringLiteral("/register"); }
  // Frames of the living backdrop cost real time: wait longer than the fixture does.
  bool waitLong(const std::function<bool()>& done) {
    // The limit is 20 s against the fixture's 5 s. It also leaves out keepActive(), which could
    // make the fixture's window active in place of the page under test.
    test::detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  // The caller owns the page, so a test decides when it goes away. It stands outside the router
  // and is made active by hand, since the focus checks need an active window.
  std::unique_ptr<LoginScreen> showLogin() {
    auto screen = std::make_unique<LoginScreen>(std::nullopt);
    screen->resize(900, 800);
    screen->show();
    screen->activateWindow();
    QApplication::setActiveWindow(screen.get());
    for (int i = 0; i < 5; ++i) test::pumpEvents();
    return screen;
  }
  QHash<AppFlag, bool> saved_;
};

TEST_F(SignInArrivalTest, TheFirstSignInPagePlaysTheIntroOnceWithTheFocusInTheEmailField) {
  auto first = showLogin();
  auto* mark = first->findChild<QorWordmark*>();
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(mark->intro(), nullptr) << "the run's first sign-in page plays the intro";
  ASSERT_NE(mark->intro()->player(), nullptr);
  EXPECT_TRUE(mark->intro()->player()->isPlaying());
  // Read while the intro still plays: a wordmark that had begun its own entrance would already be
  // above 0.
  EXPECT_EQ(mark->progress(), 0) << "the wordmark waits for the intro";
  EXPECT_EQ(QApplication::focusWidget(), first->findChild<QLineEdit*>(QStringLiteral("login-email-input")))
      << "the page starts in the e-mail field, intro or not";

  // A key skips the intro and still reaches the field; then the wordmark and tagline rise in.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
  // Checked right after the key, with no wait between, so the skip must take effect while the key
  // is handled.
  EXPECT_FALSE(mark->intro()->player()->isPlaying());
  EXPECT_EQ(first->findChild<QLineEdit*>(QStringLiteral("login-email-input"))->text(), QStringLiteral("a"));
  // Two waits: the first sees the entrance under way, the second that it ends at exactly 1.0.
  ASSERT_TRUE(waitLong([&] { return mark->progress() > 0.3; }));
  ASSERT_TRUE(waitLong([&] { return mark->progress() == 1.0; }));

  // The next sign-in page of the run (after a sign-out): the plain entrance.
  first.reset();
  // The first page is destroyed before this one is built, and LogoIntro is not reset in between,
  // so the intro counts as played.
  auto second = showLogin();
  auto* plain = second->findChild<QorWordmark*>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->intro(), nullptr);
  // Either answer is right: the events pumped in showLogin() may have carried the entrance to its
  // end already.
  EXPECT_TRUE(plain->isAnimating() || plain->progress() == 1.0);
  EXPECT_EQ(QApplication::focusWidget(), second->findChild<QLineEdit*>(QStringLiteral("login-email-input")));
}

TEST_F(SignInArrivalTest, TheResetPageChecksItsLinkUnderTheLargeSpinner) {
  // Shared by the test and the exchange operation: the operation waits on its future, and the test
  // completes it when the verifying view has been checked.
  auto pending = std::make_shared<Completer<void>>();
  PasswordRecovery::Operations ops;
  ops.verifyRecoveryCode = [](QString, QString) -> QCoro::Task<> { co_return; };
  // The only operation that waits; the others return at once, so nothing else can hold the page in
  // its verifying view.
  ops.exchangeLinkCode = [pending](QString) -> QCoro::Task<> { co_await pending->future(); };
  ops.updatePassword = [](QString) -> QCoro::Task<> { co_return; };
  ops.signOutLocally = []() -> QCoro::Task<> { co_return; };
  ResetPasswordScreen screen(QStringLiteral("code"), PasswordRecovery::create(std::move(ops)));
  screen.resize(900, 700);
  screen.show();
  for (int i = 0; i < 5; ++i) test::pumpEvents();
  // An ASSERT, because the checks below look inside this view and mean nothing in another one.
  ASSERT_EQ(screen.view(), ResetPasswordScreen::View::verifying);
  auto* verifying = screen.findChild<QWidget*>(QStringLiteral("reset-verifying"));
  ASSERT_TRUE(verifying && verifying->isVisible());
  auto* paceline = verifying->findChild<QorPaceline*>();
  ASSERT_NE(paceline, nullptr);
  EXPECT_EQ(paceline->sizeHint().height(), 46);
  EXPECT_EQ(screen.findChild<QorWordmark*>()->intro(), nullptr) << "only the sign-in page plays the intro";
  pending->complete();
  // Completing the exchange is what moves the page on: the link is accepted and the form for the
  // new password takes the spinner's place.
  ASSERT_TRUE(waitLong([&] { return screen.view() == ResetPasswordScreen::View::form; }));
}

}  // namespace
}  // namespace qor
