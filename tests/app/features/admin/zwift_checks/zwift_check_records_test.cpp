/*
 * Checks the parts of the Zwift ID checks that need no window. The first half feeds JSON answers
 * to ZwiftQueue::fromJson and looks at what is kept, defaulted or dropped, and at the number
 * waiting that results. The second half checks static helpers that turn values into what is sent
 * or shown: the note, the profile address, the result counts and the wording of a ruling. The
 * ruling tests build their checks directly from small helpers, so they do not depend on the JSON
 * reading.
 */
#include "app/features/admin/zwift_checks/zwift_check_records.h"
#include "app/features/admin/zwift_checks/zwift_checks_backend.h"
#include "app/features/admin/zwift_checks/zwift_checks_screen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qor {
namespace {

// QJsonDocument takes only an object or an array at the top, so the text is wrapped in brackets
// and the first element taken; that lets a bare null or string through. Text that does not parse
// gives an empty array, and so an Undefined value.
QJsonValue parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

TEST(ZwiftQueueRead, AnythingButAnObjectIsTheEmptyQueue) {
  // The last answer is an object whose lists have the wrong type: each is read as an empty list
  // and the read does not fail.
  for (const char* answer : {"null", "[1,2]", "\"queue\"", "{}", R"({"pending": {}, "disputes": "x"})"}) {
    const ZwiftQueue q = ZwiftQueue::fromJson(parse(answer));
    EXPECT_TRUE(q.isEmpty()) << answer;
    EXPECT_EQ(q.waiting(), 0) << answer;
  }
}

TEST(ZwiftQueueRead, ClaimsAndChecksReadLenientlyAndDropWhatTheyNeed) {
  const ZwiftQueue q = ZwiftQueue::fromJson(parse(R"({
    "pending": [
      {"rider_id": "r1", "zwift_id": 77.9, "name": "", "status": "pending", "claimed_at": "2027-01-01T10:00:00Z",
       "evidence": {"names": [{"name": "A"}, {"results": 3}], "held": 2.5, "linked_other": "4"}, "disputed": true},
      {"rider_id": "r2", "zwift_id": "88"},
      {"rider_id": "r3", "zwift_id": 99, "names_match": "true", "banned": true, "method": "auto"},
      {"zwift_id": 5}
    ],
    "auto_verified": [{"rider_id": "r4", "zwift_id": 12, "status": "verified"}],
    "disputes": [
      {"dispute_id": "d1", "zwift_id": 5, "claimant": {"rider_id": "c1", "status": ""}, "holder": null, "kind": ""},
      {"dispute_id": "d2", "zwift_id": 6, "claimant": {"rider_id": "c2", "zwift_id": 6},
       "holder": {"rider_id": "h2", "same_as_when_opened": false, "status": "verified"}, "kind": "report", "note": "mine"},
      {"dispute_id": "d3", "zwift_id": 7, "claimant": {"name": "No id"}},
      {"dispute_id": "d4", "zwift_id": 8, "claimant": {"rider_id": "c4"}, "holder": {"name": "x"}}
    ]})"));
  ASSERT_EQ(q.pending.size(), 2);  // "88" as a text and a claim without rider are left out
  const ZwiftClaimItem& first = q.pending[0];
  // A fraction is cut off, not refused: 77.9 becomes 77, as 2.5 held results become 2 below.
  EXPECT_EQ(first.zwiftId, 77);
  // An empty name gets the same fallback as a missing one, as the claimant of d1 shows further
  // down.
  EXPECT_EQ(first.name, "A rider");
  EXPECT_FALSE(first.confirmed);
  EXPECT_TRUE(first.disputed);
  // enteredAt is filled from claimed_at.
  ASSERT_TRUE(first.enteredAt);
  ASSERT_EQ(first.evidence.names.size(), 1);  // a name entry without its name is dropped
  EXPECT_EQ(first.evidence.names[0].results, 0);
  EXPECT_EQ(first.evidence.held, 2);
  EXPECT_EQ(first.evidence.linkedOther, 0);  // a numeric text is no count
  EXPECT_FALSE(q.pending[1].namesMatch);     // only the JSON value true
  EXPECT_TRUE(q.pending[1].banned);
  EXPECT_TRUE(q.autoVerified[0].confirmed);

  ASSERT_EQ(q.disputes.size(), 3);  // d3's claimant has no rider id
  // d1 has empty texts for kind and status; they read as "claim" and "none" so that nothing blank
  // is passed on.
  EXPECT_EQ(q.disputes[0].kind, "claim");
  EXPECT_EQ(q.disputes[0].claimant.status, "none");
  EXPECT_EQ(q.disputes[0].claimant.name, "A rider");
  // A null holder does not drop the check, unlike a claimant without a rider id.
  EXPECT_FALSE(q.disputes[0].holder);
  ASSERT_TRUE(q.disputes[1].holder);
  EXPECT_FALSE(q.disputes[1].holder->sameAsWhenOpened);
  EXPECT_TRUE(q.disputes[1].claimant.sameAsWhenOpened);  // absent counts as the same rider
  EXPECT_EQ(q.disputes[1].note, "mine");
  EXPECT_FALSE(q.disputes[2].holder);  // a holder without rider id: nobody holds it
  EXPECT_EQ(q.waiting(), 3 + 1);       // three disputes and the one pending claim not disputed
}

// Two disputes plus the two pending claims not marked disputed make 4. The claim with i = 0 is
// left out because its dispute already counts, and the five automatic ones wait for nobody. The
// first dispute has Zwift ID 0 and must still be kept, or the sum would be 3.
TEST(ZwiftQueueRead, WaitingCountsDisputesAndUndisputedPendingClaims) {
  QJsonArray disputes, pending, autos;
  for (int i = 0; i < 2; ++i)
    disputes.append(QJsonObject{{"dispute_id", QString::number(i)}, {"zwift_id", i}, {"claimant", QJsonObject{{"rider_id", "c"}}}});
  for (int i = 0; i < 3; ++i) pending.append(QJsonObject{{"rider_id", QString::number(i)}, {"zwift_id", i}, {"disputed", i == 0}});
  for (int i = 0; i < 5; ++i) autos.append(QJsonObject{{"rider_id", QString::number(i)}, {"zwift_id", i}});
  EXPECT_EQ(ZwiftQueue::fromJson(QJsonObject{{"pending", pending}, {"auto_verified", autos}, {"disputes", disputes}}).waiting(), 4);
}

TEST(ZwiftChecksTexts, NotesProfilesCountsAndDays) {
  // The note is trimmed, and one that is blank or absent becomes JSON null instead of an empty
  // text.
  EXPECT_EQ(SupabaseZwiftChecks::note(QString("  ZP name matches  ")), QJsonValue("ZP name matches"));
  EXPECT_EQ(SupabaseZwiftChecks::note(QString("   ")), QJsonValue(QJsonValue::Null));
  EXPECT_EQ(SupabaseZwiftChecks::note(std::nullopt), QJsonValue(QJsonValue::Null));
  const QUrl profile = zwiftPowerProfile(4012345);
  EXPECT_EQ(profile.scheme(), "https");
  EXPECT_EQ(profile.path(), "/profile.php");
  EXPECT_EQ(QUrlQuery(profile).queryItemValue("z"), "4012345");
  // Only exactly 1 takes the singular; 21 guards against going by the last digit.
  for (auto [count, text] : std::initializer_list<std::pair<qint64, const char*>>{
           {0, "0 results"}, {1, "1 result"}, {2, "2 results"}, {21, "21 results"}})
    EXPECT_EQ(ZwiftChecksScreen::results(count), text);
  EXPECT_EQ(ZwiftChecksScreen::day(std::nullopt), "");
  EXPECT_EQ(zwiftCheckOutcomeWire(ZwiftCheckOutcome::claimant), "claimant");
  EXPECT_EQ(zwiftCheckOutcomeWire(ZwiftCheckOutcome::neither), "neither");
}

// The claimant is always rider "c", Cleo. A holder with the same id therefore means that the
// claimant holds the ID already, and nullopt means that nobody does.
ZwiftCheck check(std::optional<ZwiftCheckRider> holder) {
  ZwiftCheck c;
  c.disputeId = "d";
  c.zwiftId = 55;
  c.claimant.riderId = "c";
  c.claimant.name = "Cleo";
  c.holder = std::move(holder);
  return c;
}

// With same = false this rider is not the one who held the ID when the check was opened.
ZwiftCheckRider rider(const char* id, const char* name, bool same, const char* status = "verified") {
  ZwiftCheckRider r;
  r.riderId = id;
  r.name = name;
  r.sameAsWhenOpened = same;
  r.status = status;
  return r;
}

TEST(ZwiftChecksTexts, RulingTitlesAndBodiesFollowWhoHoldsTheId) {
  using O = ZwiftCheckOutcome;
  struct Case {
    std::optional<ZwiftCheckRider> holder;
    O outcome;
    const char* title;
    const char* body;
  };
  // Two questions pick the body: is the holder the claimant, and is it still the holder of the
  // opening? For "neither", Dario with same = false keeps the ID, because the ruling was not about
  // him. Cleo with same = false loses it all the same, since the claimant's id counts before the
  // changed holder. For "holder", a pending Dario is also told by Mail, as his claim becomes
  // confirmed by the ruling.
  const Case cases[] = {
      {std::nullopt, O::holder, "Keep Zwift ID 55 with the rider who has it?",
       "The rider who has it keeps it, confirmed. Cleo is told by Mail that it stays with the other rider."},
      {rider("h", "Dario", true, "pending"), O::holder, "Keep Zwift ID 55 with Dario?",
       "Dario keeps it, confirmed (they are told by Mail). Cleo is told by Mail that it stays with the other rider."},
      {std::nullopt, O::claimant, "Give Zwift ID 55 to Cleo?",
       "Nobody holds it now. Cleo gets it, confirmed, and is told by Mail."},
      {rider("c", "Cleo", true), O::claimant, "Give Zwift ID 55 to Cleo?",
       "Cleo already holds it: it is confirmed as theirs, and they are told by Mail."},
      {std::nullopt, O::neither, "Zwift ID 55 belongs to neither?",
       "Nobody holds it now. Cleo does not get it and is told by Mail."},
      {rider("h", "Dario", false), O::neither, "Zwift ID 55 belongs to neither?",
       "Dario keeps it: they are not the rider who had it when this was opened. Cleo does not get it and is told by "
       "Mail."},
      {rider("c", "Cleo", false), O::neither, "Zwift ID 55 belongs to neither?",
       "Cleo holds it now: it is removed from their account and they are told by Mail; their results for it in seasons "
       "still running go back to unassigned. It is never confirmed automatically again."},
  };
  // The title depends on the outcome and the names, the body also on who holds the ID, so both are
  // compared for each case.
  for (const Case& c : cases) {
    const ZwiftCheck k = check(c.holder);
    EXPECT_EQ(ZwiftChecksScreen::resolveTitle(k, c.outcome), c.title);
    EXPECT_EQ(ZwiftChecksScreen::resolveMessage(k, c.outcome), c.body);
  }
}

}  // namespace
}  // namespace qor
