#pragma once

namespace qor::test {

class FakeBackend;

// Riders' Zwift data as the hosted backend keeps it, over these tables:
// - "rider_zwift": one row a rider: "rider_id", "zp_category", "velo",
//   "velo_category", "race_count_90d", "ftp_w", "weight_kg", "source",
//   "fetched_at", "checked_at".
// - "zwift_data_prefs": "rider_id", "data_enabled", "share_power",
//   "show_league", "consent_version", "checked_at", "queued".
// - "zwift_lookups": "request_id", "rider_id", "status", "query_name",
//   "requested_at", "candidates" (each {"zwift_id", "display_name",
//   "country", "zp_category"}).
// - "zrl_rider_history": "rider_id" with one history entry's fields.
// - "zrl_round_results": "event_id", "zp_event_id", "fetched_at", "rows";
//   the round's team is the "zrl_boards" row holding the event.
// - "zwift_admin_log": what admins set, with their reason.
// The caller's Zwift ID status is what "fn_my_zwift_status" answers them.
// Procedures (a caller who is not signed in gets "42501" from each; each
// answers only its own signature, else PostgREST's 404):
// - "fn_rider_zwift" (p_rider), "fn_rider_zwift_many" (p_riders): the rider
//   himself, his team and league admins see the category and rating, the
//   rest of the league only with "show_league"; FTP and weight only the
//   rider and his team's staff, and only with "share_power". Hidden or
//   missing riders are null (left out of the map).
// - "fn_my_zwift_data" (): {prefs, profile, imports, queued, zwift_status}.
// - "fn_set_zwift_data_prefs" (p_data_enabled, p_share_power,
//   p_consent_version[, p_show_league]): a null keeps the switch; a missing
//   consent version "22023"; switching reading off deletes the rider's data
//   and switches power off. Answers the caller's page.
// - "fn_refresh_my_zwift_data" (): "P0001" unless the Zwift ID is verified
//   and reading is on; else queues a check.
// - "fn_request_zwift_lookup" (p_name): a blank name "22023"; else a new
//   pending lookup of the caller. "fn_my_zwift_lookup" (): the newest, or null.
// - "fn_answer_zwift_lookup" (p_request, p_zwift_id): another's or an
//   unknown request "P0002"; a pending one "P0001"; a Zwift ID that is not
//   a candidate "22023". Ends the lookup; with an ID links it to the caller
//   and answers {"claim": {"status": "linked"}}.
// - "fn_admin_set_rider_zwift" (p_rider, p_zp_category, p_velo, p_reason)
//   and "fn_admin_refresh_rider_zwift" (p_rider): league admins only
//   ("42501"); a category other than A+ to E, or a vELO that is not from 0
//   to 4000, "22023"; a null keeps the stored value.
// - "fn_rider_zrl_history" (p_rider): the rider's entries, newest first.
// - "fn_zrl_round_results" (p_event), "fn_set_zrl_event_id" (p_event,
//   p_text, p_force): the round's staff may set the ZwiftPower event (an id
//   or an address ending in "zid=<id>", else "22023"); a round whose results
//   were read refuses another event with "P0001" "already fetched" unless
//   forced.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeZwiftData(FakeBackend& backend);

}  // namespace qor::test
