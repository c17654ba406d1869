#pragma once

namespace qor::test {

class FakeBackend;

// People and team administration as the hosted backend runs it, over the
// tables "riders" (with "riders_private": email, ban_reason, last_seen_at),
// "rider_roles", "team_riders", "teams", "divisions", "credit_ledger",
// "stage_results" and "league_join_requests".
//
// Every procedure refuses a caller who is not a league admin ("admin" or
// "executive_staff") with 42501 "league admins only":
// - "fn_rider_private_status" (p_rider): {last_seen_at, ban_reason, gdpr_deletion_requested_at}.
// - "fn_admin_set_role" (p_rider, p_role, p_scope_type, p_scope_id, p_on,
//   p_reason): adds or removes the "rider_roles" row; a blank reason is
//   refused (22023); answers {rider_id, role, on, changed}.
// - "fn_admin_set_ban" (p_rider, p_banned, p_reason, p_release_roster):
//   sets or clears "banned_at" and the ban reason; a release ends the
//   rider's active roster rows; answers {offers_closed, contracts_released,
//   staff_rows_released, owns_team}.
// - "safe_credit_transfer" (p_from_kind, p_from_id, p_to_kind, p_to_id,
//   p_amount, p_reason): two ledger rows; "credit_balance" sums the ledger
//   for the rider accounts (and for any account when nothing else answers).
// - "fn_admin_transfer_ownership" (p_team, p_new_owner, p_reason),
//   "fn_admin_remove_rider_from_team" (p_team_rider).
// - "fn_admin_league_requests" (p_include_decided), "fn_admin_decide_league_request"
//   (p_request, p_approve, p_note) and "fn_admin_place_league_join" (p_request).
// - "fn_division_change_options" (p_team) and "fn_change_team_division"
//   (p_team, p_division, p_reason), unless a seed answers them already.
// The user search's "or" over the embedded e-mail is read as PostgREST
// reads it.
void installFakeAdmin(FakeBackend& backend);

}  // namespace qor::test
