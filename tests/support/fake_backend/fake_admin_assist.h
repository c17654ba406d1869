#pragma once

namespace qor::test {

class FakeBackend;

// The admin console's rider operations as the hosted backend runs them;
// league admins only ("admin" or "executive_staff": others get 42501), a
// non-blank p_reason (22023), and every real run written to the admin log.
//
// - "fn_admin_erase_rider" (p_rider, p_reason, p_dry_run, p_force): the dry
//   run answers {will: [lines], open_contract}; the real run refuses an open
//   contract without p_force (P0001), releases it with it, and blanks the
//   rider's profile (display name "Erased rider", erased_at set).
// - "fn_admin_merge_riders" (p_keep, p_dup, p_reason, p_dry_run): the two must
//   differ (22023) and exist (P0002); answers {tables: [{table, column, rows,
//   stayed}], duplicate_zwift_id}. The real run moves the duplicate's rows of
//   "team_riders", "rider_roles" and "contracts" to the kept account except
//   those that clash (the same role and scope, a second current team) and
//   bans the duplicate "Merged into <kept>".
//
// - "fn_admin_assist_lookup" (p_rider, p_team): league admins and support
//   admins; {rider {...}} and/or {team {...}} as the assist view reads them.
// - "fn_admin_assist" (p_action, p_rider, p_team, p_args, p_reason, p_ticket,
//   p_dry_run): the same callers and the reason; a p_ticket that is no
//   8-4-4-4-12 id (22023); never for a rider of the league staff (42501).
//   "profile" (a birth_year that is no number is refused), "zwift_id" (a
//   number, or null to unlink) and "onboarding_reset" change the rider; the
//   others are logged only. Answers {summary, acting_as_name}; a real run is
//   written to the admin log as "assist.<action>".
// - "fn_admin_set_lineup", "fn_admin_unlock_lineup": league admins only.
// - "fn_admin_team_tactics" (p_team): league admins and support admins; the
//   team's own tactics read as its owner gets it.
void installFakeAdminAssist(FakeBackend& backend);

}  // namespace qor::test
