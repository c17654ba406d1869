#pragma once

namespace qor::test {

class FakeBackend;

// The rider's link to the training service and what the league copied from
// it, as the hosted backend answers, over these tables:
// - "intervals_connections": one row a linked rider ("rider_id",
//   "athlete_id", "athlete_name", "status", "last_sync_at", "last_error",
//   "share_fitness", "share_paused_at", "days", "activities",
//   "connected_at"); the key itself is never stored here. The seed's
//   fake-only "intervals_demo_links" rows are merged into it by rider.
// - "rider_training_days" (closed to clients): "rider_id", "day", "ctl",
//   "atl", "ramp_rate", "synced_at".
// - "rider_power_profile": "rider_id", "window", "secs", "watts",
//   "sampled_at".
// The edge function "intervals-link" links a key ("demo-intervals-key" is
// the one key the fake service accepts; any other is refused as
// "invalid_key") and syncs; "fn_intervals_my_status",
// "fn_intervals_set_sharing", "fn_intervals_disconnect",
// "fn_rider_training_days" and "fn_rider_fitness_history" (weekly form out
// of the training days of a rider who shares them) run over them. A rider's
// days reach another signed-in user only while that rider shares.
void installFakeIntervals(FakeBackend& backend);

}  // namespace qor::test
