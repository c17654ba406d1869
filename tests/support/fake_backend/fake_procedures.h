#pragma once

#include "tests/support/fake_backend/fake_seed.h"

namespace qor::test {

class FakeBackend;

// Every procedure the fake runs as the hosted backend would (over its own
// tables, which a seed's fixed answers cannot do): onboarding and sign-ups,
// transfers, renewals, the roster, founding, team tools, line-ups, availability, race
// plans and reviews. Each leaves alone a procedure the backend already has,
// so a seed's or a test's own answer wins. The local server installs these.
void installFakeProcedures(FakeBackend& backend);

// The demo league as tools/run serves it: the seed in the source tree, then
// every fake procedure.
FakeSeedResult loadFakeDemoLeague(FakeBackend& backend);

}  // namespace qor::test
