// The onboarding pages on their own: what each checks before it hands
// anything on, and how the screen moves between them.
#include "app/core/config/app_flags.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "app/core/widgets/qor_surface.h"
#include "app/features/auth/auth_api.h"
#include "app/features/onboarding/onboarding_api.h"
#include "app/features/onboarding/screens/onboarding_screen.h"
#include "app/features/onboarding/views/onboarding_pager.h"
#include "app/features/onboarding/views/rider_name_step.h"
#include "app/features/onboarding/views/specialty_card.h"
#include "app/features/onboarding/views/specialty_pick_step.h"
#include "app/features/onboarding/views/welcome_pane.h"
#include "app/features/onboarding/views/zwift_link_step.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/qt_printers.h"
#include "tests/support/harness/test_helpers.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qor {
namespace {

// An API whose finish waits until the test lets it end.
class HeldOnboardingApi : public OnboardingApi {
 public:
  // storedName is empty unless a test sets it, so a screen built on this API gets no name to fill
  // in.
  QCoro::Task<std::optional<QString>> currentName() override { co_return storedName; }
  QCoro::Task<> saveSpecialty(QString key) override {
    specialties << key;
    co_return;
  }
  // Both arguments are ignored. The call stays suspended until the test settles finish, which
  // keeps the page busy for as long as the test needs.
  QCoro::Task<> complete(QString, std::optional<qint64>) override { co_await finish.future(); }
  QCoro::Task<> recordZwiftLinkConsent() override { co_return; }
  QCoro::Task<> signOut() override { co_return; }

  std::optional<QString> storedName;
  QStringList specialties;
  // Shared by all complete calls on this object. An error given to fail is rethrown inside
  // complete and so reaches the page as a failed finish; the bool carries no meaning.
  Completer<bool> finish;
};

// Time is virtual here: animations move on only when a test advances the clock, so their state in
// between can be checked exactly.
class OnboardingPagesTest : public test::VirtualTimeTest {
 protected:
  void TearDown() override {
    // Both overrides are process-wide and would leak into later tests. They are removed, not set
    // to a fixed value, so that the defaults apply again.
    setPlatformReduceMotionForTesting(std::nullopt);
    AppFlags::debugOverrides().remove(AppFlag::zwiftFetcherLive);
    test::VirtualTimeTest::TearDown();
  }
};

TEST_F(OnboardingPagesTest, TheNameCheckRefusesBeforeAnythingIsHandedOn) {
  struct Case {
    const char* typed;
    const char* error;  // empty: accepted
  };
  // Length is judged after trimming: " Al " leaves two characters and passes, while "A" is one
  // short. The tab sits inside the name, where trimming does not reach it, so it has to be refused
  // by its own check.
  const Case cases[] = {
      {" Al ", ""},
      {"A", "Use at least 2 characters"},
      {"Ann@league", "Your rider name cannot contain @"},
      {"Ann\tClimb", "Your rider name cannot contain control characters"},
  };
  for (const Case& c : cases) {
    // A fresh list and page for each case, so no name or error carries over from the one before.
    QStringList handed;
    RiderNameStep page(std::nullopt, std::nullopt, [&](QString name) { handed << name; });
    page.field()->setText(QString::fromUtf8(c.typed));
    page.next();
    EXPECT_EQ(page.shownError(), QString::fromUtf8(c.error)) << c.typed;
    // *c.error is the first character of the text, which is the terminating zero for "". An
    // accepted case thus expects the trimmed name, " Al " giving "Al", and a refused one expects
    // that nothing was handed on.
    EXPECT_EQ(handed, *c.error ? QStringList() : QStringList{QString::fromUtf8(c.typed).trimmed()}) << c.typed;
  }
  // Thirty-three characters do not fit; thirty-two emoji do (a character each).
  RiderNameStep page(std::nullopt, std::nullopt, [](QString) {});
  QTest::keyClicks(page.field()->edit(), QString(33, QLatin1Char('a')));
  EXPECT_EQ(page.field()->text().size(), 32);
  page.field()->edit()->clear();
  QString emoji;
  // This emoji takes two UTF-16 units, so 32 of them have a QString size of 64. A limit on size()
  // would cut the text in half; the field has to count code points.
  for (int i = 0; i < 32; ++i) emoji += QString::fromUcs4(U"\U0001F6B4", 1);
  // Inserted in one go, as a paste would be, so the limit is also tried on text that does not come
  // key by key.
  page.field()->edit()->insert(emoji);
  EXPECT_EQ(page.field()->text(), emoji);
}

TEST_F(OnboardingPagesTest, OnlyANameTheRiderChoseIsFilledIn) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  // Only the first has the generated form. The same name in lower case, or with one character
  // less, counts as chosen by the rider and is shown.
  const Case cases[] = {{"Rider-3FA2C1", ""},
                        {"Rider-3fa2c1", "Rider-3fa2c1"},
                        {"Rider-3FA2C", "Rider-3FA2C"},
                        {"Ann Climb", "Ann Climb"}};
  for (const Case& c : cases) {
    RiderNameStep page(QString::fromUtf8(c.stored), std::nullopt, [](QString) {});
    EXPECT_EQ(page.field()->text(), QString::fromUtf8(c.shown)) << c.stored;
  }
  // A name that arrives later fills an empty field, never a typed one.
  RiderNameStep page(std::nullopt, std::nullopt, [](QString) {});
  page.setInitialName(QStringLiteral("Ann Climb"));
  EXPECT_EQ(page.field()->text(), "Ann Climb");
  page.field()->setText(QStringLiteral("Ann"));
  page.setInitialName(QStringLiteral("Someone"));
  EXPECT_EQ(page.field()->text(), "Ann");
}

TEST_F(OnboardingPagesTest, TheSpecialtyMovesOnOnlyWithAChoiceAndTheChosenCardAgainChangesNothing) {
  QStringList picked;
  int skipped = 0;
  SpecialtyPickStep page([&](QString key) { picked << key; }, [&] { ++skipped; });
  // An assertion because cards 0, 1 and 5 are indexed below.
  ASSERT_EQ(page.cards().size(), 7);
  EXPECT_EQ(page.cards()[5]->choice().key, "stage_racer");
  EXPECT_FALSE(page.continueButton()->isEnabled());
  // Called directly, past the disabled button: next() has to refuse on its own when no card is
  // chosen.
  page.next();
  EXPECT_TRUE(picked.isEmpty());
  page.skipButton()->click();
  EXPECT_EQ(skipped, 1);

  // The pop is an animation, so motion is turned on explicitly before the card is chosen.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  page.select(1);
  EXPECT_TRUE(page.cards()[1]->isSelected());
  // A screen reader has to meet the card as a radio button with its state and full name. The query
  // gives null for a widget without an accessible interface, hence the assertion.
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(page.cards()[1]);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->role(), QAccessible::RadioButton);
  EXPECT_TRUE(read->state().checked);
  EXPECT_EQ(read->text(QAccessible::Name), "Climber: mountains, watts/kg");
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(page.cards()[0])->state().checked);
  EXPECT_TRUE(page.cards()[1]->isPopping()) << "the chosen card pops";
  // Lets the first pop run out. Without this, isPopping() could still be true from the first
  // choice and say nothing about the second.
  clock.advance(std::chrono::milliseconds(500));
  test::pumpEvents();
  page.select(1);
  EXPECT_FALSE(page.cards()[1]->isPopping()) << "choosing it again is nothing new";
  page.continueButton()->click();
  // Choosing the card twice neither cleared the choice nor handed it on early: the key arrives
  // once, when Continue is clicked.
  EXPECT_EQ(picked, QStringList{"climber"});
}

TEST_F(OnboardingPagesTest, TheZwiftIdIsCheckedBeforeAnythingIsSent) {
  // 2147483647 is the largest signed 32-bit number, and the first case is one above it. Eleven
  // zeros have the value 0 yet get the "too large" message, not the one for "0", so the number of
  // digits is judged before the value.
  const struct {
    const char* typed;
    const char* error;
  } cases[] = {
      {"2147483648", "That number is too large to be a Zwift ID (at most 2147483647)"},
      {"00000000000", "That number is too large to be a Zwift ID (at most 2147483647)"},
      {"0", "Enter your numeric Zwift ID"},
      {"", "Enter your numeric Zwift ID"},
  };
  int links = 0;
  ZwiftLinkStep::Actions actions;
  // The outer lambda is no coroutine, so it counts the call at once, even if the task were never
  // awaited. The inner one captures nothing, so its coroutine does not depend on the temporary
  // lambda that started it.
  actions.link = [&](qint64) -> QCoro::Task<> {
    ++links;
    return []() -> QCoro::Task<> { co_return; }();
  };
  actions.skip = []() -> QCoro::Task<> { co_return; };
  ZwiftLinkStep page(std::move(actions), std::nullopt, std::nullopt);
  for (const auto& c : cases) {
    page.field()->setText(QString::fromUtf8(c.typed));
    page.link();
    EXPECT_EQ(page.shownError(), QString::fromUtf8(c.error)) << c.typed;
  }
  EXPECT_EQ(links, 0);
  EXPECT_EQ(page.lookupButton(), nullptr) << "no lookup unless one is offered";
}

TEST_F(OnboardingPagesTest, WhileAFinishRunsTheButtonsWaitAndASecondPressStartsNothing) {
  auto api = std::make_shared<HeldOnboardingApi>();
  OnboardingScreen screen(api, {});
  // The Zwift page exists from the start and can be used directly, without walking through the
  // pages before it.
  ZwiftLinkStep* page = screen.zwiftPage();
  page->field()->setText(QStringLiteral("42"));
  page->link();
  test::pumpEvents();
  EXPECT_TRUE(page->isBusy());
  EXPECT_FALSE(page->linkButton()->isEnabled());
  EXPECT_FALSE(page->skipButton()->isEnabled());
  EXPECT_EQ(page->linkButton()->text(), "") << "the spinner stands in for the label";
  // The visible label is empty while busy, so the accessible name has to keep telling screen
  // readers what the button is.
  EXPECT_EQ(page->linkButton()->accessibleName(), "Link & finish");
  // Called on the page itself because a disabled button would swallow a click and leave the page's
  // own guard untried.
  page->skip();  // ignored while busy
  // Ends the held finish with a server refusal. The page must show the message as it came, not the
  // code P0001 or a general connection text.
  api->finish.fail(std::make_exception_ptr(
      backend::RestError(QStringLiteral("Your account is banned"), QStringLiteral("P0001"), {}, {}, 400)));
  test::pumpEvents();
  EXPECT_FALSE(page->isBusy());
  EXPECT_TRUE(page->linkButton()->isEnabled());
  // In a button's text Qt reads a single & as a shortcut mark, so a literal one is written &&. The
  // accessible name above has just one.
  EXPECT_EQ(page->linkButton()->text(), "Link && finish");
  EXPECT_EQ(page->shownError(), "Your account is banned");
  EXPECT_EQ(page->field()->text(), "42");
}

TEST_F(OnboardingPagesTest, WithMotionReducedThePagesJumpAndTheDotsChangeAtOnce) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto api = std::make_shared<HeldOnboardingApi>();
  OnboardingScreen screen(api, {});
  screen.resize(800, 700);
  screen.welcomePage()->nextButton()->click();
  // Checked right after the click, with no events pumped and no time passed: the jump has to be
  // complete by then. The current dot is 20 wide, the others 8.
  EXPECT_EQ(screen.step(), 1);
  EXPECT_FALSE(screen.pager()->isSliding());
  EXPECT_EQ(screen.indicator()->dotWidth(1), 20);
  EXPECT_EQ(screen.indicator()->dotWidth(0), 8);

  // Changed on the same screen, so the setting has to be read at each move and not just once at
  // construction.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // The name page refuses an empty field, so a valid name is needed to move on.
  screen.riderNamePage()->field()->setText(QStringLiteral("Ann Climb"));
  screen.riderNamePage()->next();
  EXPECT_EQ(screen.step(), 2);
  EXPECT_TRUE(screen.pager()->isSliding());
  // No virtual time has passed since the move, so the dot is still growing towards 20. The 300 ms
  // below have to be enough for both the slide and the dot.
  EXPECT_LT(screen.indicator()->dotWidth(2), 20);
  clock.advance(std::chrono::milliseconds(300));
  test::pumpEvents();
  EXPECT_FALSE(screen.pager()->isSliding());
  EXPECT_EQ(screen.indicator()->dotWidth(2), 20);
}

TEST_F(OnboardingPagesTest, TheLookupIsOfferedOnlyWhileTheZwiftFetcherIsLive) {
  // The flag is set before each screen is constructed, as the lookup button is either made for
  // that screen or absent, in which case lookupButton() is null.
  AppFlags::debugOverrides()[AppFlag::zwiftFetcherLive] = false;
  OnboardingScreen off(std::make_shared<HeldOnboardingApi>(), {});
  EXPECT_EQ(off.zwiftPage()->lookupButton(), nullptr);
  AppFlags::debugOverrides()[AppFlag::zwiftFetcherLive] = true;
  OnboardingScreen on(std::make_shared<HeldOnboardingApi>(), {});
  ASSERT_NE(on.zwiftPage()->lookupButton(), nullptr);
  EXPECT_EQ(on.zwiftPage()->lookupButton()->objectName(), "onboarding-zwift-lookup");
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// These two stand in for the invite source: this one gives the stored code, and namedPreview
// answers for it with a valid team whatever code it is passed.
QCoro::Task<std::optional<QString>> heldCode() {
  co_return QStringLiteral("ABCD2345");
}
QCoro::Task<InvitePreview> namedPreview(QString) {
  InvitePreview preview;
  preview.valid = true;
  preview.name = QStringLiteral("Harbour Flyers");
  co_return preview;
}

TEST_F(OnboardingPagesTest, AnInvitedLineThatArrivesLateGetsTheRoomItNeeds) {
  OnboardingScreen screen(std::make_shared<HeldOnboardingApi>(), {&heldCode, &namedPreview});
  screen.resize(1280, 820);
  screen.show();
  test::pumpEvents();
  auto* line = screen.findChild<QLabel*>(QStringLiteral("onboarding-invited-by"));
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->isVisible());
  // heightForWidth gives the height the wrapped text needs at the label's present width. A layout
  // that kept the room it had before the text came would leave the label shorter than that.
  EXPECT_GE(line->height(), line->heightForWidth(line->width()));
}

// Nothing of a page sits on the moving backdrop: each page's content and the sign-out button
// are on the opaque content surface, and the backdrop leaves what that surface covers alone.
TEST_F(OnboardingPagesTest, EveryPageAndTheSignOutSitOnTheContentSurface) {
  setPlatformReduceMotionForTesting(true);
  OnboardingScreen screen(std::make_shared<HeldOnboardingApi>(), {});
  screen.resize(1280, 820);
  screen.show();
  test::pumpEvents();
  auto onSurface = [&](QWidget* w) {
    // Climbs from the widget itself up to the screen, which is left out. A null widget gives
    // false, so a missing sign-out button fails the check and does not crash it.
    for (QWidget* p = w; p && p != &screen; p = p->parentWidget())
      if (qobject_cast<QorSurface*>(p)) return true;
    return false;
  };
  EXPECT_TRUE(onSurface(screen.welcomePage()));
  EXPECT_TRUE(onSurface(screen.riderNamePage()));
  EXPECT_TRUE(onSurface(screen.specialtyPage()));
  EXPECT_TRUE(onSurface(screen.zwiftPage()));
  EXPECT_TRUE(onSurface(screen.findChild<QPushButton*>(QStringLiteral("onboarding-sign-out"))));

  screen.welcomePage()->nextButton()->click();
  test::pumpEvents();
  auto* background = screen.findChild<QorLivingBackground*>();
  ASSERT_TRUE(background);
  QLineEdit* field = screen.riderNamePage()->field()->edit();
  // Both points are taken in screen coordinates and subtracted, which gives the field's centre as
  // the background sees it. With the centre at (640, 400) and the background at (10, 20), that is
  // (630, 380).
  const QPoint middle = field->mapTo(&screen, field->rect().center()) - background->mapTo(&screen, QPoint(0, 0));
  EXPECT_TRUE(background->coveredRegion().contains(middle)) << "the backdrop does not repaint under the field";
}

}  // namespace
}  // namespace qor
