/*
 * Checks the texts a rider meets while getting in: checks on typed names and Zwift IDs, and the
 * wording of refusals when saving an ID, creating a team or applying to one. The validators return
 * nothing for good input and the message to show otherwise. The error functions look for known
 * phrases in the raw server message, in a fixed order, and fall back to a general wording. They
 * are tried with error objects and with exception pointers, null ones included, as both forms
 * reach them.
 */
#include "app/core/utils/getting_in_texts.h"
#include "app/core/errors/error_texts.h"
#include "app/core/errors/zwift_claim_disputed.h"
#include "lib/backend/backend_errors.h"
#include "lib/net/net_errors.h"

#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor {
namespace {

// Stands in for a refusal by the backend; the tests vary the message and leave the code and the
// 400 status alone.
backend::RestError rest(const QString& message, const QString& code = QStringLiteral("P0001")) {
  return backend::RestError(message, code, {}, {}, 400);
}

// The same refusal as a stored exception, the form in which a caught error is passed on.
std::exception_ptr restPtr(const QString& message) {
  return std::make_exception_ptr(rest(message));
}

// The length is counted after trimming and in code points, with 2 and 32 both allowed: "  A  "
// counts as one character and fails. Counting UTF-16 units instead would refuse a name of 17
// emoji, since each takes two units.
TEST(RiderName, Checks) {
  const std::pair<QString, std::optional<QString>> cases[] = {
      {QStringLiteral("A"), QStringLiteral("Use at least 2 characters")},
      {QStringLiteral("  A  "), QStringLiteral("Use at least 2 characters")},
      {QString(), QStringLiteral("Use at least 2 characters")},
      {QStringLiteral("Al"), std::nullopt},
      {QString(32, u'x'), std::nullopt},
      {QString(33, u'x'), QStringLiteral("Use at most 32 characters")},
      // 32 emoji are 64 UTF-16 units but 32 code points.
      {QString::fromUcs4(std::u32string(32, U'\U0001F6B4').c_str(), 32), std::nullopt},
      {QString::fromUcs4(std::u32string(33, U'\U0001F6B4').c_str(), 33), QStringLiteral("Use at most 32 characters")},
      {QStringLiteral("anna@team"), QStringLiteral("Your rider name cannot contain @")},
      {QStringLiteral("an\tna"), QStringLiteral("Your rider name cannot contain control characters")},
      {QStringLiteral("an\u0085na"), QStringLiteral("Your rider name cannot contain control characters")},
      {QStringLiteral("an\u007Fna"), QStringLiteral("Your rider name cannot contain control characters")},
      {QStringLiteral("an\u00A0na"), std::nullopt},  // a no-break space is no control character
      // The checks run in order: length first, then "@", then control characters.
      {QStringLiteral("a@\tb"), QStringLiteral("Your rider name cannot contain @")},
      {QString(40, u'@'), QStringLiteral("Use at most 32 characters")},
  };
  for (const auto& [name, error] : cases) EXPECT_EQ(validateRiderName(name), error) << name.toStdString();
}

// The form is "Rider-" and exactly six upper-case hex digits, matched over the whole text without
// trimming. The case with a trailing newline matters because a pattern ending in "$" can match
// just before a final newline.
TEST(RiderName, DefaultNames) {
  EXPECT_TRUE(isDefaultRiderName(QStringLiteral("Rider-0A1B2C")));
  EXPECT_TRUE(isDefaultRiderName(QStringLiteral("Rider-FFFFFF")));
  EXPECT_FALSE(isDefaultRiderName(QStringLiteral("Rider-0a1b2c")));
  EXPECT_FALSE(isDefaultRiderName(QStringLiteral("Rider-0A1B2")));
  EXPECT_FALSE(isDefaultRiderName(QStringLiteral("Rider-0A1B2C3")));
  EXPECT_FALSE(isDefaultRiderName(QStringLiteral(" Rider-0A1B2C")));
  EXPECT_FALSE(isDefaultRiderName(QStringLiteral("Rider-0A1B2C\n")));
  EXPECT_FALSE(isDefaultRiderName(QStringLiteral("rider-0A1B2C")));
  EXPECT_FALSE(isDefaultRiderName(QStringLiteral("Rider-GGGGGG")));
}

// The largest ID allowed is 2147483647, the top of a signed 32-bit integer. More than ten digits
// is too large whatever the value, so "00000000001" is refused although it equals 1. Zero,
// negative numbers and text with other characters inside get the message about a numeric ID, while
// blanks around the number and a leading plus are accepted.
TEST(ZwiftId, Checks) {
  const QString tooLarge = QStringLiteral("That number is too large to be a Zwift ID (at most 2147483647)");
  const QString numeric = QStringLiteral("Enter your numeric Zwift ID");
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"2147483647", std::nullopt},
      {" 12345 ", std::nullopt},
      {"1", std::nullopt},
      {"2147483648", tooLarge},
      {"12345678901", tooLarge},
      {"00000000001", tooLarge},
      {"99999999999999999999999", tooLarge},
      {"0", numeric},
      {"-5", numeric},
      {"", numeric},
      {"abc", numeric},
      {"12a", numeric},
      {"1.5", numeric},
      {"0x10", numeric},
      {"1 234", numeric},
      {"+7", std::nullopt},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(validateZwiftId(QString::fromLatin1(text)), error) << text;
}

// For a backend refusal the message comes back untouched, with its "fn_x:" prefix, so later
// matching sees the full text. Other errors give their text form, and a null pointer gives an
// empty string.
TEST(ServerRawMessage, BackendMessageOrTextForm) {
  EXPECT_EQ(serverRawMessage(rest(QStringLiteral("fn_x: nope"))), QStringLiteral("fn_x: nope"));
  EXPECT_EQ(serverRawMessage(std::runtime_error("boom")), QStringLiteral("boom"));
  EXPECT_EQ(serverRawMessage(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("refused"))),
            errorText(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("refused"))));
  EXPECT_EQ(serverRawMessage(restPtr(QStringLiteral("raw"))), QStringLiteral("raw"));
  EXPECT_EQ(serverRawMessage(std::exception_ptr()), QString());
}

TEST(ZwiftIdErrors, Messages) {
  // A disputed claim already carries a sentence meant for the rider, so it is passed on word for
  // word.
  EXPECT_EQ(zwiftIdErrorMessage(ZwiftClaimDisputed(QStringLiteral("We opened a check with the admins."))),
            QStringLiteral("We opened a check with the admins."));
  EXPECT_EQ(zwiftIdErrorMessage(std::make_exception_ptr(ZwiftClaimDisputed(QStringLiteral("Check opened.")))),
            QStringLiteral("Check opened."));
  // The phrase is found behind the function name, and the server's wording is replaced by one that
  // tells the rider what to do next.
  EXPECT_EQ(zwiftIdErrorMessage(rest(QStringLiteral("fn_claim_my_zwift_id: already linked to another rider"))),
            QStringLiteral("That Zwift ID is already linked to another rider. If it is yours, enter it in Settings "
                           "\u2192 Zwift account to ask an admin to check."));
  // Here the server's own words are kept: the "fn_...:" prefix is dropped and the first letter is
  // raised.
  EXPECT_EQ(zwiftIdErrorMessage(rest(QStringLiteral("fn_claim_my_zwift_id: you have Zwift ID checks waiting"))),
            QStringLiteral("You have Zwift ID checks waiting"));
  EXPECT_EQ(zwiftIdErrorMessage(rest(QStringLiteral("Your account is banned"))),
            QStringLiteral("Your account is banned"));
  EXPECT_EQ(zwiftIdErrorMessage(rest(QStringLiteral("results belong to another rider"))),
            QStringLiteral("Results for that Zwift ID belong to another rider. If it is yours, contact an admin."));
  EXPECT_EQ(
      zwiftIdErrorMessage(rest(QStringLiteral("zwift id locked"))),
      QStringLiteral("Your Zwift ID is locked because race results are linked to it. Ask an admin to change it."));
  EXPECT_EQ(zwiftIdErrorMessage(rest(QStringLiteral("zwift_id must be a positive number"))),
            QStringLiteral("Enter your numeric Zwift ID"));
  EXPECT_EQ(zwiftIdErrorMessage(rest(QStringLiteral("fn_set_name: rider name taken"))),
            QStringLiteral("Rider name taken"));
  // Any other refusal is said as what it is; only no answer is the connection's.
  EXPECT_EQ(zwiftIdErrorMessage(rest(QStringLiteral("something else"))), QStringLiteral("Something else"));
  // No server answered here, so the text blames the connection and does not show the socket's own
  // message.
  EXPECT_EQ(zwiftIdErrorMessage(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("x"))),
            QStringLiteral("Could not save. Check your connection and try again."));
  // First match wins: "already linked" comes before "locked".
  EXPECT_EQ(zwiftIdErrorMessage(rest(QStringLiteral("locked: already linked to another rider"))).left(36),
            QStringLiteral("That Zwift ID is already linked to a"));
}

TEST(CreateTeam, ReasonText) {
  // This text replaces the server's phrase about rosters. The phrase is found anywhere in the
  // message and in any case, whether it comes as an error, a plain string or an exception pointer.
  const QString closed = QStringLiteral(
      "Teams can't be created right now: Qorvane Dizuro staff are getting the next season ready. Try again soon.");
  EXPECT_EQ(createTeamReasonText(rest(QStringLiteral("fn_create_team: No season is open for rosters"))), closed);
  EXPECT_EQ(createTeamReasonText(QStringLiteral("NO SEASON IS OPEN FOR ROSTERS yet")), closed);
  EXPECT_EQ(createTeamReasonText(restPtr(QStringLiteral("no season is open for rosters"))), closed);
  // Otherwise the usual friendly text.
  const auto other = rest(QStringLiteral("fn_create_team: That name is taken"));
  // The expected text is taken from friendlyErrorText itself, so the test pins the hand-over and
  // not the wording.
  EXPECT_EQ(createTeamReasonText(other), friendlyErrorText(other));
  // A refusal text is worded like any failure text: wrappers go, the words stay.
  EXPECT_EQ(createTeamReasonText(QStringLiteral("Exception: Pick another colour please")),
            QStringLiteral("Pick another colour please"));
  EXPECT_EQ(createTeamReasonText(std::exception_ptr()), friendlyErrorText(std::exception_ptr()));
}

// Maps a refusal to the page where the rider can put it right, or to nothing when no page would
// help, as with a taken name.
TEST(CreateTeam, FixRoute) {
  EXPECT_EQ(createTeamFixRoute(QStringLiteral("Finish onboarding first")), QStringLiteral("/onboarding"));
  EXPECT_EQ(createTeamFixRoute(QStringLiteral("Link your Zwift ID first")), QStringLiteral("/settings"));
  EXPECT_EQ(createTeamFixRoute(QStringLiteral("You already own a team")), QStringLiteral("/my-team"));
  EXPECT_EQ(createTeamFixRoute(QStringLiteral("You already ride for a team")), QStringLiteral("/my-team"));
  // This text names both onboarding and the Zwift ID; onboarding must be tested first, or the
  // rider would be sent to the settings.
  EXPECT_EQ(createTeamFixRoute(QStringLiteral("onboarding needs a Zwift ID")), QStringLiteral("/onboarding"));
  EXPECT_EQ(createTeamFixRoute(QStringLiteral("Name taken")), std::nullopt);
  EXPECT_EQ(createTeamFixRoute(QStringLiteral("zwift id missing")), std::nullopt);  // case matters
}

TEST(Applications, ErrorMessages) {
  // The second member is true here, where linking a Zwift ID is the way forward, and false for the
  // cooldown and the general failure below.
  EXPECT_EQ(applicationErrorMessage(rest(QStringLiteral("fn_apply: Link your Zwift ID to apply"))),
            (ApplicationErrorText{QStringLiteral("Link your Zwift ID before applying."), true}));
  EXPECT_EQ(applicationErrorMessage(rest(QStringLiteral("rejoin_cooldown_active: 1 day"))),
            (ApplicationErrorText{QStringLiteral("You left this team recently. Try again in 1 day."), false}));
  // The number is read after the colon, with or without a blank on either side of it, and the
  // sentence is built anew: "12days left" becomes "12 days".
  EXPECT_EQ(applicationErrorMessage(rest(QStringLiteral("fn_apply: rejoin_cooldown_active:12days left"))).text,
            QStringLiteral("You left this team recently. Try again in 12 days."));
  // The days are read as a number, not copied as text: "01" is 1, so the zero goes and the noun is
  // singular.
  EXPECT_EQ(applicationErrorMessage(rest(QStringLiteral("rejoin_cooldown_active: 01 day"))).text,
            QStringLiteral("You left this team recently. Try again in 1 day."));
  EXPECT_EQ(applicationErrorMessage(rest(QStringLiteral("fn_apply: you have a pending application to Team X"))).text,
            QStringLiteral("You have a pending application to Team X"));
  EXPECT_EQ(applicationErrorMessage(rest(QStringLiteral("team is not recruiting"))).text,
            QStringLiteral("Team is not recruiting"));
  // Without a number of days the cooldown sentence cannot be filled in, so the general text is
  // used and the bare code never reaches the rider.
  EXPECT_EQ(applicationErrorMessage(rest(QStringLiteral("rejoin_cooldown_active"))),
            (ApplicationErrorText{QStringLiteral("Could not send the application. Try again."), false}));
  // An error that is not a backend refusal keeps its own text hidden, since "x" would mean nothing
  // to a rider.
  EXPECT_EQ(applicationErrorMessage(std::make_exception_ptr(std::runtime_error("x"))).text,
            QStringLiteral("Could not send the application. Try again."));
  EXPECT_EQ(applicationErrorMessage(std::exception_ptr()).text,
            QStringLiteral("Could not send the application. Try again."));
}

}  // namespace
}  // namespace qor
