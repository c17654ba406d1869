// The race builder's stage list as the demo league's admin uses it against
// the local backend: the season's stages with their console chips, adding,
// publishing, unpublishing and cancelling a stage, uploading results and
// linking an unlinked row, the calendar publish; and a manager, for whom
// nothing is asked of the backend.
#include "app/features/race_builder/views/race_builder_tab.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/race_builder/views/publish_calendar_button.h"
#include "app/features/season_admin/season_admin_api.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_chip.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "app/features/race_builder/views/results_panel_sheet.h"
#include "app/features/race_builder/views/stage_console_tile.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTimeEdit>

namespace qor {
// Declared by hand, so name, namespace and signature must match the definition, or the test does
// not link.
void installRaceBuilderFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

const QString kSeason = QStringLiteral("10000000-0000-4000-8000-000000000002");

// Pads the number to twelve digits with zeros, so stageId(3) ends in "000000000003". This matches
// the ids of the demo league's stages and, through them, the widget keys.
QString stageId(int n) { return QStringLiteral("40000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

// Drives the real tab in a window against the demo league. Widgets are found by key, and `changes`
// counts how often the tab tells its owner that the season changed. Replies and animations need
// waiting for, so a test checks the screen only after waitFor(), settle() or one of the helpers
// below.
class RaceBuilderTabTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // File dialogs are answered from this object, so no native dialog opens. The pointer refers to
    // a member and is taken back in TearDown.
    setFileDialogsForTesting(&files);
    openWindow({1200, 1000});
  }
  void TearDown() override {
    // The order matters. Running work ends while the window still exists, then the window closes,
    // and the clock moves on so that what was timed can finish. Only then are the dialogs and the
    // demo league taken away, since a live view could still use them.
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    setFileDialogsForTesting(nullptr);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Loads the team context after signing in. The assertion inside a helper leaves only the helper,
  // so the test itself goes on after a failure here.
  void signInWithContext(const char* email) {
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  // Opens a tab and waits until it has at least one stage. Tests that expect a failed or empty
  // load must place the tab themselves, or this wait runs out. An empty id gives the tab with its
  // season picker.
  RaceBuilderTab* openTab(const QString& seasonId = {}) {
    tab = place(new RaceBuilderTab(seasonId, [this] { ++changes; }));
    EXPECT_TRUE(waitFor([&] { return !tab->isLoading() && !tab->stages().isEmpty(); }));
    settle();
    return tab;
  }
  // Waits until a layer is up and past its way in.
  bool layerShown(const QString& key) {
    const bool up = waitFor([&] { return shown(key) != nullptr; });
    // Layers slide in on the test clock, so time has to be moved by hand before they can be used.
    clock.advance(std::chrono::milliseconds(400));
    settle();
    return up;
  }
  // Compares the whole text. Where part of a message depends on data, tests use snackText() with
  // startsWith or contains instead.
  bool snackSays(const QString& text) {
    return waitFor([&] { return snackText() == text; });
  }
  // No load and no action running.
  bool idle() {
    return waitFor([&] { return !tab->isLoading() && tab->runningActions() == 0; });
  }
  // Gives an empty string when no such chip is shown, so a missing chip fails the comparison
  // instead of crashing the test.
  QString chip(const QString& key) const {
    auto* c = findShown<QorChip>(window.get(), key);
    return c ? c->label() : QString();
  }
  // Counts requests to the admin procedures and the three tables the tab reads. Other traffic,
  // such as signing in, is left out.
  int builderRequests() const {
    int n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.path.startsWith("/rest/v1/rpc/fn_admin_") || r.path == u"/rest/v1/stages" ||
          r.path == u"/rest/v1/divisions" || r.path == u"/rest/v1/seasons")
        ++n;
    return n;
  }
  // Goes through both pickers in turn, since the time picker opens only after the date is
  // confirmed. It returns once the second one is gone and its way out has run, so that the next
  // click lands on the sheet beneath.
  void pickDateTime(const QString& button, QDate date, QTime time) {
    click(button);
    ASSERT_TRUE(layerShown("qor-date-picker"));
    shown<QCalendarWidget>("qor-date-picker-month")->setSelectedDate(date);
    click("qor-date-picker-ok");
    ASSERT_TRUE(layerShown("qor-time-picker"));
    shown<QTimeEdit>("qor-time-picker-field")->setTime(time);
    click("qor-time-picker-ok");
    ASSERT_TRUE(waitFor([&] { return shown("qor-time-picker") == nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }

  ScriptedFileDialogs files;
  // Tests delete the tab and place a new one to begin afresh; after such a delete this must be set
  // again before any helper uses it.
  RaceBuilderTab* tab = nullptr;
  int changes = 0;
};

// Checks the chips on stages in different states: 3 has been raced, 7 is cancelled and 8 is still
// a draft.
TEST_F(RaceBuilderTabTest, TheAdminSeesTheSeasonsStagesWithTheirConsoleChips) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  EXPECT_EQ(tab->chosenSeasonId(), kSeason);
  ASSERT_EQ(tab->stages().size(), 8);
  EXPECT_EQ(window->findChildren<StageConsoleTile*>().size(), 8);
  EXPECT_TRUE(shown<QComboBox>("builder-season-" + kSeason));
  EXPECT_EQ(chip("console-published-" + stageId(3)), "Announced");
  EXPECT_EQ(chip("console-status-" + stageId(3)), "Completed");
  EXPECT_EQ(chip("console-status-" + stageId(7)), "Cancelled");
  EXPECT_EQ(chip("console-published-" + stageId(8)), "Draft");
  // The two parts add up to the total: 25 linked and 3 unassigned make 28. The three are the rows
  // the results test finds in the panel.
  EXPECT_EQ(textOf("console-results-" + stageId(3)), "28 results · 25 linked · 3 unassigned");
  // The cancelled stage cannot be edited, and the completed stage with results cannot be deleted.
  EXPECT_FALSE(enabled("console-edit-" + stageId(7)));
  EXPECT_FALSE(enabled("console-delete-" + stageId(3)));
  EXPECT_EQ(changes, 0);  // the first load tells nobody

  // A tab fixed to a season shows no picker and still loads it.
  delete tab;
  openTab(kSeason);
  EXPECT_EQ(allShown<QComboBox>("builder-season-" + kSeason).size(), 0);
  EXPECT_EQ(tab->stages().size(), 8);

  // Six pictures, one for each width and palette. The tab is built anew after palette and size are
  // set, so that it is laid out and coloured from the start as it would be on such a screen.
  for (const int width : {600, 900, 1400})
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      delete tab;
      window->resize(width, 1000);
      openTab();
      grabAsShown(QStringLiteral("race_builder_tab_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  // The active palette is shared by the whole process, so it is put back for the tests that
  // follow.
  QorColors::activate(QorPalette::dark());
}

// One stage goes through its whole life, and each step builds on the one before: a stage must be
// published before it can become a draft again. That is why the steps wait for idle() before the
// next click.
TEST_F(RaceBuilderTabTest, AStageIsAddedPublishedUnpublishedAndCancelled) {
  signInWithContext("admin@demo.qorvane.test");
  // On hold nobody is told of a published stage, so it can go back to a draft.
  QJsonArray settings = backend.table(QStringLiteral("league_settings"));
  // Sets the flag in each settings row and keeps the other columns. The JSON values are copies, so
  // the changed row is put back into the array and the array into the table.
  for (qsizetype i = 0; i < settings.size(); ++i) {
    QJsonObject row = settings[i].toObject();
    row.insert("seasons_on_hold", true);
    settings[i] = row;
  }
  if (settings.isEmpty()) settings.append(QJsonObject{{"id", "default"}, {"seasons_on_hold", true}});
  backend.setTable(QStringLiteral("league_settings"), settings);
  openTab();
  EXPECT_TRUE(textOf("console-banner-text").startsWith("Seasons are on hold: the stage tick"));
  click("builder-add");
  ASSERT_TRUE(layerShown("stage-editor"));
  // The name holds markup on purpose. It must be stored and shown letter for letter, and the
  // delete question further down checks that it is not rendered as italics.
  type("stage-name", "Harbour <i>Loop</i>");
  click("stage-save");
  settle();
  // Saving without a date is stopped in the sheet. Only one save request is counted at the end of
  // this part, so this click sent nothing.
  EXPECT_EQ(textOf("stage-editor-error"), "Race date is required");
  const QDate day = clock.nowDateTime().toLocalTime().date().addDays(20);
  pickDateTime("race-date-btn", day, QTime(19, 30));
  // The deadline is filled in from the race date: the day before, at the same time, so a race on
  // the 21st at 19:30 gets the 20th at 19:30. The C locale keeps day and month names in English.
  EXPECT_EQ(textOf("deadline-btn-text"),
            "Lineup deadline: " + QLocale::c().toString(QDateTime(day.addDays(-1), QTime(19, 30)),
                                                         QStringLiteral("ddd d MMM yyyy · HH:mm")));
  click("stage-save");
  // The sheet is held while it saves: Escape does not take it away.
  ASSERT_TRUE(topLayer()->isHeld());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(topLayer(), &escape);
  EXPECT_FALSE(topLayer()->isClosing());
  ASSERT_TRUE(snackSays("Stage added"));
  ASSERT_TRUE(waitFor([&] { return tab->stages().size() == 9 && !tab->isLoading(); }));
  EXPECT_EQ(rpcRequests("fn_admin_save_stage").size(), 1);
  EXPECT_EQ(changes, 1);
  const BuilderStage added = tab->stages().last();
  EXPECT_EQ(added.name, "Harbour <i>Loop</i>");
  // No division was chosen in the sheet, so both mappings come from what the editor fills in by
  // itself.
  EXPECT_EQ(added.mappings.size(), 2);
  settle();

  click("console-publish-" + added.id);
  EXPECT_TRUE(enabled("console-edit-" + added.id)) << "not held while the publish runs";
  EXPECT_TRUE(enabled("console-publish-" + added.id));
  // Only the start is compared, since the rest of the message tells how the publish went.
  ASSERT_TRUE(waitFor([&] { return snackText().startsWith("Stage 9: "); }));
  ASSERT_TRUE(idle());
  // "Published" and not "Announced": with the seasons on hold nobody was told. This is also what
  // lets the stage go back to a draft below.
  EXPECT_EQ(chip("console-published-" + added.id), "Published");
  EXPECT_TRUE(enabled("console-edit-" + added.id));

  click("console-unpublish-" + added.id);
  ASSERT_TRUE(layerShown("unpublish-stage-dialog"));
  click("unpublish-confirm");
  ASSERT_TRUE(snackSays("Stage 9 is a draft again"));
  ASSERT_TRUE(idle());
  EXPECT_EQ(chip("console-published-" + added.id), "Draft");

  click("console-cancel-" + added.id);
  ASSERT_TRUE(layerShown("cancel-stage-dialog"));
  ASSERT_TRUE(shown("cancel-reason"));
  EXPECT_EQ(shown("cancel-reason")->window()->focusWidget(), shown("cancel-reason")) << "the dialog opens in its reason";
  // Blanks alone are no reason, so the confirm button stays off. A real reason is sent without the
  // blanks around it, as the request below shows.
  type("cancel-reason", "   ");
  settle();
  EXPECT_FALSE(enabled("cancel-confirm"));
  type("cancel-reason", "  Flooded roads ");
  settle();
  click("cancel-confirm");
  ASSERT_TRUE(snackSays("Stage 9 cancelled"));
  ASSERT_TRUE(idle());
  EXPECT_EQ(textOf("console-cancelled-" + added.id), "Cancelled: Flooded roads");
  const QList<FakeRequest> cancels = rpcRequests("fn_admin_cancel_stage");
  ASSERT_EQ(cancels.size(), 1);
  EXPECT_EQ(cancels[0].json().toObject().value("p_reason").toString(), "Flooded roads");

  // Dismissing the delete question deletes nothing; its "Delete" does.
  click("console-delete-" + added.id);
  ASSERT_TRUE(layerShown("delete-stage-dialog"));
  EXPECT_EQ(textOf("delete-stage-dialog-text"), "Delete stage 9 \"Harbour <i>Loop</i>\" and its league races?");
  click("delete-keep");
  ASSERT_TRUE(idle());
  EXPECT_EQ(rpcRequests("fn_admin_delete_stage").size(), 0);
  click("console-delete-" + added.id);
  ASSERT_TRUE(layerShown("delete-stage-dialog"));
  click("delete-confirm");
  ASSERT_TRUE(snackSays("Stage deleted"));
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->stages().size() == 8; }));
  // One for each action that changed the season: add, publish, unpublish, cancel and delete. The
  // refused save and the dismissed question add nothing.
  EXPECT_EQ(changes, 5);
}

// The save belongs to the tab and not to the sheet, so it must finish, tell the user and reload
// the list even when the sheet is already gone.
TEST_F(RaceBuilderTabTest, AStageSavedAfterItsSheetWentIsToldAndShownOnce) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  click("builder-add");
  ASSERT_TRUE(layerShown("stage-editor"));
  type("stage-name", "Late answer");
  pickDateTime("race-date-btn", clock.nowDateTime().toLocalTime().date().addDays(12), QTime(20, 0));
  // Holds back the next reply of this procedure. The request has reached the backend, but the tab
  // has no answer until releaseStalled().
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_save_stage"), 1);
  click("stage-save");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The button is off while the save is on its way, so a second click cannot add the stage twice.
  EXPECT_FALSE(enabled("stage-save"));
  topLayer()->close();  // the window takes the sheet away while the save is on its way
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_FALSE(shown("stage-editor"));
  backend.releaseStalled();
  ASSERT_TRUE(snackSays("Stage added"));
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->stages().size() == 9; }));
  EXPECT_EQ(rpcRequests("fn_admin_save_stage").size(), 1);
  EXPECT_EQ(tab->stages().last().name, "Late answer");
}

// Follows results from the file to a rider: upload, the unlinked rows that come of it, then one
// link to a rider who already has a Zwift id and one to a rider without.
TEST_F(RaceBuilderTabTest, ResultsAreUploadedAndAnUnlinkedRowIsLinked) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  click("console-results-btn-" + stageId(3));
  ASSERT_TRUE(layerShown("results-panel"));
  ASSERT_TRUE(waitFor([&] { return shown("results-unlinked-loading") == nullptr; }));
  // Three rows; the one without a Zwift id offers no link.
  EXPECT_EQ(textOf("unlinked-text-0-5550101"), "14. J. Okafor · Zwift 5550101 · A");
  EXPECT_TRUE(shown("unlinked-1-none"));
  EXPECT_FALSE(shown("link-1-none"));

  // The sample is found relative to the demo league's seed file, so the test does not depend on
  // the directory it is run from.
  const QString sample = QFileInfo(fakeDemoLeagueSeedPath())
                             .dir()
                             .filePath(QStringLiteral("../../../tools/demo_league/results/stage3_continental.json"));
  // The answer must be queued before the click, because the upload button asks for a file at once.
  files.enqueue(sample);
  const QString division2 = QStringLiteral("20000000-0000-4000-8000-000000000002");
  click("results-upload-" + division2);
  ASSERT_TRUE(waitFor([&] { return textOf("results-message").startsWith("4 results uploaded"); }));
  EXPECT_EQ(textOf("results-message"),
            "4 results uploaded (category B) · 2 new, 0 updated · 0 linked, 2 unassigned · 2 skipped (no valid or a "
            "repeated Zwift id). They are scored on the next stage tick.");
  auto* panel = shown<ResultsPanelSheet>("results-panel");
  ASSERT_TRUE(panel);
  // Three rows were unlinked before and the file adds two new ones, neither linked, which makes
  // five.
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy() && panel->unlinked().size() == 5; }));

  // The rows are read again in finish order: J. Okafor's row has a new place.
  QString okafor;
  for (qsizetype i = 0; i < panel->unlinked().size(); ++i)
    if (panel->unlinked()[i].riderName == u"J. Okafor") okafor = panel->unlinked()[i].rowKey(i);
  ASSERT_FALSE(okafor.isEmpty());
  // A rider with another Zwift id is told so in the list; picking one links at
  // once (no question after the pick): the rider gets the row's Zwift id.
  QString other;
  qint64 otherId = 0;
  // Takes the first row that is not J. Okafor's and has a Zwift id. The id is kept, because the
  // message after linking must name it.
  for (qsizetype i = 0; i < panel->unlinked().size(); ++i)
    if (panel->unlinked()[i].riderName != u"J. Okafor" && panel->unlinked()[i].zwiftId) {
      other = panel->unlinked()[i].rowKey(i);
      otherId = *panel->unlinked()[i].zwiftId;
      break;
    }
  ASSERT_FALSE(other.isEmpty());
  click("link-" + other);
  ASSERT_TRUE(layerShown("link-rider-dialog"));
  type("link-search", "Mara");
  click("link-search-go");
  const QString mara = QStringLiteral("link-pick-60000000-0000-4000-8000-000000000001");
  ASSERT_TRUE(waitFor([&] { return shown(mara) != nullptr; }));
  // The note warns before the pick: the new id replaces the old one, and results held under the
  // old one lose their link.
  EXPECT_EQ(textsOf("link-pick-note"), (QStringList{"Replaces Zwift id 4012345 (their results for it are unlinked)"}));
  click(mara);
  const QString maraSaid = QStringLiteral("Mara Lind now has Zwift id %1: ").arg(otherId);
  ASSERT_TRUE(waitFor([&] { return textOf("results-message").startsWith(maraSaid); })) << textOf("results-message").toStdString();
  // Expects nothing to appear, so this waits the full time before it passes. It runs after the
  // success message, when a question would have come too late anyway.
  EXPECT_FALSE(layerShown("link-replace-confirm"));
  EXPECT_EQ(rpcRequests("fn_admin_set_rider_zwift_id").size(), 1);
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy(); }));
  settle();
  // Taken after the reload that follows the first link, so that the second link can be checked as
  // exactly one row fewer.
  const qsizetype left = panel->unlinked().size();
  for (qsizetype i = 0; i < panel->unlinked().size(); ++i)
    if (panel->unlinked()[i].riderName == u"J. Okafor") okafor = panel->unlinked()[i].rowKey(i);

  click("link-" + okafor);
  ASSERT_TRUE(layerShown("link-rider-dialog"));
  type("link-search", "Elin");
  click("link-search-go");
  const QString elin = QStringLiteral("link-pick-50000000-0000-4000-8000-000000000004");  // no Zwift id yet
  ASSERT_TRUE(waitFor([&] { return shown(elin) != nullptr; }));
  click(elin);
  ASSERT_TRUE(waitFor([&] { return textOf("results-message").startsWith("Elin Novak now has Zwift id 5550101: "); }));
  EXPECT_EQ(rpcRequests("fn_admin_link_past_results").size(), 2);
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy() && panel->unlinked().size() == left - 1; }));
  settle();
  for (const int width : {600, 900, 1400})
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      // Unlike the pictures of the tab, the open panel is kept here: it must follow a new palette
      // and a new width while it is on screen.
      window->resize(width, 1000);
      settle();
      grabAsShown(QStringLiteral("race_builder_results_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  QorColors::activate(QorPalette::dark());

  // Closing the panel after a change reloads the season.
  const int before = changes;
  topLayer()->close();
  ASSERT_TRUE(waitFor([&] { return changes == before + 1; }));
}

// The button first asks the backend for a trial run and shows the confirmation from its answer.
// Only the confirmation sends the real publish, hence one request before it and two after.
TEST_F(RaceBuilderTabTest, TheCalendarIsPublishedAfterItsTrialAndConfirmation) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  click("publish-calendar");
  ASSERT_TRUE(layerShown("publish-calendar-confirm"));
  EXPECT_EQ(rpcRequests("fn_admin_publish_calendar").size(), 1);
  // Stages are listed by number from index 0, so index 7 is stage 8, the league's draft. It must
  // still be a draft after the trial.
  EXPECT_TRUE(tab->stages()[7].isDraft());
  click("publish-calendar-go");
  ASSERT_TRUE(waitFor([&] { return snackText().startsWith("1 stage published"); }));
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && !tab->stages()[7].isDraft(); }));
  EXPECT_EQ(rpcRequests("fn_admin_publish_calendar").size(), 2);
  EXPECT_EQ(chip("console-published-" + stageId(8)), "Announced");
}

TEST_F(RaceBuilderTabTest, AFailedSeasonListStaysUntilTheViewStartsAgainAndTheScheduleAndTickStayEnabled) {
  signInWithContext("admin@demo.qorvane.test");
  // The last argument limits the fault to one request, so the second tab below loads without
  // clearing anything.
  backend.failWith(QStringLiteral("/rest/v1/seasons"), 400, R"({"code":"P0001","message":"boom"})", 1);
  // openTab() is of no use here, as it waits for stages that never come.
  tab = place(new RaceBuilderTab(QString(), [this] { ++changes; }));
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->seasonsFailed(); }));
  settle();
  EXPECT_EQ(textOf("builder-error-text"), "Boom");
  // The error offers no retry; a new tab is what loads the list again. Until then the actions that
  // need a season are off, while the tick, which runs for no particular season, stays on.
  EXPECT_FALSE(shown("load-error-retry"));
  EXPECT_FALSE(enabled("builder-add"));
  EXPECT_FALSE(enabled("builder-shift"));
  EXPECT_TRUE(enabled("builder-tick"));
  EXPECT_FALSE(enabled("publish-calendar"));
  EXPECT_TRUE(tab->stages().isEmpty());
  delete tab;
  tab = place(new RaceBuilderTab(QString(), [this] { ++changes; }));
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->stages().size() == 8; }));
  settle();
  EXPECT_TRUE(enabled("builder-add"));

  // The schedule moves from the first future stage without results; the same day sends nothing.
  BuilderStage anchor;
  // Works out the same stage the tab should pick: the earliest one still ahead without results. A
  // stage that has results, has no date or lies in the past is passed over.
  for (const BuilderStage& st : tab->stages())
    if (st.resultCount == 0 && st.raceDate && *st.raceDate > clock.nowDateTime() &&
        (!anchor.raceDate || *st.raceDate < *anchor.raceDate))
      anchor = st;
  ASSERT_TRUE(anchor.raceDate);
  const QDate from = anchor.raceDate->toLocalTime().date();
  click("builder-shift");
  ASSERT_TRUE(layerShown("qor-date-picker"));
  EXPECT_EQ(textOf("qor-date-picker-help"), QStringLiteral("Move stage %1 to\u2026").arg(anchor.stageNumber));
  // The picker opens on the stage's present date, so confirming it unchanged is a shift of 0 days
  // and must send no request.
  click("qor-date-picker-ok");
  settle();
  EXPECT_EQ(rpcRequests("fn_admin_shift_schedule").size(), 0);
  ASSERT_TRUE(waitFor([&] { return enabled("builder-shift"); }));
  click("builder-shift");
  ASSERT_TRUE(layerShown("qor-date-picker"));
  shown<QCalendarWidget>("qor-date-picker-month")->setSelectedDate(from.addDays(-1));
  click("qor-date-picker-ok");
  // The message says "day" for a single day, while the parameter checked below keeps its plural,
  // "-1 days".
  ASSERT_TRUE(waitFor([&] { return snackText().contains(" moved by -1 day"); }));
  EXPECT_FALSE(snackText().endsWith("days"));
  EXPECT_FALSE(snackIsFailure());
  const QList<FakeRequest> shifts = rpcRequests("fn_admin_shift_schedule");
  ASSERT_EQ(shifts.size(), 1);
  EXPECT_EQ(shifts[0].json().toObject().value("p_by").toString(), "-1 days");
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && enabled("builder-shift"); }));

  // The tick stays enabled while it runs, and so does the shift.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_run_stage_tick"), 1);
  click("builder-tick");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_TRUE(enabled("builder-tick")) << "always enabled";
  EXPECT_TRUE(enabled("builder-shift"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->runningActions() == 0; }));
  EXPECT_EQ(rpcRequests("fn_admin_run_stage_tick").size(), 1);
  EXPECT_FALSE(snackText().isEmpty());
  EXPECT_EQ(changes, 2);  // the shift and the tick reloaded; the first loads told nobody

  // A tick the league refuses is told on the error bar.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_admin_run_stage_tick"), 500, R"({"message":"boom"})", 1);
  // The failed run must leave the button usable. Two requests in all show that the refused tick is
  // not tried again by itself.
  click("builder-tick");
  ASSERT_TRUE(waitFor([&] { return enabled("builder-tick") && snackIsFailure(); }));
  EXPECT_EQ(rpcRequests("fn_admin_run_stage_tick").size(), 2);
}

// Two loads overlap and the older one ends last. Its stages must be dropped, or the list would
// show season 4 under a picker that says season 3.
TEST_F(RaceBuilderTabTest, TheLastPickedSeasonWinsWhicheverLoadEndsLast) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  const QString other = QStringLiteral("10000000-0000-4000-8000-000000000001");
  // Season 4 reloads and its stages stall; season 3 is picked meanwhile and answers first.
  backend.stallReplies(QStringLiteral("/rest/v1/stages"), 1);
  // Started without waiting for it, because its reply is held back and an await here would never
  // return.
  startDetached(RaceBuilderTab::loadSeason(tab));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  tab->chooseSeason(other);
  // The first load is still waiting for its reply at this point, so isLoading() must speak for the
  // latest load alone.
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading(); }));
  const QList<BuilderStage> picked = tab->stages();
  // Now the outdated reply arrives. The clock and settle() give it time to do harm before the list
  // is compared with the copy taken above.
  backend.releaseStalled();
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(tab->chosenSeasonId(), other);
  EXPECT_EQ(tab->stages(), picked);
  for (const BuilderStage& st : tab->stages()) EXPECT_EQ(st.seasonId, other);
  EXPECT_TRUE(shown<QComboBox>("builder-season-" + other));
}

// The season builder knows the race builder only through a set of hooks. This checks that
// installing the feature fills them, and that each one works when called from outside.
TEST_F(RaceBuilderTabTest, TheSeasonBuilderGetsTheStageListTheButtonAndThePublish) {
  signInWithContext("admin@demo.qorvane.test");
  FeatureRegistry registry;
  installRaceBuilderFeature(registry);
  // A reference to the one shared set of hooks, not a copy. Assigning to it at the end therefore
  // clears it for the whole process.
  SeasonBuilderRaceHooks& hooks = seasonBuilderRaceHooks();
  ASSERT_TRUE(hooks.stagesStep && hooks.publishButton && hooks.publishCalendar);
  // The hook hands out a plain QWidget, so the cast below is what proves that the step is the race
  // builder's tab.
  QWidget* step = hooks.stagesStep(kSeason, [this] { ++changes; }, nullptr);
  tab = place(qobject_cast<RaceBuilderTab*>(step));
  ASSERT_TRUE(tab);
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->stages().size() == 8; }));
  int told = 0;
  QWidget* button = place(hooks.publishButton(kSeason, [&told] { ++told; }, nullptr));
  EXPECT_TRUE(qobject_cast<PublishCalendarButton*>(button));

  // On a trial run, ok means that the calendar could be published, and the list of what is missing
  // is empty.
  const CalendarPublishOutcome trial = await(hooks.publishCalendar(kSeason, true));
  EXPECT_TRUE(trial.ok);
  EXPECT_TRUE(trial.notReadyText.isEmpty());
  // A stage that lost its race date keeps the calendar back, and the outcome says which.
  QJsonArray stages = backend.table(QStringLiteral("stages"));
  for (qsizetype i = 0; i < stages.size(); ++i) {
    QJsonObject row = stages[i].toObject();
    if (row.value("id").toString() != stageId(8)) continue;
    row.insert("race_date", QJsonValue());
    stages[i] = row;
  }
  backend.setTable(QStringLiteral("stages"), stages);
  const CalendarPublishOutcome refused = await(hooks.publishCalendar(kSeason, true));
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.notReadyText.startsWith("Stage 8: ")) << refused.notReadyText.toStdString();
  // The callback belongs to the button, which was never clicked. Publishing through the hook does
  // not call it.
  EXPECT_EQ(told, 0);
  // The button's callback refers to the local counter `told`, so the button must not outlive this
  // test body.
  delete button;
  hooks = SeasonBuilderRaceHooks{};  // other tests meet the hooks as the module leaves them unset
}

// The hub lets only league admins in; the tab itself has no gate of its own.
TEST_F(RaceBuilderTabTest, TheTabHasNoAdminGateOfItsOwn) {
  signInWithContext("manager@demo.qorvane.test");
  // Signing in may have sent requests of its own, so only what comes after this count is put down
  // to the tab.
  const int before = builderRequests();
  // Placed directly, because openTab() also waits for stages and this test makes no claim about
  // what a manager gets to see. The change callback is optional and left out.
  tab = place(new RaceBuilderTab(QString()));
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading(); }));
  settle();
  EXPECT_FALSE(shown("race-builder-admin-only"));
  EXPECT_TRUE(shown("builder-tick"));
  EXPECT_TRUE(shown("publish-calendar"));
  EXPECT_GT(builderRequests(), before) << "it reads the season list";
}

}  // namespace
}  // namespace qor::test
