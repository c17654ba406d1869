// The 3D trophy cabinet as a user meets it: the scene's camera driven by
// the pointer, the wheel and the keys on virtual time, and the cabinet view
// that chooses between the scene and the flat cabinet (pictures under
// QOR_TEST_OUTPUT, at 600 and 1280 wide in both palettes).
#include "app/core/honours/cabinet/views/cabinet_detail.h"
#include "app/core/honours/cabinet/views/cabinet_pieces.h"
#include "app/core/honours/cabinet/views/cabinet_plates.h"
#include "app/core/honours/cabinet/views/cabinet_scene.h"
#include "app/core/honours/trophy_cabinet_view.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/base/error.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Builds 30 mixed trophies, then stageWins stage medals, then the markup keepsake, so the default
// call gives 34. Tests call it again to get equal data, so it must stay free of random or
// time-based values.
QList<Trophy> cabinetTrophies(int stageWins = 3) {
  QList<Trophy> out;
  const auto add = [&out](QJsonObject row) { out << Trophy::fromRow(row); };
  const char* forms[] = {"cup", "medal", "jersey", "shield"};
  // The moduli spread the cases: i % 5 == 4 gives a custom trophy with a null award key, i % 4
  // picks the form and i % 3 + 1 the placement. For i = 4 that is a custom cup in second place.
  // The month stays at one digit because i % 9 + 1 runs from 1 to 9, which the "2025-0%1-10"
  // pattern relies on.
  for (int i = 0; i < 30; ++i)
    add({{"id", QStringLiteral("t%1").arg(i)},
         {"title", QStringLiteral("Spring Classic %1").arg(i + 1)},
         {"category", i % 5 == 4 ? "custom" : "league"},
         {"form", forms[i % 4]},
         {"placement", i % 3 + 1},
         {"season", QStringLiteral("Season %1").arg(i + 1)},
         {"achieved_at", QStringLiteral("2025-0%1-10").arg(i % 9 + 1)},
         {"award_key", i % 5 == 4 ? QJsonValue() : QJsonValue(QStringLiteral("league:division:%1").arg(i))}});
  // These rows share category, form, placement and season and differ in id, title and award key.
  // The hover test finds them as one stack labelled "Stage wins ×3", so changing a shared field
  // here can split that stack.
  for (int i = 0; i < stageWins; ++i)
    add({{"id", QStringLiteral("s%1").arg(i)},
         {"title", QStringLiteral("Stage %1 win").arg(i + 1)},
         {"category", "league"},
         {"form", "medal"},
         {"placement", 1},
         {"season", "Season 3"},
         {"award_key", QStringLiteral("league:stage:%1").arg(i)}});
  // A title that looks like markup is shown as its characters.
  add({{"id", "markup"}, {"title", "A <b>B</b><img src=x>"}, {"category", "custom"}, {"form", "cup"}});
  return out;
}

// A plate folder holding nothing but its manifest.
QCoro::Task<QByteArray> onlyManifest(QByteArray manifest, QString name) {
  // A request for another asset fails the way a missing file would. As this is a coroutine, the
  // error reaches whoever awaits the task, not the code that creates it. Both parameters are taken
  // by value so that they live in the coroutine's own frame.
  if (name != QStringLiteral("cabinet.json")) throw Error(QStringLiteral("Exception"), QStringLiteral("missing ") + name);
  co_return manifest;
}

// Gives each test a 1280 by 800 window, freshly reset plates and motion allowed, plus helpers that
// send input and advance virtual time. The view tests derive from it and inherit the same set-up
// and clean-up.
class CabinetSceneTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    CabinetPlates::resetForTesting();
    // Pins the setting to "motion allowed", so the outcome of the animation tests does not hang on
    // how the host machine is configured.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    openWindow({1280, 800});
  }
  // Pending work is settled and the window closed before the overrides are lifted, so the widgets
  // under test are not left running against changed settings. The asset reader is removed before
  // the plates are reset, so the next test does not start from plates read through it.
  void TearDown() override {
    settle();
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    CabinetPlates::setAssetReaderForTesting({});
    CabinetPlates::resetForTesting();
    // The picture test ends with the light palette active; going back to dark and notifying keeps
    // that from leaking into later tests.
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    ViewWindowTest::TearDown();
  }

  // Runs the asynchronous load to its end, so a test holds finished plates before it builds a
  // scene. The scale 0.75 is the one the view itself picks in the 1280 wide window.
  std::shared_ptr<const CabinetPlates> plates() { return run(CabinetPlates::fromAssets(0.75)); }

  // Builds a scene directly, without the view around it, and returns it laid out and settled, so
  // pose and piece positions can be read at once. Pass trophies, not stacks: the grouping is done
  // here by cabinetStacks().
  CabinetScene* makeScene(QList<Trophy> trophies, QSize size = {1000, 520}) {
    CabinetSceneInputs in;
    in.plates = plates();
    in.stacks = cabinetStacks(trophies);
    in.plinthOf = [](const Trophy&) { return QColor(0xFF1565C0); };
    in.detailOf = [](const TrophyStack& s) { return new QLabel(s.label()); };
    // The lowest zoom depends on the width: the default 1000 gives 1.1, while 600 or less gives
    // 1.0. Tests that name 1.1 as the opening or lowest zoom rely on the default size.
    in.minZoom = size.width() > 600 ? 1.1 : 1.0;
    auto* scene = new CabinetScene(std::move(in));
    scene->setFixedSize(size);
    place(scene);
    settle();
    return scene;
  }

  // Follows Qt's split between the two button arguments: buttons is what is held after the event,
  // button is what caused it. A release therefore passes NoButton for the first and LeftButton for
  // the second, and a move passes NoButton as the cause. sendEvent() delivers at once, so the
  // result can be checked on the next line.
  void mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons, Qt::MouseButton button) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // Press and release fall on the same point with no time between them, which makes this a tap and
  // leaves no distance or speed for a drag or fling.
  void click(QWidget* w, QPointF pos) {
    mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton, Qt::LeftButton);
  }
  void hover(QWidget* w, QPointF pos) { mouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
  // Leaves the pixel delta empty, so the widget has just the angle delta to go by; 120 is one
  // notch of an ordinary wheel.
  void wheel(QWidget* w, QPointF pos, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  }
  void key(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // Advances the virtual clock in 16 ms steps and handles events after each, so animations see a
  // run of frames and not one big jump. A span that is no multiple of 16 is rounded up: 800 ms
  // takes 50 steps, 2500 ms takes 157 and ends at 2512.
  void frames(std::chrono::milliseconds span) {
    for (auto t = 0ms; t < span; t += 16ms) {
      clock.advance(16ms);
      pumpEvents();
    }
  }
  // The piece must have a rectangle at this moment, as value() throws on an empty optional. The
  // rectangle is in widget pixels and shifts with the camera, so ask again after a move and don't
  // keep an old point.
  static QPointF centreOf(CabinetScene* s, const QString& id) { return s->pieceRect(id).value().center(); }
};

TEST_F(CabinetSceneTest, OpensAtTheLeftEndAndPlacesEveryStack) {
  CabinetScene* scene = makeScene(cabinetTrophies());
  EXPECT_EQ(scene->pose(), scene->bounds().opening());
  EXPECT_DOUBLE_EQ(scene->pose().zoom, 1.1);
  EXPECT_EQ(scene->placed().size(), cabinetStacks(cabinetTrophies()).size());
  EXPECT_GE(scene->bays(), 2);
  // Pieces far to the right of the view are not drawn; the first ones are.
  const QStringList built = scene->builtPieces();
  EXPECT_TRUE(built.contains(scene->placed().first().stack.id()));
  // Fewer pieces built than stacks placed shows that the off-screen ones are skipped; the fixture
  // has to hold enough trophies to overflow a 1000 pixel view for this to hold.
  EXPECT_LT(built.size(), scene->placed().size());
  EXPECT_TRUE(scene->drawingCamera().perspective);
  // The glass sweep runs once.
  EXPECT_TRUE(scene->sweepValue().has_value());
  // Long enough for the sweep to finish; the picture test waits the same span before it grabs.
  frames(2500ms);
  EXPECT_FALSE(scene->sweepValue().has_value());
  // A new size keeps the pose; the next move brings it within the new limits.
  const CabinetPose before = scene->pose();
  scene->setFixedSize(700, 500);
  settle();
  EXPECT_EQ(scene->pose(), before);
}

TEST_F(CabinetSceneTest, ADragPansAndAFlingSettlesOnTheSpring) {
  CabinetScene* scene = makeScene(cabinetTrophies());
  const double x0 = scene->pose().x;
  // The scale is pixels per metre, so dividing a pointer distance by it gives the distance the
  // camera travels along the shelf.
  const double s = scene->bounds().camera(scene->pose()).scale();
  mouse(scene, QEvent::MouseButtonPress, {600, 300}, Qt::LeftButton, Qt::LeftButton);
  // Five moves of 20 pixels, 16 ms apart, bring the pointer from 600 to 500. The clock must
  // advance before each move, since the release speed is worked out from these times.
  for (int i = 1; i <= 5; ++i) {
    clock.advance(16ms);
    mouse(scene, QEvent::MouseMove, {600.0 - 20 * i, 300}, Qt::LeftButton, Qt::NoButton);
  }
  EXPECT_NEAR(scene->pose().x, x0 + 100 / s, 1e-9);  // the shelves follow the pointer
  mouse(scene, QEvent::MouseButtonRelease, {500, 300}, Qt::NoButton, Qt::LeftButton);
  ASSERT_TRUE(scene->isMoving());
  // 20 pixels in 16 ms is 1250 pixels a second, negative because the pointer moves left. The
  // expected resting place comes from the same bounds the scene uses, so this checks that the
  // measured speed is handed on, not the fling formula itself.
  const double target = scene->bounds().fling(CabinetPose{x0 + 100 / s, 0, scene->pose().zoom, 0, 0}, -1250).target;
  frames(3000ms);
  EXPECT_FALSE(scene->isMoving());
  EXPECT_NEAR(scene->pose().x, target, 1e-3);
  EXPECT_GT(scene->pose().x, x0 + 100 / s);
  EXPECT_EQ(scene->openId(), std::nullopt);  // a drag is no tap
}

TEST_F(CabinetSceneTest, ATapFliesToAStackAndBackAndAnotherKeepsTheReturnPose) {
  CabinetScene* scene = makeScene(cabinetTrophies());
  const CabinetPose start = scene->pose();
  const PlacedStack first = scene->placed()[0];
  const PlacedStack second = scene->placed()[1];
  click(scene, centreOf(scene, first.stack.id()));
  EXPECT_EQ(scene->openId(), first.stack.id());
  EXPECT_TRUE(scene->isMoving());
  frames(800ms);
  // Exact equality is intended: when the flight is over the camera must stand on the target pose
  // itself, not merely near it.
  EXPECT_EQ(scene->pose(), scene->poseFor(first));
  ASSERT_NE(scene->detailPanel(), nullptr);
  EXPECT_TRUE(scene->detailPanel()->isVisible());
  // With the 1000 by 520 scene this is x 612, y 8, 380 wide and 504 high: a margin of 8 pixels at
  // the right, top and bottom.
  EXPECT_EQ(scene->detailPanel()->geometry(), QRect(1000 - 8 - 380, 8, 380, 520 - 16));  // beside the stack
  EXPECT_FALSE(scene->hoverCard()->isVisible());

  // Opening a second flies straight to it; closing returns to the pose before the first.
  click(scene, centreOf(scene, second.stack.id()));
  frames(800ms);
  EXPECT_EQ(scene->openId(), second.stack.id());
  EXPECT_EQ(scene->pose(), scene->poseFor(second));
  // While open, drags and the wheel do nothing.
  const CabinetPose open = scene->pose();
  wheel(scene, {300, 300}, {0, -120});
  // Calls the pan directly as well, so the lock on an open stack is shown to hold below the level
  // of pointer events.
  scene->drag({-50, 0});
  EXPECT_EQ(scene->pose(), open);

  auto* closeButton = findShown<QAbstractButton>(scene, QStringLiteral("cabinet-detail-close"));
  ASSERT_NE(closeButton, nullptr);
  EXPECT_EQ(closeButton->toolTip(), QStringLiteral("Close"));
  closeButton->click();
  frames(800ms);
  settle();
  EXPECT_EQ(scene->openId(), std::nullopt);
  // Compared with the clamped start, because the return pose is brought within the bounds on the
  // way back.
  EXPECT_EQ(scene->pose(), scene->bounds().clamp(start));
  EXPECT_EQ(scene->detailPanel(), nullptr);

  // A tap on the open piece closes it, and so does one on the background.
  click(scene, centreOf(scene, first.stack.id()));
  frames(800ms);
  click(scene, centreOf(scene, first.stack.id()));
  // The open id clears on the tap itself, while the camera still needs its flight home. The 800 ms
  // that follow let it come to rest, so the next tap aims at a piece that stands still.
  EXPECT_EQ(scene->openId(), std::nullopt);
  frames(800ms);
  click(scene, centreOf(scene, first.stack.id()));
  frames(800ms);
  click(scene, {20, 20});
  EXPECT_EQ(scene->openId(), std::nullopt);
}

TEST_F(CabinetSceneTest, TheWheelPansAndWithControlZooms) {
  CabinetScene* scene = makeScene(cabinetTrophies());
  const CabinetPose start = scene->pose();
  const double s = scene->bounds().camera(start).scale();
  wheel(scene, {500, 260}, {0, -120});  // one notch down: 100 px
  // The wheel pans 1.5 times the notch distance, so 100 pixels become 150 pixels of shelf, divided
  // by the scale to get metres.
  EXPECT_NEAR(scene->pose().x, start.x + 1.5 * 100 / s, 1e-9);
  wheel(scene, {500, 260}, {0, 120}, Qt::ControlModifier);  // up zooms in
  // Zoom grows by a factor of 1.0015 for each pixel of wheel travel: one notch gives about 1.1617,
  // taking 1.1 to roughly 1.278.
  EXPECT_NEAR(scene->pose().zoom, 1.1 * std::pow(1.0015, 100), 1e-9);
  // Six notches are enough to get from 1.1 to 2.6, so the forty here press against the upper
  // limit, and the eighty below do the same at the lower one.
  for (int i = 0; i < 40; ++i) wheel(scene, {500, 260}, {0, 120}, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(scene->pose().zoom, 2.6);
  for (int i = 0; i < 80; ++i) wheel(scene, {500, 260}, {0, -120}, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(scene->pose().zoom, 1.1);
  EXPECT_DOUBLE_EQ(scene->pose().y, scene->bounds().meta.heightM() / 2);  // centred at the lowest zoom
}

TEST_F(CabinetSceneTest, TheKeysWalkOpenAndClose) {
  CabinetScene* scene = makeScene(cabinetTrophies());
  scene->setFocus();
  // Holds indexes into placed(), in the order the keys visit the stacks. That order is not assumed
  // to match placed(), hence the lookup through idAt.
  const QList<int> order = CabinetBounds::keyOrder(scene->placed());
  const auto idAt = [&](int i) { return scene->placed()[order[i]].stack.id(); };
  key(scene, Qt::Key_Return);  // no focus yet: ignored
  EXPECT_EQ(scene->openId(), std::nullopt);
  EXPECT_TRUE(scene->accessibleDescription().isEmpty()) << "no stack focused, no description";
  key(scene, Qt::Key_Left);  // no focus: the first stack
  EXPECT_EQ(scene->focusId(), idAt(0));
  key(scene, Qt::Key_Right);
  key(scene, Qt::Key_Down);
  // Right and Down each step one stack forward, so the two presses lead from index 0 to index 2.
  EXPECT_EQ(scene->focusId(), idAt(2));
  EXPECT_EQ(scene->accessibleDescription(), CabinetScene::accessibleLabelOf(scene->placed()[order[2]].stack));
  // Walking to the last stack pans the camera after it.
  for (int i = 0; i < order.size() + 3; ++i) key(scene, Qt::Key_Right);
  EXPECT_EQ(scene->focusId(), idAt(int(order.size()) - 1));
  frames(800ms);
  // The stack's centre may lie at most half the visible width from the camera, in metres, which
  // means it is in view.
  EXPECT_LE(std::abs(scene->placed()[order.last()].at.x() - scene->pose().x),
            scene->bounds().camera(scene->pose()).widthM() / 2);
  key(scene, Qt::Key_Space);
  EXPECT_EQ(scene->openId(), idAt(int(order.size()) - 1));
  frames(800ms);
  key(scene, Qt::Key_Escape);
  EXPECT_EQ(scene->openId(), std::nullopt);
}

TEST_F(CabinetSceneTest, HoverLightsAPieceShowsItsPlainCardAndMovesTheEye) {
  CabinetScene* scene = makeScene(cabinetTrophies());
  const PlacedStack first = scene->placed()[0];
  hover(scene, centreOf(scene, first.stack.id()));
  EXPECT_EQ(scene->hoverId(), first.stack.id());
  EXPECT_NE(scene->hoverLook(), QPointF());
  ASSERT_TRUE(scene->hoverCard()->isVisible());
  EXPECT_EQ(scene->hoverCard()->objectName(), QStringLiteral("cabinet-hover-card"));
  EXPECT_EQ(scene->hoverCard()->label(), first.stack.label());
  EXPECT_GE(scene->hoverCard()->x(), 8);
  // A point in the corner where no piece stands, so both the highlight and the card must go.
  hover(scene, {5, 5});
  EXPECT_EQ(scene->hoverId(), std::nullopt);
  EXPECT_FALSE(scene->hoverCard()->isVisible());

  // The card's place: kept 8 px inside the scene and above the piece.
  EXPECT_EQ(CabinetHoverCard::placeFor(QRectF(-50, 30, 40, 40), {800, 400}).topLeft(), QPointF(8, 8));
  EXPECT_EQ(CabinetHoverCard::placeFor(QRectF(790, 300, 40, 40), {800, 400}).right(), 800 - 8);
  EXPECT_EQ(CabinetHoverCard::placeFor(QRectF(100, 300, 40, 40), {200, 400}).left(), 8);
  Trophy plain;
  plain.placement = 2;
  plain.category = QStringLiteral("league");
  // Without a season the caption is the place alone, with no separator in front of it; adding the
  // season puts it first.
  EXPECT_EQ(CabinetHoverCard::captionOf(plain), QStringLiteral("2nd place"));
  plain.season = QStringLiteral("Season 2");
  EXPECT_EQ(CabinetHoverCard::captionOf(plain), QStringLiteral("Season 2 · 2nd place"));

  // A title that looks like markup reads as its characters.
  const auto markup = std::find_if(scene->placed().begin(), scene->placed().end(),
                                   [](const PlacedStack& p) { return p.stack.first().id == "markup"; });
  ASSERT_NE(markup, scene->placed().end());
  EXPECT_EQ(CabinetScene::accessibleLabelOf(markup->stack), QStringLiteral("A <b>B</b><img src=x>, Keepsake"));
  // The content is made without a parent, so the unique_ptr owns it and frees it when the test
  // ends.
  std::unique_ptr<QWidget> detail(cabinetDetailContent(markup->stack, {}, {}));
  EXPECT_EQ(detail->objectName(), QStringLiteral("trophy-detail")) << "one trophy opens its detail sheet";
  EXPECT_FALSE(detail->findChild<QWidget*>(QStringLiteral("trophy-detail-art"))) << "the piece stays in view instead";
  auto* title = detail->findChild<QLabel*>(QStringLiteral("trophy-detail-title"));
  ASSERT_NE(title, nullptr);
  // A QLabel guesses the format by default and would render this title as rich text, so plain text
  // has to be set explicitly.
  EXPECT_EQ(title->textFormat(), Qt::PlainText);
  EXPECT_EQ(title->text(), QStringLiteral("A <b>B</b><img src=x>"));
  // A stack of more shows its stack sheet under its label.
  const auto stageWins = std::find_if(scene->placed().begin(), scene->placed().end(),
                                      [](const PlacedStack& p) { return p.stack.size() > 1; });
  ASSERT_NE(stageWins, scene->placed().end());
  std::unique_ptr<QWidget> list(cabinetDetailContent(stageWins->stack, {}, {}));
  EXPECT_EQ(list->objectName(), QStringLiteral("cabinet-detail-stack"));
  EXPECT_EQ(list->findChild<QLabel*>(QStringLiteral("cabinet-detail-title"))->text(), QStringLiteral("Stage wins ×3"));
  EXPECT_TRUE(list->findChild<QWidget*>(QStringLiteral("trophy-stack")));
}

TEST_F(CabinetSceneTest, UnderReduceMotionEveryMoveJumpsAndNothingMovesOnItsOwn) {
  // Set before the scene is built, so that it opens without perspective and without a sweep.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  CabinetScene* scene = makeScene(cabinetTrophies());
  EXPECT_FALSE(scene->drawingCamera().perspective);
  EXPECT_FALSE(scene->sweepValue().has_value());
  const PlacedStack first = scene->placed()[0];
  click(scene, centreOf(scene, first.stack.id()));
  // No frames are run after the click: the camera must already stand at the stack when the event
  // returns.
  EXPECT_FALSE(scene->isMoving());
  EXPECT_EQ(scene->pose(), scene->poseFor(first));
  key(scene, Qt::Key_Escape);
  // A drag ends without a fling; the mouse moves no eye.
  const double x = scene->pose().x;
  mouse(scene, QEvent::MouseButtonPress, {600, 300}, Qt::LeftButton, Qt::LeftButton);
  clock.advance(16ms);
  mouse(scene, QEvent::MouseMove, {560, 300}, Qt::LeftButton, Qt::NoButton);
  // The pointer moved 40 pixels in 16 ms, fast enough to matter for a fling, yet the shelves must
  // stay where the drag left them.
  mouse(scene, QEvent::MouseButtonRelease, {560, 300}, Qt::NoButton, Qt::LeftButton);
  EXPECT_FALSE(scene->isMoving());
  EXPECT_GT(scene->pose().x, x);
  hover(scene, {900, 100});
  EXPECT_EQ(scene->hoverLook(), QPointF());
  // Motion allowed again: the sweep runs once, then.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // repaint() paints before it returns, so the sweep can be checked without advancing the clock.
  scene->repaint();
  EXPECT_TRUE(scene->sweepValue().has_value());
}

// ---------------------------------------------------------------- the view

class TrophyCabinetViewTest : public CabinetSceneTest {
 protected:
  // Returns before the plates have loaded; a test waits with sceneShown() or for a failure before
  // it looks at the scene. Tests delete the view themselves.
  TrophyCabinetView* makeView(QList<Trophy> trophies) {
    TrophyCabinetInputs in;
    in.trophies = std::move(trophies);
    in.plinth = QColor(0xFF00838F);
    in.teamName = QStringLiteral("Coastline Velo");
    auto* view = new TrophyCabinetView(std::move(in));
    place(view);
    return view;
  }
  // The scene does not exist until the plates are there, so the pointer is tested before its
  // visibility on each poll.
  bool sceneShown(TrophyCabinetView* view) {
    return waitFor([view] { return view->scene() && view->scene()->isVisible(); });
  }
  // Gives null while no such button is shown, which tests use both to wait for the switch and to
  // prove that it is absent.
  QPushButton* toggle() { return shown<QPushButton>(QStringLiteral("cabinet-view-toggle")); }
};

TEST_F(TrophyCabinetViewTest, TheSceneReplacesTheFlatCabinetAndTheSwitchIsRemembered) {
  TrophyCabinetView* view = makeView(cabinetTrophies());
  ASSERT_TRUE(sceneShown(view));
  EXPECT_DOUBLE_EQ(view->plateScale(), 0.75);
  EXPECT_FALSE(view->flat()->isVisible());
  EXPECT_EQ(textOf(QStringLiteral("cabinet-tally")), TrophyCabinetView::tallyLine(TrophyTally::of(cabinetTrophies())));
  EXPECT_EQ(textOf(QStringLiteral("cabinet-hint")), QStringLiteral("Drag or scroll along the shelves · click a trophy"));
  EXPECT_TRUE(view->isTiming());
  ASSERT_NE(toggle(), nullptr);
  EXPECT_EQ(toggle()->text(), QStringLiteral("Simple view"));

  toggle()->click();
  settle();
  EXPECT_TRUE(view->flat()->isVisible());
  // The scene is hidden but kept, so its pointer stays valid while the flat cabinet shows.
  EXPECT_FALSE(view->scene()->isVisible());
  EXPECT_EQ(toggle()->text(), QStringLiteral("Cabinet view"));
  EXPECT_EQ(prefs.getBool(QStringLiteral("trophy_cabinet_simple")), std::optional<bool>(true));
  EXPECT_FALSE(view->isTiming());
  // The first view goes before the second is made, so lookups by object name, as in toggle(),
  // cannot find the old one's widgets.
  delete view;

  // The next view opens in the simple view; choosing the cabinet stores false
  // and the probe does not start again in that view.
  view = makeView(cabinetTrophies());
  ASSERT_TRUE(waitFor([this] { return toggle() != nullptr; }));
  EXPECT_TRUE(view->flat()->isVisible());
  EXPECT_EQ(toggle()->text(), QStringLiteral("Cabinet view"));
  toggle()->click();
  ASSERT_TRUE(sceneShown(view));
  EXPECT_EQ(prefs.getBool(QStringLiteral("trophy_cabinet_simple")), std::optional<bool>(false));
  EXPECT_FALSE(view->isTiming());
  delete view;
}

TEST_F(TrophyCabinetViewTest, ANarrowWindowLoadsTheHalfPlatesAndKeepsThem) {
  window->resize(500, 800);
  settle();
  TrophyCabinetView* view = makeView(cabinetTrophies());
  ASSERT_TRUE(sceneShown(view));
  EXPECT_DOUBLE_EQ(view->plateScale(), 0.5);
  EXPECT_EQ(textOf(QStringLiteral("cabinet-hint")), QStringLiteral("Swipe along the shelves · tap a trophy"));
  EXPECT_DOUBLE_EQ(view->scene()->pose().zoom, 1.0);
  // Widening the window must not trigger a second load: the scale stays at 0.5 although a view
  // opened at this width gets 0.75.
  window->resize(1280, 800);
  settle();
  EXPECT_DOUBLE_EQ(view->plateScale(), 0.5);
  EXPECT_TRUE(view->scene()->isVisible());
  delete view;
}

TEST_F(TrophyCabinetViewTest, PlatesThatFailLeaveTheFlatCabinetWithoutTheSwitch) {
  struct Case {
    const char* what;
    QByteArray manifest;
  };
  // Each manifest is wrong in one way, and the first three are valid JSON, so they get past the
  // parser and have to be caught by checks on the values.
  const Case cases[] = {
      {"empty rows", R"({"env":{"bay":{"size":[640,1024],"px_per_m":640},"cap":{"width_m":0.1},"slots":[[],[]]}})"},
      {"short size", R"({"env":{"bay":{"size":[640],"px_per_m":640},"cap":{"width_m":0.1},"slots":[[[0.5,0.5]]]}})"},
      {"zero sizes", R"({"env":{"bay":{"size":[0,0],"px_per_m":0},"cap":{"width_m":0},"slots":[[[0.5,0.5]]]}})"},
      {"bad JSON", "{\"env\": [1,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops what the previous case loaded, so that this one really reads its own manifest.
    CabinetPlates::resetForTesting();
    // The lambda keeps its own copy, because the reader stays installed until TearDown, after the
    // cases array is gone.
    const QByteArray manifest = c.manifest;
    CabinetPlates::setAssetReaderForTesting(
        [manifest](QString name) { return onlyManifest(manifest, std::move(name)); });
    TrophyCabinetView* view = makeView(cabinetTrophies());
    ASSERT_TRUE(waitFor([view] { return view->platesFailed(); }));
    settle();
    EXPECT_TRUE(view->flat()->isVisible());
    EXPECT_EQ(view->scene(), nullptr);
    EXPECT_EQ(toggle(), nullptr);
    delete view;
  }
}

TEST_F(TrophyCabinetViewTest, ASlowDeviceFallsBackToTheFlatCabinetWithTheNote) {
  struct Case {
    double ms;
    bool slow;
  };
  // The two values bracket the limit: 24 ms still counts as fast enough and 30 ms as slow.
  for (const Case c : {Case{24.0, false}, Case{30.0, true}}) {
    SCOPED_TRACE(c.ms);
    TrophyCabinetView* view = makeView(cabinetTrophies());
    ASSERT_TRUE(sceneShown(view));
    // Timings add up over calls. After 80 the probe still waits, and the ten below complete it at
    // 90. Sorted, the slow frames take ranks 81 to 90, so the 90th percentile, rank 81, falls on
    // the first of them.
    view->onTimings(QList<double>(80, 1.0));
    EXPECT_TRUE(view->isTiming());
    view->onTimings(QList<double>(10, c.ms));  // the 90th percentile of 90 frames
    settle();
    EXPECT_FALSE(view->isTiming());
    EXPECT_EQ(view->isSlow(), c.slow);
    EXPECT_EQ(view->flat()->isVisible(), c.slow);
    if (c.slow) {
      EXPECT_NE(shown(QStringLiteral("cabinet-slow-note")), nullptr);
      EXPECT_EQ(toggle()->text(), QStringLiteral("Cabinet view"));
      // Choosing the cabinet by hand overrides the verdict: the note goes and the probe does not
      // run again, so the user is not sent back.
      toggle()->click();
      settle();
      EXPECT_TRUE(view->scene()->isVisible());
      EXPECT_FALSE(view->isSlow());
      EXPECT_FALSE(view->isTiming());
      EXPECT_EQ(shown(QStringLiteral("cabinet-slow-note")), nullptr);
    }
    delete view;
  }
}

TEST_F(TrophyCabinetViewTest, NoTrophiesShowTheEmptyFlatCabinetWithoutTheSwitch) {
  Trophy retracted = cabinetTrophies().first();
  retracted.retracted = true;
  TrophyCabinetView* view = makeView({retracted});
  frames(200ms);
  // Waits until a plate scale has been chosen, so that the missing scene below is down to having
  // nothing to show and not to looking too early.
  ASSERT_TRUE(waitFor([view] { return view->plateScale() > 0; }));
  settle();
  EXPECT_TRUE(view->flat()->isVisible());
  EXPECT_EQ(toggle(), nullptr);
  EXPECT_EQ(view->scene(), nullptr);
  EXPECT_EQ(TrophyCabinetView::tallyLine(TrophyTally{0, 0, 0, 1}), QStringLiteral("0 gold · 0 silver · 0 bronze · 1 trophy"));
  // A narrow view with few bays stands 520 high, a wide one grows with its width.
  EXPECT_EQ(TrophyCabinetView::sceneHeightFor(500, 2, 1.6), 520);
  // At the same width of 1280, six bays give 600 and two give 900, so the number of bays matters
  // as well as the width. At 4000 wide the height is still 900, its upper limit.
  EXPECT_EQ(TrophyCabinetView::sceneHeightFor(1280, 6, 1.6), 600);
  EXPECT_EQ(TrophyCabinetView::sceneHeightFor(1280, 2, 1.6), 900);
  EXPECT_EQ(TrophyCabinetView::sceneHeightFor(4000, 2, 1.6), 900);
  delete view;
}

TEST_F(TrophyCabinetViewTest, PicturesOfTheSceneAndTheFlatCabinet) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(16, 16, 16, 16);
  TrophyCabinetInputs in;
  in.trophies = cabinetTrophies(5);
  in.plinth = QColor(0xFF00838F);
  in.teamName = QStringLiteral("Coastline Velo");
  auto* view = new TrophyCabinetView(std::move(in));
  column->addWidget(view);
  column->addStretch(1);
  place(page);
  ASSERT_TRUE(sceneShown(view));
  // Two palettes times two widths times three states make twelve pictures, each named by its width
  // and palette.
  for (const bool light : {false, true}) {
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    qorThemeChanges().notify();
    for (const int width : {600, 1280}) {
      window->resize(width, 900);
      settle();
      frames(2500ms);  // past the glass sweep
      const QString tag = QStringLiteral("%1_%2").arg(width).arg(light ? "light" : "dark");
      // The previous round ended in the simple view, so the scene has to be brought back before it
      // can be grabbed.
      if (!view->showsScene()) view->setSimple(false);
      settle();
      CabinetScene* scene = view->scene();
      ASSERT_TRUE(scene->isVisible());
      EXPECT_LE(scene->mapTo(window.get(), QPoint(scene->width(), 0)).x(), width);
      grabAsShown(QStringLiteral("trophy_cabinet_scene_%1").arg(tag));
      // A stack open with its detail card.
      QString inView;
      // Takes the first piece lying wholly inside the scene. Built pieces may stick out past an
      // edge, and a click on the centre of such a piece could miss the widget.
      for (const QString& id : scene->builtPieces())
        if (inView.isEmpty() && QRectF(scene->rect()).contains(*scene->pieceRect(id))) inView = id;
      ASSERT_FALSE(inView.isEmpty());
      click(scene, centreOf(scene, inView));
      frames(800ms);
      settle();
      grabAsShown(QStringLiteral("trophy_cabinet_open_%1").arg(tag));
      key(scene, Qt::Key_Escape);
      // Lets the camera fly home before the switch, so the next round starts from a closed scene
      // at rest.
      frames(800ms);
      view->setSimple(true);
      settle();
      grabAsShown(QStringLiteral("trophy_cabinet_simple_%1").arg(tag));
    }
  }
  // The view is a child of the page through its layout, so deleting the page frees both.
  delete page;
}

}  // namespace
}  // namespace qor::test
