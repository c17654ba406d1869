#pragma once

namespace qor::test {

class FakeBackend;

// The rider CV as the hosted backend assembles it ("fn_rider_cv", p_rider)
// from the table "rider_cv_documents": one row a rider, "rider_id",
// "shares_training" (the rider shares his training with his team's staff)
// and "cv", the whole document (profile, zwift, timeline, milestones,
// totals, league, zrl, rating, training, capacities, contracts). The
// trophies are the rider's honours as "fn_rider_trophies" reads them
// (fake_honours.h), unless the document holds its own. The answer carries
// "rider_id" and "viewer" ({self, staff, admin}) and leaves out what the
// caller may not see:
// - FTP and weight, the ZRL places and the rating history: the rider and
//   his team's staff only;
// - the training: the rider, and his team's staff while he shares it;
// - salaries and ended contracts: the rider and league admins only.
// A rider without a document but with a "riders" row gets a CV of his
// profile alone; an unknown rider null. A caller who is not signed in gets
// "42501"; another signature PostgREST's 404. A procedure the backend
// already has (programmed or seeded) is left alone.
void installFakeRiderCv(FakeBackend& backend);

}  // namespace qor::test
