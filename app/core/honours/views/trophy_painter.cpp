/*
 * Paints one trophy from back to front: the glow, then the plinth or stand, the copies of a stack,
 * the piece itself and last the shine. Sizes are fractions of the box handed in, so a piece keeps
 * its proportions at every scale. Each form painter also fills in a silhouette path, which later
 * steps use to darken a copy or to clip the shine, so the form has to be painted before either.
 * The helpers at the end are shared with the form painters and take their colours from the
 * painter's metal.
 */
#include "app/core/honours/views/trophy_painter.h"

#include "app/core/honours/views/trophy_engraver.h"
#include "app/core/honours/views/trophy_painter_parts.h"
#include "app/core/honours/views/trophy_text.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QColor alpha(QColor c, qreal a) {
  c.setAlphaF(float(std::clamp<qreal>(a, 0, 1)));
  return c;
}

QColor grey(qreal fraction) {
  const int v = int(std::lround(255 * fraction));
  return QColor(v, v, v);
}

// The silhouette is an output: callers pass an empty path and read it only after this returns.
void paintForm(QPainter& p, const QRectF& box, QPainterPath& silhouette, const TrophyPainter& tp) {
  switch (tp.form) {
    case TrophyForm::cup:
      trophyparts::paintCup(p, box, silhouette, tp);
      return;
    case TrophyForm::medal:
      trophyparts::paintMedal(p, box, silhouette, tp);
      return;
    case TrophyForm::jersey:
      trophyparts::paintJersey(p, box, silhouette, tp);
      return;
    case TrophyForm::shield:
      trophyparts::paintShield(p, box, silhouette, tp);
      return;
  }
}

// Heights come from the box, widths from 0.78 of its width. For a box 100 by 40 the top face
// starts 4.8 down and the front 15.2 down, which leaves a front 23.8 high and 78 wide, with a
// plate of about 34 by 8.
void paintPlinth(QPainter& p, const QRectF& box, const TrophyPainter& tp) {
  const qreal W = box.width();
  const qreal T = box.top();
  const qreal B = box.bottom();
  const qreal P = B - T;
  const qreal cx = box.center().x();
  const qreal pw = 0.78 * W;
  const qreal x0 = cx - pw / 2;
  const qreal y1 = T + 0.12 * P;
  const qreal y2 = y1 + 0.26 * P;
  const MetalTones& m = tp.tones();

  QPainterPath top;
  // The far edge is 6% shorter at each end than the near one, so the trapezoid reads as a top face
  // seen from slightly above.
  top.moveTo(x0 + 0.06 * pw, y1);
  top.lineTo(x0 + 0.94 * pw, y1);
  top.lineTo(x0 + pw, y2);
  top.lineTo(x0, y2);
  top.closeSubpath();
  p.fillPath(top, grey(0.24));
  QLinearGradient sheen(top.boundingRect().topLeft(), top.boundingRect().topRight());
  sheen.setColorAt(0, QColor(255, 255, 255, 46));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillPath(top, sheen);

  const QRectF front(QPointF(x0, y2), QPointF(x0 + pw, B - 1));
  QLinearGradient face(front.topLeft(), front.bottomLeft());
  face.setColorAt(0, grey(0.11));
  face.setColorAt(1, grey(0.04));
  p.fillRect(front, face);

  p.setPen(QPen(QColor(255, 255, 255, 64), 1));
  p.drawLine(QPointF(x0, y2), QPointF(x0 + pw, y2));

  const qreal fh = (B - 1) - y2;
  // The lower bounds here and below keep the band and the plate visible on a very small plinth,
  // where the fractions alone would shrink to a hairline.
  const qreal bandY = y2 + std::max(1.5, 0.12 * fh);
  p.setPen(QPen(tp.color, std::max(1.0, 0.06 * fh)));
  p.drawLine(QPointF(x0, bandY), QPointF(x0 + pw, bandY));

  const qreal plateW = 0.44 * pw;
  const qreal plateH = std::max(3.0, 0.34 * fh);
  const QRectF plate(front.center().x() - plateW / 2, front.center().y() - plateH / 2, plateW, plateH);
  QPainterPath platePath;
  platePath.addRoundedRect(plate, 1.5, 1.5);
  p.fillPath(platePath, trophyparts::cylinder(plate, tp));
  p.setPen(QPen(alpha(m.dark, 0.6), 0.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(platePath);

  // The corners run clockwise from the top left. The engraving comes last because the plate's fill
  // would cover it.
  if (tp.engraving)
    engravePlate(p, {plate.topLeft(), plate.topRight(), plate.bottomRight(), plate.bottomLeft()}, *tp.engraving, tp.fontFamily);
}

void paintStand(QPainter& p, const QRectF& box) {
  const qreal sw = 0.6 * box.width();
  const qreal cx = box.center().x();
  const qreal P = box.height();
  // The stand leaves the upper 30% and the lower 15% of its box empty: in a box 40 high it runs
  // from 12 to 34.
  const QRectF stand(QPointF(cx - sw / 2, box.top() + 0.3 * P), QPointF(cx + sw / 2, box.top() + 0.85 * P));
  QLinearGradient wood(stand.topLeft(), stand.bottomLeft());
  wood.setColorAt(0, QColor(0xFF8B6A48u));
  wood.setColorAt(1, QColor(0xFF5C4430u));
  QPainterPath path;
  path.addRoundedRect(stand, 2, 2);
  p.fillPath(path, wood);
  p.setPen(QPen(QColor(0xFFB08A63u), 1.5));
  p.drawLine(stand.topLeft(), stand.topRight());
}

void paintShine(QPainter& p, const QRectF& box, const QPainterPath& silhouette, qreal t) {
  const qreal W = box.width();
  p.save();
  p.setClipPath(silhouette, Qt::IntersectClip);
  // At t = 0 the band ends at x = 0 and at t = 1 it starts at x = W, so it enters and leaves
  // without a jump. For W = 100 and t = 0.5 it spans 5 to 95. The position ignores the box's own
  // left edge, so the box must start at x = 0.
  const QRectF band(-0.9 * W + t * 1.9 * W, box.top(), 0.9 * W, box.height());
  const QPointF c = band.center();
  // The end points differ in height, which tilts the gleam. Beyond them the gradient stays
  // transparent, so filling the whole box still shows just the band.
  QLinearGradient gleam(QPointF(band.left(), c.y() - 0.35 * band.height() / 2),
                        QPointF(band.right(), c.y() + 0.35 * band.height() / 2));
  gleam.setColorAt(0, QColor(255, 255, 255, 0));
  gleam.setColorAt(0.5, QColor(255, 255, 255, 140));
  gleam.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(box, gleam);
  p.restore();
}

// One copy behind the piece, drawn whole into its own layer and laid over
// at 0.82, so its overlapping parts do not show through each other.
void paintGhost(QPainter& p, const QRectF& box, int n, const TrophyPainter& tp) {
  const qreal W = box.width();
  const qreal Hf = box.height();
  const qreal cx = box.center().x();
  // The integer division pairs the copies: n = 1 goes 0.16 W to the left and n = 2 goes 0.16 W to
  // the right.
  const qreal dx = (n % 2 == 1 ? -1 : 1) * 0.16 * W * ((n + 1) / 2);
  // The margin of one box width on every side leaves room for the sideways shift and for parts
  // that reach outside the box.
  const QRectF layer = box.adjusted(-W, -W, W, W);
  const qreal dpr = p.device() ? std::max<qreal>(1, p.device()->devicePixelRatioF()) : 1;
  const auto place = [&](QPainter& g) {
    // Read from the last call up: the middle of the box's base moves to the origin, the piece
    // shrinks there, then it goes to its shifted and raised place. This takes Hf as the base line,
    // so the box must start at y = 0.
    g.translate(cx + dx, Hf - 0.06 * n * Hf);
    g.scale(0.82, 0.82);
    g.translate(-cx, -Hf);
  };
  // A poster-sized trophy would need a layer of hundreds of megabytes: it
  // draws its copies straight through at the same alpha instead.
  constexpr qreal kMaxLayerPixels = 16.0 * 1024 * 1024;
  // The limit counts device pixels, at four bytes each. A box of 800 by 1000 gives a layer of 2400
  // by 2600, about 6.2 million pixels at ratio 1, which fits, but about 25 million at ratio 2,
  // which does not.
  if (layer.width() * layer.height() * dpr * dpr > kMaxLayerPixels) {
    p.save();
    p.setOpacity(p.opacity() * 0.82);
    place(p);
    QPainterPath silhouette;
    paintForm(p, box, silhouette, tp);
    p.fillPath(silhouette, QColor(0, 0, 0, 71));
    p.restore();
    return;
  }
  QImage image((layer.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  // An image that could not be allocated is null; the copy is then left out and the rest of the
  // trophy still paints.
  if (image.isNull()) return;
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  {
    // The inner scope ends this painter before the image is drawn. Its first translation brings
    // the layer's corner, which has negative coordinates, to the image's origin.
    QPainter g(&image);
    g.setRenderHints(p.renderHints());
    g.translate(-layer.topLeft());
    place(g);
    QPainterPath silhouette;
    paintForm(g, box, silhouette, tp);
    g.fillPath(silhouette, QColor(0, 0, 0, 71));
  }
  p.save();
  p.setOpacity(p.opacity() * 0.82);
  p.drawImage(layer.topLeft(), image);
  p.restore();
}

}  // namespace

const MetalTones& MetalTones::of(TrophyMetal metal) {
  // Rows are picked by the enum's numeric value, so their order is tied to the order of
  // TrophyMetal. A value outside the table takes the nearest row.
  static const MetalTones tones[] = {
      {QColor(0xFFFFF6C8u), QColor(0xFFF7D54Au), QColor(0xFFD4A21Au), QColor(0xFF7A5300u)},
      {QColor(0xFFFFFFFFu), QColor(0xFFE3E8EEu), QColor(0xFFA9B3BEu), QColor(0xFF59626Du)},
      {QColor(0xFFFFDDBAu), QColor(0xFFE29A5Cu), QColor(0xFFB0672Eu), QColor(0xFF5E3112u)},
      {QColor(0xFFC9D2DBu), QColor(0xFF8E9AA7u), QColor(0xFF5E6A77u), QColor(0xFF2A323Bu)},
      {QColor(0xFFA88A6Bu), QColor(0xFF8C6E52u), QColor(0xFF6E543Du), QColor(0xFF4A3626u)},
  };
  return tones[std::clamp(int(metal), 0, 4)];
}

std::optional<double> TrophyPainter::shineValue() const {
  // No notifier and a notifier without a value give the same answer, so callers test one thing.
  return shine ? shine->value() : std::nullopt;
}

bool TrophyPainter::shouldRepaint(const TrophyPainter& old) const {
  // The shine is compared as a pointer: another notifier counts as a change, a new position in the
  // same one does not.
  return form != old.form || metal != old.metal || jersey != old.jersey || placement != old.placement ||
         color != old.color || plinth != old.plinth || fontFamily != old.fontFamily || count != old.count ||
         shine != old.shine;
}

void TrophyPainter::paint(QPainter& p, QSizeF size) const {
  const qreal W = size.width();
  const qreal H = size.height();
  // Under a pixel there is nothing to see, and the forms' measures shrink
  // to nothing (a stroke outline of width 0 would never advance).
  if (!(std::isfinite(W) && std::isfinite(H)) || W < 1 || H < 1) return;
  // With a plinth and H = 200, the form gets 0 to 160 and the plinth 160 to 200.
  const qreal P = plinth ? 0.2 * H : 0;
  const qreal Hf = H - P;
  const QRectF formBox(0, 0, W, Hf);
  const QRectF plinthBox(0, Hf, W, P);

  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);

  if (metal == TrophyMetal::gold) {
    const QPointF c(W / 2, 0.45 * Hf);
    const qreal r = 0.5 * std::min(W, Hf);
    QRadialGradient glow(c, r);
    const QColor gold = MetalTones::of(TrophyMetal::gold).light;
    glow.setColorAt(0, alpha(gold, 0.22));
    // The rim keeps the gold at zero alpha, so the glow fades out without a visible edge.
    glow.setColorAt(1, alpha(gold, 0));
    p.setBrush(glow);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
  }

  if (plinth) {
    if (metal == TrophyMetal::keepsake)
      paintStand(p, plinthBox);
    else
      paintPlinth(p, plinthBox, *this);
  }

  // A count of 1 or less gives no copies, 2 gives one, and 3 or more gives two. The loop runs from
  // the farthest copy to the nearest, so nearer ones cover those behind.
  const int ghosts = std::clamp(count, 1, 3) - 1;
  for (int n = ghosts; n >= 1; --n) paintGhost(p, formBox, n, *this);

  QPainterPath silhouette;
  p.setPen(Qt::NoPen);
  paintForm(p, formBox, silhouette, *this);

  // At exactly 0 or 1 the band lies outside the box, so those ends are skipped.
  if (const std::optional<double> t = shineValue(); t && *t > 0 && *t < 1) paintShine(p, formBox, silhouette, *t);
  p.restore();
}

namespace trophyparts {

QLinearGradient cylinder(const QRectF& rect, const TrophyPainter& tp) {
  const MetalTones& m = tp.tones();
  // The gradient uses the painter's coordinates, not the shape's: it fits shapes that share the x
  // range of `rect`, and their height does not matter.
  QLinearGradient g(rect.left(), 0, rect.right(), 0);
  if (tp.metal == TrophyMetal::keepsake) {
    g.setColorAt(0, m.mid);
    g.setColorAt(0.3, m.light);
    g.setColorAt(0.7, m.light);
    g.setColorAt(1, m.mid);
  } else {
    g.setColorAt(0, m.dark);
    g.setColorAt(0.18, m.mid);
    g.setColorAt(0.34, m.light);
    g.setColorAt(0.42, m.highlight);
    g.setColorAt(0.55, m.light);
    g.setColorAt(0.78, m.mid);
    g.setColorAt(1, m.dark);
  }
  return g;
}

void star(QPainter& p, QPointF centre, const QColor& colour, qreal radius) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    // Vertices are 36 degrees apart and alternate between the outer and the inner radius. The
    // quarter turn back puts the first at (x, y - radius), since y grows downwards.
    const qreal a = i * M_PI / 5 - M_PI / 2;
    const qreal d = i % 2 == 0 ? radius : 0.45 * radius;
    const QPointF v(centre.x() + d * std::cos(a), centre.y() + d * std::sin(a));
    if (i == 0)
      path.moveTo(v);
    else
      path.lineTo(v);
  }
  path.closeSubpath();
  p.fillPath(path, colour);
}

void emboss(QPainter& p, const TrophyPainter& tp, const QString& text, QPointF centre, qreal size) {
  const trophytext::Style style{.size = 0.95 * size, .weight = 800, .family = tp.fontFamily};
  const qreal w = trophytext::width(text, style);
  const qreal h = style.size;
  const QPointF o = centre - QPointF(w / 2, h / 2);
  const MetalTones& m = tp.tones();
  // For size 20 the light copy moves by -0.6 and the dark one by 0.4 on both axes; the later dark
  // copy leaves a thin light edge showing.
  trophytext::paint(p, text, o + QPointF(-0.03 * size, -0.03 * size), style, alpha(m.highlight, 0.8));
  trophytext::paint(p, text, o + QPointF(0.02 * size, 0.02 * size), style, alpha(m.dark, 0.75));
}

QPainterPath strokePathApprox(const QPainterPath& path, qreal width) {
  QPainterPath out;
  // The width sets the loop's step, so a zero width would never end the loop.
  if (!std::isfinite(width) || width <= 0) return out;
  const qreal length = path.length();
  if (!std::isfinite(length)) return out;
  // Circles sit half a width apart: length 10 and width 4 give six, at 0, 2, 4, 6, 8 and 10. A
  // path of zero length gets a single one.
  for (qreal d = 0; d <= length; d += 0.5 * width) {
    const QPointF c = path.pointAtPercent(length > 0 ? std::clamp(path.percentAtLength(d), 0.0, 1.0) : 0);
    out.addEllipse(c, width / 2, width / 2);
  }
  return out;
}

}  // namespace trophyparts

}  // namespace qor
