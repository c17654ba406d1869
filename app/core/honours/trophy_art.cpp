#include "app/core/honours/trophy_art.h"

#include "app/core/widgets/material_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kCup = 0xea23;     // emoji_events
constexpr char16_t kMedal = 0xea3f;   // military_tech
constexpr char16_t kShield = 0xe9e0;  // shield

char16_t glyphOf(const QString& form) {
  if (form == u"medal") return kMedal;
  if (form == u"shield") return kShield;
  return kCup;
}

}  // namespace

QColor trophyMetalColor(Trophy::Metal metal, const QColor& plinth) {
  switch (metal) {
    case Trophy::Metal::gold:
      return QColor(0xE8, 0xB9, 0x2E);
    case Trophy::Metal::silver:
      return QColor(0xB8, 0xC2, 0xCC);
    case Trophy::Metal::bronze:
      return QColor(0xC0, 0x7A, 0x45);
    case Trophy::Metal::pewter:
      return QColor(0x8E, 0x96, 0x9E);
    case Trophy::Metal::keepsake:
      break;
  }
  return plinth;
}

void paintTrophyArt(QPainter& painter, const QRectF& rect, const Trophy& trophy, const QColor& plinth) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal slab = std::max<qreal>(6, rect.height() * 0.12);
  const QRectF base(rect.left() + rect.width() * 0.22, rect.bottom() - slab, rect.width() * 0.56, slab);
  painter.setPen(Qt::NoPen);
  painter.setBrush(plinth);
  painter.drawRoundedRect(base, 3, 3);
  // A lighter lip on the slab, so a dark team colour still reads as a step.
  painter.setBrush(plinth.lighter(135));
  painter.drawRoundedRect(QRectF(base.left() + 4, base.top() - 3, base.width() - 8, 4), 2, 2);
  const QRectF art(rect.left(), rect.top(), rect.width(), rect.height() - slab - 3);
  const int size = int(std::min(art.width(), art.height()));
  const QColor metal = trophyMetalColor(trophy.metal(), plinth);
  if (trophy.form == u"jersey") {
    // No icon font has a cycling jersey: a short-sleeved top in 24 units.
    const qreal u = size / 24.0;
    const QPointF o(art.center().x() - 12 * u, art.center().y() - 12 * u);
    auto at = [&](qreal x, qreal y) { return o + QPointF(x * u, y * u); };
    QPainterPath top;
    top.moveTo(at(8.5, 3));
    top.quadTo(at(12, 5.5), at(15.5, 3));
    top.lineTo(at(21, 5.5));
    top.lineTo(at(19.5, 10.5));
    top.lineTo(at(17, 9.5));
    top.lineTo(at(17, 21));
    top.lineTo(at(7, 21));
    top.lineTo(at(7, 9.5));
    top.lineTo(at(4.5, 10.5));
    top.lineTo(at(3, 5.5));
    top.closeSubpath();
    painter.setBrush(metal);
    painter.drawPath(top);
  } else {
    drawMaterialIcon(painter, art, glyphOf(trophy.form), size, metal);
  }
  painter.restore();
}

TrophyHero::TrophyHero(Trophy trophy, QColor plinth, QWidget* parent)
    : QWidget(parent), trophy_(std::move(trophy)), plinth_(std::move(plinth)) {
  setObjectName(QStringLiteral("trophy-hero"));
  setMinimumHeight(120);
}

void TrophyHero::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const qreal side = std::min<qreal>(width(), height());
  paintTrophyArt(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), trophy_, plinth_);
}

}  // namespace qor
