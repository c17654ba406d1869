#pragma once

namespace qor::test {

class FakeBackend;

// The guided journey as the hosted backend serves it, over the fake-only
// table "journeys" (one row a user: "user_id", "primary_track",
// "intro_seen", "banned", "milestones_added" and the answer's "tracks"),
// which clients cannot read directly:
// - "fn_my_journey" (no parameters): the caller's row as the answer (an
//   account without one gets no tracks);
// - "fn_journey_set" (p_action, p_value): "intro_seen" marks the intro seen;
//   "skip" skips an optional step that is next or open; "unskip" makes a
//   skipped step open again. Anything else is refused (22023); a step that
//   cannot move that way is refused too (P0001), as the hosted one does.
// Both refuse anonymous callers (42501). A procedure the backend already
// has is left alone.
void installFakeJourney(FakeBackend& backend);

}  // namespace qor::test
