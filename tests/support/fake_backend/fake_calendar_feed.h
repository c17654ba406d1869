#pragma once

namespace qor::test {

class FakeBackend;

// The calendar feed tokens as the hosted backend keeps them: table
// "calendar_tokens" (token, rider_id, revoked_at, created_at), keyed by the
// token. An inserted row gets the database's defaults: a random token,
// "created_at" at the time of the insert and no "revoked_at".
void installFakeCalendarFeed(FakeBackend& backend);

}  // namespace qor::test
