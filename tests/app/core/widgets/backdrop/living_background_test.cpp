#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/backdrop/living_painter.h"
#include "app/core/widgets/backdrop/qor_app_backdrop.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/paint_bands.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qor {
namespace {

using namespace std::chrono_literals;

TEST(LivingPainterTest, SeasonsFollowTheMonth) {
  const QorBackdropSeason byMonth[] = {QorBackdropSeason::winter, QorBackdropSeason::winter, QorBackdropSeason::spring,
                                       QorBackdropSeason::spring, QorBackdropSeason::spring, QorBackdropSeason::summer,
                                       QorBackdropSeason::summer, QorBackdropSeason::summer, QorBackdropSeason::autumn,
                                       QorBackdropSeason::autumn, QorBackdropSeason::autumn, QorBackdropSeason::winter};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(qorBackdropSeasonFromDate(QDate(2026, m, 15)), byMonth[m - 1]) << m;
  EXPECT_EQ(LivingPainter::particleCount(QorBackdropSeason::winter), 60);
  EXPECT_EQ(LivingPainter::particleCount(QorBackdropSeason::summer), 0);
}

TEST(LivingPainterTest, ElevationIsASmoothRepeatingCurveWithinHalfAUnit) {
  EXPECT_NEAR(LivingPainter::elevation(0), -0.5, 1e-12) << "the profile's lowest point";
  EXPECT_NEAR(LivingPainter::elevation(9), 0.5, 1e-12) << "its highest";
  EXPECT_NEAR(LivingPainter::elevation(3.25), LivingPainter::elevation(3.25 + 17), 1e-12);
  EXPECT_NEAR(LivingPainter::elevation(-1), LivingPainter::elevation(16), 1e-12);
  for (double x = 0; x < 34; x += 0.1) {
    EXPECT_GE(LivingPainter::elevation(x), -0.5 - 1e-12);
    EXPECT_LE(LivingPainter::elevation(x), 0.5 + 1e-12);
  }
}

TEST(LivingPainterTest, PaintsNothingInAnEmptyBoxAndMovesWithTime) {
  LivingPainter painter{QColor(0x3D8BFF), QColor(0x0B0E11), true, QorBackdropSeason::winter};
  QImage empty(10, 10, QImage::Format_ARGB32_Premultiplied);
  empty.fill(Qt::transparent);
  {
    QPainter p(&empty);
    painter.paint(p, QSizeF(0, 10), 3.0);
  }
  EXPECT_EQ(empty.pixel(5, 5), qRgba(0, 0, 0, 0));
  auto at = [&](double t) {
    QImage image(160, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    painter.paint(p, QSizeF(image.size()), t);
    return image;
  };
  EXPECT_EQ(at(0), at(0)) << "the same time paints the same scene";
  EXPECT_NE(at(0), at(2.5));
}

// The glows are drawn small and scaled up: over the base they look as the
// three full-size radial gradients do (added when dark, laid over when light),
// at window sizes from small to large, wherever the glows have drifted.
TEST(LivingPainterTest, TheGlowsLookAsTheirFullSizeGradients) {
  auto fullSize = [](const LivingPainter& look, QSize size, double t) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(look.background);
    QPainter p(&image);
    const double W = size.width(), H = size.height();
    const double radius = std::max(0.8 * std::min(W, H), 0.45 * std::max(W, H));
    QColor colors[3];
    for (int i = 0; i < 3; ++i) {
      const int shift[] = {0, 28, 328};
      QColor hsl = look.accent.toHsl();
      colors[i] = QColor::fromHslF(float(((std::max(0, hsl.hslHue()) + shift[i]) % 360) / 360.0),
                                   hsl.hslSaturationF(), hsl.lightnessF());
    }
    p.setCompositionMode(look.dark ? QPainter::CompositionMode_Plus : QPainter::CompositionMode_SourceOver);
    for (int i = 0; i < 3; ++i) {
      const double e = 2.1 * i;
      QRadialGradient g(QPointF((0.5 + 0.38 * std::sin(0.045 * t + e)) * W, (0.5 + 0.34 * std::cos(1.3 * e + 0.037 * t)) * H),
                        radius);
      QColor c = colors[i];
      c.setAlphaF(look.dark ? 0.16f : 0.2f);
      g.setColorAt(0, c);
      c.setAlphaF(0);
      g.setColorAt(1, c);
      p.fillRect(image.rect(), g);
    }
    return image;
  };
  for (const QSize size : {QSize(600, 400), QSize(900, 560), QSize(1400, 875), QSize(601, 397)}) {
    for (bool dark : {true, false}) {
      for (double t : {0.0, 37.5}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << (dark ? " dark" : " light")
                                        << " at " << t);
        const LivingPainter look{QColor(0xC8102E), dark ? QColor(0x0D1117) : QColor(0xF6F8FA), dark,
                                 QorBackdropSeason::winter};
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(look.background);
        {
          QPainter p(&drawn);
          look.paintGlows(p, QSizeF(size), t);
        }
        const QImage expected = fullSize(look, size, t);
        qint64 sum = 0;
        int worst = 0;
        for (int y = 0; y < size.height(); ++y) {
          for (int x = 0; x < size.width(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
            for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
              sum += std::abs(d);
              worst = std::max(worst, std::abs(d));
            }
          }
        }
        // A few steps of 8-bit colour at most (each way rounds its faint colours), under one on average.
        EXPECT_LE(worst, 6);
        EXPECT_LT(double(sum) / (3.0 * size.width() * size.height()), 1.0);
      }
    }
  }
}

class LivingBackgroundTest : public test::MotionTest {
 protected:
  // A 640 x 400 page in front with a living background filling it.
  static QorLivingBackground* backgroundOn(QWidget& page) {
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
    page.resize(640, 400);
    auto* background = new QorLivingBackground(std::nullopt, &page);
    background->setGeometry(page.rect());
    return background;
  }
  void TearDown() override {
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    MotionTest::TearDown();
  }
};

TEST_F(LivingBackgroundTest, TheClockRunsThrottledAndResumesWithoutAJump) {
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  QorLivingBackground background;
  background.resize(320, 200);
  int notes = 0;
  QObject::connect(&background.sceneTime(), &Notifier::changed, &background, [&] { ++notes; });
  background.show();
  EXPECT_TRUE(background.isRunning());
  step(1000ms);
  EXPECT_LE(notes, 31) << "at most about 30 notifications a second";
  EXPECT_GE(notes, 20) << "a frame that passes 33 ms of ticker time";
  const double before = background.sceneTime().value();
  EXPECT_NEAR(before, 1.0, 0.05);

  AppLifecycle::instance().setStateForTesting(AppLifecycleState::hidden);
  EXPECT_FALSE(background.isRunning());
  step(5000ms);
  EXPECT_EQ(background.sceneTime().value(), before) << "still in the background";
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  step(100ms);
  EXPECT_GT(background.sceneTime().value(), before);
  EXPECT_LT(background.sceneTime().value(), before + 0.2) << "continues where it stopped";
}

TEST_F(LivingBackgroundTest, WithMotionReducedTheSceneStandsAtTimeZero) {
  reduceMotion();
  QorLivingBackground background;
  background.resize(320, 200);
  background.show();
  step(2000ms);
  EXPECT_FALSE(background.isRunning());
  EXPECT_EQ(background.sceneTime().value(), 0);
}

// Records the regions a widget is asked to paint.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  QList<QRegion> regions;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) regions.append(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
};

// A page's opaque content surface over the background.
class OpaqueCard : public QWidget {
 public:
  explicit OpaqueCard(QWidget* parent) : QWidget(parent) { QorLivingBackground::addOpaqueCover(this, 12); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::contentSurface());
    p.drawRoundedRect(QRectF(rect()), 12, 12);
  }
};

TEST_F(LivingBackgroundTest, FramesRepaintWhatMovedFromTheStillImage) {
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  QorLivingBackground background;
  background.resize(640, 400);
  PaintLog log(&background);
  background.show();
  step(16ms);
  ASSERT_FALSE(log.regions.isEmpty());
  EXPECT_EQ(log.regions.first(), QRegion(background.rect())) << "the first paint is whole";
  EXPECT_EQ(background.sceneryDraws(), 1);
  log.regions.clear();
  // Frames within the first scenery step (half a second of scene time).
  for (int i = 0; i < 25; ++i) step(16ms);
  EXPECT_GE(log.regions.size(), 6) << "the scene moved";
  for (const QRegion& region : log.regions) EXPECT_LT(regionArea(region), 640 * 400 / 3);
  EXPECT_EQ(background.sceneryDraws(), 1) << "the still layers came from their image";
  for (int i = 0; i < 10; ++i) step(16ms);
  EXPECT_EQ(background.sceneryDraws(), 2) << "the next scenery step";
}

// A page whose card covers all but the margins shows the scene only in
// glimpses: its frames come half as often, and at the full rate again once
// more of the scene shows. The scene's clock runs on unchanged.
TEST_F(LivingBackgroundTest, AScenePeepingPastACardMovesOnFifteenTimesASecond) {
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  QWidget page;
  page.resize(640, 400);
  auto* background = new QorLivingBackground(std::nullopt, &page);
  background->setGeometry(page.rect());
  auto* card = new OpaqueCard(&page);
  card->setGeometry(page.rect().adjusted(8, 8, -8, -8));
  int notes = 0;
  QObject::connect(&background->sceneTime(), &Notifier::changed, background, [&] { ++notes; });
  page.show();
  step(100ms);
  EXPECT_TRUE(background->glimpsing()) << "about 7 % of the scene shows";
  notes = 0;
  const double from = background->sceneTime().value();
  step(1000ms);
  EXPECT_GE(notes, 13);
  EXPECT_LE(notes, 16);
  EXPECT_NEAR(background->sceneTime().value() - from, 1.0, 0.07) << "the clock keeps time";

  card->setGeometry(page.rect().adjusted(80, 60, -80, -60));
  step(100ms);
  EXPECT_FALSE(background->glimpsing()) << "more than half the scene shows";
  notes = 0;
  step(1000ms);
  EXPECT_GE(notes, 28);
}

// A hidden background holds no window-sized image; shown again it paints the
// scene as it stood, its still layers drawn anew.
TEST_F(LivingBackgroundTest, HiddenItKeepsNoStillImageAndShowsTheSameAgain) {
  reduceMotion();
  QorLivingBackground background;
  background.resize(640, 400);
  background.show();
  step(16ms);
  const QImage before = background.grab().toImage();
  ASSERT_GE(background.keptBytes(), qint64(640) * 400 * 4);
  background.hide();
  EXPECT_EQ(background.keptBytes(), 0);
  background.show();
  step(16ms);
  EXPECT_EQ(background.grab().toImage(), before);
  EXPECT_EQ(background.sceneryDraws(), 2);
}

TEST_F(LivingBackgroundTest, BehindAnotherApplicationItMovesFourTimesASecond) {
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::inactive);
  QorLivingBackground background;
  background.resize(320, 200);
  int notes = 0;
  QObject::connect(&background.sceneTime(), &Notifier::changed, &background, [&] { ++notes; });
  background.show();
  EXPECT_EQ(background.pace(), QorLivingBackground::Pace::slow);
  EXPECT_FALSE(FrameTicker::instance().isTicking()) << "no frame ticker for a few frames a second";
  for (int i = 0; i < 20; ++i) step(50ms);
  EXPECT_EQ(notes, 4);
  EXPECT_NEAR(background.sceneTime().value(), 1.0, 1e-9);
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  EXPECT_EQ(background.pace(), QorLivingBackground::Pace::full);
  step(100ms);
  EXPECT_GT(background.sceneTime().value(), 1.0);
  EXPECT_LT(background.sceneTime().value(), 1.2) << "the clock ran on, without a jump";
}

TEST_F(LivingBackgroundTest, MinimisedHiddenOrWithMotionReducedNoFramesAreMade) {
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  QorLivingBackground background;
  background.resize(320, 200);
  PaintLog log(&background);
  background.show();
  step(100ms);
  const auto still = [&](const char* why) {
    SCOPED_TRACE(why);
    EXPECT_EQ(background.pace(), QorLivingBackground::Pace::still);
    EXPECT_FALSE(FrameTicker::instance().isTicking());
    const double t = background.sceneTime().value();
    QCoreApplication::processEvents();  // the last frame's paint
    log.regions.clear();
    step(1000ms);
    EXPECT_EQ(background.sceneTime().value(), t);
    EXPECT_TRUE(log.regions.isEmpty());
  };
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::hidden);
  still("window minimised");
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  background.hide();
  still("the background hidden");
  background.show();
  EXPECT_EQ(background.pace(), QorLivingBackground::Pace::full);
  reduceMotion();
  background.refreshMotion();
  still("motion reduced");
}

TEST_F(LivingBackgroundTest, NothingRepaintsUnderAnOpaqueCover) {
  QWidget page;
  auto* background = backgroundOn(page);
  auto* card = new OpaqueCard(&page);
  card->setGeometry(80, 40, 480, 320);
  PaintLog backgroundLog(background);
  PaintLog cardLog(card);
  page.show();
  step(16ms);
  const QRegion covered = QRegion(QRect(92, 40, 456, 320)) + QRegion(QRect(80, 52, 480, 296));
  EXPECT_EQ(background->coveredRegion(), covered);
  backgroundLog.regions.clear();
  cardLog.regions.clear();
  for (int i = 0; i < 20; ++i) step(16ms);
  EXPECT_FALSE(backgroundLog.regions.isEmpty());
  for (const QRegion& region : backgroundLog.regions) EXPECT_FALSE(region.intersects(covered));
  // The card and its content repaint for the backdrop's frames at most in their round corners.
  const QRegion inner = covered.translated(-card->pos());
  for (const QRegion& region : cardLog.regions) EXPECT_FALSE(region.intersects(inner));

  // Seen through an opacity effect the card is no cover; nor is one stacked under the background.
  card->setGraphicsEffect(new QGraphicsOpacityEffect);
  EXPECT_TRUE(background->coveredRegion().isEmpty());
  card->setGraphicsEffect(nullptr);
  card->stackUnder(background);
  EXPECT_TRUE(background->coveredRegion().isEmpty());
}

// A page's content over a card: it repaints wherever the card does.
class CardContent : public QWidget {
 public:
  explicit CardContent(QWidget* card) : QWidget(card) { setGeometry(card->rect()); }
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// The scene shows through a card's round corners, and all that lies on the
// card repainted with every frame the scene moved past one. There the scene
// moves on in the veil's steps: the content repaints a few times a second,
// not thirty, and the corners still catch up with the scene.
TEST_F(LivingBackgroundTest, ACardsRoundCornersMoveOnInTheVeilsSteps) {
  // Winter: flakes fall across the whole scene, corners included.
  clock.setNow(fromDateTime(QDateTime(QDate(2027, 1, 2), QTime(12, 0), Qt::UTC)));
  struct Case {
    const char* name;
    QRect card;
    qreal radius;
  };
  const Case cases[] = {
      {"a card over most of the page", QRect(16, 16, 608, 368), 40},
      {"a card along the bottom, over the road", QRect(0, 200, 640, 200), 40},
      {"a narrow card with small corners", QRect(200, 40, 240, 360), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget page;
    auto* background = backgroundOn(page);
    auto* card = new QWidget(&page);
    card->setGeometry(c.card);
    QorLivingBackground::addOpaqueCover(card, c.radius);
    auto* content = new CardContent(card);
    PaintLog backgroundLog(background);
    page.show();
    step(16ms);
    const int k = int(c.radius);
    const QRect r = c.card;
    const QRegion corners = QRegion(r.left(), r.top(), k, k) + QRegion(r.right() - k + 1, r.top(), k, k) +
                            QRegion(r.left(), r.bottom() - k + 1, k, k) +
                            QRegion(r.right() - k + 1, r.bottom() - k + 1, k, k);
    EXPECT_EQ(background->cornersRegion(), corners);
    EXPECT_FALSE(background->cornersRegion().intersects(background->coveredRegion()));
    content->paints = 0;
    backgroundLog.regions.clear();
    // Three seconds of frames.
    for (int i = 0; i < 3 * 62; ++i) step(16ms);
    EXPECT_GE(backgroundLog.regions.size(), 60) << "the scene moved around the card";
    EXPECT_LE(content->paints, 3 * 5) << "the card's content repainted " << content->paints << " times in 3 s";
    QRegion cornersPainted;
    for (const QRegion& region : backgroundLog.regions) cornersPainted += region & corners;
    EXPECT_FALSE(cornersPainted.isEmpty()) << "the corners show the scene moving on";
  }
}

// A sheet's panel over the moving scene is a cover like a card, and its
// scrim a veil: neither what the sheet holds nor the scrim is painted again
// with every frame of the scene, which moves on in the veil's steps.
TEST_F(LivingBackgroundTest, ASheetOverTheSceneDoesNotRepaintWithItsFrames) {
  clock.setNow(fromDateTime(QDateTime(QDate(2027, 1, 2), QTime(12, 0), Qt::UTC)));
  QWidget page;
  auto* background = backgroundOn(page);
  PaintLog backgroundLog(background);
  page.show();
  step(16ms);
  // What the sheet holds: a box of 240 px that counts its paints.
  class SheetContent : public QWidget {
   public:
    int paints = 0;
    QSize sizeHint() const override { return {400, 240}; }

   protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
  };
  SheetContent* content = nullptr;
  QorModal* sheet = QorModal::open(
      &page,
      [&content](QorModal&) -> QWidget* {
        content = new SheetContent;
        content->setMinimumHeight(240);
        return content;
      },
      QorModal::Options{});
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(content, nullptr);
  for (int i = 0; i < 40; ++i) step(16ms);  // the sheet's way in
  const QRect panel(sheet->panel()->mapTo(&page, QPoint(0, 0)), sheet->panel()->size());
  ASSERT_GE(panel.height(), 200);
  EXPECT_TRUE(background->coveredRegion().intersects(panel.adjusted(20, 20, -20, -20)));
  EXPECT_EQ(background->veiledRegion() + background->coveredRegion(), QRegion(page.rect()))
      << "the scrim veils all the panel does not cover";
  PaintLog scrimLog(sheet);
  content->paints = 0;
  backgroundLog.regions.clear();
  for (int i = 0; i < 3 * 62; ++i) step(16ms);
  // Four veil steps a second (some with nothing moved under the scrim).
  EXPECT_GE(backgroundLog.regions.size(), 6) << "the scene moved on around the sheet";
  EXPECT_LE(backgroundLog.regions.size(), 3 * 5);
  EXPECT_LE(scrimLog.regions.size(), 3 * 5) << "the scrim repainted " << scrimLog.regions.size() << " times in 3 s";
  EXPECT_LE(content->paints, 3 * 5) << "the sheet's content repainted " << content->paints << " times in 3 s";
  sheet->close();
  for (int i = 0; i < 30; ++i) step(16ms);
}

// A translucent layer dense enough to slow the scene under it.
class Veil : public QWidget {
 public:
  explicit Veil(QWidget* parent) : QWidget(parent) { QorLivingBackground::addVeil(this); }
};

// Under a veil the scene moves on in steps of its own, and the still layers
// there keep up with the scene's: in summer nothing falls across the veil,
// so only a whole repaint of it shows their newer steps there.
TEST_F(LivingBackgroundTest, TheStillLayersUnderAVeilKeepUpWithTheScene) {
  clock.setNow(fromDateTime(QDateTime(QDate(2026, 7, 14), QTime(12, 0), Qt::UTC)));
  QWidget page;
  auto* background = backgroundOn(page);
  auto* veil = new Veil(&page);
  veil->setGeometry(0, 0, 120, 400);
  PaintLog log(background);
  page.show();
  step(16ms);
  ASSERT_EQ(background->veiledRegion(), QRegion(0, 0, 120, 400));
  // Each stretch of the longest lag the veil allows (and a veil step) repaints all of it.
  const double stretch = QorLivingBackground::kVeiledSceneryStep + QorLivingBackground::kVeiledStep + 0.05;
  int wholeVeils = 0;
  for (int stretches = 0; stretches < 3; ++stretches) {
    log.regions.clear();
    const double from = background->sceneTime().value();
    while (background->sceneTime().value() < from + stretch) step(16ms);
    QRegion kept = QRegion(0, 0, 120, 400);
    for (const QRegion& region : log.regions) {
      if ((QRegion(0, 0, 120, 400) - region).isEmpty()) ++wholeVeils;
      kept -= region;
    }
    EXPECT_TRUE(kept.isEmpty()) << "stretch " << stretches << ": " << regionArea(kept)
                                << " px under the veil fell behind";
  }
  // A scenery step every half second: the veil takes about one in four.
  EXPECT_LE(wholeVeils, 6) << "the veil is repainted whole only as often as that lag needs";
}

TEST_F(LivingBackgroundTest, TheBackdropTakesTheTeamColourUnlessNearBlackOrWhite) {
  TeamIdentity team =
      TeamIdentity().copyWith({.primaryHex = QStringLiteral("#C8102E"), .accentHex = QStringLiteral("#FFD100")});
  EXPECT_EQ(QorAppBackdrop::accentFor(team), QColor(0xC8102E));
  team = team.copyWith({.primaryHex = QStringLiteral("#050505")});
  EXPECT_EQ(QorAppBackdrop::accentFor(team), QColor(0xFFD100)) << "near black";
  team = team.copyWith({.primaryHex = QStringLiteral("#FAFAFA")});
  EXPECT_EQ(QorAppBackdrop::accentFor(team), QColor(0xFFD100)) << "near white";
  team = team.copyWith({.accentHex = std::nullopt});
  EXPECT_EQ(QorAppBackdrop::accentFor(team), QorColors::primary()) << "no accent: the palette's";
  EXPECT_NEAR(QorAppBackdrop::relativeLuminance(Qt::white), 1.0, 1e-9);
  EXPECT_NEAR(QorAppBackdrop::relativeLuminance(Qt::black), 0.0, 1e-9);
  EXPECT_FALSE(QorAppBackdrop::teamAccent().has_value()) << "no team context";
}

TEST_F(LivingBackgroundTest, BackdropInBothPalettes) {
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    QorAppBackdrop backdrop;
    backdrop.resize(800, 500);
    backdrop.show();
    step(500ms);
    test::grabToPng(&backdrop, QStringLiteral("app-backdrop-%1").arg(palette->isDark() ? "dark" : "light"));
  }
}

}  // namespace
}  // namespace qor
