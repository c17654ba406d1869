/*
 * Checks that tasks given to startDetached run to their end with nobody awaiting them, and that
 * what they throw reaches the unhandled-error hook. The fixture's hook notes each error as a
 * number: a thrown int as itself, a std::exception as -1.
 */
#include "lib/base/unhandled.h"

#include "lib/base/async.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor {
namespace {

class StartDetachedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setUnhandledErrorHook([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (int code) {
        reported.push_back(code);
      } catch (const std::exception&) {
        reported.push_back(-1);
      }
    });
  }
  // The hook points to this fixture, so it has to be removed before the fixture is destroyed.
  void TearDown() override { setUnhandledErrorHook(nullptr); }
  std::vector<int> reported;
};

QCoro::Task<bool> answerAfter(Completer<> gate, bool* finished) {
  co_await gate;
  *finished = true;
  co_return true;
}

QCoro::Task<int> throwAfter(Completer<> gate, int code) {
  co_await gate;
  if (code < 0) throw std::runtime_error("failed");
  throw code;
}

TEST_F(StartDetachedTest, TasksOfAnyResultRunOnAndWhateverTheyThrowReachesTheHook) {
  Completer<> gate;
  bool finished = false;
  startDetached(answerAfter(gate, &finished));  // a task with a result, not awaited
  startDetached(throwAfter(gate, 42));          // throws something that is no std::exception
  startDetached(throwAfter(gate, -1));
  EXPECT_FALSE(finished);
  // Resumes the three tasks in the order they began to wait, hence 42 before -1.
  gate.complete();
  EXPECT_TRUE(finished);
  EXPECT_EQ(reported, (std::vector<int>{42, -1}));
}

TEST_F(StartDetachedTest, AHookThatThrowsEndsThere) {
  // Takes the place of the fixture's hook until TearDown clears it.
  setUnhandledErrorHook([](std::exception_ptr) { throw 1; });
  EXPECT_NO_THROW(reportUnhandledError(std::make_exception_ptr(std::runtime_error("x"))));
}

}  // namespace
}  // namespace qor
