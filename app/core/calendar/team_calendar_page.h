#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The team calendar as "fn_team_calendar" answers it: the user's team, its
// time zone, whether the user may manage the calendar, and the events (with
// how many members accepted each). An answer that is no object is the empty
// page: no team, "Europe/Copenhagen", may not manage, no events.
struct TeamCalendarPage {
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  QString timezone = QStringLiteral("Europe/Copenhagen");
  bool canManage = false;
  QList<CalendarEvent> events;
  QHash<QString, qint64> accepted;  // event id -> members who accepted

  // Throws RecordFormatError when a present key has the wrong JSON type.
  static TeamCalendarPage fromResponse(const QJsonValue& answer);
  static TeamCalendarPage fromJson(const QJsonValue& answer) { return fromResponse(answer); }
};

}  // namespace qor
