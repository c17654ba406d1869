/*
 * Drives the welcome through its phases (idle, checking, playing, landed, leaving, done) by
 * stepping time and changing what its hooks report. The hooks read the fixture's Surroundings when
 * they are called, so a test may change an answer up to the moment it is asked for. A started
 * welcome asks the gate on its first frame, which step(0ms) delivers; a sign-in is raised through
 * a notifier and acts at once. The last tests render the overlay and measure pixels.
 */
#include "app/core/moments/views/welcome_moment.h"
#include "app/core/config/app_flags.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/motion/logo_motion.h"
#include "lib/base/async.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qor {
namespace {

using namespace std::chrono_literals;
using Phase = WelcomeMoment::Phase;

// The welcome's surroundings, under the test's control.
struct Surroundings {
  bool signedIn = true;
  bool gateAnswer = true;
  // Counts the calls to the gate, whatever it answers.
  int claims = 0;
  int openingNotes = 0;
  std::shared_ptr<Completer<bool>> pendingClaim;  // set: the gate answers when the test says
  ValueNotifier<int> auth{0};
  // A test signs a user in by moving this from 0 to 1; the change is the signal, not the number.
  ValueNotifier<int> signIn{0};
};

QCoro::Task<bool> answerWith(bool value) {
  co_return value;
}

// The completer is taken by value, so the suspended coroutine keeps it alive until the answer
// comes.
QCoro::Task<bool> awaitClaim(std::shared_ptr<Completer<bool>> completer) {
  co_return co_await completer->future();
}

class WelcomeMomentTest : public test::MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    // The overrides outlive a single test, so the whole map is saved here and put back in
    // TearDown.
    saved_ = AppFlags::debugOverrides();
    AppFlags::debugOverrides()[AppFlag::logoIntro] = true;
  }
  void TearDown() override {
    AppFlags::debugOverrides() = saved_;
    MotionTest::TearDown();
  }

  WelcomeMomentHooks hooks() {
    WelcomeMomentHooks h;
    h.signedIn = [this] { return s.signedIn; };
    // A plain lambda that hands on a task from a free function: nothing captured is read after a
    // suspension, and the claim is counted at the call, even while its answer is pending.
    h.claimWelcome = [this]() -> QCoro::Task<bool> {
      ++s.claims;
      if (s.pendingClaim) return awaitClaim(s.pendingClaim);
      return answerWith(s.gateAnswer);
    };
    h.noteOpeningMoment = [this] { ++s.openingNotes; };
    h.logoIntroOn = [] { return LogoMotion::enabled(); };
    // The welcome gets the addresses of the fixture's notifiers, so each test keeps its welcome in
    // a local that goes before the fixture does.
    h.authRevision = &s.auth;
    h.signInRevision = &s.signIn;
    return h;
  }

  // The root: the welcome over a page with a text field.
  std::unique_ptr<WelcomeMoment> build(int w = 900, int h = 700) {
    auto welcome = std::make_unique<WelcomeMoment>(hooks(), nullptr);
    // After a second build in the same test, field points to the newer page.
    field = new QLineEdit;
    field->setObjectName(QStringLiteral("page-field"));
    welcome->setChild(field);
    welcome->resize(w, h);
    welcome->show();
    welcome->activateWindow();
    field->setFocus();
    return welcome;
  }

  Surroundings s;
  QLineEdit* field = nullptr;
  QHash<AppFlag, bool> saved_;
};

TEST_F(WelcomeMomentTest, PlaysOnceThenLandsAndLeavesOnItsTimers) {
  auto welcome = build();
  EXPECT_EQ(welcome->phase(), Phase::idle) << "the check waits for the first frame";
  step(0ms);
  EXPECT_EQ(welcome->phase(), Phase::playing);
  EXPECT_EQ(s.openingNotes, 1) << "big moments wait";
  ASSERT_NE(welcome->overlay(), nullptr);
  EXPECT_EQ(welcome->overlay()->geometry(), welcome->rect());
  EXPECT_EQ(welcome->overlay()->accessibleName(), QStringLiteral("Welcome to Qorvane Dizuro"));
  // Still landed at 3,600 ms and leaving by 3,900 ms, with 1,400 ms between landing and leaving,
  // puts the landing between 2,200 and 2,500 ms, inside this step.
  step(3100ms);
  EXPECT_EQ(welcome->phase(), Phase::landed) << "the logo has played";
  step(500ms);
  EXPECT_EQ(welcome->phase(), Phase::landed);
  test::grabToPng(welcome.get(), QStringLiteral("welcome-moment-landed"));
  step(300ms);
  EXPECT_EQ(welcome->phase(), Phase::leaving) << "1,400 ms after landing";
  // While the overlay fades, clicks already go through to the page beneath.
  EXPECT_TRUE(welcome->overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
  step(400ms);
  EXPECT_EQ(welcome->phase(), Phase::done);
  EXPECT_EQ(welcome->overlay(), nullptr);

  auto again = build();
  // Set after build() and still in time, because the gate is asked only on the first frame.
  s.gateAnswer = false;
  step(0ms);
  EXPECT_EQ(again->phase(), Phase::done) << "already shown on this installation";
  EXPECT_EQ(again->overlay(), nullptr);
}

TEST_F(WelcomeMomentTest, AKeyDuringTheLogoLeavesAndStillReachesThePage) {
  auto welcome = build();
  step(300ms);
  ASSERT_EQ(welcome->phase(), Phase::playing);
  // The key goes to the page's field, not to the overlay, so the welcome has to notice it on its
  // way without taking it.
  QTest::keyClick(field, Qt::Key_Q);
  EXPECT_EQ(welcome->phase(), Phase::leaving);
  EXPECT_EQ(field->text(), QStringLiteral("q")) << "the key is not consumed";
  step(400ms);
  EXPECT_EQ(welcome->phase(), Phase::done);
}

TEST_F(WelcomeMomentTest, APointerPressLeavesAndTheOverlayKeepsItFromThePage) {
  auto welcome = build();
  step(300ms);
  ASSERT_EQ(welcome->phase(), Phase::playing);
  QWidget* overlay = welcome->overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(welcome->childAt(field->geometry().center()), overlay) << "the opaque layer covers the page";
  QTest::mouseClick(overlay, Qt::LeftButton);
  EXPECT_EQ(welcome->phase(), Phase::leaving);
  step(400ms);
  EXPECT_EQ(welcome->phase(), Phase::done);
  EXPECT_EQ(welcome->childAt(field->geometry().center()), field);
}

TEST_F(WelcomeMomentTest, NothingWithoutASignedInUserOrWithTheFlagOff) {
  s.signedIn = false;
  auto signedOut = build();
  step(0ms);
  EXPECT_EQ(signedOut->phase(), Phase::idle);
  // A signed-out start stops before the gate, so the one showing is not used up.
  EXPECT_EQ(s.claims, 0);

  s.signedIn = true;
  AppFlags::debugOverrides()[AppFlag::logoIntro] = false;
  auto flagOff = build();
  step(0ms);
  s.signIn.setValue(1);
  EXPECT_EQ(flagOff->phase(), Phase::idle) << "also not after a sign-in";
  EXPECT_EQ(flagOff->overlay(), nullptr);
}

TEST_F(WelcomeMomentTest, ASignInDuringTheCheckShowsItEvenWhenTheGateSaysNo) {
  s.pendingClaim = std::make_shared<Completer<bool>>();
  auto welcome = build();
  step(0ms);
  ASSERT_EQ(welcome->phase(), Phase::checking);
  // The sign-in neither restarts the check nor ends it; it is remembered and outweighs the gate's
  // no that follows.
  s.signIn.setValue(1);
  EXPECT_EQ(welcome->phase(), Phase::checking);
  s.pendingClaim->complete(false);
  step(0ms);
  EXPECT_EQ(welcome->phase(), Phase::playing);
}

TEST_F(WelcomeMomentTest, AFreshSignInAfterDoneShowsItAgain) {
  s.gateAnswer = false;
  auto welcome = build();
  step(0ms);
  ASSERT_EQ(welcome->phase(), Phase::done);
  // No step is needed: the sign-in starts the logo directly. The gate is called a second time and
  // says no again, which does not hold the welcome back.
  s.signIn.setValue(1);
  EXPECT_EQ(welcome->phase(), Phase::playing);
  EXPECT_EQ(s.claims, 2) << "the sign-in marks the welcome as shown";
  step(3100ms);
  EXPECT_EQ(welcome->phase(), Phase::landed);
}

TEST_F(WelcomeMomentTest, WithMotionReducedOnlyAFreshSignInShowsTheStillLogo) {
  reduceMotion();
  auto welcome = build();
  step(0ms);
  EXPECT_EQ(welcome->phase(), Phase::idle) << "the check never starts";
  s.signIn.setValue(1);
  EXPECT_EQ(welcome->phase(), Phase::playing);
  EXPECT_TRUE(welcome->isStill());
  step(16ms);
  EXPECT_EQ(welcome->phase(), Phase::landed) << "the still logo lands after its first frame";
  step(1400ms);
  EXPECT_EQ(welcome->phase(), Phase::leaving);
  step(352ms);
  EXPECT_EQ(welcome->phase(), Phase::done);
}

// A window resized after the overlay was built (the window's first size is
// rarely its last) keeps the whole logo: the player's size follows the box.
TEST_F(WelcomeMomentTest, TheLogoFollowsAResizedWindowAndIsNeverCut) {
  reduceMotion();
  auto welcome = build(900, 700);
  s.signIn.setValue(1);
  ASSERT_NE(welcome->overlay(), nullptr);
  auto* player = welcome->overlay()->findChild<LogoMotionPlayer*>();
  ASSERT_NE(player, nullptr);
  // The logo is a third of the area a: 600 / 3 = 200 here, and 360 / 3 = 120 after the resize.
  EXPECT_EQ(player->logoSize(), 200) << "a = 600 at 900 x 700";
  welcome->resize(400, 600);
  EXPECT_EQ(player->logoSize(), 120) << "a = 360 at 400 x 600";
  EXPECT_EQ(player->size(), QSize(120, 120));

  // The ring's outermost pixels stay inside the box: nothing of it is cut.
  step(16ms);
  QImage shot(player->size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::transparent);
  // Without the background, an opaque pixel can only be the logo's own ink.
  player->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);  // the logo alone, no background
  int inkAtEdge = 0;
  // One index serves rows and columns because the player is square: 4 x 120 = 480 samples, with
  // the corners taken twice.
  for (int i = 0; i < shot.width(); ++i) {
    for (const QPoint at : {QPoint(i, 0), QPoint(i, shot.height() - 1), QPoint(0, i), QPoint(shot.width() - 1, i)})
      if (qAlpha(shot.pixel(at)) > 200) ++inkAtEdge;
  }
  EXPECT_LT(inkAtEdge, 8) << "a ring cut by its box leaves long straight edges of ink";
}

// Once landed, "Welcome to" stands over the welcome's own wordmark: the one
// line "QORVANE RACING" in the jersey's yellow, 18 px, weight 800, letters
// 3 px apart; not the sign-in pages' wordmark over its tagline.
TEST_F(WelcomeMomentTest, TheLandedWordmarkIsQorvaneRacingInTheJerseysYellow) {
  EXPECT_EQ(WelcomeMoment::wordmarkText(), QStringLiteral("QORVANE RACING"));
  const QFont mark = WelcomeMoment::wordmarkFont();
  EXPECT_EQ(mark.pixelSize(), 18);
  EXPECT_EQ(mark.weight(), QFont::Weight(800));
  EXPECT_DOUBLE_EQ(mark.letterSpacing(), 3.0);
  reduceMotion();
  auto welcome = build(900, 700);
  s.signIn.setValue(1);
  ASSERT_NE(welcome->overlay(), nullptr);
  step(16ms);
  // 600 ms stays well under the 1,400 ms after which the welcome would start to leave.
  step(600ms);  // landed, the wordmark faded in
  ASSERT_EQ(welcome->phase(), Phase::landed);
  const QImage shot = welcome->overlay()->grab().toImage();
  // Below the logo (a = 600: the logo is 200 px in a 432 px box) only the texts stand.
  const QColor yellow = QorColors::jerseyYellow();
  // The bounds start inverted, so without a match right stays -1, below left, and the check after
  // the loop fails.
  int left = shot.width(), right = -1, top = shot.height(), bottom = -1;
  // Starting below the logo keeps its pixels out of the measured bounds.
  for (int y = 450; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // The summed difference lets in slightly blended edge pixels: 13 off in each channel gives
      // 39 and counts, 14 gives 42 and does not.
      if (std::abs(c.red() - yellow.red()) + std::abs(c.green() - yellow.green()) + std::abs(c.blue() - yellow.blue()) <
          40) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  ASSERT_GE(right, left) << "the wordmark is drawn in the jersey's yellow";
  // The advance includes the letter spacing, 14 x 3 = 42 px, also after the last letter, so the
  // ink is a little narrower; hence a range of 80 to 110 percent instead of an exact width.
  const int advance = QFontMetrics(mark).horizontalAdvance(WelcomeMoment::wordmarkText());
  EXPECT_GT(right - left, advance * 8 / 10) << "the whole line, not the short sign-in wordmark";
  EXPECT_LT(right - left, advance * 11 / 10);
  EXPECT_LE(bottom - top, QFontMetrics(mark).height()) << "one line, no tagline under it";
  EXPECT_NEAR((left + right) / 2.0, shot.width() / 2.0, 6) << "centred";
}

// The area is nine tenths of the side, kept between 240 and 600: 200 gives 180, raised to 240; 500
// gives 450; 1000 gives 900, cut to 600.
TEST(WelcomeMomentLayoutTest, TheLogoAreaFollowsTheWindowWithinItsBounds) {
  EXPECT_EQ(WelcomeMoment::logoArea(200), 240);
  EXPECT_EQ(WelcomeMoment::logoArea(500), 450);
  EXPECT_EQ(WelcomeMoment::logoArea(1000), 600);
}

}  // namespace
}  // namespace qor
