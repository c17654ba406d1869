#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qor {

// How a schedule row looks: its badge icon and colour.
enum class RideType { race, zrl, deadline, training, recovery };

RideType rideTypeOf(const QString& kind);
char16_t rideTypeIcon(RideType type);
QColor rideTypeColor(RideType type);

// "" for a line-up deadline or an event without an end; else the whole
// minutes from start to end and " min".
QString rideScheduleDetail(const CalendarEvent& event);
// "Mon 05/03": the English weekday, day and month, in local time.
QString rideDateLabel(const QDateTime& start);
// The first three characters of the location in capitals; "—" without one.
QString rideWorldAbbreviation(const QString& location);

// One row of the ride schedule, made from a calendar entry.
struct RideEntry {
  QString dateLabel;
  QString title;
  QString location;
  QString detail;
  RideType type = RideType::training;
  std::optional<QString> stageId;  // for entries of a league stage
  CalendarEvent event;

  static RideEntry from(const CalendarEvent& event);
};

}  // namespace qor
