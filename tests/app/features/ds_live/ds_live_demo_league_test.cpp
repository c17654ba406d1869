// The live views as tools/run serves them: the demo league's accounts open
// the practice from the race tools through the app's own router, shell and
// features, the manager gets the cockpit and the rider his own view, where a
// call from the practice DS is answered with R.
#include "app/core/config/app_flags.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/ds_live/car/car_fit.h"
#include "app/features/ds_live/car/car_instruments.h"
#include "app/features/ds_live/car/team_car_frame.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/screens/ds_live_screens.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/gap_ladder.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/race_review/race_review_api.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/scaled_lens.h"
#include "tests/app/features/layout_checks.h"
#include "tests/app/features/module_app_fixture.h"
#include "tests/app/features/signed_in_router.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <functional>

namespace qor::test {
namespace {

// The live views run with the platform's motion; a test that wants it
// reduced says so.
class DsLiveDemoLeagueTest : public ModuleAppTest {
 protected:
  DsLiveDemoLeagueTest() : ModuleAppTest(Motion::asThePlatformHasIt) {}
  void SetUp() override {
    ModuleAppTest::SetUp();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    // The flags as the app reads them at start-up: the demo league switches the live views on.
    keptFlags = AppFlags::instance().flags().value();
    run(AppFlags::instance().refresh());
    openWindow({1400, 900});
  }
  void TearDown() override {
    closeApp();
    AppFlags::instance().flags().setValue(keptFlags);
    LiveRadioSounds::instance().resetForTesting();
    CarAmbience::instance().resetForTesting();
    ModuleAppTest::TearDown();
  }
  // Signs in and opens the race tools, then the practice tile `tile`.
  template <class Screen>
  Screen* openPractice(const char* email, const char* tile) {
    signInAs(email);
    useSignedInAppRouter(QStringLiteral("/race-tools"));
    showAppRouter();
    EXPECT_TRUE(waitFor([&] { return shown(QString::fromLatin1(tile)) != nullptr; }));
    if (QWidget* target = shown(QString::fromLatin1(tile))) QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return visible<Screen>() != nullptr; }));
    settle();
    return visible<Screen>();
  }
  // The screen on show. The live screens have no meta-object of their own,
  // so they are told apart by their C++ type.
  template <class Screen>
  Screen* visible() const {
    for (QWidget* w : window->findChildren<QWidget*>())
      if (auto* screen = dynamic_cast<Screen*>(w); screen && screen->isVisible()) return screen;
    return nullptr;
  }
  // Lets the virtual clock run `span` in display frames.
  void runFor(std::chrono::milliseconds span) {
    for (std::chrono::milliseconds t{0}; t < span; t += std::chrono::milliseconds(50)) {
      clock.advance(std::chrono::milliseconds(50));
      pumpEvents();
    }
    settle();
  }
  // The window behind another (`meanwhile` runs then) and back at the front
  // as the app's frame brings it: activated, the focus handed to its content.
  void sendBehindAndBack(const std::function<void()>& meanwhile = {}) {
    QWidget other;
    other.resize(300, 200);
    other.show();
    QApplication::setActiveWindow(&other);
    runFor(std::chrono::seconds(1));
    if (meanwhile) meanwhile();
    other.hide();
    QApplication::setActiveWindow(window.get());
    window->setFocus(Qt::ActiveWindowFocusReason);
    settle();
    ASSERT_EQ(QApplication::activeWindow(), window.get());
  }
  // A key as the platform sends it: to the window's focus widget, else to the window.
  void press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), key);
    settle();
  }
  FlagMap keptFlags;
};

TEST_F(DsLiveDemoLeagueTest, TheManagerOpensThePracticeCockpitFromTheRaceTools) {
  auto* screen = openPractice<DsLivePracticeScreen>("manager@demo.qorvane.test", "race-tools-cockpit");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(AppFlags::instance().isOn(AppFlag::dsLive));
  EXPECT_EQ(appRouter().currentLocation(), "/race-live/practice");
  ASSERT_TRUE(waitFor([&] { return shown("ds-live-cockpit") != nullptr; }));
  ASSERT_NE(screen->controller(), nullptr);
  EXPECT_EQ(screen->controller()->meRk(), std::nullopt) << "the director's side";
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->snapshot().isEmpty(); }));

  // A wide window shows the cockpit inside the team car once its pictures
  // have loaded; its sound goes on and off from the car's own button.
  // The cockpit fades in on the car's main screen after the cabin.
  ASSERT_TRUE(waitFor([&] {
    TeamCarFrame* frame = visible<TeamCarFrame>();
    QWidget* cockpit = shown("ds-live-cockpit");
    return frame && cockpit && frame->isAncestorOf(cockpit);
  })) << "the cockpit sits on the car's main screen";
  ASSERT_TRUE(waitFor([&] { return shown<QAbstractButton>("ds-live-car-sound") != nullptr; }));
  ASSERT_FALSE(CarAmbience::instance().enabled().value());
  QTest::mouseClick(shown<QAbstractButton>("ds-live-car-sound"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([] { return CarAmbience::instance().playing(); }));
  EXPECT_TRUE(CarAmbience::instance().enabled().value());
  ASSERT_TRUE(waitFor([&] { return shown<QAbstractButton>("ds-live-car-sound") != nullptr; }));
  QTest::mouseClick(shown<QAbstractButton>("ds-live-car-sound"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([] { return !CarAmbience::instance().playing(); }));
  EXPECT_FALSE(CarAmbience::instance().enabled().value());

  // Fullscreen leaves the car for the cockpit alone; the cockpit's car button brings it back.
  QTest::mouseClick(shown<QAbstractButton>("ds-live-fullscreen"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !visible<TeamCarFrame>() && shown("ds-live-cockpit"); }));
  QTest::mouseClick(shown<QAbstractButton>("ds-live-team-car"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return visible<TeamCarFrame>() != nullptr; }));

  // The chosen car at every window class (the phone's own photograph below 600).
  const bool wasDark = QorColors::active().isDark();
  for (const int width : {600, 900, 1400}) {
    window->resize(width, width == 600 ? 1000 : 900);
    settle();
    ASSERT_TRUE(waitFor([&] { return visible<TeamCarFrame>() && shown("ds-live-cockpit"); })) << width;
    // Past the car's intro: the cabin, the screens and the buttons faded in.
    for (int i = 0; i < 60; ++i) {
      clock.advance(std::chrono::milliseconds(50));
      pumpEvents();
    }
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      settle();
      grabAsShownToPng(window.get(),
                       QStringLiteral("team_car_practice_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"),
                       [this] { settle(); });
    }
  }
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
}

// The practice cockpit as the race tools open it at common window sizes (on
// the team car's screen from 1400 wide), in both palettes, each reached by a
// switch at run time, with a call waiting for its answers: every text has
// the room it needs (the top bar's team and race lines may be cut), no view
// is cut by what holds it, no button lies under
// another view, the gap ladder's dots and labels keep apart, and the
// cockpit and the car's instruments lie inside the window.
TEST_F(DsLiveDemoLeagueTest, TheCockpitFitsCommonWindowSizes) {
  auto* screen = openPractice<DsLivePracticeScreen>("manager@demo.qorvane.test", "race-tools-cockpit");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->snapshot().isEmpty(); }));
  // The race a minute on, a rider dropped; the prompts of a first start out of the way.
  runFor(std::chrono::seconds(60));
  while (QorModal* layer = topLayer()) {
    layer->close();
    runFor(std::chrono::milliseconds(400));
  }
  AppLook look(window.get());
  for (const QSize size : {QSize(1280, 1000), QSize(1400, 1100), QSize(1920, 1180)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    window->resize(size);
    runFor(std::chrono::seconds(3));  // past the car's intro
    ASSERT_NE(shown<QAbstractButton>("ds-live-word-status"), nullptr) << at;
    shown<QAbstractButton>("ds-live-word-status")->click();
    runFor(std::chrono::milliseconds(600));  // the last call's box faded in
    ASSERT_EQ(visible<TeamCarFrame>() != nullptr, size.width() >= 1400) << at << ": the car from 1400 wide";
    for (const QorThemeMode mode : {QorThemeMode::light, QorThemeMode::dark}) {
      look.switchTo(mode);
      settle();
      const bool dark = mode == QorThemeMode::dark;
      const std::string in = at + (dark ? " dark" : " light");
      QWidget* cockpit = shown("ds-live-cockpit");
      ASSERT_NE(cockpit, nullptr) << in;
      // The riders still to answer the call, and the team and race lines
      // beside the call holder's chip: one line each, cut at its end.
      EXPECT_EQ(cutTexts(cockpit, {QStringLiteral("last-call-status"), QStringLiteral("ds-live-title"),
                                   QStringLiteral("ds-live-subtitle")}),
                QStringList())
          << in;
      EXPECT_EQ(clippedViews(cockpit), QStringList()) << in;
      EXPECT_EQ(coveredButtons(cockpit), QStringList()) << in;
      EXPECT_TRUE(shown("ds-live-call-pad")->findChild<QWidget*>("last-call-text")) << in << ": a call waits";

      // The ladder's team dots keep apart, rings included: between two side
      // by side the ground shows, not a ring; its labels never touch.
      for (QWidget* w : cockpit->findChildren<QWidget*>()) {
        auto* ladder = dynamic_cast<LiveGapLadder*>(w);
        if (!ladder || !ladder->isVisible()) continue;
        const GapLadderScene scene = GapLadderScene::build(ladder->inputs(), QSizeF(ladder->size()));
        const QImage shot = ladder->grab().toImage();
        const auto far = [](const QColor& a, const QColor& b) {
          return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue()) > 48;
        };
        int sideBySide = 0;
        for (qsizetype i = 0; i < scene.dots.size(); ++i) {
          for (qsizetype j = i + 1; j < scene.dots.size(); ++j) {
            const auto& a = scene.dots[i];
            const auto& b = scene.dots[j];
            if (std::abs(a.centre.x() - b.centre.x()) > 2 * scene.dotRadius + 2) continue;
            ++sideBySide;
            // Just off the lane, clear of the small dots of the group's other riders.
            const int x = int(std::floor((a.centre.x() + b.centre.x()) / 2));
            for (const double dy : {-3.0, 3.0}) {
              const QColor between = shot.pixelColor(x, int(std::floor(scene.laneY + dy)));
              EXPECT_TRUE(far(between, a.ring) && far(between, b.ring))
                  << in << ": the rings of " << a.slot.toStdString() << " and " << b.slot.toStdString() << " meet";
            }
          }
        }
        EXPECT_GE(sideBySide, 1) << in << ": the front riders ride side by side";
        for (qsizetype i = 0; i < scene.labels.size(); ++i)
          for (qsizetype j = i + 1; j < scene.labels.size(); ++j)
            EXPECT_FALSE(scene.labels[i].rect.intersects(scene.labels[j].rect)) << in << ": labels";
      }

      // What the window shows of the cockpit and the car's instruments.
      const QRect whole = window->rect();
      if (TeamCarFrame* frame = visible<TeamCarFrame>()) {
        ScaledLens* lens = frame->cockpitLens();
        const QRectF painted = lens->transform().mapRect(QRectF(QPointF(0, 0), QSizeF(cockpit->size())));
        EXPECT_TRUE(QRectF(lens->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(painted)) << in;
        EXPECT_TRUE(whole.contains(QRect(lens->mapTo(window.get(), QPoint(0, 0)), lens->size()))) << in;
        for (const char* key : {"ds-live-car-cluster", "ds-live-car-radio"}) {
          auto* instrument = dynamic_cast<QuadMapped*>(shown(QString::fromLatin1(key)));
          if (!instrument) continue;
          QRectF quad = boundsOf({instrument->quad().begin(), instrument->quad().end()});
          quad.translate(QPointF(instrument->mapTo(window.get(), QPoint(0, 0))));
          EXPECT_TRUE(QRectF(whole).adjusted(-0.5, -0.5, 0.5, 0.5).contains(quad)) << in << ": " << key;
        }
        if (QWidget* phone = shown("ds-live-car-phone"))
          EXPECT_TRUE(whole.contains(QRect(phone->mapTo(window.get(), QPoint(0, 0)), phone->size()))) << in;
      }
      grabToPng(window.get(), QStringLiteral("ds_live_cockpit_%1x%2_%3")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(dark ? "dark" : "light"));
    }
  }
}

// The cockpit on the car's screen is laid out at least 1280 by 660 and drawn
// scaled down: a screen reader finds each of its controls where it is drawn
// (its rectangle and a hit test there), not where the layout puts it.
TEST_F(DsLiveDemoLeagueTest, TheCarsCockpitReportsEachControlWhereItIsDrawn) {
  auto* screen = openPractice<DsLivePracticeScreen>("manager@demo.qorvane.test", "race-tools-cockpit");
  ASSERT_NE(screen, nullptr);
  window->resize(1400, 900);
  ASSERT_TRUE(waitFor([&] { return visible<TeamCarFrame>() != nullptr; })) << "the car from 1400 wide";
  runFor(std::chrono::seconds(3));  // past the car's intro
  while (QorModal* layer = topLayer()) {
    layer->close();
    runFor(std::chrono::milliseconds(400));
  }
  TeamCarFrame* frame = visible<TeamCarFrame>();
  ASSERT_NE(frame, nullptr);
  ScaledLens* lens = frame->cockpitLens();
  QWidget* cockpit = shown("ds-live-cockpit");
  ASSERT_TRUE(lens && cockpit && lens->content() == cockpit);
  ASSERT_TRUE(lens->isTransformed()) << "drawn scaled";
  EXPECT_GE(cockpit->width(), 1280);
  EXPECT_GE(cockpit->height(), 660);
  const QPoint lensAt = lens->mapToGlobal(QPoint(0, 0));
  const auto text = [](QRect r) -> std::string {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  };
  int checked = 0;
  for (QAbstractButton* button : cockpit->findChildren<QAbstractButton*>()) {
    if (!button->isVisible()) continue;
    SCOPED_TRACE(button->objectName().toStdString());
    const QRectF laidOut(QPointF(button->mapTo(cockpit, QPoint(0, 0))), QSizeF(button->size()));
    const QRect drawn = lens->transform().mapRect(laidOut).toAlignedRect().translated(lensAt);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(text(face->rect()), text(drawn))
        << "laid out at " << text(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    EXPECT_EQ(face->role(), QAccessible::Button) << "still the button it is";
    // What the screen reader finds under the drawn button is the button.
    QAccessibleInterface* at = QAccessible::queryAccessibleInterface(window.get());
    const QPoint centre = drawn.center();
    std::string path;
    while (QAccessibleInterface* inside = at->childAt(centre.x(), centre.y())) {
      at = inside;
      const QObject* o = at->object();
      path += " > " + (o ? std::string(o->metaObject()->className()) + " " + o->objectName().toStdString() : "-") +
              " " + text(at->rect());
    }
    EXPECT_TRUE(at->object() == button || button->isAncestorOf(qobject_cast<QWidget*>(at->object())))
        << "found" << path;
    ++checked;
  }
  EXPECT_GE(checked, 5);
  auto* close = shown<QAbstractButton>("ds-live-close");
  ASSERT_NE(close, nullptr);
  EXPECT_NE(QAccessible::queryAccessibleInterface(close)->rect().topLeft(), close->mapToGlobal(QPoint(0, 0)))
      << "the X is reported where it is drawn, not where it is laid out";
}

// The car chosen at 1400 by 900, 900 and 600 wide, in both palettes: each
// instrument of the car's photograph lies wholly inside the window and shows
// what it reads, or lies wholly outside it; none is a plate cut by the
// window's edge, none an empty plate.
TEST_F(DsLiveDemoLeagueTest, TheCarsInstrumentsFitTheWindowOrStayOutOfIt) {
  auto* screen = openPractice<DsLivePracticeScreen>("manager@demo.qorvane.test", "race-tools-cockpit");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->snapshot().isEmpty(); }));
  ASSERT_TRUE(waitFor([&] { return visible<TeamCarFrame>() != nullptr; })) << "the car from 1400 wide";
  runFor(std::chrono::seconds(3));  // past the car's intro
  while (QorModal* layer = topLayer()) {
    layer->close();
    runFor(std::chrono::milliseconds(400));
  }
  // Chosen, the car stays at every width.
  tap(QStringLiteral("ds-live-fullscreen"));
  tap(QStringLiteral("ds-live-team-car"));
  ASSERT_TRUE(waitFor([&] { return visible<TeamCarFrame>() != nullptr; }));
  AppLook look(window.get());
  for (const QSize size : {QSize(1400, 900), QSize(900, 900), QSize(600, 900)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    window->resize(size);
    runFor(std::chrono::seconds(3));
    TeamCarFrame* frame = visible<TeamCarFrame>();
    ASSERT_NE(frame, nullptr) << at << ": the car stays chosen";
    for (const QorThemeMode mode : {QorThemeMode::light, QorThemeMode::dark}) {
      look.switchTo(mode);
      settle();
      const std::string in = at + (mode == QorThemeMode::dark ? " dark" : " light");
      const QRectF whole = QRectF(window->rect());
      int drawn = 0;
      const auto check = [&](const char* key, QWidget* instrument, QRectF plate) {
        if (!instrument) return;
        plate.translate(QPointF(instrument->parentWidget()->mapTo(window.get(), QPoint(0, 0))));
        // Out of view, nothing of it shows (a plate's rounded edge may touch the window's).
        if (!plate.intersects(whole.adjusted(0.5, 0.5, -0.5, -0.5))) return;
        EXPECT_TRUE(whole.adjusted(-0.5, -0.5, 0.5, 0.5).contains(plate)) << in << ": " << key << " cut by the window";
        EXPECT_TRUE(instrument->isVisible()) << in << ": " << key << " an empty plate";
        if (instrument->isVisible()) ++drawn;
      };
      for (const char* key : {"ds-live-car-cluster", "ds-live-car-radio"}) {
        auto* mapped = frame->findChild<QuadMapped*>(QString::fromLatin1(key));
        if (mapped)
          check(key, mapped, boundsOf({mapped->quad().begin(), mapped->quad().end()}).translated(mapped->pos()));
      }
      if (auto* phone = frame->findChild<QWidget*>(QStringLiteral("ds-live-car-phone"))) {
        // The phone's screen sits a little inside its plate.
        const QRectF r(phone->geometry());
        const double inset = std::min(r.width(), r.height()) * 0.04 / 0.92;
        check("ds-live-car-phone", phone, r.adjusted(-inset, -inset, inset, inset));
      }
      EXPECT_GE(drawn, 1) << in << ": an instrument shows";
      grabToPng(window.get(), QStringLiteral("team_car_instruments_%1x%2_%3")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(mode == QorThemeMode::dark ? "dark" : "light"));
    }
  }
}

// The cockpit alone at 1400 by 900, 900 and 600 wide as the practice race
// runs its groups apart: a group's time stands beside its chips (a compact
// one 6 px left of its pill), never over a pill or one of the team's dots.
TEST_F(DsLiveDemoLeagueTest, TheGapLaddersTimesStandBesideTheirChips) {
  auto* screen = openPractice<DsLivePracticeScreen>("manager@demo.qorvane.test", "race-tools-cockpit");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->snapshot().isEmpty(); }));
  while (QorModal* layer = topLayer()) {
    layer->close();
    runFor(std::chrono::milliseconds(400));
  }
  tap(QStringLiteral("ds-live-fullscreen"));  // the cockpit alone
  int ladders = 0, times = 0;
  for (int step = 0; step < 30; ++step) {
    for (const QSize size : {QSize(1400, 900), QSize(900, 900), QSize(600, 900)}) {
      window->resize(size);
      settle();
      QWidget* cockpit = shown("ds-live-cockpit");
      ASSERT_NE(cockpit, nullptr);
      for (QWidget* w : cockpit->findChildren<QWidget*>()) {
        auto* ladder = dynamic_cast<LiveGapLadder*>(w);
        if (!ladder || !ladder->isVisible()) continue;
        ++ladders;
        const GapLadderScene scene = GapLadderScene::build(ladder->inputs(), QSizeF(ladder->size()));
        const double r = scene.dotRadius;
        for (const GapLadderScene::Label& label : scene.labels) {
          ++times;
          if (label.groupText.isEmpty())
            EXPECT_NEAR(label.rect.right(), scene.pills[label.pill].rect.left() - 6, 1e-9)
                << size.width() << " at " << step << ": " << label.gapText.toStdString() << " 6 px left of its pill";
          for (const GapLadderScene::Pill& pill : scene.pills)
            EXPECT_FALSE(label.rect.intersects(pill.rect))
                << size.width() << " at " << step << ": " << label.gapText.toStdString() << " over "
                << pill.id.toStdString();
          for (const GapLadderScene::Dot& dot : scene.dots)
            EXPECT_FALSE(label.rect.intersects(QRectF(dot.centre - QPointF(r, r), QSizeF(2 * r, 2 * r))))
                << size.width() << " at " << step << ": " << label.gapText.toStdString() << " over dot "
                << dot.slot.toStdString();
        }
      }
    }
    runFor(std::chrono::seconds(6));
  }
  EXPECT_GT(ladders, 0);
  EXPECT_GT(times, 0);
}

TEST_F(DsLiveDemoLeagueTest, TheRiderOpensHisPracticeViewAndAnswersTheDsWithR) {
  // Still frames: the race runs on the ticker all the same, and the view
  // paints less while the clock moves to the practice DS's first call.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  window->resize(600, 900);
  auto* screen = openPractice<DsLivePracticeScreen>("rider@demo.qorvane.test", "race-tools-hud");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(appRouter().currentLocation(), "/race-live/practice/rider");
  ASSERT_NE(screen->controller(), nullptr);
  LiveRaceController& live = *screen->controller();
  ASSERT_TRUE(waitFor([&] { return live.openCallForMe().has_value(); })) << "the practice DS calls the viewer";
  ASSERT_TRUE(waitFor([&] { return shown("hud-takeover") != nullptr; }));
  QTest::keyClick(screen->content(), Qt::Key_R);
  ASSERT_TRUE(waitFor([&] { return !live.openCallForMe(); }));
  ASSERT_TRUE(live.lastCallFor(live.me()->rider.rk));
  EXPECT_EQ(live.lastCallFor(live.me()->rider.rk)->answer, RaceCallAnswer::roger);
}

// The window behind another and back at the front, as the app's frame brings
// it back (activated, the focus handed to its content view): the live view's
// keys work again at once, without a click on the view first.
TEST_F(DsLiveDemoLeagueTest, TheRiderAnswersWithRAfterHisWindowWasBehindAnother) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  window->resize(600, 900);
  QApplication::setActiveWindow(window.get());
  auto* screen = openPractice<DsLivePracticeScreen>("rider@demo.qorvane.test", "race-tools-hud");
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->controller(), nullptr);
  LiveRaceController& live = *screen->controller();
  sendBehindAndBack([&] {
    // The practice DS calls while the window is behind.
    ASSERT_TRUE(waitFor([&] { return live.openCallForMe().has_value(); })) << "the practice DS calls the viewer";
  });
  ASSERT_TRUE(waitFor([&] { return shown("hud-takeover") != nullptr; }));
  press(Qt::Key_R);
  ASSERT_TRUE(waitFor([&] { return !live.openCallForMe(); })) << "R answers the open call";
  ASSERT_TRUE(live.lastCallFor(live.me()->rider.rk));
  EXPECT_EQ(live.lastCallFor(live.me()->rider.rk)->answer, RaceCallAnswer::roger);
}

TEST_F(DsLiveDemoLeagueTest, TheCockpitsKeysWorkAfterItsWindowWasBehindAnother) {
  window->resize(1280, 900);
  QApplication::setActiveWindow(window.get());
  auto* screen = openPractice<DsLivePracticeScreen>("manager@demo.qorvane.test", "race-tools-cockpit");
  ASSERT_NE(screen, nullptr);
  LiveRaceController& live = *screen->controller();
  ASSERT_TRUE(waitFor([&] { return !live.snapshot().isEmpty(); }));
  while (QorModal* layer = topLayer()) {
    layer->close();
    runFor(std::chrono::milliseconds(400));
  }
  ASSERT_EQ(live.selectedRk(), std::nullopt);
  sendBehindAndBack();
  press(Qt::Key_1);
  ASSERT_TRUE(live.selectedRk().has_value()) << "1 selects the first rider";
  EXPECT_EQ(live.roster().byRk(*live.selectedRk())->slot, 1);
}

}  // namespace
}  // namespace qor::test
