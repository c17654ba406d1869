#pragma once

namespace qor::test {

class FakeBackend;

// "fn_team_week" as the hosted backend answers it, over two tables that
// only the procedure reads: "team_week_deadlines" (one row a deadline:
// "team_id", "kind", "id", "title", "due_at", "route", "state", "count",
// "squad"; the week holds the team's rows due within 7 days from now or
// already passed, earliest first) and "team_week_readiness" (one row a team:
// "team_id", "riders", "not_answered", "unavailable", "no_zwift_id",
// "no_discord"). The answer is {"team_id", "team_name" (from "teams"),
// "deadlines", "readiness"}. A caller who is not signed in, or who neither
// owns the team nor rides for it, is refused with "42501"; named parameters
// other than "p_team" answer "PGRST202".
void installFakeTeamWeek(FakeBackend& backend);

}  // namespace qor::test
