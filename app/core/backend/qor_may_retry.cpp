/*
 * Decides whether a request may be sent a second time after its connection dropped. A dropped
 * connection does not tell whether the server already acted on the request, so the answer is no
 * unless the method or the procedure's name shows that repeating it changes nothing. The list of
 * names is the single source; qorMayRetry() builds its lookup set from it.
 */
#include "app/core/backend/qor_http_client.h"

#include <QSet>

namespace qor {

// A procedure belongs here only if running it twice has the same effect as running it once. One
// that is left out still works, but its dropped calls fail at once instead of being repeated. The
// order of the names has no meaning, because the lookup goes through a set.
const QList<QString>& qorReadOnlyProcedures() {
  static const QList<QString> names = {
      "fn_league_season",
      "fn_league_transfer_window_open",
      "fn_signing_window_open",
      "fn_roster_season",
      "fn_current_team_riders",
      "fn_home_highlights",
      "fn_my_home_summary",
      "fn_standings_latest",
      "fn_my_capabilities",
      "fn_my_zwift_status",
      "fn_my_home_board",
      "fn_my_create_team_block_reason",
      "fn_consent_required",
      "fn_discord_my_link",
      "fn_today_items_for_rider",
      "fn_stage_cards",
      "fn_team_calendar",
      "fn_stage_my_status",
      "fn_stage_startlist",
      "fn_stage_briefing_facts",
      "fn_stage_discord_links",
      "fn_race_entry_counts",
      "fn_race_entry_eligibility",
      "fn_race_qualification",
      "fn_my_club_race_entries",
      "fn_ledger_race_refs",
      "fn_team_qualification",
      "fn_division_step_up_status",
      "fn_division_change_options",
      "fn_competitor_teams",
      "fn_team_season_history",
      "fn_team_attribute_profile",
      "fn_team_weakest_position",
      "fn_rider_activity_feed",
      "fn_rider_palmares",
      "fn_rider_team_history",
      "fn_rider_availability",
      "fn_rider_follower_count",
      "fn_rider_following_count",
      "fn_rider_is_following",
      "fn_rider_is_blocked",
      "fn_rider_fitness_history",
      "fn_rider_training_days",
      "fn_rider_private_status",
      "fn_league_injuries",
      "fn_watchlist_enriched",
      "fn_riders_discord_linked",
      "fn_discord_dm_peer",
      "fn_mail_list",
      "fn_mail_counts",
      "fn_club_finance",
      "fn_roster_salaries",
      "fn_team_committed_salary",
      "fn_team_salary_cap",
      "fn_team_sponsor_terms",
      "fn_sponsor_progress",
      "fn_season_objective_progress",
      "fn_team_release_requests",
      "fn_my_release_request",
      "fn_renewal_offers_for_rider",
      "fn_is_team_identity_editor",
      "fn_intervals_my_status",
      "fn_transfer_hub",
      "fn_team_training_board",
      "fn_team_numbers",
      "fn_team_tactics",
      "fn_team_discord_channel",
      "fn_team_discord_panel",
      "fn_planner_current_roster",
      "fn_planner_signable_riders",
      "fn_planner_quote",
      "quote_transfer_offer",
      "quote_renewal_offer",
      "fn_rider_contract_terms",
      "fn_team_release_preview",
      "fn_team_stage_lineup",
      "fn_team_availability",
      "fn_team_stage_plan",
      "fn_team_race_desk",
      "fn_team_coach_view",
      "fn_recommend_lineup_context",
      "fn_zrl_board",
      "fn_team_race_review",
      "fn_admin_stage_console",
      "fn_admin_calendar_routes",
      "fn_admin_discord_status",
      "fn_admin_pending_requests",
      "fn_admin_support_sync",
      "fn_season_readiness",
      "fn_season_setup_status",
      "fn_season_movement",
      "fn_propose_season_movement",
      "fn_admin_console_summary",
      "fn_admin_audit_feed",
      "fn_admin_jobs_health",
      "fn_admin_results_status",
      "fn_admin_zrl_overview",
      "fn_admin_privacy_queue",
      "fn_admin_moderation_overview",
      "fn_admin_honours",
      "fn_admin_call_keys",
      "fn_app_flags",
      "fn_admin_app_flags",
      "fn_admin_assist_lookup",
  };
  return names;
}

bool qorMayRetry(const net::HttpRequest& request) {
  // Built once, at the first call, so a lookup does not scan the whole list.
  static const QSet<QString> readOnly(qorReadOnlyProcedures().cbegin(), qorReadOnlyProcedures().cend());
  if (request.kind != net::HttpRequest::Kind::Plain) return false;
  const QString path = request.url.path();
  // Tested before the method, so even a GET under these two paths is refused.
  if (path.contains(QStringLiteral("/auth/v1/")) || path.contains(QStringLiteral("/functions/v1/"))) return false;
  const QByteArray method = request.method.toUpper();
  if (method == "GET" || method == "HEAD") return true;
  // PUT, PATCH and DELETE end here, whatever their path.
  if (method != "POST") return false;
  static const QString marker = QStringLiteral("/rest/v1/rpc/");
  // The marker may stand anywhere in the path, so a backend served under a path prefix works too.
  const qsizetype at = path.indexOf(marker);
  if (at < 0) return false;
  // The whole rest of the path must equal a listed name, case included:
  // "/rest/v1/rpc/fn_team_numbers" gives "fn_team_numbers" and is accepted, while
  // "fn_team_numbers/x" is not found. The query string is not part of path().
  return readOnly.contains(path.mid(at + marker.size()));
}

}  // namespace qor
