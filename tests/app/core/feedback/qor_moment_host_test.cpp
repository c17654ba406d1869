/*
 * Checks the host that lays big moments, toasts and the sound invite over the app's page. A
 * request goes to the ledger, which grants, files or keeps it; the host follows the ledger's
 * state, builds the card, registers for Back while a card shows and lets the card leave after it
 * is dismissed. The tests act as a user would, by tap, key or Back, and then compare the ledger,
 * the widgets in the tree and what was announced. Animations and time limits run on virtual time,
 * so a state change usually needs events pumped and its leave needs the clock advanced.
 */
#include "app/core/feedback/qor_moment_host.h"

#include "app/core/feedback/big_moment_parts.h"
#include "app/core/feedback/moment_frame_effect.h"
#include "app/core/feedback/qor_big_moment.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_moment_toast.h"
#include "app/core/feedback/sound_invite_layer.h"
#include "app/core/feedback/welcome_hero.h"
#include "app/core/moments/qor_feedback.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/widgets/motion/qor_entrance_host.h"
#include "lib/base/unhandled.h"
#include "lib/routing/back_dispatcher.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/moments/moments_fixture.h"
#include "tests/support/harness/painter_warnings.h"

#include <QAbstractButton>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

// A complete request with both label and route for the task, so tests take away what they do not
// want. The key is a parameter because tests that make several requests need distinct ones.
QorBigMomentRequest momentRequest(const QString& key = QStringLiteral("welcome:t1")) {
  QorBigMomentRequest r;
  r.spec = moment::welcome;
  r.onceKey = key;
  r.title = QStringLiteral("Welcome to Harbour Flyers");
  r.subtitle = QStringLiteral("Pro Division");
  r.eyebrow = QStringLiteral("New team");
  r.taskLabel = QStringLiteral("See your team");
  r.taskRoute = QStringLiteral("/my-team");
  r.awayLabel = r.title;
  return r;
}

// Holds the host and what it reports back: clicks that reached the page, routes it opened and
// announcements. No host is mounted by SetUp, since some tests need the ledger without one or
// settings made first.
class QorMomentHostTest : public test::MomentsTest {
 protected:
  void SetUp() override {
    MomentsTest::SetUp();
    QorFeedback::setInstance(std::make_unique<QorFeedback>());
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { heard.append(text); });
  }
  void TearDown() override {
    // The host goes first, while the feedback instance and the ledger it works with still exist;
    // the base fixture is torn down last.
    host.reset();
    QorFeedback::setInstance(nullptr);
    setAnnouncementRecorderForTesting({});
    setPlatformReduceMotionForTesting(std::nullopt);
    MomentsTest::TearDown();
  }

  // Replaces any earlier host with a fresh one over a page with a single button at a known place.
  // The old host is dropped first, so two are never registered at the same time.
  void mount(QSize size = {800, 600}) {
    host.reset();
    auto* page = new QWidget;
    pageButton = new QPushButton(QStringLiteral("On the page"), page);
    pageButton->setGeometry(20, 20, 200, 60);
    QObject::connect(pageButton, &QPushButton::clicked, pageButton, [this] { ++pageClicks; });
    host = std::make_unique<QorMomentHost>(
        page, [this](const QString& route) { opened.append(route); }, &back);
    host->resize(size);
    host->show();
    test::pumpEvents();
  }

  // Sends a request without waiting for its result, which may come only when the moment is over.
  // Pumping events lets the ledger decide and the host build the card.
  void request(QorBigMomentRequest r = momentRequest()) {
    startDetached(ledger->requestBig(std::move(r)));
    test::pumpEvents();
  }

  // Lets the switch (and the card's entrance) play out on virtual time.
  void settle(std::chrono::milliseconds time = 3s) {
    clock.advance(time);
    test::pumpEvents();
  }

  // A click where the user would click: on whatever is under the point.
  void tapAt(QPoint at) {
    // childAt() gives null where no child covers the point, and the click then goes to the host
    // itself. The point is mapped because mouseClick expects the target's own coordinates.
    QWidget* target = host->childAt(at);
    if (!target) target = host.get();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(host.get(), at));
  }

  // Finds cards in the widget tree, including one that is still leaving, whereas host->bigMoment()
  // is already null from the moment of dismissal.
  QList<QorBigMoment*> cards() const { return host->findChildren<QorBigMoment*>(); }

  // Declared before the host, which holds its address, so it is destroyed after it.
  routing::BackDispatcher back;
  std::unique_ptr<QorMomentHost> host;
  QPushButton* pageButton = nullptr;
  int pageClicks = 0;
  QStringList opened;
  QStringList heard;
};

TEST_F(QorMomentHostTest, ABigMomentShowsAboveThePageAndEscapeDismissesIt) {
  mount();
  EXPECT_TRUE(ledger->hostReady());
  // With nothing to show the host keeps a named placeholder, which makes the empty state something
  // a test can find.
  EXPECT_TRUE(test::find(host.get(), "no-moment"));
  EXPECT_FALSE(host->backHandlerRegistered());

  request();
  QorBigMoment* card = host->bigMoment();
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->geometry(), host->rect());
  EXPECT_FALSE(test::find(host.get(), "no-moment"));
  EXPECT_TRUE(host->backHandlerRegistered());
  ASSERT_FALSE(heard.isEmpty());
  EXPECT_EQ(heard.first(), QStringLiteral("Welcome to Harbour Flyers. Pro Division"));
  auto* title = test::find<QLabel>(card, "big-moment-title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), QStringLiteral("Welcome to Harbour Flyers"));
  EXPECT_EQ(test::find<QLabel>(card, "big-moment-eyebrow")->text(), QStringLiteral("NEW TEAM"));

  // 3 s outlasts both the 250 ms switch and the card's own 2500 ms clock.
  settle();
  EXPECT_DOUBLE_EQ(card->clockValue(), 1.0);
  EXPECT_TRUE(card->hasFocus());
  // While it shows, the page beneath takes no input: a tap there lands on the scrim.
  tapAt(QPoint(60, 40));
  EXPECT_EQ(pageClicks, 0);
  EXPECT_FALSE(ledger->current());  // the tap closed it

  // Dismissal clears the ledger at once, but the card needs 250 ms to leave, and it is looked for
  // after that.
  settle(300ms);
  EXPECT_TRUE(cards().isEmpty());
  EXPECT_FALSE(host->backHandlerRegistered());

  request(momentRequest(QStringLiteral("welcome:t2")));  // a second big moment in one run is filed
  EXPECT_TRUE(cards().isEmpty());
  QTest::mouseClick(pageButton, Qt::LeftButton);
  // One click in total, which also shows that the earlier tap on the scrim never reached the
  // button.
  EXPECT_EQ(pageClicks, 1);
}

TEST_F(QorMomentHostTest, EscapeThenLaterBeforeTheCardHasLeftDismissesOnce) {
  int dismissed = 0;
  // The card stands alone, so nothing removes it after the first dismissal and the other two
  // buttons can still be clicked. The card itself has to remember that it is closed.
  QorBigMoment card(momentRequest(), [&dismissed] { ++dismissed; }, {});
  card.resize(600, 700);
  card.show();
  test::pumpEvents();
  EXPECT_TRUE(card.hasFocus());
  QTest::keyClick(&card, Qt::Key_Escape);
  QTest::mouseClick(test::find<QAbstractButton>(&card, "big-moment-later"), Qt::LeftButton);
  QTest::mouseClick(test::find<QAbstractButton>(&card, "big-moment-close"), Qt::LeftButton);
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(card.isClosed());
}

TEST_F(QorMomentHostTest, TheCardTakesTheFocusAndGivesItBackWhenItHasGone) {
  mount();
  // A widget has the keyboard focus only in an active window, so the window is activated before
  // the button asks for it.
  host->activateWindow();
  pageButton->setFocus();
  test::pumpEvents();
  ASSERT_TRUE(pageButton->hasFocus());
  request();
  settle();
  ASSERT_TRUE(host->bigMoment());
  EXPECT_TRUE(host->bigMoment()->hasFocus());
  QTest::keyClick(host->bigMoment(), Qt::Key_Escape);
  // The focus returns when the card has gone, so the leave must finish before it is checked.
  settle(300ms);
  EXPECT_TRUE(cards().isEmpty());
  EXPECT_TRUE(pageButton->hasFocus());
}

TEST_F(QorMomentHostTest, EscapeInTheHostDismissesAndTheCardLeavesOverTheSwitch) {
  mount();
  request();
  settle();
  QorBigMoment* card = host->bigMoment();
  ASSERT_TRUE(card);
  QTest::keyClick(card, Qt::Key_Escape);
  EXPECT_FALSE(ledger->current());
  // The host lets go of the card at once, although the widget stays in the tree to fade out.
  EXPECT_EQ(host->bigMoment(), nullptr);
  // Leaving takes 250 ms: half-way it is still drawn, fading.
  clock.advance(125ms);
  test::pumpEvents();
  ASSERT_EQ(cards().size(), 1);
  auto* effect = qobject_cast<MomentFrameEffect*>(cards().first()->graphicsEffect());
  ASSERT_TRUE(effect);
  EXPECT_GT(effect->frame().opacity, 0.0);
  EXPECT_LT(effect->frame().opacity, 1.0);
  // 125 + 200 = 325 ms, past the 250 ms the card takes to leave.
  settle(200ms);
  EXPECT_TRUE(cards().isEmpty());
}

TEST_F(QorMomentHostTest, TheEntrancePlaysOnItsClockAndTheCardRisesIntoPlace) {
  mount();
  request();
  QorBigMoment* card = host->bigMoment();
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->isStarted());
  EXPECT_DOUBLE_EQ(card->clockValue(), 0.0);
  auto* effect = qobject_cast<MomentFrameEffect*>(card->card()->graphicsEffect());
  ASSERT_TRUE(effect);
  // At clock 0 the card is fully transparent and 32 px below its place. Both are read from the
  // effect's frame, since the widget's own geometry does not move.
  EXPECT_DOUBLE_EQ(effect->frame().opacity, 0.0);
  EXPECT_DOUBLE_EQ(effect->frame().offsetY, 32.0);

  clock.advance(1248ms);  // 78 frames of 16 ms: half the clock
  test::pumpEvents();
  // 1248 of 2500 ms is 0.4992, so the tolerance covers the last part frame.
  EXPECT_NEAR(card->clockValue(), 0.5, 0.01);
  // 0.24 of 2500 ms is 600 ms. The effect must be gone after that, so a card at rest is painted
  // without one.
  EXPECT_EQ(card->card()->graphicsEffect(), nullptr);  // in place since 0.24 of the clock
  EXPECT_EQ(card->graphicsEffect(), nullptr);          // the switch ended after 250 ms
  // 1248 + 1300 = 2548 ms, just past the end of the clock.
  settle(1300ms);
  EXPECT_DOUBLE_EQ(card->clockValue(), 1.0);
}

// A widget that draws through an effect of its own straight onto the
// painter it is given (as the live views' glows do), and fills itself.
class GlowingChild final : public QWidget {
 public:
  explicit GlowingChild(QWidget* parent) : QWidget(parent) {
    setGraphicsEffect(new Straight(this));
    setMinimumSize(80, 40);
    resize(80, 40);
  }
  // Counts paints, so a test can tell that the widget was really drawn and not skipped without a
  // warning.
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter(this).fillRect(rect(), Qt::red);
  }

 private:
  class Straight final : public QGraphicsEffect {
   public:
    using QGraphicsEffect::QGraphicsEffect;

   protected:
    // Draws the source onto the painter it is handed, with no picture in between. That makes it
    // depend on the outer effect leaving the device free.
    void draw(QPainter* painter) override { drawSource(painter); }
  };
};

// A moment's frame and an entrance, at rest over a view that holds a widget
// with an effect of its own (a live glow, a fading picture), draw it without
// a painter fault: drawn straight, the inner widget would find the device
// held by the moment's painter and not be drawn. So does a big moment whose
// hero holds one, at every frame of its entrance and its exit.
TEST_F(QorMomentHostTest, AMomentOverAViewWithAnEffectOfItsOwnDrawsItWithoutPainterFaults) {
  // Each entry puts one resting effect on the outer view, so the same check covers both effects
  // and the trace names the one that failed.
  const struct {
    const char* what;
    std::function<void(QWidget*)> lay;
  } effects[] = {
      {"a moment's frame at rest", [](QWidget* view) { view->setGraphicsEffect(new MomentFrameEffect(view)); }},
      {"an entrance at rest", [](QWidget* view) { view->setGraphicsEffect(new QorEntranceEffect(view)); }},
  };
  for (const auto& e : effects) {
    SCOPED_TRACE(e.what);
    QWidget window;
    window.resize(300, 200);
    auto* view = new QWidget(&window);
    view->setGeometry(10, 10, 200, 120);
    auto* child = new GlowingChild(view);
    child->move(20, 20);
    e.lay(view);
    window.show();
    // repaint() has no effect on a window that is not yet on screen, and the paint count would
    // then stay the same.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    test::PainterWarnings painters;
    // Showing the window may have painted the child already, so the count is compared with its
    // value just before the repaint.
    const int before = child->paints;
    window.repaint();
    EXPECT_GT(child->paints, before) << "the inner widget is drawn";
    EXPECT_TRUE(painters.heard().isEmpty()) << painters.heard().join(u'\n').toStdString();
  }

  // Forces motion on whatever the platform prefers, as there would be no entrance or exit frames
  // to paint otherwise.
  setPlatformReduceMotionForTesting(false);
  mount();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  QorBigMomentRequest r = momentRequest();
  GlowingChild* glow = nullptr;
  // The factory runs when the card is built, after the request was sent, so it captures a local
  // that lives to the end of the test.
  r.hero = [&glow](QWidget* parent) -> QWidget* {
    auto* hero = new QWidget(parent);
    hero->setMinimumSize(120, 60);
    glow = new GlowingChild(hero);
    return hero;
  };
  test::PainterWarnings painters;
  request(std::move(r));
  ASSERT_TRUE(host->bigMoment());
  // 100 frames of 16 ms are 1600 ms, which covers the 250 ms switch and the card's rise up to 600
  // ms. Each round paints first and then advances, so the very first frame is painted too.
  for (int frame = 0; frame < 100 && host->bigMoment(); ++frame) {
    host->repaint();
    clock.advance(16ms);
    test::pumpEvents();
  }
  ASSERT_TRUE(host->bigMoment());
  QTest::keyClick(host->bigMoment(), Qt::Key_Escape);
  // 30 frames are 480 ms, more than the 250 ms leave; the loop ends as soon as the card is gone.
  for (int frame = 0; frame < 30 && !cards().isEmpty(); ++frame) {
    host->repaint();
    clock.advance(16ms);
    test::pumpEvents();
  }
  // Compared with null and nothing more, because the widget has gone together with its card by
  // now.
  EXPECT_NE(glow, nullptr);
  EXPECT_TRUE(painters.heard().isEmpty()) << painters.heard().join(u'\n').toStdString();
}

// Adds a real hero that has no team colours yet. The hero is given the parent it is called with,
// so it lives inside the card and finds the card's clock through it.
QorBigMomentRequest withHero(QorBigMomentRequest r) {
  r.hero = [](QWidget* parent) -> QWidget* {
    return new WelcomeHero(QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), std::nullopt, parent);
  };
  return r;
}

TEST_F(QorMomentHostTest, ThePartsAndTheHeroRiseOnTheCardsClock) {
  mount();
  request(withHero(momentRequest()));
  QorBigMoment* card = host->bigMoment();
  ASSERT_TRUE(card);
  auto* hero = test::find<WelcomeHero>(card, "welcome-hero");
  ASSERT_TRUE(hero);
  // The title label is wrapped in the part that moves it, so its parent is the one to ask for the
  // progress.
  auto* titleRise = qobject_cast<QorMomentRise*>(test::find(card, "big-moment-title")->parentWidget());
  ASSERT_TRUE(titleRise);
  EXPECT_EQ(hero->frame().turn, 0.0);
  EXPECT_EQ(titleRise->value(), 0.0);
  // 94 frames of 16 ms: 1504 / 2500 = 0.6016. The jersey finished turning at 0.48 of the clock, so
  // the hero's turn is already 1 here.
  clock.advance(1504ms);  // past 0.60 of the clock: the title has begun to rise
  test::pumpEvents();
  EXPECT_GT(titleRise->value(), 0.0);
  EXPECT_LT(titleRise->value(), 1.0);
  EXPECT_EQ(hero->frame().turn, 1.0);
  settle();
  EXPECT_EQ(titleRise->value(), 1.0);
  EXPECT_EQ(titleRise->opacity(), 1.0);
}

TEST_F(QorMomentHostTest, WithReducedMotionTheCardStandsCompleteAtOnceAndGoesAtOnce) {
  // Set before mounting and requesting, because the card decides on its entrance when it is shown.
  setPlatformReduceMotionForTesting(true);
  mount();
  request(withHero(momentRequest()));
  QorBigMoment* card = host->bigMoment();
  ASSERT_TRUE(card);
  EXPECT_DOUBLE_EQ(card->clockValue(), 1.0);
  EXPECT_EQ(card->controller(), nullptr);  // nothing handed down: every part stands still
  EXPECT_EQ(test::find<WelcomeHero>(card, "welcome-hero")->frame().crest, 1.0);
  auto* titleRise = qobject_cast<QorMomentRise*>(test::find(card, "big-moment-title")->parentWidget());
  ASSERT_TRUE(titleRise);
  EXPECT_EQ(titleRise->opacity(), 1.0);
  EXPECT_EQ(titleRise->dy(), 0.0);
  EXPECT_EQ(card->graphicsEffect(), nullptr);
  EXPECT_EQ(card->card()->graphicsEffect(), nullptr);
  EXPECT_TRUE(test::find(card, "big-moment-title")->isVisible());
  EXPECT_TRUE(heard.contains(QStringLiteral("Welcome to Harbour Flyers. Pro Division")));  // still announced

  QTest::mouseClick(test::find<QAbstractButton>(card, "big-moment-later"), Qt::LeftButton);
  // Events are pumped but the clock is not advanced, so the card can be gone only if it left
  // without an animation.
  test::pumpEvents();
  EXPECT_TRUE(cards().isEmpty());
  EXPECT_TRUE(test::find(host.get(), "no-moment"));
}

TEST_F(QorMomentHostTest, BackGoesToTheRouterUnlessABigMomentShows) {
  mount();
  bool routerGotIt = false;
  QObject router;
  // The assignment is also the return value, so the handler records the call and reports Back as
  // handled. Its priority is 0, and a showing moment must still come before it.
  back.addHandler(&router, 0, [&routerGotIt] { return routerGotIt = true; });
  EXPECT_TRUE(back.dispatch());
  EXPECT_TRUE(routerGotIt);

  routerGotIt = false;
  request();
  EXPECT_TRUE(back.dispatch());
  EXPECT_FALSE(routerGotIt);
  EXPECT_FALSE(ledger->current());
  EXPECT_FALSE(host->backHandlerRegistered());
  // No time has passed since the dismissal, so the card may still be leaving. Back must go on to
  // the router already.
  EXPECT_TRUE(back.dispatch());
  EXPECT_TRUE(routerGotIt);
}

TEST_F(QorMomentHostTest, TheTaskButtonDismissesAndOpensItsRouteOnlyWithBothLabelAndRoute) {
  struct Case {
    std::optional<QString> label;
    std::optional<QString> route;
    bool task;
  };
  const Case cases[] = {{QStringLiteral("See your team"), QStringLiteral("/my-team"), true},
                        {QStringLiteral("See your team"), std::nullopt, false},
                        {std::nullopt, QStringLiteral("/my-team"), false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    host.reset();
    // One big moment is granted per run, so each case needs a new run. The old host goes before it
    // and a new one is mounted after.
    newRun();
    mount();
    // The number makes a new key for each case, since a key already used may not play again.
    QorBigMomentRequest r = momentRequest(QStringLiteral("k:%1").arg(n++));
    r.taskLabel = c.label;
    r.taskRoute = c.route;
    request(r);
    QorBigMoment* card = host->bigMoment();
    ASSERT_TRUE(card);
    EXPECT_TRUE(test::find(card, "big-moment-later"));
    auto* task = test::find<QAbstractButton>(card, "big-moment-task");
    EXPECT_EQ(task != nullptr, c.task);
    // Cases without a task end here; the Later button checked above must be there in all of them.
    if (!task) continue;
    // The button must be at least 44 px high, so that it can be hit with a finger.
    EXPECT_GE(task->height(), 44);
    QTest::mouseClick(task, Qt::LeftButton);
    EXPECT_FALSE(ledger->current());
    // The list is not cleared between cases. It holds one route because only the first case has
    // both a label and a route.
    EXPECT_EQ(opened, QStringList{"/my-team"});
  }
}

TEST_F(QorMomentHostTest, PeopleShowSixAvatarsThenHowManyMore) {
  QorBigMomentRequest r = momentRequest();
  // Eight names: six become avatars and 8 - 6 = 2 are counted in the label.
  r.people = {"Mara Lind", "Tomas Reyes", "Ana", "B C", "D E", "F G", "H I", "J K"};
  QorBigMoment card(r, [] {}, {});
  card.resize(600, 800);
  card.show();
  test::pumpEvents();
  const auto avatars = card.findChildren<QorMomentAvatar*>();
  ASSERT_EQ(avatars.size(), 6);
  EXPECT_EQ(avatars.first()->accessibleName(), QStringLiteral("Mara Lind"));
  EXPECT_EQ(avatars.first()->initials(), QStringLiteral("ML"));
  EXPECT_EQ(test::find<QLabel>(&card, "big-moment-more")->text(), QStringLiteral("+ 2 more"));

  const std::pair<QString, QString> initials[] = {
      {"   ", "?"}, {"", "?"}, {"ana", "A"}, {" jan  van der poel ", "JP"}, {"élise\tmarie", "ÉM"}};
  for (const auto& [name, expected] : initials) EXPECT_EQ(momentInitials(name), expected) << name.toStdString();
}

TEST_F(QorMomentHostTest, AMomentWithoutSubtitleIsAnnouncedByItsTitleAlone) {
  QorBigMomentRequest r = momentRequest();
  // Without a subtitle the title must stand alone, with no full stop or gap left over from joining
  // the two.
  r.subtitle.reset();
  r.stamp = QStringLiteral("Founding rider");
  QorBigMoment card(r, [] {}, {});
  card.resize(500, 700);
  card.show();
  test::pumpEvents();
  ASSERT_FALSE(heard.isEmpty());
  EXPECT_EQ(heard.first(), QStringLiteral("Welcome to Harbour Flyers"));
  EXPECT_EQ(card.card()->accessibleName(), QStringLiteral("Welcome to Harbour Flyers"));
  EXPECT_FALSE(test::find(&card, "big-moment-subtitle"));
  ASSERT_TRUE(test::find<QorMomentStamp>(&card, "big-moment-stamp"));
  EXPECT_EQ(test::find<QorMomentStamp>(&card, "big-moment-stamp")->text(), QStringLiteral("FOUNDING RIDER"));
}

TEST_F(QorMomentHostTest, ToastsAndTheSoundInviteShowAboveABigMoment) {
  mount();
  request();
  settle();
  ledger->showToast({QStringLiteral("mail:1"), QStringLiteral("Offer from Bravo"), std::nullopt, "/mail/1"});
  test::pumpEvents();
  QorMomentToast* toast = host->toast();
  ASSERT_TRUE(toast);
  EXPECT_FALSE(test::find(host.get(), "no-toast"));
  const QPoint inToast = toast->geometry().center();
  // childAt() gives the topmost widget at the point. It may be the toast or something inside it,
  // and either one shows that the card does not cover the toast.
  EXPECT_TRUE(toast->isAncestorOf(host->childAt(inToast)) || host->childAt(inToast) == toast);

  // The invite follows this value, so setting it is enough to bring the layer up without a call to
  // the host.
  QorFeedback::instance().inviteVisible().setValue(true);
  settle(300ms);
  SoundInviteLayer* invite = host->soundInvite();
  ASSERT_TRUE(invite->isVisible());
  // QRect's bottom is the last row inside the rectangle, so a layer flush with the lower edge ends
  // at height - 1.
  EXPECT_EQ(invite->geometry().bottom(), host->height() - 1);
  const QPoint inInvite = invite->geometry().center();
  EXPECT_TRUE(invite->isAncestorOf(host->childAt(inInvite)));
  QTest::mouseClick(test::find<QAbstractButton>(invite, "sound-invite-no"), Qt::LeftButton);
  settle(300ms);
  // Answering no must also clear the shared value, not just hide the layer.
  EXPECT_FALSE(QorFeedback::instance().inviteVisible().value());
  EXPECT_FALSE(invite->isVisible());

  // Opening the toast dismisses it and follows its route.
  QTest::mouseClick(test::find<QAbstractButton>(toast, "moment-toast-open"), Qt::LeftButton);
  EXPECT_FALSE(ledger->toast().value());
  EXPECT_EQ(opened, QStringList{"/mail/1"});
  EXPECT_TRUE(ledger->current());  // the big moment stays
}

TEST_F(QorMomentHostTest, ANewToastReplacesTheOldAtOnceAndTheOldOnesTimerCannotCloseIt) {
  mount();
  ledger->showToast({QStringLiteral("mail:1"), QStringLiteral("First"), std::nullopt, "/mail/1"});
  test::pumpEvents();
  // Stops 100 ms short of the first toast's 5 s, so its end falls while the second one is up.
  clock.advance(4900ms);
  ledger->showToast({QStringLiteral("mail:2"), QStringLiteral("Second"), std::nullopt, "/mail/2"});
  test::pumpEvents();
  ASSERT_TRUE(host->toast());
  EXPECT_EQ(host->toast()->request().key, QStringLiteral("mail:2"));
  clock.advance(200ms);  // the first one's 5 s end while it is still leaving
  test::pumpEvents();
  // 4900 + 200 = 5100 ms after the first toast, which must not take the second one with it.
  ASSERT_TRUE(ledger->toast().value());
  EXPECT_EQ(ledger->toast().value()->key, QStringLiteral("mail:2"));
  // 200 + 4800 = 5000 ms since the second toast appeared, so it gets its full time and not what
  // was left of the first one's.
  clock.advance(4800ms);  // the second one's own 5 s
  test::pumpEvents();
  EXPECT_FALSE(ledger->toast().value());
  settle(300ms);
  EXPECT_TRUE(host->findChildren<QorMomentToast*>().isEmpty());
  EXPECT_TRUE(test::find(host.get(), "no-toast"));
}

// Escape reaches the app's Back dispatcher; the toast takes no focus of its
// own. Back closes a big moment, never a toast: with only a toast on screen
// it reaches the router, and the toast goes by its own close or its time.
TEST_F(QorMomentHostTest, BackClosesTheBigMomentAndWithOnlyAToastReachesTheRouter) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    setPlatformReduceMotionForTesting(std::optional<bool>(reduced));
    mount();
    // Local to the round, like the router object, so each round counts from zero.
    int routerBacks = 0;
    QObject router;
    const int routerId = back.addHandler(&router, 0, [&routerBacks] {
      ++routerBacks;
      return true;
    });
    // One big moment is granted per run: the first round has it over the toast.
    if (!reduced) {
      request();
      settle();
    }
    // A key for each round keeps the second toast from being taken for a repeat of the first.
    ledger->showToast({reduced ? QStringLiteral("mail:2") : QStringLiteral("mail:1"),
                       QStringLiteral("Offer from Bravo"), std::nullopt, "/mail/1"});
    test::pumpEvents();
    ASSERT_TRUE(host->toast());

    if (!reduced) {
      EXPECT_TRUE(host->backHandlerRegistered());
      ASSERT_TRUE(back.dispatch());
      EXPECT_FALSE(ledger->current());
      EXPECT_EQ(routerBacks, 0) << "the big moment took this Back";
      // Lets the card finish leaving, so that just the toast is on screen for the checks below, as
      // in the other round.
      settle(300ms);
    }
    EXPECT_FALSE(host->backHandlerRegistered()) << "a toast alone registers nothing";
    ASSERT_TRUE(back.dispatch());
    EXPECT_EQ(routerBacks, 1) << "with only a toast, Back goes on to the router";
    EXPECT_TRUE(ledger->toast().value()) << "the toast stays";
    EXPECT_TRUE(opened.isEmpty());

    ledger->dismissToast();
    if (reduced) {
      test::pumpEvents();  // no leave to wait for
    } else {
      test::pumpEvents();
      // With motion on, the ledger has dropped the toast while its widget is still fading out.
      EXPECT_FALSE(host->findChildren<QorMomentToast*>().isEmpty());  // still leaving
      settle(300ms);
    }
    EXPECT_TRUE(host->findChildren<QorMomentToast*>().isEmpty());
    // The handler refers to this round's counter, but the dispatcher lives on into the next round,
    // so the handler must be removed before the counter goes out of scope.
    back.removeHandler(routerId);
  }
}

TEST_F(QorMomentHostTest, WithoutAHostMomentsAreFiledAndKeptOnesPlayAfterTheFirstFrame) {
  startDetached(ledger->requestBig(momentRequest()));
  test::pumpEvents();
  // With nobody to show it, the request is filed in the away list and not lost.
  ASSERT_EQ(ledger->away().value().size(), 1);  // no host mounted: filed

  // From here on a request without a host is kept to be played at the next open, where the one
  // before was just filed.
  ledger->noteOpeningMoment();
  startDetached(ledger->requestBig(momentRequest(QStringLiteral("welcome:t9"))));
  test::pumpEvents();
  ASSERT_EQ(ledger->kept().size(), 1);

  host.reset();
  newRun();  // the next open
  // Reloading reads back what the earlier run kept, and it runs on the virtual clock. It must
  // finish before the host is mounted, as the mount is what starts the kept moment.
  test::run(ledger->reload(), &clock);
  mount();
  ASSERT_TRUE(host->bigMoment());
  // The kept moment plays, not the filed welcome:t1, which stays out of the way on the next open.
  EXPECT_EQ(host->bigMoment()->request().onceKey, QStringLiteral("welcome:t9"));
  host.reset();
  // Destroying the host must tell the ledger, or later requests would be granted with nobody to
  // show them.
  EXPECT_FALSE(ledger->hostReady());
}

}  // namespace
}  // namespace qor
