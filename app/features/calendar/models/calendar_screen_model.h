#pragma once

#include "app/core/calendar/calendar_service.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace qor {

// The calendar's views, in the order of the view toggle.
enum class CalendarView { daily, weekly, monthly, season };

inline constexpr CalendarView kCalendarViews[] = {CalendarView::daily, CalendarView::weekly, CalendarView::monthly,
                                                  CalendarView::season};

// "Daily", "Weekly", "Monthly", "Season".
QString calendarViewLabel(CalendarView view);

// The Monday of the week of `day` (Monday is the first day of the week).
QDate calendarMondayOf(QDate day);

// The half-open range of days [first, end) a view shows for its anchor; the
// season view asks for the week (its own body reads its data).
std::pair<QDate, QDate> calendarRangeFor(CalendarView view, QDate anchor);

// The local midnight that starts `day`; across a change of clock the first
// valid time of that day.
QDateTime calendarDayStart(QDate day);

// The anchor one step (delta -1 or +1) back or on: a day, a week, or the
// 1st of the neighbouring month; the season view does not move.
QDate calendarNavigated(CalendarView view, QDate anchor, int delta);

// Where "today" puts the anchor: the week's Monday in the week view, else the day itself.
QDate calendarTodayAnchor(CalendarView view, QDate today);

// The anchor after switching to `view`: the week view starts on a Monday,
// the others keep the day.
QDate calendarAnchorForView(CalendarView view, QDate anchor);

// "ZRL season", "Mar 2025", "5 Mar 2025", "31 — 6 Apr" (fixed English names).
QString calendarDateLabel(CalendarView view, QDate anchor);

// One chip of the filter bar: its label, the kinds it stands for (none for
// every event) and its Material icon.
struct CalendarFilterChip {
  QString label;
  QSet<QString> kinds;
  char16_t icon = 0;
};
const QList<CalendarFilterChip>& calendarFilterChips();

// A chip is on when it and the filter are both "everything", or when every
// kind of the chip is in the filter.
bool calendarFilterChipSelected(const EventFilter& filter, const QSet<QString>& chipKinds);
// The filter after a tap on the chip: "All Events" clears, a chip that is on
// takes its kinds out, any other chip adds them.
EventFilter calendarFilterTapped(const EventFilter& filter, const QSet<QString>& chipKinds);

}  // namespace qor
