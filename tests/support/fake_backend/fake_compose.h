#pragma once

namespace qor::test {

class FakeBackend;

// The compose procedures as the hosted backend runs them, over the fake's
// "teams", "team_riders", "rider_roles", "riders", "team_invite_blocks" (a
// team's block on a rider: team_id, rider_id), "team_invites" and
// "mail_items" tables, for the caller of a valid token
// (42501 for a sender without the power, P0001 for a refused send, P0002 for
// what does not exist). Every mail sent lands in each recipient's inbox.
// - "fn_team_invite_rider" (p_team, p_rider, p_message, p_lift_block): the
//   team's owner or a holder of "roster.invite"; a rider already on the team
//   is refused; a rider the team blocked gets nothing unless the block is
//   lifted ({"outcome": "blocked"}); else an invite row and a mail, and
//   {"outcome": "sent", "rider_name"}.
// - "fn_send_team_message" (p_team, p_audience "team" | "staff", p_text,
//   p_discord): the owner or a holder of "team.message"; to the team's
//   riders, or to its riders with a team role; {"sent", "posted": false}.
// - "fn_send_staff_note" (p_team, p_to, p_kind "callup" | "training",
//   p_text, p_stage): a call-up needs "lineup.edit", a training note
//   "development.notes" (or the owner); p_to null is the whole team, a rider
//   not on the team is refused; {"sent"}.
// - "fn_league_office_send" (p_audience "all" | "division" | "owners",
//   p_division, p_subject 3-140 characters, p_body): a league-scope "admin"
//   or "executive_staff" only; {"sent"}.
// - "fn_mail_forward" (p_case_key, p_to, p_note): a mail of the caller's own
//   to at most 10 riders of the caller's team; {"sent"}.
// Texts of fewer than 3 characters (trimmed) are refused. The sender is
// never among the recipients. A procedure the backend already has is left alone.
// "divisions" embeds its season ("seasons", by "season_id") for the division picker.
void installFakeCompose(FakeBackend& backend);

}  // namespace qor::test
