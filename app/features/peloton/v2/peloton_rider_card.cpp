/*
 * Measures and paints one rider as a rounded card, and gives the same content as one line of text
 * for accessibility. The constructor turns the rider's figures into a fixed list of chips, which
 * measuring, painting and the accessible text then share. height() and paint() each work out the
 * wrap of the chips for themselves, so their margins, gaps and break rule have to agree, or the
 * chips would run out of the card.
 */
#include "app/features/peloton/v2/peloton_rider_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/peloton/v2/peloton_card_blocks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

constexpr int kInset = 16;
constexpr int kAvatar = 40;
constexpr int kChipGap = 16;
constexpr int kRunGap = 4;
// A value line of 20 and a label line of 16, as paint() draws them.
constexpr int kChipHeight = 36;
constexpr int kOuter = 4;  // space between cards

int chipWidth(const RiderCardStat& chip) {
  const QFontMetricsF value(QorType::font(14, 600));
  const QFontMetricsF label(QorType::font(11, 600));
  return int(std::ceil(std::max(value.horizontalAdvance(chip.value), label.horizontalAdvance(chip.label) + 4)));
}

}  // namespace

// chips_ is built from entry_, not from the parameter, which has been moved from by then; this
// relies on entry_ being declared before chips_.
PelotonRiderCardRow::PelotonRiderCardRow(PelotonRiderEntry entry, PelotonRiderStats stats, PelotonRidersView view,
                                         std::optional<QColor> teamColor)
    : entry_(std::move(entry)), chips_(riderCardChips(entry_, stats, view)), teamColor_(std::move(teamColor)) {}

QString PelotonRiderCardRow::teamLine() const {
  return entry_.teamName ? *entry_.teamName : QStringLiteral("Free agent");
}

int PelotonRiderCardRow::chipRows(int width) const {
  int rows = chips_.isEmpty() ? 0 : 1;
  int x = 0;
  for (const RiderCardStat& chip : chips_) {
    const int w = chipWidth(chip);
    // With x > 0, a chip wider than the whole line stays on its row instead of leaving an empty
    // one above it. The gap after a chip does not count: at width 242, three chips of 70 end
    // exactly at 242 and fit, and a fourth wraps.
    if (x > 0 && x + w > width) {
      ++rows;
      x = 0;
    }
    x += w + kChipGap;
  }
  return rows;
}

int PelotonRiderCardRow::height(int width) const {
  // The same text width as in paint(): margins, insets, avatar, chevron and their gaps take 118,
  // so a row of 360 leaves 242.
  const int content = width - 2 * kOuter - 2 * kInset - kAvatar - 12 - 18 - 8;
  const int rows = chipRows(qMax(40, content));
  // The chips start 44 below the inset (20 + 18 + 6), as in paint(). One row of chips makes 120,
  // two make 160.
  return kOuter * 2 + kInset * 2 + 20 + 18 + 6 + rows * kChipHeight + qMax(0, rows - 1) * kRunGap;
}

void PelotonRiderCardRow::paint(QPainter& painter, const QRect& rect, const ui::ListRowState&) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect).adjusted(kOuter, kOuter, -kOuter, -kOuter);
  painter.setPen(QPen(QorColors::cardBorder(), 1));
  painter.setBrush(QorColors::cardBg());
  painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  const QRectF inner = card.adjusted(kInset, kInset, -kInset, -kInset);
  paintPelotonAvatar(painter, QRectF(inner.left(), inner.top(), kAvatar, kAvatar), entry_.displayName, entry_.id);
  const qreal left = inner.left() + kAvatar + 12;
  const qreal width = inner.right() - 18 - 8 - left;
  paintNameCell(painter, QRect(int(left), int(inner.top()), int(width), 20), entry_);
  qreal x = left;
  if (showsSwatch()) {
    painter.setPen(QPen(QorColors::border(), 1));
    painter.setBrush(teamColor_.value_or(QorColors::surfaceLight()));
    painter.drawRoundedRect(QRectF(x, inner.top() + 23, 12, 12), 3, 3);
    x += 12 + 4;
  }
  const QFont caption = QorType::font(12, 500);
  painter.setFont(caption);
  painter.setPen(QorColors::textSecondary());
  painter.drawText(QRectF(x, inner.top() + 20, left + width - x, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(caption).elidedText(teamLine(), Qt::ElideRight, left + width - x));
  qreal cx = left;
  qreal cy = inner.top() + 44;
  for (const RiderCardStat& chip : chips_) {
    const int w = chipWidth(chip);
    if (cx > left && cx + w > left + width) {
      cx = left;
      cy += kChipHeight + kRunGap;
    }
    const bool missing = chip.value == u"—";
    painter.setFont(QorType::font(14, 600));
    painter.setPen(missing ? QorColors::textMuted() : QorColors::textPrimary());
    painter.drawText(QRectF(cx, cy, w + 1, 20), Qt::AlignLeft | Qt::AlignVCenter, chip.value);
    painter.setFont(QorType::font(11, 600));
    painter.setPen(QorColors::textMuted());
    painter.drawText(QRectF(cx, cy + 20, w + 4, 16), Qt::AlignLeft | Qt::AlignVCenter, chip.label);
    cx += w + kChipGap;
  }
  drawMaterialIcon(painter, QRectF(inner.right() - 18, card.center().y() - 9, 18, 18), materialicon::chevronRight, 18,
                   QorColors::textMuted());
  painter.restore();
}

QString PelotonRiderCardRow::accessibleText() const {
  QStringList parts{entry_.displayName, teamLine()};
  for (const RiderCardStat& chip : chips_) parts << chip.label + QStringLiteral(" ") + chip.value;
  return parts.join(QStringLiteral(", "));
}

}  // namespace qor
