#pragma once

namespace qor::test {

class FakeBackend;

// The team page procedures as the hosted backend runs them, over two
// fake-only tables: "team_public_pages" (team_id, slug, enabled, show_code,
// list_riders, share_card_path, share_card_url, card_at) and
// "rider_public_listings" (rider_id, on). Every caller must be signed in
// (42501 otherwise).
// - "fn_team_public_status" (p_team): the team's sharing state; "code" is
//   the team's live invite code, filled in only while the page is on, shows
//   the code and the team recruits; "can_edit" is true for the team's
//   staff (owner, manager, league admin).
// - "fn_team_set_public" (p_team, p_enabled, p_show_code, p_list_riders):
//   staff only (42501), three booleans (22023 otherwise); a first switch-on
//   gives the team its slug. Answers the new state.
// - "fn_set_my_public_listing" (p_on): the caller's own choice, read with
//   null; answers {"on", "team_lists"}.
// - "fn_team_set_share_card" (p_team, p_url): staff only; the address must
//   be a public file of the team's own "team-assets/<team>/share/" folder
//   (22023 otherwise); answers {"previous_share_card"} with the path it
//   replaced (null for the first).
// The "team-assets" bucket is made when the seed has none.
void installFakeTeamShare(FakeBackend& backend);

}  // namespace qor::test
