#pragma once

namespace qor::test {

class FakeBackend;

// The write rules of the tables the app writes straight through REST, on a
// backend that denies every other client write (FakeRest::setWritesNeedRules):
// - the person's own rows: "calendar_tokens", "event_rsvps",
//   "notification_devices", "notification_preferences", "rider_gallery",
//   "rider_transfer_preferences", "rider_attribute_recompute_queue"
//   ("rider_id"), "scout_saved_searches" ("user_id"), "rider_follows"
//   ("follower_id"), "rider_blocks" ("blocker_id"); "discord_links": its
//   owner unlinks (the link itself is made by the linking function);
// - "messages": a member of the conversation sends as himself; the sender
//   alone edits his message, and an update keeps its sender and conversation;
// - "feedback_tickets": filed by the person himself, worked by league staff;
// - the team's rows: "team_vision", "team_trophies", "rider_watchlist" by
//   the team's staff; "team_gallery_items" and "team_gallery_folders" added
//   by the team's people as themselves, an item managed by its uploader or
//   the staff, and both by league admins; "teams": its owner edits the team's own fields (no insert:
//   founding goes through its procedure; no delete), the server-kept ones
//   ("owner_id", "total_points", "career_winnings", "division_id",
//   "league_status", "dissolved_at", "founded_year", "created_at") by nobody;
// - league admins: "league_settings", "system_announcements"; league staff
//   other than support alone: "qor_news";
// - "riders": "zwift_id", "zrs", "qor_score" and "is_free_agent" are kept
//   by the server (the claim procedures set the Zwift ID);
// - "team_applications": a rider's withdrawal writes only its status, a
//   review only its status and review time.
// Every other table takes writes only through its procedures.
void installFakeAppWriteRules(FakeBackend& backend);

}  // namespace qor::test
