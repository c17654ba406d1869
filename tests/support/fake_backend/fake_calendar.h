#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor::test {

class FakeBackend;

// The caller's team row in "teams": the one it owns, else the one it rides
// for (an active row in "team_riders").
std::optional<QJsonObject> fakeTeamOf(const FakeBackend& backend, const QString& userId);

// The team calendar as the hosted backend keeps it, over table "team_events"
// (id, team_id, title, kind, starts_at, ends_at, location, description,
// stage_id, race_id, created_by, created_at) and the members' answers in
// "event_rsvps" (event_id, rider_id, status, responded_at; keyed by event and
// rider, so an answer is upserted). A member is the team's owner or an active
// rider; its staff is the owner.
//
// - "fn_team_calendar" with "p_from" and "p_to" (the caller's team's events
//   starting in [from, to)) or with "p_stage" and both null (the events
//   linked to that stage): {team_id, team_name, timezone "Europe/London",
//   can_manage (staff), events} with each row's "my_rsvp", "rsvps" counts,
//   "starts_at_league" ("HH:mm" in London), "stage" and "race" links. The
//   team's ZRL rounds (fake_zrl.h) are among them as events of kind "zrl".
// - "fn_create_team_event" (the eight "p_" fields; the new id), 
//   "fn_update_team_event" ("p_event" and the eight) and
//   "fn_delete_team_event" ("p_event", the event's answers go with it).
//   Refusals: not signed in or on no team 42501 "not on a team"; not staff
//   42501 "only staff can add events"; an unknown event P0002; an empty title
//   or an end not after the start 22023.
void installFakeCalendar(FakeBackend& backend);

// The calendar of `userId` for [from, to) as the backend answers him: the
// league's stage cards ("fn_stage_cards") and his team's calendar
// ("fn_team_calendar", ZRL rounds included), each the answer his own call
// with that window gets (an empty object for a procedure the backend lacks
// or refuses). The calendar feed is written from these, the same answers the
// app's calendar and its export read.
struct FakeCalendarWindow {
  QJsonObject stageCards;
  QJsonObject teamCalendar;
};
FakeCalendarWindow fakeCalendarWindow(FakeBackend& backend, const QString& userId, const QDateTime& from,
                                      const QDateTime& to);

}  // namespace qor::test
