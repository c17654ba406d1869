/*
 * Drives the light panel, the seat remote and the brightness slider through real mouse and key
 * events, then checks what they report and how they look. The controls don't own their settings: a
 * click reports a new state or calls an action, and the look changes once the owner hands the
 * state back. Keys are found by name as tap targets, and the key's face is the parent widget of
 * its target. Some tests read rendered pixels, so pending events are run first where layout or
 * repainting has to settle.
 */
#include "app/features/briefing_room/live/briefing_controls.h"

#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/tap_target.h"
#include "tests/app/features/layout_checks.h"
#include "tests/support/harness/test_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Starts from the fallback identity and overrides the three colours, so tests that differ in their
// palette differ in nothing else.
TeamIdentity teamIdentity(const QString& primary, const QString& secondary, const QString& accent) {
  TeamIdentityChanges changes;
  changes.primaryHex = primary;
  changes.secondaryHex = Clearable<QString>(secondary);
  changes.accentHex = Clearable<QString>(accent);
  return TeamIdentity::fallback(QStringLiteral("Bus Test")).copyWith(changes);
}

// Builds a new palette from the same three colours on each call. Colours are compared by value, so
// palette().team() in a test matches the palette its panel was given.
BusPalette palette() {
  return BusPalette::of(teamIdentity("#0D47A1", "#FFC107", "#E53935"));
}

// ASSERT_NE returns from this helper alone, not from the calling test, so after a missing key the
// test is marked failed but runs on to its next line.
void click(QWidget* root, const QString& key) {
  auto* target = test::find<TapTarget>(root, key);
  ASSERT_NE(target, nullptr) << key.toStdString();
  QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// Relies on the key being the direct parent of its tap target. Gives null when the target is not
// found or its parent is of another type, so callers check before using it.
BusKey* keyOf(QWidget* root, const QString& key) {
  auto* target = test::find<TapTarget>(root, key);
  return target ? qobject_cast<BusKey*>(target->parentWidget()) : nullptr;
}

// A panel that adopts whatever it reports, as the screen does.
struct Room {
  // Owns the panel once the layout has adopted it, so the raw pointer below needs no delete and is
  // valid as long as the Room is.
  QWidget window;
  LightPanel* panel = nullptr;
  QList<LightState> reported;

  explicit Room(LightState start, bool compact = false) {
    panel = new LightPanel(start, palette(), [this](const LightState& next) {
      // Recorded before the state is handed back. setLights must not report in turn, or a single
      // click would leave more than one entry here.
      reported.append(next);
      panel->setLights(next);
    }, compact);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(panel);
    // The compact panel gets a wide, low window, the full one a narrow, tall one.
    window.resize(compact ? 420 : 120, compact ? 200 : 480);
    window.show();
  }
};

TEST(LightPanelTest, EachKeyChangesTheLights) {
  struct Case {
    const char* key;
    LightState start;
    LightState after;
  };
  const LightState base(0.55, false, LedColour::team, Blinds::automatic, false);
  // Each row is one click. Dimming down takes 0.55 to 0.4; dimming up out of cinema mode gives 1.0
  // with cinema off. The LED and blinds rows start at the last setting and check that the key goes
  // round to the first.
  const QList<Case> cases = {
      {"ctl-dim-down", base, base.withHouse(0.4)},
      {"ctl-dim-up", base.withCinema(true), base.withHouse(1.0)},
      {"ctl-cinema", base, base.withCinema(true)},
      {"ctl-cinema", base.withCinema(true), base},
      {"ctl-led", base.withLed(LedColour::off), base.withLed(LedColour::team)},
      {"ctl-blinds", base.withBlinds(Blinds::night), base},
      {"ctl-spot", base, base.withSpot(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A new Room for each row, so no row starts from the state another one left behind.
    Room room(c.start);
    click(&room.window, QString::fromLatin1(c.key));
    ASSERT_EQ(room.reported.size(), 1);
    EXPECT_EQ(room.reported.first(), c.after);
  }
}

TEST(LightPanelTest, ShowsTheLightsItIsGiven) {
  Room room(LightState::defaults());
  auto* label = test::find<QLabel>(&room.window, "light-panel-label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Lights full");
  click(&room.window, "ctl-dim-down");
  // The second click steps on from the state the first one reported, which Room has handed back.
  // Two steps down from full end at 0.4.
  click(&room.window, "ctl-dim-down");
  EXPECT_EQ(label->text(), "Lights 40%");
  EXPECT_EQ(room.panel->lights().house(), 0.4);

  // The pointer is used again after later clicks, so the panel has to update its keys in place
  // rather than build new ones.
  BusKey* cinema = keyOf(&room.window, "ctl-cinema");
  ASSERT_NE(cinema, nullptr);
  EXPECT_FALSE(cinema->isActive());
  click(&room.window, "ctl-cinema");
  EXPECT_TRUE(cinema->isActive());
  EXPECT_EQ(label->text(), "Cinema");
  click(&room.window, "ctl-dim-up");  // the dimmer ends cinema mode
  EXPECT_FALSE(cinema->isActive());

  BusKey* blinds = keyOf(&room.window, "ctl-blinds");
  QStringList labels;
  // The label is read before each click, so the first entry is the setting at the start. The
  // fourth click leaves Night and completes the round, which is why the tooltip below is "Blinds"
  // again.
  for (int i = 0; i < 4; ++i) {
    labels << blinds->label();
    click(&room.window, "ctl-blinds");
  }
  EXPECT_EQ(labels, (QStringList{"Blinds", "Day", "Dusk", "Night"}));
  EXPECT_EQ(test::find<TapTarget>(&room.window, "ctl-blinds")->toolTip(), "Blinds");

  BusKey* led = keyOf(&room.window, "ctl-led");
  EXPECT_EQ(led->dot(), palette().team());
  click(&room.window, "ctl-led");
  EXPECT_EQ(led->dot(), palette().primary());
  // One click went from team to primary; three more end on off, whose dot is the metal colour.
  for (int i = 0; i < 3; ++i) click(&room.window, "ctl-led");
  EXPECT_EQ(led->dot(), BusPalette::metal());

  EXPECT_TRUE(keyOf(&room.window, "ctl-spot")->label() == "Spot");
}

TEST(LightPanelTest, KeysAreBigEnoughToTap) {
  for (const bool compact : {false, true}) {
    Room room(LightState::defaults(), compact);
    // Lets the layout settle, since the sizes and visibility are read straight afterwards.
    test::pumpEvents();
    for (const char* key : {"ctl-dim-down", "ctl-dim-up", "ctl-cinema", "ctl-led", "ctl-blinds", "ctl-spot"}) {
      auto* target = test::find<TapTarget>(&room.window, QString::fromLatin1(key));
      ASSERT_NE(target, nullptr);
      EXPECT_TRUE(target->isVisible());
      EXPECT_GE(target->width(), 44);
      EXPECT_GE(target->height(), 44);
    }
    // The text label exists in the full panel only, so code that looks it up must expect null in
    // the compact one.
    EXPECT_EQ(test::find<QLabel>(&room.window, "light-panel-label") != nullptr, !compact);
  }
}

TEST(LedSwatchTest, StandsForEachSetting) {
  const BusPalette p = palette();
  EXPECT_EQ(ledSwatch(LedColour::team, p), p.team());
  EXPECT_EQ(ledSwatch(LedColour::primary, p), p.primary());
  EXPECT_EQ(ledSwatch(LedColour::secondary, p), p.secondary());
  // White and off are fixed colours of the bus, the same for each team; the three above come from
  // the palette passed in.
  EXPECT_EQ(ledSwatch(LedColour::white, p), BusPalette::boardWhite());
  EXPECT_EQ(ledSwatch(LedColour::off, p), BusPalette::metal());
}

TEST(SeatRemoteTest, KeysCallTheirActions) {
  // The actions hold a reference to this list. It is declared before the window, so it outlives
  // the remote that can call them.
  QStringList calls;
  QWidget window;
  // The actions are matched by position: previous, next, laser, present. Two swapped entries would
  // show up as a changed order in the list checked below.
  auto* remote = new SeatRemote(false, false,
                                {[&] { calls << "prev"; }, [&] { calls << "next"; }, [&] { calls << "laser"; },
                                 [&] { calls << "present"; }});
  (new QHBoxLayout(&window))->addWidget(remote);
  window.show();
  for (const char* key : {"ctl-prev", "ctl-next", "ctl-laser", "ctl-present"}) click(&window, QString::fromLatin1(key));
  EXPECT_EQ(calls, (QStringList{"prev", "next", "laser", "present"}));

  BusKey* present = keyOf(&window, "ctl-present");
  // The Present key has just been clicked, yet still reads "Present": the click calls the action,
  // and the look changes only through setPresenting.
  EXPECT_EQ(present->label(), "Present");
  EXPECT_FALSE(present->isActive());
  remote->setPresenting(true);
  EXPECT_EQ(present->label(), "Stop");
  EXPECT_TRUE(present->isActive());
  EXPECT_EQ(test::find<TapTarget>(&window, "ctl-present")->toolTip(), "Stop");
  remote->setLaserActive(true);
  EXPECT_TRUE(keyOf(&window, "ctl-laser")->isActive());
}

// A key that is on writes its label so that it reads on the live red, as its
// icon does; a key that is off keeps the dim label on the dark glass.
TEST(SeatRemoteTest, EachKeysLabelReadsOnItsBackground) {
  QWidget window;
  auto* remote = new SeatRemote(true, false, {});
  (new QHBoxLayout(&window))->addWidget(remote);
  window.show();
  test::pumpEvents();
  for (const char* key : {"ctl-present", "ctl-next"}) {
    SCOPED_TRACE(key);
    BusKey* face = keyOf(&window, QString::fromLatin1(key));
    ASSERT_NE(face, nullptr);
    // The key on its plate, as the bus shows it.
    const QRect at(face->mapTo(&window, QPoint(0, 0)), face->size());
    // Taken from the window, because a grab of the key alone would leave out what its parents
    // paint behind it.
    const QImage shot = window.grab(at).toImage();
    // The label lies in the key's lower part, under the icon, inside the rounded corners.
    const QColor ground = shot.pixelColor(shot.width() / 2, shot.height() - 4);
    // 1 is the lowest contrast ratio there is, that of a colour against itself, so a label that
    // doesn't show leaves the value here.
    double most = 1;
    // Scans the lower two fifths, short of the bottom edge: in a shot 50 pixels high, rows 30 to
    // 45. The strongest pixel counts, because the blurred edges of the letters blend into the
    // ground.
    for (int y = shot.height() * 3 / 5; y < shot.height() - 4; ++y)
      for (int x = 10; x < shot.width() - 10; ++x)
        most = std::max(most, QorColors::contrastRatio(shot.pixelColor(x, y), ground));
    EXPECT_GE(most, 3.0) << face->label().toStdString() << " on " << ground.name().toStdString();
  }
}

// The slider is the bus's, not the palette's: it looks the same in either
// palette, reached by a switch at run time as the settings make it.
TEST(LocalBrightnessTest, LooksTheSameInEitherPalette) {
  QWidget window;
  window.resize(260, 60);
  auto* brightness = new LocalBrightness(1.0, {});
  (new QHBoxLayout(&window))->addWidget(brightness);
  window.show();
  test::pumpEvents();
  test::AppLook look(&window);
  QList<QImage> shots;
  for (const QorThemeMode mode : {QorThemeMode::light, QorThemeMode::dark}) {
    look.switchTo(mode);
    // The repaint that follows the switch has to run before the picture is taken.
    test::pumpEvents();
    shots << brightness->slider()->grab().toImage();
  }
  // Compares whole images of one slider at one size and value, so a single pixel that follows the
  // app's palette fails the test.
  EXPECT_EQ(shots[0], shots[1]);
}

TEST(LocalBrightnessTest, ReportsChangesWithinItsRange) {
  QList<double> reported;
  LocalBrightness brightness(3.0, [&](double v) { reported << v; });
  EXPECT_DOUBLE_EQ(brightness.value(), 1.4);  // shown clamped, not reported
  EXPECT_TRUE(reported.isEmpty());
  brightness.resize(260, 48);
  brightness.show();
  QSlider* slider = brightness.slider();
  EXPECT_EQ(slider->accessibleName(), "My brightness");
  // Home goes to the lower end, 0.6, and Right adds one step of 0.01. Both count as the user's
  // changes, so each is reported.
  QTest::keyClick(slider, Qt::Key_Home);
  QTest::keyClick(slider, Qt::Key_Right);
  ASSERT_EQ(reported.size(), 2);
  EXPECT_DOUBLE_EQ(reported[0], 0.6);
  EXPECT_DOUBLE_EQ(reported[1], 0.61);
  // Set from code, the value is clamped to the range, here from 0.2 up to 0.6, but not reported;
  // the count stays at 2.
  brightness.setValue(0.2);
  EXPECT_DOUBLE_EQ(brightness.value(), 0.6);
  EXPECT_EQ(reported.size(), 2);
}

// A key's background moves to the live red over 200 ms on the app's clock.
class BusKeyMotionTest : public test::VirtualTimeTest {};

TEST_F(BusKeyMotionTest, ActiveLookChangesOverTime) {
  Room room(LightState::defaults());
  BusKey* spot = keyOf(&room.window, "ctl-spot");
  ASSERT_NE(spot, nullptr);
  // Samples 4 pixels from the left edge at half height, to read the background rather than the
  // icon or label. The white fill gives see-through parts the same ground in both pictures.
  const auto centrePixel = [&] {
    QImage image(spot->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    spot->render(&image);
    return image.pixelColor(4, spot->height() / 2);
  };
  const QColor before = centrePixel();
  click(&room.window, "ctl-spot");
  // Twice the length of the change, so the key has reached its final colour when the second sample
  // is taken.
  clock.advance(400ms);
  test::pumpEvents();
  const QColor after = centrePixel();
  // Checks the direction of the change, clearly redder and less green, and leaves the exact shade
  // open.
  EXPECT_GT(after.red(), before.red() + 60);
  EXPECT_LT(after.green(), before.green());
}

// Renders the controls on a bus-dark backdrop at three widths in both app
// palettes, for a look at the pictures.
TEST(BriefingControlsLookTest, RendersAtThreeWidths) {
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    const QString paletteName = mode == QorThemeMode::dark ? "dark" : "light";
    for (const int width : {600, 900, 1400}) {
      QWidget stage;
      // A plain widget fills itself with its palette's Window colour only when this is set;
      // without it the dark backdrop would not be painted.
      stage.setAutoFillBackground(true);
      QPalette pal = stage.palette();
      pal.setColor(QPalette::Window, BusPalette::voidColor());
      stage.setPalette(pal);
      auto* column = new QVBoxLayout(&stage);
      auto* top = new QHBoxLayout;
      const LightState lights = LightState(0.4, false, LedColour::secondary, Blinds::dusk, true);
      top->addWidget(new LightPanel(lights, palette(), {}, false), 0, Qt::AlignTop);
      // The second panel is compact at 600 only; at 900 and 1400 it has the full form. Its team
      // has a white primary colour, and cinema mode is on.
      top->addWidget(new LightPanel(lights.withCinema(true), BusPalette::of(teamIdentity("#FFFFFF", "#00897B", "#7CB342")),
                                    {}, width < 900),
                     0, Qt::AlignTop | Qt::AlignLeft);
      top->addStretch(1);
      column->addLayout(top);
      column->addWidget(new SeatRemote(true, true, {}), 0, Qt::AlignLeft);
      column->addWidget(new LocalBrightness(1.1, {}), 0, Qt::AlignLeft);
      stage.resize(width, 640);
      stage.show();
      test::pumpEvents();
      const QString path = test::grabToPng(&stage, QStringLiteral("briefing-controls-%1-%2").arg(paletteName).arg(width));
      EXPECT_FALSE(path.isEmpty());
      // The plate is painted inside the shadow's room, which stays see-through.
      auto* panel = test::find<LightPanel>(&stage, "light-panel");
      ASSERT_NE(panel, nullptr);
      // Starts fully transparent, so the alpha values read below come from the panel's own
      // painting alone.
      QImage shot(panel->size(), QImage::Format_ARGB32);
      shot.fill(Qt::transparent);
      // DrawChildren without DrawWindowBackground keeps the widget's background fill out of the
      // picture, which would otherwise cover the shadow's room.
      panel->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
      EXPECT_EQ(shot.pixelColor(panel->width() / 2, 4).alpha() < 255, true);  // shadow room is see-through
      EXPECT_EQ(shot.pixelColor(panel->width() / 2, panel->height() / 2).alpha(), 255);
      // A key that is on when the panel is built shows live red at once.
      const QImage spot = keyOf(panel, "ctl-spot")->grab().toImage();
      const QColor lit = spot.pixelColor(3, spot.height() / 2);
      EXPECT_GT(lit.red(), lit.green() + 80);
    }
  }
  // The mode is set for the app and not for one stage, so it is put back to dark after the last
  // round.
  setThemeMode(QorThemeMode::dark);
}

}  // namespace
}  // namespace qor
