#include "lib/base/async.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor {
namespace {

// A value whose copy and move throw something that is no std::exception.
struct Unstorable {
  Unstorable() = default;
  Unstorable(const Unstorable&) { throw 7; }
  Unstorable& operator=(const Unstorable&) = default;
};

template <class T>
QCoro::Task<T> awaitIt(Completer<T> c) {
  co_return co_await c;
}

QCoro::Task<int> throwsInt() {
  throw 42;
  co_return 0;
}

QCoro::Task<int> answers() {
  co_return 5;
}

// What a waiter got: the value, or the int it caught, or -1 for a std::exception.
template <class T>
QCoro::Task<> record(Completer<T> c, int* got) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await c;
      *got = 0;
    } else {
      *got = co_await c;
    }
  } catch (int e) {
    *got = e;
  } catch (const std::exception&) {
    *got = -1;
  }
}

TEST(Completer, IsFinishedWhateverIsThrownOnTheWay) {
  // A value that cannot be stored fails the completer with what it threw.
  Completer<Unstorable> unstorable;
  bool threw = false;
  auto waiting = [](Completer<Unstorable> c, bool* threw) -> QCoro::Task<> {
    try {
      co_await c;
    } catch (int) {
      *threw = true;
    }
  }(unstorable, &threw);
  unstorable.complete(Unstorable{});
  EXPECT_TRUE(unstorable.isCompleted());
  EXPECT_TRUE(threw);

  // Work that throws a non-std::exception fails the waiters with it.
  struct Case {
    const char* name;
    QCoro::Task<int> (*work)();
    int got;
  };
  const Case cases[] = {{"throws an int", &throwsInt, 42}, {"answers", &answers, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Completer<int> done;
    int got = 0;
    record(done, &got);
    Completer<int>::completeFrom(done, c.work());
    EXPECT_TRUE(done.isCompleted());
    EXPECT_EQ(got, c.got);
  }

  // A null error is still a failure, not a value nobody set.
  Completer<int> nullFailure;
  int got = 0;
  record(nullFailure, &got);
  nullFailure.fail(nullptr);
  EXPECT_EQ(got, -1);
}

QCoro::Task<> throwsVoid() {
  throw std::runtime_error("refused");
  co_return;
}

QCoro::Task<> succeeds() {
  co_return;
}

template <class T>
Settled<T> settledNow(QCoro::Task<T> task) {
  std::optional<Settled<T>> got;
  auto waiting = [](QCoro::Task<T> task, std::optional<Settled<T>>* got) -> QCoro::Task<> {
    got->emplace(co_await settle(std::move(task)));
  }(std::move(task), &got);
  EXPECT_TRUE(got.has_value());
  return got ? *got : Settled<T>{};
}

TEST(Settle, AnswersTheValueOrTheFailureOfAnyTask) {
  const Settled<int> answered = settledNow(answers());
  EXPECT_EQ(answered.value, std::optional<int>(5));
  EXPECT_FALSE(answered.failure);

  // A failure is never a value: not even a default one.
  const Settled<int> thrown = settledNow(throwsInt());
  EXPECT_FALSE(thrown.value.has_value());
  ASSERT_TRUE(thrown.failure);
  EXPECT_THROW(std::rethrow_exception(thrown.failure), int);

  // A value that cannot be kept is the failure it threw.
  Completer<Unstorable> unstorable;
  unstorable.complete(Unstorable{});
  const Settled<Unstorable> unkept = settledNow(unstorable.future());
  EXPECT_FALSE(unkept.value.has_value());
  EXPECT_TRUE(unkept.failure);

  EXPECT_FALSE(settledNow(succeeds()).failure);
  const Settled<> refused = settledNow(throwsVoid());
  ASSERT_TRUE(refused.failure);
  EXPECT_THROW(std::rethrow_exception(refused.failure), std::runtime_error);
}

}  // namespace
}  // namespace qor
