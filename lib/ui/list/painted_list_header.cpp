// PaintedList's table header: painting, the sort buttons (pointer and
// keyboard), their tooltip, and scrolling sideways.
#include "lib/ui/list/painted_list.h"

#include "lib/ui/list/list_model.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace qor::ui {

namespace {
constexpr int kArrowWidth = 8;
constexpr int kArrowGap = 4;

// A small filled triangle pointing down or up, centred on `centre`.
void paintArrow(QPainter& painter, QPointF centre, bool down, const QColor& color) {
  const qreal half = kArrowWidth / 2.0;
  // The base lies rise / 2 on one side of the centre and the tip a full rise on the other, which
  // puts the triangle's centroid on `centre`.
  const qreal rise = kArrowWidth / 3.0;
  QPainterPath path;
  if (down) {
    path.moveTo(centre.x() - half, centre.y() - rise / 2);
    path.lineTo(centre.x() + half, centre.y() - rise / 2);
    path.lineTo(centre.x(), centre.y() + rise);
  } else {
    path.moveTo(centre.x() - half, centre.y() + rise / 2);
    path.lineTo(centre.x() + half, centre.y() + rise / 2);
    path.lineTo(centre.x(), centre.y() - rise);
  }
  path.closeSubpath();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(path, color);
  painter.restore();
}
}  // namespace

void PaintedList::paintTableHeader(QPainter& painter) const {
  const QRect band(0, 0, viewport()->width(), topInset());
  // The plain background goes down first, so that a translucent headerBackground does not let the
  // rows painted earlier show through.
  painter.fillRect(band, style_.background);
  painter.fillRect(band, style_.headerBackground);
  painter.fillRect(QRect(0, band.bottom(), band.width(), 1), style_.divider);
  for (const ColumnSlot& slot : visibleColumns_) {
    // Slot positions are in content coordinates; subtracting the horizontal offset keeps the
    // header in line with the sideways scroll.
    const QRect cell(slot.x - horizontalOffset(), 0, slot.width, band.height());
    if (cell.right() < 0 || cell.left() > band.right()) continue;
    paintHeaderCell(painter, slot, cell);
  }
}

// Lays out the label and, on the sorted column, the arrow as one group, then aligns that group in
// the cell.
void PaintedList::paintHeaderCell(QPainter& painter, const ColumnSlot& slot, const QRect& cell) const {
  const TableColumn& column = columns_[size_t(slot.column)];
  const bool active = slot.column == sortColumn_;
  const QColor color = active && style_.sortActiveText.isValid() ? style_.sortActiveText : style_.headerText;
  const QFontMetrics metrics(style_.headerFont);
  const int arrow = active ? kArrowGap + kArrowWidth : 0;
  // Room for the arrow is set aside before eliding, so a long title is shortened rather than drawn
  // under the arrow.
  const QString label = metrics.elidedText(column.title, Qt::ElideRight, std::max(0, cell.width() - arrow));
  const int groupWidth = std::min(cell.width(), metrics.horizontalAdvance(label) + arrow);
  int x = cell.left();
  const Qt::Alignment h = column.alignment & Qt::AlignHorizontal_Mask;
  if (h & (Qt::AlignRight | Qt::AlignTrailing)) {
    // In a 100 pixel cell, a 40 pixel label with gap and arrow makes a group of 52, which starts
    // 48 pixels in. The + 1 is needed because right() is the last pixel inside the cell.
    x = cell.right() + 1 - groupWidth;
  } else if (h & Qt::AlignHCenter) {
    x = cell.left() + (cell.width() - groupWidth) / 2;
  }
  painter.setFont(style_.headerFont);
  painter.setPen(color);
  // x already carries the column's alignment, so the text itself is drawn from the left of the
  // group.
  painter.drawText(QRect(x, cell.top(), groupWidth - arrow, cell.height()), int(Qt::AlignLeft | Qt::AlignVCenter),
                   label);
  if (active) {
    const QPointF centre(x + groupWidth - kArrowWidth / 2.0, cell.center().y() + 0.5);
    paintArrow(painter, centre, sortDescending_, color);
  }
  if (slot.column == headerFocus_ && hasFocus()) {
    const int w = style_.focusRingWidth;
    const QRect ring = cell.adjusted(0, 2, 0, -2);
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), w), style_.focusRing);
    painter.fillRect(QRect(ring.left(), ring.bottom() - w + 1, ring.width(), w), style_.focusRing);
    painter.fillRect(QRect(ring.left(), ring.top(), w, ring.height()), style_.focusRing);
    painter.fillRect(QRect(ring.right() - w + 1, ring.top(), w, ring.height()), style_.focusRing);
  }
}

bool PaintedList::sortable(int column) const {
  // The range check lets callers pass the -1 of headerColumnAt() straight in.
  return column >= 0 && column < int(columns_.size()) && columns_[size_t(column)].sortable;
}

int PaintedList::headerColumnAt(const QPoint& pos) const {
  if (columns_.empty() || pos.y() < 0 || pos.y() >= topInset() || pos.x() < 0 || pos.x() >= viewport()->width())
    return -1;
  const int x = pos.x() + horizontalOffset();
  for (const ColumnSlot& slot : visibleColumns_) {
    // The right edge is excluded, so adjoining cells never both claim a pixel. The result is an
    // index into columns_, not a position among the visible slots.
    if (x >= slot.x && x < slot.x + slot.width) return slot.column;
  }
  return -1;
}

QRect PaintedList::headerCellRect(int column) const {
  for (const ColumnSlot& slot : visibleColumns_) {
    if (slot.column == column) return QRect(slot.x - horizontalOffset(), 0, slot.width, topInset());
  }
  // A column without a visible slot gives an empty rectangle, which enterHeader() relies on.
  return {};
}

// Walks the visible slots in their order. With visible columns 2, 0 and 5, of which 0 is not
// sortable, a step of 1 from column 2 gives 5.
int PaintedList::nextSortableColumn(int column, int step) const {
  const int n = int(visibleColumns_.size());
  int at = -1;
  for (int k = 0; k < n; ++k) {
    if (visibleColumns_[size_t(k)].column == column) at = k;
  }
  // A column that is not visible, such as -1, starts the walk at an end: the first slot when
  // stepping forward, the last when stepping back.
  int k = at >= 0 ? at + step : (step > 0 ? 0 : n - 1);
  for (; k >= 0 && k < n; k += step) {
    if (sortable(visibleColumns_[size_t(k)].column)) return visibleColumns_[size_t(k)].column;
  }
  return -1;
}

bool PaintedList::enterHeader() {
  int column = -1;
  // The column sorted by is preferred if it is visible and sortable; otherwise the first sortable
  // one takes the focus.
  if (sortable(sortColumn_) && !headerCellRect(sortColumn_).isEmpty()) column = sortColumn_;
  if (column < 0) column = nextSortableColumn(-1, 1);
  if (column < 0) return false;
  setHeaderFocus(column);
  return true;
}

void PaintedList::setHeaderFocus(int column) {
  if (column == headerFocus_) return;
  headerFocus_ = column;
  if (column >= 0) {
    // Bring the cell into view when the table is scrolled sideways.
    const QRect cell = headerCellRect(column);
    if (cell.left() < 0) {
      scrollSideways(cell.left());
    } else if (cell.right() >= viewport()->width()) {
      // A cell at 280 to 379 in a 300 pixel viewport scrolls by 80. For a cell wider than the
      // viewport the smaller cell.left() wins, so its start stays in view.
      scrollSideways(std::min(cell.left(), cell.right() + 1 - viewport()->width()));
    }
  }
  viewport()->update(QRect(0, 0, viewport()->width(), topInset()));
}

// Returns true when the key was used up here; on false, keyPressEvent() goes on to handle it for
// the rows.
bool PaintedList::headerKeyPress(QKeyEvent* event) {
  if (headerFocus_ < 0) {
    // With no row to stand on, Up goes straight to the header.
    if (event->key() == Qt::Key_Up && nextSelectable(0, 1) < 0 && enterHeader()) {
      event->accept();
      return true;
    }
    return false;
  }
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int next = nextSortableColumn(headerFocus_, event->key() == Qt::Key_Left ? -1 : 1);
      // At either end there is no next column and the focus stays put, yet the key is still
      // accepted.
      if (next >= 0) setHeaderFocus(next);
      break;
    }
    case Qt::Key_Home:
      setHeaderFocus(nextSortableColumn(-1, 1));
      break;
    case Qt::Key_End:
      setHeaderFocus(nextSortableColumn(-1, -1));
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Auto-repeat is swallowed, so holding the key down asks for one sort only.
      if (!event->isAutoRepeat()) Q_EMIT sortRequested(headerFocus_);
      break;
    case Qt::Key_Down:
      setHeaderFocus(-1);
      // A row that is already current stays so; the first selectable one is taken only when there
      // is none.
      if (current_ < 0) setCurrentIndex(nextSelectable(0, 1));
      break;
    case Qt::Key_Escape:
      setHeaderFocus(-1);
      break;
    default:
      // Any other key leaves the header and acts on the rows.
      setHeaderFocus(-1);
      return false;
  }
  event->accept();
  return true;
}

bool PaintedList::headerEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  auto* help = static_cast<QHelpEvent*>(event);
  const int column = headerColumnAt(help->pos());
  // Returning false leaves the event to the base class, as with tooltips outside sortable header
  // cells.
  if (!sortable(column)) return false;
  // Passing the cell's rectangle makes Qt hide the tooltip once the pointer leaves that cell.
  QToolTip::showText(help->globalPos(), sortToolTip_.arg(columns_[size_t(column)].title), viewport(),
                     headerCellRect(column));
  return true;
}

void PaintedList::scrollSideways(int delta) {
  QScrollBar* bar = horizontalScrollBar();
  bar->setValue(std::clamp(bar->value() + delta, bar->minimum(), bar->maximum()));
}

}  // namespace qor::ui
