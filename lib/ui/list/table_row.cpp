/*
 * Measures and paints a row of text cells, either cell by cell in the column slots handed in with
 * the row state or, without slots, as one joined line. Text is cut with an ellipsis to the width
 * it gets, measured in the painter's font, so the height needs no knowledge of the width.
 */
#include "lib/ui/list/table_row.h"

#include "lib/ui/list/list_style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace qor::ui {

namespace {
constexpr int kCellPadding = 10;
}

TableRow::TableRow(QStringList cells, QString key) : cells_(std::move(cells)), key_(std::move(key)) {}

int TableRow::height(int) const {
  return QFontMetrics(QApplication::font()).height() + 2 * kCellPadding;
}

void TableRow::paint(QPainter& painter, const QRect& rect, const ListRowState& state) const {
  if (!state.columns) {
    // Outside a table (a plain list, a compact form) the cells read as one line.
    const int padding = state.style ? state.style->horizontalPadding : kCellPadding;
    const QRect line = rect.adjusted(padding, 0, -padding, 0);
    painter.drawText(
        line, int(Qt::AlignLeft | Qt::AlignVCenter),
        painter.fontMetrics().elidedText(cells_.join(QStringLiteral(" · ")), Qt::ElideRight, line.width()));
    return;
  }
  for (const ColumnSlot& slot : *state.columns) {
    const QRect cell(rect.x() + slot.x, rect.y(), slot.width, rect.height());
    // The slot carries the column's original index, so cells stay matched when columns in between
    // are dropped. A row with too few cells passes an empty text.
    paintCell(painter, slot.column, cell, slot.alignment, state);
  }
  // QRect::bottom() is the last pixel row inside the rectangle, so the divider stays within this
  // row.
  if (state.style) painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), state.style->divider);
}

void TableRow::paintCell(QPainter& painter, int column, const QRect& cell, Qt::Alignment alignment,
                         const ListRowState&) const {
  const QString text = painter.fontMetrics().elidedText(cellText(column), Qt::ElideRight, cell.width());
  painter.drawText(cell, int(alignment | Qt::AlignVCenter), text);
}

QString TableRow::accessibleText() const {
  return cells_.join(QStringLiteral(", "));
}

}  // namespace qor::ui
