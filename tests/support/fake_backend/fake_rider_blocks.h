#pragma once

namespace qor::test {

class FakeBackend;

// The procedures behind the rider and team blocks, as the hosted backend
// runs them; each refuses a caller who is not signed in with "42501" and a
// call with other parameters as PostgREST does (PGRST202):
// - "fn_rider_availability" (p_rider_id): the rider's row of
//   "rider_availability" ("availability", "notes"), as a list of at most one;
// - "fn_rider_activity_feed" (p_rider_id): the rider's rows of
//   "rider_activity" ("kind", "title", "subtitle", "at"), newest first;
// - "fn_team_attribute_profile" (p_team_id): one row with "rider_count" and
//   the average of each rating (one decimal) over the team's active riders
//   of the active season ("team_riders", "seasons", "rider_attributes");
//   "rider_count" 0 and no ratings for a team without rated riders;
// - "fn_team_season_history" (p_team_id): the team's rows of
//   "team_season_history" ("season_id" null for a season brought in from
//   before the league kept its seasons), in their stored order.
// The ratings themselves are the plain table "rider_attributes" (keyed by
// "rider_id"), which the dossier reads directly. A procedure the backend
// already has (programmed or seeded) is left alone.
void installFakeRiderBlocks(FakeBackend& backend);

}  // namespace qor::test
