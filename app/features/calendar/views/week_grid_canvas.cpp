/*
 * Lays out and paints a week as hour rows by seven day columns, and turns a vertical drag into a
 * selection of hours. layoutItems sorts the grid's events into slots and fills the tap areas
 * together with the cards and "+N more" lines that paintEvent later draws, so what is seen and
 * what is tapped come from the same rectangles. Cards hold indexes into the grid's event list,
 * which is why rebuild has to follow a change of that list before the next paint. The drag hooks
 * change only the drag state and ask for a new layout. The header keeps no geometry of its own and
 * takes its columns from the canvas.
 */
#include "app/features/calendar/views/week_grid_canvas.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/features/calendar/views/event_card.h"
#include "app/features/calendar/views/weekly_grid.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <QStringList>

#include <cmath>

namespace qor {

namespace {

// Pixels kept free on each side of a slot, so its lines stay visible around a card: a 60 px row
// leaves 56 px.
constexpr int kSlotPad = 2;

// Layout measures with this font and paintEvent draws with it; if the two differed, the space
// reserved for "+N more" would no longer fit the text.
QFont moreFont() {
  return QorType::font(12, 700);
}

qreal moreHeight() {
  return QFontMetricsF(moreFont()).height();
}

}  // namespace

WeekGridCanvas::WeekGridCanvas(WeeklyGrid* grid) : GridCanvas(grid), grid_(grid) {
  setObjectName(QStringLiteral("weekly-grid-canvas"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WeekGridCanvas::rebuild() {
  hours_ = gridHourRange(grid_->events_);
  const int height = hours_.rows() * WeeklyGrid::kRowHeight;
  // setFixedHeight sets the minimum height too, so this compares with the height fixed last time
  // and leaves the widget's size alone when the row count is the same.
  if (minimumHeight() != height) setFixedHeight(height);
  relayout();
}

QSize WeekGridCanvas::sizeHint() const {
  return {7 * 80 + WeeklyGrid::kHourLabelWidth, hours_.rows() * WeeklyGrid::kRowHeight};
}

// A widget narrower than the hour labels gives columns of width 0, not negative ones.
qreal WeekGridCanvas::columnWidth() const {
  return std::max<qreal>(0, width() - WeeklyGrid::kHourLabelWidth) / 7.0;
}

// Both edges are rounded from the same formula, so a column ends exactly where the next begins,
// with no gap or overlap. With 705 px for the days a column is 100.71 px: day 0 spans 0 to 101,
// day 1 101 to 201 and day 2 201 to 302, each shifted by the label width. The hour is not clamped;
// one before the range gives a rectangle above the canvas.
QRect WeekGridCanvas::slotRect(int day, int hour) const {
  const qreal w = columnWidth();
  const int left = WeeklyGrid::kHourLabelWidth + int(std::round(day * w));
  const int right = WeeklyGrid::kHourLabelWidth + int(std::round((day + 1) * w));
  const int top = (hour - hours_.first) * WeeklyGrid::kRowHeight;
  return QRect(left, top, right - left, WeeklyGrid::kRowHeight);
}

int WeekGridCanvas::yToHour(int y) const {
  // y is on the canvas, the scrolled content itself, whose top is the
  // first hour row: the scroll offset is in it and the header is not.
  const int hour = hours_.first + int(std::floor(double(y) / WeeklyGrid::kRowHeight));
  // A drag may leave the canvas. With hours 6 to 22, y = -5 floors to row -1, hour 5, and is held
  // to 6; a y far below the last row gives 21. The range must hold at least one hour, or the
  // clamp's bounds would cross.
  return std::clamp(hour, hours_.first, hours_.end - 1);
}

std::vector<GridItem> WeekGridCanvas::layoutItems() {
  // The slot index below is the event's hour minus hours_.first, without a bounds check, so the
  // range has to be taken from this same list of events.
  hours_ = gridHourRange(grid_->events_);
  cards_.clear();
  mores_.clear();
  const QDate start = grid_->weekStart_;
  const CalendarGridHandlers& handlers = grid_->handlers_;

  // The week's events by day offset and start hour, in the order given.
  std::vector<std::vector<std::vector<int>>> bySlot(7, std::vector<std::vector<int>>(size_t(hours_.rows())));
  for (int i = 0; i < grid_->events_.size(); ++i) {
    const CalendarEvent& event = grid_->events_[i];
    // Calendar days between the local dates, so a change of clock within
    // the week keeps every event in its own day's column.
    const qint64 offset = start.daysTo(gridLocalDate(event));
    // Events of other weeks may be in the list: one on the day before weekStart_ has offset -1 and
    // gets no slot.
    if (offset < 0 || offset > 6) continue;
    bySlot[size_t(offset)][size_t(gridLocalHour(event) - hours_.first)].push_back(i);
  }

  std::vector<GridItem> items;
  for (int day = 0; day < 7; ++day) {
    const QDate date = start.addDays(day);
    for (int hour = hours_.first; hour < hours_.end; ++hour) {
      const QRect slot = slotRect(day, hour);
      GridItem area;
      area.key = WeeklyGrid::slotKey(date, hour);
      area.rect = slot;
      area.dragSurface = true;
      area.day = day;
      area.hour = hour;
      // The handler and the slot's date and hour are copied into the closure, so it refers to
      // nothing in this loop. Without a handler onTap stays empty.
      if (handlers.onSlotTap) area.onTap = [onSlotTap = handlers.onSlotTap, date, hour] { onSlotTap(date, hour); };
      items.push_back(area);
      // Under a running drag only the slot itself remains: its card and "+N more" line are left
      // out to make way for the tint and the preview. With no drag, the empty day equals no
      // column.
      if (drag_.day == day && drag_.covers(hour)) continue;

      const std::vector<int>& here = bySlot[size_t(day)][size_t(hour - hours_.first)];
      if (here.empty()) continue;
      const QRectF inner = QRectF(slot).adjusted(kSlotPad, kSlotPad, -kSlotPad, -kSlotPad);
      const CalendarEvent& first = grid_->events_[here.front()];
      // With two or more events the card gives up the height of the "+N more" line. If that line
      // is 15 px high, the card gets at most 41 of the 56 px; a lone event may use all 56.
      const qreal room = here.size() > 1 ? inner.height() - moreHeight() : inner.height();
      const QRectF cardRect(inner.left(), inner.top(), inner.width(), std::min(room, EventCard::height(first)));
      cards_.push_back({cardRect, here.front()});
      GridItem card;
      card.key = EventCard::key(first);
      // toAlignedRect rounds outwards, so the result is cut back to the slot and a tap area cannot
      // reach into a neighbour.
      card.rect = cardRect.toAlignedRect().intersected(slot);
      card.label = first.title;
      // The closure holds a copy of the event, since the reference points into a list that
      // setEvents replaces.
      if (handlers.onEventTap) card.onTap = [onEventTap = handlers.onEventTap, first] { onEventTap(first); };
      items.push_back(card);
      if (here.size() < 2) continue;

      const QRectF moreRect(inner.left(), inner.top() + room, inner.width(), moreHeight());
      // The painted count leaves out the event shown as a card, the label does not: three events
      // give "+2 more" and "Show all 3 events of this day".
      const int others = int(here.size()) - 1;
      mores_.push_back({moreRect, others});
      GridItem more;
      more.key = WeeklyGrid::moreKey(date, hour);
      more.rect = moreRect.toAlignedRect().intersected(slot);
      more.label = QStringLiteral("Show all %1 events of this day").arg(here.size());
      if (handlers.onDayTap) more.onTap = [onDayTap = handlers.onDayTap, date] { onDayTap(date); };
      items.push_back(more);
    }
  }
  // The header draws over this canvas's columns, so it is repainted whenever they are laid out. It
  // is still null while the grid's constructor is creating the canvas.
  if (grid_->header_) grid_->header_->update();
  return items;
}

// A drag begins as a selection of one hour. startHour then stays as the anchor while endHour
// follows the pointer, and may come to lie above it.
void WeekGridCanvas::dragStarted(const GridItem& slot) {
  drag_.day = slot.day;
  drag_.startHour = slot.hour;
  drag_.endHour = slot.hour;
  relayout();
}

void WeekGridCanvas::dragMoved(const QPoint& pos) {
  if (!drag_.running()) return;
  // Sideways movement is ignored: the drag stays in the day where it started.
  const int hour = yToHour(pos.y());
  if (hour == drag_.endHour) return;
  drag_.endHour = hour;
  relayout();
}

// The date is worked out and the drag copied before the state is cleared. The handlers run last,
// when the canvas is already out of the drag and laid out again.
void WeekGridCanvas::dragEnded() {
  if (!drag_.running()) return;
  const QDate date = grid_->weekStart_.addDays(drag_.day.value_or(0));
  GridDrag ending = drag_;
  drag_.clear();
  relayout();
  finishGridDrag(ending, date, grid_->handlers_);
}

void WeekGridCanvas::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.setClipRect(event->rect());
  const QDate today = gridToday();
  const QColor accent = QorColors::accent();
  const QColor border = QorColors::border();

  // The hour rows.
  const QFont label = QorType::font(12, 400);
  for (int hour = hours_.first; hour < hours_.end; ++hour) {
    const int top = (hour - hours_.first) * WeeklyGrid::kRowHeight;
    p.setFont(label);
    p.setPen(QorColors::textMuted());
    drawTabularText(p, QRectF(0, top + 4, WeeklyGrid::kHourLabelWidth - 8, WeeklyGrid::kRowHeight - 4),
                    Qt::AlignRight | Qt::AlignTop, gridHourLabel(hour));
    for (int day = 0; day < 7; ++day) {
      const QRect slot = slotRect(day, hour);
      // The drag's tint takes precedence over today's, so the two are not laid over each other.
      if (drag_.day == day && drag_.covers(hour))
        p.fillRect(slot, gridFaded(accent, 0.15));
      else if (grid_->weekStart_.addDays(day) == today)
        p.fillRect(slot, gridFaded(accent, 0.04));
      // QRect's bottom and right are the last pixels inside, so both lines lie within their own
      // slot: a row from 0 with height 60 draws its line at 59.
      p.fillRect(QRect(slot.left(), slot.bottom(), slot.width(), 1), gridFaded(border, 0.3));
      if (day < 6) p.fillRect(QRect(slot.right(), slot.top(), 1, slot.height()), gridFaded(border, 0.15));
    }
  }

  for (const Card& card : cards_) EventCard::paint(p, card.rect, grid_->events_[card.event]);
  p.setFont(moreFont());
  p.setPen(QorColors::textMuted());
  for (const More& more : mores_)
    p.drawText(more.rect, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("+%1 more").arg(more.count));

  // The preview of a running drag, in the selection's first hour.
  if (drag_.running()) {
    const int a = drag_.selectionStart();
    const int b = drag_.selectionEnd();
    const QRectF slot = QRectF(slotRect(*drag_.day, a)).adjusted(kSlotPad, kSlotPad, -kSlotPad, -kSlotPad);
    QFont font = QorType::font(12, 700);
    const QString text = gridDragLabel(a, b, false);
    const qreal lineH = QFontMetricsF(font).height();
    // The box holds two lines of text and 4 px of padding, however many hours are selected, and is
    // no higher than the slot.
    const QRectF box(slot.left(), slot.top(), slot.width(), std::min(slot.height(), 2 * lineH + 4));
    p.save();
    // IntersectClip narrows the clip of the paint event; replacing it would let the preview draw
    // outside the region being repainted. The restore below lifts it again before the focus ring
    // is drawn.
    p.setClipRect(slot, Qt::IntersectClip);
    paintGridBox(p, box, 4, gridFaded(accent, 0.2), accent);
    p.setFont(font);
    p.setPen(accent);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const qreal textW = box.width() - 8;
    for (int i = 0; i < lines.size(); ++i) {
      const QString shown = QFontMetricsF(font).elidedText(lines[i], Qt::ElideRight, textW);
      drawTabularText(p, QRectF(box.left() + 4, box.top() + 2 + i * lineH, textW, lineH),
                      Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    p.restore();
  }
  paintFocusRing(p);
}

WeekGridHeader::WeekGridHeader(WeeklyGrid* grid, WeekGridCanvas* canvas) : QWidget(grid), grid_(grid), canvas_(canvas) {
  setObjectName(QStringLiteral("weekly-grid-header"));
  setFixedHeight(WeeklyGrid::kHeaderHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WeekGridHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QDate today = gridToday();
  const QColor accent = QorColors::accent();
  const QColor border = QorColors::border();
  const QColor surface = QorColors::surface();
  p.fillRect(rect(), surface);
  // The header of weekdays.
  QFont weekday = QorType::font(12, 700);
  weekday.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  const QFont dayNumber = QorType::font(14, 800);
  const qreal weekdayH = QFontMetricsF(weekday).height();
  const qreal dayH = QFontMetricsF(dayNumber).height();
  for (int day = 0; day < 7; ++day) {
    const QDate date = grid_->weekStart_.addDays(day);
    // The columns of the canvas below, wherever the scroll bar leaves it.
    const QRect column = canvas_->slotRect(day, canvas_->hours().first);
    const QRect head(column.left(), 0, column.width(), WeeklyGrid::kHeaderHeight);
    const bool isToday = date == today;
    p.fillRect(head, isToday ? QorColors::laidOver(gridFaded(accent, 0.12), surface) : surface);
    p.setFont(weekday);
    p.setPen(isToday ? accent : QorColors::textMuted());
    const qreal top = (WeeklyGrid::kHeaderHeight - weekdayH - 2 - dayH) / 2;
    drawTabularText(p, QRectF(head.left(), top, head.width(), weekdayH), Qt::AlignHCenter | Qt::AlignTop,
                    weekdayAbbreviation(date.dayOfWeek()).toUpper());
    p.setFont(dayNumber);
    p.setPen(isToday ? accent : QorColors::textPrimary());
    drawTabularText(p, QRectF(head.left(), top + weekdayH + 2, head.width(), dayH), Qt::AlignHCenter | Qt::AlignTop,
                    QString::number(date.day()));
  }
  p.fillRect(QRect(0, WeeklyGrid::kHeaderHeight - 1, width(), 1), border);

}

}  // namespace qor
