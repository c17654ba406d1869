/*
 * Tests the mail code below the screens: the service's parameters and answers, its live channel,
 * the cache, the badge and the moments played for new mail. Calls run against a fake backend, and
 * the tests then compare its recorded requests and tables. The cache, the badge and the moments
 * are shared instances that outlive a sign-in, so they use generation numbers or the rider's id to
 * turn away work begun for an earlier user. Several tests therefore hold a task unfinished, sign
 * out or detach, and await it afterwards.
 */
#include "tests/app/features/mail/mail_fixture.h"

#include "lib/base/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <QJsonArray>

namespace qor {
namespace {

using test::MailTest;

// The name has to match the service's topic exactly, as the subscriber counts are looked up by it.
// A user "u1" gives "realtime:mail:u1".
QString topicOf(const QString& user) {
  return QStringLiteral("realtime:mail:") + user;
}

// Separates two ways of saying "not set". Some parameters are sent as null, others are left out of
// the object, and the checks use isNull and contains to tell them apart.
TEST(MailServiceParamsTest, ListAndSetParametersAsTheProceduresRead) {
  MailService::ListQuery q;
  q.tab = MailCategory::all;
  q.query = QStringLiteral("   ");
  q.beforeKey = QStringLiteral("k");  // without a time it is no cursor
  // False is a filter of its own, for read mails, and differs from an unset one: p_unread is sent
  // as false, while the unset sender, time and label filters are left out.
  q.filters.unread = false;
  const QJsonObject p = SupabaseMailService::listParameters(q);
  EXPECT_EQ(p.value("p_folder"), "inbox");
  EXPECT_TRUE(p.value("p_category").isNull());
  EXPECT_TRUE(p.value("p_query").isNull());
  EXPECT_TRUE(p.value("p_before").isNull());
  EXPECT_TRUE(p.value("p_before_key").isNull());
  EXPECT_EQ(p.value("p_limit"), 50);
  EXPECT_EQ(p.value("p_unread"), false);
  EXPECT_FALSE(p.contains("p_from"));
  EXPECT_FALSE(p.contains("p_since"));
  EXPECT_FALSE(p.contains("p_label"));

  MailService::Flags flags;
  flags.starred = true;
  // With just the star set, p_read and p_archived still go along as null, while p_hidden and
  // p_muted are missing from the object.
  const QJsonObject s = SupabaseMailService::setParameters({"a"}, flags);
  EXPECT_TRUE(s.value("p_read").isNull());
  EXPECT_EQ(s.value("p_starred"), true);
  EXPECT_TRUE(s.value("p_archived").isNull());
  EXPECT_FALSE(s.contains("p_hidden"));
  EXPECT_FALSE(s.contains("p_muted"));
}

TEST_F(MailTest, ListPagesByTheCursorAndAnUnreadableRowFailsTheCall) {
  const QString me = signIn();
  addMails(me, 60);
  MailService::ListQuery q;
  const QList<MailListItem> first = await(service->list(q));
  ASSERT_EQ(first.size(), 50);
  // The cursor is the time and the key of the last row together, since several mails can carry the
  // same time. With 60 mails the first page holds 50 and the second the other 10, so the last row
  // is not sent twice.
  q.before = first.last().cursorTime();
  q.beforeKey = first.last().caseKey;
  const QList<MailListItem> second = await(service->list(q));
  EXPECT_EQ(second.size(), 10);
  EXPECT_NE(second.first().caseKey, first.last().caseKey);

  // One row without a key makes the whole call throw, so a list with a gap is not taken for a full
  // one. An answer that is no list at all reads as empty. These fixed answers replace the working
  // procedure, so they come after the paging checks.
  backend.setRpcResult("fn_mail_list", json(R"([{"case_key":"a"},{"subject":"no key"}])"));
  EXPECT_ANY_THROW(await(service->list(MailService::ListQuery())));
  backend.setRpcResult("fn_mail_list", json(R"({"not":"a list"})"));
  EXPECT_TRUE(await(service->list(MailService::ListQuery())).isEmpty());
}

TEST_F(MailTest, FetchManyAsksForTwentyAndNoneForNothing) {
  signIn();
  QStringList keys;
  // Of 25 keys, 20 go out in a single request, and the empty list sends none. Two calls of
  // fetchMany therefore leave one recorded request.
  for (int i = 0; i < 25; ++i) keys << QStringLiteral("k%1").arg(i);
  await(service->fetchMany(keys));
  await(service->fetchMany({}));
  const QList<test::FakeRequest> calls = rpcRequests("fn_mail_items");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(test::fakeParseJson(calls[0].body).toObject().value("p_case_keys").toArray().size(), 20);
}

TEST_F(MailTest, AnswersOfTheWrongShapeAreNeutral) {
  signIn();
  backend.setRpcResult("fn_mail_label_save", json(R"({"name":"x"})"));
  EXPECT_FALSE(await(service->saveLabel("x")).has_value());
  backend.setRpcResult("fn_mail_label_save", json(R"([1])"));
  EXPECT_FALSE(await(service->saveLabel("x")).has_value());
  // The quoted 3 is a string and not a number, so it counts as 0 changed mails and is not
  // converted.
  backend.setRpcResult("fn_mail_label_set", json(R"("3")"));
  EXPECT_EQ(await(service->setLabel({"a"}, "l", true)), 0);
  // Without keys there is nothing to change, so set answers 0 itself and sends no request.
  EXPECT_EQ(await(service->set({}, {})), 0);
  EXPECT_TRUE(rpcRequests("fn_mail_set").isEmpty());
}

TEST_F(MailTest, FailedCountsAreNoneNotZeroAndCarryTheRider) {
  const QString me = signIn();
  addMails(me, 3);
  const std::optional<MailCounts> counts = await(service->counts());
  ASSERT_TRUE(counts.has_value());
  EXPECT_EQ(counts->unread, 3);
  EXPECT_EQ(counts->riderId, me);
  // A failed load answers with no value, which a caller can tell from a true count of zero. The
  // badge depends on this to keep its last number.
  backend.rpcError("fn_mail_counts", 503, "503", "down");
  LogCapture logs;
  EXPECT_FALSE(await(service->counts()).has_value());
}

TEST_F(MailTest, TheLiveChannelFollowsListenersAndTheSignedInUser) {
  // Nobody signed in: listening opens nothing.
  MailService::Listening early = service->listen();
  EXPECT_FALSE(service->channelUser().has_value());
  const QString a = signInAs("a@example.com");
  // Signing in moves the open listening onto the user's channel.
  ASSERT_TRUE(waitFor([&] { return backend.realtime().subscriberCount(topicOf(a)) == 1; }));
  // The second listening is taken before the first is let go, so there is a holder throughout and
  // the channel stays on the same user.
  MailService::Listening second = service->listen();
  early.reset();
  settle();
  EXPECT_EQ(service->channelUser(), a);
  int signals = 0;
  QObject::connect(service.get(), &MailService::changed, service.get(), [&] { ++signals; });
  addFakeMail(backend, test::fakeMailRow(a, "result:1", "result", "2026-03-10T10:00:00Z"));
  ASSERT_TRUE(waitFor([&] { return signals == 1; }));
  // Another user: the old channel goes, the new user's opens.
  signOut();
  const QString b = signInAs("b@example.com");
  // Closing the old channel and opening the new one are separate steps that may end in either
  // order, so both counts are waited for together.
  ASSERT_TRUE(waitFor([&] {
    return backend.realtime().subscriberCount(topicOf(b)) == 1 && backend.realtime().subscriberCount(topicOf(a)) == 0;
  }));
  // Letting go of the last listening closes the channel although the user is still signed in.
  second.reset();
  ASSERT_TRUE(waitFor([&] { return backend.realtime().subscriberCount(topicOf(b)) == 0; }));
  EXPECT_FALSE(service->channelUser().has_value());
}

// A new mail reaches its reader with the notice the backend writes of it
// (the mail's subject and first line, opening the mail); what the reader
// does to his mail (reading, pinning, labelling) writes no notice and sends
// no event, so no empty notice pops for it.
TEST_F(MailTest, ANewMailWritesItsNoticeAndTheReadersOwnChangesWriteNone) {
  const QString a = signInAs("a@example.com");
  MailService::Listening listening = service->listen();
  // The channel has to be open before the mail is added, or its change would reach no subscriber
  // and the signal would not come.
  ASSERT_TRUE(waitFor([&] { return backend.realtime().subscriberCount(topicOf(a)) == 1; }));
  int signals = 0;
  QObject::connect(service.get(), &MailService::changed, service.get(), [&] { ++signals; });
  QJsonObject mail = test::fakeMailRow(a, "transfer_offers:7", "offer", "2026-03-10T10:00:00Z");
  mail.insert("subject", "Ridge Runners want you");
  mail.insert("preview", "Ridge Runners would like to sign you for two seasons.");
  addFakeMail(backend, mail);
  ASSERT_TRUE(waitFor([&] { return signals == 1; }));
  const QJsonArray notices = backend.table(QStringLiteral("notifications"));
  ASSERT_EQ(notices.size(), 1);
  const QJsonObject notice = notices.first().toObject();
  EXPECT_EQ(notice.value("rider_id").toString(), a);
  EXPECT_EQ(notice.value("title").toString(), u"Ridge Runners want you");
  EXPECT_EQ(notice.value("body").toString(), u"Ridge Runners would like to sign you for two seasons.");
  EXPECT_EQ(notice.value("route").toString(), u"/mail?case=transfer_offers:7");

  const QStringList keys{QStringLiteral("transfer_offers:7")};
  // The answer is the number of mails changed: one key, so 1, even though two flags are set at
  // once.
  EXPECT_EQ(await(service->set(keys, MailService::Flags{.read = true, .starred = true})), 1);
  const std::optional<QString> label = await(service->saveLabel(QStringLiteral("Offers")));
  ASSERT_TRUE(label.has_value());
  EXPECT_EQ(await(service->setLabel(keys, *label, true)), 1);
  EXPECT_TRUE(await(service->item(keys.first())).has_value());
  // Two seconds go by so that a delayed signal has time to arrive. The count of 1 is still the one
  // from the new mail, and the table still holds that one notice.
  clock.advance(std::chrono::seconds(2));
  settle();
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(backend.table(QStringLiteral("notifications")).size(), 1);
}

// Two riders' mails of one case are two rows, each with an id of its own.
TEST_F(MailTest, BothSidesOfACaseHaveRowsOfTheirOwn) {
  const QJsonObject one = test::fakeMailRow("rider-a", "renewal_offers:9", "renewal", "2026-03-10T10:00:00Z");
  const QJsonObject other = test::fakeMailRow("rider-b", "renewal_offers:9", "renewal", "2026-03-10T10:00:00Z");
  EXPECT_EQ(one.value("case_key"), other.value("case_key"));
  EXPECT_NE(one.value("id"), other.value("id"));
  // The id follows from the rider and the case and not from the time: the same rider and case a
  // day later give the same id.
  EXPECT_EQ(one.value("id"), test::fakeMailRow("rider-a", "renewal_offers:9", "renewal", "2026-03-11T10:00:00Z").value("id"));
  for (const QJsonObject& row : {one, other})
    for (const char* key : {"subject", "preview", "body"}) {
      EXPECT_FALSE(row.value(QLatin1String(key)).toString().isEmpty()) << key;
      // The visible texts must not show the raw case key, so the part before its colon is looked
      // for in each of them.
      EXPECT_FALSE(row.value(QLatin1String(key)).toString().contains(u"renewal_offers")) << key;
    }
}

// --- cache --------------------------------------------------------------------

MailItem item(const QString& key) {
  // Only the key is filled in, as the cache tests look at nothing else in an item.
  MailItem m;
  m.caseKey = key;
  return m;
}

// The defaults give a read mail that is no conversation, which is a row that prefetching would
// take only when it is pinned.
MailListItem rowOf(const QString& key, bool unread = false, bool conversation = false) {
  MailListItem r;
  r.caseKey = key;
  r.unread = unread;
  r.kind = conversation ? MailItemKind::conversation : MailItemKind::mail;
  return r;
}

TEST(MailCacheTest, KeepsTheSixtyNewestAndDropsStaleStores) {
  MailCache cache;
  // The number is read before anything is stored and handed to each store, as a load would do that
  // began at this point.
  const quint64 g = cache.generation();
  for (int i = 0; i < 60; ++i) cache.putItem(item(QString::number(i)), g);
  // After keys 0 to 59 the cache is full. Storing 0 again makes it the newest, so 1 is now the
  // oldest, and adding 60 pushes out 1 and keeps 0 at a size of 60.
  cache.putItem(item("0"), g);  // stored again: the newest now
  cache.putItem(item("60"), g);
  EXPECT_TRUE(cache.has("0"));
  EXPECT_FALSE(cache.has("1"));
  EXPECT_EQ(cache.itemCount(), 60);

  QList<MailListItem> rows{rowOf("a")};
  // The cache keeps rows of its own: clearing the local list leaves one row stored, and the handle
  // returned here equals the one that list() gives later.
  const MailCache::Rows stored = cache.putList("inbox|all|", rows, g);
  rows.clear();
  EXPECT_EQ(cache.list("inbox|all|")->size(), 1);
  EXPECT_EQ(stored, cache.list("inbox|all|"));

  // A sign-out clears and raises the generation: what was loaded before is not stored.
  cache.clear();
  // The old number g no longer fits after clear(), so both stores are refused: putItem answers
  // false and putList a null handle. Without this a slow load could put one user's mail into the
  // next user's cache.
  EXPECT_FALSE(cache.putItem(item("late"), g));
  EXPECT_EQ(cache.putList("inbox|all|", {rowOf("late")}, g), nullptr);
  EXPECT_FALSE(cache.has("late"));
  EXPECT_EQ(cache.listCount(), 0);
  EXPECT_EQ(MailCache::listKey(MailFolder::inbox, MailCategory::all, ""), "inbox|all|");
}

TEST(MailCacheTest, PrefetchKeysPinnedFirstThenEightUnread) {
  const auto rows = [](const char* prefix, int n, bool unread) {
    QList<MailListItem> out;
    for (int i = 0; i < n; ++i) out << rowOf(QStringLiteral("%1%2").arg(prefix).arg(i), unread);
    return out;
  };
  EXPECT_EQ(MailCache::prefetchKeys(rows("p", 5, false), rows("u", 30, true), {}).size(), 13);
  EXPECT_EQ(MailCache::prefetchKeys(rows("p", 15, false), rows("u", 10, true), {}).size(), 20);
  // Each row but one drops out for its own reason: "c" is a conversation, "s" is in the set of
  // keys to leave out, and the second "d" repeats the first.
  QList<MailListItem> mixed{rowOf("c", true, true), rowOf("s", true), rowOf("d", true), rowOf("d", true)};
  EXPECT_EQ(MailCache::prefetchKeys({}, mixed, {"s"}), QStringList({"d"}));
}

TEST_F(MailTest, PrefetchAsksOnceForWhatIsNeitherStoredNorPending) {
  const QString me = signIn();
  addMails(me, 3);
  MailCache& cache = MailCache::instance();
  // The coroutine runs up to its first wait as soon as it is called, so the keys are already
  // pending on the next line, before any answer has come.
  QCoro::Task<> first = cache.prefetch(service.get(), {"result:m0000", "result:m0001"});
  EXPECT_TRUE(cache.isPending("result:m0000"));
  await(cache.prefetch(service.get(), {"result:m0000"}));  // pending: no call
  await(std::move(first));
  EXPECT_TRUE(cache.has("result:m0001"));
  await(cache.prefetch(service.get(), {"result:m0000", "result:m0001"}));  // stored: no call
  EXPECT_EQ(rpcRequests("fn_mail_items").size(), 1);
  backend.rpcError("fn_mail_items", 500, "XX000", "boom");
  LogCapture logs;
  // The failed load does not throw to its caller, and it must clear the pending mark, or this key
  // would not be asked for again.
  await(cache.prefetch(service.get(), {"result:m0002"}));
  EXPECT_FALSE(cache.isPending("result:m0002"));
}

// --- badge, sign-out and the next user ------------------------------------------

TEST_F(MailTest, SignOutDuringLoadsLeavesTheNextUsersCacheAndBadgeClean) {
  const QString a = signInAs("a@example.com");
  addMails(a, 7, "a");
  // A's badge attaches and A's prefetch starts; both are under way when A signs out.
  QCoro::Task<> attachA = MailBadge::instance().attach(service.get());
  QCoro::Task<> prefetchA = MailCache::instance().prefetch(service.get(), {"result:a0000", "result:a0001"});
  const std::optional<MailCounts> countsOfA = await(service->counts());
  // Detaching comes before the sign-out and ends A's attachment, so that what A's load still
  // brings no longer belongs to the badge.
  await(MailBadge::instance().detach());
  signOut();
  const QString b = signInAs("b@example.com");
  addMails(b, 2, "b");
  await(MailBadge::instance().attach(service.get()));
  // A's tasks are finished only after B's badge is attached. This is the worst order, since a late
  // answer would now overwrite B's numbers or fill B's cache.
  await(std::move(attachA));
  await(std::move(prefetchA));
  settle();

  EXPECT_FALSE(MailCache::instance().has("result:a0000"));
  EXPECT_FALSE(MailCache::instance().has("result:a0001"));
  EXPECT_EQ(MailBadge::instance().riderId(), b);
  EXPECT_EQ(MailBadge::instance().totalUnread(), 2);
  EXPECT_EQ(ShellMailBadge::instance().unreadTotal().value(), 2);
  EXPECT_EQ(OfficialMailBadge::instance().unreadOfficial().value(), 2);
  // Counts A's screen loaded reach nobody else's badge.
  ASSERT_TRUE(countsOfA.has_value());
  // These counts carry A's rider id, and the badge is now attached for B, so the update is refused
  // and the total stays at 2.
  MailBadge::instance().update(*countsOfA);
  EXPECT_EQ(MailBadge::instance().totalUnread(), 2);
  EXPECT_FALSE(MailBadge::instance().justArrived());
}

TEST_F(MailTest, ALiveArrivalPopsTheBadgeOnceAndABlipIsNotNewMail) {
  const QString me = signIn();
  addMails(me, 2);
  await(MailBadge::instance().attach(service.get()));
  EXPECT_EQ(MailBadge::instance().totalUnread(), 2);
  EXPECT_FALSE(MailBadge::instance().justArrived());
  // Changes that come before the channel is open would be missed, so the subscription is waited
  // for before any mail is added.
  ASSERT_TRUE(waitFor([&] { return backend.realtime().subscriberCount(topicOf(me)) == 1; }));
  int changes = 0;
  QObject::connect(service.get(), &MailService::changed, service.get(), [&] { ++changes; });
  const auto counted = [&] { return int(rpcRequests("fn_mail_counts").size()); };
  const int loadsBefore = counted();
  // Real time only from here: the live changes arrive over the socket, the
  // 400 ms wait is moved on by hand.
  const auto arrive = [&](int expected) {
    // The expected number is the running total of signals since the start, hence 5, 6 and 7 below.
    // The clock then stops at 399 ms, one short of the wait, so a test can check that nothing has
    // loaded yet.
    ASSERT_TRUE(test::waitUntil([&] { return changes == expected; }));
    clock.advance(std::chrono::milliseconds(399));
    settle();
  };

  // A burst of five changes: one count load 400 ms after the last.
  for (int i = 0; i < 5; ++i)
    addFakeMail(backend, test::fakeMailRow(me, QStringLiteral("result:new%1").arg(i), "result", "2026-03-10T12:30:00Z",
                                           i == 0));
  // Of the five new mails the first alone is unread, so the total goes from 2 to 3. Five changes
  // still lead to a single load, on the millisecond that completes the 400.
  arrive(5);
  EXPECT_EQ(counted(), loadsBefore);
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(test::waitUntil([&] { return MailBadge::instance().totalUnread() == 3; }));
  EXPECT_EQ(counted(), loadsBefore + 1);
  EXPECT_TRUE(MailBadge::instance().justArrived());
  clock.advance(std::chrono::seconds(3));
  EXPECT_FALSE(MailBadge::instance().justArrived());

  // A failed count load keeps the last counts; recovering is no arrival.
  backend.rpcError("fn_mail_counts", 400, "XX000", "down");
  LogCapture logs;
  addFakeMail(backend, test::fakeMailRow(me, "result:quiet", "result", "2026-03-10T12:31:00Z", false));
  arrive(6);
  clock.advance(std::chrono::milliseconds(1));
  // The failed request is counted as well, so the wait ends when the load has been tried. The
  // total is then still 3.
  ASSERT_TRUE(test::waitUntil([&] { return counted() == loadsBefore + 2; }));
  settle();
  EXPECT_EQ(MailBadge::instance().totalUnread(), 3);
  // The error stands in the place of the procedure, so it is removed and the fake mail procedures
  // are installed again before the next change.
  backend.rpc().remove("fn_mail_counts");
  test::installFakeMail(backend);
  addFakeMail(backend, test::fakeMailRow(me, "result:quiet2", "result", "2026-03-10T12:32:00Z", false));
  arrive(7);
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(test::waitUntil([&] { return counted() == loadsBefore + 3; }));
  settle();
  EXPECT_EQ(MailBadge::instance().totalUnread(), 3);
  // The load after the failure finds 3 unread as before. Had the failure set the total to 0, the
  // step from 0 to 3 would look like new mail.
  EXPECT_FALSE(MailBadge::instance().justArrived());
}

TEST_F(MailTest, AnArrivalCheckStopsWhenItsAttachmentEnds) {
  const QString a = signInAs("a@example.com");
  QJsonObject counter = test::fakeMailRow(a, "counter:1", "counter", "2026-03-10T12:00:00Z");
  counter.insert("subject", "They countered");
  addFakeMail(backend, counter);
  await(MailBadge::instance().attach(service.get()));
  // A check may already be running for the attachment. It has to end first, or the one started
  // below would become its follow-up.
  ASSERT_TRUE(waitFor([] { return !MailMoments::instance().isRunning(); }));
  // The number names this attachment. The check takes it along and can tell from it that the
  // attachment has ended.
  const quint64 attachment = MailBadge::instance().generation();
  // The check for A is under way when A signs out.
  QCoro::Task<> check = MailMoments::instance().check(service.get(), attachment);
  await(MailBadge::instance().detach());
  await(std::move(check));
  // No toast may show, and the moment may not be marked as seen either, because a moment marked
  // without having played would be lost to its reader.
  EXPECT_FALSE(ledger.toast().value().has_value());
  EXPECT_FALSE(ledger.isSeen("counter_received:counter:1"));
}

TEST_F(MailTest, OneCheckAtATimeWithOneFollowUp) {
  const QString me = signIn();
  await(MailBadge::instance().attach(service.get()));
  ASSERT_TRUE(waitFor([] { return !MailMoments::instance().isRunning(); }));
  const int before = int(rpcRequests("fn_mail_list").size());
  const quint64 attachment = MailBadge::instance().generation();
  // The first call starts a check. The second and third arrive while it runs and share one
  // follow-up, so three calls make two list requests and not three.
  QCoro::Task<> first = MailMoments::instance().check(service.get(), attachment);
  QCoro::Task<> second = MailMoments::instance().check(service.get(), attachment);
  QCoro::Task<> third = MailMoments::instance().check(service.get(), attachment);
  await(std::move(first));
  await(std::move(second));
  await(std::move(third));
  EXPECT_EQ(int(rpcRequests("fn_mail_list").size()), before + 2);
  EXPECT_FALSE(MailMoments::instance().isRunning());
}

TEST_F(MailTest, ArrivalsPlayTheirMomentsOnceByTheSwitches) {
  const QString me = signIn();
  await(MailBadge::instance().attach(service.get()));
  const quint64 attachment = MailBadge::instance().generation();
  QJsonObject result = test::fakeMailRow(me, "result:9", "result", "2026-03-10T12:00:00Z");
  result.insert("subject", "Stage 4 results");
  QJsonObject debrief = test::fakeMailRow(me, "debrief:9", "debrief", "2026-03-10T12:01:00Z");
  addFakeMail(backend, result);
  addFakeMail(backend, debrief);
  ASSERT_TRUE(waitFor([] { return !MailMoments::instance().isRunning(); }));
  await(MailMoments::instance().check(service.get(), attachment));
  ASSERT_TRUE(ledger.toast().value().has_value());
  EXPECT_EQ(ledger.toast().value()->title, "Stage 4 results");
  EXPECT_EQ(ledger.toast().value()->route, "/mail?case=result:9");
  EXPECT_FALSE(ledger.isSeen("debrief_in:debrief:9"));  // the team switch is off by default
  // The toast is emptied by hand so that a second play would show as a new value. Checking the
  // same mails again must leave it empty.
  ledger.toast().setValue(std::nullopt);
  await(MailMoments::instance().check(service.get(), attachment));
  EXPECT_FALSE(ledger.toast().value().has_value());
#if defined(__SANITIZE_ADDRESS__)
  // The leak check of this process runs here rather than at exit: for this
  // test the sanitizer's exit-time check reads a dynamic-TLS range that is no
  // longer valid and crashes before it reports.
  __lsan_do_leak_check();
#endif
}

TEST(MailOfferMomentTest, TermsStampAndHero) {
  VirtualClock clock;
  clock.install();
  // Now is fixed at 12:00 UTC and the offer ends at 12:30, so the half hour left gives the stamp
  // "under 1h".
  clock.setNow(fromDateTime(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)));
  MailListItem row;
  row.caseKey = "offer:1";
  row.subject = "An offer";
  row.sender.kind = MailSenderKind::club;
  row.sender.id = "c1";
  row.sender.name = "Ridge Runners";
  row.actionHint = MailCaseState{MailCaseStatus::yourTurn, QDateTime(QDate(2026, 3, 10), QTime(12, 30), Qt::UTC), {}};
  // The facts choose the words: one season is written in the singular, and a free agent's fee is
  // called a signing cost. Without that fact, and with two seasons, the same fee reads as a
  // transfer and the plural is used.
  QJsonObject facts{{"seasons", 1}, {"salary", 500}, {"fee", 200}, {"free_agent", true}};
  QorBigMomentRequest r = offerMomentRequest(row, facts);
  EXPECT_EQ(r.title, "Ridge Runners want you");
  EXPECT_TRUE(r.subtitle->startsWith("1 season · "));
  EXPECT_TRUE(r.subtitle->contains(" a season · signing cost "));
  EXPECT_EQ(r.stamp, "Expires in under 1h");
  EXPECT_EQ(r.heroTeamId, "c1");
  EXPECT_EQ(r.onceKey, "offer_received_big:offer:1");
  facts.remove("free_agent");
  facts.insert("seasons", 2);
  EXPECT_TRUE(offerMomentRequest(row, facts).subtitle->contains("transfer "));
  EXPECT_TRUE(offerMomentRequest(row, facts).subtitle->startsWith("2 seasons"));
  // Without facts there are no terms to write, so the subject of the mail serves as the subtitle.
  EXPECT_EQ(offerMomentRequest(row, std::nullopt).subtitle, "An offer");
  // The end now lies a day before the fixed time, and an offer that has run out gets no stamp at
  // all.
  row.actionHint->expiresAt = QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC);
  EXPECT_FALSE(offerMomentRequest(row, facts).stamp.has_value());
}

}  // namespace
}  // namespace qor
