#pragma once

namespace qor::test {

class FakeBackend;

// Live race calls as the hosted backend runs them for a league stage, over
// the line-up tables of fake_lineups.h and the stages table, keeping what
// was sent in the fake's tables "race_calls" (id, seq, topic, stage_id,
// team_id, payload) and "race_call_answers" (call_id, rider_id, answer, at).
// A race's calls are open from two hours before its start to four hours
// after it; its topic is "race-calls:stage:<stage>:<team>", a private
// channel only members of the team (its racing roster and the board's
// editors and submitters) may join, whose broadcasts are kept for replay.
// - "fn_race_call_context" (p_kind, p_race): the caller's call context of
//   that race (the saved line-up's riders with slots, reserve ranks and
//   roles, the road captain, who holds the call, whether the caller may
//   send); "P0002" for a race without one for the caller.
// - edge function "race-call" {kind, race_id, call, target}: staff send any
//   word; the line-up's road captain takes the call ("handover" with {})
//   and sends while holding it (the newest call or handover names who
//   holds it). A slot names whoever holds it now. Stores the call and
//   broadcasts "call" or "handover"; answers {"ok", "call"|"handover"} or
//   a refusal {"ok": false, "code", "reason"} with an error status.
// - edge function "race-call/answer" {call_id, answer}: only a rider the call
//   reaches, once a call, never its sender; broadcasts "ack" and answers
//   {"ok", "ack"}.
// The context's "discord" says whether the team is on the league's Discord
// (fakeTeamOnLeagueDiscord), as the team's Discord panel does.
void installFakeRaceCalls(FakeBackend& backend);

// The local server: once a demo account opens a race's calls, the others
// take part (on the clock in use): a rider hears the next call of a short
// script from a staff member of his team every `everyMs`, and every rider
// of the line-up whom no client is signed in as (with an account or without)
// answers each call that reaches him a few seconds after it went out, the
// line-up's first rider after 3 s and each next one 1.5 s later; nobody
// answers his own call. With the manager and the rider both signed in, each
// speaks for himself.
void scheduleFakeRaceCallDemo(FakeBackend& backend, int everyMs);

}  // namespace qor::test
