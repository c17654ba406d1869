#pragma once

#include <QString>

namespace qor::test {

class FakeBackend;

// The live race's procedures as the hosted backend runs them for a league
// stage, over the line-up tables of fake_lineups.h and the stages table.
// Tables: "ds_live_races" (stage_id, frame_ms, hr_max {rider id: bpm}),
// "live_shares" (rider_id, share_live, version, updated_at) and
// "live_summaries" (race_kind, race_id, team_id, rider_id, rk, name, avg_w, np_w,
// max_w, avg_hr, max_hr, avg_cadence, wbal_min_pct, zone_s, zone_basis,
// finish_pos, duration_s).
// - "fn_ds_live_context" (p_kind, p_race): who may watch the race. The
//   team's staff (the board's editors and submitters) watch the team topic
//   "ds-live:stage:<stage>:<team>"; a rider of the line-up gets "me" (his rk
//   and his own topic, that topic + ":" + rk) and a "reason"; another member of
//   the team only the "reason". The roster holds the saved line-up (starters
//   with slots from 1, reserves without), each rider's sharing choice and
//   maximum heart rate. "P0002" for a race the caller's team does not ride.
// - "fn_my_live_share" (): {"share_live"} of the caller, false until chosen.
// - "fn_set_live_share" (p_share, p_version): only with a boolean and the
//   current terms version ("22023" otherwise); answers the stored choice.
// - "fn_team_live_summaries" (p_kind, p_race): the caller's team's rows of
//   that stage; staff only ("42501" for riders), "P0002" for a stage the
//   calendar does not hold or a caller in no team.
// - "fn_my_live_summaries" (): the caller's rows of every race.
// Every procedure refuses a caller who is not signed in ("42501", 401), and a
// call without its parameters as PostgREST does ("PGRST202", 404).
// The topics are private: the team topic admits the team's staff, a rider's
// own topic that rider and the staff.
void installFakeDsLive(FakeBackend& backend);

// The demo race as the relay sends it, at `raceSeconds` from its start (none
// before it): one race for every topic, each line-up rider at the place his
// own pace and surges give him at that race time (past the line everyone
// rolls out at one speed, so the order and gaps he finished with stay) among
// a field of 24 others. Every team of the stage
// with listeners gets on its team topic each line-up rider's place on the
// road (and his numbers only when he shares them), and each rider's own
// topic his own reading; each frame places everyone it does not carry in
// its field, so the two topics give a rider the same place. "final" once
// everyone has crossed the line; nothing from a minute after that on.
// Stamped with the project clock. Answers how many messages went out.
int sendFakeDsLiveFrame(FakeBackend& backend, const QString& stageId, double raceSeconds);
// The standalone server's feed: every `everyMs` on the project clock, each
// stage that is not cancelled sends the frame of its race time (the time
// since its "race_date"), from its start until its race is over.
void scheduleFakeDsLiveDemo(FakeBackend& backend, int everyMs);

}  // namespace qor::test
