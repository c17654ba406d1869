#pragma once

namespace qor::test {

class FakeBackend;

// The admin console's procedures as the hosted backend runs them, over the
// tables the rest of the fake already holds ("riders", "rider_roles",
// "teams", "feedback_tickets", "league_join_requests", "league_settings",
// "registration_requests", "admin_audit_log") and "admin_console_health"
// (one row: last_results_fetch, last_rider_data_run, jobs_failed_24h,
// discord_failed, discord_waiting, results_waiting, zrl_results_missing,
// reports_open, erasure_requests, exports_failed, zwift_checks).
//
// - "fn_admin_console_summary": league staff (any of the seven league roles);
//   {season, seasons_on_hold, maintenance_mode, is_league_admin, people,
//   teams {total, league, outside}, queues, health}.
// - League admins only ("admin" or "executive_staff"; others get 42501
//   "league admins only"): "fn_admin_audit_feed" (p_limit, p_before,
//   p_query; newest first, older than p_before, p_query in the action,
//   names or reason), "fn_admin_set_maintenance_mode", "fn_admin_run_job",
//   "fn_admin_set_job_active", "fn_admin_set_app_flag",
//   "fn_admin_set_support_role", "fn_admin_dissolve_team",
//   "fn_admin_reset_team_identity", "fn_admin_settle_sponsors" and
//   "fn_admin_seed_credits". Every change needs a non-blank p_reason (22023)
//   and is written to the admin log with it. "fn_admin_set_support_role"
//   also gives or takes away the rider's league-scope "support" row of
//   "rider_roles". "fn_admin_dissolve_team" (p_team) dissolves the team as
//   its owner's "dissolve_club" does (fakeDissolveTeam, fake_roster.h: the
//   riders free agents, the treasury shared out, the team kept as
//   dissolved); "fn_admin_reset_team_identity" (p_team) puts the name
//   ("Team " and the tag), crest, design, logo, banner and away kit back to
//   the defaults. Both mail the team's owner from the League Office.
// - "fn_admin_app_flags" (league admins) over "app_flags" (key, enabled,
//   note, updated_at, changed_by); "fn_admin_set_app_flag" writes a row.
// - "fn_admin_jobs_health" (league staff) over "admin_jobs"; run now (a
//   runnable job only) and pause/resume change its row.
// - Support admins (league admins or the league role "support"):
//   "fn_admin_moderation_overview" (banned riders with their reasons, riders
//   blocked by two or more), "fn_admin_privacy_queue" (open
//   "gdpr_erasure_requests", "data_exports", "consent_events"),
//   "fn_admin_call_keys" (live "race_call_keys", never the key's hash) and
//   "fn_admin_revoke_call_key" (with a reason).
// - League admins: "fn_admin_cancel_erasure" (with a reason) and
//   "fn_admin_nudge_zwift_ids" (no reason; answers how many got the Mail).
// - "fn_settle_season_sponsors" (p_season_id; league admins): marks the
//   season's active "team_sponsors" settled, {settled, skipped, failed}; a
//   second run skips the settled ones.
// - "fn_news_send_to_mail" (p_news; league admins, else 42501): the number of riders.
// - "fn_admin_retire_news" (p_article, p_reason; league staff but not support
//   alone): moves the article from "qor_news" to "qor_news_retired".
// - Row rules: an update of "league_settings" by anyone but a league admin
//   finds no row (an empty answer), an insert is refused (42501); an insert
//   into "qor_news" needs league staff but not support alone (42501).
// - The edge function "admin-auth-mail" ({"rider_id", "kind" "signup" or
//   "recovery", "reason"}; league admins, else 403): sends the account that
//   message again (FakeAuth's sent e-mails) and logs it with the reason; a
//   blank reason or another kind is 400, a rider without an account 404.
// - The news's "author_id" and the columns its rows may leave out are the
//   table's schema.
void installFakeAdminConsole(FakeBackend& backend);

}  // namespace qor::test
