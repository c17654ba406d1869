#pragma once

#include <QString>

namespace qor::test {

class FakeBackend;

// The rider's side of team invites, as the hosted backend runs them, over
// the tables "team_invites" (team_id, code, url, expires_at, uses, max_uses,
// created_at), "team_expected" (id, team_id, zwift_id, rider_id, name,
// status "invited"/"joined"/"applied"/"declined"/"withdrawn", kind "zwift" or
// "sign_on", message, asked_by, expires_at, created_at) and
// "team_invite_blocks" (team_id, rider_id, at), with "teams", "riders",
// "team_riders", "profiles" and "team_applications":
// - "fn_invite_preview" (p_code), open to anyone: the code's team and
//   whether the code works ("valid", "reason" "expired"/"used_up"/"not_found");
// - "fn_invite_details" (p_code): the preview with "can_join", the refusal
//   "reason" (blocked, already_member, not_recruiting, no_zwift_id for a
//   League team, on_a_team for a rider on a League team), "owner_name",
//   "code" and "will_leave" (the rider's current team outside the League);
// - "fn_accept_invite" (p_code): "joined" (a "team_riders" row, one use),
//   "applied" for a League team (a pending "team_applications" row), or
//   "expired"/"used_up"/"invalid";
// - "fn_decline_invite" (p_code): blocks the team's invites for the rider;
// - "fn_my_invite_asks" (): the open rows of "team_expected" for the rider
//   (a sign-on request by rider id; a Zwift ID invite by rider id or by the
//   rider's Zwift ID), oldest first, with the team and the sender;
// - "fn_answer_invite_ask" (p_expected, p_accept): a yes joins or applies
//   as an invite does, the team having asked ("expired" once the ask is past
//   its date; a League team's refuses a rider without a Zwift ID and one
//   with an application pending as an application does, 400 "P0001" ("You
//   have a pending application to <team> — withdraw it first."; to this
//   team, 409 "23505")); the yes marks the row "joined" or
//   "applied" (answered: a second answer finds nothing); a no marks
//   the row declined and blocks the team;
// A suspended account (fake_suspension.h) is refused every way in: the
// details say "banned", a code's join and an ask's yes answer 400 "P0001".
// Sending a sign-on request ("fn_team_invite_rider") is the mail composer's
// fake (fake_compose.cpp). Each refuses a caller who is not signed in (but the preview) with "42501".
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeInvitesRider(FakeBackend& backend);

// The rider has applied to the team: its open asks of him are answered with
// it ("applied"), so none stays a second way in. Every way an application is
// filed (the table's insert, a code's join) calls it.
void endInviteAsksOnApplication(FakeBackend& backend, const QString& teamId, const QString& riderId);

}  // namespace qor::test
