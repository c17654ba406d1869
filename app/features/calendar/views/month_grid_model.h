#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace qor {

// What the month grid derives from its inputs on every build.

// The cells of a month: whole weeks from Monday to Sunday, from the days of
// the previous month that fill the first week to the first days of the next
// month that fill the last (four to six rows of seven).
QList<QDate> monthCells(int year, int month);

// Today when it lies in the month, else the month's 1st.
QDate monthDefaultSelection(int year, int month, const QDate& today);

// The events by the local date they start on, each day's in the order given.
QHash<QDate, QList<CalendarEvent>> monthEventsByDate(const QList<CalendarEvent>& events);

// The chip label: a race titled with "Stage " shows the first one as "S"
// ("S4 · Hill Climb"); every other event its title.
QString monthEventLabel(const CalendarEvent& event);
// The local start as "HH:mm".
QString monthEventTime(const CalendarEvent& event);

// "Sat 1 Mar".
QString monthDayLabel(const QDate& date);

// The agenda's times of an event on the league clock: "19:30 – 20:45
// Copenhagen" (the end left out when there is none); the local times
// without a zone name when no offset is known for the zone.
QString monthLeagueTimes(const CalendarEvent& event, const QString& zone);

// What a compact cell is read out as: "Sat 1 Mar, 2 events, today".
QString monthCellLabel(const QDate& date, int eventCount, bool today);

}  // namespace qor
