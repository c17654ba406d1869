#pragma once

#include <QDate>
#include <QString>

class QDateTime;

namespace qor {

// The fixed English forms of the season calendars: "Wed 3 Mar 2027" for a
// day of the form, "Wed 3 Mar 20:00" for a start in the user's own time, and
// "3 Mar 2027" in a summary line.
QString calendarDayText(const QDate& day);
QString calendarDayTimeText(const QDateTime& localStart);
QString calendarShortDayText(const QDate& day);

}  // namespace qor
