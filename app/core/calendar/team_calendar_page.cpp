#include "app/core/calendar/team_calendar_page.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

TeamCalendarPage TeamCalendarPage::fromJson(const QJsonValue& answer) {
  TeamCalendarPage page;
  if (!answer.isObject()) return page;
  const QJsonObject o = answer.toObject();
  page.teamId = readNonBlankString(o.value(QStringLiteral("team_id")));
  page.teamName = readNonBlankString(o.value(QStringLiteral("team_name")));
  if (const auto zone = readNonBlankString(o.value(QStringLiteral("timezone")))) page.timezone = *zone;
  page.canManage = o.value(QStringLiteral("can_manage")).toBool(false);
  page.events = teamCalendarEventsFromResponse(answer);
  for (const QJsonValue& v : o.value(QStringLiteral("events")).toArray()) {
    const QJsonObject e = v.toObject();
    const auto id = readNonBlankString(e.value(QStringLiteral("id")));
    const auto going = readIntLoose(e.value(QStringLiteral("rsvps")).toObject().value(QStringLiteral("accepted")));
    if (id && going) page.accepted.insert(*id, *going);
  }
  return page;
}

}  // namespace qor
