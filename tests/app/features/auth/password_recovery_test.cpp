#include "app/features/auth/services/password_recovery.h"

#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace qor {
namespace {

// Operations that record their calls; the exchange can be held open until
// the test releases it, and each step can be made to fail.
struct Backend {
  QStringList calls;
  bool failVerify = false;
  bool failUpdate = false;
  bool failSignOut = false;
  // Empty means the exchange completes at once; a test that emplaces it holds the exchange until
  // complete() is called.
  std::optional<Completer<>> exchangeGate;

  // The lambdas keep a pointer to this Backend, so it must outlive the recovery. They are plain
  // functions that hand their arguments to static coroutines, whose parameters live in the
  // coroutine frame and stay valid across a suspension.
  PasswordRecovery::Operations ops() {
    PasswordRecovery::Operations o;
    o.verifyRecoveryCode = [this](QString email, QString code) { return verify(this, email, code); };
    o.exchangeLinkCode = [this](QString code) { return exchange(this, code); };
    o.updatePassword = [this](QString password) { return update(this, password); };
    o.signOutLocally = [this] { return signOut(this); };
    return o;
  }

  static QCoro::Task<> verify(Backend* b, QString email, QString code) {
    b->calls << QStringLiteral("verify %1 %2").arg(email, code);
    if (b->failVerify) throw std::runtime_error("Token has expired or is invalid");
    co_return;
  }
  static QCoro::Task<> exchange(Backend* b, QString code) {
    b->calls << QStringLiteral("exchange ") + code;
    if (b->exchangeGate) co_await b->exchangeGate->future();
  }
  static QCoro::Task<> update(Backend* b, QString password) {
    b->calls << QStringLiteral("update ") + password;
    if (b->failUpdate) throw std::runtime_error("weak_password");
    co_return;
  }
  static QCoro::Task<> signOut(Backend* b) {
    b->calls << QStringLiteral("sign out");
    if (b->failSignOut) throw std::runtime_error("connection refused");
    co_return;
  }
};

// Passes only if the task throws an E with exactly this text. An exception of another type is not
// caught here and fails the test by itself.
template <class E>
void expectFailure(QCoro::Task<> task, const char* text) {
  try {
    test::run(std::move(task));
    ADD_FAILURE() << "no failure";
  } catch (const E& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(PasswordRecoveryTest, AResetVerifiesStoresAndSignsOut) {
  Backend b;
  auto recovery = PasswordRecovery::create(b.ops());
  test::run(recovery->reset(QStringLiteral("123456"), QStringLiteral("a@b.c"), QStringLiteral("new-pass-1")));
  EXPECT_EQ(b.calls, (QStringList{"verify a@b.c 123456", "update new-pass-1", "sign out"}));
  EXPECT_TRUE(recovery->passwordChanged());
  EXPECT_FALSE(recovery->hasRecoverySession());
  // Nothing is open any more: leaving the page signs nothing out.
  test::run(recovery->abandon());
  EXPECT_EQ(b.calls.count("sign out"), 1);
}

TEST(PasswordRecoveryTest, AFailedVerificationOpensNothingAndSignsNothingOut) {
  Backend b;
  b.failVerify = true;
  auto recovery = PasswordRecovery::create(b.ops());
  expectFailure<std::runtime_error>(recovery->reset("1", "a@b.c", "pw"), "Token has expired or is invalid");
  // The failed verification ends the attempt: neither the update nor a sign-out was called.
  EXPECT_EQ(b.calls, QStringList{"verify a@b.c 1"});
  test::run(recovery->abandon());
  EXPECT_EQ(b.calls, QStringList{"verify a@b.c 1"});
}

TEST(PasswordRecoveryTest, AFailedUpdateEndsTheSessionAndPassesItsFailureOn) {
  Backend b;
  b.failUpdate = true;
  auto recovery = PasswordRecovery::create(b.ops());
  test::run(recovery->exchangeLink(QStringLiteral("link-code")));
  EXPECT_TRUE(recovery->hasRecoverySession());
  expectFailure<std::runtime_error>(recovery->setNewPassword("pw"), "weak_password");
  // The sign-out runs although the update threw, and the caller still gets the update's failure.
  EXPECT_EQ(b.calls, (QStringList{"exchange link-code", "update pw", "sign out"}));
  EXPECT_FALSE(recovery->passwordChanged());
  EXPECT_FALSE(recovery->hasRecoverySession());
}

TEST(PasswordRecoveryTest, AFailedSignOutAfterAStoredPasswordIsRetriedOnAbandonAndIgnored) {
  Backend b;
  b.failSignOut = true;
  auto recovery = PasswordRecovery::create(b.ops());
  test::run(recovery->exchangeLink("c"));
  // The password is stored before the sign-out throws, so passwordChanged and hasRecoverySession
  // are both true afterwards.
  expectFailure<std::runtime_error>(recovery->setNewPassword("pw"), "connection refused");
  EXPECT_TRUE(recovery->passwordChanged());
  EXPECT_TRUE(recovery->hasRecoverySession());
  test::run(recovery->abandon());  // never fails
  EXPECT_EQ(b.calls.count("sign out"), 2);
  // The second sign-out failed as well, yet the session counts as closed, so a further abandon
  // makes no third call.
  EXPECT_FALSE(recovery->hasRecoverySession());
  test::run(recovery->abandon());
  EXPECT_EQ(b.calls.count("sign out"), 2);
}

TEST(PasswordRecoveryTest, AnExchangeThatCompletesAfterThePageLeftIsSignedOut) {
  Backend b;
  b.exchangeGate.emplace();
  // Watches the attempt's lifetime without prolonging it.
  std::weak_ptr<PasswordRecovery> alive;
  std::exception_ptr outcome;
  bool finished = false;
  {
    auto recovery = PasswordRecovery::create(b.ops());
    alive = recovery;
    // Captures nothing and takes pointers instead: a coroutine lambda's captures live in the
    // closure, not in the coroutine frame. The pointed-to locals are declared outside the block
    // because the task ends after it.
    auto watch = [](QCoro::Task<> task, std::exception_ptr* out, bool* done) -> QCoro::Task<> {
      try {
        co_await std::move(task);
      } catch (...) {
        *out = std::current_exception();
      }
      *done = true;
    };
    startDetached(watch(recovery->exchangeLink("c"), &outcome, &finished));
    // The page goes away while the exchange is still running: nothing is open yet.
    test::run(recovery->abandon());
    EXPECT_EQ(b.calls, QStringList{"exchange c"});
  }
  EXPECT_FALSE(alive.expired()) << "the running exchange keeps the attempt alive";
  // Resumes the held exchange; the attempt finds itself abandoned, signs the new session out and
  // throws RecoveryAbandoned.
  b.exchangeGate->complete();
  test::pumpEvents();
  ASSERT_TRUE(finished);
  EXPECT_EQ(b.calls, (QStringList{"exchange c", "sign out"}));
  EXPECT_THROW(std::rethrow_exception(outcome), RecoveryAbandoned);
  EXPECT_EQ(RecoveryAbandoned().message(), "Password reset was cancelled.");
  EXPECT_TRUE(alive.expired());
}

}  // namespace
}  // namespace qor
