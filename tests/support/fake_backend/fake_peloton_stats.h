#pragma once

namespace qor::test {

class FakeBackend;

// The tables behind the peloton directory's rider figures, as the hosted
// backend keys them:
// - "riders" by "id" (the figures read "birth_year");
// - "rider_attributes" by "rider_id": "fitness", "fatigue" and the ratings;
// - "peloton_rider_stats" by "rider_id": "fitness_peak", "morale",
//   "stage_wins", "gc_position", "gc_division_tier".
// The demo seed gives a rider's columns of one table in more than one area
// file (the ratings in one, birth year or fitness in another); the area files
// concatenate, so rows of the same key are folded here into the first one,
// later columns added to it, as the one row the database holds. Reads are the
// fake's plain table reads ("in" filters included); nothing is programmed.
void installFakePelotonStats(FakeBackend& backend);

}  // namespace qor::test
