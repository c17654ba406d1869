// The four drawn trophy forms. Each is laid out in its form box, anchored
// on the box's bottom and centre line, and adds its main outlines to the
// silhouette the painter uses for the shine and the stack's dark copies.

#include "app/core/honours/views/trophy_painter_parts.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qor::trophyparts {

namespace {

// Replaces the colour's own alpha and holds it within 0 to 1.
QColor alpha(QColor c, qreal a) {
  c.setAlphaF(float(std::clamp<qreal>(a, 0, 1)));
  return c;
}

// Shifts the HSL lightness by `delta` and holds it between `lo` and `hi`; hue, saturation and
// alpha stay. A lightness of 0.66 with delta 0.08 and hi 0.70 ends at 0.70, not 0.74.
QColor withLightness(const QColor& c, qreal delta, qreal lo, qreal hi) {
  float h = 0, s = 0, l = 0, a = 0;
  c.toHsl().getHslF(&h, &s, &l, &a);
  // Greys have no hue and report -1, which is not a valid input here, so 0 stands in.
  return QColor::fromHslF(h < 0 ? 0 : h, s, float(std::clamp<qreal>(l + delta, lo, hi)), a);
}

QLinearGradient vertical(const QRectF& rect, std::initializer_list<QColor> colours) {
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  const int n = int(colours.size());
  int i = 0;
  // Spreads the stops evenly: three colours land at 0, 0.5 and 1. A single colour goes to 0, which
  // avoids dividing by zero.
  for (const QColor& c : colours) g.setColorAt(n > 1 ? qreal(i++) / (n - 1) : 0, c);
  return g;
}

}  // namespace

QColor jerseyFill(TrophyJersey jersey) {
  switch (jersey) {
    case TrophyJersey::yellow:
      return QColor(0xFFFFD31Au);
    case TrophyJersey::green:
      return QColor(0xFF22B45Au);
    case TrophyJersey::red:
      // Shares the near-white ground at the end; paintJersey puts the red dots on top of it.
      break;
  }
  return QColor(0xFFF8F8F6u);
}

// Works from the back to the front: handles, bowl, rim, stem, foot and base, with later parts
// covering the joints of earlier ones. The measures are shares of s, so the cup keeps its
// proportions in a box of any shape.
void paintCup(QPainter& p, const QRectF& box, QPainterPath& sil, const TrophyPainter& tp) {
  const MetalTones& m = tp.tones();
  const qreal W = box.width();
  const qreal H = box.height();
  const qreal cx = box.center().x();
  const qreal B = box.bottom();
  // Whichever side is tighter sets the size: a box of 100 by 100 gives 92, one of 50 by 100 gives
  // 47.5.
  const qreal s = std::min(0.95 * W, 0.92 * H);
  if (!(s > 0)) return;
  const qreal w = 0.66 * s;
  const qreal n = 0.12 * s;
  // Heights are counted down from y0, the top of the design: yr is the rim, yb the foot of the
  // bowl, ys the end of the stem and yf the top of the base. The base ends at y0 + 0.97 * s, just
  // 0.01 * s above the bottom of the box.
  const qreal y0 = B - 0.98 * s;
  const qreal yr = y0 + 0.08 * s;
  const qreal yb = y0 + 0.54 * s;
  const qreal ys = y0 + 0.72 * s;
  const qreal yf = y0 + 0.82 * s;

  // Handles.
  for (int sigma : {-1, 1}) {
    QPainterPath handle;
    handle.moveTo(cx + sigma * 0.44 * w, yr + 0.06 * s);
    handle.cubicTo(cx + sigma * (0.5 * w + 0.2 * s), yr, cx + sigma * (0.5 * w + 0.2 * s), yr + 0.32 * s,
                   cx + sigma * 0.26 * w, yr + 0.36 * s);
    QPen pen(QBrush(vertical(QRectF(QPointF(cx - w, yr), QPointF(cx + w, yr + 0.4 * s)), {m.highlight, m.mid, m.dark})),
             0.07 * s, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(handle);
    // The silhouette needs the area of the stroke; the bare curve would count as a filled shape
    // between its ends.
    sil.addPath(strokePathApprox(handle, 0.07 * s));
  }
  p.setPen(Qt::NoPen);

  // Bowl.
  QPainterPath bowl;
  bowl.moveTo(cx - 0.5 * w, yr);
  bowl.cubicTo(cx - 0.5 * w, yr + 0.3 * s, cx - 1.4 * n, yb - 0.1 * s, cx - 0.5 * n, yb);
  bowl.lineTo(cx + 0.5 * n, yb);
  bowl.cubicTo(cx + 1.4 * n, yb - 0.1 * s, cx + 0.5 * w, yr + 0.3 * s, cx + 0.5 * w, yr);
  bowl.closeSubpath();
  const QRectF bowlRect(QPointF(cx - 0.5 * w, yr), QPointF(cx + 0.5 * w, yb));
  p.fillPath(bowl, cylinder(bowlRect, tp));
  sil.addPath(bowl);
  // A second fill over the metal, clear at the rim and 35% dark at the bottom, gives the bowl its
  // depth.
  p.fillPath(bowl, vertical(bowlRect, {QColor(0, 0, 0, 0), alpha(m.dark, 0.35)}));

  star(p, QPointF(cx, yr + 0.17 * s), alpha(m.dark, 0.45), 0.075 * s);

  // The bright streak on the left of the bowl is left out for keepsakes.
  if (tp.metal != TrophyMetal::keepsake) {
    QPainterPath streak;
    streak.moveTo(cx - 0.3 * w, yr + 0.04 * s);
    streak.quadTo(cx - 0.31 * w, yr + 0.22 * s, cx - 0.9 * n, yb - 0.06 * s);
    streak.lineTo(cx - 0.6 * n, yb - 0.07 * s);
    streak.quadTo(cx - 0.2 * w, yr + 0.2 * s, cx - 0.21 * w, yr + 0.04 * s);
    streak.closeSubpath();
    p.fillPath(streak, QColor(255, 255, 255, 107));
  }

  // Rim.
  const QRectF rim(cx - w / 2, yr - 0.045 * s, w, 0.09 * s);
  QPainterPath rimPath;
  rimPath.addEllipse(rim);
  p.fillPath(rimPath, vertical(rim, {m.dark, m.mid}));
  // The line width has a floor of 1 so the lip stays visible on a small cup.
  p.setPen(QPen(m.highlight, std::max(1.0, 0.018 * s)));
  p.drawPath(rimPath);
  p.setPen(Qt::NoPen);
  sil.addPath(rimPath);

  // Stem and knot.
  const QRectF stem(QPointF(cx - 0.35 * n, yb), QPointF(cx + 0.35 * n, ys));
  p.fillRect(stem, cylinder(stem, tp));
  sil.addRect(stem);
  // The knot is centred 40% of the way down the stem and is wider than it, 1.5 * n against 0.7 *
  // n.
  const QRectF knot(cx - 0.75 * n, yb + 0.4 * (ys - yb) - 0.03 * s, 1.5 * n, 0.06 * s);
  QPainterPath knotPath;
  knotPath.addEllipse(knot);
  p.fillPath(knotPath, cylinder(knot, tp));
  sil.addPath(knotPath);

  // Foot.
  QPainterPath foot;
  foot.moveTo(cx - 0.4 * n, ys);
  foot.lineTo(cx + 0.4 * n, ys);
  foot.lineTo(cx + 0.2 * s, yf);
  foot.lineTo(cx - 0.2 * s, yf);
  foot.closeSubpath();
  p.fillPath(foot, cylinder(QRectF(QPointF(cx - 0.2 * s, ys), QPointF(cx + 0.2 * s, yf)), tp));
  sil.addPath(foot);

  // Base.
  const QRectF base(QPointF(cx - 0.25 * s, yf), QPointF(cx + 0.25 * s, y0 + 0.97 * s));
  QPainterPath basePath;
  basePath.addRoundedRect(base, 0.02 * s, 0.02 * s);
  p.fillPath(basePath, cylinder(base, tp));
  p.setPen(QPen(alpha(m.highlight, 0.8), std::max(1.0, 0.012 * s)));
  p.drawLine(base.topLeft(), base.topRight());
  p.setPen(Qt::NoPen);
  sil.addPath(basePath);
}

// Paints the ribbons first, then the clasp, the disc with its shadow and rings, and the numeral
// last. The order matters because the disc has to hide the lower ends of the ribbons.
void paintMedal(QPainter& p, const QRectF& box, QPainterPath& sil, const TrophyPainter& tp) {
  const MetalTones& m = tp.tones();
  const qreal W = box.width();
  const qreal H = box.height();
  const qreal cx = box.center().x();
  const qreal B = box.bottom();
  const qreal s = std::min(0.9 * W, 0.95 * H);
  if (!(s > 0)) return;
  const qreal r = 0.27 * s;
  // Leaves 0.02 * s under the disc. The shadow sits 0.06 * r lower, which is about 0.016 * s, so
  // it still ends inside the box.
  const qreal yc = B - r - 0.02 * s;
  const qreal yt = B - s;
  // The ribbons end behind the disc: their outer lower corners are 0.14 * s, or 0.52 * r, to the
  // side and 0.6 * r up, about 0.79 * r from the centre.
  const qreal yk = yc - 0.6 * r;
  const QColor ribbon = tp.metal == TrophyMetal::keepsake ? QColor(0xFF8C8F96u) : tp.color;
  const QColor lighter = withLightness(ribbon, 0.08, 0.15, 0.70);
  const QColor darker = withLightness(ribbon, -0.12, 0.08, 0.60);

  // Each band starts on one side and ends mostly on that side but reaches 0.06 * s past the
  // centre, so the two cross. The right one is drawn second and darker, and so appears in front.
  for (int sigma : {-1, 1}) {
    QPainterPath band;
    band.moveTo(cx + 0.34 * sigma * s, yt);
    band.lineTo(cx + 0.12 * sigma * s, yt);
    band.lineTo(cx - 0.06 * sigma * s, yk);
    band.lineTo(cx + 0.14 * sigma * s, yk);
    band.closeSubpath();
    p.fillPath(band, sigma < 0 ? lighter : darker);
    QPainterPath stripe;
    stripe.moveTo(cx + 0.25 * sigma * s, yt);
    stripe.lineTo(cx + 0.21 * sigma * s, yt);
    stripe.lineTo(cx + 0.03 * sigma * s, yk);
    stripe.lineTo(cx + 0.07 * sigma * s, yk);
    stripe.closeSubpath();
    p.fillPath(stripe, QColor(255, 255, 255, 191));
    sil.addPath(band);
  }

  const QRectF clasp(cx - 0.3 * r, yc - 1.02 * r - 0.14 * r, 0.6 * r, 0.28 * r);
  QPainterPath claspPath;
  claspPath.addRoundedRect(clasp, 0.08 * r, 0.08 * r);
  p.fillPath(claspPath, cylinder(clasp, tp));

  p.setBrush(QColor(0, 0, 0, 64));
  // No pen has been set in this function yet, so the shadow and the disc are outlined with
  // whatever pen the painter arrives with.
  p.drawEllipse(QPointF(cx, yc + 0.06 * r), r, r);

  const QRectF square(cx - r, yc - r, 2 * r, 2 * r);
  // The centre of the gradient lies up and to the left, which puts the light there and the dark
  // tone at the lower right.
  QRadialGradient disc(QPointF(cx - 0.4 * r, yc - 0.45 * r), 2 * r);
  disc.setColorAt(0, m.highlight);
  disc.setColorAt(0.25, m.light);
  disc.setColorAt(0.7, m.mid);
  disc.setColorAt(1, m.dark);
  p.setBrush(disc);
  p.drawEllipse(QPointF(cx, yc), r, r);
  p.setBrush(Qt::NoBrush);

  p.setPen(QPen(alpha(m.dark, 0.55), std::max(1.0, 0.07 * r)));
  p.drawEllipse(QPointF(cx, yc), 0.8 * r, 0.8 * r);
  p.setPen(QPen(alpha(m.highlight, 0.7), std::max(0.8, 0.04 * r)));
  p.drawEllipse(QPointF(cx, yc), 0.86 * r, 0.86 * r);
  p.setPen(Qt::NoPen);
  sil.addEllipse(square);

  // Only 0 to 99 is shown as a number; a missing placement or one outside that range becomes a
  // star.
  const QString numeral = tp.placement && *tp.placement >= 0 && *tp.placement <= 99 ? QString::number(*tp.placement)
                                                                                   : QStringLiteral("★");
  // Two digits are set at 0.8 of the size so they stay within the rings; the star counts as one
  // character and gets the full size.
  emboss(p, tp, numeral, QPointF(cx, yc), numeral.size() == 1 ? r : 0.8 * r);
}

// Builds a framed jersey from the outside in: frame, dark backing, jersey, then pattern and
// shading clipped to the jersey, and at the end the seams and edges.
void paintJersey(QPainter& p, const QRectF& box, QPainterPath& sil, const TrophyPainter& tp) {
  const MetalTones& m = tp.tones();
  const qreal W = box.width();
  const qreal H = box.height();
  const qreal cx = box.center().x();
  const qreal B = box.bottom();
  const qreal s = std::min(0.96 * H, 1.05 * W);
  if (!(s > 0)) return;
  const qreal f = 0.86 * s;
  const QRectF frame(QPointF(cx - f / 2, B - s), QPointF(cx + f / 2, B));
  const qreal radius = 0.04 * f;

  QPainterPath shadow;
  shadow.addRoundedRect(frame.translated(0, 0.02 * s), radius, radius);
  p.fillPath(shadow, QColor(0, 0, 0, 77));
  QPainterPath framePath;
  framePath.addRoundedRect(frame, radius, radius);
  p.fillPath(framePath, cylinder(frame, tp));
  const QRectF backing = frame.adjusted(0.07 * f, 0.07 * f, -0.07 * f, -0.07 * f);
  p.fillRect(backing, vertical(backing, {QColor(0xFF1E2A38u), QColor(0xFF0E141Cu)}));
  sil.addPath(framePath);

  const qreal jw = 0.9 * backing.width();
  const qreal jh = 0.82 * backing.height();
  const QPointF jc = backing.center() + QPointF(0, 0.03 * backing.height());
  const QRectF J(jc.x() - jw / 2, jc.y() - jh / 2, jw, jh);
  const qreal j = J.width();
  // Turns percentages of the jersey's box into painter coordinates, so (50, 50) is its centre.
  auto at = [&J](qreal x, qreal y) { return QPointF(J.left() + x / 100 * J.width(), J.top() + y / 100 * J.height()); };

  QPainterPath outline;
  // Runs from the left of the collar down the left sleeve, round the hem and up the right side.
  // The curve after the loop closes the neckline.
  const qreal pts[][2] = {{37, 4}, {18, 10}, {2, 34}, {15, 42}, {22, 34}, {21, 96},
                          {79, 96}, {78, 34}, {85, 42}, {98, 34}, {82, 10}, {63, 4}};
  outline.moveTo(at(pts[0][0], pts[0][1]));
  for (int i = 1; i < 12; ++i) outline.lineTo(at(pts[i][0], pts[i][1]));
  outline.quadTo(at(50, 16), at(37, 4));
  outline.closeSubpath();

  // With a jersey set, the body has that jersey's colour and the cuffs take tp.color; otherwise
  // the body is tp.color and the cuffs are translucent white.
  const bool leader = tp.jersey.has_value();
  p.fillPath(outline, leader ? jerseyFill(*tp.jersey) : tp.color);

  p.save();
  // Keeps dots, shading, folds and cuffs inside the cloth. The restore further down lifts the clip
  // and brings back the earlier pen and brush.
  p.setClipPath(outline, Qt::IntersectClip);
  if (tp.jersey == TrophyJersey::red) {
    const qreal pitch = 0.16 * j;
    const qreal dot = 0.22 * pitch;
    p.setBrush(QColor(0xFFD7262Eu));
    // With a pitch of zero the loops below would not advance.
    if (pitch > 0) {
      int k = 0;
      for (qreal y = J.top() + 0.4 * pitch; y < J.bottom(); y += 0.86 * pitch, ++k)
        for (qreal x = J.left() + (k % 2 == 1 ? 0.5 * pitch : 0); x < J.right() + pitch; x += pitch)
          p.drawEllipse(QPointF(x, y), dot, dot);
    }
    p.setBrush(Qt::NoBrush);
  }
  // Dark at both sides with a faint light just left of the middle, so the flat shape looks
  // rounded.
  QLinearGradient shade(J.topLeft(), J.topRight());
  shade.setColorAt(0, QColor(0, 0, 0, 82));
  shade.setColorAt(0.28, QColor(0, 0, 0, 0));
  shade.setColorAt(0.45, QColor(255, 255, 255, 41));
  shade.setColorAt(0.66, QColor(0, 0, 0, 0));
  shade.setColorAt(1, QColor(0, 0, 0, 87));
  p.fillRect(J, shade);
  p.setPen(QPen(QColor(0, 0, 0, 31), 0.03 * j));
  p.drawLine(at(36, 48), at(38, 94));
  p.drawLine(at(62, 48), at(64, 94));
  p.setPen(QPen(leader ? tp.color : QColor(255, 255, 255, 153), 0.05 * j));
  p.drawLine(at(3, 35), at(15, 43));
  p.drawLine(at(97, 35), at(85, 43));
  p.restore();

  QPainterPath neck;
  neck.moveTo(at(37, 4));
  neck.quadTo(at(50, 16), at(63, 4));
  // The restore brought back the caller's brush, which would otherwise fill the neck, the outline
  // and the backing.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 0, 0, 89), 0.04 * j));
  p.drawPath(neck);
  p.setPen(QPen(QColor(0, 0, 0, 56), std::max(0.8, 0.015 * j)));
  // Starts at the lowest point of the collar: the curve from y = 4 with its control at 16 reaches
  // 0.5 * 4 + 0.5 * 16 = 10 in the middle.
  p.drawLine(at(50, 10), at(50, 50));
  p.setPen(QPen(QColor(0, 0, 0, 102), std::max(0.8, 0.012 * j)));
  // Drawn after the clip is gone, as the clip would cut off the outer half of the line.
  p.drawPath(outline);
  p.setPen(QPen(m.dark, std::max(1.0, 0.015 * f)));
  p.drawRect(backing);
  p.setPen(Qt::NoPen);
}

namespace {

// Stays within `r`: the top curve is pulled towards a point above the edge, but its middle only
// reaches 0.5 * 0.06 - 0.5 * 0.04 = 0.01 of the height below the top. The sides are straight to
// half height and then curve to a point at the bottom centre.
QPainterPath shield(const QRectF& r) {
  const qreal l = r.left();
  const qreal t = r.top();
  const qreal rt = r.right();
  const qreal b = r.bottom();
  const qreal h = b - t;
  const qreal mid = r.center().x();
  QPainterPath path;
  path.moveTo(l, t + 0.06 * h);
  path.quadTo(mid, t - 0.04 * h, rt, t + 0.06 * h);
  path.lineTo(rt, t + 0.5 * h);
  path.quadTo(rt, t + 0.82 * h, mid, b);
  path.quadTo(l, t + 0.82 * h, l, t + 0.5 * h);
  path.closeSubpath();
  return path;
}

}  // namespace

// Layers a shadow, a metal border and an inner panel, all from the same shield() outline, then
// puts a star on the panel. Only the outer shield goes into the silhouette, since the panel and
// star lie within it and the shadow is not part of the body.
void paintShield(QPainter& p, const QRectF& box, QPainterPath& sil, const TrophyPainter& tp) {
  const MetalTones& m = tp.tones();
  const qreal W = box.width();
  const qreal H = box.height();
  const qreal cx = box.center().x();
  const qreal B = box.bottom();
  const qreal s = std::min(0.96 * H, 1.05 * W);
  if (!(s > 0)) return;
  const qreal c = 0.8 * s;
  const QRectF S(QPointF(cx - c / 2, B - s), QPointF(cx + c / 2, B));

  p.fillPath(shield(S.translated(0, 0.025 * s)), QColor(0, 0, 0, 77));
  p.fillPath(shield(S), cylinder(S, tp));
  // The inset is the same on all four sides, but the outline is built anew for the smaller box, so
  // the border is not equally wide along the curves.
  const QRectF inner = S.adjusted(0.1 * c, 0.1 * c, -0.1 * c, -0.1 * c);
  QLinearGradient panel(inner.topLeft(), inner.bottomRight());
  panel.setColorAt(0, m.light);
  panel.setColorAt(0.5, m.mid);
  panel.setColorAt(1, m.dark);
  const QPainterPath innerPath = shield(inner);
  p.fillPath(innerPath, panel);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(alpha(m.highlight, 0.8), std::max(1.0, 0.025 * c)));
  p.drawPath(innerPath);
  p.setPen(Qt::NoPen);
  star(p, QPointF(cx, S.top() + 0.44 * s), alpha(m.dark, 0.55), 0.2 * c);
  // A faint light copy, shifted up and to the left, leaves the dark star showing along its lower
  // right edges as relief.
  star(p, QPointF(cx - 0.01 * c, S.top() + 0.43 * s), alpha(m.highlight, 0.35), 0.2 * c);
  sil.addPath(shield(S));
}

}  // namespace qor::trophyparts
