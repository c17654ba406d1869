#pragma once

namespace qor::test {

class FakeBackend;

// The calendar feed tokens as the hosted backend keeps them: table
// "calendar_tokens" (token, rider_id, revoked_at, created_at), keyed by the
// token. An inserted row gets the database's defaults: a random token,
// "created_at" at the time of the insert and no "revoked_at".
// The edge function "calendar-feed" (GET ?token=...) serves the iCalendar feed
// of a valid token's owner, with no session needed; an unknown or revoked
// token is a 404. Its events are those of the owner's calendar as the app
// shows and exports it, read from the same answers (fakeCalendarWindow): the
// league's stage cards, the line-up deadlines of his own stages and his
// team's events with its ZRL rounds, from 30 days back to six months ahead.
void installFakeCalendarFeed(FakeBackend& backend);

}  // namespace qor::test
