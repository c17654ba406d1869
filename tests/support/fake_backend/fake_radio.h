#pragma once

#include <QJsonObject>
#include <QString>

namespace qor::test {

class FakeBackend;

// The team radio's backend as the hosted one answers, over the fake's table
// "team_radio" (one row a team: "team_id", "linked", "bot" {"speaking",
// "members"} and "poll" {"age_s", "members"}; a member is "name", "k",
// "slot", "muted", "deafened", "streaming" and "user_id", the account on
// Discord, which only its owner's answer marks "me"). The bot reports a
// member with an account only while the demo may play that account (no
// client is signed in as it, FakeAuth::demoMayPlay), unless the member says
// "joined": his own Discord is in the room (a test's row; the demo's rows
// never say so, as the local backend has no Discord). A caller who is not
// signed in is refused with "42501", named parameters that are not the
// procedure's answer "PGRST202".
// - "fn_radio_presence" (p_team): a team's own staff and riders only (else
//   "42501"); a team without a row or not linked answers {"linked": false};
//   otherwise {"linked": true, "topic": "radio:<team>", "bot": {"at" (now),
//   "speaking", "members"}, "poll": {"at" (now minus "age_s"), "members"}},
//   with "me" on the caller's own members.
// - "fn_radio_speaking_want" (p_kind, p_race): {"ok": true, "pool":
//   "listening"} while the caller's team radio has its bot, else {"ok": false}.
// - the private realtime topic "radio:<team>": only that team's people may join.
void installFakeRadio(FakeBackend& backend);

// A server broadcast on the team's radio topic: "presence", "speaking",
// "status" or "deck_talk" with its payload.
void pushFakeRadioEvent(FakeBackend& backend, const QString& teamId, const QString& event, const QJsonObject& payload);

// The demo: while the app runs, someone on each linked team radio starts or
// stops speaking every `everyMs`, and now and then a rider talks through a
// deck key; after an account signs in or out the bot reports the rooms'
// members again ("presence"), so a signed-in user leaves the radio and an
// account that signs out is played again.
void scheduleFakeRadioDemo(FakeBackend& backend, int everyMs);

}  // namespace qor::test
