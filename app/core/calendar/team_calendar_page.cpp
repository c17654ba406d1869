/*
 * Reads the team calendar's answer into a page, with the strict readers for the team's texts and a
 * count of acceptances by event id built from the events just read.
 */
#include "app/core/calendar/team_calendar_page.h"

#include "app/core/utils/strict_fields.h"

#include <QJsonObject>

namespace qor {

TeamCalendarPage TeamCalendarPage::fromResponse(const QJsonValue& answer) {
  TeamCalendarPage page;
  if (!answer.isObject()) return page;
  const QJsonObject o = answer.toObject();
  page.teamId = strict::optText(o, u"team_id");
  page.teamName = strict::optText(o, u"team_name");
  page.timezone = strict::text(o, u"timezone", page.timezone);
  // Only a JSON true grants this; 1 or "true" leaves it false.
  page.canManage = o.value(QStringLiteral("can_manage")) == QJsonValue(true);
  page.events = teamCalendarEventsFromResponse(answer);
  for (const CalendarEvent& e : page.events) page.accepted.insert(e.id, e.rsvps.accepted);
  return page;
}

}  // namespace qor
