#pragma once

namespace qor::test {

class FakeBackend;

// What a dissolved team leaves its people: the summaries the app reads of
// the signed-in user ("fn_my_home_summary", "fn_my_home_board",
// "fn_my_capabilities", "fn_stage_my_status") answer from what is left once
// the team they name is dissolved: no roster row, team, roles, treasury,
// contract, division table or line-up, the rider a free agent with what his
// ledger holds, and no capabilities in the team. Answers that name no
// dissolved team are left as they come.
void installFakeDissolvedTeams(FakeBackend& backend);

}  // namespace qor::test
