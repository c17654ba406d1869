// A bounded wait on the app's clock: the work's outcome within the limit,
// a time-out after it, and a late outcome that changes nothing.
#include "lib/base/time_limit.h"

#include "tests/lib/base/cache_test_support.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::collect;

class TimeLimitTest : public test::VirtualTimeTest {};

TEST_F(TimeLimitTest, TheWorksOutcomeWithinTheLimitATimeOutAfterIt) {
  struct Case {
    const char* name;
    Micros answerAfter;
    bool fails;
    bool timedOut;
  };
  // The limit is 10 s, so 9 s falls inside it and 11 s outside.
  const Case cases[] = {
      {"answers in time", 9s, false, false},
      {"fails in time", 9s, true, false},
      {"answers too late", 11s, false, true},
      {"fails too late", 11s, true, true},
  };
  for (const Case& c : cases) {
    Completer<int> work;
    auto got = collect(withTimeLimit(work.future(), 10s, QStringLiteral("too slow")));
    // Time moves before the work answers. At 11 s the limit has already ended the wait, and the
    // answer that follows finds nothing left to change.
    clock.advance(c.answerAfter);
    if (c.fails)
      work.fail(std::make_exception_ptr(Error(QStringLiteral("Boom"), QStringLiteral("boom"))));
    else
      work.complete(7);
    ASSERT_TRUE(got->done) << c.name;
    bool sawTimeout = false;
    bool sawBoom = false;
    if (got->error) {
      try {
        std::rethrow_exception(got->error);
      } catch (const TimeoutError& e) {
        // This handler stands first so that a time-out is told from the work's own error even
        // where TimeoutError is a kind of Error.
        sawTimeout = true;
        EXPECT_EQ(e.message(), QStringLiteral("too slow")) << c.name;
      } catch (const Error& e) {
        sawBoom = e.message() == u"boom";
      }
    }
    EXPECT_EQ(sawTimeout, c.timedOut) << c.name;
    // A failure after 11 s must not show: the waiter has its time-out and keeps it.
    EXPECT_EQ(sawBoom, c.fails && !c.timedOut) << c.name;
    if (!c.fails && !c.timedOut) {
      EXPECT_EQ(got->value, 7) << c.name;
    }
  }
}

TEST_F(TimeLimitTest, NoTimerIsLeftOnceTheWorkHasAnswered) {
  Completer<int> work;
  auto got = collect(withTimeLimit(work.future(), 10s, QStringLiteral("x")));
  work.complete(1);
  ASSERT_TRUE(got->done);
  EXPECT_FALSE(got->error);
  // False means that no timer is waiting. A limit that outlived its work would still have its 10 s
  // timer here.
  EXPECT_FALSE(clock.advanceToNextTimer()) << "the limit's timer went with the wait";
}

}  // namespace
}  // namespace qor
