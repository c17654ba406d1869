#pragma once

namespace qor::test {

class FakeBackend;

// One name a team, from its "teams" row: the answers of the running
// league's procedures that repeat a team's name, tag, crest or card
// ("team_name", "team_tag", "logo_url", "card_design", "banner_url" beside
// its "team_id", or the "name" of a "team" object with its "id") give what
// the row holds now, so a renamed or reset team reads alike on every page.
// What a finished season recorded is an answer of its own (the final
// standings keep the name a team finished under) and is left alone.
void installFakeTeamNames(FakeBackend& backend);

}  // namespace qor::test
