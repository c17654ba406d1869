/*
 * Lays out and paints one day as hour rows that grow to hold their event cards, and turns pointer
 * drags into an hour selection. measureRows groups the day's events by local start hour and stacks
 * the rows; layoutItems turns those rows into tappable areas and records the card rectangles that
 * paintEvent draws. Rows and cards refer to events by index into the grid's list, so a replaced
 * list needs rebuild() before the next paint. A running drag feeds back into the layout: the hours
 * it covers lose their cards and shrink to the minimum height.
 */
#include "app/features/calendar/views/day_grid_canvas.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/calendar/views/daily_grid.h"
#include "app/features/calendar/views/event_card.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace qor {

namespace {

// Space kept between a row's edges and its cards on all four sides; it enters the row height
// twice, for top and bottom.
constexpr int kAreaPad = 4;

}  // namespace

DayGridCanvas::DayGridCanvas(DailyGrid* grid) : GridCanvas(grid), grid_(grid) {
  setObjectName(QStringLiteral("daily-grid-canvas"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Fills hours_, rows_ and height_ from scratch, so it can be called again at any time; row tops
// are running sums, which leaves no gap between rows.
void DayGridCanvas::measureRows() {
  // The day's events only decide the hour range.
  QList<CalendarEvent> onDate;
  std::vector<int> indices;
  for (int i = 0; i < grid_->events_.size(); ++i) {
    if (gridLocalDate(grid_->events_[i]) != grid_->date_) continue;
    onDate << grid_->events_[i];
    indices.push_back(i);
  }
  // The range must contain the local start hour of each event passed in, because the grouping
  // below subtracts hours_.first and indexes without a bounds check. With first = 8, an event at
  // 10 lands in rows_[2].
  hours_ = gridHourRange(onDate);
  rows_.assign(size_t(hours_.rows()), Row());
  for (int r = 0; r < hours_.rows(); ++r) rows_[size_t(r)].hour = hours_.first + r;
  for (int i : indices) rows_[size_t(gridLocalHour(grid_->events_[i]) - hours_.first)].events.push_back(i);
  int top = 0;
  for (Row& row : rows_) {
    qreal content = 0;
    // The same test skips the cards in layoutItems; if the two differed, cards would be laid into
    // a row not measured for them.
    if (!drag_.covers(row.hour))
      for (int i : row.events) content += EventCard::height(grid_->events_[i]);
    row.top = top;
    // Cards adding up to 77.5 px give 78 + 8 = 86; a single 40 px card gives 48 and is raised to
    // 72.
    row.height = std::max(DailyGrid::kMinRowHeight, int(std::ceil(content)) + 2 * kAreaPad);
    top += row.height;
  }
  height_ = top;
}

void DayGridCanvas::rebuild() {
  measureRows();
  // setFixedHeight sets the minimum height too, so this comparison skips a resize when the total
  // has not changed.
  if (minimumHeight() != height_) setFixedHeight(height_);
  relayout();
}

QSize DayGridCanvas::sizeHint() const {
  return {400, height_};
}

QRect DayGridCanvas::rowRect(int hour) const {
  for (const Row& row : rows_)
    if (row.hour == hour) return QRect(0, row.top, width(), row.height);
  return {};
}

// Clamps to the shown range. With row 8 at 0 to 71 and row 9 at 72 to 157, y = 100 gives 9, y = -5
// gives 8 and y = 400 gives 9, so a drag past the edge still ends on a real hour.
int DayGridCanvas::hourAt(int y) const {
  // The pointer and the rows are both on the canvas, so scrolling moves neither against the other.
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    if (row.height <= 0) continue;
    if (y < row.top) return i == 0 ? hours_.first : row.hour - 1;
    if (y < row.top + row.height) return row.hour;
  }
  return hours_.end - 1;
}

// Measures again because the drag may have changed since the last layout. Each hour's slot goes
// into the list before the cards lying on it.
std::vector<GridItem> DayGridCanvas::layoutItems() {
  measureRows();
  if (minimumHeight() != height_) setFixedHeight(height_);
  cards_.clear();
  const CalendarGridHandlers& handlers = grid_->handlers_;
  const QDate date = grid_->date_;
  std::vector<GridItem> items;
  for (const Row& row : rows_) {
    const QRect area(DailyGrid::kHourLabelWidth, row.top, std::max(0, width() - DailyGrid::kHourLabelWidth),
                     row.height);
    GridItem slot;
    slot.key = DailyGrid::hourKey(row.hour);
    slot.rect = area;
    slot.dragSurface = true;
    slot.hour = row.hour;
    // Without a handler onTap stays empty. The callback copies the handler, date and hour, so it
    // does not reach back into the canvas.
    if (handlers.onSlotTap)
      slot.onTap = [onSlotTap = handlers.onSlotTap, date, hour = row.hour] { onSlotTap(date, hour); };
    items.push_back(slot);
    if (drag_.covers(row.hour)) continue;
    qreal y = area.top() + kAreaPad;
    for (int i : row.events) {
      const CalendarEvent& event = grid_->events_[i];
      const qreal h = EventCard::height(event);
      const QRectF rect(area.left() + kAreaPad, y, area.width() - 2 * kAreaPad, h);
      // Painting uses the exact fractional rectangle, while the item gets whole pixels cut to the
      // row so that a card's area cannot spill into the next hour.
      cards_.push_back({rect, i});
      GridItem card;
      card.key = EventCard::key(event);
      card.rect = rect.toAlignedRect().intersected(area);
      card.label = event.title;
      // The event is captured by value, so the callback stays valid after the grid's list is
      // replaced.
      if (handlers.onEventTap) card.onTap = [onEventTap = handlers.onEventTap, event] { onEventTap(event); };
      items.push_back(card);
      y += h;
    }
  }
  return items;
}

// Both ends start on the pressed hour, so the selection covers one hour before the pointer moves.
void DayGridCanvas::dragStarted(const GridItem& slot) {
  drag_.startHour = slot.hour;
  drag_.endHour = slot.hour;
  relayout();
}

void DayGridCanvas::dragMoved(const QPoint& pos) {
  if (!drag_.running()) return;
  const int hour = hourAt(pos.y());
  // Moves within the same hour change nothing visible, so they skip the relayout.
  if (hour == drag_.endHour) return;
  drag_.endHour = hour;
  relayout();
}

void DayGridCanvas::dragEnded() {
  if (!drag_.running()) return;
  // The copy keeps the selection for the handlers after clear(), and the relayout runs without the
  // drag before they are called.
  GridDrag ending = drag_;
  drag_.clear();
  relayout();
  finishGridDrag(ending, grid_->date_, grid_->handlers_);
}

void DayGridCanvas::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.setClipRect(event->rect());
  const QColor accent = QorColors::accent();
  const QColor border = QorColors::border();
  const QFont label = QorType::font(12, 400);
  for (const Row& row : rows_) {
    p.setFont(label);
    p.setPen(QorColors::textMuted());
    drawTabularText(p, QRectF(0, row.top + 4, DailyGrid::kHourLabelWidth - 8, row.height - 4),
                    Qt::AlignRight | Qt::AlignTop, gridHourLabel(row.hour));
    const QRect area(DailyGrid::kHourLabelWidth, row.top, width() - DailyGrid::kHourLabelWidth, row.height);
    if (drag_.covers(row.hour)) p.fillRect(area, gridFaded(accent, 0.15));
    p.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), gridFaded(border, 0.3));
  }
  // Drawn after all rows, so that no row tint or separator covers a card.
  for (const Card& card : cards_) EventCard::paint(p, card.rect, grid_->events_[card.event]);

  if (drag_.running()) {
    // The time label goes into the first selected row, whose cards are left out during the drag.
    const int a = drag_.selectionStart();
    const QRect row = rowRect(a);
    const QFont font = QorType::font(12, 700);
    const qreal lineH = QFontMetricsF(font).height();
    const QRectF inner = QRectF(row.adjusted(DailyGrid::kHourLabelWidth, 0, 0, 0))
                             .adjusted(kAreaPad, kAreaPad, -kAreaPad, -kAreaPad);
    const QRectF box(inner.left(), inner.top(), inner.width(), lineH + 6);
    paintGridBox(p, box, 4, gridFaded(accent, 0.2), accent);
    p.setFont(font);
    p.setPen(accent);
    // The 12 px are the 6 px insets on both sides of the text below; change them together.
    const QString text = QFontMetricsF(font).elidedText(gridDragLabel(a, drag_.selectionEnd(), true), Qt::ElideRight,
                                                        box.width() - 12);
    drawTabularText(p, box.adjusted(6, 3, -6, -3), Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  paintFocusRing(p);
}

}  // namespace qor
