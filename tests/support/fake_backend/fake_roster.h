#pragma once

#include <QJsonObject>
#include <QString>

namespace qor::test {

class FakeBackend;
struct FakeRequest;

// The roster procedures as the hosted backend runs them, over the fake's
// "teams", "team_riders", "rider_roles", "riders" and "today_items" tables:
// - "fn_team_release_preview" (p_team, p_rider): the rider's names, roles
//   and whether the caller may release them: only the team's owner or a
//   holder of "roster.release" (the rider's "rider_roles" manager rows and
//   the owner themselves cannot be released; a team outside the League
//   refuses). Refuses a rider not on the team ("... not on this team").
// - "fn_team_release_rider": the same checks, then the rider's roster row
//   is "released" and their team roles go; answers {"status": "released"}.
//   A release (here, by a decided request or by a dissolve) also ends the
//   rider's active contract with the club, takes them out of the club's
//   line-ups that are not locked and, on no team now, makes them a free agent.
// - "fn_current_team_riders": every active roster row's rider and team.
// - "fn_rider_contract_terms" answers null for a rider with no active
//   contract in "contracts" (as programmed or seeded otherwise).
// - Release requests over "release_requests" (id, rider_id, team_id,
//   reason, status "pending" | "declined" | "released" | "withdrawn",
//   created_at): "fn_request_release" (p_reason) asks for the caller's
//   team, one pending at a time; "fn_my_release_request" the caller's
//   pending one or null; "fn_cancel_release_request" (p_request) withdraws
//   the caller's own pending one; "fn_team_release_requests" (p_team) and
//   "fn_decide_release_request" (p_request, p_release) only for the team's
//   owner or a holder of "roster.release" (42501 otherwise), and a decided
//   request is refused; a release releases the rider as above.
// - "fn_team_set_role" (p_team, p_rider, p_role, p_on false): takes the
//   role away; answers {"changed": true|false}.
// - "fn_team_set_captaincy" (p_team, p_rider, p_role captain or
//   vice_captain): the role moves to the rider from whoever held it.
// - "dissolve_club" (p_club): only the owner; the team is dissolved as
//   fakeDissolveTeam below does; answers {"distributed", "burned"}.
// - "break_contract" (p_contract): only the contract's rider, while it is
//   active and has a release clause the rider's free-agent pouch can pay:
//   the clause goes from the pouch to the club ("contract_buyout" in
//   "credit_ledger"), the contract is "broken" and the rider leaves the
//   team as a release has him; answers null.
// - "fn_today_items_for_rider" (p_rider_id): the caller's rows of
//   "today_items" (rider_id, item_key, tier, ...) that are not snoozed, in
//   table order; "fn_snooze_today_item" marks the caller's item snoozed.
// - "fn_team_jersey_numbers" (p_team) reads "team_jersey_numbers";
//   "fn_set_jersey_number" (p_team, p_rider, p_number or null) sets or
//   clears a number no team-mate wears, for the rider themselves or staff.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeRoster(FakeBackend& backend);

// The time of a write as the database stamps it (UTC, ISO 8601).
QString fakeNowText();
// An active roster row of the roster season ("fn_roster_season") for the
// rider, who is no free agent any more; nothing when they are on the team.
void addToRoster(FakeBackend& backend, const QString& team, const QString& rider, const QString& role);

// Releases the rider from the team as a release does (see
// "fn_team_release_rider" above), his team roles with it: on no team now,
// he is a free agent.
void fakeReleaseFromTeam(FakeBackend& backend, const QString& team, const QString& rider);

// Dissolves the team as the hosted backend does, for its owner and for a
// league admin alike: the treasury ("credit_ledger", account kind "club")
// goes to the riders under contract as dowry ("rider_dowry", reason
// "dissolution_distribute") in proportion to their market value V, each up
// to his V, and the rest is burned ("system_sink", "dissolution_burn"); the
// team is kept, dissolved, without owner and not recruiting; every rider is
// released (a free agent on no other team) and loses his team roles; its
// pending applications and offers are withdrawn, the open offers that name
// it as the seller expire, its enrolments of seasons not finished are
// withdrawn and its invite codes go.
// Answers {"distributed", "burned"}; an empty object for no such team or one
// already dissolved, where it changes nothing.
QJsonObject fakeDissolveTeam(FakeBackend& backend, const QString& team);

// Whether the caller holds the capability `key` for `team`, as
// "fn_my_capabilities" answers it (false when the backend has none).
bool fakeCallerHolds(FakeBackend& backend, const FakeRequest& request, const QString& team, const QString& key);

}  // namespace qor::test
