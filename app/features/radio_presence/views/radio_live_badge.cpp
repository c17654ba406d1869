/*
 * Paints one line on the age of a radio presence: a mark at the left, then the text. The text and
 * the live flag are taken once, in the constructor, against the clock at that moment, so the age
 * shown does not advance by itself. The size hints and the painter share the mark sizes, the gap
 * and the font and have to change together.
 */
#include "app/features/radio_presence/views/radio_live_badge.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "lib/base/clock.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

namespace {

constexpr char16_t kSchedule = 0xe8b5;
constexpr int kDot = 8;
constexpr int kClock = 14;
constexpr int kGap = 6;

}  // namespace

RadioLiveBadge::RadioLiveBadge(const RadioPresenceState& state, QWidget* parent)
    : QWidget(parent), text_(state.freshness(clock().nowDateTime())), live_(state.source == RadioPresenceSource::live) {
  setObjectName(QStringLiteral("radio-live-badge"));
  setAccessibleName(live_ ? QStringLiteral("Team Radio: live") : QStringLiteral("Team Radio: ") + text_);
  // The ignored width lets a layout squeeze the line below its hint, which is why painting cuts
  // the text.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QFont RadioLiveBadge::font() const {
  return live_ ? QorType::captionStyle(std::nullopt, 700).font : QorType::captionStyle().font;
}

QSize RadioLiveBadge::sizeHint() const {
  const QFontMetrics metrics(font());
  const int mark = live_ ? kDot : kClock;
  // A text 100 px wide beside the clock gives 14 + 6 + 100 = 120 px.
  return {mark + kGap + metrics.horizontalAdvance(text_), std::max(kClock, metrics.height())};
}

QSize RadioLiveBadge::minimumSizeHint() const {
  return {(live_ ? kDot : kClock) + kGap, sizeHint().height()};
}

void RadioLiveBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour = live_ ? QorColors::success() : QorColors::textSecondary();
  const qreal mid = height() / 2.0;
  int x = 0;
  if (live_) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0, mid - kDot / 2.0, kDot, kDot));
    x = kDot + kGap;
  } else {
    drawMaterialIcon(p, QRectF(0, mid - kClock / 2.0, kClock, kClock), kSchedule, kClock, colour);
    x = kClock + kGap;
  }
  const QFont f = font();
  p.setFont(f);
  p.setPen(colour);
  const QFontMetrics metrics(f);
  // A badge narrower than mark and gap leaves no room, not a negative width.
  const QRect room(x, 0, std::max(0, width() - x), height());
  p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(text_, Qt::ElideRight, room.width()));
}

}  // namespace qor
