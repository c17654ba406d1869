#pragma once

namespace qor::test {

class FakeBackend;

// The team's Discord panel as the hosted backend answers it, over the fake's
// table "team_discord" (one row a team with a Discord setup: "team_id",
// "guild_id" and the channel ids "general_id", "staff_id", "voice_id" (Team
// Radio) and "one_to_one_id" (Radio 1:1), any of them null while the bot has
// not made it) and the table "discord_links" (a row per user whose Discord
// is linked, "rider_id").
// - "fn_team_discord_panel" (p_team): {"team_id", "linked", "general_url",
//   "staff_url", "voice_url", "one_to_one_url"}, each link
//   "https://discord.com/channels/<guild>/<channel>" or null, "linked" true
//   when the caller has a Discord link; null for a team that is not on the
//   league's Discord (fakeTeamOnLeagueDiscord: no row, another server, no
//   "#general" yet, or the league's server not live). A
//   caller who is not signed in, or is not on the team (owner or active
//   rider), is refused with "42501"; other named parameters "PGRST202".
void installFakeDiscordPanel(FakeBackend& backend);

}  // namespace qor::test
