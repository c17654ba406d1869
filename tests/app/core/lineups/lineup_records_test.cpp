/*
 * Checks how line-up JSON from the backend becomes records, and how the summary of a locked
 * line-up becomes a sentence for the reader. A fromJson gives nothing when an id it needs is
 * missing or empty, so the tests assert the record before they read its fields. Loose values
 * elsewhere are converted, replaced by a default or left unset. The rule texts are built from
 * summaries read by the same kind of parser, so those cases cover both steps.
 */
#include "app/core/lineups/lineup_records.h"
#include "app/core/lineups/lineup_rule_texts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// QJsonDocument holds only an array or an object at its top level, so the text is wrapped in an
// array and its first element taken out.
QJsonValue json(const char* text) {
  return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

TEST(LineupRecords, FlagsThatAreTrueUnlessJsonFalse) {
  // Only a real JSON false turns these flags off; null, the text "false" and 0 leave them on. One
  // arg call fills every %1, so all three flags get the same value.
  for (const char* value : {"null", "\"false\"", "0"}) {
    const QString text = QStringLiteral(R"({"stage_id":"s","team_id":"t","races":%1,"limits":{"auto_lineup":%1},
                                          "lineup":{"auto_lineup":%1}})")
                             .arg(QLatin1String(value));
    const auto board = LineupBoard::fromJson(QJsonDocument::fromJson(text.toUtf8()).object());
    ASSERT_TRUE(board) << value;
    EXPECT_TRUE(board->races && board->autoLineup && board->lineup.autoLineup) << value;
  }
  const auto off = LineupBoard::fromJson(json(R"({"stage_id":"s","team_id":"t","races":false,
      "limits":{"auto_lineup":false,"starters":"6"},"lineup":{"auto_lineup":false}})"));
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->races || off->autoLineup || off->lineup.autoLineup);
  // The starters arrive as the text "6" and are still read as a number, while the missing reserve
  // count falls back to 2.
  EXPECT_EQ(off->starterPlaces, 6);
  EXPECT_EQ(off->reservePlaces, 2);
  EXPECT_EQ(off->lineup.state, LineupState::none);
  EXPECT_FALSE(LineupBoard::fromJson(json(R"({"stage_id":"s","team_id":""})")));
}

TEST(LineupRecords, BoardRidersStartersAndReserves) {
  const auto board = LineupBoard::fromJson(json(R"({"stage_id":"s","team_id":"t","riders":[
      {"rider_id":"c","name":"Cy","pick":{"slot":3}},
      {"rider_id":"a","pick":{"slot":1},"has_zwift_id":"true","availability":{"effective":"sick"}},
      {"rider_id":"r1","pick":{"reserve":true},"role":{"race_role":"road_captain","override_reason":"ok"}},
      {"rider_id":"b","pick":{"slot":2.7},"has_zwift_id":false,"zrs":"412.5"},
      {"rider_id":"r2","pick":{"reserve":true}},
      {"rider_id":""}, 7, {"rider_id":"p","rider_v":"120"}],
      "off_roster":[{"rider_id":"x"},{"rider_id":""},{"name":"y"}]})"));
  ASSERT_TRUE(board);
  // Of the eight entries, the one with an empty id and the bare 7 are dropped. The others keep
  // their order, so the indexes below are c, a, r1, b, r2, p.
  ASSERT_EQ(board->riders.size(), 6);
  QStringList starters, reserves;
  for (const LineupRider& r : board->starters()) starters << r.riderId;
  for (const LineupRider& r : board->reserveRiders()) reserves << r.riderId;
  // Starters are sorted by slot and not by their place in the input: a has 1, b has 2.7 and still
  // comes before c with 3.
  EXPECT_EQ(starters, QStringList({"a", "b", "c"}));
  EXPECT_EQ(reserves, QStringList({"r1", "r2"}));
  const LineupRider& a = board->riders[1];
  EXPECT_EQ(a.name, QStringLiteral("Rider"));
  EXPECT_FALSE(a.hasZwiftId);  // a text is not a truth value: unknown
  ASSERT_TRUE(a.availability);
  // "sick" is not an answer the parser knows, so it becomes unknown and the availability itself is
  // kept.
  EXPECT_EQ(a.availability->effective, StageAvailability::unknown);
  // Comparing with false tells a rider known to have no id from one where it is unknown;
  // EXPECT_FALSE would pass for both.
  EXPECT_EQ(board->riders[3].hasZwiftId, false);
  EXPECT_EQ(board->riders[3].zrs, 412.5);
  EXPECT_EQ(board->riders[2].raceRole, RaceRole::roadCaptain);
  EXPECT_FALSE(board->riders[5].reserve);  // no pick: not known
  EXPECT_EQ(board->riders[5].riderValue, 120);
  ASSERT_EQ(board->offRoster.size(), 1);
  EXPECT_EQ(board->offRoster[0].name, QStringLiteral("Rider"));
}

TEST(LineupRecords, MyStatusReadsAnswersAndCopies) {
  EXPECT_FALSE(MyStageStatus::fromJson(json(R"({"stage_id":""})")));
  const auto status = MyStageStatus::fromJson(json(R"({"stage_id":"s","effective":"sick",
      "availability":{"status":"sick","note":"late"},"caps":{"edit":true}})"));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->effective, StageAvailability::unknown);
  // The same unknown word is treated differently here: the effective status becomes unknown, but
  // the rider's own answer stays unset.
  EXPECT_FALSE(status->availability);
  EXPECT_TRUE(status->canEdit);
  // The second argument clears the answer and the note together, even though a status is passed.
  // Without it, below, the answer is replaced and the note kept.
  const MyStageStatus cleared = status->copyWith(StageAvailability::yes, true);
  EXPECT_FALSE(cleared.availability);
  EXPECT_FALSE(cleared.note);
  const MyStageStatus kept = status->copyWith(StageAvailability::maybe);
  EXPECT_EQ(kept.availability, StageAvailability::maybe);
  EXPECT_EQ(kept.note, QStringLiteral("late"));
}

TEST(LineupRecords, StartlistRowsNeedTheirThreeIds) {
  EXPECT_FALSE(StartlistEntry::fromJson(json(R"({"division_id":"d","team_id":"t"})")));
  const auto row = StartlistEntry::fromJson(json(R"({"division_id":"d","team_id":"t","rider_id":"r","reserve":true})"));
  ASSERT_TRUE(row);
  // A missing team name gets a default, but a missing slot stays unset, as a reserve has none.
  EXPECT_EQ(row->teamName, QStringLiteral("Team"));
  EXPECT_FALSE(row->slot);
  EXPECT_TRUE(row->reserve);
}

// The cases are tried in order of weight: a line-up set automatically gives its own text even with
// a removed count, then comes the saved draft, with or without changes, and then one locked as
// submitted. Counts of zero are left out of the sentence, and 1 takes the singular. The warned and
// lost counts are shown to staff only, and a state other than locked gives no text at all.
TEST(LineupRuleTexts, LockedTextsByHowTheLineupWasLocked) {
  const struct {
    const char* summary;
    bool staff;
    std::optional<QString> text;
  } cases[] = {
      {R"({"state":"locked","auto":true,"removed":3})", true,
       "Set automatically at the deadline: nothing was saved, so the best available riders by value start."},
      {R"({"state":"locked","from_draft":true})", true, "Locked at the deadline from the saved draft, as it was saved."},
      {R"({"state":"locked","from_draft":true,"removed":1,"promoted":2,"filled":1})", false,
       "Locked at the deadline from the saved draft: 1 rider who can't race was dropped, 2 reserves moved up, "
       "1 empty slot was filled automatically (marked Auto)."},
      {R"({"state":"locked","warned":2})", true, "Locked as submitted, nothing changed: 2 starters can't race now."},
      {R"({"state":"locked","lost":1})", true, "Locked as submitted, nothing changed: 1 starter is no longer in it."},
      {R"({"state":"locked","warned":1,"lost":3})", true,
       "Locked as submitted, nothing changed: 1 starter can't race now, 3 starters are no longer in it."},
      {R"({"state":"locked","warned":2})", false, std::nullopt},
      {R"({"state":"locked"})", true, std::nullopt},
      {R"({"state":"submitted","auto":true})", true, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lockedRuleText(LineupSummary::fromJson(json(c.summary)), c.staff), c.text) << c.summary;
  // Unlike the locked texts, these have no capital and no full stop, so they fit inside a longer
  // sentence. The first flag chooses the automatic line-up, the second the saved draft.
  EXPECT_EQ(unsubmittedRule(false, false), QStringLiteral("without a line-up nobody starts"));
  EXPECT_EQ(unsubmittedRule(true, false), QStringLiteral("at the deadline the best available riders start"));
  EXPECT_EQ(unsubmittedRule(false, true), QStringLiteral("at the deadline this draft is locked as it stands"));
}

}  // namespace
}  // namespace qor
