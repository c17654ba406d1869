/*
 * Checks the ledger that decides what happens to a celebration: shown now, kept for the next open,
 * filed in the digest of missed items, or dropped as already seen. Requests start as detached
 * coroutines, and the tests then look at the current moment, the kept list, the digest and the
 * JSON stored for each user. A moment can show only while a host is ready, and one big moment is
 * shown per run, so newRun, reload and setHostReady set the stage in most cases. The last test
 * covers the stored form of a request.
 */
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/utils/season_objective.h"
#include "lib/base/unhandled.h"
#include "tests/app/core/moments/moments_fixture.h"

#include <QWidget>

using namespace std::chrono_literals;

namespace qor {
namespace {

// Builds a request without a hero. The spec puts its kind before the key, so a becomes podium:a,
// which is the form the assertions use.
QorBigMomentRequest plain(const QString& key, const QorMomentSpec& spec = moment::podium) {
  QorBigMomentRequest r;
  r.spec = spec;
  r.onceKey = spec.onceKey(key);
  r.title = QStringLiteral("Title ") + key;
  r.awayLabel = QStringLiteral("Away ") + key;
  r.awayRoute = QStringLiteral("/results");
  return r;
}

// Has a hero factory that yields no widget. For the routing it is enough that a hero is set and
// that it is not the welcome one.
QorBigMomentRequest withOtherHero(const QString& key) {
  QorBigMomentRequest r = plain(key);
  r.hero = [](QWidget*) -> QWidget* { return nullptr; };
  return r;
}

// The digest's keys in stored order, so that one comparison covers both content and order.
QStringList awayKeys(MomentLedger& ledger) {
  QStringList keys;
  for (const AwayItem& i : ledger.away().value()) keys.append(i.key);
  return keys;
}

// Adds a way to start requests without awaiting them, since a shown moment completes only when it
// is dismissed.
class MomentLedgerTest : public test::MomentsTest {
 protected:
  // Starts a request as the callers do (not awaited); true once it completed.
  std::shared_ptr<bool> request(QorBigMomentRequest r) {
    // Shared between the test and the coroutine, because a request may still be pending when this
    // method has returned.
    auto done = std::make_shared<bool>(false);
    startDetached(finish(ledger->requestBig(std::move(r)), done));
    return done;
  }
  // Takes the task and the flag by value, so the coroutine's own frame keeps both alive while it
  // is suspended.
  static QCoro::Task<> finish(QCoro::Task<> task, std::shared_ptr<bool> done) {
    co_await std::move(task);
    *done = true;
  }
};

// The first request takes the screen and stays pending, and b completes at once because it goes to
// the digest. Dismissing a does not free the slot for this run, so c is filed as well.
TEST_F(MomentLedgerTest, OneBigMomentARunTheRestGoToTheDigest) {
  ledger->setHostReady(true);
  auto first = request(plain("a"));
  auto second = request(plain("b"));
  ASSERT_TRUE(ledger->current());
  EXPECT_EQ(ledger->current()->onceKey, QStringLiteral("podium:a"));
  EXPECT_FALSE(*first);  // waits for the dismissal
  EXPECT_TRUE(*second);
  ledger->dismissCurrent();
  EXPECT_TRUE(*first);
  EXPECT_FALSE(ledger->current());
  auto third = request(plain("c"));  // after a dismissal: still the digest
  EXPECT_TRUE(*third);
  EXPECT_FALSE(ledger->current());
  EXPECT_EQ(awayKeys(*ledger), (QStringList{"podium:b", "podium:c"}));
  EXPECT_EQ(storedArray("qor_moments_away:u1").size(), 2);
  EXPECT_TRUE(ledger->isSeen("podium:a"));
}

// Each row is one route through the decision. While an opening moment plays, a request without a
// hero or with the welcome hero is kept for the next open, and one with another hero goes to the
// digest.
TEST_F(MomentLedgerTest, WhereARequestGoes) {
  struct Case {
    const char* name;
    bool hostReady;
    bool opening;
    bool resultsOff;
    bool seenBefore;
    QorBigMomentRequest request;
    const char* want;  // "shown", "kept", "away", "nothing"
  };
  const Case cases[] = {
      {"free screen", true, false, false, false, plain("x"), "shown"},
      {"no host", false, false, false, false, plain("x"), "away"},
      {"kind switched off", true, false, true, false, plain("x"), "away"},
      {"seen before", true, false, false, true, plain("x"), "nothing"},
      {"opening, no hero", true, true, false, false, plain("x"), "kept"},
      {"opening, welcome hero", true, true, false, false, welcomeMoment("t1", "Team One"), "kept"},
      {"opening, other hero", true, true, false, false, withOtherHero("x"), "away"},
      {"opening, season report", true, true, false, false,
       seasonReportMoment("s1", "2026", {SeasonObjective{}}, "t1", "Team One"), "away"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slot for a big moment is used up once per run, so each case needs a fresh run.
    newRun();
    // Most cases share the key podium:x. Without clearing the stored lists, the later ones would
    // count as seen before.
    store.remove("qor_moments_seen");
    store.remove("qor_moments_away:u1");
    store.remove("qor_moments_next_open:u1");
    // The ledger has to read the emptied store again, or it would go on with the lists of the
    // previous case.
    test::run(ledger->reload());
    PopUpPrefs::instance().resetForTesting();
    if (c.resultsOff) test::run(PopUpPrefs::instance().set(PopUpKind::results, false));
    if (c.seenBefore) test::run(ledger->markSeen(c.request.onceKey));
    ledger->setHostReady(c.hostReady);
    if (c.opening) ledger->noteOpeningMoment();
    request(c.request);
    const QString want = QString::fromUtf8(c.want);
    EXPECT_EQ(ledger->current().has_value(), want == "shown");
    EXPECT_EQ(ledger->kept().size(), want == "kept" ? 1 : 0);
    EXPECT_EQ(storedArray("qor_moments_next_open:u1").size(), want == "kept" ? 1 : 0);
    EXPECT_EQ(awayKeys(*ledger), want == "away" ? QStringList{c.request.onceKey} : QStringList{});
    // The key counts as seen whichever way the request went, so a kept or filed moment is not
    // accepted a second time.
    EXPECT_TRUE(ledger->isSeen(c.request.onceKey));
  }
}

TEST_F(MomentLedgerTest, KeptMomentsComeBackAtTheNextOpenOneShownTheRestFiled) {
  ledger->setHostReady(true);
  ledger->noteOpeningMoment();
  // The kept order is first welcome, b, c. The repeated welcome moves to the end, so b is first in
  // line at the next open.
  request(welcomeMoment("t1", "Team One"));
  request(plain("b"));
  request(plain("c"));
  QorBigMomentRequest again = welcomeMoment("t1", "Team One Renamed");
  store.remove("qor_moments_seen");  // the same once-key kept twice: it moves to the end with the new content
  test::run(ledger->reload());
  request(again);
  ASSERT_EQ(ledger->kept().size(), 3);
  EXPECT_EQ(ledger->kept().last().title, QStringLiteral("Welcome to Team One Renamed"));
  EXPECT_FALSE(ledger->current());

  newRun();
  test::run(ledger->reload());  // no host yet: nothing plays
  ASSERT_EQ(ledger->kept().size(), 3);
  EXPECT_EQ(ledger->kept().first().onceKey, QStringLiteral("podium:b"));
  EXPECT_TRUE(ledger->kept().last().hero) << "a welcome comes back with its hero";
  ledger->setHostReady(true);
  // Takes the first kept moment for the screen and files the others in the digest, then empties
  // the kept list in memory and in the store, so nothing is played twice.
  ledger->playKept();
  ASSERT_TRUE(ledger->current());
  EXPECT_EQ(ledger->current()->onceKey, QStringLiteral("podium:b"));
  EXPECT_EQ(awayKeys(*ledger), (QStringList{"podium:c", "welcome:t1"}));
  EXPECT_TRUE(storedArray("qor_moments_next_open:u1").isEmpty());
  EXPECT_TRUE(ledger->kept().isEmpty());
}

// No host is ready in this test, so each plain request goes straight to the digest.
TEST_F(MomentLedgerTest, TheDigestKeepsTheNewestSixAndMovesARepeatedKeyToTheEnd) {
  for (int i = 1; i <= 6; ++i) {
    request(plain(QString::number(i)));
    clock.advance(1s);
  }
  // The seventh entry pushes out the oldest, podium:1.
  request(plain("7"));
  EXPECT_EQ(awayKeys(*ledger), (QStringList{"podium:2", "podium:3", "podium:4", "podium:5", "podium:6", "podium:7"}));
  clock.advance(1s);
  ledger->showToast(QorToastRequest{"podium:3", "New title", std::nullopt, "/mail"});  // seen: ignored
  QorToastRequest toast{"mail:1", "Offer from Team One", QStringLiteral("Open it"), "/mail/1"};
  // Without a host a toast is filed too, with its title as the label. It pushes out podium:2, so
  // once podium:4 is removed five entries are left.
  ledger->showToast(toast);
  ASSERT_EQ(ledger->away().value().size(), 6);
  EXPECT_EQ(ledger->away().value().last().label, QStringLiteral("Offer from Team One"));
  EXPECT_EQ(ledger->away().value().last().route, QStringLiteral("/mail/1"));
  ledger->removeAway("podium:4");
  EXPECT_EQ(awayKeys(*ledger), (QStringList{"podium:3", "podium:5", "podium:6", "podium:7", "mail:1"}));

  newRun();
  test::run(ledger->reload());
  EXPECT_EQ(awayKeys(*ledger), (QStringList{"podium:3", "podium:5", "podium:6", "podium:7", "mail:1"}));
  ledger->clearAway();
  EXPECT_TRUE(storedArray("qor_moments_away:u1").isEmpty());
}

TEST_F(MomentLedgerTest, ToastsShowOncePerKeyWhileAHostIsMounted) {
  ledger->setHostReady(true);
  ledger->showToast(QorToastRequest{"mail:1", "First", std::nullopt, "/mail/1"});
  ledger->showToast(QorToastRequest{"mail:2", "Second", std::nullopt, "/mail/2"});
  ASSERT_TRUE(ledger->toast().value());
  EXPECT_EQ(ledger->toast().value()->title, QStringLiteral("Second"));  // replaced, no queue
  ledger->dismissToast();
  // The key was used up when the toast was shown. The repeat is dropped and does not turn up in
  // the digest either.
  ledger->showToast(QorToastRequest{"mail:2", "Second", std::nullopt, "/mail/2"});
  EXPECT_FALSE(ledger->toast().value());
  EXPECT_TRUE(ledger->away().value().isEmpty());
}

// The same once-key can be claimed once by u1 and once more after signing out, because the stored
// entry starts with the user id, or with anon when there is none.
TEST_F(MomentLedgerTest, OnceKeysAreScopedPerUserAndSignedOutIsAnon) {
  EXPECT_TRUE(ledger->claimOnce("result_reveal:r1"));
  EXPECT_FALSE(ledger->claimOnce("result_reveal:r1"));
  signInAs(std::nullopt);
  EXPECT_FALSE(ledger->isSeen("result_reveal:r1"));
  EXPECT_TRUE(ledger->claimOnce("result_reveal:r1"));
  request(plain("x"));  // no host: into the anonymous digest
  // The stored list is sorted: podium:x comes before result_reveal:r1 although it was added later.
  EXPECT_EQ(store.getStringList("qor_moments_seen"),
            (QStringList{"anon|podium:x", "anon|result_reveal:r1", "u1|result_reveal:r1"}));
  EXPECT_EQ(storedArray("qor_moments_away:anon").size(), 1);
  EXPECT_TRUE(storedArray("qor_moments_away:u1").isEmpty());
}

TEST_F(MomentLedgerTest, ABrokenStoredValueEndsTheReadButKeptMomentsStillPlay) {
  store.setStringList("qor_moments_seen", {"u1|welcome:t1"});
  // Of the three items only the first is usable: the second has a number as its key, the third a
  // time that cannot be parsed.
  store.setString(
      "qor_moments_away:u1",
      R"([{"k":"a","l":"A","a":"2026-01-01T00:00:00.000Z"},{"k":1,"l":"bad"},{"k":"b","l":"B","a":"never"}])");
  QJsonArray kept;
  kept.append(plain("k").toJson());
  // A moment of an unknown kind is dropped as well, which leaves podium:k as the only one to play.
  kept.append(QJsonObject{{"s", "no_such_kind"}, {"k", "x"}, {"t", "x"}, {"al", "x"}});
  store.setString("qor_moments_next_open:u1", QString::fromUtf8(QJsonDocument(kept).toJson()));
  ledger->setHostReady(true);
  // The host is already ready, so the reload itself plays the kept moment and no call to playKept
  // is needed.
  test::run(ledger->reload());
  EXPECT_TRUE(ledger->isSeen("welcome:t1"));
  EXPECT_EQ(awayKeys(*ledger), QStringList{"a"});  // items that do not parse are dropped one by one
  ASSERT_TRUE(ledger->current());
  EXPECT_EQ(ledger->current()->onceKey, QStringLiteral("podium:k"));

  newRun();
  // The whole value has the wrong shape here, which ends the read instead of dropping single
  // items. The seen list comes earlier in the read and is still loaded.
  store.setString("qor_moments_away:u1", "{\"not\":\"an array\"}");
  // The list is stored again because playing the moment above has used it up.
  store.setString("qor_moments_next_open:u1", QString::fromUtf8(QJsonDocument(kept).toJson()));
  ledger->setHostReady(true);
  test::run(ledger->reload());
  EXPECT_TRUE(ledger->isSeen("welcome:t1"));
  EXPECT_TRUE(ledger->kept().isEmpty());  // the read stopped before the kept list
  EXPECT_FALSE(ledger->current());
}

// A request has to survive the store, including its hero: a function cannot be stored, so fromJson
// restores it from the stored hero data. Comparing the JSON of both sides covers the remaining
// fields in one step.
TEST(QorBigMomentRequestTest, StoredFormRoundTripsAndRejectsIncompleteObjects) {
  QorBigMomentRequest r = welcomeMoment("t1", "Team One", {.competition = QStringLiteral("Div A"), .seasons = 2});
  r.people = {"Ann", "Bo"};
  const QJsonObject json = r.toJson();
  EXPECT_EQ(json.size(), 15);  // the new-signing card's rider travels too
  // A missing value is written as null, so the key is still there and counts towards the size.
  EXPECT_TRUE(json.value("sp").isNull());
  const auto back = QorBigMomentRequest::fromJson(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->toJson(), json);
  EXPECT_TRUE(back->hero);

  QJsonObject noHero = json;
  // Optional parts are forgiving: without the hero's name both the hero and its team id are left
  // out, and the 3 among the people is skipped while Ann stays.
  noHero.insert("hn", QJsonValue::Null);
  noHero.insert("p", QJsonArray{"Ann", 3});
  const auto partial = QorBigMomentRequest::fromJson(noHero);
  ASSERT_TRUE(partial);
  EXPECT_FALSE(partial->hero);
  EXPECT_FALSE(partial->heroTeamId);
  EXPECT_EQ(partial->people, QStringList{"Ann"});

  // These four are required as text. A number in any one of them rejects the whole object.
  for (const char* key : {"s", "k", "t", "al"}) {
    QJsonObject broken = json;
    broken.insert(QString::fromUtf8(key), 5);
    EXPECT_FALSE(QorBigMomentRequest::fromJson(broken)) << key;
  }
  EXPECT_FALSE(QorBigMomentRequest::fromJson(QJsonValue("text")));
}

}  // namespace
}  // namespace qor
