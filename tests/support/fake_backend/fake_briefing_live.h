#pragma once

#include <QJsonObject>
#include <QString>

namespace qor::test {

class FakeBackend;

// The live briefing of a league stage as the hosted backend runs it, over the
// line-up tables of fake_lineups.h: the board's editors and submitters are
// the team's staff, who may present and prepare the briefing; the board's
// riders follow it. Tables (only these procedures read and write them):
// - "briefing_sessions": race_kind, race_id, team_id, mode, presenting,
//   presenter_id, presenter_rk, presenter_name, presenter_label, slide,
//   hands [{rk, name, at, acked, word}], ready [{rk, name, checklist}],
//   word {rk, name, pull} or null, present [user ids], remind_at, saved_at;
// - "briefing_drafts": race_kind, race_id, team_id, mode, deck {deck,
//   lights}, ink {slide id: {"s": strokes, "at"}}, saved_at, saved_by;
// - "briefing_snapshots": race_kind, race_id, team_id, mode, state, saved_at.
// A briefing is one (kind, race, team, mode); mode is "briefing" or "debrief".
// Its channel is "briefing:stage:<stage>:<team>:<mode>" and its server feed
// "briefing-feed:stage:<stage>:<team>:<mode>", both private to the team's
// people; "me:<user id>" admits that user only.
// - "fn_briefing_context": the caller's view (topic, server_topic,
//   presenter, presenter_label, presenter_reason, editor, me, session, board,
//   discord, radio, people); "P0002" for a race without a briefing for the caller.
// - "fn_briefing_enter" / "fn_briefing_leave": the caller sits in the bus or
//   leaves it; the feed gets "bus" with the board.
// - "fn_briefing_start" (p_remind_at, p_post): staff only; {"ok", "posted"}:
//   when asked, the league's bot posts "Briefing is live" in the team's
//   "#general" (fakeDiscordTeamPost, only for a team on the league's Discord,
//   which the context's "discord" tells), and "posted" is whether it did;
//   the feed gets "live".
// - "fn_briefing_stop": the presenter or staff; the feed gets "end".
// - "fn_briefing_slide" (p_slide): the presenter only.
// - "fn_briefing_hand" (p_up): the team's riders; the feed gets "hand".
// - "fn_briefing_hand_ack" (p_rk, p_action "word" | "lower" | "ack", p_pull):
//   the presenter only; "word" also sends "word"; with p_pull the answer's
//   "pull" is "queued" when the team radio is linked.
// - "fn_briefing_ready" (p_ready, p_checklist): the team's riders; "ready".
// - "fn_briefing_radio_back" (p_kind, p_race): the team's people, with a linked radio.
// - "fn_briefing_draft": staff only ("42501" otherwise); null without a draft.
// - "fn_briefing_draft_save" (p_deck, p_ink, p_base): staff only; a slide
//   whose stored time stamp is not its base is a conflict and kept as stored;
//   answers "at", "conflicts" and the stored "ink".
// - "fn_briefing_save" (p_state): staff only; at most 131072 bytes of
//   compact UTF-8 JSON with a "deck" object; the feed gets "saved".
// - "fn_briefing_replay": the team's people; {"state", "saved_at"}, "state"
//   null when nothing was saved.
// A refusal is {"ok": false, "code", "reason"}. A caller who is not signed in
// gets "42501" (401), a call without its parameters "PGRST202".
void installFakeBriefingLive(FakeBackend& backend);

// The local server: when a rider opens his team's briefing and nobody
// presents it, a staff member of the team that no client is signed in as
// presents it, present on its channel, with a quick poll open that reaches
// every client joining the channel; the riders answer through their
// presence. A client that signs in as that staff member and opens the
// briefing ends the demo's presenting.
void scheduleFakeBriefingPollDemo(FakeBackend& backend);

// A server broadcast on the feed of one stage's briefing.
void pushFakeBriefingFeedEvent(FakeBackend& backend, const QString& stageId, const QString& teamId,
                               const QString& mode, const QString& event, const QJsonObject& payload);

}  // namespace qor::test
