#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace qor::test {

class FakeBackend;

// Direct messages as the hosted backend keeps them, over the fake's tables
// "conversations" (id, type, created_at), "conversation_members"
// (conversation_id, rider_id, joined_at, last_read_at, discord_muted) and "messages", with the row policies a rider
// meets: memberships and messages are visible to the conversation's members
// only (and an embedded "conversations.type" filter narrows an inner embed),
// a rider inserts messages only as the sender into a conversation of theirs,
// and changes only their own messages (an update of another's changes no row).
// Messages get the database's defaults: a random id, "created_at" as the
// database writes it (microseconds, "+00:00"), empty reactions, mentions,
// files and metadata. Every insert and update of "messages" reaches the
// realtime subscribers of its table (postgres_changes), and a new one goes
// out on Discord to the members the bridge reaches (fakeDiscordDeliverMessage).
// - "fn_open_or_create_direct" (p_other): the caller's direct conversation
//   with that rider, made with both memberships when there is none; the
//   caller's own id or an unknown rider is refused.
// - "fn_toggle_reaction" (p_message, p_emoji): adds or takes back the
//   caller's reaction (an emoji left without riders goes), answers the whole
//   reaction object; only a member of the message's conversation may.
// The files the seeded messages name are put into the "forum-uploads"
// bucket when the seed has it.
void installFakeDm(FakeBackend& backend);

// The local server: a rider who opens a direct conversation gets one reply
// from its other member `afterMs` later (on the clock in use), over the live
// channel, once a conversation, so a live arrival shows while the app runs;
// never from a member a client is signed in as, who writes his own.
void scheduleFakeDmDemoReplies(FakeBackend& backend, int afterMs);

// The rider's conversations as the mail list holds them (the hosted mail
// view reads them from these tables): one row of kind "conversation" each,
// keyed "conversation:" and the id, from the other member (a rider sender
// with their name), titled with that name, its newest message as preview and
// time (the conversation's start while it has none), unread while that
// message is the other member's and newer than the rider's "last_read_at".
QList<QJsonObject> fakeConversationMailRows(const FakeBackend& backend, const QString& riderId);
// Marks the rider's membership of the conversation read up to now; false when not a member.
bool fakeMarkConversationRead(FakeBackend& backend, const QString& conversationId, const QString& riderId);

// The database's text of a moment: "2026-03-25T19:00:00.123456+00:00".
QString fakeDatabaseTimeNow();

}  // namespace qor::test
