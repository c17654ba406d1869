/*
 * Paints the cabinet around its pieces: the environment behind them, a shadow or glow under each,
 * and the glass in front, which a caller has to draw in that order. Positions of plates and panes
 * come from the camera, which projects world metres at a depth, so back wall, shelves and glass
 * shift against each other as the pose changes. Each function restores the painter's state before
 * it returns.
 */
#include "app/core/honours/cabinet/views/cabinet_painters.h"

#include "app/core/honours/cabinet/views/cabinet_plates.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace qor {

namespace {

// A plate rectangle that neither ends left of the view nor begins right of it.
bool meetsView(const QRectF& r, double width) { return !(r.right() < 0 || r.left() > width); }

// A blurred ellipse: a radial fall-off over the ellipse grown by two sigma,
// full colour inside the ellipse shrunk by two sigma.
void softEllipse(QPainter& p, const QPointF& c, double w, double h, double sigma, const QColor& colour) {
  // With w = 100 and sigma = 5, rx is 60: full colour up to 40 / 60 = 0.67 of the radius, half at
  // 50 / 60 = 0.83, clear at the rim.
  const double rx = w / 2 + 2 * sigma;
  const double ry = h / 2 + 2 * sigma;
  if (!(rx > 0 && ry > 0)) return;
  QRadialGradient g(QPointF(0, 0), rx);
  QColor solid = colour;
  QColor clear = colour;
  clear.setAlphaF(0);
  QColor half = colour;
  half.setAlphaF(colour.alphaF() * 0.5);
  g.setColorAt(0, solid);
  // An ellipse narrower than four sigma would give a negative position, so its full colour shrinks
  // to the centre.
  g.setColorAt(std::max(0.0, (w / 2 - 2 * sigma) / rx), solid);
  // Kept off 0 and 1, where it would replace one of the end stops.
  g.setColorAt(std::clamp((w / 2) / rx, 0.01, 0.99), half);
  g.setColorAt(1, clear);
  p.save();
  p.translate(c);
  // The gradient is circular, so a circle of radius rx is drawn and squeezed to height ry together
  // with its brush.
  p.scale(1, ry / rx);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QPointF(0, 0), rx, rx);
  p.restore();
}

// A streak of light: white from clear through `alpha` to clear, sheared.
void band(QPainter& p, const QRectF& strip, double shear, double alpha, QPainter::CompositionMode mode) {
  p.save();
  const QPointF c = strip.center();
  // Shearing about the strip's own centre makes it lean without wandering off. At -0.35 a strip
  // 100 px high has its top 17.5 px further right and its foot as far left.
  p.translate(c);
  p.shear(shear, 0);
  p.translate(-c);
  QLinearGradient g(strip.topLeft(), strip.topRight());
  g.setColorAt(0, QColor(255, 255, 255, 0));
  QColor peak(255, 255, 255);
  peak.setAlphaF(alpha);
  g.setColorAt(0.5, peak);
  g.setColorAt(1, QColor(255, 255, 255, 0));
  p.setCompositionMode(mode);
  p.fillRect(strip, g);
  p.restore();
}

}  // namespace

void paintCabinetEnv(QPainter& p, const CabinetCamera& cam, const CabinetPlates& plates, int bays, bool dim) {
  const double W = cam.size.width();
  const double H = cam.size.height();
  if (!(W > 0 && H > 0)) return;
  const CabinetMeta& m = plates.meta;
  const double w = m.bayWidthM();
  const double h = m.heightM();
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing, false);

  // This puts the centre at 0.4 of the height, a little above the middle.
  const QPointF centre(W / 2, H / 2 - 0.2 * H / 2);
  QRadialGradient backdrop(centre, 1.1 * std::min(W, H));
  backdrop.setColorAt(0, QColor(0xFF23262C));
  backdrop.setColorAt(1, QColor(0xFF111316));
  backdrop.setSpread(QGradient::PadSpread);
  p.fillRect(QRectF(0, 0, W, H), backdrop);

  p.save();
  p.setClipRect(cam.rectOf(QRectF(0, 0, bays * w, h), 0));
  // Both ends are included: two bays draw the wall at -1, 0, 1 and 2.
  for (int i = -1; i <= bays; ++i) {
    const QRectF r = QRectF(cam.toScreen(QPointF(i * w, 0), 0.26), cam.toScreen(QPointF(i * w + w, h), 0.26))
                         .adjusted(-0.5, -0.5, 0.5, 0.5);
    if (meetsView(r, W)) p.drawImage(r, plates.bayBack);
  }
  p.restore();

  // Drawn after the back wall and outside its clip. The small outset makes neighbouring plates
  // overlap instead of leaving a seam.
  for (int i = 0; i < bays; ++i) {
    const QRectF r = QRectF(cam.toScreen(QPointF(i * w, 0), 0), cam.toScreen(QPointF(i * w + w, h), 0))
                         .adjusted(-0.4, -0.4, 0.4, 0.4);
    if (meetsView(r, W)) p.drawImage(r, plates.bayShelves);
  }

  const QRectF left = cam.rectOf(QRectF(QPointF(-m.capWidthM, 0), QPointF(0, h)), 0);
  if (meetsView(left, W)) p.drawImage(left, plates.capLeft);
  const QRectF right = cam.rectOf(QRectF(QPointF(bays * w, 0), QPointF(bays * w + m.capWidthM, h)), 0);
  if (meetsView(right, W)) {
    // There is one cap picture, so the right side mirrors it about its own middle: for a cap from
    // 900 to 940, x = 900 lands on 940 and the cap keeps its place.
    p.save();
    p.translate(right.center().x(), 0);
    p.scale(-1, 1);
    p.translate(-right.center().x(), 0);
    p.drawImage(right, plates.capLeft);
    p.restore();
  }

  // Comes last so that it darkens backdrop, wall, shelves and caps alike.
  if (dim) p.fillRect(QRectF(0, 0, W, H), QColor(0, 0, 0, qRound(0.28 * 255)));
  p.restore();
}

void paintCabinetGlass(QPainter& p, const CabinetCamera& cam, int bays, std::optional<double> sweep) {
  const double h = cam.meta.heightM();
  if (!(cam.size.width() > 0 && cam.size.height() > 0) || !(h > 0)) return;
  // The pane runs from 0.05 to h - 0.07: for h = 2.2 from 0.05 to 2.13.
  const QRectF world(QPointF(0, 0.05), QPointF(bays, 0.05 + h - 0.12));
  const QRectF pane = cam.rectOf(world, -0.22);
  p.save();
  // The glass lies nearer than the shelves and projects larger under perspective, so it is clipped
  // to the same area at the shelves' plane.
  p.setClipRect(cam.rectOf(world, 0));
  for (int i = 0; i < bays; ++i) {
    const QRectF q(cam.toScreen(QPointF(i, 0), -0.22), cam.toScreen(QPointF(i + 1, h), -0.22));
    if (q.right() < 0 || q.left() > cam.size.width()) continue;
    // In a bay 200 px wide this streak starts at 36 px and is 20 px wide; the second starts at 124
    // px and is 8 px wide.
    band(p, QRectF(q.left() + 0.18 * q.width(), q.top(), 0.10 * q.width(), q.height()), -0.35, 0.055,
         QPainter::CompositionMode_Screen);
    band(p, QRectF(q.left() + 0.62 * q.width(), q.top(), 0.04 * q.width(), q.height()), -0.35, 0.035,
         QPainter::CompositionMode_Screen);
  }
  if (sweep) {
    const double t = std::clamp(*sweep, 0.0, 1.0);
    const double H = pane.height();
    // The strip is half as wide as the pane is high. At t = 0 it starts one pane height left of
    // the pane, at t = 1 at the pane's right edge.
    const QRectF strip(pane.left() + (pane.width() + H) * t - H, pane.top(), 0.5 * H, H);
    band(p, strip, -0.45, 0.1, QPainter::CompositionMode_Plus);
  }
  p.restore();
}

void paintCabinetBase(QPainter& p, const QRectF& box, const QPointF& base, bool lit) {
  const double W = box.width();
  const QPointF c(box.left() + base.x() * W, box.top() + base.y() * box.height());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // All sizes follow the box's width, so a tall piece gets no larger shadow than a low one. The
  // wider glow goes over it.
  softEllipse(p, c, 0.78 * W, 0.10 * W, 0.035 * W, QColor(0, 0, 0, qRound(0.6 * 255)));
  if (lit) softEllipse(p, c, 1.05 * W, 0.22 * W, 0.06 * W, QColor::fromRgba(0x66FFE2A0));
  p.restore();
}

}  // namespace qor
