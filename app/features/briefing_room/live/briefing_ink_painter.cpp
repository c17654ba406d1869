/*
 * Paints an ink scene onto a slide of a given pixel size. paintInk goes from bottom to top: the
 * lasting strokes, the preview of the drag in progress, then the laser segments with their glow.
 * Strokes and preview share paintInkStroke, which scales the slide fractions to pixels and draws
 * by tool. Widths and font size follow the slide's shorter side, so ink keeps its proportions when
 * the slide is resized, down to a minimum line width.
 */
#include "app/features/briefing_room/live/briefing_ink_painter.h"
#include "app/core/theme/qor_palette.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qor {

namespace {

// Applied to lasting pen, arrow and circle strokes. A preview gets kPreviewOpacity instead, not
// both.
constexpr double kMarkerOpacity = 0.92;
constexpr double kPreviewOpacity = 0.7;
constexpr double kGlowOpacity = 0.35;
constexpr double kGlowWidth = 2.4;
constexpr double kGlowSigma = 4;
// The angle in radians between the shaft and either side of the head, about 26 degrees. kArrowHead
// is the length of a side in pen widths.
constexpr double kArrowSpread = 0.45;
constexpr double kArrowHead = 4;
// A share of the slide's width, while kTextSize is a share of its shorter side.
constexpr double kTextWidth = 0.6;
constexpr double kTextSize = 0.05;
constexpr double kTextLineHeight = 1.1;
constexpr int kTextLines = 2;

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

QPen markerPen(const QColor& color, QSizeF size) {
  QPen pen(color, inkMarkerWidth(size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  return pen;
}

// Non-finite points are left out, so the result can be shorter than the input. Callers must check
// the size of the result before indexing it.
QList<QPointF> toPixels(const QList<QPointF>& points, QSizeF size) {
  QList<QPointF> out;
  out.reserve(points.size());
  for (const QPointF& p : points) {
    if (finite(p)) out.append(QPointF(p.x() * size.width(), p.y() * size.height()));
  }
  return out;
}

// Blurs a premultiplied ARGB image in place: a gaussian as two box-free
// separable passes over a kernel of three sigmas each side.
void blur(QImage& image, double sigma) {
  // For a sigma of 4 the radius is 12, which makes a kernel of 25 weights.
  const int radius = std::max(1, int(std::ceil(sigma * 3)));
  std::vector<double> kernel(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    sum += kernel[i + radius];
  }
  // With weights that add up to 1, the blur spreads the glow without brightening or dimming it
  // overall.
  for (double& k : kernel) k /= sum;
  const int w = image.width();
  const int h = image.height();
  std::vector<double> line;
  for (int pass = 0; pass < 2; ++pass) {
    const bool horizontal = pass == 0;
    const int length = horizontal ? w : h;
    const int count = horizontal ? h : w;
    // Results are collected here, four channels per pixel, and written back after the whole row or
    // column is done. Writing at once would feed blurred pixels into their neighbours' sums.
    line.assign(size_t(length) * 4, 0);
    for (int n = 0; n < count; ++n) {
      auto pixel = [&](int i) -> QRgb& {
        return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(n))[i] : reinterpret_cast<QRgb*>(image.scanLine(i))[n];
      };
      for (int i = 0; i < length; ++i) {
        double a = 0, r = 0, g = 0, b = 0;
        for (int k = -radius; k <= radius; ++k) {
          const int j = i + k;
          // Pixels beyond the edge count as transparent, so the drawing needs a clear margin to
          // fade out in.
          if (j < 0 || j >= length) continue;
          const QRgb c = pixel(j);
          const double f = kernel[k + radius];
          a += qAlpha(c) * f;
          r += qRed(c) * f;
          g += qGreen(c) * f;
          b += qBlue(c) * f;
        }
        line[size_t(i) * 4] = a;
        line[size_t(i) * 4 + 1] = r;
        line[size_t(i) * 4 + 2] = g;
        line[size_t(i) * 4 + 3] = b;
      }
      for (int i = 0; i < length; ++i) {
        auto ch = [&](int o) { return std::clamp(int(std::lround(line[size_t(i) * 4 + o])), 0, 255); };
        const int a = ch(0);
        // Premultiplied colour channels may not exceed alpha. They are rounded separately from it,
        // so they are capped here.
        pixel(i) = qRgba(std::min(ch(1), a), std::min(ch(2), a), std::min(ch(3), a), a);
      }
    }
  }
}

// The glow under a laser segment: the wide line drawn into a small layer
// around it, blurred, and laid on the canvas.
void paintGlow(QPainter& painter, QPointF a, QPointF b, double width, const QColor& color) {
  // Half the line width, three sigmas for the blur's reach and 2 spare: a 24 wide line gets 12 +
  // 12 + 2 = 26 on each side.
  const double margin = width / 2 + kGlowSigma * 3 + 2;
  const QRectF box = QRectF(a, b).normalized().adjusted(-margin, -margin, margin, margin);
  const QRect pixels = box.toAlignedRect();
  // An oversized layer is skipped to bound memory and blur time; the laser line itself is still
  // drawn by paintInk.
  if (pixels.isEmpty() || pixels.width() > 8192 || pixels.height() > 8192) return;
  QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    // The inner block ends this painter before blur works on the image's pixels directly.
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-pixels.topLeft());
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
  }
  blur(layer, kGlowSigma);
  painter.drawImage(pixels.topLeft(), layer);
}

void paintArrow(QPainter& painter, QPointF a, QPointF b, const QPen& pen) {
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(a, b);
  // The sides of the head run back from the tip b, turned by the spread to either side of the
  // shaft. If a and b coincide, atan2 gives 0 and the head points right.
  const double theta = std::atan2(b.y() - a.y(), b.x() - a.x());
  const double d = kArrowHead * pen.widthF();
  QPainterPath head;
  head.moveTo(b - d * QPointF(std::cos(theta - kArrowSpread), std::sin(theta - kArrowSpread)));
  head.lineTo(b);
  head.lineTo(b - d * QPointF(std::cos(theta + kArrowSpread), std::sin(theta + kArrowSpread)));
  painter.drawPath(head);
}

void paintText(QPainter& painter, QSizeF size, QPointF at, const QString& text, const QColor& color,
               const QString& family) {
  const double fontSize = kTextSize * std::min(size.width(), size.height());
  if (fontSize <= 0 || text.isEmpty()) return;
  QFont font(family);
  font.setPixelSize(std::max(1, int(std::lround(fontSize))));
  font.setWeight(QFont::Weight(800));
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const double lineHeight = kTextLineHeight * font.pixelSize();
  const double maxWidth = kTextWidth * size.width();
  layout.beginLayout();
  int lines = 0;
  // Text that does not fit on two lines is not laid out and so not drawn.
  while (lines < kTextLines) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(maxWidth);
    // Each line is 1.1 times the font size high, its glyphs centred in it.
    line.setPosition(QPointF(0, lines * lineHeight + (lineHeight - line.height()) / 2));
    ++lines;
  }
  layout.endLayout();
  const double height = lines * lineHeight;
  painter.setPen(color);
  // The anchor is the left end of the block's vertical middle, so two lines of 49.5 start 49.5
  // above it.
  layout.draw(&painter, QPointF(at.x(), at.y() - height / 2));
}

}  // namespace

QColor inkColor(InkColor color, const BusPalette& palette) {
  switch (color) {
    case InkColor::black: return BusPalette::inkBlack();
    case InkColor::blue: return BusPalette::inkBlue();
    case InkColor::red: return BusPalette::inkRed();
    case InkColor::green: return BusPalette::inkGreen();
    case InkColor::team: return palette.ink();
  }
  // Reached just for a value outside the enum.
  return BusPalette::inkBlack();
}

// A 1600 by 900 slide gives 8.1; the minimum of 3 applies when the shorter side is below about
// 333.
double inkMarkerWidth(QSizeF size) { return std::max(3.0, 0.009 * std::min(size.width(), size.height())); }

double inkLaserWidth(QSizeF size) { return std::max(4.0, 0.012 * std::min(size.width(), size.height())); }

void paintInkStroke(QPainter& painter, QSizeF size, InkTool tool, const QList<QPointF>& points,
                    const std::optional<QString>& text, const QColor& color, const QString& fontFamily,
                    bool preview) {
  const QList<QPointF> px = toPixels(points, size);
  if (px.isEmpty()) return;
  const QColor marker = preview ? color : qorTimesOpacity(color, kMarkerOpacity);
  const QPen pen = markerPen(marker, size);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  switch (tool) {
    case InkTool::pen:
      // A path with one point would draw no line, so a tap becomes a filled dot as wide as the
      // marker.
      if (px.size() == 1) {
        const double r = pen.widthF() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(marker);
        painter.drawEllipse(px.first(), r, r);
      } else {
        QPainterPath path(px.first());
        for (qsizetype i = 1; i < px.size(); ++i) path.lineTo(px[i]);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
      }
      break;
    case InkTool::arrow:
      if (px.size() >= 2) paintArrow(painter, px.first(), px[1], pen);
      break;
    case InkTool::circle:
      if (px.size() >= 2) {
        // The radius is taken after scaling to pixels, which keeps the circle round on a slide
        // that is not square.
        const double r = std::hypot(px[1].x() - px[0].x(), px[1].y() - px[0].y());
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(px.first(), r, r);
      }
      break;
    case InkTool::text:
      // Text takes the plain colour, without the marker opacity.
      if (text) paintText(painter, size, px.first(), *text, color, fontFamily);
      break;
  }
  painter.restore();
}

void paintInk(QPainter& painter, QSizeF size, const InkScene& scene) {
  if (size.isEmpty()) return;
  for (const InkStroke& stroke : scene.strokes) {
    paintInkStroke(painter, size, stroke.tool, stroke.points, stroke.text, inkColor(stroke.color, scene.palette),
                   scene.fontFamily);
  }
  // The text, eraser and laser modes have no shape to preview.
  const bool shape = scene.preview && (scene.preview->mode == InkMode::pen || scene.preview->mode == InkMode::arrow ||
                                        scene.preview->mode == InkMode::circle);
  if (shape && !scene.preview->points.isEmpty()) {
    const InkPreview& preview = *scene.preview;
    const InkTool tool = preview.mode == InkMode::arrow    ? InkTool::arrow
                         : preview.mode == InkMode::circle ? InkTool::circle
                                                           : InkTool::pen;
    // An arrow or circle is defined by where the drag began and where it is now; the points
    // between matter to the pen alone.
    const QList<QPointF> points =
        tool == InkTool::pen ? preview.points : QList<QPointF>{preview.points.first(), preview.points.last()};
    const QColor color = qorTimesOpacity(inkColor(scene.color, scene.palette), kPreviewOpacity);
    paintInkStroke(painter, size, tool, points, std::nullopt, color, scene.fontFamily, true);
  }
  const double w = inkLaserWidth(size);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A segment's slide is not compared here, so the scene should carry just the lasers of the slide
  // being painted.
  for (const PenStroke& laser : scene.lasers) {
    const double opacity = laser.opacity(scene.now);
    // Faded segments are skipped but stay in the scene; removing them is left to its owner.
    if (!(opacity > 0) || !finite(laser.from) || !finite(laser.to)) continue;
    const QPointF a(laser.from.x() * size.width(), laser.from.y() * size.height());
    const QPointF b(laser.to.x() * size.width(), laser.to.y() * size.height());
    // The glow goes under the line and fades along with it: at half opacity it is painted at
    // 0.175.
    paintGlow(painter, a, b, kGlowWidth * w, qorTimesOpacity(BusPalette::inkRed(), kGlowOpacity * opacity));
    painter.setPen(QPen(qorTimesOpacity(BusPalette::inkRed(), opacity), w, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);
  }
  painter.restore();
}

}  // namespace qor
