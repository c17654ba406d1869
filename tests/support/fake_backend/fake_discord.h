#pragma once

#include <QJsonObject>
#include <QString>

namespace qor::test {

class FakeBackend;

// The Discord link procedures as the hosted backend answers them, over the
// fake's tables:
// - "discord_links" (rider_id, linked_at): a row per linked account (the
//   client deletes its own row to unlink);
// - "discord_accounts" (rider_id, discord_username, discord_user_id,
//   dm_blocked, dm_blocked_reason, suspended): the Discord side of an account;
//   a suspended account's link is never deleted (the delete answers no row);
// - "discord_server" (one row: live, online_count, guild_id): whether the
//   league's Discord is live; no row: not live;
// - "notification_preferences" (rider_id, discord_dm_enabled,
//   discord_presence_visible): the user's Discord switches (both on by default);
// - "discord_nudges" (rider_id, by): the nudges sent;
// - "discord_posts" and "discord_deliveries": what the league's bot posted
//   and delivered (below).
// Procedures: "fn_discord_my_link", "fn_discord_begin_link" (a start token),
// "fn_discord_nudge_link" (p_rider; true the first time), "fn_discord_send_test_dm"
// (true while linked), "fn_discord_dm_peer" (p_conversation), "fn_riders_discord_linked"
// (p_riders, at most 100), "fn_stage_discord_links" (p_stage),
// "fn_set_conversation_discord_mute" (p_conversation, p_muted) and the admin's
// "fn_admin_discord_status", "fn_admin_discord_retry_failed" and
// "fn_admin_discord_resync_all". A caller who is not signed in is refused
// with "42501"; other named parameters give "PGRST202".
// The start token is random, kept in "discord_link_starts" (token, rider_id,
// created_at, used; closed to clients), and works once for ten minutes: the
// edge function "discord-link" (the connect address, "?start=<token>",
// opened in a browser that is not signed in) links that token's rider, as
// Discord's consent would, and answers a page that says so; an unknown, used
// or expired token answers 400 with a page that says to start again.
void installFakeDiscord(FakeBackend& backend);

// What the browser's connect flow leaves behind: `riderId` linked as `username`.
void fakeCompleteDiscordLink(FakeBackend& backend, const QString& riderId, const QString& username);

// Whether the team is on the league's Discord: the league's server is live
// and the team's "team_discord" row names that server and the "#general"
// channel its bot made there. Every answer that says what a team has on
// Discord (its panel, its briefing) asks this.
bool fakeTeamOnLeagueDiscord(const FakeBackend& backend, const QString& teamId);

// The league's bot posts in a team's "#general": the post is kept in
// "discord_posts" (team_id, channel "general", content, by, posted_at). Only
// a team on the league's Discord gets it; false when nothing was posted.
bool fakeDiscordTeamPost(FakeBackend& backend, const QString& teamId, const QString& content, const QString& by);

// The bridge of direct messages: a new message reaches every other member of
// its conversation who has linked Discord, has not turned Discord messages
// off ("discord_dm_enabled"), is not refusing the bot's messages
// ("dm_blocked") and has not muted the conversation there, while the
// league's Discord is live; each delivery is kept in "discord_deliveries"
// (message_id, conversation_id, rider_id, discord_user_id, delivered_at).
void fakeDiscordDeliverMessage(FakeBackend& backend, const QJsonObject& message);

}  // namespace qor::test
