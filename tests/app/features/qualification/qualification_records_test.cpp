/*
 * Checks how the qualification records turn backend JSON into values, without a backend or a
 * window. Literals pass through obj() into a record's fromMap, fromRow or fromAnswer, and the
 * tests compare the resulting fields and the labels and yes/no answers derived from them. Bad
 * input falls into two groups: many missing or odd values give way to a default, while a missing
 * or mistyped id throws RecordFormatError. The tests share no changing state, so they can run in
 * any order.
 */
#include "app/core/utils/record_format_error.h"
#include "app/features/qualification/qualification_api.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that does not parse gives a null document and so an empty object. A typo in a literal
// therefore shows up as a record full of defaults, not as a parse error.
QJsonObject obj(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The labels use the minus sign U+2212, not the ASCII hyphen, so an expected line typed with "-"
// would not match.
const QString kMinus = QString(QChar(0x2212));

// A label is the signed change, a middle dot and words chosen by source. Zero takes a plus sign,
// absent names fall back to general words, and a source with no wording of its own is printed as
// it came.
TEST(QualificationEventLabel, ReadsEachSource) {
  struct Case {
    const char* json;
    QString line;
  } cases[] = {
      {R"({"delta":12,"source":"race_finish","rank":3,"race_name":"Crit"})", QStringLiteral("+12 · P3 in Crit")},
      {R"({"delta":12,"source":"race_finish"})", QStringLiteral("+12 · finish in a race")},
      {R"({"delta":-500,"source":"step_up_spent"})", kMinus + QStringLiteral("500 · step-up to the next division")},
      {R"({"delta":-500,"source":"step_up_spent","division_name":"Division 2"})",
       kMinus + QStringLiteral("500 · step-up to Division 2")},
      {R"({"delta":-40,"source":"request_spent","race_name":"Hilly GP"})",
       kMinus + QStringLiteral("40 · above-tier entry Hilly GP")},
      {R"({"delta":40,"source":"request_refund"})", QStringLiteral("+40 · refund (a race cancelled)")},
      {R"({"delta":0,"source":"admin_grant"})", QStringLiteral("+0 · league grant")},
      {R"({"delta":-5,"source":"admin_debit"})", kMinus + QStringLiteral("5 · league correction")},
      {R"({"delta":7,"source":"mystery"})", QStringLiteral("+7 · mystery")},
      // Numbers of any JSON form are cut to whole numbers; a rank of the wrong type is none.
      {R"({"delta":12.9,"source":"race_finish","rank":"3","race_name":"Crit"})",
       QStringLiteral("+12 · finish in Crit")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qualificationEventLabel(QualificationEvent::fromMap(obj(c.json))), c.line) << c.json;
  }
}

TEST(QualificationSummaryRecord, DefaultsSkipsAndUntouchedRule) {
  // The list holds four entries, but 5 and null are not objects and are passed over, which leaves
  // the two real events. The text balance reads as 0 and 40.7 is cut to 40.
  const QualificationSummary s = QualificationSummary::fromMap(
      obj(R"({"balance":"x","lifetime_earned":40.7,"events":[{"delta":3,"source":"admin_grant"},5,null,
                 {"delta":-1,"source":"admin_debit"}]})"));
  EXPECT_EQ(s.balance, 0);
  EXPECT_EQ(s.lifetimeEarned, 40);
  EXPECT_EQ(s.earnedThisSeason, 0);
  // ASSERT ends the test here on a wrong size; going on to events[1] in a shorter list would be
  // out of range.
  ASSERT_EQ(s.events.size(), 2);
  EXPECT_EQ(s.events[1].delta, -1);
  // Balance 0 but lifetime 40: not a club that has never earned.
  EXPECT_FALSE(s.isUntouched());
  // An answer that is an array is not an error for fromAnswer: it gives the default summary, which
  // counts as untouched.
  EXPECT_TRUE(QualificationSummary::fromAnswer(QJsonValue(QJsonArray{1, 2})).isUntouched());
  EXPECT_TRUE(QualificationSummary::fromMap(obj(R"({"balance":0,"lifetime_earned":0,"events":[]})")).isUntouched());
}

TEST(StepUpStatusRecord, ReadsAndDefaults) {
  const StepUpStatus s = StepUpStatus::fromMap(obj(R"({"visible":true,"allowed":1,"season_id":"s9",
      "season_name":"Season 9","from_division":{"id":"d3","name":"Division 3","tier":3},
      "to_division":{"id":"d2","tier":2.6},"balance":620,"reasons":["Too few riders",4,true],
      "gate_reasons":["roster"]})"));
  EXPECT_TRUE(s.visible);
  EXPECT_FALSE(s.allowed);  // only exactly true
  EXPECT_EQ(s.seasonId, QStringLiteral("s9"));
  ASSERT_TRUE(s.fromDivision);
  EXPECT_EQ(s.fromDivision->name, QStringLiteral("Division 3"));
  ASSERT_TRUE(s.toDivision);
  // This division has an id but no name, so the name becomes "?"; its tier 2.6 is cut to 2, not
  // rounded to 3.
  EXPECT_EQ(s.toDivision->name, QStringLiteral("?"));
  EXPECT_EQ(s.toDivision->tier, 2);
  EXPECT_EQ(s.cost, 500);  // no "cost": the default
  // Reasons that are not text are kept in their text form and order, so the number 4 and the value
  // true still reach the reader.
  EXPECT_EQ(s.reasons, (QStringList{QStringLiteral("Too few riders"), QStringLiteral("4"), QStringLiteral("true")}));
  EXPECT_EQ(s.gateReasons, QStringList{QStringLiteral("roster")});
  EXPECT_EQ(s.buttonLabel(), QStringLiteral("Step up to ? · 500 pts"));

  const StepUpStatus none = StepUpStatus::fromAnswer(QJsonValue(QStringLiteral("nope")));
  EXPECT_FALSE(none.visible);
  // With no target division the label speaks of "the next division"; with one it uses the name,
  // even when that is only "?".
  EXPECT_EQ(none.buttonLabel(), QStringLiteral("Step up to the next division · 500 pts"));
  // A division without a text id makes the answer unreadable.
  EXPECT_THROW(StepUpStatus::fromMap(obj(R"({"visible":true,"to_division":{"id":7,"name":"D2"}})")), RecordFormatError);
}

// Matching is exact: a capital letter or a leading space is enough to make the status unknown.
TEST(EntryStatusText, ExactWordsOnly) {
  struct Case {
    const char* text;
    EntryStatus status;
  } cases[] = {
      {"eligible", EntryStatus::eligible},        {"no_category", EntryStatus::noCategory},
      {"no_team", EntryStatus::noTeam},           {"has_request", EntryStatus::hasRequest},
      {"open_request", EntryStatus::openRequest}, {"category_blocked", EntryStatus::categoryBlocked},
      {"no_division", EntryStatus::noDivision},   {"Eligible", EntryStatus::unknown},
      {" eligible", EntryStatus::unknown},        {"", EntryStatus::unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entryStatusFromText(QString::fromLatin1(c.text)), c.status) << c.text;
  }
  // A missing status and a numeric one also read as unknown, so neither can pass for eligible.
  EXPECT_EQ(RaceEligibility::fromRow(obj(R"({"point_cost":5})")).status, EntryStatus::unknown);
  EXPECT_EQ(RaceEligibility::fromRow(obj(R"({"status":3})")).status, EntryStatus::unknown);
}

TEST(RaceEligibilityRecord, CanPayAtTheCostNotOneBelow) {
  const RaceEligibility atCost =
      RaceEligibility::fromRow(obj(R"({"status":"category_blocked","point_balance":80,"point_cost":80})"));
  const RaceEligibility below =
      RaceEligibility::fromRow(obj(R"({"status":"category_blocked","point_balance":79,"point_cost":80,"tier_gap":2})"));
  const RaceEligibility openRich =
      RaceEligibility::fromRow(obj(R"({"status":"open_request","point_balance":900,"point_cost":80})"));
  // The comparison includes equality: 80 points pay a cost of 80, while 79 do not. The status
  // counts too, since 900 points against a cost of 80 still give false for an open request.
  EXPECT_TRUE(atCost.canPay());
  EXPECT_FALSE(atCost.tierGap);
  EXPECT_FALSE(below.canPay());
  // tierGap is optional. Comparing it with 2 also proves that it is set, because an empty optional
  // equals no number.
  EXPECT_EQ(below.tierGap, 2);
  EXPECT_FALSE(openRich.canPay());
}

TEST(RequestResultRecord, ApprovedOnlyWhenSaidSo) {
  const RequestResult empty = RequestResult::fromRow({});
  // An empty row gets the status "unknown", so a reply that says nothing is not taken for an
  // approval.
  EXPECT_EQ(empty.status, QStringLiteral("unknown"));
  EXPECT_FALSE(empty.isApproved());
  const RequestResult granted =
      RequestResult::fromRow(obj(R"({"status":"approved","points_required":60,"points_spent":60.5,"request_id":"r"})"));
  EXPECT_TRUE(granted.isApproved());
  EXPECT_EQ(granted.pointsSpent, 60);
}

TEST(PendingRequestRecord, RequiredIdsAndFallbacks) {
  const PendingRequest r = PendingRequest::fromRow(
      obj(R"({"request_id":"q1","race_id":"r1","team_id":"t1","rider_id":"p1","requested_at":null,
              "points_required":120.9,"team_balance":120})"));
  EXPECT_EQ(r.raceName, QStringLiteral("Race"));
  EXPECT_EQ(r.teamName, QStringLiteral("Team"));
  EXPECT_EQ(r.riderName, QStringLiteral("Rider"));
  EXPECT_EQ(r.pointsRequired, 120);
  // The price was cut from 120.9 to 120 before this comparison. Against the uncut price a balance
  // of 120 would fall short.
  EXPECT_TRUE(r.canAfford());  // a balance equal to the price affords it

  // The first three rows lack an id and the fourth has a number for one. The last two show that
  // other fields can be strict as well: requested_at may be null, as above, but not a number, and
  // points_required may not be text.
  const char* unreadable[] = {
      R"({"race_id":"r1","team_id":"t1","rider_id":"p1"})",
      R"({"request_id":"q1","race_id":"r1","rider_id":"p1"})",
      R"({"request_id":"q1","race_id":"r1","team_id":"t1"})",
      R"({"request_id":"q1","race_id":5,"team_id":"t1","rider_id":"p1"})",
      R"({"request_id":"q1","race_id":"r1","team_id":"t1","rider_id":"p1","requested_at":17})",
      R"({"request_id":"q1","race_id":"r1","team_id":"t1","rider_id":"p1","points_required":"12"})",
  };
  for (const char* json : unreadable) {
    EXPECT_THROW(PendingRequest::fromRow(obj(json)), RecordFormatError) << json;
  }
}

TEST(RaceAwardRecord, NeedsTextIds) {
  // The team name is optional and becomes "?", and 8.8 points are cut to 8. Both ids must be
  // present as text, as the two throwing rows below show.
  const RaceAward a = RaceAward::fromMap(obj(R"({"result_id":"x","team_id":"t1","points":8.8})"));
  EXPECT_EQ(a.teamName, QStringLiteral("?"));
  EXPECT_EQ(a.points, 8);
  EXPECT_THROW(RaceAward::fromMap(obj(R"({"team_id":"t1"})")), RecordFormatError);
  EXPECT_THROW(RaceAward::fromMap(obj(R"({"result_id":"x","team_id":3})")), RecordFormatError);
}

TEST(BlockedSentence, TierGapWording) {
  const QString tail = QStringLiteral(" above your division. You can request entry with qualification points.");
  EXPECT_EQ(RegistrationRequestPanel::blockedText(1), QStringLiteral("This race is 1 tier") + tail);
  EXPECT_EQ(RegistrationRequestPanel::blockedText(0), QStringLiteral("This race is 0 tier") + tail);
  EXPECT_EQ(RegistrationRequestPanel::blockedText(3), QStringLiteral("This race is 3 tiers") + tail);
  // An unknown gap is worded like a gap of one tier, so the sentence still reads well when the
  // backend sends none.
  EXPECT_EQ(RegistrationRequestPanel::blockedText(std::nullopt), RegistrationRequestPanel::blockedText(1));
}

}  // namespace
}  // namespace qor
