#include "app/core/utils/time_labels.h"
#include "app/features/calendar/models/calendar_screen_model.h"

#include <QTimeZone>

namespace qor {

namespace {

// Fixed English month names: the system locale never names a month here.
QString shortMonthName(int month) {
  static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

}  // namespace

QString calendarViewLabel(CalendarView view) {
  switch (view) {
    case CalendarView::daily:
      return QStringLiteral("Daily");
    case CalendarView::weekly:
      return QStringLiteral("Weekly");
    case CalendarView::monthly:
      return QStringLiteral("Monthly");
    case CalendarView::season:
      return QStringLiteral("Season");
  }
  return {};
}

QDate calendarMondayOf(QDate day) {
  return day.addDays(1 - day.dayOfWeek());
}

std::pair<QDate, QDate> calendarRangeFor(CalendarView view, QDate anchor) {
  switch (view) {
    case CalendarView::daily:
      return {anchor, anchor.addDays(1)};
    case CalendarView::monthly: {
      const QDate first(anchor.year(), anchor.month(), 1);
      return {first, first.addMonths(1)};
    }
    case CalendarView::weekly:
    case CalendarView::season:
      break;
  }
  return {anchor, anchor.addDays(7)};
}

QDateTime calendarDayStart(QDate day) {
  return day.startOfDay();
}

QDate calendarNavigated(CalendarView view, QDate anchor, int delta) {
  switch (view) {
    case CalendarView::daily:
      return anchor.addDays(delta);
    case CalendarView::weekly:
      return anchor.addDays(7 * delta);
    case CalendarView::monthly:
      return QDate(anchor.year(), anchor.month(), 1).addMonths(delta);
    case CalendarView::season:
      break;
  }
  return anchor;
}

QDate calendarTodayAnchor(CalendarView view, QDate today) {
  return view == CalendarView::weekly ? calendarMondayOf(today) : today;
}

QDate calendarAnchorForView(CalendarView view, QDate anchor) {
  return view == CalendarView::weekly ? calendarMondayOf(anchor) : anchor;
}

QString calendarDateLabel(CalendarView view, QDate anchor) {
  switch (view) {
    case CalendarView::season:
      return QStringLiteral("ZRL season");
    case CalendarView::monthly:
      return shortMonthName(anchor.month()) + QLatin1Char(' ') + QString::number(anchor.year());
    case CalendarView::daily:
      return formatDate(anchor);
    case CalendarView::weekly:
      break;
  }
  const QDate end = anchor.addDays(6);
  return QString::number(anchor.day()) + QStringLiteral(" \u2014 ") + QString::number(end.day()) + QLatin1Char(' ') +
         shortMonthName(end.month());
}

const QList<CalendarFilterChip>& calendarFilterChips() {
  static const QList<CalendarFilterChip> chips = {
      {QStringLiteral("All Events"), {}, 0xe935},
      {QStringLiteral("Races"), {QStringLiteral("race")}, 0xe153},
      {QStringLiteral("ZRL"), {QStringLiteral("zrl")}, 0xea23},
      {QStringLiteral("Training"), {QStringLiteral("training")}, 0xe52f},
      {QStringLiteral("Recovery"), {QStringLiteral("recovery")}, 0xea78},
      {QStringLiteral("Briefing"), {QStringLiteral("briefing")}, 0xe7ef},
      {QStringLiteral("Meetings"), {QStringLiteral("meeting")}, 0xe0bf},
      {QStringLiteral("Social / other"), {QStringLiteral("social"), QStringLiteral("other")}, 0xea65},
  };
  return chips;
}

bool calendarFilterChipSelected(const EventFilter& filter, const QSet<QString>& chipKinds) {
  if (chipKinds.isEmpty()) return filter.kinds.isEmpty();
  for (const QString& kind : chipKinds)
    if (!filter.kinds.contains(kind)) return false;
  return true;
}

EventFilter calendarFilterTapped(const EventFilter& filter, const QSet<QString>& chipKinds) {
  if (chipKinds.isEmpty()) return filter.copyWith({});
  QSet<QString> kinds = filter.kinds;
  if (calendarFilterChipSelected(filter, chipKinds))
    kinds.subtract(chipKinds);
  else
    kinds.unite(chipKinds);
  return filter.copyWith(std::move(kinds));
}

}  // namespace qor
