/*
 * Measures and paints a single calendar event for the grids, as a slim deadline marker or a tinted
 * card with a title and an optional subtitle. A caller asks height() for the space, builds a
 * rectangle from it and hands that to paint(). Both work from the same fonts, paddings and
 * subtitle(), so a change to one must be matched in the other or text gets clipped. The drawing
 * helpers restrict their clip to the caller's and restore the painter afterwards.
 */
#include "app/features/calendar/views/event_card.h"

#include "app/core/calendar/views/calendar_event_color.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace qor {

namespace {

constexpr char16_t kTimerIcon = 0xe425;  // "timer"
constexpr qreal kPadX = 6;
constexpr qreal kPadY = 4;
// Counted in height() but left unpainted, which separates stacked cards.
constexpr qreal kGapBelow = 2;

qreal lineHeight(const QFont& font) {
  return QFontMetricsF(font).height();
}

// Text too wide for the rectangle ends in an ellipsis; the width is held at zero or more because
// insets can exceed a very narrow card.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color) {
  painter.setFont(font);
  painter.setPen(color);
  const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max<qreal>(0, rect.width()));
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace

// Multiplies instead of replacing: a colour at 0.5 opacity faded by 0.15 ends at 0.075.
QColor gridFaded(QColor color, qreal alpha) {
  color.setAlphaF(color.alphaF() * alpha);
  return color;
}

void paintGridBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& edge,
                  qreal stripe) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, fill);
  // The clip makes the square stripe follow the rounded left corners; intersecting keeps it within
  // any clip the caller has set.
  painter.setClipPath(path, Qt::IntersectClip);
  painter.fillRect(QRectF(rect.left(), rect.top(), stripe, rect.height()), edge);
  painter.restore();
}

QFont EventCard::titleFont() {
  return QorType::font(12, 700);
}

QFont EventCard::lineFont() {
  return QorType::font(12, 400);
}

// Three team events and two accepted replies give "3 team events · 2 going". The location is a
// fallback, used only when none of the other parts exist.
std::optional<QString> EventCard::subtitle(const CalendarEvent& event) {
  QStringList parts;
  if (const auto chip = event.linkChip()) parts << *chip;
  if (event.teamEventCount > 0)
    parts << QStringLiteral("%1 team event%2").arg(event.teamEventCount).arg(event.teamEventCount > 1 ? "s" : "");
  if (event.rsvps.accepted > 0) parts << QStringLiteral("%1 going").arg(event.rsvps.accepted);
  if (!parts.isEmpty()) return parts.join(QStringLiteral(" · "));
  if (event.location && !event.location->isEmpty()) return *event.location;
  return std::nullopt;
}

// A deadline without a stage id falls back to the event's own id.
QString EventCard::key(const CalendarEvent& event) {
  if (event.isDeadline) return QStringLiteral("deadline-marker-") + event.stageId.value_or(event.id);
  return QStringLiteral("event-card-") + event.id;
}

// With 15 px lines a plain card takes 8 + 15 + 2 = 25 and one with a subtitle 8 + 30 + 2 = 40. A
// deadline is never lower than 14 plus the gap, so its 14 px bar fits.
qreal EventCard::height(const CalendarEvent& event) {
  if (event.isDeadline) return std::max<qreal>(14, lineHeight(titleFont())) + kGapBelow;
  const qreal lines = lineHeight(titleFont()) + (subtitle(event) ? lineHeight(lineFont()) : 0);
  return kPadY * 2 + lines + kGapBelow;
}

void EventCard::paint(QPainter& painter, const QRectF& rect, const CalendarEvent& event) {
  const QColor color = calendarEventColor(event);
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  if (event.isDeadline) {
    // Must match the deadline branch of height(), less the gap.
    const qreal h = std::max<qreal>(14, lineHeight(titleFont()));
    const QRectF row(rect.left(), rect.top(), rect.width(), h);
    painter.fillRect(QRectF(row.left(), row.center().y() - 7, 2, 14), color);
    const QRectF icon(row.left() + 6, row.top(), 10, h);
    drawMaterialIcon(painter, icon, kTimerIcon, 10, color);
    drawLine(painter, row.adjusted(20, 0, 0, 0), QStringLiteral("Line-ups close"), titleFont(), color);
    painter.restore();
    return;
  }
  // Leaves the gap free, and shrinks the box when the rectangle is lower than the card needs.
  const QRectF box(rect.left(), rect.top(), rect.width(), std::min(rect.height(), height(event) - kGapBelow));
  paintGridBox(painter, box, 4, gridFaded(color, 0.15), color);
  const qreal titleH = lineHeight(titleFont());
  const QRectF first(box.left() + kPadX, box.top() + kPadY, box.width() - 2 * kPadX, titleH);
  const bool hasIcon = drawMaterialIcon(painter, QRectF(first.left(), first.top(), 10, titleH), event.typeIcon(), 10, color);
  // The title moves right by 14, the 10 px icon and a 4 px space, only when an icon was drawn.
  drawLine(painter, first.adjusted(hasIcon ? 14 : 0, 0, 0, 0), event.title, titleFont(), color);
  if (const auto sub = subtitle(event)) {
    // Starts at the card's padding, so the subtitle sits under the icon and not under the indented
    // title.
    const QRectF second(first.left(), first.bottom(), first.width(), lineHeight(lineFont()));
    drawLine(painter, second, *sub, lineFont(), gridFaded(color, 0.7));
  }
  painter.restore();
}

}  // namespace qor
