// What the shell repaints while nothing happens and when it navigates: the
// living backdrop's frames repaint only the backdrop's changed area and what
// lies over it there, never the page; a navigation repaints the page card,
// not the backdrop.
#include "tests/app/core/shell/app_shell_fixture.h"

#include "app/core/shell/shell_nav_parts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/paint_bands.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Every paint event of the app's widgets, by widget.
class PaintRecorder : public QObject {
 public:
  PaintRecorder() { qApp->installEventFilter(this); }
  ~PaintRecorder() override { qApp->removeEventFilter(this); }
  struct Paints {
    int count = 0;
    QRegion region;  // in the window's coordinates
  };
  std::map<QWidget*, Paints> paints;
  void clear() { paints.clear(); }
  // The window area painted for `widget` and everything inside it.
  QRegion within(const QWidget* widget) const {
    QRegion all;
    for (const auto& [w, p] : paints)
      if (w == widget || widget->isAncestorOf(w)) all += p.region;
    return all;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      Paints& p = paints[w];
      ++p.count;
      p.region += static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(w->window(), QPoint(0, 0)));
    }
    return false;
  }
};

class ShellRepaintTest : public AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  }
  void TearDown() override {
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    AppShellTest::TearDown();
  }
  void moving() {
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    for (auto* b : window->top->findChildren<QorLivingBackground*>()) b->refreshMotion();
  }
  void run(std::chrono::milliseconds span) {
    for (auto t = 0ms; t < span; t += 16ms) {
      clock.advance(16ms);
      test::pumpEvents();
    }
  }
  QRect windowRectOf(const QWidget* w) const { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }
};

TEST_F(ShellRepaintTest, IdleFramesRepaintOnlyWhatLiesOverTheMovingBackdrop) {
  TeamContextService::instance().contextNotifier().setValue(context());
  AppShell* shell = open(1280, QStringLiteral("/"), 800);
  ASSERT_NE(shell, nullptr);
  auto* background = shell->findChild<QorLivingBackground*>();
  auto* card = shell->findChild<QWidget*>(QStringLiteral("shell-page-card"));
  ASSERT_TRUE(background && card);
  moving();
  run(200ms);
  PaintRecorder rec;
  run(1000ms);
  ASSERT_TRUE(background->isRunning());
  // The page's card leaves the scene only its margins: it moves on there
  // about 15 times a second.
  EXPECT_TRUE(background->glimpsing());
  EXPECT_GE(rec.paints[background].count, 13) << "the backdrop moves on in its glimpses";
  EXPECT_LE(rec.paints[background].count, 16);
  // Its frames come from a timer of its own: the app's 60 Hz frame clock
  // does not wake an idle window to skip two frames of every three.
  EXPECT_FALSE(FrameTicker::instance().isTicking());
  // Nothing of the page repaints for them, nor the backdrop under the page.
  const QRegion covered = background->coveredRegion().translated(background->mapTo(shell->window(), QPoint(0, 0)));
  ASSERT_FALSE(covered.isEmpty());
  EXPECT_TRUE((rec.within(card) & covered).isEmpty());
  EXPECT_TRUE((rec.paints[background].region & covered).isEmpty());
  // The sidebar's dense veil hides most of the motion under it: there the
  // scene moves on four times a second, not thirty, so its tiles and icons
  // are painted a few times, while the backdrop under it still moves.
  auto* sidebar = shell->findChild<QWidget*>(QStringLiteral("shell-sidebar"));
  ASSERT_NE(sidebar, nullptr);
  EXPECT_TRUE(rec.paints[background].region.intersects(windowRectOf(sidebar)));
  EXPECT_GE(rec.paints[sidebar].count, 2);
  EXPECT_LE(rec.paints[sidebar].count, 6);
}

// The sidebar's texts are cut to their width once, not on every frame of the
// backdrop under them: after a change of width, text or state a face and a
// label show what a new one shows.
TEST_F(ShellRepaintTest, CutTextsFollowTheirWidthTextAndState) {
  NavItem item;
  item.icon = 0xe8e5;
  item.label = QStringLiteral("Standings and classifications");
  item.route = QStringLiteral("/standings");
  auto picture = [](QWidget& w) { return w.grab().toImage(); };
  struct Case {
    const char* what;
    int width;
    bool active;
    QString text;
  };
  const Case cases[] = {
      {"wide", 200, false, QStringLiteral("Standings and classifications")},
      {"narrower: cut", 110, false, QStringLiteral("Standings and classifications")},
      {"active: bold, cut again", 110, true, QStringLiteral("Standings and classifications")},
      {"wide again", 220, true, QStringLiteral("Standings")},
  };
  NavFace face(item, QColor(0x3D8BFF), false, NavFace::Form::sideRow);
  ShellElidedLabel label(cases[0].text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    face.resize(c.width, 44);
    face.setActive(c.active);
    label.resize(c.width, 20);
    label.setText(c.text);
    NavFace fresh(item, QColor(0x3D8BFF), c.active, NavFace::Form::sideRow);
    fresh.resize(c.width, 44);
    ShellElidedLabel freshLabel(c.text);
    freshLabel.resize(c.width, 20);
    EXPECT_EQ(picture(face), picture(fresh));
    EXPECT_EQ(picture(label), picture(freshLabel));
  }
}

// The backdrop's frames repaint the sidebar in small parts: painted tile by tile it shows
// what it shows painted whole (its faces' glyphs and labels, its veil and edge).
TEST_F(ShellRepaintTest, TheSidebarPaintedInSmallPartsShowsWhatItShowsWhole) {
  TeamContextService::instance().contextNotifier().setValue(context());
  AppShell* shell = open(1280, QStringLiteral("/standings"), 800);
  ASSERT_NE(shell, nullptr);
  auto* sidebar = shell->findChild<QWidget*>(QStringLiteral("shell-sidebar"));
  ASSERT_NE(sidebar, nullptr);
  const QRect box = windowRectOf(sidebar);
  QWidget* top = sidebar->window();
  QImage whole(box.size(), QImage::Format_ARGB32_Premultiplied);
  whole.fill(Qt::magenta);
  top->render(&whole, QPoint(), QRegion(box));
  QImage tiled(box.size(), QImage::Format_ARGB32_Premultiplied);
  tiled.fill(Qt::magenta);
  // Tiles of the backdrop's changed regions, 16 px.
  constexpr int kTile = 16;
  for (int y = 0; y < box.height(); y += kTile) {
    for (int x = 0; x < box.width(); x += kTile) {
      const QRect tile = QRect(box.topLeft() + QPoint(x, y), QSize(kTile, kTile)) & box;
      top->render(&tiled, tile.topLeft() - box.topLeft(), QRegion(tile));
    }
  }
  // The backdrop's moving layers, painted for a part, may round a channel a step otherwise
  // at a part's edge; a glyph or label left out differs by far more.
  int worst = 0;
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) {
      const QRgb a = tiled.pixel(x, y), b = whole.pixel(x, y);
      worst = std::max(
          {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  }
  EXPECT_LE(worst, 1);
}

// A face copies the picture it drew: repaints for the backdrop's frames do
// not draw it again; a change of what it shows does, once.
TEST_F(ShellRepaintTest, AFaceIsDrawnAgainOnlyWhenWhatItShowsChanges) {
  NavItem item;
  item.icon = 0xe8e5;
  item.activeIcon = char16_t(0xe8e6);
  item.label = QStringLiteral("Standings");
  item.route = QStringLiteral("/standings");
  QWidget holder;
  holder.resize(240, 60);
  auto* face = new NavFace(item, QColor(0x3D8BFF), false, NavFace::Form::sideRow, &holder);
  face->setGeometry(0, 0, 200, 44);
  holder.show();
  test::pumpEvents();
  struct Case {
    const char* what;
    std::function<void()> change;
    int draws;
  };
  const Case cases[] = {
      {"a frame of the backdrop repaints a part", [&] { face->repaint(QRect(20, 10, 16, 16)); }, 0},
      {"the whole face repaints", [&] { face->repaint(); }, 0},
      {"active", [&] { face->setActive(true); }, 1},
      {"the same state again", [&] { face->setActive(true); }, 0},
      {"another accent", [&] { face->setAccent(QColor(0xE0457B)); }, 1},
      {"narrower", [&] { face->resize(120, 44); }, 1},
      {"the other palette",
       [&] {
         QorColors::activate(QorColors::isDark() ? QorPalette::light() : QorPalette::dark());
         face->update();
       },
       1},
  };
  const bool wasDark = QorColors::isDark();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int drawn = face->faceDraws();
    c.change();
    test::pumpEvents();
    face->repaint();
    EXPECT_EQ(face->faceDraws() - drawn, c.draws);
  }
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
}

// Copied from its picture, a face over the moving backdrop shows what it
// showed drawn straight onto it.
TEST_F(ShellRepaintTest, AFaceFromItsPictureShowsWhatItShowsDrawnDirectly) {
  NavItem item;
  item.icon = 0xe8e5;
  item.label = QStringLiteral("Standings and classifications");
  item.route = QStringLiteral("/standings");
  for (const bool active : {false, true}) {
    for (const NavFace::Form form : {NavFace::Form::sideIcon, NavFace::Form::sideRow, NavFace::Form::stacked}) {
      SCOPED_TRACE(testing::Message() << "active " << active << ", form " << int(form));
      NavFace face(item, QColor(0x3D8BFF), active, form);
      face.resize(face.sizeHint());
      // A ground of stripes stands for the backdrop's scene under the veil.
      QImage ground(face.size(), QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x) ground.setPixel(x, y, ((x / 3 + y / 5) % 2) ? 0xff20304a : 0xff5a6b8c);
      QImage copied = ground;
      face.render(&copied, QPoint(), QRegion(), QWidget::DrawChildren);
      QImage direct = ground;
      {
        QPainter p(&direct);
        face.paintFace(p);
      }
      int worst = 0;
      for (int y = 0; y < ground.height(); ++y) {
        for (int x = 0; x < ground.width(); ++x) {
          const QRgb a = copied.pixel(x, y), b = direct.pixel(x, y);
          const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
          worst = std::max(worst, d);
        }
      }
      // Blending through a picture rounds a channel a step, and a label's
      // antialiased edges land a little lighter from a transparent picture
      // (up to about 30 levels on edge pixels); a glyph or label left out,
      // or drawn in another colour, differs by far more.
      EXPECT_LE(worst, 40);
    }
  }
}

TEST_F(ShellRepaintTest, ANavigationRepaintsThePageCardNotTheBackdropUnderIt) {
  TeamContextService::instance().contextNotifier().setValue(context());
  AppShell* shell = open(1280, QStringLiteral("/"), 800);
  ASSERT_NE(shell, nullptr);
  auto* background = shell->findChild<QorLivingBackground*>();
  auto* card = shell->findChild<QWidget*>(QStringLiteral("shell-page-card"));
  auto* sidebar = shell->findChild<QWidget*>(QStringLiteral("shell-sidebar"));
  ASSERT_TRUE(background && card && sidebar);
  ASSERT_FALSE(background->isRunning()) << "motion reduced: only the navigation paints";
  const QRegion covered = background->coveredRegion().translated(background->mapTo(shell->window(), QPoint(0, 0)));
  ASSERT_FALSE(covered.isEmpty());
  for (const QString& route : {QStringLiteral("/calendar"), QStringLiteral("/peloton"), QStringLiteral("/")}) {
    PaintRecorder rec;
    const qint64 before = background->paintedPixels();
    shell->goFromChrome(route);
    settle();
    EXPECT_GT(regionArea(rec.within(card)), regionArea(QRegion(windowRectOf(card))) / 2) << route.toStdString();
    // The backdrop paints at most under the sidebar's items that changed,
    // and is not even asked to paint inside the card's corners.
    EXPECT_LE(background->paintedPixels() - before, regionArea(QRegion(windowRectOf(sidebar)))) << route.toStdString();
    EXPECT_TRUE((rec.paints[background].region & covered).isEmpty()) << route.toStdString();
  }
}

}  // namespace
}  // namespace qor
