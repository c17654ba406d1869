#pragma once

#include <QString>

namespace qor::test {

class FakeBackend;

// The Zwift ID queue as the hosted backend answers it, over two tables that
// only these procedures reach:
// - "zwift_id_claims": a rider's claim of an ID ("rider_id", "zwift_id",
//   "status" "pending", "verified" or "rejected", "method" "auto" or "admin"
//   once verified, "claimed_at", "verified_at", "names_match", "disputed",
//   "admin_ruled", "evidence");
// - "zwift_id_disputes": two riders, one ID ("dispute_id", "zwift_id",
//   "claimant_id", "holder_id" or null, "holder_when_opened", "kind",
//   "note", "opened_at", "evidence", "resolved").
// Names come from "riders", bans from "rider_bans" ("rider_id"). Every
// decision is kept in "zwift_id_decisions" with its admin, action and note.
// - "fn_admin_zwift_queue" (): {"pending", "auto_verified" (verified by
//   name match), "disputes" (unresolved)}.
// - "fn_admin_verify_zwift_claim", "fn_admin_reject_zwift_claim" (p_rider,
//   p_zwift_id, p_note): the pending claim verified (the rider's
//   "zwift_id" set) or rejected (cleared); "P0002" without such a claim.
// - "fn_admin_resolve_zwift_dispute" (p_dispute, p_outcome, p_holder,
//   p_note): the ruling of "claimant", "holder" or "neither".
// League admins only: anyone else is refused with "42501".
// A rider's standing in the queue is read as his own pages read it
// (fakeZwiftIdStanding), and an ID's evidence without ZwiftPower names shows
// the races the league counts for the rider who holds it ("race_results").
void installFakeZwiftChecks(FakeBackend& backend);

// The rider's standing with `zwiftId`, one reader for the admins' queue and
// the rider's own status: "verified" or "pending" as his claim of it says,
// "verified" for the ID on his row that no claim names (linked before claims
// were kept), else "none".
QString fakeZwiftIdStanding(const FakeBackend& backend, const QString& rider, qint64 zwiftId);

// The checks waiting for an admin, as the queue lists them: the pending
// claims no dispute holds up and the unresolved disputes (the count the
// admin home shows).
int fakeZwiftChecksWaiting(const FakeBackend& backend);

}  // namespace qor::test
