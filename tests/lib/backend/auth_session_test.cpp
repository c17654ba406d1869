#include "lib/backend/auth_session.h"
#include "lib/backend/auth_answers.h"
#include "lib/backend/backend_errors.h"
#include "tests/lib/backend/auth_test_support.h"

#include <gtest/gtest.h>

namespace qor::backend::test {
namespace {

class AuthSessionTest : public AuthTest {};

TEST_F(AuthSessionTest, ExpiresAtIsComputedWhenAbsentAndKeptWhenGiven) {
  const Session computed = Session::fromJson(sessionJson("a", "r", 3600));
  EXPECT_EQ(computed.expiresAt, unixNow() + 3600);
  EXPECT_EQ(computed.expiresIn, 3600);
  const Session given = Session::fromJson(sessionJson("a", "r", 3600, 1234567890));
  EXPECT_EQ(given.expiresAt, 1234567890);
  EXPECT_TRUE(given.isExpired());
  EXPECT_FALSE(computed.expiresWithin(30s));
  clock.advance(3571s);
  EXPECT_TRUE(computed.expiresWithin(30s));
  EXPECT_FALSE(computed.isExpired());
}

// Expiry numbers past what the time type holds, as a broken or hostile
// server may send them: the session is a long-lived one, its checks neither
// overflow nor turn the far future into the past.
TEST_F(AuthSessionTest, OutOfRangeExpiriesSaturate) {
  const char* cases[] = {
      R"("expires_at":9223372036855)",     // just past the range in microseconds
      R"("expires_at":9007199254740993)",  // an exact integer no double holds
      R"("expires_at":1e300)",
      R"("expires_in":"9223372036854775807")",                // now + expires_in overflows
      R"("expires_in":9223372036854775807)",
      R"("expires_in":1e20)",                                 // no 64-bit integer
  };
  for (const char* fields : cases) {
    SCOPED_TRACE(fields);
    const QByteArray text =
        QByteArray(R"({"access_token":"a","refresh_token":"r","user":{"id":"user-1"},)") + fields + "}";
    const Session s = sessionFromAnswer(QJsonDocument::fromJson(text).object());
    EXPECT_GT(s.expiresAt, unixNow());
    EXPECT_FALSE(s.isExpired());
    EXPECT_FALSE(s.expiresWithin(30s));
    EXPECT_GT(s.timeLeft(), std::chrono::hours(24 * 365 * 1000));
  }
}

// The server's expires_at is on the server's clock: an answer is judged on
// this one, from its lifetime, whatever the two clocks say.
TEST_F(AuthSessionTest, AnAnswersExpiryIsJudgedOnThisClock) {
  for (const qint64 skew : {-7200, 0, 7200}) {
    SCOPED_TRACE(skew);
    const Session s = sessionFromAnswer(sessionJson("a", "r", 3600, unixNow() - skew + 3600));
    EXPECT_EQ(s.expiresAt, unixNow() + 3600);
    EXPECT_FALSE(s.expiresWithin(30s));
  }
  // Without a lifetime there is nothing to judge by but expires_at as sent.
  QJsonObject noLifetime = sessionJson("a", "r", 0, unixNow() + 600);
  noLifetime.remove("expires_in");
  EXPECT_EQ(sessionFromAnswer(noLifetime).expiresAt, unixNow() + 600);
  // What is stored here is on this clock already and is read as it stands.
  const Session stored = Session::fromJson(sessionJson("a", "r", 3600, unixNow() - 60));
  EXPECT_TRUE(stored.isExpired());
}

TEST_F(AuthSessionTest, RoundTripsThroughJson) {
  const Session s = Session::fromJson(sessionJson("access", "refresh", 3600));
  EXPECT_EQ(s.user.id, "user-1");
  ASSERT_TRUE(s.user.email.has_value());
  EXPECT_EQ(*s.user.email, "rider@example.com");
  EXPECT_TRUE(s.user.isEmailConfirmed());
  ASSERT_TRUE(s.user.identities.has_value());
  EXPECT_TRUE(s.user.identities->isEmpty());
  EXPECT_FALSE(s.user.phone.has_value());
  EXPECT_EQ(Session::fromJson(s.toJson()), s);
  const QJsonObject j = s.toJson();
  for (const char* key : {"access_token", "token_type", "expires_in", "expires_at", "refresh_token", "user"})
    EXPECT_TRUE(j.contains(key)) << key;
}

TEST_F(AuthSessionTest, AnswersWithAndWithoutSession) {
  const AuthResponse withSession = authResponseFromAnswer(sessionJson("a", "r"));
  ASSERT_TRUE(withSession.session.has_value());
  EXPECT_EQ(withSession.user->id, "user-1");

  // Confirmation needed: the answer is the bare user.
  const AuthResponse bare = authResponseFromAnswer(userJson("user-2"));
  EXPECT_FALSE(bare.session.has_value());
  ASSERT_TRUE(bare.user.has_value());
  EXPECT_EQ(bare.user->id, "user-2");

  EXPECT_THROW(sessionFromAnswer(userJson()), AuthError);
  QJsonObject noUser = sessionJson("a", "r");
  noUser.remove("user");
  EXPECT_THROW(sessionFromAnswer(noUser), AuthError) << "a session must name its user";
  EXPECT_THROW(renewalFromAnswer(sessionJson("a", "r", 3600, std::nullopt, "user-2"), "user-1"), AuthError);
  EXPECT_EQ(renewalFromAnswer(sessionJson("a", "r"), "user-1").accessToken, "a");
}

}  // namespace
}  // namespace qor::backend::test
