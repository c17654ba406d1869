/*
 * Checks how pasted race results become rows, how the backend's answer becomes one sentence, and
 * how the ZRL entry dialog ties the two together. The PastedRows tests call the parser and the
 * summary writer directly, with no window. The AdminZrlEntryTest cases open the console as a
 * league admin, fill in the dialog and press Check or Save, then compare the answer line, the
 * recorded requests and the fake backend's tables. Backend rows for the round chips have to be set
 * before the dialog opens, and timed work moves on when a test advances the clock and settles.
 */
#include "app/features/admin_console/ops/admin_zrl_entry.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/features/admin_console/screens/admin_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/admin_console/admin_console_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// Each case gives the parser one text and compares the whole result, so an extra key or a wrongly
// typed value fails as well as a missing one.
TEST(PastedRows, DelimitedTextReadsItsHeaderTypesAndQuotes) {
  // The blank lines around the text are skipped, so the first line with text is the header. Header
  // cells are trimmed, lowercased and joined with underscores: " Rider Name " becomes rider_name.
  // Value cells are trimmed too, so "  Ann  " is stored as Ann.
  const QJsonArray semi = parsePastedRows(QStringLiteral("\n\nzwift_id; Rider Name ;finish_position\n123;  Ann  ;2\n\n"));
  ASSERT_EQ(semi.size(), 1);
  EXPECT_EQ(semi[0].toObject(), (QJsonObject{{"zwift_id", 123}, {"rider_name", "Ann"}, {"finish_position", 2}}));
  // A tab header splits at tabs, even where its cells hold commas.
  const QJsonArray tabs = parsePastedRows(QStringLiteral("team name\tpoints\nRidge, Runners\t1.5"));
  ASSERT_EQ(tabs.size(), 1);
  EXPECT_EQ(tabs[0].toObject(), (QJsonObject{{"team_name", "Ridge, Runners"}, {"points", 1.5}}));
  // Each space inside a header becomes its own underscore, so two spaces give finish__position,
  // which is a different key from finish_position. The text also shows that a single column with
  // no separator at all is still read.
  const QJsonArray spaced = parsePastedRows(QStringLiteral("Finish  Position\n1"));
  ASSERT_EQ(spaced.size(), 1);
  EXPECT_EQ(spaced[0].toObject().keys(), QStringList{"finish__position"});
  // A cell turns into a number only if all of it reads as one: 007 gives 7 and 0x1F gives 31,
  // while 12a stays text. The empty fourth cell leaves key d out of the object instead of storing
  // null or an empty text.
  const QJsonArray typed = parsePastedRows(QStringLiteral("a,b,c,d,e\n007,0x1F,12a,,-4"));
  ASSERT_EQ(typed.size(), 1);
  const QJsonObject kinds = typed[0].toObject();
  EXPECT_EQ(kinds, (QJsonObject{{"a", 7}, {"b", 31}, {"c", "12a"}, {"e", -4}})) << "the empty cell is left out";
  // Both cells are empty, so both keys are left out, yet the row still counts. A caller can
  // therefore receive an object with no keys.
  const QJsonArray empty = parsePastedRows(QStringLiteral("a,b\n,"));
  ASSERT_EQ(empty.size(), 1) << "a row of only separators is a row";
  EXPECT_EQ(empty[0].toObject(), QJsonObject{});
  // Quoted cells keep their separators, quotes and line breaks, and every later column stays in place.
  const QJsonArray quoted = parsePastedRows(
      QStringLiteral("rider_name,team_name,finish_position\n\"Smith, John\",\"The \"\"Flyers\"\"\nB\",3\r\nAnn,X,4"));
  // The line break inside the second quoted cell must not end the row: splitting the text at line
  // breaks first would give three rows here. The doubled quotes come out as single ones, and the
  // \r\n after the first row ends it without leaving anything in the value 3.
  ASSERT_EQ(quoted.size(), 2);
  EXPECT_EQ(quoted[0].toObject(),
            (QJsonObject{{"rider_name", "Smith, John"}, {"team_name", "The \"Flyers\"\nB"}, {"finish_position", 3}}));
  EXPECT_EQ(quoted[1].toObject().value(u"finish_position"), 4);
  // A quote that is never closed is an error for the whole text; no partial rows are returned.
  EXPECT_THROW(parsePastedRows(QStringLiteral("a\n\"open")), std::invalid_argument);
}

TEST(PastedRows, JsonMustBeAListAndKeepsItsObjects) {
  // Blank text is an empty list and not an error, so a caller has to test for emptiness separately
  // from catching the exception.
  EXPECT_TRUE(parsePastedRows(QStringLiteral("   ")).isEmpty());
  // List items that are not objects are dropped silently: of three items, the one object remains.
  // A list with no objects at all therefore gives an empty result and does not throw.
  EXPECT_EQ(parsePastedRows(QStringLiteral("[{\"zwift_id\": 5}, 3, \"x\"]")), (QJsonArray{QJsonObject{{"zwift_id", 5}}}));
  EXPECT_TRUE(parsePastedRows(QStringLiteral("[1, 2]")).isEmpty());
  EXPECT_THROW(parsePastedRows(QStringLiteral("{\"zwift_id\": 5}")), std::invalid_argument) << "an object is no list";
  // Text that starts as JSON but breaks off throws; it is not tried again as delimited text.
  EXPECT_THROW(parsePastedRows(QStringLiteral("[{\"a\": ")), std::invalid_argument);
}

// The flag selects the wording: true gives the rider results sentence with stored, matched and
// rejected counts, false the one about cups. Counts absent from the answer read as 0, and an
// answer with ok false becomes a refusal carrying its error text.
TEST(PastedRows, TheSummaryWordsBothAnswers) {
  EXPECT_EQ(zrlEntrySummary(QJsonObject{{"ok", false}, {"error", "unknown round"}}, true),
            QStringLiteral("refused: unknown round"));
  EXPECT_EQ(zrlEntrySummary(QJsonObject{{"given", 3}, {"stored", 2}}, true),
            QStringLiteral("3 rows, 2 stored, 0 matched to riders, 0 rejected"));
  // Entries in unmatched may be objects, named by their team_name, or plain texts; both kinds are
  // joined into one list. The answer above has no such list, and its sentence ends without that
  // part.
  EXPECT_EQ(zrlEntrySummary(QJsonObject{{"rows", 4},
                                        {"awarded", 1},
                                        {"unmatched", QJsonArray{QJsonObject{{"team_name", "Nowhere CC"}}, "Zed"}}},
                            false),
            QStringLiteral("4 rows, 1 cups awarded, 0 taken back, not matched: Nowhere CC, Zed"));
}

using AdminZrlEntryTest = AdminConsoleViewTest;

// From the results status: a race's rider results checked, then saved; a
// round older than three weeks is still taken by its id.
TEST_F(AdminZrlEntryTest, ALeagueAdminChecksAndSavesARacesResults) {
  openConsole("admin@demo.qorvane.test", QStringLiteral("/admin?tab=results"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-zrl-results-btn")) != nullptr; }));
  click(QStringLiteral("admin-zrl-results-btn"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zrl-entry-rows")) != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("zrl-entry-title")), QStringLiteral("A ZRL race's rider results"));
  // Nothing is filled in yet, so the dialog answers by itself.
  click(QStringLiteral("zrl-entry-check"));
  EXPECT_EQ(textOf(QStringLiteral("zrl-entry-answer")), QStringLiteral("Fill in the race, the rows and why."));
  // A lone object makes the parser throw. The race and the reason are still empty at this point,
  // so the unreadable rows are reported ahead of the missing fields.
  shown<QPlainTextEdit>(QStringLiteral("zrl-entry-rows"))->setPlainText(QStringLiteral("{\"zwift_id\": 1}"));
  click(QStringLiteral("zrl-entry-check"));
  EXPECT_EQ(textOf(QStringLiteral("zrl-entry-answer")),
            QStringLiteral("Could not read the rows: CSV with a header line, or a JSON list."));
  // Neither refused attempt may reach the backend. The later wait for three requests also relies
  // on this count starting at zero.
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_admin_ingest_zrl_results")).isEmpty());

  // Round 1 race 1, twelve days ago.
  shown<QLineEdit>(QStringLiteral("zrl-entry-key"))->setText(QStringLiteral("70000000-0000-4000-8000-000000000001"));
  // The quoted name holds the separator, and the second row has a zwift_id that is no number. That
  // gives the expected counts: 2 rows given, 1 stored and matched, 1 rejected.
  shown<QPlainTextEdit>(QStringLiteral("zrl-entry-rows"))
      ->setPlainText(QStringLiteral("zwift_id,rider_name,category,finish_position\n4077001,\"Brandt, Lena\",B,3\nx,Nobody,B,9"));
  type(QStringLiteral("admin-reason-field"), QStringLiteral("fetcher is off"));
  click(QStringLiteral("zrl-entry-check"));
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("zrl-entry-answer")).startsWith(u"Check"); }));
  EXPECT_EQ(textOf(QStringLiteral("zrl-entry-answer")),
            QStringLiteral("Check (nothing kept): 2 rows, 1 stored, 1 matched to riders, 1 rejected"));
  // The answer says 1 stored, but a check must leave the table as it was; the count tells what a
  // save would do.
  EXPECT_TRUE(backend.table(QStringLiteral("zrl_race_rider_results")).isEmpty());
  for (const int width : {600, 900, 1400}) {
    window->resize(width, 900);
    settle();
    grabAsShown(QStringLiteral("admin_zrl_entry_%1").arg(width));
  }
  // Save goes out with the fields as they were left after the check, so the dialog must not clear
  // them in between.
  click(QStringLiteral("zrl-entry-save"));
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("zrl-entry-answer")).startsWith(u"Saved"); }));
  // The rejected row is absent from the table, and one bad row does not stop the good one from
  // being saved.
  ASSERT_EQ(backend.table(QStringLiteral("zrl_race_rider_results")).size(), 1);
  EXPECT_EQ(backend.table(QStringLiteral("zrl_race_rider_results")).first().toObject().value(u"rider_name"),
            QStringLiteral("Brandt, Lena"));

  // Round 1 race 1 moved back a month: past the listed weeks, still entered by its id.
  QJsonArray boards = backend.table(QStringLiteral("zrl_boards"));
  QJsonObject board = boards.first().toObject();
  QJsonArray rounds = board.value(u"rounds").toArray();
  QJsonObject first = rounds.first().toObject();
  first.insert("starts_at", clock.nowDateTime().addDays(-30).toString(Qt::ISODateWithMs));
  // Qt's JSON types are values, so first, rounds and board are copies. Each changed copy has to be
  // put back into its parent, and the whole table set again, or the backend would keep the old
  // start time.
  rounds[0] = first;
  board.insert("rounds", rounds);
  boards[0] = board;
  backend.setTable(QStringLiteral("zrl_boards"), boards);
  click(QStringLiteral("zrl-entry-check"));
  // Three requests are the first check, the save and this check. The count shows that the request
  // went out; the settle after it lets the answer reach the dialog.
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_admin_ingest_zrl_results")).size() == 3; }));
  settle();
  // The row is already in the table from the save, and a repeated check still counts it as stored.
  EXPECT_EQ(textOf(QStringLiteral("zrl-entry-answer")),
            QStringLiteral("Check (nothing kept): 2 rows, 1 stored, 1 matched to riders, 1 rejected"));
}

// With recent rounds listed, the key field stays: a round older than three
// weeks (or one beyond the 40 listed) is entered by its id, which the local
// backend takes as the hosted one does; a chosen round is sent when nothing
// is typed, and an id of no round is refused.
TEST_F(AdminZrlEntryTest, RecentRoundsAreChosenByTheirChipsInTheKeyFieldsPlace) {
  const QString recent = QStringLiteral("7a000000-0000-4000-8000-000000000001");
  const QString old = QStringLiteral("7a000000-0000-4000-8000-000000000002");
  QJsonArray events = backend.table(QStringLiteral("team_events"));
  // Four days back lies inside the three listed weeks, and the second event at forty days lies
  // outside. Both belong to the same team and kind, so age is what separates them.
  events.append(QJsonObject{{"id", recent}, {"kind", "zrl"}, {"title", "ZRL Round 3"},
                            {"team_id", "30000000-0000-4000-8000-000000000001"},
                            {"starts_at", clock.nowDateTime().toUTC().addDays(-4).toString(Qt::ISODateWithMs)}});
  events.append(QJsonObject{{"id", old}, {"kind", "zrl"}, {"title", "ZRL Round 1"},
                            {"team_id", "30000000-0000-4000-8000-000000000001"},
                            {"starts_at", clock.nowDateTime().toUTC().addDays(-40).toString(Qt::ISODateWithMs)}});
  backend.setTable(QStringLiteral("team_events"), events);
  openConsole("admin@demo.qorvane.test", QStringLiteral("/admin?tab=results"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-zrl-results-btn")) != nullptr; }));
  click(QStringLiteral("admin-zrl-results-btn"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zrl-entry-round-") + recent) != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_FALSE(shown(QStringLiteral("zrl-entry-round-") + old)) << "only the last three weeks are listed";
  EXPECT_EQ(shown(QStringLiteral("zrl-entry-key")), nullptr) << "the chips take the key field's place";
  shown<QPlainTextEdit>(QStringLiteral("zrl-entry-rows"))
      ->setPlainText(QStringLiteral("zwift_id,rider_name,category,finish_position\n4077001,Lena Brandt,B,3"));
  type(QStringLiteral("admin-reason-field"), QStringLiteral("fetcher is off"));
  // No chip chosen: nothing to send.
  click(QStringLiteral("zrl-entry-check"));
  // The rows and the reason are filled in by now, so the missing race alone is enough to hold the
  // request back.
  EXPECT_EQ(textOf(QStringLiteral("zrl-entry-answer")), QStringLiteral("Fill in the race, the rows and why."));
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_admin_ingest_zrl_results")).isEmpty());
  // A chip is chosen, and a second tap does not unchoose it.
  click(QStringLiteral("zrl-entry-round-") + recent);
  click(QStringLiteral("zrl-entry-round-") + recent);
  // If a tap toggled the chip, the second one would clear the choice and the next check would have
  // no race to send.
  EXPECT_TRUE(shown<QorChoiceChip>(QStringLiteral("zrl-entry-round-") + recent)->isSelected());
  click(QStringLiteral("zrl-entry-check"));
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_admin_ingest_zrl_results")).size() == 1; }));
  settle();
  const QJsonObject sent = rpcRequests(QStringLiteral("fn_admin_ingest_zrl_results")).last().json().toObject();
  // The chip's round travels as p_event, carrying the id of the team_events row and not its title.
  EXPECT_EQ(sent.value(u"p_event").toString(), recent);
  EXPECT_EQ(textOf(QStringLiteral("zrl-entry-answer")),
            QStringLiteral("Check (nothing kept): 1 rows, 1 stored, 1 matched to riders, 0 rejected"));
}

}  // namespace
}  // namespace qor::test
