/*
 * Paints the rows of an adaptive table's two forms. In the wide form a row walks the column slots
 * handed over in the row state and paints each cell, through a custom painter where the column has
 * one and as text otherwise, then draws the divider. In the compact form a slot wraps another row,
 * adds the gap below it and lays hover, selection and focus over it, while the plain card row
 * paints a box with elided texts. Heights are worked out apart from painting, so the two must use
 * the same gaps, paddings and fonts.
 */
#include "app/core/widgets/adaptive/adaptive_table_rows.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/list/list_style.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {
// Added in the slot's height() and taken off again in its paint(), so both must use this one
// value.
constexpr int kCardGap = 8;
constexpr qreal kCardRadius = 12;
constexpr int kCardPadding = 16;
constexpr int kLineGap = 2;
}  // namespace

AdaptiveTableRow::AdaptiveTableRow(QStringList cells, QString key, int height, int row, CellPainters painters)
    : ui::TableRow(std::move(cells), std::move(key)), height_(height), row_(row), painters_(std::move(painters)) {}

void AdaptiveTableRow::paintCell(QPainter& painter, int column, const QRect& cell, Qt::Alignment alignment,
                                 const ui::ListRowState& state) const {
  // The painter list may be null, shorter than the columns or hold empty functions; each case
  // falls through to the text cell.
  if (painters_ && column >= 0 && size_t(column) < painters_->size() && (*painters_)[size_t(column)]) {
    painter.save();
    // Clipping keeps a custom painter inside its cell, and the save and restore around it keep its
    // pen, font and clip from reaching the next cell.
    painter.setClipRect(cell, Qt::IntersectClip);
    (*painters_)[size_t(column)](painter, cell, row_);
    painter.restore();
    return;
  }
  ui::TableRow::paintCell(painter, column, cell, alignment, state);
}

int AdaptiveTableRow::height(int) const {
  return height_;
}

void AdaptiveTableRow::paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const {
  if (state.columns) {
    for (const ui::ColumnSlot& slot : *state.columns) {
      // Slot positions count from the row's left edge, so the row's own x is added.
      paintCell(painter, slot.column, QRect(rect.x() + slot.x, rect.y(), slot.width, rect.height()), slot.alignment,
                state);
    }
  }
  if (!state.style) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // QRect::bottom() is the last pixel row, not the edge below it: for y 0 and height 52 it is 51,
  // so the line covers 51.5 to 52, the lower half of that pixel.
  painter.fillRect(QRectF(rect.left(), rect.bottom() + 0.5, rect.width(), 0.5), state.style->divider);
  painter.restore();
}

AdaptiveCardSlot::AdaptiveCardSlot(std::unique_ptr<ui::ListRow> card, QString key, bool tappable)
    : card_(std::move(card)), key_(std::move(key)), tappable_(tappable) {
  // An empty key falls back to the card's own. It is read from card_, since the parameter has been
  // moved from by now.
  if (key_.isEmpty() && card_) key_ = card_->key();
}

int AdaptiveCardSlot::height(int width) const {
  return (card_ ? card_->height(width) : 0) + kCardGap;
}

void AdaptiveCardSlot::paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const {
  const QRect box = rect.adjusted(0, 0, 0, -kCardGap);
  // The card goes first because the tint and the ring below are laid over it.
  if (card_) card_->paint(painter, box, state);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
  if (tappable_ && (state.hovered || state.selected)) {
    // Selection wins over hover when both hold, so the tint is 0.16 and not the sum of the two.
    painter.fillPath(shape, qorWithOpacity(QorColors::jerseyYellow(), state.selected ? 0.16 : 0.12));
  }
  if (state.focused && state.style) {
    painter.strokePath(shape, QPen(state.style->focusRing, 2));
  }
  painter.restore();
}

QString AdaptiveCardSlot::accessibleText() const {
  return card_ ? card_->accessibleText() : QString();
}

AdaptiveCardRow::AdaptiveCardRow(QString title, QString subtitle, QString trailing, QString key)
    : title_(std::move(title)), subtitle_(std::move(subtitle)), trailing_(std::move(trailing)), key_(std::move(key)) {}

int AdaptiveCardRow::height(int) const {
  // The width plays no part because the texts are elided, never wrapped. With a title 20 high and
  // a caption 16 high this gives 20 + 2 + 16 + 32 = 70, or 52 without a subtitle.
  int h = QFontMetrics(QorType::bodyStyle(std::nullopt, 600).font).height();
  if (!subtitle_.isEmpty()) h += kLineGap + QFontMetrics(QorType::captionStyle().font).height();
  return h + 2 * kCardPadding;
}

void AdaptiveCardRow::paint(QPainter& painter, const QRect& rect, const ui::ListRowState&) const {
  CardDecoration box = qorCardDecoration();
  box.shadowColor = Qt::transparent;  // a row cannot paint outside itself
  paintCard(painter, QRectF(rect), box);
  const QRect inner = rect.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
  const QFont titleFont = QorType::bodyStyle(std::nullopt, 600).font;
  const QFont captionFont = QorType::captionStyle().font;
  int right = inner.right();
  if (!trailing_.isEmpty()) {
    const QFontMetrics m(titleFont);
    // Measured in fractions: a rounded-down width would cut the value it was taken from.
    const int natural = int(std::ceil(QFontMetricsF(titleFont).horizontalAdvance(trailing_))) + 1;
    // The trailing text takes at most half the inner width. If that is 300 and the text needs 200,
    // it is elided to 150, and the title keeps 300 - 150 - 12 = 138.
    const int w = std::min(inner.width() / 2, natural);
    painter.setFont(titleFont);
    painter.setPen(QorColors::textPrimary());
    painter.drawText(QRect(inner.right() + 1 - w, inner.top(), w, inner.height()),
                     int(Qt::AlignRight | Qt::AlignVCenter), m.elidedText(trailing_, Qt::ElideRight, w));
    right -= w + 12;
  }
  // QRect::right() is inclusive, hence the + 1; a very narrow card gives 0 rather than a negative
  // width.
  const int textWidth = std::max(0, right - inner.left() + 1);
  const QFontMetrics tm(titleFont);
  const QFontMetrics cm(captionFont);
  painter.setFont(titleFont);
  painter.setPen(QorColors::textPrimary());
  painter.drawText(QRect(inner.left(), inner.top(), textWidth, tm.height()), int(Qt::AlignLeft | Qt::AlignVCenter),
                   tm.elidedText(title_, Qt::ElideRight, textWidth));
  if (!subtitle_.isEmpty()) {
    painter.setFont(captionFont);
    painter.setPen(QorColors::textMuted());
    painter.drawText(QRect(inner.left(), inner.top() + tm.height() + kLineGap, textWidth, cm.height()),
                     int(Qt::AlignLeft | Qt::AlignVCenter), cm.elidedText(subtitle_, Qt::ElideRight, textWidth));
  }
}

QString AdaptiveCardRow::accessibleText() const {
  QStringList parts{title_};
  if (!subtitle_.isEmpty()) parts << subtitle_;
  if (!trailing_.isEmpty()) parts << trailing_;
  return parts.join(QStringLiteral(", "));
}

}  // namespace qor
