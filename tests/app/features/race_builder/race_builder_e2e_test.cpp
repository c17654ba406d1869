// The race builder end to end, as the demo league's admin meets it in the
// admin console's Seasons section ("/admin?tab=race-builder") through the app's router and the
// features' own registrations, against the local backend: a stage edited
// and saved, a stage added, published and taken back to a draft, a results
// file uploaded and an unlinked result linked to a rider, a weekday event
// added and a race settled; and a manager, who is refused and sends
// nothing.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/core/widgets/qor_chip.h"
#include "app/features/race_builder/views/race_builder_hub.h"
#include "app/features/race_builder/views/race_builder_tab.h"
#include "app/features/race_builder/views/results_panel_sheet.h"
#include "app/features/race_builder/views/weekday_races_tab.h"
#include "app/features/season_admin/season_admin_api.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>

namespace qor {
// These four are declared by hand, so their signatures must match the definitions in the features;
// a changed parameter would only show up when linking.
void installRaceBuilderFeature(FeatureRegistry& registry);
void installSeasonAdminFeature(FeatureRegistry& registry);
void installAdminFeature(FeatureRegistry& registry);
void installAdminConsoleFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

using namespace std::chrono_literals;

const QString kSeason = QStringLiteral("10000000-0000-4000-8000-000000000002");     // Season 4, in play
const QString kPreSeason = QStringLiteral("10000000-0000-4000-8000-000000000005");  // Season 5, being built
// The rider who receives an unlinked result below. The seed must leave this rider without a Zwift
// id for that test to hold.
const QString kElin = QStringLiteral("50000000-0000-4000-8000-000000000004");

QString stageId(int n) { return QStringLiteral("40000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

// SetUp loads the demo league, registers the features and opens a window, but shows no page. A
// test then calls signInWithContext(), openPage() and stageList() in that order, works the widgets
// by key, and compares what is on screen with the rows and requests the local backend holds.
class RaceBuilderE2eTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // The app keeps a pointer to this fixture's member, so TearDown has to take it out again
    // before the fixture is gone.
    setFileDialogsForTesting(&files);
    // The registry is shared by the whole process, so it is emptied before this test's features go
    // in and again in TearDown.
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installSeasonAdminFeature(FeatureRegistry::instance());
    installRaceBuilderFeature(FeatureRegistry::instance());
    installAdminFeature(FeatureRegistry::instance());
    installAdminConsoleFeature(FeatureRegistry::instance());
    openWindow({1280, 1000});
  }
  void TearDown() override {
    // Replies still held back are let go first, so the code waiting for them can finish while the
    // window and the backend are there.
    backend.releaseStalled();
    settle();
    closeWindow();
    // Timers may still be running once the window has closed. They get a second of test time to
    // run out before the router, the registry and the hooks are taken away.
    clock.advance(1s);
    settle();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    // The hooks are one shared value, so they are put back to an empty set rather than left for
    // the next test.
    seasonBuilderRaceHooks() = SeasonBuilderRaceHooks{};
    setFileDialogsForTesting(nullptr);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  void signInWithContext(const char* email) {
    signInAs(email);
    // The context belongs to the account that is signed in, so it is loaded after the sign-in. A
    // failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  // The console's race builder as the router shows it; waits for the hub to have settled (none for who may not
  // enter the console).
  void openPage(bool console = true) {
    // Puts the app router in place, so it has to come before the calls to appRouter() below and
    // after the sign-in.
    useSignedInAppRouter(QStringLiteral("/admin?tab=race-builder"));
    // The window is the view's parent, and so Qt deletes the view along with it.
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == u"/admin?tab=race-builder"; }))
        << appRouter().currentLocation().toStdString();
    if (console) {
      ASSERT_TRUE(waitFor([&] { return hub() != nullptr; }));
    }
  }
  // Only a visible hub counts; one that is still in the widget tree but hidden is passed over.
  // Null means that no hub is on screen.
  RaceBuilderHub* hub() const {
    for (auto* h : window->findChildren<RaceBuilderHub*>())
      if (h->isVisible()) return h;
    return nullptr;
  }
  // The stage list of the chosen season, once it has loaded.
  RaceBuilderTab* stageList(const QString& seasonId) {
    RaceBuilderTab* tab = nullptr;
    const bool ready = waitFor([&] {
      // Looked up afresh on every try, since the hub or its tab may not exist yet when the wait
      // begins. The season id is compared as well, so a finished list of the season chosen before
      // is not taken for the new one.
      tab = hub() ? hub()->leagueTab() : nullptr;
      return tab && tab->chosenSeasonId() == seasonId && !tab->isLoading();
    });
    // A timeout is noted here and null is returned, so callers check the pointer before they use
    // it.
    EXPECT_TRUE(ready) << seasonId.toStdString();
    settle();
    return ready ? tab : nullptr;
  }
  bool layerShown(const QString& key) {
    // The answer is fixed here; the clock step that follows only lets the layer's timed work
    // finish, so the next click meets a layer at rest.
    const bool up = waitFor([&] { return shown(key) != nullptr; });
    clock.advance(400ms);
    settle();
    return up;
  }
  bool layerGone(const QString& key) {
    // The mirror of layerShown(): the key has to be gone first, then the time passes, so nothing
    // of the old layer is in the way of the next step.
    const bool gone = waitFor([&] { return shown(key) == nullptr; });
    clock.advance(400ms);
    settle();
    return gone;
  }
  QString chip(const QString& key) const {
    // A missing chip gives an empty string, so a comparison with a label fails instead of
    // crashing.
    auto* c = findShown<QorChip>(window.get(), key);
    return c ? c->label() : QString();
  }
  // Several chips can share one key, as the division mappings of a stage do, so this collects each
  // label in the order the chips are found.
  QStringList chips(const QString& key) const {
    QStringList out;
    for (auto* c : allShown<QorChip>(key)) out << c->label();
    return out;
  }
  // The date and the time are two dialogs in a row: accepting the date is what brings up the time
  // picker. The helper returns once the second one is gone, so the editor beneath can be clicked
  // again.
  void pickStageStart(QDate date, QTime time) {
    click("race-date-btn");
    // The ASSERT matters, because the next line uses the calendar without checking that it was
    // found.
    ASSERT_TRUE(layerShown("qor-date-picker"));
    shown<QCalendarWidget>("qor-date-picker-month")->setSelectedDate(date);
    click("qor-date-picker-ok");
    ASSERT_TRUE(layerShown("qor-time-picker"));
    shown<QTimeEdit>("qor-time-picker-field")->setTime(time);
    click("qor-time-picker-ok");
    ASSERT_TRUE(layerGone("qor-time-picker"));
  }
  // The same two steps for the weekday editor, but it waits for the calendar and the time field
  // themselves instead of the dialogs around them.
  void pickWeekdayStart(QDate date, QTime time) {
    click("wk-date-btn");
    ASSERT_TRUE(layerShown("qor-date-picker-month"));
    shown<QCalendarWidget>("qor-date-picker-month")->setSelectedDate(date);
    click("qor-date-picker-ok");
    ASSERT_TRUE(layerShown("qor-time-picker-field"));
    shown<QTimeEdit>("qor-time-picker-field")->setTime(time);
    click("qor-time-picker-ok");
    ASSERT_TRUE(layerGone("qor-time-picker"));
  }
  // The backend's rows of a table whose `key` column holds `value`.
  QList<QJsonObject> rows(const char* table, const char* key, const QString& value) const {
    QList<QJsonObject> out;
    // Compares text only: a number or a null reads as an empty string here, so this finds rows by
    // ids and names but not by a numeric column such as zwift_id.
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table)))
      if (v.toObject().value(QLatin1String(key)).toString() == value) out << v.toObject();
    return out;
  }
  QJsonObject row(const char* table, const QString& id) const {
    const QList<QJsonObject> found = rows(table, "id", id);
    // With no such row the object is empty, and its fields are undefined, not null. A check that a
    // field is null therefore also fails when the row itself is missing.
    return found.isEmpty() ? QJsonObject() : found.first();
  }
  // What reached the race builder's and the weekday races' tables and
  // procedures. The shell around every page reads the season's stages for
  // its progress line; only the builder reads them with their divisions.
  qsizetype builderRequests() const {
    // Matched as beginnings of the path, so "/rest/v1/rpc/fn_admin" covers both
    // fn_admin_save_stage and fn_admin_save_weekday_event.
    static const QStringList prefixes{"/rest/v1/seasons",      "/rest/v1/divisions",
                                      "/rest/v1/races",        "/rest/v1/race_entries",
                                      "/rest/v1/stage_divisions", "/rest/v1/rpc/fn_admin",
                                      "/rest/v1/rpc/fn_season", "/rest/v1/rpc/fn_race_entry_counts",
                                      "/rest/v1/rpc/settle_race_prize_pool"};
    qsizetype n = 0;
    for (const FakeRequest& r : backend.requests()) {
      // The stages table needs the second condition: a plain read of it, without stage_divisions
      // in its select, does not count.
      bool builder = r.path == u"/rest/v1/stages" && r.query.queryItemValue("select").contains(u"stage_divisions");
      for (const QString& prefix : prefixes) builder = builder || r.path.startsWith(prefix);
      // Adds one for a request however many of the conditions it meets.
      n += builder ? 1 : 0;
    }
    return n;
  }
  // Starts from the seed file's folder and not from the working directory, so the file is found
  // wherever the test is run from.
  QString resultsFile() const {
    return QFileInfo(fakeDemoLeagueSeedPath())
        .dir()
        .filePath(QStringLiteral("../../../tools/demo_league/results/stage3_continental.json"));
  }

  // Answers the app's file dialogs with the paths queued in it and keeps a record of what was
  // asked for.
  ScriptedFileDialogs files;
};

TEST_F(RaceBuilderE2eTest, TheAdminEditsAStageThenAddsPublishesAndUnpublishesOneForTheNextSeason) {
  signInWithContext("admin@demo.qorvane.test");
  // Signing in may send requests that match too, so the count is taken here and subtracted below.
  const qsizetype signedIn = builderRequests();
  openPage();
  ASSERT_TRUE(hub()->isOpen());
  EXPECT_FALSE(shown("race-builder-admin-only"));
  RaceBuilderTab* tab = stageList(kSeason);
  ASSERT_TRUE(tab);
  EXPECT_GE(builderRequests() - signedIn, 4) << "the seasons, divisions, stages and console are the builder's";
  ASSERT_EQ(tab->stages().size(), 8);

  // Stage 2 raced with both divisions under their ZwiftPower categories.
  const QString stage2 = stageId(2);
  EXPECT_EQ(chips("console-mapping-" + stage2), (QStringList{"World Tour = A", "Pro Tour = B"}));
  // Kept from before the edit, to be compared field by field with the row after the save.
  const QJsonObject stage2Before = row("stages", stage2);
  click("console-edit-" + stage2);
  ASSERT_TRUE(layerShown("stage-editor"));
  EXPECT_EQ(textOf("stage-editor-title"), "Edit stage 2");
  // The editor must open with the stored values, since saving sends the form back: a field that
  // opened empty could wipe what the stage had.
  EXPECT_EQ(shown<QLineEdit>("div-cat-20000000-0000-4000-8000-000000000001")->text(), "A");
  EXPECT_EQ(shown<QLineEdit>("div-cat-20000000-0000-4000-8000-000000000002")->text(), "B");
  EXPECT_EQ(shown<QComboBox>("stage-type")->currentData().toString(), "hilly");
  type("stage-description", "Two laps of the Worlds circuit; the Libby climb decides it.");
  click("stage-save");
  // The notice is the sign that the save went through. If it never comes, the error shown in the
  // editor goes into the failure message.
  ASSERT_TRUE(waitFor([&] { return snackText() == "Stage saved"; })) << textOf("stage-editor-error").toStdString();
  ASSERT_TRUE(layerGone("stage-editor"));
  // The save makes the list load again, so the tab is fetched once more after that has finished.
  tab = stageList(kSeason);
  ASSERT_TRUE(tab);
  // The description changed and nothing else did.
  const QJsonObject stage2After = row("stages", stage2);
  EXPECT_EQ(stage2After.value("description").toString(), "Two laps of the Worlds circuit; the Libby climb decides it.");
  // The fields are compared as stored. The race date is left out of this list and compared on its
  // own below.
  for (const char* kept : {"name", "stage_type", "stage_number", "world", "route_name", "distance_km", "elevation_m",
                           "lineup_deadline", "published_at", "status"})
    EXPECT_EQ(stage2After.value(QLatin1String(kept)), stage2Before.value(QLatin1String(kept))) << kept;
  // Compared as moments, not as text: the same instant can be written in more than one way, as in
  // 18:00Z and 20:00+02:00.
  EXPECT_EQ(QDateTime::fromString(stage2After.value("race_date").toString(), Qt::ISODate),
            QDateTime::fromString(stage2Before.value("race_date").toString(), Qt::ISODate));
  QStringList categories;
  for (const QJsonObject& m : rows("stage_divisions", "stage_id", stage2)) categories << m.value("zp_category").toString();
  // Sorted because the order of the rows in the table is not part of what is checked.
  categories.sort();
  EXPECT_EQ(categories, (QStringList{"A", "B"}));
  EXPECT_EQ(rpcRequests("fn_admin_save_stage").size(), 1);
  EXPECT_EQ(chips("console-mapping-" + stage2), (QStringList{"World Tour = A", "Pro Tour = B"}));

  // The next season is being built: its stages wait to be announced until it opens.
  auto* picker = shown<QComboBox>("builder-season-" + kSeason);
  ASSERT_TRUE(picker);
  // Chosen by the id stored with the entry, not by its label or place. An id that is not in the
  // list gives index -1, and the wait for the new season then fails.
  picker->setCurrentIndex(picker->findData(kPreSeason));
  tab = stageList(kPreSeason);
  ASSERT_TRUE(tab);
  EXPECT_EQ(hub()->chosenSeasonId(), kPreSeason);
  // The new stage is expected to take the next number, so before + 1 serves both as the new count
  // and as the stage number in the notices below.
  const qsizetype before = tab->stages().size();
  click("builder-add");
  ASSERT_TRUE(layerShown("stage-editor"));
  EXPECT_EQ(textOf("stage-editor-title"), "New stage");
  type("stage-name", "Harbour Loop");
  // Counted from the test clock, so it lies ahead of what the app takes for today whatever the
  // real date is. It is a local date, as the pickers work in local time.
  const QDate raceDay = clock.nowDateTime().toLocalTime().date().addDays(107);
  pickStageStart(raceDay, QTime(19, 30));
  click("stage-save");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Stage added"; })) << textOf("stage-editor-error").toStdString();
  ASSERT_TRUE(layerGone("stage-editor"));
  // Not loading is no proof by itself, since it also holds before the reload has begun. The larger
  // count shows that the reload has been and gone.
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->stages().size() == before + 1; }));
  settle();
  // Found by name, because the id is not known before the stage is saved.
  const QList<QJsonObject> added = rows("stages", "name", "Harbour Loop");
  ASSERT_EQ(added.size(), 1) << "the stage is added once";
  const QString id = added.first().value("id").toString();
  EXPECT_EQ(added.first().value("season_id").toString(), kPreSeason);
  // A null published_at is what makes a stage a draft; the rest of this test follows that field.
  EXPECT_TRUE(added.first().value("published_at").isNull());
  // What was picked as 19:30 local time must be stored as that same moment, whichever offset the
  // backend writes it with.
  EXPECT_EQ(QDateTime::fromString(added.first().value("race_date").toString(), Qt::ISODate),
            QDateTime(raceDay, QTime(19, 30), Qt::LocalTime));
  QStringList mapped;
  for (const QJsonObject& m : rows("stage_divisions", "stage_id", id))
    mapped << m.value("division_id").toString() + " " + m.value("zp_category").toString();
  mapped.sort();
  EXPECT_EQ(mapped, (QStringList{"20000000-0000-4000-8000-000000000005 A", "20000000-0000-4000-8000-000000000006 B"}))
      << "the next season's own divisions, under their tiers' categories";
  EXPECT_EQ(chip("console-published-" + id), "Draft");

  click("console-publish-" + id);
  // Checked straight after the click, with no waiting in between, so the publish has not been
  // given time to finish.
  EXPECT_TRUE(enabled("console-edit-" + id)) << "not held while the publish runs";
  // Waits only for the start of the text, and the next line compares it whole. A wrong ending is
  // then reported with the text that was shown, not as a timeout.
  ASSERT_TRUE(waitFor([&] { return snackText().startsWith(QStringLiteral("Stage %1: ").arg(before + 1)); }));
  EXPECT_EQ(snackText(), QStringLiteral("Stage %1: Published · riders are told when the season opens").arg(before + 1));
  // The row's action and the reload it leads to must both be over before the next button is
  // pressed.
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->runningActions() == 0; }));
  settle();
  // Published and announced are separate: the stage has its publishing time although no notice has
  // been written.
  EXPECT_FALSE(row("stages", id).value("published_at").isNull());
  EXPECT_TRUE(rows("stage_notices", "stage_id", id).isEmpty()) << "nobody is told before the season opens";
  EXPECT_EQ(chip("console-published-" + id), "Published");

  click("console-unpublish-" + id);
  // Taking a stage back asks first, unlike publishing it, so the change needs this second click.
  ASSERT_TRUE(layerShown("unpublish-stage-dialog"));
  click("unpublish-confirm");
  ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Stage %1 is a draft again").arg(before + 1); }))
      << snackText().toStdString();
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->runningActions() == 0; }));
  settle();
  EXPECT_TRUE(row("stages", id).value("published_at").isNull());
  EXPECT_EQ(chip("console-published-" + id), "Draft");
  // Publishing and unpublishing changed the one row and left no copy behind.
  EXPECT_EQ(rows("stages", "name", "Harbour Loop").size(), 1);
}

TEST_F(RaceBuilderE2eTest, TheAdminUploadsStageThreesResultsAndLinksAnUnlinkedRow) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  RaceBuilderTab* tab = stageList(kSeason);
  ASSERT_TRUE(tab);
  const QString stage3 = stageId(3);
  EXPECT_EQ(textOf("console-results-" + stage3), "28 results · 25 linked · 3 unassigned");
  // Counted from the table before the upload, so the check further down looks at the difference
  // and not at a fixed total.
  const qsizetype resultRows = rows("stage_results", "stage_id", stage3).size();

  click("console-results-btn-" + stage3);
  ASSERT_TRUE(layerShown("results-panel"));
  auto* panel = shown<ResultsPanelSheet>("results-panel");
  ASSERT_TRUE(panel);
  // The panel opens before its list has arrived. Until the loading mark is gone, the size of
  // unlinked() says nothing.
  ASSERT_TRUE(waitFor([&] { return shown("results-unlinked-loading") == nullptr; }));
  ASSERT_EQ(panel->unlinked().size(), 3);
  EXPECT_EQ(textOf("results-label-20000000-0000-4000-8000-000000000002"), "Pro Tour · category B");

  // The Pro Tour file, picked through the file dialog and read from disk.
  files.enqueue(resultsFile());
  // The path is already queued at this point; without it the dialog this click opens would have no
  // answer to give.
  click("results-upload-20000000-0000-4000-8000-000000000002");
  // The panel is also idle before the upload starts, so a message must be there as well to show
  // that it has ended.
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy() && panel->message().has_value(); }));
  EXPECT_FALSE(panel->messageIsError());
  EXPECT_EQ(textOf("results-message"),
            "4 results uploaded (category B) · 2 new, 0 updated · 0 linked, 2 unassigned · 2 skipped (no valid or a "
            "repeated Zwift id). They are scored on the next stage tick.");
  ASSERT_EQ(files.requests().size(), 1);
  EXPECT_EQ(files.requests()[0].kind, ScriptedFileDialogs::Kind::open);
  // The file holds four rows, but the two skipped ones are not stored, so the table grows by 2.
  EXPECT_EQ(rows("stage_results", "stage_id", stage3).size(), resultRows + 2);
  const QList<QJsonObject> ingestions = rows("stage_ingestions", "stage_id", stage3);
  ASSERT_FALSE(ingestions.isEmpty());
  EXPECT_EQ(ingestions.first().value("source").toString(), "upload");
  EXPECT_EQ(ingestions.first().value("division_id").toString(), "20000000-0000-4000-8000-000000000002");
  // The new rows have no rider either, and so the list goes from 3 to 5.
  ASSERT_EQ(panel->unlinked().size(), 5);

  // J. Okafor's row goes to Elin Novak, who has no Zwift id yet.
  QString okafor;
  // rowKey() takes the row's place in the list, so the key is worked out from the list as it
  // stands after the upload.
  for (qsizetype i = 0; i < panel->unlinked().size(); ++i)
    if (panel->unlinked()[i].riderName == u"J. Okafor") okafor = panel->unlinked()[i].rowKey(i);
  ASSERT_FALSE(okafor.isEmpty());
  click("link-" + okafor);
  ASSERT_TRUE(layerShown("link-rider-dialog"));
  type("link-search", "Elin");
  // Typing the name is not enough; the search is started by this button.
  click("link-search-go");
  ASSERT_TRUE(waitFor([&] { return shown("link-pick-" + kElin) != nullptr; }));
  click("link-pick-" + kElin);
  // Only the beginning is compared; whatever the message says after the colon is left open.
  ASSERT_TRUE(waitFor([&] { return textOf("results-message").startsWith("Elin Novak now has Zwift id 5550101: "); }))
      << textOf("results-message").toStdString();
  EXPECT_FALSE(panel->messageIsError());
  // One row has found its rider, so 5 becomes 4. The panel has to be idle too, or the list could
  // still be the one from before.
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy() && panel->unlinked().size() == 4; }));
  // JSON numbers are read as doubles. A whole number of this size is held exactly, so comparing
  // with equality is sound.
  EXPECT_EQ(row("riders", kElin).value("zwift_id").toDouble(), 5550101.0);
  QList<QJsonObject> okaforRows;
  for (const QJsonObject& r : rows("stage_results", "stage_id", stage3))
    if (r.value("zwift_id").toDouble() == 5550101.0) okaforRows << r;
  // Linking fills in the rider on the row that was there; a second row with this Zwift id would
  // mean the result had been copied.
  ASSERT_EQ(okaforRows.size(), 1);
  EXPECT_EQ(okaforRows.first().value("rider_id").toString(), kElin);
  // Compared as optionals, so a row without a Zwift id counts as different and passes.
  for (const UnlinkedResult& r : panel->unlinked()) EXPECT_NE(r.zwiftId, std::optional<qint64>(5550101));

  // Closing the panel reads the season again: the tile counts the new rows.
  topLayer()->close();
  ASSERT_TRUE(layerGone("results-panel"));
  // The 28 results from the start plus the 2 new ones. The wait covers the text as well, since the
  // list may not have begun to reload when the panel goes.
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && textOf("console-results-" + stage3).startsWith("30 results"); }))
      << textOf("console-results-" + stage3).toStdString();
}

TEST_F(RaceBuilderE2eTest, TheAdminAddsAWeekdayEventAndSettlesARaceAfterSayingYes) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  ASSERT_TRUE(stageList(kSeason));
  auto* tabs = shown<QTabBar>("rb-tabs");
  ASSERT_TRUE(tabs);
  // A real click in the middle of the second tab, so the tab bar's own mouse handling is part of
  // the test.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  clock.advance(400ms);
  settle();
  EXPECT_EQ(hub()->currentTab(), 1);
  WeekdayRacesTab* weekday = hub()->weekdayTab();
  ASSERT_TRUE(weekday);
  // hasLoaded() tells a finished list from one that has not started yet, which isLoading() alone
  // cannot do.
  ASSERT_TRUE(waitFor([&] { return weekday->hasLoaded() && !weekday->isLoading() && shown("wk-list"); }));
  settle();

  click("wk-add");
  ASSERT_TRUE(layerShown("wk-editor"));
  type("wk-name", "Harbour Hustle");
  // Each category chosen becomes a race of its own, so one save is expected to give two races in
  // one event.
  click("wk-cat-A");
  click("wk-cat-B");
  const QDateTime eventStart(clock.nowDateTime().toLocalTime().date().addDays(6), QTime(19, 0), Qt::LocalTime);
  pickWeekdayStart(eventStart.date(), eventStart.time());
  click("wk-save");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Event added"; })) << textOf("wk-editor-error").toStdString();
  ASSERT_TRUE(layerGone("wk-editor"));
  ASSERT_TRUE(waitFor([&] { return !weekday->isLoading(); }));
  settle();
  QStringList added;
  QString group;
  // The whole table is walked because rows() needs an exact value, and the stored names carry the
  // category after the event's name.
  for (const QJsonValue& v : backend.table("races"))
    if (v.toObject().value("name").toString().startsWith(u"Harbour Hustle")) {
      const QJsonObject race = v.toObject();
      added << race.value("name").toString();
      // Both races write to this variable and the last one wins. That they share the group is
      // shown further down, where the chips of both are found under it.
      group = race.value("event_group").toString();
      EXPECT_EQ(QDateTime::fromString(race.value("scheduled_at").toString(), Qt::ISODate), eventStart);
      EXPECT_EQ(race.value("tier").toString(), "weekday_open");
    }
  added.sort();
  EXPECT_EQ(added, (QStringList{"Harbour Hustle \u2014 Cat A", "Harbour Hustle \u2014 Cat B"})) << "saved once";
  EXPECT_EQ(rpcRequests("fn_admin_save_weekday_event").size(), 1);
  qsizetype listed = 0;
  // The list shows events, not races: the two rows are joined under the name without its category,
  // so exactly one entry is counted.
  for (const WeekdayEvent& e : weekday->events()) listed += e.name() == u"Harbour Hustle";
  EXPECT_EQ(listed, 1);
  EXPECT_TRUE(shown("wk-event-" + group));
  EXPECT_EQ(textOf("wk-event-name-" + group), "Harbour Hustle");
  // No fee or prize was entered, which is why the summary reads free with an empty pool.
  EXPECT_EQ(textOf("wk-summary-" + group), weekdayTimeText(eventStart) + " \u00b7 free \u00b7 pool 0 LC");
  QStringList raceChips;
  // The chips are keyed by race id, so the ids are taken from the table by group. A race whose
  // chip is not on screen adds nothing, and the comparison below then fails.
  for (const QJsonValue& v : backend.table("races"))
    if (v.toObject().value("event_group").toString() == group)
      if (auto* c = shown<QorTextBox>("wk-chip-" + v.toObject().value("id").toString())) raceChips << c->label();
  raceChips.sort();
  EXPECT_EQ(raceChips, (QStringList{"Cat A \u00b7 0 entries \u00b7 open", "Cat B \u00b7 0 entries \u00b7 open"}));

  // Winter Hills raced five days ago: past its correction day, its pool may be paid.
  const QString hills = QStringLiteral("71000000-0000-4000-8000-0000000009a7");
  // The button must be enabled and not just visible, or the click would do nothing and the wait
  // for the notice would run out.
  ASSERT_TRUE(enabled("wk-settle-" + hills));
  click("wk-settle-" + hills);
  EXPECT_EQ(shown("wk-settle-dialog"), nullptr) << "settled at the tap";
  ASSERT_TRUE(waitFor([&] { return snackText().startsWith("Settled"); })) << snackText().toStdString();
  // The button and the chip change only with the reloaded list, so that has to be in before they
  // are looked at.
  ASSERT_TRUE(waitFor([&] { return !weekday->isLoading(); }));
  settle();
  EXPECT_EQ(rpcRequests("settle_race_prize_pool").size(), 1);
  EXPECT_FALSE(row("races", hills).value("prize_pool_settled_at").isNull());
  // Once the pool is paid the button is gone, so the race cannot be settled a second time from
  // this list.
  EXPECT_FALSE(shown("wk-settle-" + hills));
  auto* settled = shown<QorTextBox>("wk-chip-" + hills);
  ASSERT_TRUE(settled);
  EXPECT_TRUE(settled->label().endsWith("settled")) << settled->label().toStdString();
}

// A manager does not enter the console, where the race builder is.
TEST_F(RaceBuilderE2eTest, AManagerIsRefusedTheConsoleAndNoBuilderRequestLeaves) {
  signInWithContext("manager@demo.qorvane.test");
  // Makes sure the account is what the test needs; with a league admin the checks below would mean
  // nothing.
  ASSERT_FALSE(TeamContextService::instance().contextNotifier().value()->isLeagueAdmin);
  // Taken after the sign-in, so that only what opening the page sends can change it.
  const qsizetype before = builderRequests();
  // False skips the wait for the hub, which does not appear for this account and would only run
  // into the timeout.
  openPage(false);
  // Gives a request that is sent late, from a timer or after a first reply, the time to show up
  // before the count is compared.
  clock.advance(5s);
  settle();
  EXPECT_EQ(textOf("admin-no-access"), "You don't have access to the admin area.");
  EXPECT_FALSE(hub());
  EXPECT_EQ(builderRequests(), before) << "no request to the builder's tables or procedures leaves";
}

}  // namespace
}  // namespace qor::test
