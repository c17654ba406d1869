/*
 * Paints a team's decorative band straight in widget pixels and wraps it in a widget of fixed
 * height. paint() works from back to front: background and light beams, then the lockers if
 * slotWidth() finds room for them, then the crest, the team's name and the rule at the foot. The
 * locker geometry comes from static helpers that depend on nothing but the size and the number of
 * names. BusBanner holds its painter by value and swaps it through set().
 */
#include "app/features/briefing_room/scene/bus_banner_painter.h"

#include "app/core/theme/qor_palette.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

const QColor kWhite(255, 255, 255);

}  // namespace

std::optional<double> BusBannerPainter::slotWidth(double width, int n) {
  if (n <= 0) return std::nullopt;
  // The row keeps 16 clear at both ends and 8 between slots: a width of 360 with 5 names gives
  // (360 - 32 - 32) / 5 = 59.2, while 10 names give 25.6, which is under the minimum.
  const double d = (width - 32 - 8.0 * (n - 1)) / n;
  // A slot with no room for a kit (or of no width at all) would draw
  // inverted lockers and a kit scaled through zero.
  if (d < kMinSlotWidth) return std::nullopt;
  return d;
}

QRectF BusBannerPainter::lockerRect(QSizeF size, int i, double slot) {
  // The 16 and the 8 must match slotWidth(), or the last locker no longer ends 16 short of the
  // right edge.
  const double l = 16 + i * (slot + 8);
  return QRectF(QPointF(l, 74), QPointF(l + slot, size.height() - 12));
}

void BusBannerPainter::paint(QPainter& p, QSizeF size) const {
  const double w = size.width(), h = size.height();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient bg(0, 0, 0, h);
  bg.setColorAt(0, BusPalette::voidColor());
  bg.setColorAt(1, BusPalette::panel());
  p.fillRect(QRectF(0, 0, w, h), bg);

  // The beams lean inwards: at a width of 360 the left one starts at x = 79.2 and ends at 180 +
  // 0.55 * (79.2 - 180) = 124.56.
  for (double x0 : {0.22 * w, 0.78 * w}) {
    const QPointF a(x0, 0), b(w / 2 + 0.55 * (x0 - w / 2), 48);
    // The right beam runs leftwards, which gives a negative width, so the rectangle is normalized
    // before it grows to take in the thick pen.
    busdraw::paintBlurred(p, 8, QRectF(a, b).normalized().adjusted(-10, -10, 10, 10), [&](QPainter& q) {
      q.setPen(QPen(qorWithOpacity(palette.team(), 0.35), 10));
      q.drawLine(a, b);
    });
    p.setPen(QPen(busdraw::lerp(palette.team(), kWhite, 0.35), 2));
    p.drawLine(a, b);
  }

  const int n = int(names.size());
  if (const std::optional<double> slot = slotWidth(w, n)) {
    const double d = *slot, e = kitWidth(d);
    const BusTextStyle nameStyle{.fontFamily = fontFamily, .size = 12, .weight = 700, .letterSpacing = 1,
                                 .color = BusPalette::text()};
    for (int i = 0; i < n; ++i) {
      const QRectF locker = lockerRect(size, i, d);
      const double l = locker.left(), m = locker.right();
      p.setPen(Qt::NoPen);
      p.setBrush(BusPalette::voidColor());
      p.drawRoundedRect(locker, 4, 4);
      p.setPen(QPen(BusPalette::metal(), 2));
      p.drawLine(QPointF(l + 6, 84), QPointF(m - 6, 84));
      p.save();
      p.translate(l + d / 2 - e / 2, 88);
      // The kit is treated as 96 units wide: a slot of 59.2 has a kit width of 39.2, so a scale of
      // about 0.41.
      p.scale(e / 96, e / 96);
      busdraw::paintKit(p, identity, fontFamily);
      p.restore();
      p.setPen(Qt::NoPen);
      p.setBrush(BusPalette::panelEdge());
      p.drawRoundedRect(QRectF(QPointF(l + 6, h - 34), QPointF(m - 6, h - 16)), 2, 2);
      p.fillRect(QRectF(QPointF(l + 6, h - 18), QPointF(m - 6, h - 16)), palette.team());
      busdraw::text(p, names[i].toUpper(), QPointF(l + d / 2, h - 33), nameStyle);
    }
  }

  const BusTextStyle title{.fontFamily = fontFamily, .size = 12, .weight = 700, .letterSpacing = 3,
                           .color = BusPalette::textDim()};
  const QString name = identity.name().toUpper();
  const double tw = busdraw::textWidth(name, title);
  // Crest (16), gap (8) and name are centred as one group: a name 100 wide in a band of 360 puts
  // the crest at 118 and the middle of the name at 192.
  const double x0 = w / 2 - (tw + 24) / 2;
  busdraw::paintCrest(p, QRectF(QPointF(x0, 50), QPointF(x0 + 16, 70)), palette, identity.tag().value_or(QString()),
                      fontFamily);
  busdraw::text(p, name, QPointF(x0 + 24 + tw / 2, 53), title);

  p.fillRect(QRectF(QPointF(0, h - 2), QPointF(w, h)), qorWithOpacity(palette.team(), 0.5));
  p.restore();
}

bool BusBannerPainter::shouldRepaint(const BusBannerPainter& old) const {
  return !palette.sameAs(old.palette) || !(identity == old.identity);
}

BusBanner::BusBanner(BusBannerPainter painter, QWidget* parent) : QWidget(parent), painter_(std::move(painter)) {
  setObjectName(QStringLiteral("bus-banner"));
  setFixedHeight(BusBannerPainter::kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BusBanner::set(BusBannerPainter painter) {
  // Compared before the move, while painter_ still holds what is on screen.
  const bool repaint = painter.shouldRepaint(painter_);
  painter_ = std::move(painter);
  if (repaint) update();
}

void BusBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  painter_.paint(p, size());
}

}  // namespace qor
