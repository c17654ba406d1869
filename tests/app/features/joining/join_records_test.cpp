// Reading the join screen's records, the age rule of a decision, and the
// texts built from counts.
#include "app/features/joining/models/join_records.h"
#include "app/core/utils/record_format_error.h"
#include "app/features/joining/joining_api.h"
#include "app/features/joining/views/application_decision_card.h"
#include "app/features/joining/views/join_offers_card.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {
namespace {

// Feeds hand-written JSON rows to the fromJson readers and checks what comes out: which gaps fall
// back to a default and which make the read throw. This helper turns a literal into the object
// those readers take; text that is not a JSON object would give an empty one. The remaining tests
// call static text builders and ensureWithdrawn directly, so nothing here needs a window, a
// backend or a set-up order.
QJsonObject parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(JoinRecordsTest, MissingOrMistypedFieldsTakeTheirDefaults) {
  // Both fields are present but of the wrong type: a number for the name, a string where an object
  // with a name belongs.
  const JoinTeam team = JoinTeam::fromJson(parse(R"({"id":"t1","name":7,"divisions":"Pro"})"));
  EXPECT_EQ(team.name, "Unknown Team");
  EXPECT_EQ(team.divisionName, std::nullopt);
  EXPECT_EQ(JoinTeam::fromJson(parse(R"({"id":"t1","divisions":{"name":"Pro"}})")).divisionName, "Pro");

  EXPECT_EQ(MyApplication::fromJson(parse(R"({"id":"a","team_id":"t","teams":null})")).teamName, "a team");
  const JoinOffer offer = JoinOffer::fromJson(parse(R"({"id":"o","is_founding":"true","from_club":{}})"));
  EXPECT_EQ(offer.clubName, "a team");
  EXPECT_FALSE(offer.founding) << "founding only when exactly true";

  // The team object has a division but no name, so the name falls back while the division is still
  // read.
  const MyDecision d = MyDecision::fromJson(parse(
      R"({"id":"a","team_id":"t","status":"Accepted","reviewed_at":"soon","teams":{"divisions":{"name":"Pro"}}})"));
  EXPECT_EQ(d.teamName, "The team");
  EXPECT_FALSE(d.accepted) << "only the exact status \"accepted\" accepts";
  EXPECT_EQ(d.reviewedAt, std::nullopt);
  EXPECT_EQ(d.divisionName, "Pro");
}

TEST(JoinRecordsTest, ARecordWithoutItsIdFailsTheRead) {
  EXPECT_THROW(JoinTeam::fromJson(parse(R"({"name":"Alpha"})")), RecordFormatError);
  EXPECT_THROW(MyApplication::fromJson(parse(R"({"id":"a"})")), RecordFormatError);
  // An application needs two ids: the row above lacks team_id, this one lacks id, and either gap
  // throws.
  EXPECT_THROW(MyDecision::fromJson(parse(R"({"team_id":"t"})")), RecordFormatError);
}

TEST(JoinRecordsTest, ADecisionIsRecentForLessThanFourteenDaysAndWhenInTheFuture) {
  const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-26T12:00:00Z"), Qt::ISODate);
  struct Case {
    const char* reviewed;
    bool recent;
  };
  // Fourteen days before now is 12 December, 12:00:00. That instant is already too old, one second
  // later still counts, and 30 December lies ahead of now. The last case has a date without a time
  // and is not recent, though only six days back.
  for (const Case& c :
       {Case{"2026-12-13T12:00:00Z", true}, Case{"2026-12-12T12:00:01Z", true}, Case{"2026-12-12T12:00:00Z", false},
        Case{"2026-12-11T12:00:00Z", false}, Case{"2026-12-30T12:00:00Z", true}, Case{"2026-12-20", false}}) {
    SCOPED_TRACE(c.reviewed);
    QJsonObject row{{"id", "a"}, {"team_id", "t"}, {"status", "accepted"}, {"reviewed_at", c.reviewed}};
    EXPECT_EQ(MyDecision::fromJson(row).recent(now), c.recent);
  }
  // With no review time there is nothing to measure, so the decision is not recent.
  EXPECT_FALSE(MyDecision::fromJson(QJsonObject{{"id", "a"}, {"team_id", "t"}}).recent(now));
}

TEST(JoinRecordsTest, CountedTexts) {
  EXPECT_EQ(JoinOffersCard::heading(1), "A team wants you");
  EXPECT_EQ(JoinOffersCard::heading(3), "3 teams want you");
  EXPECT_EQ(ApplicationDecisionCard::declinedText(QStringLiteral("Alpha"), 0),
            "Alpha said no this time. Keep looking: teams open up often.");
  EXPECT_EQ(ApplicationDecisionCard::declinedText(QStringLiteral("Alpha"), 1),
            "Alpha said no this time. Keep looking: 1 team is recruiting below.");
  EXPECT_EQ(ApplicationDecisionCard::declinedText(QStringLiteral("Alpha"), 4),
            "Alpha said no this time. Keep looking: 4 teams are recruiting below.");
}

TEST(JoinRecordsTest, EnsureWithdrawnFailsOnlyWhenNoRowChanged) {
  EXPECT_THROW(ensureWithdrawn(QJsonArray{}), ApplicationNotPendingException);
  EXPECT_NO_THROW(ensureWithdrawn(QJsonArray{QJsonObject{{"id", "a"}}}));
  // EXPECT_THROW above checks only the type, so the call is made again to read the message.
  try {
    ensureWithdrawn(QJsonArray{});
  } catch (const ApplicationNotPendingException& e) {
    EXPECT_TRUE(e.message().startsWith("That application is no longer pending"));
  }
}

}  // namespace
}  // namespace qor
