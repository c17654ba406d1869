#pragma once

namespace qor::test {

class FakeBackend;

// The rider's side of the Zwift ID claims, as the hosted backend runs them,
// over "riders" ("zwift_id", "banned_at") and the claim tables the league
// admins' queue reads (fake_zwift_checks.h: "zwift_id_claims",
// "zwift_id_disputes"):
// - "fn_claim_my_zwift_id" (p_zwift_id): a free ID is linked at once (the
//   rider's "zwift_id", a pending claim) and answers "claimed"; an ID another
//   rider holds opens a check (a dispute of kind "claim") and answers
//   "disputed"; null removes the rider's ID ("cleared"). A Zwift ID invite
//   that named the ID reaches the rider ("team_expected.rider_id").
// - "fn_set_my_zwift_id" (p_zwift_id), the older form: links or removes the
//   same way but opens no check (an ID another rider holds is refused) and
//   answers null.
// - "fn_report_zwift_id" (p_zwift_id, p_note): the rider says an ID another
//   rider holds is theirs: a dispute of kind "report" ("reported").
// - "fn_my_zwift_status" (): the caller's status read from those tables once
//   the caller has claimed, reported or removed an ID here (else as seeded).
// Refused: a caller who is not signed in ("42501"), a suspended account
// ("Your account is banned ..."), an ID that is no positive number, the
// rider's own ID again ("... already your Zwift ID"), a report of an ID
// nobody holds ("Nobody has entered that Zwift ID"), a note of 500
// characters or more, and a claim or report while a check of the rider's
// own is still open ("... Zwift ID checks waiting ...").
void installFakeZwiftClaims(FakeBackend& backend);

}  // namespace qor::test
