/*
 * Draws the month grid: a strip of weekday names and a canvas of day cells, tall with event chips
 * or compact with dots. rebuild() pulls month and events from the MonthlyGrid into cells_ and
 * byDate_, sets the height and then asks for a new layout. After that, layoutItems() describes the
 * touchable areas while paintEvent() draws the pixels. The two run separately but share cellRect()
 * and repeat the same offsets for chips and dots, so a change of spacing in one has to be made in
 * the other as well.
 */
#include "app/features/calendar/views/month_grid_canvas.h"

#include "app/core/calendar/views/calendar_event_color.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/measure_size.h"
#include "app/features/calendar/views/event_card.h"
#include "app/features/calendar/views/grid_hours.h"
#include "app/features/calendar/views/month_grid_model.h"
#include "app/features/calendar/views/monthly_grid.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>

#include <cmath>

namespace qor {

namespace {

constexpr int kGap = 1;
// Caps both the chips of a full cell and the dots of a compact one; events beyond it are summed up
// as "+N".
constexpr int kChips = 3;
constexpr qreal kCellPad = 4;
constexpr qreal kChipPadX = 5;
constexpr qreal kChipPadY = 2;
constexpr qreal kDot = 6;

QFont weekdayFont() {
  QFont font = QorType::font(12, 700);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  return font;
}

QFont dayNumberFont(bool today) {
  return QorType::font(14, today ? 800 : 600);
}

qreal lineOf(const QFont& font) {
  return QFontMetricsF(font).height();
}

// Two text lines plus padding above and below. The fonts are measured at each call, so the chip
// grows with them; layout and painting both use this height to step from chip to chip.
qreal chipHeight() {
  return kChipPadY * 2 + lineOf(EventCard::titleFont()) + lineOf(EventCard::lineFont());
}

// Draws one line, cut with an ellipsis to fit the rectangle. Callers subtract padding from the
// cell width, which can go below zero in a very narrow cell, hence the clamp to 0.
void elide(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
           Qt::Alignment align = Qt::AlignLeft) {
  p.setFont(font);
  p.setPen(color);
  p.drawText(rect, align | Qt::AlignVCenter | Qt::TextSingleLine,
             QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max<qreal>(0, rect.width())));
}

}  // namespace

MonthDayNames::MonthDayNames(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("month-day-names"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MonthDayNames::sizeHint() const {
  return {7 * 40, int(std::ceil(lineOf(weekdayFont()))) + 16};
}

void MonthDayNames::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::surface());
  p.fillRect(QRect(0, height() - 1, width(), 1), QorColors::border());
  p.setFont(weekdayFont());
  p.setPen(QorColors::textMuted());
  // Seven columns have six gaps between them: at 706 px, (706 - 6) / 7 gives 100 px columns
  // starting at 0, 101, 202 and so on. cellRect() uses the same formula, which keeps the names
  // over their cells as long as both widgets are equally wide.
  const qreal w = (width() - 6.0 * kGap) / 7.0;
  for (int i = 0; i < 7; ++i) {
    const QRectF column(i * (w + kGap), 0, w, height() - 1);
    p.drawText(column, Qt::AlignCenter | Qt::TextSingleLine, weekdayAbbreviation(i + 1).toUpper());
  }
}

MonthGridCanvas::MonthGridCanvas(MonthlyGrid* grid) : GridCanvas(grid), grid_(grid) {
  setObjectName(QStringLiteral("monthly-grid-canvas"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int MonthGridCanvas::compactRowHeight() {
  const double scale = qorTextScale();
  // At text scale 1 this is 16.8 + 14.4 + 25 = 56.2, rounded up to 57. The floor of 44 takes over
  // once the scale drops to about 0.6.
  return std::max(44, int(std::ceil(1.2 * 14 * scale + 1.2 * 12 * scale + 25)));
}

void MonthGridCanvas::rebuild() {
  // The cells come first because rowCount(), and with it either height below, is derived from
  // them.
  cells_ = monthCells(grid_->year(), grid_->month());
  byDate_ = monthEventsByDate(grid_->events());
  if (grid_->compact()) {
    // Rows plus the gaps between them: five rows of 57 px give 285 + 4 = 289. With no cells, as
    // for an invalid month, the max() keeps the gap term from going negative.
    const int h = rowCount() * compactRowHeight() + std::max(0, rowCount() - 1) * kGap;
    if (minimumHeight() != h) setFixedHeight(h);
  } else {
    fitHeight();
  }
  relayout();
}

// Setting the height from inside resizeEvent() brings on another resize. The comparison ends that
// loop: the width is unchanged the second time, so the height already matches.
void MonthGridCanvas::fitHeight() {
  const int h = heightForWidth(width());
  if (width() > 0 && minimumHeight() != h) setFixedHeight(h);
}

void MonthGridCanvas::resizeEvent(QResizeEvent* event) {
  // A compact row's height does not depend on the width, so rebuild() alone sets it there.
  if (!grid_->compact()) fitHeight();
  GridCanvas::resizeEvent(event);
}

qreal MonthGridCanvas::cellHeight(int width) const {
  if (grid_->compact()) return compactRowHeight();
  const qreal w = (width - 6.0 * kGap) / 7.0;
  // A fixed ratio of width to height: a 100 px wide cell is about 182 px tall.
  return w / 0.55;
}

int MonthGridCanvas::heightForWidth(int width) const {
  // Counting at least four rows gives a usable height even while cells_ is empty. For example, 706
  // px and five rows make 5 * 181.8 + 4, rounded up to 914.
  const int rows = std::max(4, rowCount());
  return int(std::ceil(rows * cellHeight(width) + (rows - 1) * kGap));
}

QSize MonthGridCanvas::sizeHint() const {
  const int w = 7 * 120;
  return {w, grid_->compact() ? minimumHeight() : heightForWidth(w)};
}

// Rounds the edges of a cell, not its size, so rounding errors don't add up along a row. At 700 px
// a column is 99.14 px wide: column 1 runs from 100 to 199 and column 3 from 300 to 400, so widths
// differ by a pixel while the gaps stay at 1 px and the last column ends at 700.
QRect MonthGridCanvas::cellRect(int index) const {
  const qreal w = (width() - 6.0 * kGap) / 7.0;
  const qreal h = cellHeight(width());
  const int col = index % 7;
  const int row = index / 7;
  const int left = int(std::round(col * (w + kGap)));
  const int right = int(std::round(col * (w + kGap) + w));
  const int top = int(std::round(row * (h + kGap)));
  const int bottom = int(std::round(row * (h + kGap) + h));
  return QRect(left, top, right - left, bottom - top);
}

// Builds one item per cell, followed by the items of its dots or chips. Positions are worked out
// again from cellRect() on each run, so nothing here is kept between layouts.
std::vector<GridItem> MonthGridCanvas::layoutItems() {
  std::vector<GridItem> items;
  const QDate today = gridToday();
  const bool compact = grid_->compact();
  const CalendarGridHandlers& handlers = grid_->handlers();
  for (int i = 0; i < cells_.size(); ++i) {
    const QDate date = cells_[i];
    const QRect cell = cellRect(i);
    const QList<CalendarEvent> events = byDate_.value(date);
    GridItem item;
    item.key = MonthlyGrid::cellKey(date);
    item.rect = cell;
    // The label counts the day's full list, not just the events that fit as chips or dots.
    item.label = monthCellLabel(date, int(events.size()), date == today);
    if (compact) {
      item.selectable = true;
      item.selected = date == grid_->selectedDate();
      // The tap handler holds a guarded pointer, so it does nothing if it runs after the grid is
      // gone. selectDate() in turn rebuilds this canvas.
      QPointer<MonthlyGrid> grid(grid_);
      item.onTap = [grid, date] {
        if (grid) grid->selectDate(date);
      };
    } else if (handlers.onDayTap) {
      item.onTap = [onDayTap = handlers.onDayTap, date] { onDayTap(date); };
    }
    items.push_back(item);

    if (compact) {
      const int dots = std::min<int>(kChips, int(events.size()));
      const qreal numberH = 1.2 * 14;
      // Three dots take 18 px plus two 3 px gaps, 24 in all; a single dot takes 6, and an empty
      // day 0.
      const qreal rowW = dots * kDot + std::max(0, dots - 1) * 3;
      // QRect::center() works in whole pixels with right() one less than left plus width. The
      // extra half pixel brings it to within half a pixel of the QRectF centre used in
      // paintCompactCell(): a 99 px cell at 0 gives 49 + 0.5 = 49.5.
      qreal x = cell.center().x() - rowW / 2 + 0.5;
      const qreal y = cell.top() + kCellPad + numberH + 4;
      for (int d = 0; d < dots; ++d) {
        GridItem dot;
        dot.key = QStringLiteral("dot-") + events[d].id;
        dot.group = QStringLiteral("month-dot");
        dot.rect = QRectF(x, y, kDot, kDot).toAlignedRect();
        items.push_back(dot);
        x += kDot + 3;
      }
      continue;
    }
    const qreal numberH = lineOf(dayNumberFont(false));
    qreal y = cell.top() + kCellPad + numberH + 3;
    for (int c = 0; c < std::min<int>(kChips, int(events.size())); ++c) {
      const CalendarEvent& event = events[c];
      GridItem chip;
      chip.key = QStringLiteral("month-chip-") + event.id;
      // Cut to the cell, as the painter's clip does, so a chip that runs past the bottom edge
      // can't be hit in the row below.
      chip.rect = QRectF(cell.left() + kCellPad, y, cell.width() - 2 * kCellPad, chipHeight()).toAlignedRect()
                      .intersected(cell);
      chip.label = event.title;
      // The event is copied into the handler because the reference points into a list that ends
      // with this pass of the loop.
      if (handlers.onEventTap) chip.onTap = [onEventTap = handlers.onEventTap, event] { onEventTap(event); };
      items.push_back(chip);
      y += chipHeight() + 2;
    }
  }
  return items;
}

void MonthGridCanvas::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.setClipRect(event->rect());
  p.setRenderHint(QPainter::Antialiasing);
  const QDate today = gridToday();
  for (int i = 0; i < cells_.size(); ++i) {
    // Skips cells outside the area to be redrawn, which saves their text measuring and lookups.
    if (!cellRect(i).intersects(event->rect())) continue;
    if (grid_->compact())
      paintCompactCell(p, i, today);
    else
      paintFullCell(p, i, today);
  }
  // Drawn last so that later cells can't paint over the ring.
  paintFocusRing(p);
}

void MonthGridCanvas::paintFullCell(QPainter& p, int index, const QDate& today) const {
  const QDate date = cells_[index];
  const QRectF cell = cellRect(index);
  // Comparing the month number is enough, since the cells reach no further than the months just
  // before and after.
  const bool inMonth = date.month() == grid_->month();
  const bool isToday = date == today;
  p.save();
  p.fillRect(cell, inMonth ? QorColors::surface() : QorColors::background());
  const qreal borderW = isToday ? 1.5 : 0.5;
  p.setPen(QPen(isToday ? gridFaded(QorColors::accent(), 0.6) : gridFaded(QorColors::border(), 0.15), borderW));
  p.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so the frame moves in by half its width: 0.75 px for today's 1.5
  // px line. Otherwise half the line would fall outside the cell.
  p.drawRect(cell.adjusted(borderW / 2, borderW / 2, -borderW / 2, -borderW / 2));
  // Intersecting keeps the clip set in paintEvent(). Clip and opacity come after background and
  // frame, so in days of other months just the number and the events fade; restore() undoes both
  // for the next cell.
  p.setClipRect(cell, Qt::IntersectClip);
  if (!inMonth) p.setOpacity(0.45);

  const QFont number = dayNumberFont(isToday);
  const qreal numberH = lineOf(number);
  p.setFont(number);
  p.setPen(isToday ? QorColors::accent() : QorColors::textPrimary());
  drawTabularText(p, QRectF(cell.left() + kCellPad + 2, cell.top() + kCellPad, cell.width(), numberH),
                  Qt::AlignLeft | Qt::AlignTop, QString::number(date.day()));
  const QList<CalendarEvent> events = byDate_.value(date);
  qreal y = cell.top() + kCellPad + numberH + 3;
  const qreal titleH = lineOf(EventCard::titleFont());
  const qreal lineH = lineOf(EventCard::lineFont());
  for (int c = 0; c < std::min<int>(kChips, int(events.size())); ++c) {
    const CalendarEvent& event = events[c];
    const QColor color = calendarEventColor(event);
    const QRectF chip(cell.left() + kCellPad, y, cell.width() - 2 * kCellPad, chipHeight());
    paintGridBox(p, chip, 3, gridFaded(color, 0.2), color);
    const QRectF text = chip.adjusted(kChipPadX, kChipPadY, -3, -kChipPadY);
    elide(p, QRectF(text.left(), text.top(), text.width(), titleH), monthEventLabel(event), EventCard::titleFont(),
          color);
    elide(p, QRectF(text.left(), text.top() + titleH, text.width(), lineH), monthEventTime(event),
          EventCard::lineFont(), gridFaded(color, 0.7));
    y += chipHeight() + 2;
  }
  // With five events, three chips are drawn and y stands below the third, where "+2 more" goes.
  // The cell's clip cuts it off if there is no room.
  if (events.size() > kChips)
    elide(p, QRectF(cell.left() + kCellPad + 2, y, cell.width() - 2 * kCellPad, lineH),
          QStringLiteral("+%1 more").arg(events.size() - kChips), EventCard::lineFont(), QorColors::textMuted());
  p.restore();
}

void MonthGridCanvas::paintCompactCell(QPainter& p, int index, const QDate& today) const {
  const QDate date = cells_[index];
  const QRectF cell = cellRect(index);
  const bool inMonth = date.month() == grid_->month();
  const bool isToday = date == today;
  const bool selected = date == grid_->selectedDate();
  const QColor accent = QorColors::accent();
  p.save();
  QColor background = inMonth ? QorColors::surface() : QorColors::background();
  // A selected day gets the same tint on the surface colour whether or not it lies in the month.
  if (selected) background = QorColors::laidOver(gridFaded(accent, 0.15), QorColors::surface());
  p.fillRect(cell, background);
  qreal borderW = 0.5;
  QColor border = gridFaded(QorColors::border(), 0.15);
  // Selection wins over today for the frame; today's number keeps the accent colour either way, so
  // both can be seen on one cell.
  if (selected) {
    borderW = 1.5;
    border = gridFaded(accent, 0.9);
  } else if (isToday) {
    borderW = 1.5;
    border = gridFaded(accent, 0.6);
  }
  p.setPen(QPen(border, borderW));
  p.setBrush(Qt::NoBrush);
  p.drawRect(cell.adjusted(borderW / 2, borderW / 2, -borderW / 2, -borderW / 2));
  p.setClipRect(cell, Qt::IntersectClip);
  if (!inMonth) p.setOpacity(0.45);

  // The same number height and spacing as in layoutItems(), so the dots land on the rectangles of
  // their items.
  const qreal numberH = 1.2 * 14;
  p.setFont(dayNumberFont(isToday));
  p.setPen(isToday ? accent : QorColors::textPrimary());
  drawTabularText(p, QRectF(cell.left(), cell.top() + kCellPad, cell.width(), numberH), Qt::AlignHCenter | Qt::AlignVCenter,
                  QString::number(date.day()));
  const QList<CalendarEvent> events = byDate_.value(date);
  const int dots = std::min<int>(kChips, int(events.size()));
  const qreal rowW = dots * kDot + std::max(0, dots - 1) * 3;
  qreal x = cell.center().x() - rowW / 2;
  const qreal y = cell.top() + kCellPad + numberH + 4;
  p.setPen(Qt::NoPen);
  for (int d = 0; d < dots; ++d) {
    p.setBrush(calendarEventColor(events[d]));
    p.drawEllipse(QRectF(x, y, kDot, kDot));
    x += kDot + 3;
  }
  if (events.size() > kChips)
    elide(p, QRectF(cell.left() + 2, y + kDot + 1, cell.width() - 4, lineOf(EventCard::lineFont())),
          QStringLiteral("+%1").arg(events.size() - kChips), EventCard::lineFont(), QorColors::textMuted(),
          Qt::AlignHCenter);
  p.restore();
}

}  // namespace qor
