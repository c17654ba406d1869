/*
 * Paints the layers of a kit card: patterned fabric, finish with its sheen, rim and diagonal sash.
 * The painters keep their inputs and draw from the origin into a box whose size comes with the
 * call. Their shouldRepaint compares those inputs, which lets KitFabric skip an update when it is
 * given an equal kit. Grain and stars come from fixed seeds, so the same size gives the same
 * picture at each repaint.
 */
#include "app/core/team_card/kit_card/views/kit_card_painters.h"

#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// In pattern units: the fabric window is centred on this x and is this wide at zoom 1.
constexpr double kPatternCentreX = 120.0;
constexpr double kWindowWidth = 128.0;

QColor alpha(QColor c, double a) {
  c.setAlphaF(float(a));
  return c;
}

QColor white(double a) {
  return alpha(Qt::white, a);
}

QColor black(double a) {
  return alpha(Qt::black, a);
}

}  // namespace

// ---- KitFabricPainter ----

KitFabricPainter::KitFabricPainter(KitV3 kit, KitCardCrop crop, double zoom)
    : kit_(std::move(kit)),
      crop_(crop),
      zoom_(std::isfinite(zoom) && zoom > 0 ? zoom : 1.0),
      art_(std::make_shared<const KitV3PatternArt>(kit_)) {}

// The part of the pattern that fills the box. Its height follows the box's proportions, so nothing
// is stretched, and a larger zoom gives a smaller window: a 340 x 34 box at zoom 1 shows 128 x
// 12.8, from x 56 to 184. A box without width gets height 0 instead of a division by zero.
QRectF KitFabricPainter::window(QSizeF box) const {
  const double w = kWindowWidth / zoom_;
  const double h = box.width() > 0 ? w * box.height() / box.width() : 0;
  return QRectF(kPatternCentreX - w / 2, centreY(crop_) - h / 2, w, h);
}

void KitFabricPainter::paint(QPainter& p, QSizeF box) const {
  if (box.width() <= 0 || box.height() <= 0) return;
  const QRectF rect(QPointF(0, 0), box);
  const QRectF win = window(box);
  p.save();
  p.setClipRect(rect, Qt::IntersectClip);
  // The clip above is set in box units, before the transform. One factor serves both axes, and the
  // translation after it brings the window's top left to the origin.
  p.scale(box.width() / win.width(), box.width() / win.width());
  p.translate(-win.topLeft());
  art_->paint(p, false);
  p.restore();

  // Drawn after the restore, so the gloss spans the box itself and not the pattern's coordinates.
  QLinearGradient gloss(rect.topLeft(), rect.bottomRight());
  gloss.setColorAt(0, white(0.10));
  gloss.setColorAt(0.45, white(0));
  gloss.setColorAt(1, black(0.16));
  p.fillRect(rect, gloss);
}

// art_ needs no comparison, as it is built from kit_ alone.
bool KitFabricPainter::shouldRepaint(const KitFabricPainter& previous) const {
  return !(kit_ == previous.kit_) || crop_ != previous.crop_ || zoom_ != previous.zoom_;
}

// ---- FinishPainter ----

void FinishPainter::paint(QPainter& p, QSizeF size) const {
  const double W = size.width(), H = size.height();
  if (W <= 0 || H <= 0) return;
  const QRectF box(0, 0, W, H);
  p.save();
  p.setPen(Qt::NoPen);
  switch (finish_) {
    case KitCardFinish::matte: {
      QRandomGenerator rng(7);
      // One speck per 40 square units, alternately light and dark: 340 x 220 gives 1870.
      const long long n = std::llround(W * H / 40);
      const QColor light = white(0.035), dark = black(0.035);
      for (long long i = 0; i < n; ++i) {
        const double x = rng.generateDouble() * W;
        const double y = rng.generateDouble() * H;
        p.fillRect(QRectF(x, y, 0.8, 0.8), i % 2 == 0 ? light : dark);
      }
      // On a 340 x 220 card the radius is 255. The middle stays clear out to about 140, and the
      // corners, about 202 away, stay short of the full 0.18.
      QRadialGradient vignette(box.center(), 0.75 * std::max(W, H));
      vignette.setColorAt(0, black(0));
      vignette.setColorAt(0.55, black(0));
      vignette.setColorAt(1, black(0.18));
      p.fillRect(box, vignette);
      break;
    }
    case KitCardFinish::foil:
      sheen(p, box);
      break;
    case KitCardFinish::holo: {
      static const QRgb rainbow[] = {0xFF5F6D, 0xFFC371, 0xF9F871, 0x7CFFCB, 0x5CC8FF, 0xB388FF, 0xFF5F6D};
      QLinearGradient wash(box.topLeft(), box.bottomRight());
      // These colours carry no alpha byte; fromRgb ignores it and alpha() sets the strength. First
      // and last colour are the same.
      for (int i = 0; i < 7; ++i) wash.setColorAt(i / 6.0, alpha(QColor::fromRgb(rainbow[i]), 0.13));
      p.fillRect(box, wash);

      p.setPen(QPen(white(0.045), 0.8));
      // Each line rises at 45 degrees and moves right by H, so the lines have to start at -H to
      // cover the upper left corner too.
      for (double x = -H; x < W; x += 5) p.drawLine(QPointF(x, H), QPointF(x + H, 0));
      p.setPen(Qt::NoPen);

      QRandomGenerator rng(3);
      // Keeps the stars in the upper 40 percent of a landscape card and the upper 30 percent of
      // others.
      const double band = W > H ? 0.4 : 0.3;
      QPainterPath stars;
      stars.setFillRule(Qt::WindingFill);
      for (int i = 0; i < 9; ++i) {
        const double x = rng.generateDouble() * W;
        const double y = rng.generateDouble() * H * band;
        const double r = 0.8 + 1.6 * rng.generateDouble();
        QPolygonF tall{{x, y - 2 * r}, {x + 0.4 * r, y}, {x, y + 2 * r}, {x - 0.4 * r, y}};
        QPolygonF wide{{x - 2 * r, y}, {x, y + 0.4 * r}, {x + 2 * r, y}, {x, y - 0.4 * r}};
        stars.addPolygon(tall);
        stars.closeSubpath();
        stars.addPolygon(wide);
        stars.closeSubpath();
      }
      p.fillPath(stars, white(0.55));
      sheen(p, box);
      break;
    }
  }
  p.restore();
}

// A slanted white band that fades to nothing on both sides. For 340 x 220 and a sheen of 0.32, c
// is 179.2 and the gradient runs from (47.2, 0) to (223.2, 220).
void FinishPainter::sheen(QPainter& p, const QRectF& box) const {
  const double W = box.width(), H = box.height();
  const double c = sheen_ * (W + H);
  QLinearGradient g(QPointF(c - 0.6 * H, 0), QPointF(c + 0.2 * H, H));
  g.setColorAt(0, white(0));
  g.setColorAt(0.5, white(0.16));
  g.setColorAt(1, white(0));
  p.fillRect(box, g);
}

// The midpoint of the gradient in sheen(), where the white is strongest: (135.2, 110) in the
// example there. Both formulas must change together.
QPointF FinishPainter::sheenLinePoint(double sheen, QSizeF box) {
  const double c = sheen * (box.width() + box.height());
  return {c - 0.2 * box.height(), box.height() / 2};
}

bool FinishPainter::shouldRepaint(const FinishPainter& previous) const {
  return finish_ != previous.finish_ || sheen_ != previous.sheen_;
}

// ---- FramePainter ----

QRectF FramePainter::rimRect(QSizeF box) const {
  // The pen is centred on this rectangle, so the inset has to suit rimWidth().
  const double inset = gradient_ ? 2.5 : 0.5;
  return QRectF(QPointF(0, 0), box).adjusted(inset, inset, -inset, -inset);
}

void FramePainter::paint(QPainter& p, QSizeF box) const {
  p.save();
  p.setBrush(Qt::NoBrush);
  if (gradient_)
    p.setPen(QPen(QBrush(*gradient_), rimWidth()));
  else
    p.setPen(QPen(color_, rimWidth()));
  p.drawRoundedRect(rimRect(box), 12, 12);
  p.restore();
}

bool FramePainter::shouldRepaint(const FramePainter& previous) const {
  return gradient_ != previous.gradient_ || color_ != previous.color_;
}

std::optional<QGradient> kitCardRimGradient(KitCardFinish finish, const KitCardColors& colors, QSizeF box) {
  const QRectF rect(QPointF(0, 0), box);
  switch (finish) {
    case KitCardFinish::holo: {
      static const QRgb sweep[] = {0xFFFF5F6D, 0xFFFFC371, 0xFFF9F871, 0xFF7CFFCB,
                                   0xFF5CC8FF, 0xFFB388FF, 0xFFFF5F6D};
      // Qt's conical gradient turns anticlockwise; the rim's sweep runs
      // clockwise from three o'clock, so the stops are laid in mirrored.
      QConicalGradient g(rect.center(), 0);
      // The second colour lands at 5/6 of the anticlockwise turn, which is 60 degrees clockwise.
      for (int i = 0; i < 7; ++i) g.setColorAt(1.0 - i / 6.0, QColor::fromRgba(sweep[i]));
      return g;
    }
    case KitCardFinish::foil: {
      QLinearGradient g(rect.topLeft(), rect.bottomRight());
      // Spreads the metal colours evenly, five of them at 0, 0.25, 0.5, 0.75 and 1. The divisor
      // calls for at least two.
      for (size_t i = 0; i < colors.metal.size(); ++i) g.setColorAt(double(i) / (colors.metal.size() - 1), colors.metal[i]);
      return g;
    }
    case KitCardFinish::matte:
      return std::nullopt;
  }
  return std::nullopt;
}

// ---- Sash ----

QPainterPath SashClipper::sash(QSizeF box) {
  // A parallelogram 0.24 W wide that leans right by 0.28 W. At W = 340 it spans 190.4 to 272 at
  // the foot and 285.6 to 367.2 at the top, past the card's right edge.
  const double W = box.width(), H = box.height();
  QPainterPath path;
  path.addPolygon(QPolygonF{{0.56 * W, H}, {0.8 * W, H}, {1.08 * W, 0}, {0.84 * W, 0}});
  path.closeSubpath();
  return path;
}

void SashEdgePainter::paint(QPainter& p, QSizeF box) const {
  const double W = box.width(), H = box.height();
  // The corners repeat those of SashClipper::sash and must follow them. One edge runs up and the
  // other down, which puts the thin line of edge() outside the sash on both sides.
  edge(p, {0.56 * W, H}, {0.84 * W, 0});
  edge(p, {1.08 * W, 0}, {0.8 * W, H});
}

void SashEdgePainter::edge(QPainter& p, QPointF from, QPointF to) const {
  if (!colors_) return;
  p.save();
  p.setPen(QPen(colors_->trim, 3.2));
  p.drawLine(from, to);
  const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
  if (length > 0) {
    // The unit normal of the edge. At 3.6 along it, the 0.9 line clears the 3.2 line by 3.6 - 1.6
    // - 0.45 = 1.55.
    const QPointF n((to.y() - from.y()) / length, (from.x() - to.x()) / length);
    p.setPen(QPen(colors_->trimAlt, 0.9));
    p.drawLine(from + 3.6 * n, to + 3.6 * n);
  }
  p.restore();
}

// ---- KitFabric ----

KitFabric::KitFabric(KitV3 kit, KitCardCrop crop, double zoom, QWidget* parent)
    : QWidget(parent), painter_(std::move(kit), crop, zoom) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KitFabric::setKit(const KitV3& kit) {
  // Crop and zoom carry over from the current painter, so only a different kit leads to a repaint.
  KitFabricPainter next(kit, painter_.crop(), painter_.zoom());
  if (!next.shouldRepaint(painter_)) return;
  painter_ = std::move(next);
  update();
}

void KitFabric::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  painter_.paint(p, QSizeF(size()));
}

}  // namespace qor
