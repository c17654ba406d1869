#pragma once

namespace qor::test {

class FakeBackend;

// The look save as the hosted backend has it, over the fake's own tables:
// "fn_set_team_identity" (p_team, p_identity) stores the identity object in
// "teams"."card_design" (without its "logo_url", "banner_url" and
// "founded_year", which go to the row's own columns when given) and mirrors
// the look into the team's "team_badges" row. Only the team's look editors
// (owner, manager, league admin; never for a dissolved team) may, others and
// callers without a token get 42501; an identity that is no object gets
// 22023. The answer names the replaced logo and banner files of the team
// assets bucket ("previous_logo_path", "previous_banner_path") when their
// address changed, else it is {}.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeTeamIdentity(FakeBackend& backend);

}  // namespace qor::test
