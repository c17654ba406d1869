#pragma once

namespace qor::test {

class FakeBackend;

// The onboarding procedures as the hosted backend runs them, over the fake's
// own "riders" table, for the caller of a valid token:
// - "fn_complete_onboarding" (p_display_name, p_zwift_id or null) stores the
//   trimmed name and the Zwift ID on the caller's row (made when missing) and
//   marks onboarding done. It refuses a name of fewer than 2 or more than 32
//   characters or one another rider has ("... rider name ..."), and a Zwift
//   ID another rider holds ("... already linked to another rider").
// - "fn_set_zwift_data_prefs" answers null.
// - "rider_attribute_recompute_queue" (rider_id, reason, enqueued_at,
//   attempts, last_error; keyed by rider_id): the recompute a self-declared
//   specialty asks for.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeOnboarding(FakeBackend& backend);

// The rider row that the hosted backend makes for every new account: a
// signed-in caller who reads "riders" without having a row first gets one,
// with a generated name ("Rider-" and six hexadecimal digits) and onboarding
// not done, so a freshly registered account goes through onboarding.
void installFakeRiderSignUps(FakeBackend& backend);

}  // namespace qor::test
