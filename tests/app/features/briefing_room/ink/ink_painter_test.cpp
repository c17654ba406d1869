/*
 * Paints ink scenes into an offscreen image and probes single pixels to check shape, colour and
 * opacity. The tests build strokes, laser segments or a drag preview in fractions of the canvas,
 * pass them through paint(), and read the result in pixels of a 400 x 200 image. The canvas starts
 * transparent, so alpha tells whether something was drawn at a spot and how strongly. The last
 * test renders real widgets at several widths in both theme modes and saves pictures for a person
 * to look at, with few checks of its own.
 */
#include "app/features/briefing_room/live/briefing_ink_painter.h"
#include "app/features/briefing_room/live/briefing_ink_widgets.h"

#include "app/core/theme/qor_theme_mode.h"
#include "tests/app/features/briefing_room/ink/ink_test_support.h"
#include "tests/support/harness/test_helpers.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

using namespace std::chrono_literals;
using ink_test::palette;

// The id is the same for every stroke built here, which is enough because these tests never look
// strokes up by id.
InkStroke stroke(InkTool tool, InkColor color, QList<QPointF> points, std::optional<QString> text = std::nullopt) {
  InkStroke s;
  s.id = "s";
  s.tool = tool;
  s.color = color;
  s.points = std::move(points);
  s.text = std::move(text);
  return s;
}

// Paints one scene on a transparent 400 x 200 canvas.
QImage paint(const QList<InkStroke>& strokes, const QList<PenStroke>& lasers = {},
             const std::optional<InkPreview>& preview = std::nullopt, Micros now = Micros{0}) {
  QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  const BusPalette pal = palette();
  // Blue is passed as the current colour, so a preview is drawn in blue whatever the strokes use.
  // `now` is what a laser's `at` is measured against: with `at` 0 and `now` 500 ms the segment is
  // half a second old.
  paintInk(p, QSizeF(400, 200), InkScene{strokes, lasers, preview, pal, InkColor::blue, now, QStringLiteral("Inter")});
  // The painter must let go of the image before it is converted and returned.
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

// toPoint() rounds to the nearest pixel, so a computed spot such as (309.2, 105.2) probes (309,
// 105).
int alphaAt(const QImage& image, QPointF at) { return image.pixelColor(at.toPoint()).alpha(); }

TEST(InkPainterTest, InkColoursAreTheFixedInksAndTheTeamInk) {
  const BusPalette pal = palette();
  EXPECT_EQ(inkColor(InkColor::black, pal), BusPalette::inkBlack());
  EXPECT_EQ(inkColor(InkColor::blue, pal), BusPalette::inkBlue());
  EXPECT_EQ(inkColor(InkColor::red, pal), BusPalette::inkRed());
  EXPECT_EQ(inkColor(InkColor::green, pal), BusPalette::inkGreen());
  EXPECT_EQ(inkColor(InkColor::team, pal), pal.ink());
  EXPECT_DOUBLE_EQ(inkMarkerWidth(QSizeF(400, 200)), 3);
  // The canvas is five times as large but the line three times as wide, so the width is not a
  // plain share of the size.
  EXPECT_DOUBLE_EQ(inkMarkerWidth(QSizeF(2000, 1000)), 9);
  EXPECT_DOUBLE_EQ(inkLaserWidth(QSizeF(400, 200)), 4);
  EXPECT_DOUBLE_EQ(inkLaserWidth(QSizeF(2000, 1000)), 12);
}

// One stroke of each tool, probed where it must and must not draw.
TEST(InkPainterTest, EachToolDrawsItsShape) {
  struct Probe {
    QPointF at;
    bool inked;
  };
  struct Case {
    const char* name;
    InkStroke stroke;
    QList<Probe> probes;
  };
  // Marker 3 px: an arrow head of 12 px at 0.45 rad each side.
  const double d = 12;
  const QPointF head(320, 100);
  // One of the two wings: 12 x cos 0.45 = 10.8 px back from the tip and 12 x sin 0.45 = 5.2 px
  // below it, about (309.2, 105.2).
  const QPointF wing = head - d * QPointF(std::cos(-0.45), std::sin(-0.45));
  // Stroke points are fractions, probes are pixels. The circle's rim point is 0.1 of the width
  // from its centre, so the radius is 40 px in every direction and (200, 60) is on the rim; a
  // radius taken as 0.1 of the height would put it at (200, 80).
  const QList<Case> cases = {
      {"pen line", stroke(InkTool::pen, InkColor::black, {{0.1, 0.5}, {0.5, 0.5}, {0.5, 0.9}}),
       {{{120, 100}, true}, {{200, 140}, true}, {{120, 110}, false}, {{300, 100}, false}}},
      {"pen dot", stroke(InkTool::pen, InkColor::black, {{0.5, 0.5}}),
       {{{200, 100}, true}, {{203, 100}, false}, {{200, 103}, false}}},
      {"arrow", stroke(InkTool::arrow, InkColor::red, {{0.2, 0.5}, {0.8, 0.5}}),
       {{{200, 100}, true}, {(wing + head) / 2, true}, {wing, true}, {{300, 120}, false}, {{330, 100}, false}}},
      {"circle", stroke(InkTool::circle, InkColor::green, {{0.5, 0.5}, {0.6, 0.5}}),
       {{{240, 100}, true}, {{200, 60}, true}, {{160, 100}, true}, {{200, 100}, false}, {{220, 100}, false}}},
      {"text", stroke(InkTool::text, InkColor::blue, {{0.1, 0.5}}, QStringLiteral("HHHH HHHH")),
       {{{30, 100}, false}, {{300, 100}, false}, {{40, 50}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image = paint({c.stroke});
    for (const Probe& probe : c.probes) {
      SCOPED_TRACE(QStringLiteral("%1,%2").arg(probe.at.x()).arg(probe.at.y()).toStdString());
      if (probe.inked) {
        EXPECT_GT(alphaAt(image, probe.at), 100);
      } else {
        // Exactly zero, so not even a soft antialiased edge may reach these spots.
        EXPECT_EQ(alphaAt(image, probe.at), 0);
      }
    }
  }
  // The marker lays its colour at 92 %; a text is in its full colour.
  const QImage pen = paint({stroke(InkTool::pen, InkColor::red, {{0.0, 0.5}, {1.0, 0.5}})});
  // 0.92 x 255 is 234.6.
  EXPECT_NEAR(pen.pixelColor(200, 100).alpha(), 235, 3);
  EXPECT_NEAR(pen.pixelColor(200, 100).red(), BusPalette::inkRed().red(), 3);
  const QImage text = paint({stroke(InkTool::text, InkColor::blue, {{0.1, 0.5}}, QStringLiteral("HHHH HHHH"))});
  int full = 0;
  // Starts as a null rectangle, which a union ignores, so it ends as the bounding box of all inked
  // pixels.
  QRect inked;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 400; ++x) {
      const int a = text.pixelColor(x, y).alpha();
      if (a == 255) ++full;
      if (a > 0) inked |= QRect(x, y, 1, 1);
    }
  }
  // Glyph edges are antialiased, so not every pixel is opaque; marker ink at 92 % would give no
  // opaque pixel at all.
  EXPECT_GT(full, 20);
  // Left edge at the point, the block centred on it, at most 0.6 of the width.
  EXPECT_GE(inked.left(), 40);
  EXPECT_LE(inked.left(), 44);
  // The point is at 0.1 x 400 = 40 px, and 0.6 x 400 = 240 px is the widest the block may be.
  EXPECT_LE(inked.right(), 40 + 240);
  EXPECT_NEAR(inked.center().y(), 100, 6);
}

TEST(InkPainterTest, PreviewAndLaserLook) {
  // The drag preview: 70 % of the current colour; a circle preview uses the first and last points.
  const std::optional<InkPreview> preview = InkPreview{InkMode::circle, {{0.5, 0.5}, {0.9, 0.9}, {0.6, 0.5}}};
  const QImage circle = paint({}, {}, preview);
  // 0.7 x 255 is 178.5. The first and last points are 40 px apart, so the rim passes through (240,
  // 100); the middle point, at (360, 180), must leave no ink.
  EXPECT_NEAR(circle.pixelColor(240, 100).alpha(), 179, 4);
  EXPECT_EQ(circle.pixelColor(360, 180).alpha(), 0);
  const std::optional<InkPreview> pen = InkPreview{InkMode::pen, {{0.0, 0.5}, {1.0, 0.5}}};
  EXPECT_NEAR(paint({}, {}, pen).pixelColor(200, 100).alpha(), 179, 4);
  const std::optional<InkPreview> text = InkPreview{InkMode::text, {{0.0, 0.5}, {1.0, 0.5}}};
  EXPECT_EQ(paint({}, {}, text).pixelColor(200, 100).alpha(), 0) << "no preview outside the drawing tools";

  // A laser segment: a red core of 4 px over a wide blurred glow.
  PenStroke laser;
  laser.from = {0.1, 0.5};
  laser.to = {0.9, 0.5};
  laser.at = Micros{0};
  const QImage lit = paint({}, {laser}, std::nullopt, 500ms);
  const QColor core = lit.pixelColor(200, 100);
  EXPECT_GT(core.alpha(), 250);
  EXPECT_GT(core.red(), core.green() + 80);
  // 6 px off the centre line is outside the core, which reaches 2 px to each side, so just the
  // glow is seen here. At 30 px it has ended.
  const int glow = lit.pixelColor(200, 106).alpha();
  EXPECT_GT(glow, 5);
  EXPECT_LT(glow, 120);
  EXPECT_EQ(lit.pixelColor(200, 130).alpha(), 0);
  // A segment two seconds old is no longer drawn.
  EXPECT_EQ(paint({}, {laser}, std::nullopt, 2s).pixelColor(200, 100).alpha(), 0);
}

// Slides with ink at three widths in both app palettes, for a look.
TEST(InkLookTest, RendersAtThreeWidths) {
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    const QString paletteName = mode == QorThemeMode::dark ? "dark" : "light";
    for (const int width : {600, 900, 1400}) {
      QWidget stage;
      stage.setAutoFillBackground(true);
      QPalette pal = stage.palette();
      pal.setColor(QPalette::Window, BusPalette::voidColor());
      stage.setPalette(pal);
      auto* column = new QVBoxLayout(&stage);
      auto* board = new QWidget;
      board->setAutoFillBackground(true);
      QPalette white = board->palette();
      white.setColor(QPalette::Window, BusPalette::boardWhite());
      board->setPalette(white);
      // Integer arithmetic: a width of 600 gives a board 168 px high.
      board->setFixedHeight(width * 9 / 32);
      auto* layer = new InkLayer(QStringLiteral("s1"), palette(), {}, board);
      layer->setStrokes({
          penStroke("a", InkColor::black, {{0.05, 0.2}, {0.15, 0.35}, {0.25, 0.25}, {0.35, 0.4}}),
          stroke(InkTool::arrow, InkColor::red, {{0.1, 0.8}, {0.4, 0.55}}),
          stroke(InkTool::circle, InkColor::green, {{0.6, 0.35}, {0.68, 0.35}}),
          stroke(InkTool::text, InkColor::team, {{0.55, 0.75}}, QStringLiteral("Attack on the climb")),
          stroke(InkTool::pen, InkColor::blue, {{0.9, 0.15}}),
      });
      PenStroke trail;
      trail.from = {0.75, 0.6};
      trail.to = {0.9, 0.7};
      // Stamped with the current time, so the segment has not faded when the picture is taken.
      trail.at = clock().monotonic();
      layer->setLasers({trail});
      column->addWidget(board);
      auto* bar = new InkToolbar(InkMode::pen, InkColor::team, palette(), {});
      column->addWidget(bar);
      column->addStretch(1);
      stage.resize(width, width * 9 / 32 + 200);
      stage.show();
      // The layer is a child of the board but in no layout, so it must be given the board's size
      // by hand, after show() has laid the stage out. It is done again after pumping, in case
      // pending events resized the board.
      layer->setGeometry(board->rect());
      test::pumpEvents();
      layer->setGeometry(board->rect());
      const QString path = test::grabToPng(&stage, QStringLiteral("briefing-ink-%1-%2").arg(paletteName).arg(width));
      EXPECT_FALSE(path.isEmpty());
      EXPECT_TRUE(bar->isShownSelected(InkMode::pen));
      EXPECT_GT(bar->height(), 40);
    }
  }
  // Puts the mode back to dark, so the light one of the last round does not carry over into later
  // tests.
  setThemeMode(QorThemeMode::dark);
}

}  // namespace
}  // namespace qor
