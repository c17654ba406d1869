#pragma once

namespace qor::test {

class FakeBackend;

// The team look's own procedures as the hosted backend has them:
// - "fn_set_team_away_kit" (p_team, p_kit) stores the kit JSON, or null,
//   in "teams"."kit_away" and answers {"kit_away": <stored>}; only the
//   team's look editors (owner, manager, league admin) may, others get 42501;
//   every stored away kit also becomes the team's current away look in the
//   fake-only table "team_kit_history", closing the one before;
// - "fn_team_kit_history" (p_team) answers the team's looks of
//   "team_kit_history", newest first, as {"id", "variant", "identity",
//   "team_name", "team_tag", "valid_from", "valid_to"}.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeTeamLook(FakeBackend& backend);

}  // namespace qor::test
