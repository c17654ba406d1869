/*
 * Checks how the economy records are read from JSON and which defaults they fall back to. Each
 * test turns a literal into an object and hands it to a record's static reader, with no backend
 * and no state shared between tests. The records differ in strictness: a contract row with a
 * missing or mistyped required value throws, while public contract terms replace such values by
 * defaults or come back empty. Division options mix the two, with strict flags but a lenient
 * reading of texts and numbers.
 */
#include "app/core/utils/record_format_error.h"
#include "app/core/economy/contract.h"
#include "app/core/economy/division_change_options.h"
#include "app/core/economy/public_contract_terms.h"
#include "app/core/economy/rider_stub.h"
#include "tests/support/fake_backend/fake_http.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace qor::test {
namespace {

// JSON that is not an object becomes an empty object here, so a slip in a literal would reach the
// reader as a row without keys.
QJsonObject obj(const char* text) {
  return fakeParseJson(QByteArray(text)).toObject();
}

// The older keys seasons and signing_cost stand in for seasons_total and signing_cost_credits.
// With nothing else given, the remaining seasons equal the total of 3, the salary is 0 and the
// contract is active.
TEST(ContractRecord, AlternativeKeysAndDefaults) {
  const Contract legacy = Contract::fromMap(obj(
      R"({"id":"c1","club_id":"t1","rider_id":"r1","seasons":3,"signing_cost":1500,"signed_at":"2026-01-02T10:00:00Z"})"));
  EXPECT_EQ(legacy.seasonsTotal, 3);
  EXPECT_EQ(legacy.signingCost, 1500);
  EXPECT_EQ(legacy.seasonsRemaining, 3);
  EXPECT_TRUE(legacy.isActive());
  EXPECT_EQ(legacy.annualSalary, 0);
  EXPECT_FALSE(legacy.releaseClause.has_value());
  EXPECT_EQ(legacy.signedAt, QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC));

  // A null seasons_total counts as absent, so seasons is used and gives 2. The clause of 1200.7 is
  // cut to 1200.
  const Contract nullTotal = Contract::fromMap(obj(
      R"({"id":"c1","club_id":"t1","rider_id":"r1","seasons_total":null,"seasons":2,"signing_cost_credits":10,
          "release_clause_credits":1200.7,"status":"broken","broken_at":"2026-03-01T00:00:00+02:00",
          "signed_at":"2026-01-02T10:00:00Z"})"));
  EXPECT_EQ(nullTotal.seasonsTotal, 2);
  EXPECT_EQ(nullTotal.releaseClause, 1200);
  EXPECT_FALSE(nullTotal.isActive());
  // Midnight at +02:00 is 22:00 UTC of the day before, and 2026 has no 29 February.
  EXPECT_EQ(nullTotal.brokenAt, QDateTime(QDate(2026, 2, 28), QTime(22, 0), Qt::UTC));
}

// Each row has one fault, so a throw can be traced to it. After the two bad signed_at rows come:
// no season count under either key, a count given as text, an unreadable released_at, and no id.
// The released_at row shows that an optional time may be left out but not be malformed.
TEST(ContractRecord, UnreadableRows) {
  const char* rows[] = {
      R"({"id":"c1","club_id":"t1","rider_id":"r1","seasons_total":1,"signing_cost_credits":1})",  // no signed_at
      R"({"id":"c1","club_id":"t1","rider_id":"r1","seasons_total":1,"signing_cost_credits":1,"signed_at":"soon"})",
      R"({"id":"c1","club_id":"t1","rider_id":"r1","signing_cost_credits":1,"signed_at":"2026-01-02T10:00:00Z"})",
      R"({"id":"c1","club_id":"t1","rider_id":"r1","seasons_total":"2","signing_cost_credits":1,"signed_at":"2026-01-02"})",
      R"({"id":"c1","club_id":"t1","rider_id":"r1","seasons_total":1,"signing_cost_credits":1,"signed_at":"2026-01-02",
          "released_at":"later"})",
      R"({"club_id":"t1","rider_id":"r1","seasons_total":1,"signing_cost_credits":1,"signed_at":"2026-01-02"})",
  };
  for (const char* row : rows) EXPECT_THROW(Contract::fromMap(obj(row)), RecordFormatError) << row;
}

// Matching is exact in case and underscores, and an unknown or absent text gives no role instead
// of an exception.
TEST(ContractRecord, RolesAndLeadershipReadTheirStoredTextExactly) {
  EXPECT_EQ(contractRoleFromSql(QStringLiteral("all_rounder")), ContractRole::allRounder);
  EXPECT_EQ(contractRoleFromSql(QStringLiteral("All_Rounder")), std::nullopt);
  EXPECT_EQ(contractRoleFromSql(QStringLiteral("allrounder")), std::nullopt);
  EXPECT_EQ(contractRoleFromSql(std::nullopt), std::nullopt);
  EXPECT_EQ(contractLeadershipFromSql(QStringLiteral("road_captain")), ContractLeadership::roadCaptain);
  // Checks that both directions of the mapping agree. The list is written by hand, so a new role
  // is covered only once it is added here.
  for (ContractRole role : {ContractRole::climber, ContractRole::sprinter, ContractRole::allRounder, ContractRole::tt,
                            ContractRole::domestique})
    EXPECT_EQ(contractRoleFromSql(contractRoleSql(role)), role);
}

// A missing key and a null value differ: without the key the rider counts as having an id, and
// only the explicit null says there is none.
TEST(RiderStubRecord, ZwiftIdCountsUnlessTheKeyIsThereWithoutValue) {
  const RiderStub none = RiderStub::fromMap(obj(R"({"id":"r1","zwift_id":null})"));
  EXPECT_FALSE(none.hasZwiftId);
  EXPECT_EQ(none.displayName, QStringLiteral("(unknown)"));
  EXPECT_EQ(none.zrsValue(), 0);
  EXPECT_TRUE(RiderStub::fromMap(obj(R"({"id":"r1"})")).hasZwiftId);
  EXPECT_TRUE(RiderStub::fromMap(obj(R"({"id":"r1","zwift_id":12345})")).hasZwiftId);
  EXPECT_DOUBLE_EQ(RiderStub::fromMap(obj(R"({"id":"r1","zrs":512.5})")).zrsValue(), 512.5);
}

TEST(PublicContractTermsRecord, OnlyObjectsWithClubAndRiderTexts) {
  EXPECT_FALSE(PublicContractTerms::fromResponse(QJsonValue::Null));
  EXPECT_FALSE(PublicContractTerms::fromResponse(QJsonArray{}));
  EXPECT_FALSE(PublicContractTerms::fromResponse(obj(R"({"club_id":5,"rider_id":"r1"})")));
  // Once both ids are texts, the other fields cannot make the reading fail. The text "3" is not
  // taken as a number and becomes 1, the null remaining count also becomes 1, and the unreadable
  // time stays empty.
  const auto terms = PublicContractTerms::fromResponse(
      obj(R"({"club_id":"t1","rider_id":"r1","seasons_total":"3","signed_at":"whenever","seasons_remaining":null})"));
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->seasonsTotal, 1);
  EXPECT_EQ(terms->seasonsRemaining, 1);
  EXPECT_FALSE(terms->signedAt);
  EXPECT_TRUE(terms->isActive());
}

// The steps build on the same object, so their order matters: no name and no tag, tag only, both,
// then name only.
TEST(PublicContractTermsRecord, ClubLabel) {
  PublicContractTerms t;
  EXPECT_EQ(t.clubLabel(), QStringLiteral("Club"));
  t.clubTag = QStringLiteral("HBW");
  EXPECT_EQ(t.clubLabel(), QStringLiteral("Club (HBW)"));
  t.clubName = QStringLiteral("Harbour Wheelers");
  EXPECT_EQ(t.clubLabel(), QStringLiteral("Harbour Wheelers (HBW)"));
  t.clubTag = QString();
  EXPECT_EQ(t.clubLabel(), QStringLiteral("Harbour Wheelers"));
}

// Only JSON true counts as a set flag, so visible "true" and allowed 1 both read as false. Other
// values are converted: the reason 1 becomes the text "1", tier 2.9 becomes 2, and a missing name
// becomes "?".
TEST(DivisionChangeOptionsRecord, VisibleMustBeTrueAndChoicesReadStrictFlags) {
  EXPECT_FALSE(DivisionChangeOptions::fromJson(obj(R"({"visible":"true","divisions":[{"id":"d1"}]})")).visible);
  // Without visible, even a well-formed division is left out of the result.
  EXPECT_TRUE(DivisionChangeOptions::fromJson(obj(R"({"divisions":[{"id":"d1"}]})")).divisions.isEmpty());
  const auto options = DivisionChangeOptions::fromJson(obj(
      R"({"visible":true,"season_id":"s1","current":{"name":"Pro"},
          "divisions":[{"id":"d1","reasons":[1,"too few riders"],"allowed":1,"current":true,"tier":2.9}]})"));
  ASSERT_TRUE(options.visible);
  EXPECT_EQ(options.currentDivisionName, QStringLiteral("Pro"));
  ASSERT_EQ(options.divisions.size(), 1);
  const DivisionChoice& d = options.divisions.first();
  EXPECT_EQ(d.reasons, (QStringList{QStringLiteral("1"), QStringLiteral("too few riders")}));
  EXPECT_FALSE(d.allowed);
  EXPECT_TRUE(d.current);
  EXPECT_EQ(d.tier, 2);
  EXPECT_EQ(d.name, QStringLiteral("?"));
  // A current division that is a text and not an object is an error, not a missing value.
  EXPECT_THROW(DivisionChangeOptions::fromJson(obj(R"({"visible":true,"current":"Pro"})")), RecordFormatError);
}

}  // namespace
}  // namespace qor::test
