/*
 * Draws crest texts as filled or stroked outlines. Each paint function takes a font from
 * `letteringFont`, gets its text through `lineOf`, which scales an outline cached at the fixed
 * glyph size, and places it with a transform, shrinking text that is too long but never enlarging
 * it. The font's pixel size and `kGlyphSize` must agree, since every scale factor here is the
 * wanted size divided by that constant.
 */
#include "app/core/team_identity/crest/crest_lettering.h"

#include "app/core/theme/qor_type.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace qor::crest {

namespace {

// Glyph outlines are taken at this size and scaled, so fractional sizes stay exact.
constexpr double kGlyphSize = 100;

// One line of text as an outline, its baseline at y 0 and its left at x 0,
// in units of the wanted font size.
struct Line {
  QPainterPath path;
  double width = 0;
};

// Glyph outlines at the glyph size, kept by font, spacing and text: a team's
// crest letters the same few texts on every paint of every badge.
const Line& outlineOf(const QString& text, const QFont& font, double spacing) {
  static QHash<QString, Line> outlines;
  // Spacing is part of the key because it changes both the outline and the advance width.
  const QString key = font.key() + u'|' + QString::number(spacing, 'g', 6) + u'|' + text;
  if (auto it = outlines.constFind(key); it != outlines.constEnd()) return *it;
  // Emptying or growing the hash can invalidate references handed out earlier, so a caller must be
  // done with one result before asking for the next. `lineOf` is, as it returns a scaled copy.
  if (outlines.size() > 2048) outlines.clear();
  QFont f = font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  Line line;
  line.path.setFillRule(Qt::WindingFill);
  line.path.addText(0, 0, f, text);
  line.width = QFontMetricsF(f).horizontalAdvance(text);
  return *outlines.insert(key, line);
}

Line lineOf(const QString& text, const QFont& font, double size, double letterSpacing) {
  // Spacing is divided by the scale so that it comes out as asked: for size 20 and spacing 0.3 the
  // scale is 0.2, the outline is spaced by 1.5, and scaling brings that back to 0.3.
  const double k = size / kGlyphSize;
  const Line& glyphs = outlineOf(text, font, letterSpacing / k);
  return {QTransform::fromScale(k, k).map(glyphs.path), glyphs.width * k};
}

// The baseline of a line whose box is the font size high (line height 1.0).
double baselineIn(const QFont& font, double size) {
  const QFontMetricsF m(font);
  const double k = size / kGlyphSize;
  // Centres ascent plus descent in the box. With an ascent of 93 and a descent of 24 at the glyph
  // size, a size of 20 puts the baseline at (20 + 69 * 0.2) / 2 = 16.9.
  return (size + (m.ascent() - m.descent()) * k) / 2;
}

}  // namespace

QFont letteringFont(int weight, const std::optional<QString>& family) {
  QFont font = QorType::bodyStyle().font;
  // An empty family counts as none and keeps the body font.
  if (family && !family->isEmpty()) font.setFamily(*family);
  font.setPixelSize(int(kGlyphSize));
  font.setWeight(QFont::Weight(weight));
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

void paintMonogram(QPainter& p, const QRectF& box, const QColor& colour, MonogramStyle style, const QString& monogram,
                   const std::optional<QString>& family) {
  const qsizetype n = monogram.size();
  const bool stacked = style == MonogramStyle::stacked && n > 1;
  // The upper line gets the extra character: "ABC" stacks as "AB" over "C". A single character is
  // never stacked.
  const qsizetype k = (n + 1) / 2;
  const double size = box.height() * (stacked ? 0.44 : (n < 3 ? 0.62 : 0.46));
  if (size <= 0) return;
  const bool outline = style == MonogramStyle::outline;
  const QFont font = letteringFont(outline ? 600 : 800, family);
  const QStringList texts = stacked ? QStringList{monogram.left(k), monogram.mid(k)} : QStringList{monogram};
  QList<Line> lines;
  double width = 0;
  for (const QString& t : texts) {
    lines.append(lineOf(t, font, size, 0.3));
    width = std::max(width, lines.last().width);
  }
  const double height = size * lines.size();
  // Text without width would divide by zero below.
  if (width <= 0) return;
  const double scale = std::min({1.0, box.width() / width, box.height() / height});
  const double baseline = baselineIn(font, size);
  QPainterPath text;
  text.setFillRule(Qt::WindingFill);
  for (qsizetype i = 0; i < lines.size(); ++i)
    text.addPath(lines[i].path.translated((width - lines[i].width) / 2, i * size + baseline));
  // The calls apply to the path in reverse: the text block is centred on the origin, scaled, then
  // moved to the middle of the box.
  QTransform place;
  place.translate(box.center().x(), box.center().y());
  place.scale(scale, scale);
  place.translate(-width / 2, -height / 2);
  const QPainterPath shown = place.map(text);
  if (outline) {
    // The path is already scaled, so the pen must be scaled with it.
    QPen pen(colour, std::max(0.5, 0.03 * size) * scale);
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(shown, pen);
  } else {
    p.fillPath(shown, colour);
  }
}

void paintRingText(QPainter& p, QSizeF size, const QColor& colour, const QString& label,
                   const std::optional<QString>& family) {
  const double s = std::min(size.width(), size.height());
  const double band = 0.16 * s;
  const double fontSize = 0.6 * band;
  const QFont font = letteringFont(800, family);
  QList<Line> glyphs;
  // Splitting by grapheme keeps a letter and its combining marks together as one glyph on the
  // ring.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, label);
  qsizetype start = 0;
  const double gap = 0.12 * band;
  double total = 0;
  while (finder.toNextBoundary() != -1) {
    const qsizetype end = finder.position();
    glyphs.append(lineOf(label.mid(start, end - start), font, fontSize, 0));
    total += glyphs.last().width + gap;
    start = end;
  }
  if (glyphs.isEmpty()) return;
  const double r = s / 2 - band / 2;
  // Text may fill at most 300 degrees, five sixths of the circle. At a shorter side of 100, `r` is
  // 42 and the limit about 220, so a total of 250 is scaled by 0.88.
  const double limit = M_PI * r * 5 / 3;
  const double k = total > limit ? limit / total : 1;
  const QPointF centre(size.width() / 2, size.height() / 2);
  const double baseline = baselineIn(font, fontSize);
  // With y pointing down, -π/2 is the top; starting half the text's arc before it centres the name
  // there.
  double angle = -M_PI / 2 - (total * k / r) / 2;
  QPainterPath ring;
  ring.setFillRule(Qt::WindingFill);
  for (const Line& g : glyphs) {
    const double e = (g.width + gap) * k;
    // Each glyph stands at the middle of its own arc, an arc's angle being its length divided by
    // `r`.
    const double at = angle + e / (2 * r);
    QTransform t;
    t.translate(centre.x() + r * std::cos(at), centre.y() + r * std::sin(at));
    t.rotateRadians(at + M_PI / 2);
    t.scale(k, k);
    t.translate(-g.width / 2, baseline - fontSize / 2);
    ring.addPath(t.map(g.path));
    angle += e / r;
  }
  p.fillPath(ring, colour);
}

void paintRibbonText(QPainter& p, QSizeF size, const QColor& colour, const QString& monogram,
                     const std::optional<QString>& family) {
  const double w = size.width(), h = size.height();
  const double bandHeight = 0.16 * h;
  const double fontSize = 0.7 * bandHeight;
  const QFont font = letteringFont(800, family);
  const Line line = lineOf(monogram.toUpper(), font, fontSize, 0.08 * bandHeight);
  if (line.width <= 0) return;
  // The band `paintRibbon` draws is 0.84 of the width, so 0.76 leaves a margin of 0.04 at either
  // end.
  const double scale = std::min(1.0, 0.76 * w / line.width);
  const double baseline = baselineIn(font, fontSize);
  QTransform t;
  // The middle of that band, which runs from 0.7 to 0.86 of the height; move both together.
  t.translate(0.5 * w, 0.78 * h);
  t.scale(scale, scale);
  t.translate(-line.width / 2, baseline - fontSize / 2);
  p.fillPath(t.map(line.path), colour);
}

}  // namespace qor::crest
