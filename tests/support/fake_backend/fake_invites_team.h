#pragma once

namespace qor::test {

class FakeBackend;

// The team side of the invite procedures as the hosted backend runs them,
// for the team's owner or a holder of "roster.invite" (42501 otherwise,
// P0002 for what does not exist, P0001 for a refused write), over:
// - "team_invites": the team's code rows (team_id, code, url, expires_at,
//   uses, max_uses, created_at); rows without a code are the compose
//   procedures' rider invites and are not read here;
// - "team_expected": the riders a team expects (id, team_id, zwift_id,
//   rider_id, name, status "invited" | "joined" | "declined" | "withdrawn",
//   kind "zwift" | "sign_on", message, asked_by, expires_at, created_at);
// - "team_invite_blocks": a team's block on a rider (team_id, rider_id, at).
// Procedures:
// - "fn_team_invite" (p_team): the team's newest code row, made (14 days,
//   30 uses) when it has none.
// - "fn_team_invite_renew" (p_team, p_days, p_max_uses): a new code row in
//   place of the old ones.
// - "fn_team_expected_list" (p_team): {counts, rows, blocked}; withdrawn
//   rows are left out; a row's name is its own, else its rider's, else the
//   name of the rider with its Zwift ID.
// - "fn_team_expected_add" (p_team, p_text): reads each non-empty line's
//   first run of 4 to 10 digits; an ID already open or joined is skipped, a
//   line without one is a bad line; more than 50 lines are refused. A new
//   row is "invited", kind "zwift", open for 30 days, with the rider who has
//   that Zwift ID when there is one (else the line's words beside the ID
//   are its name). {added, skipped, bad_lines}.
// - "fn_team_expected_remove" (p_team, p_id): an open row of the team is
//   withdrawn; null.
// - "fn_team_invite_lift_block" (p_team, p_rider): the block goes; null.
// - "fn_team_sign_on_requests" (p_team): the team's rows of kind "sign_on"
//   (not withdrawn) with the rider's name and avatar, newest first.
// A procedure the backend already has is left alone.
void installFakeInvitesTeam(FakeBackend& backend);

}  // namespace qor::test
