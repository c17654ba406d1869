#pragma once

namespace qor::test {

class FakeBackend;

// The signed-in user's own presence row, "rider_statuses" (rider_id, status,
// updated_at; one row a rider, upserted on "rider_id"): everyone signed in
// reads every row (the roster shows who is online); an insert or upsert of
// another rider's row, or by a caller who is not signed in, is refused with
// "42501".
void installFakeAccount(FakeBackend& backend);

}  // namespace qor::test
