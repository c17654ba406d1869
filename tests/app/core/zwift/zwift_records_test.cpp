/*
 * Pins how loose JSON and backend errors become Zwift records, with no API object, network or
 * clock involved. A status needs an object with a text status, or there is no record; weaker
 * fields fall back to defaults. A claim outcome is made even from JSON null, its gaps filled from
 * what was asked. A refusal is recognised by the wording of the error message alone in these
 * cases, either about the user or about a named rider.
 */
#include "app/core/zwift/zwift_claim_outcome.h"
#include "app/core/zwift/zwift_id_refusal.h"
#include "app/core/zwift/zwift_id_status.h"

#include "lib/backend/backend_errors.h"
#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

// The held count 2.9 is cut to 2. Of the four checks only the first survives: the second has a
// number as its dispute_id, the third lacks a zwift_id and the fourth is no object. A bad entry is
// skipped without losing the rest.
TEST(ZwiftIdStatusRecord, ReadsTheStatusObject) {
  const auto s = ZwiftIdStatus::fromJson(obj(R"({"status":"verified","zwift_id":123456,"held_results":2.9,
      "disputed":true,"checks":[{"dispute_id":"d1","zwift_id":99,"kind":"claim","opened_at":"2026-01-01T00:00:00Z"},
      {"dispute_id":5,"zwift_id":1},{"dispute_id":"d2"},"x"],"method":"manual"})"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->zwiftId, 123456);
  EXPECT_EQ(s->state, ZwiftIdState::verified);
  EXPECT_TRUE(s->disputed);
  EXPECT_EQ(s->heldResults, 2);
  EXPECT_EQ(s->checks, (QList<ZwiftIdCheck>{{"d1", 99}}));
}

struct StateCase {
  const char* json;
  std::optional<ZwiftIdState> state;  // none: no status at all
};

class ZwiftStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(ZwiftStateTest, State) {
  const auto s = ZwiftIdStatus::fromJson(obj(GetParam().json));
  // Stops here on a mismatch, so the expected state is read below only when there is one.
  ASSERT_EQ(s.has_value(), GetParam().state.has_value()) << GetParam().json;
  if (s) {
    EXPECT_EQ(s->state, *GetParam().state) << GetParam().json;
  }
}

// Without a numeric ID the state is none, whatever the status says, and so is an unknown status
// word with a good ID. A missing or non-text status gives no record at all.
INSTANTIATE_TEST_SUITE_P(Table, ZwiftStateTest,
                         ::testing::Values(StateCase{R"({"status":"verified","zwift_id":null})", ZwiftIdState::none},
                                           StateCase{R"({"status":"verified"})", ZwiftIdState::none},
                                           StateCase{R"({"status":"pending","zwift_id":5})", ZwiftIdState::pending},
                                           StateCase{R"({"status":"unlinked","zwift_id":5})", ZwiftIdState::none},
                                           StateCase{R"({"status":"verified","zwift_id":"5"})", ZwiftIdState::none},
                                           StateCase{R"({"status":1,"zwift_id":5})", std::nullopt},
                                           StateCase{R"({"zwift_id":5})", std::nullopt}));

// Wrong types are not converted: "yes" is not true, "3" is not 3 and an object is not a list. Each
// takes its default and the record stands.
TEST(ZwiftIdStatusRecord, LenientFieldsDefault) {
  const auto s = ZwiftIdStatus::fromJson(
      obj(R"({"status":"pending","zwift_id":5,"disputed":"yes","held_results":"3","checks":{}})"));
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->disputed);
  EXPECT_EQ(s->heldResults, 0);
  EXPECT_TRUE(s->checks.isEmpty());
  EXPECT_FALSE(ZwiftIdStatus::fromJson(QJsonValue(QStringLiteral("verified"))));
}

TEST(ZwiftIdStatusRecord, HeldLabel) {
  ZwiftIdStatus s;
  EXPECT_FALSE(s.heldLabel());
  s.heldResults = -1;
  EXPECT_FALSE(s.heldLabel());
  s.heldResults = 1;
  EXPECT_EQ(s.heldLabel(), "1 result is waiting for the check.");
  s.heldResults = 2;
  EXPECT_EQ(s.heldLabel(), "2 results are waiting for the check.");
}

TEST(ZwiftClaimOutcomeRecord, DefaultsFollowWhatWasAsked) {
  const auto linked = ZwiftClaimOutcome::fromJson(QJsonValue(), 42);
  EXPECT_EQ(linked.result, "claimed");
  EXPECT_EQ(linked.message, "Zwift ID linked.");
  EXPECT_FALSE(linked.status);
  EXPECT_FALSE(linked.opensCheck());
  // A result that is a number counts as missing, so the absent ID decides: cleared rather than
  // claimed.
  const auto removed = ZwiftClaimOutcome::fromJson(obj(R"({"result":3})"), std::nullopt);
  EXPECT_EQ(removed.result, "cleared");
  EXPECT_EQ(removed.message, "Zwift ID removed.");
}

TEST(ZwiftClaimOutcomeRecord, ReadsTheAnswerWithItsStatus) {
  const auto o = ZwiftClaimOutcome::fromJson(
      obj(R"({"result":"disputed","message":"We opened a check.","dispute_id":"d9","status":"pending","zwift_id":42})"),
      42);
  EXPECT_EQ(o.result, "disputed");
  EXPECT_EQ(o.message, "We opened a check.");
  EXPECT_TRUE(o.opensCheck());
  ASSERT_TRUE(o.status);
  EXPECT_EQ(o.status->state, ZwiftIdState::pending);
  EXPECT_TRUE(ZwiftClaimOutcome::fromJson(obj(R"({"result":"reported"})"), 1).opensCheck());
  EXPECT_FALSE(ZwiftClaimOutcome::fromJson(obj(R"({"result":"cleared","message":7})"), 1).opensCheck());
  // The default message follows the result, not the ID asked for: an ID of 1 was given, yet
  // cleared yields the removal text.
  EXPECT_EQ(ZwiftClaimOutcome::fromJson(obj(R"({"result":"cleared","message":7})"), 1).message, "Zwift ID removed.");
}

// P0001 is PostgreSQL's code for an exception raised inside a procedure, which is how these
// refusals arrive.
backend::RestError refusal(const char* message) {
  return backend::RestError(QString::fromUtf8(message), QStringLiteral("P0001"), QJsonValue(), QJsonValue(), 400);
}

// Outer blanks are trimmed and words after the phrase are allowed, but "yetx" fails because the
// phrase has to end at a word's end. The name is whatever stands before the phrase, so the phrase
// alone is no refusal. An empty refusal means the current user lacks the ID.
TEST(ZwiftIdRefusalRule, ReadsTheServersWords) {
  EXPECT_EQ(ZwiftIdRefusal::of(refusal("  Add your Zwift ID first to race.  ")), ZwiftIdRefusal{});
  EXPECT_EQ(ZwiftIdRefusal::of(refusal("Anna Maria Lopez has no Zwift ID yet, ask her to add it")),
            (ZwiftIdRefusal{QStringLiteral("Anna Maria Lopez")}));
  EXPECT_EQ(ZwiftIdRefusal::of(refusal(" Bo  has no Zwift ID yet")), (ZwiftIdRefusal{QStringLiteral("Bo")}));
  EXPECT_FALSE(ZwiftIdRefusal::of(refusal("Anna Maria Lopez")));
  EXPECT_FALSE(ZwiftIdRefusal::of(refusal("Bo has no Zwift ID yetx")));
  EXPECT_FALSE(ZwiftIdRefusal::of(refusal("has no Zwift ID yet")));
  EXPECT_EQ(ZwiftIdRefusal::of(std::make_exception_ptr(refusal("Add your Zwift ID first"))), ZwiftIdRefusal{});
  EXPECT_NE(ZwiftIdRefusal{QStringLiteral("a")}, ZwiftIdRefusal{QStringLiteral("b")});
}

}  // namespace
}  // namespace qor
