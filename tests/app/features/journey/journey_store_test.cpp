/*
 * Drives the process-wide JourneyStore through an api whose fetches stay open until the test ends
 * them, so the order of starts, answers and clears is in the test's hands. `start` launches a load
 * and returns a flag; `api.answer` or `api.fail` then ends the oldest open fetch, and the flag,
 * the store's state and the running fetch count are read straight after. Because the store
 * outlives each test, the fixture clears it and swaps its api and milestone refresher before and
 * after. Age checks run on the base fixture's virtual clock.
 */
#include "app/features/journey/services/journey_api.h"
#include "app/features/journey/services/journey_store.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <deque>

namespace qor::test {
namespace {

// A backend binding whose answers the test gives when it chooses.
class HeldJourneyApi : public JourneyApi {
 public:
  // Not a coroutine: the call itself queues and counts. The queued copy shares its state with the
  // local one, so completing it later resolves the future returned here.
  QCoro::Task<QJsonValue> fetch() override {
    Completer<QJsonValue> answer;
    pending.push_back(answer);
    ++fetches;
    return answer.future();
  }
  // Noted before the throw, so `sets` also shows a refused write. A missing value is noted as the
  // word null.
  QCoro::Task<> set(QString action, std::optional<QString> value) override {
    sets << action + QLatin1Char('=') + value.value_or(QStringLiteral("null"));
    if (setFails) throw backend::RestError(QStringLiteral("refused"), QStringLiteral("P0001"), {}, {}, 400);
    co_return;
  }
  // Ends the oldest open fetch; `pending` must not be empty. The completer is popped first because
  // completing resumes the store at once, and a queued forced reload then pushes its own completer
  // within this call.
  void answer(const QJsonValue& value) {
    Completer<QJsonValue> next = pending.front();
    pending.pop_front();
    next.complete(value);
  }
  void fail(std::exception_ptr error) {
    Completer<QJsonValue> next = pending.front();
    pending.pop_front();
    next.fail(std::move(error));
  }
  std::deque<Completer<QJsonValue>> pending;
  int fetches = 0;
  QStringList sets;
  bool setFails = false;
};

// One rider track of six steps in fixed order, each open unless `doneRider` names it. With
// {"onboarded"} the store's doneKeys() is {"rider:onboarded"}.
QJsonObject journeyWith(const QStringList& doneRider, int milestones = 0) {
  QJsonArray steps;
  for (const QString& key : {QStringLiteral("onboarded"), QStringLiteral("zwift_id"), QStringLiteral("join_team"),
                             QStringLiteral("discord"), QStringLiteral("intervals"), QStringLiteral("first_race")})
    steps.append(QJsonObject{{QStringLiteral("key"), key},
                             {QStringLiteral("status"), doneRider.contains(key) ? QStringLiteral("done") : QStringLiteral("open")}});
  return QJsonObject{{QStringLiteral("milestones_added"), milestones},
                     {QStringLiteral("tracks"), QJsonArray{QJsonObject{{QStringLiteral("track"), QStringLiteral("rider")},
                                                                        {QStringLiteral("steps"), steps}}}}};
}

class JourneyStoreTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    store().clear();
    store().setApiForTesting(&api);
    store().setMilestoneRefresherForTesting([this]() -> QCoro::Task<> { return refreshMilestones(); });
    // Connected after the clear, so `told` does not count it. `context` dies with the fixture and
    // ends the connection, which the singleton would otherwise keep.
    QObject::connect(&store(), &Notifier::changed, &context, [this] { ++told; });
  }
  // The clear comes first, so leftover answers are dropped as stale. Giving them lets suspended
  // callers finish while the api exists; then the singleton gives up its pointer to this member
  // before the fixture goes.
  void TearDown() override {
    store().clear();
    while (!api.pending.empty()) api.answer(QJsonObject{});
    store().setApiForTesting(nullptr);
    store().setMilestoneRefresherForTesting({});
  }
  QCoro::Task<> refreshMilestones() {
    // Counted before the throw, so a failed refresh counts too.
    ++milestoneRefreshes;
    if (milestonesFail) throw std::runtime_error("milestones down");
    co_return;
  }
  static JourneyStore& store() { return JourneyStore::instance(); }
  // Starts a load and tells whether it has completed.
  std::shared_ptr<bool> start(bool force) {
    auto done = std::make_shared<bool>(false);
    // The closure dies with this statement while its coroutine may still wait, so it captures
    // nothing and takes both values as parameters, which the coroutine frame keeps. The task
    // starts at once and runs on without its handle.
    [](bool force, std::shared_ptr<bool> done) -> QCoro::Task<> {
      co_await JourneyStore::instance().load(force);
      *done = true;
    }(force, done);
    return done;
  }

  HeldJourneyApi api;
  QObject context;
  int told = 0;
  int milestoneRefreshes = 0;
  bool milestonesFail = false;
};

TEST_F(JourneyStoreTest, CallersShareOneFetchAndForcedCallsQueueOneMore) {
  const auto a = start(false);
  const auto b = start(false);
  EXPECT_EQ(api.fetches, 1) << "two loads without force share the fetch";
  EXPECT_TRUE(store().isLoading());
  const auto f1 = start(true);
  const auto f2 = start(true);
  const auto f3 = start(true);
  EXPECT_EQ(api.fetches, 1) << "the forced reload waits for the running fetch";
  // Store and callers resume inside this call, so the next lines need no event loop to see a and b
  // done and the second fetch open.
  api.answer(journeyWith({}));
  EXPECT_TRUE(*a && *b);
  EXPECT_FALSE(*f1) << "the forced callers wait for the queued fetch";
  EXPECT_EQ(api.fetches, 2) << "three forced calls lead to exactly one further fetch";
  api.answer(journeyWith({QStringLiteral("onboarded")}));
  EXPECT_TRUE(*f1 && *f2 && *f3);
  EXPECT_FALSE(store().isLoading());
  EXPECT_EQ(store().journey()->doneKeys(), QStringList{QStringLiteral("rider:onboarded")});
  EXPECT_GE(told, 4) << "listeners hear each start and each end";
}

TEST_F(JourneyStoreTest, AJourneyLoadedUnderThirtySecondsAgoOnTheMonotonicClockIsNotFetchedAgain) {
  start(false);
  api.answer(journeyWith({}));
  struct Case {
    std::chrono::seconds later;
    int fetches;
  };
  // Ages at the two calls: 10 s, so nothing is fetched and `done` is set without an answer; then
  // 10 + 21 = 31 s, so a second fetch starts. The first call must not renew the age, or 21 s would
  // pass as fresh.
  for (const Case& c : {Case{std::chrono::seconds(10), 1}, Case{std::chrono::seconds(21), 2}}) {
    clock.advance(c.later);
    const auto done = start(false);
    EXPECT_EQ(api.fetches, c.fetches) << c.later.count();
    if (!api.pending.empty()) api.answer(journeyWith({}));
    EXPECT_TRUE(*done);
  }
  // A wall clock set back does not make the held journey fresh again.
  clock.advance(std::chrono::seconds(31));
  // By the wall clock the journey now dates from the future; its 31 s on the monotonic clock still
  // call for a third fetch.
  clock.setNow(clock.now() - std::chrono::hours(1));
  start(false);
  EXPECT_EQ(api.fetches, 3);
  api.answer(journeyWith({}));
}

TEST_F(JourneyStoreTest, NewlyDoneStepsAreFoundBetweenLoadsAndTakenOnce) {
  start(true);
  api.answer(journeyWith({QStringLiteral("onboarded"), QStringLiteral("zwift_id"), QStringLiteral("join_team"),
                          QStringLiteral("discord"), QStringLiteral("intervals")}));
  EXPECT_TRUE(store().takeNewlyDone().isEmpty()) << "the first load after a clear celebrates nothing";
  // Forced, since the clock has not moved and a plain load would keep the fresh journey.
  start(true);
  api.answer(journeyWith({QStringLiteral("onboarded"), QStringLiteral("zwift_id"), QStringLiteral("join_team"),
                          QStringLiteral("discord"), QStringLiteral("intervals"), QStringLiteral("first_race")}));
  EXPECT_EQ(store().takeNewlyDone(), QStringList{QStringLiteral("rider:first_race")});
  EXPECT_TRUE(store().takeNewlyDone().isEmpty());
}

TEST_F(JourneyStoreTest, AddedMilestonesRefreshTheMilestonesAndTheirFailureIsIgnored) {
  struct Case {
    int added;
    bool fails;
    int refreshes;
  };
  int expected = 0;
  for (const Case& c : {Case{0, false, 0}, Case{2, false, 1}, Case{1, true, 1}}) {
    milestonesFail = c.fails;
    start(true);
    api.answer(journeyWith({}, c.added));
    expected += c.refreshes;
    EXPECT_EQ(milestoneRefreshes, expected) << c.added;
    EXPECT_FALSE(store().lastError());
  }
}

TEST_F(JourneyStoreTest, AServerWithoutTheProcedureMarksTheJourneyUnavailableAndLogsOnce) {
  // The store remembers having logged; without this an earlier test could have used up the one
  // line counted below.
  store().forgetMissingLoggedForTesting();
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    start(true);
    api.fail(std::make_exception_ptr(
        backend::RestError(QStringLiteral("Could not find the function public.fn_my_journey without parameters"),
                           QStringLiteral("PGRST202"), {}, {}, 404)));
  }
  EXPECT_TRUE(store().isUnavailable());
  EXPECT_TRUE(store().lastError());
  EXPECT_EQ(log.lines().count(QStringLiteral("[Journey] fn_my_journey is not on this server — hiding the Journey")), 1)
      << log.lines().join(QLatin1Char('\n')).toStdString();
  start(true);
  api.answer(journeyWith({}));
  EXPECT_FALSE(store().isUnavailable()) << "a later good load makes it available again";
}

TEST_F(JourneyStoreTest, MissingProcedureIsToldByCodeOrText) {
  struct Case {
    const char* code;
    const char* message;
    bool missing;
  };
  // The first row's message lacks the third row's wording, so there the code must decide.
  for (const Case& c : {Case{"PGRST202", "no such function", true}, Case{"42883", "function does not exist", true},
                        Case{"", "Could not find the function public.fn_my_journey", true},
                        Case{"42501", "permission denied", false}})
    EXPECT_EQ(isMissingJourneyProcedure(std::make_exception_ptr(
                  backend::RestError(QString::fromLatin1(c.message), QString::fromLatin1(c.code), {}, {}, 400))),
              c.missing)
        << c.code;
  EXPECT_FALSE(isMissingJourneyProcedure(std::make_exception_ptr(std::runtime_error("socket closed"))));
}

TEST_F(JourneyStoreTest, AFailedLoadKeepsTheHeldJourney) {
  start(true);
  api.answer(journeyWith({QStringLiteral("onboarded")}));
  start(true);
  // The fetch succeeds, but `tracks` is a number where an array belongs, so reading the answer
  // fails. That sets the error and leaves the held journey alone.
  api.answer(QJsonObject{{QStringLiteral("tracks"), 3}});
  ASSERT_TRUE(store().journey());
  EXPECT_EQ(store().journey()->doneKeys(), QStringList{QStringLiteral("rider:onboarded")});
  EXPECT_TRUE(store().lastError());
  EXPECT_FALSE(store().isUnavailable());
}

TEST_F(JourneyStoreTest, AClearDropsTheAnswerOfAFetchStartedBeforeIt) {
  start(true);
  api.answer(journeyWith({}));
  const auto old = start(true);
  const int toldBefore = told;
  store().clear();
  EXPECT_EQ(told, toldBefore + 1) << "the screen hears of the clear";
  EXPECT_FALSE(store().journey());
  EXPECT_FALSE(store().isLoading());
  api.answer(journeyWith({QStringLiteral("onboarded")}));
  EXPECT_TRUE(*old) << "its caller is let go";
  EXPECT_FALSE(store().journey()) << "the answer is not held";
  EXPECT_TRUE(store().takeNewlyDone().isEmpty());
  EXPECT_EQ(told, toldBefore + 1) << "and the listeners are not told again";
}

TEST_F(JourneyStoreTest, AFailedWriteReachesTheCallerAndLoadsNothing) {
  api.setFails = true;
  bool failed = false;
  try {
    run(store().set(QStringLiteral("skip"), QStringLiteral("discord")));
  } catch (const backend::RestError&) {
    failed = true;
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(api.sets, QStringList{QStringLiteral("skip=discord")});
  EXPECT_EQ(api.fetches, 0);
  api.setFails = false;
  const auto done = std::make_shared<bool>(false);
  // Started detached, not through run(): the write awaits a forced load that is answered only
  // further down, so waiting here would never end.
  [](std::shared_ptr<bool> done) -> QCoro::Task<> {
    co_await JourneyStore::instance().set(QStringLiteral("intro_seen"));
    *done = true;
  }(done);
  EXPECT_EQ(api.fetches, 1) << "a good write loads with force";
  api.answer(journeyWith({}));
  EXPECT_TRUE(*done);
  EXPECT_EQ(api.sets.last(), QStringLiteral("intro_seen=null"));
}

}  // namespace
}  // namespace qor::test
