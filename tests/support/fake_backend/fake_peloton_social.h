#pragma once

namespace qor::test {

class FakeBackend;

// The rider sheet's social ties and self-loading blocks, as the hosted
// backend runs them, over these tables of the fake:
// - "rider_follows" ("follower_id", "followed_id"), keyed by the pair: every
//   signed-in user reads it; a user inserts only rows where they are the
//   follower and deletes only their own rows (others' rows are neither
//   changed nor returned; an insert for someone else is "42501").
// - "rider_blocks" ("blocker_id", "blocked_id"), keyed by the pair, with the
//   same rule for the blocker (reads of only one's own rows are
//   fake_recipients').
// - "rider_gallery", "rider_milestones" ("rider_id", "key"),
//   "rider_team_history" ("rider_id", "team_name", "team_tag", "joined_at",
//   "left_at", "reason") read as they are.
// Procedures:
// - "fn_rider_follower_count" / "fn_rider_following_count" (p_rider_id):
//   anyone, signed in or not.
// - "fn_rider_is_following" (p_follower, p_followed), "fn_rider_is_blocked"
//   (p_a, p_b: a block either way): signed-in callers only ("42501").
// - "fn_rider_palmares" (p_rider), "fn_rider_team_history" (p_rider_id):
//   the rider's rows, oldest first.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakePelotonSocial(FakeBackend& backend);

}  // namespace qor::test
