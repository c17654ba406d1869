/*
 * Checks how an exception pointer becomes the sentence a user reads, and how errors are sorted
 * into connection trouble, dropped connections and refusals. Backend messages lose their procedure
 * prefix and are looked up in a table of patterns; without a match they are shown in their own
 * words if fit to read, or replaced by a generic line. The sorting decides when a failed load
 * shows the waiting line and when a failed action shows the refusal instead of the caller's
 * fallback. Cases sit in tables, and a trace names the one that failed.
 */
#include "app/core/errors/error_texts.h"

#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"
#include "lib/net/net_errors.h"

#include <QJsonObject>
#include <QRegularExpression>

#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using backend::AuthError;
using backend::FunctionError;
using backend::RestError;
using backend::StorageError;

// The static type of the argument is what gets stored. Pass the concrete error: through a
// reference to its base it would be sliced, and then sorted as the base.
template <class E>
std::exception_ptr ptr(E e) {
  return std::make_exception_ptr(std::move(e));
}

// An error as a procedure raises it. Code and status stay fixed, so that the message alone decides
// the text.
RestError rest(QString message) {
  return RestError(std::move(message), QStringLiteral("P0001"), {}, {}, 400);
}

const QString kGeneric = QStringLiteral("Something went wrong. Try again in a moment.");
const QString kLost = QStringLiteral("The connection was lost. Check your internet, then try again.");
const QString kTimeout = QStringLiteral("The server took too long to answer. Try again in a moment.");
const QString kWaiting = QStringLiteral("Waiting for connection\u2026");

// Every row of the table is reachable: a backend error whose message fits the
// row's pattern (with a procedure prefix and a final full stop, in another
// case) shows that row's text with the matched pieces filled in.
TEST(ErrorTextsTest, EveryServerTableRowIsReachedByItsOwnMessage) {
  const auto& table = serverErrorTable();
  // The size is fixed on purpose: adding or removing a row means changing this number too.
  ASSERT_EQ(table.size(), 251);
  for (int i = 0; i < table.size(); ++i) {
    const auto& row = table[i];
    // Each row gets a sample of its own, X7 for index 7, so a text filled in from another row's
    // message is noticed. It has no small letters, so toUpper below leaves it as it is and it can
    // be compared directly.
    const QString sample = QStringLiteral("X%1").arg(i);
    QString message = row.pattern;
    message.replace(QLatin1Char('%'), sample);
    // "unknown race role for a rider" also fits the row before it ("unknown race role %"),
    // which comes first and so wins.
    const auto& shown = row.pattern == QStringLiteral("unknown race role for a rider") ? table[i - 1] : row;
    QString expected = shown.text;
    // Each % in the pattern was given the same sample, so each numbered placeholder in the text
    // must turn into that sample.
    expected.replace(QRegularExpression(QStringLiteral("\\{\\d\\}")), sample);
    SCOPED_TRACE(QStringLiteral("row %1: %2").arg(i + 1).arg(row.pattern).toStdString());
    EXPECT_EQ(friendlyErrorText(ptr(rest(QStringLiteral("fn_some_proc: ") + message.toUpper() + "."))),
              expected.trimmed());
    EXPECT_FALSE(row.text.contains(QRegularExpression(QStringLiteral("\\b[a-z]+_[a-z0-9_]+\\b"))))
        << "a friendly text names no table, procedure or column";
  }
}

// A null error is a valid case and stands for a failure with no exception at hand.
struct Case {
  const char* name;
  std::exception_ptr error;
  QString expected;
};

// The order of the checks matters. A backend message skips the test for technical words, so
// "value_x=y is odd" is shown with a capital letter, while "bad team_id here" in a plain Error
// gives the generic line. A UUID makes even a backend message generic.
TEST(ErrorTextsTest, FriendlyTextPerErrorKind) {
  // A function error's details may be an object with an "error" or "message" entry, or bare text.
  // The code rate_limited is known to the table and gets its sentence; quota_exceeded is not, and
  // a bare code is not shown to a user. Details that are a number give the generic line.
  const Case cases[] = {
      {"no error", nullptr, kGeneric},
      {"prefix, full stop and case removed", ptr(rest(QStringLiteral("fn_claim_my_zwift_id: sign in first."))),
       QStringLiteral("You are signed out. Sign in again, then try once more.")},
      {"capture fills the placeholder",
       ptr(rest(QStringLiteral("zrl: only the team's line-up staff can   change the line-up  "))),
       QStringLiteral("Only the team's line-up staff can change the line-up.")},
      {"unknown backend message in its own words", ptr(rest(QStringLiteral("fn_x_y: the wheel fell off"))),
       QStringLiteral("The wheel fell off")},
      {"backend message with a UUID", ptr(rest(QStringLiteral("rider 1b4e28ba-2fa1-11d2-883f-0016d3cca427 melted"))),
       kGeneric},
      {"backend words are not tested as technical", ptr(rest(QStringLiteral("value_x=y is odd"))),
       QStringLiteral("Value_x=y is odd")},
      {"socket error", ptr(net::SocketError(net::SocketError::Reason::ConnectionReset, QStringLiteral("reset"))),
       kLost},
      {"certificate error is still a lost connection",
       ptr(net::TlsError(net::TlsError::Stage::Certificate, QStringLiteral("bad cert"))), kLost},
      {"closed client", ptr(net::ClosedClientError()), kLost},
      {"auth retryable fetch wrapping a client exception",
       ptr(AuthError(QStringLiteral("ClientException with SocketException: Connection refused"), 0, {}, true)), kLost},
      {"auth message cleaned", ptr(AuthError(QStringLiteral("Invalid login credentials"), 400)),
       QStringLiteral("Invalid login credentials")},
      {"auth message that is technical", ptr(AuthError(QStringLiteral("Null check operator used"), 500)), kGeneric},
      {"storage message through the table",
       ptr(StorageError(QStringLiteral("File too large: max 5 MB"), QStringLiteral("413"),
                        QStringLiteral("EntityTooLarge"))),
       QStringLiteral("The file is too large: 5 MB at most. Pick a smaller file.")},
      {"function error details error entry",
       ptr(FunctionError(FunctionError::Kind::Http, 400, QJsonObject{{"error", "quota_exceeded"}})), kGeneric},
      {"function error details message entry",
       ptr(FunctionError(FunctionError::Kind::Http, 400, QJsonObject{{"message", "Discord is not linked"}})),
       QStringLiteral("Discord is not linked")},
      {"function error details as text", ptr(FunctionError(FunctionError::Kind::Http, 500, QJsonValue("rate_limited"))),
       QStringLiteral("You are doing that too often. Wait a minute, then try again.")},
      {"function error details not text", ptr(FunctionError(FunctionError::Kind::Http, 500, QJsonValue(42))), kGeneric},
      {"time-out", ptr(TimeoutError()), kTimeout},
      {"wrapper with a snake_case word", ptr(Error(QStringLiteral("Exception"), QStringLiteral("bad team_id here"))),
       kGeneric},
      {"wrapper with a plain sentence",
       ptr(Error(QStringLiteral("Exception"), QStringLiteral("  That did not work  "))),
       QStringLiteral("That did not work")},
      {"Bad state wrapper", ptr(Error(QStringLiteral("Bad state"), QStringLiteral("not signed in"))),
       QStringLiteral("You are signed out. Sign in again, then try once more.")},
      {"foreign exception text", ptr(std::runtime_error("Instance of 'Thing'")), kGeneric},
      {"foreign exception with a plain sentence", ptr(std::runtime_error("Disk is full")),
       QStringLiteral("Disk is full")},
      {"empty text", ptr(std::runtime_error("   ")), kGeneric},
  };
  for (const auto& c : cases) {
    // The cases share one expectation line, so without the name a failure would not tell which
    // case it was.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(friendlyErrorText(c.error), c.expected);
  }
}

TEST(ErrorTextsTest, PlainServerMessage) {
  // With nothing after the prefix there is no message to keep, so the text is trimmed but the
  // prefix stays.
  EXPECT_EQ(plainServerMessage(QStringLiteral("  fn_claim_my_zwift_id:  ")), QStringLiteral("fn_claim_my_zwift_id:"));
  EXPECT_EQ(plainServerMessage(QStringLiteral("fn_a_b: hello")), QStringLiteral("Hello"));
  // "zrl" is not taken for a procedure name, so it stays and gets the capital letter.
  EXPECT_EQ(plainServerMessage(QStringLiteral("zrl: hello")), QStringLiteral("Zrl: hello"));
  // This function answers on a table match alone. Showing an unknown message in its own words is
  // left to friendlyErrorText.
  EXPECT_EQ(friendlyServerText(QStringLiteral("nothing like it")), std::nullopt);
}

// dropped is the narrower of the two flags: no case sets it without connection.
struct Classification {
  const char* name;
  std::exception_ptr error;
  bool connection;
  bool dropped;
};

TEST(ErrorTextsTest, ConnectionAndDroppedClassification) {
  using net::SocketError;
  using net::TlsError;
  // The error's type is looked at before its words. Client and HTTP errors count as connection
  // trouble, and as dropped when the message has a known fragment such as "Broken pipe", in any
  // case. A RestError saying "connection reset" is neither, because the backend did answer. A
  // socket's connect time-out is both, a plain TimeoutError neither.
  const Classification cases[] = {
      {"none", nullptr, false, false},
      {"aborted", ptr(net::AbortedError()), false, false},
      {"socket", ptr(SocketError(SocketError::Reason::ConnectFailed, QStringLiteral("refused"))), true, true},
      {"connect time-out", ptr(SocketError(SocketError::Reason::ConnectTimeout, QStringLiteral("timeout"))), true,
       true},
      {"handshake", ptr(TlsError(TlsError::Stage::Handshake, QStringLiteral("x"))), true, true},
      {"tls other", ptr(TlsError(TlsError::Stage::Other, QStringLiteral("x"))), true, true},
      {"certificate", ptr(TlsError(TlsError::Stage::Certificate, QStringLiteral("x"))), true, false},
      {"client with reset in any case", ptr(net::ClientError(QStringLiteral("Connection RESET by peer"))), true, true},
      {"client closed", ptr(net::ClosedClientError()), true, false},
      {"client without fragment", ptr(net::ClientError(QStringLiteral("bad url"))), true, false},
      {"http with broken pipe", ptr(net::HttpProtocolError(QStringLiteral("Broken pipe"))), true, true},
      {"http without fragment", ptr(net::HttpProtocolError(QStringLiteral("bad chunk"))), true, false},
      {"auth wrapping a socket exception",
       ptr(AuthError(QStringLiteral("ClientException with SocketException: refused"), 0, {}, true)), true, false},
      {"time-out", ptr(TimeoutError()), false, false},
      {"backend", ptr(RestError(QStringLiteral("connection reset"), QStringLiteral("XX000"), {}, {}, 500)), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isConnectionError(c.error), c.connection);
    // The null case is left out of this check; the calls around it do take a null error.
    if (c.error) {
      EXPECT_EQ(isDroppedConnection(c.error), c.dropped);
    }
    // The waiting line depends on connection alone, so a certificate error gets it too, although
    // it does not count as dropped.
    EXPECT_EQ(loadErrorText(c.error, QStringLiteral("fallback")), c.connection ? kWaiting : QStringLiteral("fallback"));
  }
}

// A backend that answered and refused is no connection trouble: the app says
// what was refused, whatever words its caller had ready for a failure.
TEST(ErrorTextsTest, ARefusalIsWordedAsWhatItIsNotAsTheFallback) {
  // Contains the word "connection", so that the check on refusals below would notice if the
  // fallback were shown in place of the refusal.
  const QString fallback = QStringLiteral("Could not save. Check your connection and try again.");
  struct Case {
    const char* name;
    std::exception_ptr error;
    bool refusal;
  };
  // Refusals are answers that turn the request down, a missing procedure included. Storage can put
  // its 403 in the error's code while the HTTP status is 400, so the code has to be looked at as
  // well. Answers of 500, a failed relay and a time-out say nothing about the request and keep the
  // fallback.
  const Case cases[] = {
      {"a raised exception", ptr(rest(QStringLiteral("fn_x: only the owner can do that"))), true},
      {"a row rule", ptr(RestError(QStringLiteral("permission denied for table riders"), "42501", {}, {}, 403)), true},
      {"no such procedure",
       ptr(RestError(QStringLiteral("Could not find the function public.fn_x without parameters in the schema cache"),
                     "PGRST202", {}, {}, 404)),
       true},
      {"a function's 403", ptr(FunctionError(FunctionError::Kind::Http, 403, QJsonObject{{"error", "forbidden"}})), true},
      {"storage's 403 in a 400", ptr(StorageError(QStringLiteral("new row violates row-level security policy"),
                                                  QStringLiteral("403"), QStringLiteral("Unauthorized"), 400)),
       true},
      {"a server failure", ptr(RestError(QStringLiteral("boom"), "XX000", {}, {}, 500)), false},
      {"a function's 500", ptr(FunctionError(FunctionError::Kind::Http, 500, QJsonValue())), false},
      {"a relay failure", ptr(FunctionError(FunctionError::Kind::Relay, 502, QJsonValue())), false},
      {"a time-out", ptr(TimeoutError()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isRefusal(c.error), c.refusal);
    const QString shown = failureText(c.error, fallback);
    // Loads and actions differ here: loadErrorText keeps the fallback even for a refusal, while
    // failureText replaces it.
    EXPECT_EQ(loadErrorText(c.error, fallback), fallback) << "a load's own line is its caller's";
    if (c.refusal) {
      EXPECT_EQ(shown, friendlyErrorText(c.error));
      EXPECT_FALSE(shown.contains(QStringLiteral("connection"), Qt::CaseInsensitive)) << shown.toStdString();
    } else {
      EXPECT_EQ(shown, fallback);
    }
  }
}

}  // namespace
}  // namespace qor
