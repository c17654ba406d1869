/*
 * Checks how a failed sign-in becomes the one line the user reads. A table of messages goes
 * through fromAuthMessage and then, wrapped in an AuthError, through translate, so both entries
 * must give the same text. The later tests feed translate other kinds of failure and call
 * isNetwork directly with texts that do and do not point to the connection. The fixture's log
 * capture tells a recognised network failure, which logs nothing, from an unknown text, which is
 * logged and answered with the general line.
 */
#include "app/features/auth/services/auth_error_translator.h"

#include "lib/backend/backend_errors.h"
#include "lib/base/log.h"
#include "lib/net/net_errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor {
namespace {

// Both pointers are to string literals, so they stay valid for the whole run; the test turns them
// into QString with fromUtf8.
struct MessageCase {
  const char* message;
  // The full line, compared exactly. Numbers in the server's text do not pass through: a message
  // asking for 6 characters still shows the app's own line with 8.
  const char* shown;
};

// The server's messages as the auth server words them, and the line the user reads.
const MessageCase kMessages[] = {
    {"Invalid login credentials", "Wrong email or password."},
    {"invalid_credentials", "Wrong email or password."},
    {"Invalid grant: refresh token not found", "Wrong email or password."},
    {"EMAIL NOT CONFIRMED", "Please confirm your email first. Check your inbox."},
    {"email_not_confirmed", "Please confirm your email first. Check your inbox."},
    {"User already registered", "An account with this email already exists. Try signing in."},
    {"user_already_registered", "An account with this email already exists. Try signing in."},
    {"A user with this email address has already been registered",
     "An account with this email already exists. Try signing in."},
    {"weak_password", "Password must be at least 8 characters."},
    {"Password should be at least 6 characters.", "Password must be at least 8 characters."},
    {"Password is too short", "Password must be at least 8 characters."},
    {"Signup is disabled", "Signups are paused right now. Try again later."},
    {"Signups not allowed for this instance", "Signups are paused right now. Try again later."},
    {"hCaptcha verification failed", "Captcha failed. Please complete the verification again."},
    {"turnstile check failed", "Captcha failed. Please complete the verification again."},
    // The first row that matches wins: captcha comes before rate limit.
    {"captcha rate limit reached", "Captcha failed. Please complete the verification again."},
    {"email rate limit exceeded", "Too many attempts. Please wait a minute and try again."},
    {"over_email_send_rate_limit", "Too many attempts. Please wait a minute and try again."},
    {"Token has expired or is invalid", "This link has expired. Request a new one."},
    {"invalid token", "This link has expired. Request a new one."},
    {"otp_expired", "This link has expired. Request a new one."},
    {"email_address_invalid", "That email address looks invalid."},
    {"Unable to validate email address: invalid format", "That email address looks invalid."},
    {"User not found", "No account found with that email."},
    // An account the auth server bars from signing in is told it is suspended.
    {"User is banned", "This account is suspended. If you think this is a mistake, write to the league's support."},
    {"user_banned", "This account is suspended. If you think this is a mistake, write to the league's support."},
    {"stream said: connection closed before message completed",
     "Can't reach the server. Check your connection and try again."},
    {"PKCE code verifier not found in storage", "Something went wrong. Please try again in a moment."},
    {"", "Something went wrong. Please try again in a moment."},
};

// GoogleTest builds a new fixture object for each test, so the capture starts afresh and a test
// can compare the whole list of lines.
class AuthErrorTranslatorTest : public ::testing::Test {
 protected:
  const QStringList& lines() const { return capture.lines(); }
  LogCapture capture;
};

TEST_F(AuthErrorTranslatorTest, AuthMessagesGiveTheTextOfTheFirstMatchingRow) {
  // EXPECT lets the loop go on after a failed row, and the streamed message names that row.
  // Spelling and case vary on purpose: "EMAIL NOT CONFIRMED" and "email_not_confirmed" must reach
  // the same line.
  for (const MessageCase& c : kMessages) {
    EXPECT_EQ(AuthErrorTranslator::fromAuthMessage(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
        << c.message;
    // The same through a failure of the auth client.
    const auto error = std::make_exception_ptr(backend::AuthError(QString::fromUtf8(c.message), 400));
    // The status is 400 for every row, so only the text can make the answers differ.
    EXPECT_EQ(AuthErrorTranslator::translate(error), QString::fromUtf8(c.shown)) << c.message;
  }
}

TEST_F(AuthErrorTranslatorTest, UnknownMessagesAreLoggedAsReceived) {
  AuthErrorTranslator::fromAuthMessage(QStringLiteral("Something Odd"));
  AuthErrorTranslator::fromAuthMessage(QString());
  // Comparing the whole list fixes the order and rules out extra lines. The null string is logged
  // too, which leaves the prefix with its trailing space.
  EXPECT_EQ(lines(), (QStringList{"[AuthErrorTranslator] unknown auth message: Something Odd",
                                  "[AuthErrorTranslator] unknown auth message: "}));
}

TEST_F(AuthErrorTranslatorTest, OtherFailuresAreTreatedByTheirTextForm) {
  const QString network = QStringLiteral("Can't reach the server. Check your connection and try again.");
  EXPECT_EQ(AuthErrorTranslator::translate(std::make_exception_ptr(
                net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("refused")))),
            network);
  // A plain runtime_error has no type that speaks of the network, so its text alone must decide,
  // and in a different case from the usual wording.
  EXPECT_EQ(AuthErrorTranslator::translate(std::make_exception_ptr(std::runtime_error("Connection REFUSED"))), network);
  // The auth client wraps a transport failure with the transport's text.
  EXPECT_EQ(AuthErrorTranslator::translate(std::make_exception_ptr(
                backend::AuthError(QStringLiteral("ClientException with SocketException: Connection refused"), 0))),
            network);
  // Must stand before the next call: the three network failures above logged nothing, so the one
  // line found at the end can only come from "disk full".
  EXPECT_TRUE(lines().isEmpty());
  EXPECT_EQ(AuthErrorTranslator::translate(std::make_exception_ptr(std::runtime_error("disk full"))),
            "Something went wrong. Please try again in a moment.");
  // The prefix says "unknown error" here and "unknown auth message" for an AuthError's text, so
  // the log shows which kind of failure came in.
  EXPECT_EQ(lines(), QStringList{"[AuthErrorTranslator] unknown error: disk full"});
}

TEST_F(AuthErrorTranslatorTest, NetworkFragmentsAreFoundInAnyCase) {
  for (const char* text : {"SocketException: x", "HandshakeException", "Failed host lookup: 'a'", "Connection refused",
                           "connection closed", "Network is unreachable", "ClientException"})
    EXPECT_TRUE(AuthErrorTranslator::isNetwork(QString::fromUtf8(text))) << text;
  // The counterpart: a check that accepted everything would pass the loop above, yet tell a user
  // with a wrong password that the server can't be reached.
  EXPECT_FALSE(AuthErrorTranslator::isNetwork(QStringLiteral("Invalid login credentials")));
}

}  // namespace
}  // namespace qor
