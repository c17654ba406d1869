/*
 * Tests the roster's plain functions, which turn backend JSON into records and records into
 * sentences, menu entries and chips, without a window. Most cases feed a small JSON text through a
 * fromJson reader and compare the wording that comes out. The last two tests cover functions that
 * remember something between calls, so they put an in-memory store in place of the preferences and
 * take it out again at the end. In those two the order of the calls matters, as each call can
 * change what the next one returns.
 */
#include "app/features/roster/models/release_preview.h"
#include "app/features/roster/models/roster_availability.h"
#include "app/features/roster/models/roster_menu_action.h"
#include "app/features/roster/views/dissolve_team_sheet.h"
#include "lib/backend/backend_errors.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace qor::test {
namespace {

// Text that is not a valid JSON object gives an empty object instead of an error, so a typo in a
// test shows up as missing fields.
QJsonValue parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(ReleasePreviewTest, AFullPreviewGivesAllSevenSentences) {
  const auto preview = ReleasePreview::fromJson(parse(R"({
    "team_id":"t1","rider_id":"r1","team_name":"Harbour Flyers","rider_name":"Lotte",
    "contract":{"seasons_total":3,"seasons_remaining":3,"release_clause_credits":4000},
    "refund_credits":0,"roles":["captain","coach"],"pending_request":true,"can_release":true})"));
  ASSERT_TRUE(preview);
  const QStringList lines = releaseConsequences(*preview);
  // In order: leaving, contract, fee, refund, roles, the rider's own request, mail. The later
  // tests show that sentences drop out when their data is missing.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[0], "Lotte leaves Harbour Flyers now and becomes a free agent.");
  EXPECT_EQ(lines[1], "Their contract ends: 3 of 3 seasons left are cancelled.");
  // Compared by its start, which leaves the written form of the amount open.
  EXPECT_TRUE(lines[2].startsWith("No fee is paid. Their release clause (")) << lines[2].toStdString();
  // A refund of zero that was sent has its own sentence; a refund that was not sent has none, as
  // the three-line case in the next test shows.
  EXPECT_EQ(lines[3], "Nothing is refunded: they have paid the club nothing on this contract.");
  EXPECT_EQ(lines[4], "They lose their team roles: Captain, Coach.");
  EXPECT_EQ(lines[5], "They asked to be released: this answers their request.");
  EXPECT_TRUE(lines[6].startsWith("They get a Mail about it."));
}

// The noun follows the total and the verb the seasons left: "1 of 1 season left is", "1 of 3
// seasons left is", and in the test above "3 of 3 seasons left are". Without the remaining count
// there is nothing to say, so the sentence is left out.
TEST(ReleasePreviewTest, ContractSentenceByTheSeasonsLeft) {
  struct Case {
    const char* contract;
    const char* line;  // nullptr: no contract sentence
  } cases[] = {
      {R"({"seasons_total":1,"seasons_remaining":1})", "Their contract ends: 1 of 1 season left is cancelled."},
      {R"({"seasons_total":3,"seasons_remaining":1})", "Their contract ends: 1 of 3 seasons left is cancelled."},
      {R"({"seasons_total":3,"seasons_remaining":0})", "Their contract ends now (its last season)."},
      {R"({"seasons_total":3})", nullptr},
  };
  for (const Case& c : cases) {
    // Without names the first sentence falls back to "The rider" and "the team". Both ids are
    // given because a preview is refused without them, and the result is dereferenced unchecked.
    QJsonObject o{{"team_id", "t"}, {"rider_id", "r"}, {"contract", parse(c.contract)}};
    const QStringList lines = releaseConsequences(*ReleasePreview::fromJson(o));
    EXPECT_EQ(lines[0], "The rider leaves the team now and becomes a free agent.");
    if (c.line) {
      EXPECT_EQ(lines[1], c.line);
    } else {
      EXPECT_EQ(lines.size(), 3) << c.contract;  // leaving, fee, mail
    }
  }
}

TEST(ReleasePreviewTest, LenientFieldsAndRefusals) {
  // A blank id counts as missing, and a value that is no object is refused as well.
  EXPECT_FALSE(ReleasePreview::fromJson(parse(R"({"team_id":" ","rider_id":"r"})")));
  EXPECT_FALSE(ReleasePreview::fromJson(QJsonValue(3)));
  // Other fields are read leniently: the text "true" is not true, the blank role and the 4 are
  // dropped so that "coach" remains, and 12.9 credits are cut to 12.
  const auto p = ReleasePreview::fromJson(parse(R"({"team_id":"t","rider_id":"r","can_release":"true",
      "roles":[" ",4,"coach"],"refund_credits":12.9})"));
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->canRelease);
  EXPECT_EQ(p->roles, QStringList{"coach"});
  EXPECT_EQ(p->refundCredits, 12);
  // A reply that is no object still counts as a finished release.
  EXPECT_EQ(ReleaseResult::fromJson(QJsonValue(QStringLiteral("ok"))).status, "released");
}

TEST(RosterMenuTest, EntriesFollowTheRights) {
  RosterMenuRights all{.canAssignRoles = true, .canWriteNotes = true, .canSetNumber = true, .canRelease = true,
                       .outsideLeague = false, .isSelf = false, .canActOnRider = true};
  auto labels = [](const QList<RosterMenuAction>& actions) {
    QStringList out;
    for (RosterMenuAction a : actions) out << rosterMenuLabel(a);
    return out;
  };
  // A role the rider holds is offered for removal and one they lack for giving: a captain gets
  // "Remove as captain" and "Make vice-captain".
  EXPECT_EQ(labels(rosterMenuActions(all, {"captain"})),
            (QStringList{"Open rider", "Remove as captain", "Make vice-captain", "Jersey number\u2026",
                         "Development notes", "Release\u2026"}));
  // Riders reach their own development notes without the right to write notes.
  EXPECT_EQ(labels(rosterMenuActions(RosterMenuRights{.isSelf = true}, {})),
            (QStringList{"Open rider", "Development notes"}));
  // Outside the League the last entry is "remove" in place of the release. Once the viewer may not
  // act on the rider, opening them is the one entry left.
  RosterMenuRights outside{.canRelease = true, .outsideLeague = true, .canActOnRider = true};
  EXPECT_EQ(rosterMenuActions(outside, {}).last(), RosterMenuAction::remove);
  outside.canActOnRider = false;
  EXPECT_EQ(rosterMenuActions(outside, {}), QList<RosterMenuAction>{RosterMenuAction::open});
  RosterMenuRights roles{.canAssignRoles = true};
  EXPECT_EQ(labels(rosterMenuActions(roles, {"captain", "vice_captain"})),
            (QStringList{"Open rider", "Remove as captain", "Remove as vice-captain"}));
}

TEST(RosterAvailabilityTest, AStageAnswerWinsOverTheCondition) {
  // The answer of "fn_team_availability" as the line-up area reads it.
  const auto matrix =
      AvailabilityMatrix::fromJson(parse(R"({"team_id":"t","stages":[{"stage_id":"s4","stage_number":4}],"riders":[
    {"rider_id":"a","cells":[{"stage_id":"s4","status":"yes","answer":"yes"}]},
    {"rider_id":"m","cells":[{"stage_id":"s4","status":"maybe","answer":"maybe"}]},
    {"rider_id":"n","condition":"doubtful","cells":[{"stage_id":"s4","status":"no","answer":"no"}]},
    {"rider_id":"b","condition":"doubtful","cells":[{"stage_id":"s4","status":"injured"}]},
    {"rider_id":"c","condition":"  Doubtful ","cells":[{"stage_id":"s4","status":"unknown"}]},
    {"rider_id":"d","condition":"available"}]})"));
  ASSERT_TRUE(matrix);
  // Rider "n" is doubtful but said no, so the answer wins: "S4: Out". Rider "b" has a status
  // without an answer, so it reads "Injured" with no stage. Rider "c" has an unknown status and
  // falls back to the condition, matched without regard to spaces and case. Rider "d" is available
  // and gave no answer, so there is no chip.
  const auto chips = rosterAvailabilityFrom(*matrix);
  // The answers read as the availability card words them.
  EXPECT_EQ(chips.value("a"), (RosterAvailability{"S4: I'm in", RosterAvailabilityTone::ok}));
  EXPECT_EQ(chips.value("m"), (RosterAvailability{"S4: Maybe", RosterAvailabilityTone::maybe}));
  EXPECT_EQ(chips.value("n"), (RosterAvailability{"S4: Out", RosterAvailabilityTone::out}));
  EXPECT_EQ(chips.value("b"), (RosterAvailability{"Injured", RosterAvailabilityTone::out}));
  EXPECT_EQ(chips.value("c"), (RosterAvailability{"Doubtful", RosterAvailabilityTone::maybe}));
  EXPECT_FALSE(chips.contains("d"));
  // With no stage to answer for, the condition alone decides the chip.
  const auto noStages =
      AvailabilityMatrix::fromJson(parse(R"({"team_id":"t","stages":[],"riders":[{"rider_id":"x","condition":"injured"}]})"));
  ASSERT_TRUE(noStages);
  EXPECT_EQ(rosterAvailabilityFrom(*noStages).value("x").tone, RosterAvailabilityTone::out);
  EXPECT_TRUE(rosterAvailabilityFrom(AvailabilityMatrix{}).isEmpty());
}

TEST(DissolveErrorTest, BackendRefusalsBecomeSentences) {
  // Wraps the message as the backend client throws it, since the function under test takes an
  // exception pointer.
  auto line = [](const char* message) {
    return dissolveErrorMessage(std::make_exception_ptr(backend::RestError(QString::fromUtf8(message), QStringLiteral("P0001"), QJsonValue(), QJsonValue(), 400)));
  };
  // The match ignores letter case.
  EXPECT_EQ(line("Club has a NEGATIVE BALANCE"),
            "The team's treasury is below zero. Bring it back to zero or above, then dissolve the team.");
  EXPECT_EQ(line("dissolve_club: club not found"), "This team no longer exists.");
  // "not found" alone is not taken for a missing team: the message about a row gets the general
  // sentence, the one about a club the special one.
  EXPECT_TRUE(line("row not found").startsWith("Could not dissolve the team: "));
  EXPECT_EQ(line("user is not owner of club"), "Only the team owner can dissolve the team.");
}

}  // namespace
}  // namespace qor::test

#include "app/features/roster/views/kit_change_moment.h"
#include "lib/base/prefs.h"

namespace qor::test {
namespace {

TEST(KitChangeTest, AKitIsCelebratedOnlyWhenItChangedSinceAnEarlierShowing) {
  MemoryPrefs store;
  setPrefsForTesting(&store);
  // Builds a team row around the given card design. Without a logo the field is null.
  auto identity = [](const char* json, const char* logo = nullptr) {
    QJsonObject row = QJsonDocument::fromJson(QByteArray(json)).object();
    return TeamIdentity::fromRow(QJsonObject{{"id", "t1"}, {"name", "Harbour Flyers"}, {"card_design", row},
                                             {"logo_url", logo ? QJsonValue(logo) : QJsonValue()}});
  };
  const TeamIdentity blue = identity(R"({"colors":{"primary":"#1565C0","secondary":"#FFC107"}})");
  // This call also stores the kit's signature, which the calls below are compared with.
  EXPECT_FALSE(kitChangeSince("t1", blue));  // first seen: only remembered
  EXPECT_TRUE(store.getString("qor_moments_kit:t1").has_value());
  EXPECT_FALSE(kitChangeSince("t1", blue));
  EXPECT_FALSE(kitChangeSince("t1", identity(R"({"colors":{"primary":"#1565C0","secondary":"#FFC107"}})",
                                             "https://x.example/logo.png")));  // the logo takes no part
  const TeamIdentity red = identity(R"({"colors":{"primary":"#C62828","secondary":"#FFC107"}})");
  const auto changed = kitChangeSince("t1", red);
  ASSERT_TRUE(changed);
  // What comes back is the new kit's signature, and the subject is formed from team and signature.
  // Blue and red thus give different subjects, so a celebration of one does not count for the
  // other.
  EXPECT_EQ(*changed, kitSignature(red));
  EXPECT_EQ(kitChangeSubject("t1", *changed), kitChangeSubject("t1", kitSignature(red)));
  EXPECT_NE(kitChangeSubject("t1", kitSignature(blue)), kitChangeSubject("t1", kitSignature(red)));
  // Without an identity there is no change to report, and nothing is stored that a later showing
  // would be compared with.
  EXPECT_FALSE(kitChangeSince("t2", std::nullopt));
  EXPECT_FALSE(store.getString("qor_moments_kit:t2").has_value());
  // The store is a local variable, so the global pointer to it must be cleared before the test
  // returns.
  setPrefsForTesting(nullptr);
}

}  // namespace
}  // namespace qor::test

#include "app/features/roster/views/roster_tab.h"

namespace qor::test {
namespace {

// Each call compares the given riders with the stored ones and then stores the new list. The
// second call reports "c" and leaves out "me", though both are new; the third, with the same
// riders, reports nobody.
TEST(RosterArrivalsTest, TheFirstVisitRemembersAndLaterVisitsNameWhoJoinedButNeverMe) {
  MemoryPrefs store;
  setPrefsForTesting(&store);
  EXPECT_TRUE(rosterArrivalsSinceLastVisit("t1", {"a", "b"}, QStringLiteral("me")).isEmpty());
  EXPECT_EQ(rosterArrivalsSinceLastVisit("t1", {"a", "b", "c", "me"}, QStringLiteral("me")), QSet<QString>{"c"});
  EXPECT_TRUE(rosterArrivalsSinceLastVisit("t1", {"a", "b", "c", "me"}, QStringLiteral("me")).isEmpty());
  EXPECT_TRUE(rosterArrivalsSinceLastVisit("t2", {"a"}, std::nullopt).isEmpty());  // per team
  setPrefsForTesting(nullptr);
}

}  // namespace
}  // namespace qor::test
