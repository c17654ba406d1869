/*
 * Runs DmService through the real client stack against a local demo backend, checking both what
 * the service returns and which requests and stored rows result. Tests sign in as one demo account
 * after another, so the backend's access rules decide what each rider may read or change. The
 * fixture registers its own service as the shared instance, which lets the feature's reset hooks
 * act on it. Request counts show what was cached or refused locally, so several tests clear the
 * request log just before the step they measure.
 */
#include "app/features/mail_dm/services/dm_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/mail_dm/models/dm_thread_merge.h"
#include "lib/backend/realtime_channel.h"
#include "lib/backend/realtime_socket.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_dm.h"

#include <QJsonArray>

namespace qor {

// Declared by hand in qor, outside the test namespace, so that the call in the sender test links
// to the feature's own installer.
void installMailDmFeature(FeatureRegistry& registry);

namespace test {
namespace {

// These ids must match the demo league's rows. The manager account signs in as Mara and the rider
// account as Tomas; Ben and Cleo appear here only as the other side of a conversation. The
// newcomer account is none of these four.
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kInes = QStringLiteral("60000000-0000-4000-8000-000000000003");
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");
const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
const QString kMaraTomas = QStringLiteral("da000000-0000-4000-8000-000000000001");
const QString kMaraCleo = QStringLiteral("da000000-0000-4000-8000-000000000002");
const QString kTomasBen = QStringLiteral("da000000-0000-4000-8000-000000000003");

QStringList bodiesOf(const QList<DmMessage>& list) {
  QStringList out;
  for (const DmMessage& m : list) out.append(m.body);
  return out;
}

template <class T>
QCoro::Task<> drop(QCoro::Task<T> task) {
  // Awaits the task and discards its result, so actions with different result types fit one
  // signature. An exception still passes through to the caller.
  co_await std::move(task);
}

QStringList idsOf(const QList<DmMessage>& list) {
  QStringList out;
  for (const DmMessage& m : list) out.append(m.id);
  return out;
}

// The direct-message service over the real HTTP and realtime stack against
// the demo league's local backend, with a service of the test's own.
class DmServiceTest : public ViewWindowTest {
 protected:
  // The socket library is chosen before the base fixture and the league start, so it is in place
  // before any channel opens. The service is registered last.
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    DmService::setInstanceForTesting(&service);
  }
  void TearDown() override {
    // The shared pointer is cleared while the service still exists, since the fixture's members
    // are destroyed only after TearDown. Nothing can then reach a dead service through it.
    DmService::setInstanceForTesting(nullptr);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // Looks straight into the backend's table, past the service and its filters, so soft-deleted
  // rows are found too. Callers that dereference the result directly rely on the row being there.
  std::optional<QJsonObject> storedMessage(const QString& id) const {
    for (const QJsonValue& v : backend.table("messages"))
      if (v.toObject().value("id").toString() == id) return v.toObject();
    return std::nullopt;
  }

  // Gives the line a user would see for whatever the task throws. A task that succeeds gives a
  // marker text instead, so a missing failure shows up as a readable mismatch.
  template <class T>
  QString failureOf(QCoro::Task<T> task) {
    try {
      await(std::move(task));
    } catch (...) {
      return friendlyErrorText(std::current_exception());
    }
    return QStringLiteral("(no failure)");
  }

  // Gives the error's own message, not the user's line. Only Error is caught, so an exception of
  // another type escapes and fails the test.
  template <class T>
  QString messageOf(QCoro::Task<T> task) {
    try {
      await(std::move(task));
    } catch (const Error& e) {
      return e.message();
    }
    return QStringLiteral("(no failure)");
  }

  // GoogleTest builds a new fixture for each test, so every test starts with an empty sender
  // cache.
  DmService service;
};

TEST_F(DmServiceTest, ConversationsAreTheRidersOwnNewestFirstNamedAfterTheOtherMember) {
  EXPECT_TRUE(await(service.fetchConversations()).isEmpty());  // signed out
  // Signed out, the empty answer is given without asking the backend at all.
  EXPECT_TRUE(tableRequests("conversation_members").isEmpty());

  signInAs("manager@demo.qorvane.test");
  const QList<DmConversation> mine = await(service.fetchConversations());
  ASSERT_EQ(mine.size(), 2);
  EXPECT_EQ(mine[0].id, kMaraCleo);
  EXPECT_EQ(mine[0].name, QStringLiteral("Cleo Petit"));
  EXPECT_EQ(mine[0].initials, QStringLiteral("CP"));
  EXPECT_EQ(mine[0].color, (DmUser{kCleo, "Cleo Petit", {}, {}, {}}).avatarColor());
  EXPECT_EQ(mine[1].id, kMaraTomas);
  EXPECT_EQ(mine[1].name, QStringLiteral("Tomas Reyes"));

  // A member whose rider row is gone reads as the unknown conversation partner.
  QJsonArray riders;
  for (const QJsonValue& v : backend.table("riders"))
    if (v.toObject().value("id").toString() != kCleo) riders.append(v);
  // Replaces the whole riders table with a copy that lacks Cleo, while her conversation membership
  // stays. That leaves a member id with no rider behind it.
  backend.setTable("riders", riders);
  const QList<DmConversation> again = await(service.fetchConversations());
  ASSERT_EQ(again.size(), 2);
  // The missing partner has a fixed grey and a single question mark, unlike DmUser, whose initials
  // for the name Unknown are UN.
  EXPECT_EQ(again[0], (DmConversation{kMaraCleo, "Unknown", 0xFF6B7280, "?"}));

  // A rider with no conversations is answered without the second read.
  signInAs("newcomer@demo.qorvane.test");
  backend.clearRequests();
  EXPECT_TRUE(await(service.fetchConversations()).isEmpty());
  // The one request is for the rider's own memberships. With none found there are no conversations
  // whose other members need looking up.
  EXPECT_EQ(tableRequests("conversation_members").size(), 1);
}

TEST_F(DmServiceTest, AThreadIsReadOldestFirstWithItsSendersAndOnlyByItsMembers) {
  signInAs("manager@demo.qorvane.test");
  const QList<DmMessage> thread = await(service.fetchMessages(kMaraTomas));
  // The message taken back is not shown.
  EXPECT_EQ(bodiesOf(thread), (QStringList{
                                  "Tomas, the break on Stage 2 was perfectly timed. Keep that for the hills.",
                                  "Thanks! My legs were empty on the last climb though.",
                                  "Rest day tomorrow, then we plan the next stage together.",
                                  "Can I ride for the mountains points next stage?",
                                  "Yes: the climbs are yours, then bring Cleo to the last one.",
                                  "Here is the plan for the final kilometres.",
                              }));
  ASSERT_EQ(thread[5].attachments.size(), 1);
  EXPECT_TRUE(thread[5].attachments[0].isImage());
  EXPECT_EQ(thread[0].sender.displayName, QStringLiteral("Mara Lind"));
  EXPECT_EQ(thread[0].sender.teamName, QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(thread[0].sender.role, QStringLiteral("manager"));
  EXPECT_EQ(thread[1].sender.role, QStringLiteral("captain"));
  EXPECT_TRUE(thread[3].editedAt);
  // The order of the rider ids within a reaction is kept as stored, with Tomas before Mara.
  EXPECT_EQ(thread[4].reactions.value(QStringLiteral("\U0001F525")), (QStringList{kTomas, kMara}));
  const std::optional<DmUser> other = await(service.fetchOtherMember(kMaraTomas));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->id, kTomas);

  // Another pair's conversation is not Mara's to read.
  EXPECT_TRUE(await(service.fetchMessages(kTomasBen)).isEmpty());
  // A conversation the rider does not belong to looks empty and has no other member; neither call
  // throws.
  EXPECT_FALSE(await(service.fetchOtherMember(kTomasBen)));
}

TEST_F(DmServiceTest, PagingBackKeepsMessagesThatShareTheBoundarysMoment) {
  // Sixty messages; six around the first page's oldest share one
  // millisecond, as rows written together do.
  QJsonArray rows;
  for (int i = 0; i < 60; ++i) {
    QString at = QStringLiteral("2026-03-10T12:%1:00.000000+00:00").arg(i, 2, 10, QChar(u'0'));
    // Messages 7 to 12 get microseconds 123450, 123500 and so on up to 123700. They differ on the
    // server but all become .123 once cut to milliseconds. They still sort between message 6 at
    // 12:06 and message 13 at 12:13.
    if (i >= 7 && i <= 12) at = QStringLiteral("2026-03-10T12:10:00.123%1+00:00").arg(100 + i * 50, 3, 10, QChar(u'0'));
    rows.append(QJsonObject{{"id", QStringLiteral("p%1").arg(i, 2, 10, QChar(u'0'))},
                            {"conversation_id", kMaraTomas},
                            {"sender_id", i % 2 ? kMara : kTomas},
                            {"body", QString::number(i)},
                            {"created_at", at},
                            {"deleted_at", QJsonValue::Null},
                            {"thread_parent_id", QJsonValue::Null}});
  }
  backend.setTable("messages", rows);
  signInAs("manager@demo.qorvane.test");

  const QList<DmMessage> newest = await(service.fetchMessages(kMaraTomas));
  ASSERT_EQ(newest.size(), DmService::kPage);
  QList<DmMessage> thread = newest;
  QStringList pagesAsked;
  // The page limit, and the stop when a merge adds nothing, keep a pager that makes no progress
  // from looping forever. The id comparison below then reports what was not reached.
  for (int page = 0; page < 5 && thread.size() < 60; ++page) {
    // The bound is the oldest message's server text, not its QDateTime. A bound cut to .123 would
    // lie before all six close messages, and those not yet fetched would be skipped.
    const QList<DmMessage> older = await(service.fetchMessages(kMaraTomas, thread.first().createdAtText));
    pagesAsked.append(tableRequests("messages").last().queryValue(u"created_at"));
    // Because the bound is inclusive, each older page brings the boundary message again. The merge
    // has to drop that repeat, or its id would appear twice in the final list.
    const QList<DmMessage> merged = prependOlderMessages(thread, older);
    if (merged.size() == thread.size()) break;
    thread = merged;
  }
  QStringList all;
  for (int i = 0; i < 60; ++i) all.append(QStringLiteral("p%1").arg(i, 2, 10, QChar(u'0')));
  // Equality with the full list shows that no message is lost, doubled or out of order across the
  // page joins.
  EXPECT_EQ(idsOf(thread), all);
  // The bound is the server's own text, inclusive.
  ASSERT_FALSE(pagesAsked.isEmpty());
  EXPECT_EQ(pagesAsked.first(), QStringLiteral("lte.") + newest.first().createdAtText);
}

TEST_F(DmServiceTest, TwoRidersWriteReactEditAndDeleteWithinTheirRights) {
  signInAs("manager@demo.qorvane.test");
  // The demo league already holds this pair's conversation, so opening it returns the existing id.
  EXPECT_EQ(await(service.openOrCreate(kTomas)), kMaraTomas);
  const DmMessage sent = await(service.sendMessage(QStringLiteral("See you at the start"), kMaraTomas));
  EXPECT_EQ(sent.sender.displayName, QStringLiteral("Mara Lind"));
  EXPECT_EQ(sent.sender.teamName, QStringLiteral("Harbour Flyers"));
  EXPECT_FALSE(sent.pending);
  const std::optional<QJsonObject> row = storedMessage(sent.id);
  ASSERT_TRUE(row);
  // Passes both when the mentions column is absent and when it is an empty list; only a stored
  // mention would fail.
  EXPECT_FALSE(row->contains("mentions") && !row->value("mentions").toArray().isEmpty());
  EXPECT_EQ(sent.createdAtText, row->value("created_at").toString());

  signInAs("rider@demo.qorvane.test");
  const QList<DmMessage> seen = await(service.fetchMessages(kMaraTomas));
  EXPECT_EQ(seen.last().id, sent.id);
  const QString thumb = QStringLiteral("\U0001F44D");
  EXPECT_EQ(await(service.toggleReaction(thumb, sent)), (DmReactions{{thumb, {kTomas}}}));
  EXPECT_EQ(storedMessage(sent.id)->value("reactions").toObject().value(thumb).toArray(), (QJsonArray{kTomas}));
  // The same unchanged copy of the message, which carries no reactions, is passed both times. The
  // second call still removes the reaction, so the toggle follows the stored state and not the
  // caller's copy.
  EXPECT_TRUE(await(service.toggleReaction(thumb, sent)).isEmpty());
  // Tomas may not change Mara's message: nothing changes.
  EXPECT_ANY_THROW(await(service.editMessage(sent.id, QStringLiteral("hacked"))));
  // A refused delete comes back as an error with its own sentence, so the caller can tell it from
  // a success. The stored row is checked below as well, to show that neither attempt left a trace.
  EXPECT_EQ(failureOf(service.deleteMessage(sent.id)),
            QStringLiteral("Delete failed \u2014 you may not have permission to delete this message."));
  EXPECT_EQ(storedMessage(sent.id)->value("body").toString(), QStringLiteral("See you at the start"));
  EXPECT_TRUE(storedMessage(sent.id)->value("deleted_at").isNull());

  signInAs("manager@demo.qorvane.test");
  DmMessage edited;
  // Each edit puts the previous body into the history. After 21 edits those are the original text
  // and edits 1 to 20, one more than the history keeps, so the original has been pushed out and
  // "edit 1" is the oldest left. The current body, "edit 21", is not part of the history.
  for (int i = 1; i <= 21; ++i) edited = await(service.editMessage(sent.id, QStringLiteral("edit %1").arg(i)));
  EXPECT_EQ(edited.body, QStringLiteral("edit 21"));
  EXPECT_TRUE(edited.editedAt);
  const QJsonArray history = storedMessage(sent.id)->value("metadata").toObject().value("edit_history").toArray();
  ASSERT_EQ(history.size(), DmService::kEditHistory);
  EXPECT_EQ(history.first().toObject().value("body").toString(), QStringLiteral("edit 1"));
  EXPECT_EQ(history.last().toObject().value("body").toString(), QStringLiteral("edit 20"));

  await(service.deleteMessage(sent.id));
  // Deleting only stamps deleted_at. The row stays in the table, and it is the thread read that
  // leaves it out.
  EXPECT_FALSE(storedMessage(sent.id)->value("deleted_at").isNull());
  EXPECT_FALSE(idsOf(await(service.fetchMessages(kMaraTomas))).contains(sent.id));
}

TEST_F(DmServiceTest, OpeningAConversationMakesItOnceForThePair) {
  signInAs("newcomer@demo.qorvane.test");
  const QString opened = await(service.openOrCreate(kCleo));
  EXPECT_EQ(await(service.openOrCreate(kCleo)), opened);
  int members = 0;
  // Counts the stored memberships of the conversation: one for each rider. Returning the same id
  // twice would not by itself show that the second call added no rows.
  for (const QJsonValue& v : backend.table("conversation_members"))
    if (v.toObject().value("conversation_id").toString() == opened) ++members;
  EXPECT_EQ(members, 2);
  const QList<DmConversation> mine = await(service.fetchConversations());
  ASSERT_EQ(mine.size(), 1);
  EXPECT_EQ(mine[0].name, QStringLiteral("Cleo Petit"));
  EXPECT_EQ(await(service.sendMessage(QStringLiteral("Hi Cleo"), opened)).body, QStringLiteral("Hi Cleo"));
  // Nobody writes into a conversation that is not theirs.
  EXPECT_ANY_THROW(await(service.sendMessage(QStringLiteral("psst"), kMaraTomas)));
}

TEST_F(DmServiceTest, ActionsThatNeedARiderSayWhyInTheirOwnWords) {
  // A minimal message built in memory is enough, because the reaction is refused before anything
  // about it matters.
  const DmMessage some = DmMessage::fromRow(
      QJsonObject{{"id", "m1"}, {"conversation_id", kMaraTomas}, {"created_at", "2026-03-10T12:00:00Z"}});
  struct Case {
    const char* what;
    // A function that makes the task, not the task itself, because a task is consumed by awaiting
    // it and each case runs twice: once for the error's message and once for the user's line.
    std::function<QCoro::Task<>()> action;
    QString text;
  };
  const Case signedOut[] = {
      {"open", [&] { return drop(service.openOrCreate(kTomas)); }, DmService::signedOutOpenText()},
      {"send", [&] { return drop(service.sendMessage("hi", kMaraTomas)); }, DmService::signedOutSendText()},
      {"react", [&] { return drop(service.toggleReaction("x", some)); }, DmService::signInRequiredText()},
  };
  // The fixed sentence is the error's own message, and the user's line is
  // the house's words for it, never the error's type.
  for (const Case& c : signedOut) {
    EXPECT_EQ(messageOf(c.action()), c.text) << c.what;
    EXPECT_EQ(failureOf(c.action()), QStringLiteral("You are signed out. Sign in again, then try once more."))
        << c.what;
  }
  EXPECT_EQ(DmService::signedOutOpenText(), QStringLiteral("Cannot open a conversation while signed out"));
  EXPECT_EQ(DmService::signedOutSendText(), QStringLiteral("Cannot send a message while signed out"));
  EXPECT_EQ(DmService::signInRequiredText(), QStringLiteral("Sign in required"));

  signInAs("manager@demo.qorvane.test");
  EXPECT_EQ(failureOf(service.openOrCreate(kMara)), QStringLiteral("Cannot message yourself"));
  // The request log was not cleared in this test, so this covers the signed-out attempt too. Both
  // refusals happen before the server is called.
  EXPECT_TRUE(rpcRequests("fn_open_or_create_direct").isEmpty());
}

TEST_F(DmServiceTest, SendersAreReadOnceKeptForTwoHundredRidersAndForgottenWithTheUser) {
  signInAs("manager@demo.qorvane.test");
  backend.clearRequests();
  // Both reads are started before either is awaited, so the second finds the first still in flight
  // and shares it. Awaiting them one after the other would test only the finished cache entry.
  QCoro::Task<DmUser> first = service.fetchSender(kBen);
  QCoro::Task<DmUser> second = service.fetchSender(kBen);
  const DmUser a = await(std::move(first));
  const DmUser b = await(std::move(second));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.displayName, QStringLiteral("Ben Ivanova"));
  EXPECT_EQ(a.teamName, QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(tableRequests("riders").size(), 1);
  await(service.fetchSender(kBen));
  EXPECT_EQ(tableRequests("riders").size(), 1);

  // A rider without a row is the unknown user, remembered under the asked id.
  const DmUser missing = await(service.fetchSender(QStringLiteral("no-such-rider")));
  EXPECT_TRUE(missing.isUnknown());
  await(service.fetchSender(QStringLiteral("no-such-rider")));
  // The total of two is one read for Ben and one for the missing rider. Remembering the failed
  // lookup keeps an unknown sender from being asked for again.
  EXPECT_EQ(tableRequests("riders").size(), 2);

  // The feature's per-user reset forgets them on sign-out.
  FeatureRegistry registry;
  installMailDmFeature(registry);
  EXPECT_TRUE(registry.userResetOwners().contains(QStringLiteral("direct messages")));
  // The hook finds the service through the shared instance, so the count below drops only because
  // SetUp registered this one.
  registry.runUserHooks(backend::AuthEvent::SignedOut);
  EXPECT_EQ(service.cachedSenderCount(), 0);

  // Another user signing in over the first never sees the first one's senders...
  await(service.fetchSender(kBen));
  // Signs in over the current user without a sign-out in between, so forgetting the senders cannot
  // depend on the sign-out event alone.
  signInAs("rider@demo.qorvane.test");
  backend.clearRequests();
  await(service.fetchSender(kBen));
  EXPECT_EQ(tableRequests("riders").size(), 1);

  // ...and a read that started for one user is not kept for the next.
  service.resetForUser();
  backend.stallReplies(QStringLiteral("/rest/v1/riders"), 1);
  QCoro::Task<DmUser> late = service.fetchSender(kCleo);
  // Waits until the reply is really held back, so that the change of user falls in the middle of
  // the read.
  ASSERT_TRUE(waitUntil([&] { return backend.stalledCount() == 1; }));
  signInAs("manager@demo.qorvane.test");
  backend.releaseStalled();
  // The caller still gets the answer it was waiting for. Only keeping it is refused, because the
  // user has changed since the read began.
  EXPECT_EQ(await(std::move(late)).displayName, QStringLiteral("Cleo Petit"));
  EXPECT_EQ(service.cachedSenderCount(), 0);
}

TEST_F(DmServiceTest, TheTwoHundredAndFirstSenderPushesOutTheFirst) {
  QJsonArray riders = backend.table("riders");
  // The inclusive bound makes one rider more than the cache holds, starting with r0.
  for (int i = 0; i <= DmService::kSenderCacheSize; ++i)
    riders.append(QJsonObject{{"id", QStringLiteral("r%1").arg(i)}, {"display_name", QStringLiteral("R %1").arg(i)}});
  backend.setTable("riders", riders);
  signInAs("manager@demo.qorvane.test");
  for (int i = 0; i <= DmService::kSenderCacheSize; ++i) await(service.fetchSender(QStringLiteral("r%1").arg(i)));
  EXPECT_EQ(service.cachedSenderCount(), DmService::kSenderCacheSize);
  backend.clearRequests();
  // The sender that should still be cached is checked first. Fetching r0 puts it back into the
  // full cache and would push out r1, so the reverse order would spoil this check.
  await(service.fetchSender(QStringLiteral("r1")));
  EXPECT_TRUE(tableRequests("riders").isEmpty());
  await(service.fetchSender(QStringLiteral("r0")));
  EXPECT_EQ(tableRequests("riders").size(), 1);
}

TEST_F(DmServiceTest, TheLiveChannelBringsInsertsUpdatesAndDeletes) {
  signInAs("manager@demo.qorvane.test");
  QList<DmMessage> thread = await(service.fetchMessages(kMaraTomas));
  QObject context;
  QList<DmMessage> inserted;
  int updates = 0;
  int deletes = 0;
  DmService::LiveHandlers handlers;
  handlers.onInsert = [&](const DmMessage& m) { inserted.append(m); };
  handlers.onUpdate = [&](const QJsonObject& row) {
    ++updates;
    // The merge returns nothing when the row does not change the thread, and the list is then left
    // as it is. The counter goes up either way, so the waits below can tell that an event arrived
    // even if it had no effect.
    if (auto merged = applyMessageUpdate(thread, row)) thread = *merged;
  };
  handlers.onDelete = [&](const QJsonObject& row) {
    ++deletes;
    if (auto merged = applyMessageDelete(thread, row)) thread = *merged;
  };
  backend::RealtimeChannel* channel = service.subscribe(kMaraTomas, &context, handlers);
  EXPECT_EQ(channel->name(), QStringLiteral("dm:") + kMaraTomas);
  // The backend must have registered the subscription before anything is sent, or the insert could
  // go out with nobody listening. Its topic is the channel's name with "realtime:" in front.
  ASSERT_TRUE(waitUntil([&] { return backend.realtime().subscriberCount("realtime:dm:" + kMaraTomas) == 1; }));

  // A message of another conversation does not arrive; one of this one does,
  // its sender known only by id until resolved.
  const QString other = await(service.openOrCreate(kBen));
  await(service.sendMessage(QStringLiteral("elsewhere"), other));
  const DmMessage sent = await(service.sendMessage(QStringLiteral("Live!"), kMaraTomas));
  ASSERT_TRUE(waitUntil([&] { return !inserted.isEmpty(); }));
  // The message to the other conversation was sent first, so a count of one, checked together with
  // the id, shows that it was filtered out.
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted[0].id, sent.id);
  EXPECT_EQ(inserted[0].sender.id, kMara);
  EXPECT_EQ(inserted[0].sender.displayName, QStringLiteral("Unknown"));
  // The resolved copy returned by the send goes into the thread, not the live one with its unknown
  // sender. The checks after the reaction then show that an update changes the reactions and keeps
  // the sender's name.
  thread.append(sent);

  await(service.toggleReaction(QStringLiteral("\U0001F525"), sent));
  ASSERT_TRUE(waitUntil([&] { return updates == 1; }));
  EXPECT_EQ(thread.last().reactions.value(QStringLiteral("\U0001F525")), (QStringList{kMara}));
  EXPECT_EQ(thread.last().sender.displayName, QStringLiteral("Mara Lind"));

  // A soft delete arrives as an update and takes the message out.
  await(service.deleteMessage(sent.id));
  // The second update is the soft delete. It comes through the update handler, and the delete
  // handler has not been needed yet.
  ASSERT_TRUE(waitUntil([&] { return updates == 2; }));
  EXPECT_FALSE(idsOf(thread).contains(sent.id));

  // Deletes reach every open thread; one of another conversation changes nothing.
  const qsizetype held = thread.size();
  // A delete event carries no new row and only the id of the old one, so it cannot be matched to a
  // conversation. The handler is called for both events, and only the id found in the thread
  // removes a message.
  backend.realtime().emitRowChange("public", "messages", "DELETE", {}, QJsonObject{{"id", "someone-elses"}});
  backend.realtime().emitRowChange("public", "messages", "DELETE", {}, QJsonObject{{"id", thread.first().id}});
  ASSERT_TRUE(waitUntil([&] { return deletes == 2; }));
  EXPECT_EQ(thread.size(), held - 1);
  // The handlers refer to local variables of this test, so the channel is removed before those go
  // out of scope.
  run(SupabaseService::client().realtime().removeChannel(channel));
}

}  // namespace
}  // namespace test
}  // namespace qor
