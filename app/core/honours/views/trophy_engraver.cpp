/*
 * Fits text to a plate or a medal face and paints it in a dark and a light copy. engravePlate
 * takes a flat width and height from the quad, gets the projection from quadMatrix, lets
 * plateLines choose texts and sizes, and cuts them to rows with wrapped before painting. Measuring
 * and painting share the style from engravingStyle, so the fitted widths hold for the drawn text.
 * strikeMedal stands apart and works in a unit circle mapped onto the face.
 */
#include "app/core/honours/views/trophy_engraver.h"

#include "app/core/honours/views/trophy_text.h"

#include <QLineF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr qreal kEngravingSpacing = 0.05;
constexpr qreal kEngravingLineHeight = 1.05;

trophytext::Style engravingStyle(int weight, const std::optional<QString>& family, qreal size) {
  return {.size = size, .weight = weight, .family = family, .spacing = kEngravingSpacing, .lineHeight = kEngravingLineHeight};
}

bool finite(QPointF p) {
  return std::isfinite(p.x()) && std::isfinite(p.y());
}

struct Pick {
  QString text;
  qreal factor;
  int weight;
};

// Greedy word wrap onto at most `maxLines` lines of `wrap` width; the last
// line ends in "…" when the text does not fit.
QStringList wrapped(const QString& text, const trophytext::Style& style, qreal wrap, int maxLines) {
  QStringList lines;
  if (maxLines <= 1) {
    lines << text;
  } else {
    QString current;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
      const QString candidate = current.isEmpty() ? word : current + u' ' + word;
      // An empty line takes the next word whatever its width, so an overlong word gets a line of
      // its own and is cut by the eliding below.
      if (current.isEmpty() || trophytext::width(candidate, style) <= wrap) {
        current = candidate;
      } else {
        lines << current;
        current = word;
      }
    }
    if (!current.isEmpty()) lines << current;
    // Rows past the limit are joined into the last one, so the eliding decides where the text
    // ends. With maxLines 2 and four greedy rows, the first stays and the other three become one
    // long second row.
    if (lines.size() > maxLines) lines = lines.mid(0, maxLines - 1) << lines.mid(maxLines - 1).join(u' ');
  }
  for (QString& line : lines) line = trophytext::elided(line, style, wrap);
  return lines;
}

}  // namespace

qreal measureEngraving(const QString& text, int weight, const std::optional<QString>& fontFamily, qreal size) {
  return trophytext::width(text, engravingStyle(weight, fontFamily, size));
}

// Widths come only from `measure`, so the caller must measure in the style it paints with. The
// list runs from top to bottom.
QList<PlateLine> plateLines(const TrophyEngraving& engraving, QSizeF plate, const EngravingMeasure& measure) {
  const qreal W = plate.width();
  const qreal H = plate.height();
  if (!(std::isfinite(W) && std::isfinite(H)) || W <= 0 || H <= 0) return {};
  const qreal A = 0.8 * H;
  // The 0.96 keeps fitted lines a little inside the 0.88 of the width at which engravePlate cuts
  // them: 84.48 against 88 on a plate 100 wide.
  const qreal U = 0.88 * 0.96 * W;
  const std::optional<QString> names =
      engraving.namesLine && !engraving.namesLine->isEmpty() ? std::optional(engraving.namesLine->toUpper()) : std::nullopt;
  const std::optional<QString> meta = engraving.meta();

  QList<Pick> picks;
  // The factors share out the usable height A. At H = 28, A is 22.4 and the meta row gets 0.82 *
  // 0.30 * 22.4 = 5.5 px, clear of the 4 px cut-off. A tall plate lacking names or meta takes the
  // next branch.
  if (H >= 28 && names && meta) {
    picks = {{*names, 0.34, 800}, {engraving.headline, 0.36, 700}, {*meta, 0.30, 600}};
  } else if (H >= 15) {
    if (names)
      picks = {{*names, 0.48, 800}, {engraving.headline, 0.52, 700}};
    else if (meta)
      picks = {{engraving.headline, 0.52, 700}, {*meta, 0.44, 600}};
    else
      picks = {{engraving.headline, 1.0, 700}};
  } else {
    // The same floor as M in the loop below for a single row of factor 1.0.
    const qreal B = std::max(0.6 * 0.82 * A, 4.0);
    const QString candidate = engraving.shortHeadline.value_or(engraving.headline);
    QString text = candidate;
    // The tiny label is for text that is too wide at its floor size and has no room to wrap
    // either. At H = 10, A is 8 and two rows would be 0.46 * 8 = 3.68 px; at H = 12 they would be
    // 4.4 px, so the loop may wrap instead.
    if (measure(candidate, 700, B) > U && 0.46 * A < 4) {
      const QString tiny = engraving.tiny();
      text = measure(tiny, 700, B) <= U ? tiny : tiny.section(QStringLiteral(" · "), 0, 0);
    }
    picks = {{text, 1.0, 700}};
  }

  QList<PlateLine> out;
  for (const Pick& pick : picks) {
    const qreal V = A * pick.factor;
    const qreal S = 0.82 * V;
    if (S < 4 || pick.text.isEmpty()) continue;
    const qreal measured = measure(pick.text, pick.weight, S);
    if (measured <= U) {
      out.append({pick.text, S, pick.weight, 1});
      continue;
    }
    const qreal M = std::max(0.6 * S, 4.0);
    // Takes width to grow in step with size. With S = 10 and U = 100, a width of 125 gives 8 px,
    // which is kept; a width of 200 gives 5, below the floor M of 6.
    const qreal shrunk = S * U / measured;
    if (shrunk >= M) {
      out.append({pick.text, shrunk, pick.weight, 1});
    } else if (picks.size() == 1) {
      // Two rows of this size at line height 1.05 take 0.966 * V, so they fit the space of the one
      // planned row. Asking for 1.9 instead of 2 times U leaves slack for an uneven break.
      const qreal S2 = 0.46 * V;
      if (S2 >= 4 && pick.text.contains(u' ') && measure(pick.text, pick.weight, S2) <= 1.9 * U)
        out.append({pick.text, S2, pick.weight, 2});
      else
        out.append({pick.text, M, pick.weight, 1});
    } else {
      // Still too wide at the floor size, so wrapped cuts it when the plate is painted.
      out.append({pick.text, M, pick.weight, 1});
    }
  }
  return out;
}

std::optional<QTransform> quadMatrix(QSizeF size, const std::array<QPointF, 4>& corners) {
  const qreal w = size.width();
  const qreal h = size.height();
  if (!(std::isfinite(w) && std::isfinite(h)) || w <= 0 || h <= 0) return std::nullopt;
  for (const QPointF& p : corners)
    if (!finite(p)) return std::nullopt;
  const auto [x0, y0] = std::pair(corners[0].x(), corners[0].y());
  const auto [x1, y1] = std::pair(corners[1].x(), corners[1].y());
  const auto [x2, y2] = std::pair(corners[2].x(), corners[2].y());
  const auto [x3, y3] = std::pair(corners[3].x(), corners[3].y());
  // Both sums are zero for a parallelogram; g and k then vanish and the mapping is affine.
  const qreal sx = x0 - x1 + x2 - x3;
  const qreal sy = y0 - y1 + y2 - y3;
  const qreal d = (x1 - x2) * (y3 - y2) - (x3 - x2) * (y1 - y2);
  if (!std::isfinite(d) || std::abs(d) < 1e-9) return std::nullopt;
  // These are the perspective terms along the width and the height. For the corners (0, 0), (10,
  // 0), (8, 10), (2, 10), sx is -4, sy is 0 and d is -60, so g = 0 and k = 2/3. The lower corners
  // get weight 5/3, the ratio of the top edge to the shorter bottom one.
  const qreal g = ((y3 - y2) * sx - (x3 - x2) * sy) / d;
  const qreal k = ((x1 - x2) * sy - sx * (y1 - y2)) / d;
  // The homogeneous weight at each corner: one at or below zero means part
  // of the plate lands behind the eye (a folded or inside-out quad).
  for (qreal weight : {1.0, 1 + g, 1 + g + k, 1 + k})
    if (!(weight > 1e-9)) return std::nullopt;
  // QTransform multiplies row vectors, so the rows belong to x, y and the offset. At (w, 0) this
  // yields x1 * (1 + g) over the weight 1 + g, which is x1.
  const QTransform t((x1 - x0 + g * x1) / w, (y1 - y0 + g * y1) / w, g / w,  //
                     (x3 - x0 + k * x3) / h, (y3 - y0 + k * y3) / h, k / h,  //
                     x0, y0, 1);
  const qreal det = t.determinant();
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return std::nullopt;
  for (qreal m : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32()})
    if (!std::isfinite(m)) return std::nullopt;
  return t;
}

void engravePlate(QPainter& painter, const std::array<QPointF, 4>& corners, const TrophyEngraving& engraving,
                  const std::optional<QString>& fontFamily) {
  const qreal W = QLineF(corners[0], corners[1]).length();
  const qreal H = QLineF(corners[0], corners[3]).length();
  if (!(std::isfinite(W) && std::isfinite(H)) || H < 6 || W < 12) return;
  const std::optional<QTransform> onto = quadMatrix(QSizeF(W, H), corners);
  if (!onto) return;
  const QList<PlateLine> lines = plateLines(engraving, QSizeF(W, H), [&fontFamily](const QString& t, int weight, qreal size) {
    return measureEngraving(t, weight, fontFamily, size);
  });
  if (lines.isEmpty()) return;

  struct Laid {
    QStringList texts;
    trophytext::Style style;
    qreal height;
  };
  QList<Laid> laid;
  qreal total = 0;
  for (const PlateLine& line : lines) {
    const trophytext::Style style = engravingStyle(line.weight, fontFamily, line.size);
    const QStringList texts = wrapped(line.text, style, 0.88 * W, line.maxLines);
    // Counts the rows really produced, as a line allowed two may need only one.
    const qreal height = texts.size() * kEngravingLineHeight * line.size;
    laid.append({texts, style, height});
    total += height;
  }
  const qreal gap = 0.04 * H;
  qreal y = (H - (total + (laid.size() - 1) * gap)) / 2;

  painter.save();
  // Combined with the painter's current transform, so the corners are in the caller's coordinates.
  // The clip must follow, because its rectangle is in flat plate coordinates.
  painter.setTransform(*onto, true);
  painter.setClipRect(QRectF(0, 0, W, H), Qt::IntersectClip);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QColor dark(0, 0, 0, 0x99);
  const QColor light(255, 255, 255, 0x40);
  for (const Laid& l : laid) {
    const qreal lineBox = kEngravingLineHeight * l.style.size;
    for (int i = 0; i < l.texts.size(); ++i) {
      const QString& text = l.texts[i];
      const qreal x = (W - trophytext::width(text, l.style)) / 2;
      const qreal top = y + i * lineBox;
      // Set again for each row, since the dark copy leaves the painter in Multiply mode.
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      trophytext::paint(painter, text, QPointF(x, top + std::max(0.07 * l.style.size, 0.5)), l.style, light);
      // Multiplied, so the cut darkens the plate's own metal.
      painter.setCompositionMode(QPainter::CompositionMode_Multiply);
      trophytext::paint(painter, text, QPointF(x, top), l.style, dark);
    }
    y += l.height + gap;
  }
  painter.restore();
}

void strikeMedal(QPainter& painter, const std::array<QPointF, 3>& face, const std::optional<QString>& cartouche,
                 bool crest, const std::optional<QString>& fontFamily, const std::optional<QString>& rimText) {
  for (const QPointF& p : face)
    if (!finite(p)) return;
  const QPointF u = face[1] - face[0];
  const QPointF v = face[2] - face[0];
  // Also serves as pixels per unit when text sizes are tested against 4 px.
  const qreal r = std::hypot(u.x(), u.y());
  if (!std::isfinite(r) || r <= 0) return;
  // The face becomes the unit circle: x to the right, y downwards.
  const QTransform local(u.x(), u.y(), -v.x(), -v.y(), face[0].x(), face[0].y());
  if (!local.isInvertible() || !std::isfinite(local.determinant())) return;

  painter.save();
  painter.setTransform(local, true);
  painter.setRenderHint(QPainter::TextAntialiasing);

  auto emboss = [&](const QString& text, QPointF centre, qreal size) {
    if (size * r < 4) return;
    const trophytext::Style style{.size = size, .weight = 800, .family = fontFamily};
    const qreal w = trophytext::width(text, style);
    const QPointF topLeft(centre.x() - w / 2, centre.y() - size / 2);
    // Dark below and light above makes the letters look raised, the reverse of the cut on a plate.
    trophytext::paint(painter, text, topLeft + QPointF(0, 0.02), style, QColor(0, 0, 0, 0x99));
    trophytext::paint(painter, text, topLeft + QPointF(0, -0.016), style, QColor(255, 255, 255, 0x66));
  };
  if (cartouche && !cartouche->isEmpty()) {
    if (crest)
      emboss(*cartouche, QPointF(0, 0), 0.42);
    else
      emboss(*cartouche, QPointF(0, 0.63), cartouche->size() <= 3 ? 0.26 : 0.22);
  }

  constexpr qreal kRimSize = 0.085;
  constexpr qreal kRimRadius = 0.905;
  // The longest arc the rim text may fill, in radians, about 149 degrees.
  constexpr qreal kRimArc = 2.6;
  if (rimText && !rimText->isEmpty() && kRimSize * r >= 4) {
    const trophytext::Style style{.size = kRimSize, .weight = 700, .family = fontFamily};
    // Capitals can change the length ("ß" becomes "SS"), so the angles are taken from the
    // converted text.
    const QString text = rimText->toUpper();
    QList<qreal> angles;
    qreal total = 0;
    for (const QChar c : text) {
      const qreal a = (trophytext::width(QString(c), style) + 0.0102) / kRimRadius;
      angles.append(a);
      total += a;
    }
    // Brings the letters closer without making them smaller: a total of 3.25 gives a factor of
    // 0.8.
    const qreal squeeze = total > kRimArc ? kRimArc / total : 1.0;
    qreal run = -std::min(total, kRimArc) / 2;
    for (int i = 0; i < text.size(); ++i) {
      const qreal a = angles[i] * squeeze;
      const qreal mid = run + a / 2;
      // Each letter is drawn at the top of the face after a turn about its centre; without the
      // restore the turns would add up.
      painter.save();
      painter.rotate(mid * 180.0 / M_PI);
      const QString c(text[i]);
      const qreal w = trophytext::width(c, style);
      trophytext::paint(painter, c, QPointF(-w / 2, -kRimRadius - kRimSize / 2), style, QColor(0, 0, 0, 0x8C));
      painter.restore();
      run += a;
    }
  }
  painter.restore();
}

}  // namespace qor
