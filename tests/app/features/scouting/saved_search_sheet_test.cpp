/*
 * Drives the saved-searches sheet against the fake backend through listing, a failed read, saving,
 * deleting and applying. The fixture keeps the sheet's running coroutine in `sheet`, waits until
 * the list has left its loading state, and stores the spec handed over by a tap in `applied`.
 * Saves and deletes are followed through the sheet's writeEnded signal, whose running count tells
 * the tests when an attempt is over, even one that wrote nothing. The outcome is then read from
 * the widgets, the snack and the backend's table. A test that finishes the coroutine itself must
 * also empty `sheet`, because TearDown runs whatever is left there.
 */
#include "app/core/theme/qor_palette.h"
#include "app/features/scouting/scouting_api.h"
#include "app/core/widgets/tap_target.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace qor::test {
namespace {

// The ids of the two demo users, as they stand in a row's user_id. The three after them are ids of
// saved searches and form the end of the sheet's object names.
constexpr const char* kMara = "60000000-0000-4000-8000-000000000001";
constexpr const char* kTomas = "60000000-0000-4000-8000-000000000002";
constexpr const char* kClimbers = "5c000000-0000-4000-8000-000000000001";
constexpr const char* kShortlist = "5c000000-0000-4000-8000-000000000002";
constexpr const char* kOldTt = "5c000000-0000-4000-8000-000000000003";
const QString kTable = QStringLiteral("scout_saved_searches");

// The sheet over the demo manager's saved searches, through the app's
// services and the fake backend's row rules.
class SavedSearchSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    // Calls FakeBackendServiceTest directly and opens the window itself, so ViewWindowTest's own
    // SetUp does not run. TearDown mirrors this; change the two together.
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({1280, 900});
    // Another user's row, which the manager never sees.
    QJsonArray rows = backend.table(kTable);
    // With this row the table holds four, three of them the manager's. The counts in the tests
    // below start from four, while the sheet lists three.
    rows.append(QJsonObject{{"id", "5c000000-0000-4000-8000-0000000000aa"}, {"user_id", kTomas}, {"name", "Tomas's"},
                            {"spec", QJsonObject{}}, {"created_at", "2026-12-30T10:00:00Z"}});
    // `rows` is a copy, so the added row reaches the backend only through this call.
    backend.setTable(kTable, rows);
    signInAs("manager@demo.qorvane.test");
  }
  void TearDown() override {
    // The window goes first: the task below is run to its end, and with the sheet still open it
    // would have nothing to end it.
    closeWindow();
    // Covers the tests that leave the sheet open. The task is moved out and can be run only once.
    if (sheet) run(std::move(*sheet));
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Returns once the list is no longer loading, which includes a failed read, so callers check
  // listState() where it matters.
  SavedSearchesSheet* open(RiderSearchSpec spec = {}) {
    // A QCoro task starts at once, so the sheet opens without being awaited. The task is kept so
    // that its end can be awaited later.
    sheet.emplace(showSavedSearchesSheet(window.get(), std::move(spec), [this](RiderSearchSpec s) { applied = s; }));
    EXPECT_TRUE(waitFor([&] { return view() && view()->listState() != SavedSearchesSheet::ListState::loading; }));
    settle();
    return view();
  }
  // Looked up anew on each call, because the sheet can close during a test; null then.
  SavedSearchesSheet* view() const { return window->findChild<SavedSearchesSheet*>(); }
  // Empty both when the list has no rows and when no sheet is open.
  QStringList names() const {
    QStringList out;
    if (view())
      for (const SavedRiderSearch& r : view()->rows()) out << r.name;
    return out;
  }
  QJsonObject rowOf(const QString& id) const { return backend.rowById(kTable, id); }
  // An ASSERT that fails in here ends only this helper; the calling test goes on and fails at its
  // own next wait.
  void answerName(const QString& text) {
    ASSERT_TRUE(waitFor([&] { return shown<QLineEdit>(QStringLiteral("saved-search-name")) != nullptr; }));
    // The field must have the focus as soon as it appears, so that the user can type the name
    // without tapping it first.
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("saved-search-name"))->window()->focusWidget(), shown<QLineEdit>(QStringLiteral("saved-search-name"))) << "the sheet opens in its field";
    type(QStringLiteral("saved-search-name"), text);
    click(QStringLiteral("saved-search-name-save"));
  }

  std::optional<QCoro::Task<>> sheet;
  // Empty until a tap hands over a spec, so has_value() tells whether the callback ran.
  std::optional<RiderSearchSpec> applied;
};

TEST_F(SavedSearchSheetTest, ListsTheUsersOwnSearchesNewestFirst) {
  RiderSearchSpec current;
  // Only the specialty is set. The sort part of the summary below, ZRS downwards, comes from the
  // spec's defaults.
  current.specialty = QStringLiteral("sprinter");
  open(current);
  // The row of the other user, added in SetUp, is missing from the list.
  EXPECT_EQ(names(), (QStringList{"Bargain climbers", "Stage 5 shortlist", "Old TT search"}));
  EXPECT_EQ(textOf(QStringLiteral("saved-searches-current")), QStringLiteral("Sprinters \u00b7 ZRS \u2193"));
  // A spec that holds rider ids is summed up by their number, not by type and sort.
  EXPECT_EQ(view()->rows().at(1).spec.summary(), QStringLiteral("2 riders \u00b7 shortlist"));
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // The palette changes while the sheet is open, so its layout is checked in both without
    // opening it again.
    QorColors::activate(*palette);
    expectLayerFits(QStringLiteral("saved_searches_sheet_%1").arg(palette == &QorPalette::dark() ? "dark" : "light"));
  }
}

// A row the sheet cannot read hides only itself; a failed read is an error
// line without Retry (opening the sheet again reads again), never "No saved
// searches yet.".
TEST_F(SavedSearchSheetTest, ABadRowIsSkippedAndAFailedReadSaysSoWithoutRetry) {
  QJsonArray rows = backend.table(kTable);
  // The name is a number where text is expected. The row belongs to the manager, so the row rules
  // let it through and the sheet itself has to skip it.
  rows.append(QJsonObject{{"id", "5c000000-0000-4000-8000-0000000000bb"}, {"user_id", kMara}, {"name", 12},
                          {"spec", QJsonObject{}}, {"created_at", "2026-12-30T11:00:00Z"}});
  backend.setTable(kTable, rows);
  // The last argument limits the fault to one request: the opening read fails, and the reload
  // further down gets through without clearFaults().
  backend.failWith(QStringLiteral("/rest/v1/scout_saved_searches"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  open();
  EXPECT_EQ(view()->listState(), SavedSearchesSheet::ListState::failed);
  EXPECT_NE(shown(QStringLiteral("saved-searches-error")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("saved-searches-empty")), nullptr);
  EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith(u"Could not load your saved searches."))
      << textOf(QStringLiteral("load-error-text")).toStdString();
  EXPECT_EQ(shown(QStringLiteral("load-error-retry")), nullptr);
  // Reads again in place, as a new opening would. The bad row is still in the table, yet the three
  // good ones appear.
  view()->reload();
  ASSERT_TRUE(waitFor([&] { return view()->listState() == SavedSearchesSheet::ListState::rows; }));
  EXPECT_EQ(names(), (QStringList{"Bargain climbers", "Stage 5 shortlist", "Old TT search"}));

  backend.setTable(kTable, QJsonArray{});
  view()->reload();
  // An empty list is also in the state `rows`; only the empty line sets it apart.
  ASSERT_TRUE(waitFor([&] { return view()->listState() == SavedSearchesSheet::ListState::rows; }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("saved-searches-empty")),
            QStringLiteral("No saved searches yet. Set your filters and tap \u201cSave current\u201d."));
}

TEST_F(SavedSearchSheetTest, SaveCurrentStoresTheSpecUnderTheTrimmedName) {
  RiderSearchSpec current;
  current.specialty = QStringLiteral("climber");
  current.filters = QJsonObject{{"maxAge", 28}};
  open(current);
  // Counts the ended attempts across the whole test: 1 for the blank name, 2 for the good one, 3
  // for the refused one.
  QSignalSpy ended(view(), &SavedSearchesSheet::writeEnded);
  click(QStringLiteral("saved-searches-save"));
  EXPECT_TRUE(enabled(QStringLiteral("saved-searches-save"))) << "no busy state";
  answerName(QStringLiteral("   "));
  // The blank name ends the attempt as well, so the signal comes although nothing is sent to the
  // table.
  ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
  EXPECT_EQ(backend.table(kTable).size(), 4) << "a blank name creates nothing";
  EXPECT_TRUE(snackText().isEmpty());

  click(QStringLiteral("saved-searches-save"));
  answerName(QStringLiteral("  Young climbers "));
  ASSERT_TRUE(waitFor([&] { return ended.size() == 2; }));
  settle();
  // Four rows from SetUp and the new one make five.
  ASSERT_EQ(backend.table(kTable).size(), 5);
  EXPECT_EQ(names().first(), QStringLiteral("Young climbers"));
  // The new search is first in the list, which gives the id to find its stored row by.
  const QJsonObject stored = rowOf(view()->rows().first().id);
  EXPECT_EQ(stored.value(u"user_id").toString(), QString::fromLatin1(kMara)) << "the row is the caller's";
  EXPECT_EQ(stored.value(u"spec").toObject(), current.toJson());
  EXPECT_TRUE(enabled(QStringLiteral("saved-searches-save")));

  // Set only after the last save and its reread have settled. The fault serves a single request,
  // and a read still under way could use it up in place of the insert.
  backend.failWith(QStringLiteral("/rest/v1/scout_saved_searches"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  click(QStringLiteral("saved-searches-save"));
  answerName(QStringLiteral("Again"));
  ASSERT_TRUE(waitFor([&] { return ended.size() == 3; }));
  EXPECT_EQ(snackText(), QStringLiteral("Could not save the search."));
}

// Delete has no busy state; a delete that removed no row (gone already) is a
// failure, not a success.
TEST_F(SavedSearchSheetTest, DeleteStaysEnabledAndAZeroRowDeleteFails) {
  open();
  QSignalSpy ended(view(), &SavedSearchesSheet::writeEnded);
  const QString climbers = QString::fromLatin1(kClimbers);
  click(QStringLiteral("saved-search-delete-") + climbers);
  EXPECT_TRUE(enabled(QStringLiteral("saved-search-delete-") + climbers)) << "no busy state";
  ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
  settle();
  EXPECT_TRUE(rowOf(climbers).isEmpty());
  // The count covers the whole test so far, so a second read after the delete or a repeated delete
  // would show here.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/scout_saved_searches")).size(), 3)
      << "one read, one delete, one read";
  EXPECT_EQ(names(), (QStringList{"Stage 5 shortlist", "Old TT search"}));

  // The row goes behind the sheet's back: its delete changes nothing.
  QJsonArray rows;
  // Keeps all rows but the shortlist. The sheet is not told and still shows it, so its delete
  // button can be tapped.
  for (const QJsonValue& v : backend.table(kTable))
    if (v.toObject().value(u"id").toString() != QLatin1String(kShortlist)) rows.append(v);
  backend.setTable(kTable, rows);
  click(QStringLiteral("saved-search-delete-") + QString::fromLatin1(kShortlist));
  ASSERT_TRUE(waitFor([&] { return ended.size() == 2; }));
  EXPECT_EQ(snackText(), QStringLiteral("Couldn\u2019t delete \u2014 try again."));
  // No reread follows a failed delete, so the vanished row is still listed.
  EXPECT_EQ(names(), (QStringList{"Stage 5 shortlist", "Old TT search"})) << "the list stays as it was";
}

TEST_F(SavedSearchSheetTest, ATapAppliesTheSearchTellsOfARetiredTypeAndCloses) {
  open();
  auto* row = shown<TapTarget>(QStringLiteral("saved-search-") + QString::fromLatin1(kOldTt));
  ASSERT_NE(row, nullptr);
  row->press();
  // Checked right after the press, without moving the clock: the spec is handed over before the
  // sheet has finished closing.
  ASSERT_TRUE(applied.has_value());
  EXPECT_EQ(applied->retiredType, QStringLiteral("tt"));
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("This search was saved with the old \"Tt\" type")));
  clock.advance(std::chrono::milliseconds(500));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // The sheet has closed, so its task can run to the end here. The reset below keeps TearDown from
  // running the moved-from task a second time.
  run(std::move(*sheet));
  sheet.reset();
}

}  // namespace
}  // namespace qor::test
