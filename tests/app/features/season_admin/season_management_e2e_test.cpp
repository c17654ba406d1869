// Season management end to end, as the demo league's admin meets it in the
// app: the real screens on the app's router (the admin console's Seasons
// part, "/admin?tab=seasons", and the season builder's
// page) with the race builder installed, against the local backend.
// Every step is a tap on a control the admin sees; its effect is read back
// from the backend's tables and from the screen.
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/routing/app_router.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/season_admin/season_admin_api.h"
#include "app/features/season_admin/views/calendar_step.h"
#include "app/features/season_admin/views/divisions_editor.h"
#include "app/features/season_admin/views/open_step.h"
#include "app/features/season_admin/views/season_builder_screen.h"
#include "app/features/season_admin/views/season_management_tab.h"
#include "app/features/season_admin/views/teams_step.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace qor {
// Declared by hand in place of a header, so the parameter types must match the definitions or the
// test will not link.
void installSeasonAdminFeature(FeatureRegistry& registry);
void installRaceBuilderFeature(FeatureRegistry& registry);
void installAdminFeature(FeatureRegistry& registry);
void installAdminConsoleFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Ids from the seeded demo league. The last digit is not the season's number: Season 3 ends in 1.
// The tests rely on the states noted beside each id, so a change to the seed has to keep them.
const QString kSeason3 = QStringLiteral("10000000-0000-4000-8000-000000000001");  // completed, movement pending
const QString kSeason5 = QStringLiteral("10000000-0000-4000-8000-000000000005");  // pre-season, set up
const QString kSeason6 = QStringLiteral("10000000-0000-4000-8000-000000000006");  // registration, nothing built
const QString kCopperValley = QStringLiteral("30000000-0000-4000-8000-000000000005");  // promoted out of Season 3
const QString kNorthgate = QStringLiteral("30000000-0000-4000-8000-000000000004");     // relegated out of Season 3

// Taps go through the real pages to the fake backend, and results are read back from two sides:
// rowsOf, row, status, movementState and placedTier look into its tables, while tab, builder and
// pill look at the screen. The two can differ for a while, since a screen has to read again after
// a change, so tests wait on each side separately. The router, feature registry, builder hooks,
// settings and team context are shared by the process and are put back in TearDown.
class SeasonManagementE2eTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    LeagueSettingsService::instance().resetForTesting();
    TeamContextService::instance().clear();
    // Copied before the features are installed, since installing them may change the hooks;
    // TearDown writes this copy back.
    hooksBefore = seasonBuilderRaceHooks();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    // Emptied first, so features left by another test are not registered alongside these.
    FeatureRegistry::instance().clear();
    installSeasonAdminFeature(FeatureRegistry::instance());
    installRaceBuilderFeature(FeatureRegistry::instance());
    installAdminFeature(FeatureRegistry::instance());
    installAdminConsoleFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    backend.releaseStalled();
    settle();
    // The window goes before the router, because the RouterView inside it works on that router.
    // The registry and the hooks follow once no page built from them is left.
    closeWindow();
    clock.advance(1s);
    settle();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    seasonBuilderRaceHooks() = hooksBefore;
    TeamContextService::instance().clear();
    LeagueSettingsService::instance().resetForTesting();
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }

  // Signed in with the team context loaded, the app's router at `location`
  // in a wide window (the builder's step tiles, the step and the readiness side by side).
  void openAs(const char* email, const QString& location) {
    signInAs(email);
    // The team context is in place before the first page is built, so that page does not start
    // without the user's roles.
    ASSERT_TRUE(await(TeamContextService::instance().load()));
    openAt(location);
  }
  // The order matters: the RouterView needs the window as its parent and the router already set up
  // for the location.
  void openAt(const QString& location) {
    openWindow({1400, 1000});
    useSignedInAppRouter(location);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
  }
  // findChildren also returns hidden widgets, such as a page kept under another one, so the first
  // visible match is taken. The result is null when there is none.
  template <class W>
  W* visible() const {
    for (W* w : window->findChildren<W*>())
      if (w->isVisible()) return w;
    return nullptr;
  }
  SeasonManagementTab* tab() const { return visible<SeasonManagementTab>(); }
  SeasonBuilderScreen* builder() const { return visible<SeasonBuilderScreen>(); }
  // The tab shown, loaded, with no action or reload running.
  void waitTabIdle() {
    // The tab is looked up again on every poll, as navigation may replace or hide it.
    // runningFlows() must be 0 too: a loaded tab may still be in the middle of an action. A
    // timeout prints the location the router was on.
    ASSERT_TRUE(waitFor([&] {
      SeasonManagementTab* t = tab();
      return t && !t->isLoading() && t->state() == QorScreen::State::content && t->runningFlows() == 0;
    })) << appRouter().currentLocation().toStdString();
    settle();
  }
  // The builder on `step` with a readiness answer newer than `reads` readiness reads.
  void waitBuilderOn(BuilderStep step) {
    // Readiness is not part of this wait. Steps that depend on it wait for readiness() or
    // stepDone() themselves.
    ASSERT_TRUE(waitFor([&] { return builder() && !builder()->isLoading() && builder()->step() == step; }));
    settle();
  }
  // Searches the open modal layer alone, so a control of the same name on the page beneath is not
  // picked up. Gives null when no dialog is open.
  template <class W = QWidget>
  W* inDialog(const QString& name) const {
    QorModal* layer = dialog();
    return layer ? findShown<W>(layer, name) : nullptr;
  }
  // The key names a control inside the dialog and not the dialog itself, so the wait ends when the
  // content is there, not just the layer.
  void awaitDialog(const QString& key) {
    ASSERT_TRUE(waitFor([&] { return inDialog(key) != nullptr; })) << key.toStdString();
    clock.advance(400ms);  // past the way in
    settle();
  }
  void clickInDialog(const QString& key) {
    auto* button = inDialog<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    // click() on a disabled button does nothing in Qt, so without this check the failure would
    // surface later as an unexplained timeout.
    ASSERT_TRUE(button->isEnabled()) << key.toStdString();
    button->click();
    clock.advance(400ms);  // past the way out
    settle();
  }
  void typeReason(const QString& reason) {
    auto* field = inDialog<QPlainTextEdit>(QStringLiteral("admin-reason-field"));
    ASSERT_NE(field, nullptr);
    field->setPlainText(reason);
    settle();
  }
  void waitClosed() {
    ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
    settle();
  }

  // Compares the column as text; a null or numeric value reads as an empty string and so does not
  // match an id. The rows keep the table's order.
  QList<QJsonObject> rowsOf(const char* table, const char* key, const QString& value) const {
    QList<QJsonObject> out;
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table)))
      if (v.toObject().value(QString::fromLatin1(key)).toString() == value) out << v.toObject();
    return out;
  }
  // An unknown id gives an empty object, so status() then reads as an empty string and
  // onHoldInBackend() as false.
  QJsonObject row(const char* table, const QString& id) const {
    const QList<QJsonObject> found = rowsOf(table, "id", id);
    return found.isEmpty() ? QJsonObject{} : found.first();
  }
  QString status(const QString& seasonId) const { return row("seasons", seasonId).value("status").toString(); }
  // A season without a movement row answers "none", which sets it apart from one whose movement is
  // still pending.
  QString movementState(const QString& seasonId) const {
    const QList<QJsonObject> found = rowsOf("season_movements", "season_id", seasonId);
    return found.isEmpty() ? QStringLiteral("none") : found.first().value("state").toString();
  }
  bool onHoldInBackend() const { return row("league_settings", QStringLiteral("default")).value("seasons_on_hold").toBool(); }
  // The tier of the division a team is placed in for a season; 0 when not placed.
  int placedTier(const QString& seasonId, const QString& teamId) const {
    // Goes from the enrollment to its division and takes the tier from there, since the enrollment
    // holds just the division's id.
    for (const QJsonObject& e : rowsOf("team_division_enrollments", "season_id", seasonId))
      if (e.value("team_id").toString() == teamId) return row("divisions", e.value("division_id").toString()).value("tier").toInt();
    return 0;
  }
  // The badge's text as drawn: the status pre_season reads "PRE SEASON" here. Empty while the
  // badge is not on screen, so waits can poll it.
  QString pill(const QString& seasonId) const {
    auto* box = shown<QorTextBox>(QStringLiteral("season-status-") + seasonId);
    return box ? box->shownText() : QString();
  }
  // The requests of season management and the race builder: their tables,
  // their procedures and any read of the season asked for. What the app's
  // other pages read meanwhile (home, standings) is not theirs.
  int seasonRequests() const {
    // Matched as prefixes, so "/rest/v1/season" covers seasons as well as season_movements.
    static const QStringList tables{QStringLiteral("/rest/v1/season"), QStringLiteral("/rest/v1/league_settings"),
                                    QStringLiteral("/rest/v1/divisions"),
                                    QStringLiteral("/rest/v1/team_division_enrollments"),
                                    QStringLiteral("/rest/v1/stage_divisions")};
    // These are matched by their whole name, as the prefix checks further down do not catch them.
    static const QStringList procedures{QStringLiteral("transition_season"), QStringLiteral("fn_setup_season"),
                                        QStringLiteral("archive_season"), QStringLiteral("fn_restore_season_archive")};
    int n = 0;
    for (const FakeRequest& r : backend.requests()) {
      // The prefix "/rest/v1/rpc/" is 13 characters long, so "/rest/v1/rpc/fn_setup_season" leaves
      // "fn_setup_season". A table read leaves an empty name, which matches none of the procedure
      // checks.
      const QString procedure = r.path.startsWith(u"/rest/v1/rpc/") ? r.path.mid(13) : QString();
      // The last condition catches requests to other tables that carry Season 6's id in the query
      // or body, such as a read of its stages.
      const bool ours =
          std::any_of(tables.begin(), tables.end(), [&](const QString& t) { return r.path.startsWith(t); }) ||
          procedures.contains(procedure) || procedure.startsWith(u"fn_admin_") || procedure.startsWith(u"fn_season_") ||
          procedure.contains(u"season_movement") || QString::fromUtf8(r.rawQuery + r.body).contains(kSeason6);
      // Adds 0 or 1, so a request that meets several conditions still counts once.
      n += ours;
    }
    return n;
  }

  LeagueCache cache;
  SeasonBuilderRaceHooks hooksBefore;
};

// One long test, because each step works on what the step before left in the backend: divisions
// must exist before teams are placed in them, the movement is applied before set-up, and stages
// are created before they are published. A failure in an early step therefore makes the later ones
// meaningless, which is why the waits are assertions.
TEST_F(SeasonManagementE2eTest, TheAdminBuildsSeasonSixOpensItMovesItOnAndArchivesTheSeasonBefore) {
  openAs("admin@demo.qorvane.test", QStringLiteral("/admin?tab=seasons"));
  waitTabIdle();
  // Shows that the counter does see requests; without it, the zero expected for a manager could
  // pass for the wrong reason.
  EXPECT_GT(seasonRequests(), 0) << "the count sees the tab's own reads";
  ASSERT_EQ(pill(kSeason6), QStringLiteral("REGISTRATION"));
  EXPECT_EQ(movementState(kSeason3), QStringLiteral("pending"));

  // "Continue building" opens the builder's page on Season 6's basics.
  click(QStringLiteral("season-build-") + kSeason6);
  waitBuilderOn(BuilderStep::basics);
  ASSERT_TRUE(waitFor([&] { return builder()->readiness().has_value(); }));
  EXPECT_EQ(appRouter().currentLocation(),
            QStringLiteral("/admin/seasons/build?id=") + kSeason6 + QStringLiteral("&step=basics"));
  EXPECT_EQ(textOf("builder-title"), QStringLiteral("Build Season 6"));

  // 1 · Basics: saved as they stand.
  {
    SCOPED_TRACE("basics");
    // Counted before the click, so the check is for one more save and not for a total.
    const qsizetype saves = rpcRequests("fn_admin_save_season").size();
    click("basics-save");
    ASSERT_TRUE(waitFor([&] { return textOf("basics-message") == u"Saved"; }));
    EXPECT_EQ(rpcRequests("fn_admin_save_season").size(), saves + 1);
    EXPECT_EQ(rpcRequests("fn_admin_save_season").last().json().toObject().value("p_id").toString(), kSeason6);
    EXPECT_EQ(row("seasons", kSeason6).value("name").toString(), QStringLiteral("Season 6"));
    click("step-next");
    waitBuilderOn(BuilderStep::divisions);
  }

  // 2 · Divisions: copied from Season 5 with the editor's copy controls.
  {
    SCOPED_TRACE("divisions");
    ASSERT_TRUE(waitFor([&] { return shown<DivisionsEditor>("divisions-editor") &&
                                     !shown<DivisionsEditor>("divisions-editor")->isLoading(); }));
    settle();
    EXPECT_NE(shown("divisions-empty"), nullptr);
    auto* from = shown<QComboBox>("division-copy-from");
    ASSERT_NE(from, nullptr);
    const int at = from->findData(kSeason5);
    // findData answers -1 when the season is not in the list, and setting that index would clear
    // the selection.
    ASSERT_GE(at, 0);
    from->setCurrentIndex(at);
    // setCurrentIndex does not send activated, which QComboBox keeps for a choice made by the
    // user, so the signal is sent by hand.
    Q_EMIT from->activated(at);
    settle();
    EXPECT_EQ(shown<DivisionsEditor>("divisions-editor")->copyFrom(), kSeason5);
    click("division-copy");
    ASSERT_TRUE(waitFor([&] { return shown<DivisionsEditor>("divisions-editor")->divisions().size() == 2; }));
    settle();
    EXPECT_EQ(rpcRequests("fn_admin_copy_divisions").last().json().toObject().value("p_from").toString(), kSeason5);
    QStringList names;
    for (const QJsonObject& d : rowsOf("divisions", "season_id", kSeason6)) names << d.value("name").toString();
    // Sorted so that the check does not depend on the order of the rows.
    names.sort();
    EXPECT_EQ(names, QStringList({"Pro Tour", "World Tour"}));
    EXPECT_FALSE(textOf("divisions-result").isEmpty());
    // The done mark belongs to the builder and not to the editor, so it may turn later than the
    // copied divisions appear.
    ASSERT_TRUE(waitFor([&] { return builder()->stepDone(BuilderStep::divisions); }));
    click("step-next");
    waitBuilderOn(BuilderStep::teams);
  }

  // 3 · Teams: Season 3's movement is pending, so set-up waits for the ceremony.
  {
    SCOPED_TRACE("teams");
    auto* teams = shown<TeamsStep>("teams-step");
    ASSERT_NE(teams, nullptr);
    // The teams come from Season 3 although the divisions came from Season 5: Season 5 is still in
    // pre-season, and the previous season has to be a finished one.
    EXPECT_EQ(teams->previousId(), kSeason3);
    ASSERT_TRUE(waitFor([&] { return shown("teams-movement-pending") != nullptr; }));
    settle();
    EXPECT_FALSE(enabled("teams-setup")) << "a pending movement would be lost";
    click("season-movement-apply");
    // The sheet comes up before its apply control does, so the two are awaited one after the
    // other.
    ASSERT_TRUE(waitFor([&] { return shown("ceremony-sheet") != nullptr; }));
    clock.advance(400ms);
    ASSERT_TRUE(waitFor([&] { return shown("ceremony-apply") != nullptr; }));
    settle();
    EXPECT_NE(shown("ceremony-section-promoted"), nullptr);
    EXPECT_NE(shown("ceremony-section-relegated"), nullptr);
    click("ceremony-apply");
    // The first click just asks; the movement is applied by the confirmation that follows.
    awaitDialog("ceremony-confirm-apply");
    clickInDialog("ceremony-confirm-apply");
    ASSERT_TRUE(waitFor([&] { return shown("ceremony-applied") != nullptr; }));
    EXPECT_EQ(movementState(kSeason3), QStringLiteral("applied"));
    EXPECT_EQ(rpcRequests("fn_apply_season_movement").size(), 1);
    auto* close = shown<TapTarget>("ceremony-close");
    ASSERT_NE(close, nullptr);
    close->press();
    waitClosed();
    // The movement read again: decided, so set-up is offered from Season 3.
    ASSERT_TRUE(waitFor([&] { return shown("teams-movement-state") != nullptr && enabled("teams-setup"); }));
    settle();
    EXPECT_EQ(shown("teams-movement-pending"), nullptr);
    click("teams-setup");
    awaitDialog("season-setup-confirm");
    auto* previous = inDialog<QComboBox>("season-setup-previous");
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->currentData().toString(), kSeason3) << "the first finished season";
    clickInDialog("season-setup-confirm");
    waitClosed();
    ASSERT_TRUE(waitFor([&] { return !textOf("teams-setup-summary").isEmpty(); }));
    EXPECT_EQ(rpcRequests("fn_setup_season").last().json().toObject().value("p_previous").toString(), kSeason3);
    EXPECT_EQ(rowsOf("team_division_enrollments", "season_id", kSeason6).size(), 8);
    // These two placements prove that set-up used the applied movement. A plain copy of Season 3's
    // placements would leave Copper Valley below tier 1 and Northgate above tier 2.
    EXPECT_EQ(placedTier(kSeason6, kCopperValley), 1) << "promoted";
    EXPECT_EQ(placedTier(kSeason6, kNorthgate), 2) << "relegated";
    EXPECT_FALSE(row("seasons", kSeason6).value("setup_at").isNull());
    ASSERT_TRUE(waitFor([&] { return builder()->stepDone(BuilderStep::teams); }));
    click("step-next");
    waitBuilderOn(BuilderStep::calendar);
  }

  // 4 · Calendar: a preview, then the stages created from it.
  QStringList stageIds;
  {
    SCOPED_TRACE("calendar");
    ASSERT_TRUE(waitFor([&] { return enabled("calendar-preview"); }));
    click("calendar-preview");
    ASSERT_TRUE(waitFor([&] { return shown("calendar-preview-block") != nullptr && enabled("calendar-create"); }));
    settle();
    EXPECT_TRUE(rowsOf("stages", "season_id", kSeason6).isEmpty()) << "a preview creates nothing";
    auto* calendar = shown<CalendarStep>("calendar-step");
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->preview().has_value());
    // The size is taken before the stages are created, to be compared with the number of stages
    // afterwards.
    const qsizetype previewed = calendar->preview()->rows.size();
    ASSERT_GT(previewed, 0);
    // Rows are numbered from 1, so the last one carries the count itself: with 6 rows it is
    // calendar-row-6.
    EXPECT_NE(shown(QStringLiteral("calendar-row-%1").arg(previewed)), nullptr);
    click("calendar-create");
    // First the stages in the backend, then the builder's own mark; the second may lag behind the
    // first.
    ASSERT_TRUE(waitFor([&] { return !rowsOf("stages", "season_id", kSeason6).isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return builder()->stepDone(BuilderStep::calendar); }));
    settle();
    for (const QJsonObject& st : rowsOf("stages", "season_id", kSeason6)) stageIds << st.value("id").toString();
    EXPECT_EQ(stageIds.size(), previewed) << "the stages previewed are the stages created";
    click("step-next");
    waitBuilderOn(BuilderStep::stages);
  }

  // 5 · Stages: the race builder's list of Season 6, one stage published from it.
  {
    SCOPED_TRACE("stages");
    EXPECT_EQ(shown("step-next"), nullptr) << "the stage list has no step buttons of its own";
    ASSERT_TRUE(waitFor([&] {
      for (const QString& id : stageIds)
        if (!shown(QStringLiteral("builder-stage-") + id)) return false;
      return true;
    }));
    settle();
    // The first in table order, which need not be the earliest race; any stage would do here.
    const QString first = rowsOf("stages", "season_id", kSeason6).first().value("id").toString();
    click(QStringLiteral("console-publish-") + first);
    // A text in published_at means published, null means draft. The button is awaited as well,
    // because the list has to show the new state before the next tap.
    ASSERT_TRUE(waitFor([&] { return row("stages", first).value("published_at").isString(); }));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("console-unpublish-") + first) != nullptr; }));
    settle();
    EXPECT_EQ(rpcRequests("fn_admin_publish_stage").size(), 1);
    // Nobody has been told of it yet (the season is not open): it may go back to a draft.
    click(QStringLiteral("console-unpublish-") + first);
    awaitDialog("unpublish-confirm");
    clickInDialog("unpublish-confirm");
    ASSERT_TRUE(waitFor([&] { return row("stages", first).value("published_at").isNull(); }));
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("console-publish-") + first); }));
    settle();
    // Published a second time, so the next step meets a calendar that is partly published and must
    // complete it.
    click(QStringLiteral("console-publish-") + first);
    ASSERT_TRUE(waitFor([&] { return row("stages", first).value("published_at").isString(); }));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("console-unpublish-") + first) != nullptr; }));
    settle();
    // The last step through its tile.
    click(QStringLiteral("step-open"));
    waitBuilderOn(BuilderStep::open);
  }

  // 6 · Open: the calendar published, then pre-season opened.
  {
    SCOPED_TRACE("open");
    ASSERT_NE(shown("open-publish"), nullptr);
    click("publish-calendar");
    awaitDialog("publish-calendar-go");
    clickInDialog("publish-calendar-go");
    // Checks each stage and not just one, since one of them was already published before this tap.
    ASSERT_TRUE(waitFor([&] {
      for (const QJsonObject& st : rowsOf("stages", "season_id", kSeason6))
        if (!st.value("published_at").isString()) return false;
      return true;
    }));
    // The backend is done before this button is free: opening the season waits until the step
    // shows the calendar as published.
    ASSERT_TRUE(waitFor([&] { return enabled("open-pre-season"); }));
    settle();
    click("open-pre-season");
    awaitDialog("open-confirm");
    clickInDialog("open-confirm");
    ASSERT_TRUE(waitFor([&] { return status(kSeason6) == u"pre_season"; }));
    ASSERT_TRUE(waitFor([&] { return textOf("open-message") == u"Season 6 is in pre-season"; }));
    settle();
    // Once the season is in pre-season the action is gone, so it cannot be opened twice.
    EXPECT_EQ(shown("open-pre-season"), nullptr);
  }

  // Closing the page: back on the tab, which reads the seasons again.
  const int ticks = tab() ? tab()->reloadTick() : -1;
  click("builder-close");
  waitTabIdle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/admin?tab=seasons"));
  // A higher tick proves that the tab has read again and is not showing what it had before. If no
  // tab was visible before closing, the starting value is -1 and a first tick of 0 is enough.
  ASSERT_TRUE(waitFor([&] { return tab()->reloadTick() > ticks && pill(kSeason6) == u"PRE SEASON"; }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("season-stages-") + kSeason6), QStringLiteral("%1 stages").arg(stageIds.size()));

  // Moved on: Season 6 from pre-season into play through its confirmation.
  {
    SCOPED_TRACE("transition");
    click(QStringLiteral("season-to-active-") + kSeason6);
    awaitDialog("season-transition-confirm");
    clickInDialog("season-transition-confirm");
    // Covers the transition and the reload after it, as the tab is not idle while either runs.
    waitTabIdle();
    EXPECT_EQ(status(kSeason6), QStringLiteral("active"));
    // The result line spells statuses in words, so pre_season becomes "pre season".
    EXPECT_EQ(textOf("seasons-result"), QStringLiteral("Season 6: pre season \u2192 active"));
    EXPECT_FALSE(tab()->resultIsError());
    EXPECT_EQ(pill(kSeason6), QStringLiteral("ACTIVE"));
  }

  // Archived: Season 3, its movement applied and the seasons after it set up.
  {
    SCOPED_TRACE("archive");
    click(QStringLiteral("season-archive-") + kSeason3);
    awaitDialog("season-archive-name");
    auto* confirm = inDialog<QAbstractButton>("season-archive-confirm");
    ASSERT_NE(confirm, nullptr);
    // Archiving asks for the season's name as a second check, and the button stays off while the
    // field is empty.
    EXPECT_FALSE(confirm->isEnabled()) << "not before the name is typed";
    inDialog<QLineEdit>("season-archive-name")->setText(QStringLiteral("Season 3"));
    settle();
    clickInDialog("season-archive-confirm");
    waitTabIdle();
    EXPECT_EQ(status(kSeason3), QStringLiteral("archived"));
    EXPECT_EQ(textOf("seasons-result"), QStringLiteral("Season 3 archived"));
    QString archiveId;
    // The card is keyed by the archive's own id and not by the season's, so the id is first looked
    // up through season_id.
    for (const QJsonObject& a : tab()->archiveRows())
      if (a.value("season_id").toString() == kSeason3) archiveId = a.value("id").toString();
    ASSERT_FALSE(archiveId.isEmpty());
    EXPECT_NE(shown(QStringLiteral("season-archive-card-") + archiveId), nullptr);
    EXPECT_EQ(pill(kSeason3), QStringLiteral("ARCHIVED"));
  }
}

// The same hold as the card and dialog tests use, but inside the real tab, which has to take the
// new state from the settings by itself.
TEST_F(SeasonManagementE2eTest, TheHoldCardPausesEverySeasonAndLiftsTheHold) {
  openAs("admin@demo.qorvane.test", QStringLiteral("/admin?tab=seasons"));
  waitTabIdle();
  ASSERT_FALSE(onHoldInBackend());
  ASSERT_EQ(tab()->onHold(), std::optional<bool>(false));

  struct Case {
    const char* reason;
    bool on;
  };
  // The order matters: the second round lifts the hold that the first one set.
  for (const Case& c : {Case{"Calendar rework", true}, Case{"Rework done", false}}) {
    SCOPED_TRACE(c.reason);
    const QString before = textOf("seasons-hold-state");
    click("seasons-hold-toggle");
    awaitDialog("admin-reason-confirm");
    typeReason(QString::fromLatin1(c.reason));
    // Lifting counts the overdue stages first; the change waits for the count.
    ASSERT_TRUE(waitFor([&] { auto* b = inDialog<QAbstractButton>("admin-reason-confirm"); return b && b->isEnabled(); }));
    clickInDialog("admin-reason-confirm");
    waitClosed();
    // The tab's own state is awaited before idleness, because right after the dialog closes the
    // tab could still look idle with the old value.
    ASSERT_TRUE(waitFor([&] { return tab() && tab()->onHold() == std::optional<bool>(c.on); }));
    waitTabIdle();
    EXPECT_EQ(onHoldInBackend(), c.on);
    EXPECT_NE(textOf("seasons-hold-state"), before);
    const QList<FakeRequest> sent = rpcRequests("fn_admin_set_seasons_on_hold");
    ASSERT_FALSE(sent.isEmpty());
    // Requests from both rounds pile up in this list, and lifting adds a trial run to the same
    // procedure. The last entry is the real change, which the p_dry_run check confirms.
    const QJsonObject last = sent.last().json().toObject();
    EXPECT_EQ(last.value("p_on").toBool(), c.on);
    EXPECT_FALSE(last.value("p_dry_run").toBool());
    EXPECT_EQ(last.value("p_reason").toString(), QString::fromLatin1(c.reason));
  }
}

// Two kinds of page are covered. The admin console refuses a manager with one line and sends no
// season requests at all, while the builder opens, reads and leaves the decision to the backend.
TEST_F(SeasonManagementE2eTest, AManagerOnTheSeasonPagesSeesOneLineOrWhatTheBackendRefuses) {
  struct Case {
    QString location;
    const char* refusal;  // none: the builder, which has no gate of its own
    const char* text;
  };
  const Case cases[] = {
      {QStringLiteral("/admin?tab=seasons"), "admin-no-access", "You don't have access to the admin area."},
      {QStringLiteral("/admin/seasons/build?id=") + kSeason6 + QStringLiteral("&step=calendar"), nullptr, nullptr},
      {QStringLiteral("/admin/seasons/build?step=basics"), nullptr, nullptr},
  };
  signInAs("manager@demo.qorvane.test");
  ASSERT_TRUE(await(TeamContextService::instance().load()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location.toStdString());
    // The old page goes before its router, and the requests are cleared after both, so reads of
    // the previous case are not counted in this one. The sign-in is kept for all cases.
    window.reset();
    setAppRouterForTesting(nullptr);
    backend.clearRequests();
    openAt(c.location);
    if (c.refusal) {
      ASSERT_TRUE(waitFor([&] { return textOf(QString::fromLatin1(c.refusal)) == QString::fromLatin1(c.text); }));
    } else {
      ASSERT_TRUE(waitFor([&] { return shown("builder-loading") == nullptr && shown("builder-title") != nullptr; }));
    }
    clock.advance(70s);  // past a revisit's age
    settle();
    // The refusal is shown in place: the manager is not sent on to another page.
    EXPECT_EQ(appRouter().currentLocation(), c.location);
    EXPECT_EQ(shown("season-new"), nullptr);
    EXPECT_EQ(shown("builder-admin-only"), nullptr);
    // The count is taken after the clock has moved on, so for the refused page it also rules out a
    // delayed read.
    if (c.refusal) {
      EXPECT_EQ(shown("basics-step"), nullptr);
      EXPECT_EQ(seasonRequests(), 0);
    } else {
      EXPECT_GT(seasonRequests(), 0) << "the builder reads; the backend decides what a manager gets";
    }
  }
}

}  // namespace
}  // namespace qor::test
