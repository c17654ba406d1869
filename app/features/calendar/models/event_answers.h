#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/team/team_context.h"

#include <QString>

#include <exception>
#include <optional>

namespace qor {

// Whether the rider may answer the event: never a stage item; before the team
// context is known yes (the server decides); else only events of the own team
// (also while an admin views the app as another team).
bool canAnswerEvent(const CalendarEvent& event, const std::optional<TeamContext>& context);

// The line under the answer buttons for a failed answer.
QString rsvpFailureText(const std::exception_ptr& error);

// The counts after the rider's answer moved from `before` to `after`: the old
// answer's count loses one (never below 0), the new one's gains one.
RsvpCounts movedRsvpCounts(RsvpCounts counts, const std::optional<QString>& before, const QString& after);

// "18:00", or "18:00 — 20:00" with an end: 24-hour local times.
QString eventSheetTimeText(const CalendarEvent& event);

}  // namespace qor
