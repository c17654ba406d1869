#pragma once

namespace qor::test {

class FakeBackend;

// The tables behind the peloton directory's rider figures, as the hosted
// backend keys them:
// - "riders" by "id" (the figures read "birth_year");
// - "rider_attributes" by "rider_id": "fitness", "fatigue" and the ratings;
// - "peloton_rider_stats" by "rider_id": "fitness_peak", "morale",
//   "stage_wins", "gc_position", "gc_division_tier".
// The demo seed's area files add rows but cannot add columns to another
// area's rows, so the peloton's file stages a rider's birth year, fitness and
// fatigue in "peloton_seed_figures" ("rider_id", "birth_year", "fitness",
// "fatigue"); installing moves them onto the rider's "riders" and
// "rider_attributes" rows (a rider without a ratings row gets one) and drops
// the staging table. Reads are the fake's plain table reads; nothing is
// programmed.
void installFakePelotonStats(FakeBackend& backend);

}  // namespace qor::test
