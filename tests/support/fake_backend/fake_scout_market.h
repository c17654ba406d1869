#pragma once

namespace qor::test {

class FakeBackend;

// The rival report, saved rider searches, riders' transfer preferences and
// team sponsors, as the hosted backend runs them:
// - "fn_competitor_teams" (p_team): the other teams of the team's division
//   (not dissolved), by name, each with its division's name and tier, its
//   active roster's size, how many of those riders carry a specialty and the
//   count of each specialty, all read from "teams", "divisions",
//   "team_riders" and "riders", so the report agrees with every other page.
//   Only a caller who plans the team's squad ("squad.plan" in
//   "fn_my_capabilities") reads it; anyone else, an admin viewing the team
//   included, is refused with "42501".
// - "scout_saved_searches" ("id", "user_id", "name", "spec", "created_at"):
//   a signed-in user reads and deletes only their own rows; an insert belongs
//   to the caller ("user_id" is set from the token, "id" and "created_at" by
//   the table); a signed-out insert, or one naming another owner, is "42501".
//   Those five columns are the table's schema, also for a caller with no row.
// - "rider_transfer_preferences" (keyed by "rider_id"): every signed-in user
//   reads every row (clubs scout by them); a rider inserts, upserts, updates
//   and deletes only their own row ("42501" for another rider's).
// - "team_sponsors": read as it is.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeScoutMarket(FakeBackend& backend);

}  // namespace qor::test
