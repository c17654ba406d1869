// The season management tab as the demo league's admin and a manager meet
// it, against the local backend: the cards and their actions, the moves,
// the skip, the archive with its three conditions and the restore.
#include "app/features/season_admin/views/season_management_tab.h"
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_chip.h"
#include "app/features/season_admin/season_admin_api.h"
#include "app/features/season_admin/views/season_archives.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// These ids have to match the rows that loadFakeDemoLeague puts into the fake backend. The note
// beside a season gives its state straight after SetUp; a test that needs another state changes it
// through setSeasonField, which never touches the constants.
const QString kSeason3 = QStringLiteral("10000000-0000-4000-8000-000000000001");  // completed, movement pending
const QString kSeason4 = QStringLiteral("10000000-0000-4000-8000-000000000002");  // active, 4 stages open
const QString kSeason5 = QStringLiteral("10000000-0000-4000-8000-000000000005");  // pre-season, set up
const QString kSeason6 = QStringLiteral("10000000-0000-4000-8000-000000000006");  // registration
const QString kCritSeries = QStringLiteral("10000000-0000-4000-8000-000000000007");  // paused beside Season 4
const QString kSpring = QStringLiteral("10000000-0000-4000-8000-0000000000a1");   // archived
const QString kWinter = QStringLiteral("10000000-0000-4000-8000-0000000000a2");   // completed, movement skipped
// Both archive rows belong to Spring 2025, so the dialogs show the same season name for either.
// Only the archive id tells them apart, which is why the tests address archive widgets by id.
const QString kLockedArchive = QStringLiteral("12000000-0000-4000-8000-000000000001");
const QString kRestorableArchive = QStringLiteral("12000000-0000-4000-8000-000000000002");

// Fixture for tests that drive the real tab against a fake backend seeded afresh for each test. A
// test signs in, opens the tab, clicks a card, answers the dialog and then calls waitIdle before
// it looks at the result line, the cards and the backend tables. Faults and stalled replies are
// set before the click that should meet them. The assertions in the helpers leave only the helper
// when they fail, so the calling test still goes on to its next line.
class SeasonManagementTabTest : public ViewWindowTest {
 protected:
  // The context and settings services are process-wide, so what an earlier test left in them is
  // dropped before the league is seeded and the window opens. If the seed fails, the fatal
  // assertion keeps the test body from running, while TearDown still does.
  void SetUp() override {
    ViewWindowTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    LeagueSettingsService::instance().resetForTesting();
    TeamContextService::instance().clear();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    openWindow({900, 1600});
    pumpEvents();
  }
  // The order matters: held replies are let go and faults removed while the window still exists,
  // so a coroutine that waits for an answer can finish against live widgets. Only then does the
  // window close, and the shared services are emptied last.
  void TearDown() override {
    backend.releaseStalled();
    backend.clearFaults();
    settle();
    closeWindow();
    // Moves the test clock on after the window has closed, so that timers due within that second
    // fire here and not in the next test.
    clock.advance(1s);
    settle();
    TeamContextService::instance().clear();
    LeagueSettingsService::instance().resetForTesting();
    // The cache is a member of this fixture and dies with it. A pointer left behind would dangle
    // as soon as the next test or service asked for the instance.
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }

  // Signing in is not enough for an admin's view: the tab follows the loaded team context, and
  // clearing that context alone turns an admin's page into the admins-only line. Call this before
  // the tab is placed.
  void signInWithContext(const char* email) {
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  // Returns once the first load has ended, whether it ended in content or in an error, so tests of
  // a failed load can use it too. A test that wants to see the spinner has to place the tab
  // itself.
  void openTab() {
    tab = place(new SeasonManagementTab);
    // Right after placing, the tab may still be idle and not loading yet. Without the check for
    // idle the wait could end before the first load had even begun.
    ASSERT_TRUE(waitFor([&] { return tab->state() != QorScreen::State::idle && !tab->isLoading(); }));
    settle();
  }
  // Waits for every action to end with the reload after it.
  void waitIdle() {
    // Both conditions are needed, since a flow and the reload that follows it are counted
    // separately. A flow already counts as running while its dialog is open, so answer or close
    // the dialog before calling this; otherwise the wait cannot succeed.
    ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->runningFlows() == 0; }));
    settle();
  }
  // Searches only the layer that dialog() returns, so a widget on the page beneath is not found by
  // mistake. The result is null both when no dialog is up and when the dialog does not show the
  // named widget.
  template <class W = QWidget>
  W* inDialog(const QString& name) const {
    QorModal* layer = dialog();
    return layer ? findShown<W>(layer, name) : nullptr;
  }
  // Waits for the dialog holding `key` and past its way in.
  void awaitDialog(const QString& key) {
    // The key also tells which dialog came up. Waiting for season-transition-unfinished, for
    // example, fails if the plain confirmation opened instead, so choose a key that only the
    // expected variant has.
    ASSERT_TRUE(waitFor([&] { return inDialog(key) != nullptr; })) << key.toStdString();
    clock.advance(400ms);
    settle();
  }
  // Clicks a button in the open dialog and lets the dialog leave. Where the action fails and the
  // dialog stays, the same call works, but the test then has to wait for the error text itself.
  void clickInDialog(const QString& key) {
    auto* button = inDialog<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    // QAbstractButton::click does nothing on a disabled button. Without this check a blocked
    // confirmation would show up only later, as a wait that runs out.
    ASSERT_TRUE(button->isEnabled()) << key.toStdString();
    button->click();
    clock.advance(400ms);  // past the way out
    settle();
  }
  // Reads the row from the backend's table, not from the tab, so it proves what was really stored.
  // An unknown id gives an empty object, whose status equals no expected text, so the comparison
  // fails without a crash.
  QJsonObject row(const char* table, const QString& id) const {
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table)))
      if (v.toObject().value("id").toString() == id) return v.toObject();
    return {};
  }
  // Changes a season behind the tab's back; the page shows it only after its next load. An id that
  // is not in the table leaves everything as it was and reports nothing.
  void setSeasonField(const QString& id, const char* key, const QJsonValue& value) {
    QJsonArray rows = backend.table(QStringLiteral("seasons"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject r = rows[i].toObject();
      if (r.value("id").toString() != id) continue;
      r.insert(QString::fromLatin1(key), value);
      // The object read from the array is a copy, and so is the array taken from the backend. The
      // change has to be written back at both levels, here and through setTable, or it is lost.
      rows[i] = r;
    }
    backend.setTable(QStringLiteral("seasons"), rows);
  }
  // The text none stands for a season without a movement row, so that case cannot be confused with
  // a stored state such as skipped.
  QString movementState(const QString& seasonId) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("season_movements")))
      if (v.toObject().value("season_id").toString() == seasonId) return v.toObject().value("state").toString();
    return QStringLiteral("none");
  }
  // The requests of the tab's kind: season reads and procedures.
  int seasonRequests() const {
    // Tests compare this number before and after a step; the total itself means little. A request
    // that fits several patterns counts once: a call to fn_season_movement contains both season
    // and /rpc/ but adds 1. Procedures are included, so an unchanged number means that neither a
    // reload nor an action was sent.
    int n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.path.contains(u"season") || r.path.contains(u"league_settings") || r.path.contains(u"/rpc/") ||
          r.path.contains(u"/stages") || r.path.contains(u"/divisions"))
        ++n;
    return n;
  }
  QString result() const { return textOf(QStringLiteral("seasons-result")); }
  // Lists the visible actions of a card in the order of its child widgets, with the season id cut
  // off: season-to-paused- followed by the id of Season 4 becomes season-to-paused. The expected
  // lists therefore check the order as well as the choice. A missing card gives the same empty
  // list as a card without actions.
  QStringList cardButtons(const QString& id) const {
    QStringList out;
    auto* card = shown(QStringLiteral("season-card-") + id);
    if (!card) return out;
    for (QAbstractButton* b : card->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->objectName().startsWith(u"season-")) out << b->objectName().remove(QStringLiteral("-") + id);
    return out;
  }
  // Runs a task that is expected to fail and returns the text a user would read. A task that
  // succeeds gives a fixed marker and not an empty string, so two calls that both succeeded can be
  // told from two equal refusals.
  template <class T>
  QString failureText(QCoro::Task<T> task) {
    try {
      await(std::move(task));
    } catch (const std::exception& e) {
      return friendlyErrorText(e);
    }
    return QStringLiteral("no failure");
  }
  // Builds an error body in the form the backend uses when a procedure raises an exception of its
  // own; P0001 is PostgreSQL's code for that. The message goes into the JSON without escaping, so
  // it must hold no quotes or backslashes.
  static QByteArray refusal(const char* message) {
    return QByteArray(R"({"code": "P0001", "message": ")") + message + "\"}";
  }

  // One cache per test, installed as the shared instance in SetUp and taken out again in TearDown,
  // so no cached answer passes from one test to another.
  LeagueCache cache;
  // Null until openTab runs or a test places the tab itself.
  SeasonManagementTab* tab = nullptr;
};

// Checks the plain functions behind the page with values passed in directly, so neither sign-in
// nor tab is needed. The later tests rely on these rules when they read the cards.
TEST_F(SeasonManagementTabTest, TheRulesOfTheCardsTheArchivesAndTheSetUp) {
  struct StatusCase {
    const char* status;
    QColor color;
    const char* pill;
    QStringList targets;
  };
  // The order of the targets counts, because the move buttons on a card follow it. The last row is
  // a status the client does not know: it gets a muted colour, its own name in capitals with the
  // underscore turned into a space, and no moves. Completed has archived as its target, but its
  // card offers that through the separate archive action.
  const StatusCase statuses[] = {
      {"registration", QorColors::warning(), "REGISTRATION", {"pre_season", "active"}},
      {"pre_season", QorColors::accent(), "PRE SEASON", {"active", "registration"}},
      {"active", QorColors::success(), "ACTIVE", {"transfer_window", "paused", "completed"}},
      {"transfer_window", QorColors::jerseyYellow(), "TRANSFER WINDOW", {"active", "paused"}},
      {"paused", QColor(0xF5, 0x9E, 0x0B), "PAUSED", {"active"}},
      {"completed", QorColors::primary(), "COMPLETED", {"archived"}},
      {"archived", QorColors::textMuted(), "ARCHIVED", {}},
      {"frozen_solid", QorColors::textMuted(), "FROZEN SOLID", {}},
  };
  for (const StatusCase& c : statuses) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(seasonStatusColor(c.status), c.color);
    EXPECT_EQ(seasonStatusLabel(c.status), c.pill);
    EXPECT_EQ(seasonTransitionTargets(c.status), c.targets);
  }

  // A missing date becomes a dash, a timestamp is cut to its day, and text that is no date is
  // shown as it came, so an odd value stays visible to the admin.
  EXPECT_EQ(seasonDateText(QJsonValue()), "\u2014");
  EXPECT_EQ(seasonDateText("2025-03-03"), "Mar 3, 2025");
  EXPECT_EQ(seasonDateText("2025-07-20T09:00:00+00:00"), "Jul 20, 2025");
  EXPECT_EQ(seasonDateText("next spring"), "next spring");

  // The count arrives as an array holding one object, as in [{"count": 12}], and not as a plain
  // number. An empty array and a null both read as 0.
  const auto stages = [](const QJsonValue& v) { return seasonStageCount(QJsonObject{{"stages", v}}); };
  EXPECT_EQ(stages(QJsonArray{QJsonObject{{"count", 1}}}), 1);
  EXPECT_EQ(stages(QJsonArray{QJsonObject{{"count", 12}}}), 12);
  EXPECT_EQ(stages(QJsonArray{}), 0);
  EXPECT_EQ(stages(QJsonValue()), 0);
  // 1e20 lies beyond the range of even a 64-bit integer, so it must read as 0 and not as some
  // wrapped number on the card.
  EXPECT_EQ(stages(QJsonArray{QJsonObject{{"count", 1e20}}}), 0);

  // Without a third argument setup_at is null, which is how a season that has not been set up
  // looks.
  const auto season = [](const char* id, const char* status, QJsonValue setupAt = QJsonValue()) {
    return QJsonObject{{"id", id}, {"name", id}, {"status", status}, {"setup_at", setupAt}};
  };
  // A paused season and one still in registration take rosters just as an active one does. One
  // such season among finished ones is enough to answer true.
  EXPECT_FALSE(hasRosterSeason({season("a", "completed"), season("b", "archived")}));
  for (const char* open : {"active", "transfer_window", "paused", "pre_season", "registration"})
    EXPECT_TRUE(hasRosterSeason({season("a", "completed"), season("b", open)})) << open;
  // Both b and c are being prepared, and b is chosen because it comes first in the list. Status
  // gives no precedence: on the seeded page the hint names Season 6, in registration, although
  // Season 5 is in pre-season.
  EXPECT_EQ(seasonBeingPrepared({season("a", "active"), season("b", "pre_season"), season("c", "registration")}), "b");
  EXPECT_EQ(seasonBeingPrepared({season("a", "active")}), std::nullopt);

  // The next season counts as set up only while it is still to be played or in play.
  const QJsonValue at = QStringLiteral("2026-01-01T12:00:00Z");
  EXPECT_TRUE(nextSeasonIsSetUp({season("old", "completed"), season("next", "pre_season", at)}, "old"));
  EXPECT_TRUE(nextSeasonIsSetUp({season("old", "completed"), season("next", "paused", at)}, "old"));
  EXPECT_FALSE(nextSeasonIsSetUp({season("old", "completed"), season("next", "registration")}, "old"));
  // Every row here carries a set-up time, yet the answer is no: a completed or archived season is
  // over and cannot be the next one, whatever its stamp says.
  EXPECT_FALSE(nextSeasonIsSetUp({season("old", "completed", at), season("other", "completed", at),
                                  season("gone", "archived", at)},
                                 "old"));

  struct ArchiveCase {
    QJsonObject row;
    bool restorable;
  };
  // The mark and the reason must both allow a restore. A false mark wins over a harmless reason,
  // and the reasons pre-repair and restart block a row even when its mark is true.
  const ArchiveCase archives[] = {
      {{{"restorable", true}, {"reason", "Season completed"}}, true},
      {{{"restorable", true}}, true},
      {{{"restorable", false}, {"reason", "Season completed"}}, false},
      {{{"restorable", true}, {"reason", "pre-repair"}}, false},
      {{{"restorable", true}, {"reason", "restart"}}, false},
      // A backend that cannot give the mark: restorable unless its reason says otherwise.
      {{{"reason", "Season completed"}}, true},
      {{{"reason", "restart"}}, false},
  };
  for (const ArchiveCase& c : archives) EXPECT_EQ(isRestorableArchive(c.row), c.restorable) << c.row.value("reason").toString().toStdString();

  const QJsonObject base{{"archived_at", "2025-07-05T09:00:00+00:00"}, {"reason", "Closed early"}};
  EXPECT_EQ(archiveCardSubtitle(base), "Jul 5, 2025 \u00b7 Closed early");
  EXPECT_EQ(archiveCardSubtitle(QJsonObject{{"archived_at", "2025-07-05T09:00:00+00:00"}}), "Jul 5, 2025");
  QJsonObject full = base;
  // Only the lengths of the arrays are counted, so plain numbers can stand in for stage and
  // standing rows: three entries give Stages: 3.
  full.insert("snapshot", QJsonObject{{"stages", QJsonArray{1, 2, 3}}, {"team_standings", QJsonArray{1, 2}}});
  EXPECT_EQ(archiveSnapshotLines(full), QStringList({"Stages: 3", "Standings: 2",
                                                      "Archived: 2025-07-05T09:00:00+00:00", "Reason: Closed early"}));
  // With both keys present standings wins over team_standings, so the line reads 1 and not 2. The
  // case before this one, with team_standings alone, shows the fallback.
  full.insert("snapshot", QJsonObject{{"standings", QJsonArray{1}}, {"team_standings", QJsonArray{1, 2}}});
  EXPECT_EQ(archiveSnapshotLines(full)[1], "Standings: 1");
  // The snapshot lines print archived_at exactly as stored, here x, while the card's subtitle
  // formats it as a date. Missing arrays count as 0 and a missing reason becomes a dash.
  QJsonObject bare{{"archived_at", "x"}, {"snapshot", QJsonObject{}}};
  EXPECT_EQ(archiveSnapshotLines(bare), QStringList({"Stages: 0", "Standings: 0", "Archived: x", "Reason: \u2014"}));
  // A snapshot that is text and not an object has nothing to count. The text is then the only
  // line, without the date and the reason.
  bare.insert("snapshot", "compressed");
  EXPECT_EQ(archiveSnapshotLines(bare), QStringList({"compressed"}));
}

TEST_F(SeasonManagementTabTest, EverySeasonShowsItsStatusAndTheActionsItAllows) {
  // A season of a status this client does not know, with one stage.
  QJsonArray seasons = backend.table("seasons");
  // The season has an archive reason although its status is not archived, which shows that the
  // reason alone brings up the Archived line. Its null end date tests the dash in the date range.
  seasons.append(QJsonObject{{"id", "10000000-0000-4000-8000-0000000000f1"}, {"name", "Odd season"},
                             {"status", "frozen"}, {"start_date", "2020-01-06"}, {"end_date", QJsonValue()},
                             {"setup_at", QJsonValue()}, {"archive_reason", "Closed by hand"}});
  backend.setTable("seasons", seasons);
  QJsonArray stages = backend.table("stages");
  stages.append(QJsonObject{{"id", "40000000-0000-4000-8000-0000000000f1"},
                            {"season_id", "10000000-0000-4000-8000-0000000000f1"}, {"stage_number", 1},
                            {"status", "completed"}});
  backend.setTable("stages", stages);
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  ASSERT_EQ(tab->state(), QorScreen::State::content);
  // The tick rises with each load that succeeds, so 1 means the page was read once and nothing
  // triggered a second load.
  EXPECT_EQ(tab->reloadTick(), 1);

  struct Case {
    QString id;
    const char* pill;
    const char* stages;
    QStringList buttons;
  };
  // The button lists are compared in order. Build, set-up and divisions belong to seasons in
  // registration or pre-season only. Restart is on every card here except the completed and the
  // archived one, and it is all that an unknown status leaves.
  const Case cases[] = {
      {kSeason6, "REGISTRATION", "0 stages",
       {"season-build", "season-setup", "season-divisions", "season-to-pre_season", "season-to-active",
        "season-restart"}},
      {kSeason5, "PRE SEASON", "4 stages",
       {"season-build", "season-setup", "season-divisions", "season-to-active", "season-to-registration",
        "season-restart"}},
      {kSeason4, "ACTIVE", "", {"season-to-transfer_window", "season-to-paused", "season-to-completed", "season-restart"}},
      {kCritSeries, "PAUSED", "0 stages", {"season-to-active", "season-restart"}},
      // The pending movement's own apply and skip, then the card's one action.
      {kSeason3, "COMPLETED", "", {"season-movement-apply", "season-movement-skip", "season-archive"}},
      {kSpring, "ARCHIVED", "", {}},
      {"10000000-0000-4000-8000-0000000000f1", "FROZEN", "1 stage", {"season-restart"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pill);
    // This has to come before the button check: for the archived season an empty list is expected,
    // and a card that is missing would give the same empty list.
    ASSERT_NE(shown("season-card-" + c.id), nullptr);
    auto* pill = shown<QorTextBox>("season-status-" + c.id);
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->shownText(), c.pill);
    // An empty text in the table means the count is not checked for that season, as for Season 4,
    // Season 3 and Spring.
    if (*c.stages) {
      EXPECT_EQ(textOf("season-stages-" + c.id), c.stages);
    }
    EXPECT_EQ(cardButtons(c.id), c.buttons);
  }
  EXPECT_EQ(shown<QAbstractButton>("season-to-transfer_window-" + kSeason4)->text(), "\u2192 transfer window");
  EXPECT_EQ(textOf("season-archived-10000000-0000-4000-8000-0000000000f1"), "Archived: Closed by hand");
  // The first dash separates start and end; the second stands for the end date that is missing.
  EXPECT_EQ(textOf("season-dates-10000000-0000-4000-8000-0000000000f1"), "Jan 6, 2020 \u2014 \u2014");

  // Seasons in play: no banner; one being prepared: no new season beside it.
  EXPECT_EQ(shown("seasons-no-roster-season"), nullptr);
  EXPECT_FALSE(enabled("season-new"));
  EXPECT_EQ(textOf("season-new-hint"), "Season 6 is being prepared: continue building it first.");

  // The archive list: the restorable one offers restore, the other the lock.
  EXPECT_NE(shown("season-archive-restore-" + kRestorableArchive), nullptr);
  EXPECT_EQ(shown("season-archive-restore-" + kLockedArchive), nullptr);
  auto* lock = shown("season-archive-locked-" + kLockedArchive);
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(toolTipShownText(lock->toolTip()), "Audit snapshot: cannot be restored");
  EXPECT_EQ(textOf("season-archive-subtitle-" + kLockedArchive),
            "Jul 5, 2025 \u00b7 Closed before the last results were corrected");
  EXPECT_EQ(shown("seasons-result"), nullptr);
}

TEST_F(SeasonManagementTabTest, TheBannerAndNewSeasonFollowWhatTheLeagueHolds) {
  // Every season finished: nothing takes rosters.
  for (const QString& id : {kSeason4, kSeason5, kSeason6, kCritSeries}) setSeasonField(id, "status", "completed");
  signInWithContext("admin@demo.qorvane.test");
  // Before the first answer the page is only the spinner: no banner yet.
  backend.stallReplies("/rest/v1/seasons", 1);
  // Placed by hand because openTab waits for the load to end, and here the seasons reply is held
  // so that the page can be looked at while it is still loading.
  tab = place(new SeasonManagementTab);
  ASSERT_TRUE(waitFor([&] { return tab->isLoading(); }));
  settle();
  EXPECT_EQ(shown("seasons-no-roster-season"), nullptr);
  EXPECT_EQ(shown("season-new"), nullptr);
  backend.releaseStalled();
  waitIdle();
  ASSERT_NE(shown("seasons-no-roster-season"), nullptr);
  EXPECT_EQ(textOf("seasons-no-roster-title"), "No season is open for rosters");
  EXPECT_TRUE(enabled("season-new"));
  EXPECT_EQ(shown("season-new-hint"), nullptr);

  // Back in registration: the banner goes and new seasons wait for it.
  setSeasonField(kSeason6, "status", "registration");
  // The status was changed straight in the backend's table, so the tab knows nothing of it until
  // it is forced to read again.
  run(tab->load({.force = true, .silent = true}));
  settle();
  EXPECT_EQ(shown("seasons-no-roster-season"), nullptr);
  EXPECT_FALSE(enabled("season-new"));
  EXPECT_EQ(tab->reloadTick(), 2);
}

TEST_F(SeasonManagementTabTest, AFailedLoadIsNeverShownAsSeasons) {
  signInWithContext("admin@demo.qorvane.test");
  // Only the archive read is refused, and only once. One failed read is enough to turn the whole
  // first load into an error page, while the retry below finds every read answered.
  backend.failWith("/rest/v1/season_archives", 400, refusal("The archive table is being moved"), 1);
  openTab();
  EXPECT_EQ(tab->state(), QorScreen::State::error);
  EXPECT_EQ(textOf("load-error-text"), "Could not load the seasons. The archive table is being moved");
  EXPECT_EQ(shown("season-new"), nullptr) << "nothing to act on before a load succeeded";
  EXPECT_EQ(shown("season-card-" + kSeason4), nullptr);
  click("load-error-retry");
  waitIdle();
  EXPECT_EQ(tab->state(), QorScreen::State::content);
  EXPECT_NE(shown("season-card-" + kSeason4), nullptr);
  EXPECT_EQ(tab->reloadTick(), 1);

  // A later reload (the spinner, as every load) that fails shows the seasons
  // as they were, without a message.
  backend.failWith("/rest/v1/seasons", 400, refusal("The seasons table is being moved"), 1);
  run(tab->load({.force = true}));
  settle();
  EXPECT_EQ(tab->state(), QorScreen::State::content);
  EXPECT_NE(shown("season-card-" + kSeason4), nullptr);
  EXPECT_EQ(shown("seasons-reload-error"), nullptr);
  EXPECT_EQ(shown("load-error-text"), nullptr);
  EXPECT_EQ(shown("load-error-retry"), nullptr);
  // The page shows the earlier seasons after a refused reload, so the tick is what tells whether
  // they are fresh. It stays at 1 through the failure and becomes 2 with the silent reload that
  // succeeds.
  EXPECT_EQ(tab->reloadTick(), 1);
  run(tab->load({.force = true, .silent = true}));
  settle();
  EXPECT_EQ(tab->reloadTick(), 2);
}

TEST_F(SeasonManagementTabTest, SomeoneWhoIsNoLeagueAdminSeesOnlyTheAdminsLineOverTheReadsTheTabMakes) {
  signInWithContext("manager@demo.qorvane.test");
  // Drops the requests made by signing in and loading the context, so that the count below covers
  // only what the tab itself sends.
  backend.clearRequests();
  openTab();
  EXPECT_EQ(textOf("seasons-admin-only"), "Seasons are managed by league admins.");
  EXPECT_GT(seasonRequests(), 0) << "the tab loads its data for everyone";
  EXPECT_EQ(shown("load-error-text"), nullptr) << "a refused read changes nothing of the line";
  clock.advance(70s);  // past a revisit's age
  tab->revisited();
  settle();
  EXPECT_EQ(textOf("seasons-admin-only"), "Seasons are managed by league admins.");
  EXPECT_TRUE(tab->seasonRows().isEmpty());
  EXPECT_EQ(shown("season-new"), nullptr);
  EXPECT_FALSE(tab->isAdminView());

  // The backend refuses the tab's reads for a manager in its own words.
  SeasonAdminService service;
  // The two refusals are compared with each other, so the test does not depend on the backend's
  // wording. Two successes would be equal as well, which the next check rules out.
  EXPECT_EQ(failureText(service.allSeasons()), failureText(service.archives()));
  EXPECT_NE(failureText(service.allSeasons()), "no failure");
}

TEST_F(SeasonManagementTabTest, AnAdminsSeasonsGoWithTheAdminsContext) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  ASSERT_NE(shown("season-card-" + kSeason4), nullptr);
  // Puts a result line on the page by hand, so there is something to lose: a message about a
  // season must disappear together with the rows when the admin's context goes.
  tab->result(QStringLiteral("Season 4 moved"));
  // Clears the context without signing out and without touching the tab. The tab has to notice the
  // change by itself.
  TeamContextService::instance().clear();
  waitIdle();
  EXPECT_EQ(textOf("seasons-admin-only"), "Seasons are managed by league admins.");
  EXPECT_TRUE(tab->seasonRows().isEmpty());
  EXPECT_TRUE(tab->archiveRows().isEmpty());
  EXPECT_FALSE(tab->resultText().has_value());
  // The context back: the seasons are read again.
  ASSERT_TRUE(await(TeamContextService::instance().load()));
  waitIdle();
  EXPECT_NE(shown("season-card-" + kSeason4), nullptr);
}

TEST_F(SeasonManagementTabTest, AMoveRunsThroughItsDialogAndReportsTheOutcome) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  // Holds the reply and not the request, so the move reaches the backend while the tab still
  // waits. That keeps the reload from starting until the test is ready to catch it.
  backend.stallReplies("/rest/v1/rpc/transition_season", 1);
  click("season-to-paused-" + kSeason4);
  awaitDialog("season-transition-confirm");
  EXPECT_EQ(textOf("season-transition-title"), "Pause Season 4?");
  EXPECT_EQ(tab->runningFlows(), 1);
  EXPECT_TRUE(enabled("season-restart-" + kSeason4)) << "the cards' buttons are not held while a flow runs";
  EXPECT_TRUE(enabled("season-restart-" + kSeason5));
  clickInDialog("season-transition-confirm");
  ASSERT_TRUE(waitFor([&] { return !backend.requestsTo("/rest/v1/rpc/transition_season").isEmpty(); }));
  // The reload after the move is the spinner, as every load is.
  backend.stallReplies("/rest/v1/seasons", 1);
  // The stall on the seasons read is already in place when the move's reply is let go. In the
  // other order the reload could be over before the spinner was ever seen.
  backend.releaseStalled();
  // The move's reply has left the queue, so the one reply still held is the seasons read, which
  // means the reload has begun.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_EQ(tab->state(), QorScreen::State::loading);
  EXPECT_EQ(shown("season-card-" + kSeason4), nullptr);
  backend.releaseStalled();
  waitIdle();
  EXPECT_EQ(row("seasons", kSeason4).value("status"), "paused");
  EXPECT_EQ(result(), "Season 4: active \u2192 paused");
  EXPECT_FALSE(tab->resultIsError());
  EXPECT_EQ(shown<QorTextBox>("season-status-" + kSeason4)->shownText(), "PAUSED");
  EXPECT_EQ(cardButtons(kSeason4), QStringList({"season-to-active", "season-restart"}));
  EXPECT_TRUE(enabled("season-to-active-" + kSeason4));
  EXPECT_EQ(tab->reloadTick(), 2);

  // A committed move whose answer cannot be read is reported from what was asked.
  backend.setRpcResult("transition_season", QJsonValue(QStringLiteral("done")));
  click("season-to-active-" + kSeason4);
  awaitDialog("season-transition-confirm");
  clickInDialog("season-transition-confirm");
  waitIdle();
  EXPECT_EQ(result(), "Season 4: paused \u2192 active");
  EXPECT_FALSE(tab->resultIsError());
  EXPECT_TRUE(dialogClosed());
}

TEST_F(SeasonManagementTabTest, CancellingAMoveReportsOnlyARunThatFailed) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  // Cancelled without a run: nothing changes, nothing is read again.
  const int reads = seasonRequests();
  click("season-to-transfer_window-" + kSeason4);
  awaitDialog("season-transition-cancel");
  clickInDialog("season-transition-cancel");
  waitIdle();
  EXPECT_EQ(seasonRequests(), reads);
  EXPECT_EQ(shown("seasons-result"), nullptr);

  // A run that fails stays in the dialog; cancelling then reports it.
  backend.failWith("/rest/v1/rpc/transition_season", 400, refusal("The transfer market is closed today"), 1);
  click("season-to-transfer_window-" + kSeason4);
  awaitDialog("season-transition-confirm");
  clickInDialog("season-transition-confirm");
  // The failed run leaves the dialog open and the flow running, so waitIdle would not return here.
  // The error text is what shows that the run has ended.
  ASSERT_TRUE(waitFor([&] { return !textOf("season-transition-error").isEmpty(); }));
  EXPECT_EQ(textOf("season-transition-error"), "The transfer market is closed today");
  EXPECT_EQ(shown("seasons-result"), nullptr) << "not before the admin gives up";
  clickInDialog("season-transition-cancel");
  waitIdle();
  // The refusal moves from the dialog to the page only on cancelling, so the reason is still
  // readable after the dialog has gone.
  EXPECT_EQ(result(), "The transfer market is closed today");
  EXPECT_TRUE(tab->resultIsError());
  EXPECT_EQ(row("seasons", kSeason4).value("status"), "active");
}

TEST_F(SeasonManagementTabTest, CompletingReadsTheOpenStagesFirstAndAFailedReadCountsAsNone) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  // Unread, the open stages count as none: the backend refuses the unforced
  // completion, and the dialog shows it.
  backend.failWith("/rest/v1/stages", 400, refusal("The stages cannot be read right now"), 1);
  // The tab counts the open stages before it opens the dialog, and the refused read hits exactly
  // that request. The count falls back to 0, so the plain confirmation appears without the field
  // for a reason.
  click("season-to-completed-" + kSeason4);
  awaitDialog("season-transition-confirm");
  EXPECT_EQ(inDialog("season-transition-unfinished"), nullptr);
  EXPECT_EQ(shown("seasons-result"), nullptr);
  clickInDialog("season-transition-confirm");
  ASSERT_TRUE(waitFor([&] { return !textOf("season-transition-error").isEmpty(); }));
  // The number comes from the backend's own count. A client that could not read the stages
  // therefore cannot complete the season unnoticed.
  EXPECT_EQ(textOf("season-transition-error"), "4 stages are not finished: force the completion with a reason");
  EXPECT_EQ(row("seasons", kSeason4).value("status"), "active");
  clickInDialog("season-transition-cancel");
  waitIdle();
  EXPECT_EQ(result(), "4 stages are not finished: force the completion with a reason");
  EXPECT_TRUE(tab->resultIsError());

  // Read again: the completion must be forced with a reason.
  click("season-to-completed-" + kSeason4);
  // The fault was good for one request only. This time the read finds the 4 open stages, and the
  // dialog that requires a reason opens in place of the plain one.
  awaitDialog("season-transition-unfinished");
  EXPECT_EQ(textOf("season-transition-count"), "4 unfinished stages");
  EXPECT_FALSE(inDialog<QAbstractButton>("admin-reason-confirm")->isEnabled());
  inDialog<QPlainTextEdit>("admin-reason-field")->setPlainText("Last stages lost to the server move");
  settle();
  clickInDialog("admin-reason-confirm");
  waitIdle();
  EXPECT_EQ(row("seasons", kSeason4).value("status"), "completed");
  EXPECT_EQ(result(), "Season 4: active \u2192 completed \u2014 forced: 4 unfinished stages left unraced (logged)");
  EXPECT_EQ(cardButtons(kSeason4), QStringList({"season-archive"}));
}

TEST_F(SeasonManagementTabTest, ArchivingAsksForTheMovementFirstAndAFailedReadStopsIt) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  // The movement cannot be read: nothing is archived and the admin is told.
  backend.failWith("/rest/v1/rpc/fn_season_movement", 400, refusal("The movement is being recomputed"), 1);
  // No dialog is awaited, because the flow ends with the failed movement read before it has
  // anything to ask.
  click("season-archive-" + kSeason3);
  waitIdle();
  EXPECT_TRUE(dialogClosed());
  EXPECT_EQ(result(), "The movement is being recomputed");
  EXPECT_TRUE(rpcRequests("archive_season").isEmpty());

  // Pending: the decision comes first; closing the dialog changes nothing.
  const int reads = seasonRequests();
  click("season-archive-" + kSeason3);
  awaitDialog("movement-first-text");
  expectLayerFits("season_movement_first_dialog");
  EXPECT_EQ(textOf("movement-first-text"),
            "Season 3 can be archived once promotion / relegation is decided (1 up \u00b7 1 down): apply the moves, or "
            "skip them with a reason so every team keeps its division.");
  clickInDialog("movement-first-close");
  waitIdle();
  EXPECT_EQ(seasonRequests(), reads + 1) << "the movement read, and no reload";
  EXPECT_TRUE(rpcRequests("archive_season").isEmpty());
  // The backend itself refuses an archive while the movement is pending.
  SeasonAdminService service;
  EXPECT_EQ(failureText(service.archive(kSeason3)), "Decide promotion / relegation before archiving this season");

  // Skip leads to the reason, which must not be blank.
  click("season-archive-" + kSeason3);
  awaitDialog("movement-first-skip");
  // The first dialog closes and a second one takes its place. The next wait uses the reason field,
  // which only the second has, so it cannot be met by the first on its way out.
  clickInDialog("movement-first-skip");
  awaitDialog("admin-reason-field");
  expectLayerFits("season_skip_reason_dialog");
  EXPECT_EQ(textOf("admin-reason-title"), "Skip promotion / relegation for Season 3?");
  EXPECT_EQ(textOf("admin-reason-message"),
            "Nobody moves: every team keeps its division. Nobody is notified. Your reason is logged, and Season 3 can "
            "then be archived. This cannot be undone.");
  EXPECT_FALSE(inDialog<QAbstractButton>("admin-reason-confirm")->isEnabled());
  inDialog<QPlainTextEdit>("admin-reason-field")->setPlainText("   ");
  settle();
  EXPECT_FALSE(inDialog<QAbstractButton>("admin-reason-confirm")->isEnabled());
  // The spaces around the text are on purpose: the reason is trimmed before it is sent, as the
  // request checked below shows, and the words inside stay unchanged.
  inDialog<QPlainTextEdit>("admin-reason-field")->setPlainText("  Two teams folded mid-season ");
  settle();
  clickInDialog("admin-reason-confirm");
  waitIdle();
  EXPECT_EQ(movementState(kSeason3), "skipped");
  EXPECT_EQ(rpcRequests("fn_admin_skip_season_movement").last().json().toObject().value("p_reason"),
            "Two teams folded mid-season");
  EXPECT_EQ(result(), "Season 3: promotion / relegation skipped");
  // Skipping settles the movement and nothing more. Archiving needs a click of its own, which then
  // meets the remaining conditions.
  EXPECT_EQ(row("seasons", kSeason3).value("status"), "completed") << "not archived in that pass";
}

TEST_F(SeasonManagementTabTest, ArchivingNeedsTheNextSeasonSetUpAndTheNameTyped) {
  signInWithContext("admin@demo.qorvane.test");
  // Winter 2024's movement was skipped; with no season set up it must wait.
  setSeasonField(kSeason5, "setup_at", QJsonValue());
  openTab();
  // Winter's movement is already decided, so the flow passes the first condition and stops at the
  // second, the next season's set-up. Season 3 would stop earlier, at its pending movement.
  click("season-archive-" + kWinter);
  awaitDialog("archive-blocked-text");
  expectLayerFits("season_archive_blocked_dialog");
  EXPECT_EQ(textOf("archive-blocked-text"),
            "Winter 2024 can be archived once the next season is set up (Set up season on the next season). Until "
            "then the league keeps showing Winter 2024.");
  EXPECT_EQ(inDialog<QAbstractButton>("archive-blocked-close")->text(), "OK");
  // Winter is completed already, so the dialog has no completion to offer. The variant that does
  // is checked in the last test.
  EXPECT_EQ(inDialog("archive-blocked-complete"), nullptr);
  clickInDialog("archive-blocked-close");
  waitIdle();
  EXPECT_EQ(row("seasons", kWinter).value("status"), "completed");

  // Season 5 set up: the confirmation, which wants the name exactly.
  setSeasonField(kSeason5, "setup_at", "2026-12-25T12:00:00Z");
  run(tab->load({.force = true, .silent = true}));
  settle();
  click("season-archive-" + kWinter);
  awaitDialog("season-archive-name");
  expectLayerFits("season_archive_confirm_dialog");
  EXPECT_EQ(textOf("season-archive-type-line"), "Type \"Winter 2024\" to confirm:");
  auto* confirm = inDialog<QAbstractButton>("season-archive-confirm");
  auto* name = inDialog<QLineEdit>("season-archive-name");
  // Each entry breaks the match in one way: nothing typed, another case, an extra full stop, a
  // doubled space inside. Only spaces at the two ends are forgiven, as the accepted text below
  // shows.
  for (const char* typed : {"", "winter 2024", "Winter 2024.", "Winter  2024"}) {
    name->setText(QString::fromUtf8(typed));
    EXPECT_FALSE(confirm->isEnabled()) << typed;
  }
  name->setText("  Winter 2024 ");
  EXPECT_TRUE(confirm->isEnabled());
  EXPECT_EQ(inDialog<QLineEdit>("season-archive-reason")->placeholderText(), "Season completed");
  clickInDialog("season-archive-confirm");
  waitIdle();
  EXPECT_EQ(row("seasons", kWinter).value("status"), "archived");
  EXPECT_FALSE(rpcRequests("archive_season").last().json().toObject().contains("p_reason"))
      << "a blank reason sends none, and never the hint";
  EXPECT_EQ(result(), "Winter 2024 archived");
  EXPECT_TRUE(cardButtons(kWinter).isEmpty());
  // The seed holds two archives, and archiving Winter adds the third. The list is read from the
  // tab, so this also shows that the reload after the action brought it in.
  ASSERT_EQ(tab->archiveRows().size(), 3);
  QStringList archived;
  for (const QJsonObject& a : tab->archiveRows()) archived << a.value("season_name").toString();
  EXPECT_TRUE(archived.contains("Winter 2024"));
}

TEST_F(SeasonManagementTabTest, AnArchiveIsViewedAndRestoredOnlyWhenAsked) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  click("season-archive-view-" + kLockedArchive);
  awaitDialog("season-archive-snapshot-close");
  expectLayerFits("season_archive_snapshot_dialog");
  EXPECT_EQ(textOf("season-archive-snapshot-title"), "Archive: Spring 2025");
  EXPECT_EQ(textsOf("season-archive-snapshot-line"),
            QStringList({"Stages: 0", "Standings: 0", "Archived: 2025-07-05T09:00:00+00:00",
                         "Reason: Closed before the last results were corrected"}));
  clickInDialog("season-archive-snapshot-close");
  // A tap anywhere on the row opens the same.
  QTest::mouseClick(shown("season-archive-subtitle-" + kRestorableArchive), Qt::LeftButton);
  awaitDialog("season-archive-snapshot-close");
  EXPECT_EQ(textsOf("season-archive-snapshot-line").last(), "Reason: Results corrected, archived again");
  clickInDialog("season-archive-snapshot-close");

  // Counted only after the snapshots have been viewed, so that any request they made does not blur
  // the comparison for the cancelled restore.
  const int reads = seasonRequests();
  click("season-archive-restore-" + kRestorableArchive);
  awaitDialog("season-restore-text");
  expectLayerFits("season_restore_dialog");
  EXPECT_EQ(textOf("season-restore-text"),
            "Restore \"Spring 2025\" back to completed status? The archive snapshot will be deleted. Nothing is "
            "settled, paid or counted again, and nobody is notified.");
  clickInDialog("season-restore-cancel");
  waitIdle();
  EXPECT_EQ(seasonRequests(), reads) << "cancelled: nothing sent, nothing read again";

  backend.stallReplies("/rest/v1/rpc/fn_restore_season_archive", 1);
  click("season-archive-restore-" + kRestorableArchive);
  awaitDialog("season-restore-confirm");
  clickInDialog("season-restore-confirm");
  // Waits until the restore has reached the backend, whose reply is still held. The button is thus
  // checked while the action is really under way.
  ASSERT_TRUE(waitFor([&] { return !rpcRequests("fn_restore_season_archive").isEmpty(); }));
  EXPECT_TRUE(enabled("season-archive-restore-" + kRestorableArchive)) << "not held while its restore runs";
  backend.releaseStalled();
  waitIdle();
  EXPECT_EQ(rpcRequests("fn_restore_season_archive").size(), 1);
  EXPECT_EQ(result(), "\"Spring 2025\" restored to completed");
  // A restore works in two places: the season goes back to completed and its archive row
  // disappears. The card then offers archiving again, with no movement decision before it.
  EXPECT_EQ(row("seasons", kSpring).value("status"), "completed");
  EXPECT_EQ(shown("season-archive-card-" + kRestorableArchive), nullptr);
  EXPECT_EQ(cardButtons(kSpring), QStringList({"season-archive"}));

  // A restore the backend refuses is told in the result line.
  QJsonArray archives = backend.table("season_archives");
  // Marks all remaining rows as restorable so that the locked archive gets a restore button. Its
  // reason is not one of those that block a restore, so the mark alone opens the way to the
  // backend's refusal.
  for (qsizetype i = 0; i < archives.size(); ++i) {
    QJsonObject a = archives[i].toObject();
    a.insert("restorable", true);
    archives[i] = a;
  }
  backend.setTable("season_archives", archives);
  run(tab->load({.force = true, .silent = true}));
  settle();
  backend.failWith("/rest/v1/rpc/fn_restore_season_archive", 400, refusal("This archive can no longer be restored"), 1);
  click("season-archive-restore-" + kLockedArchive);
  awaitDialog("season-restore-confirm");
  clickInDialog("season-restore-confirm");
  waitIdle();
  EXPECT_EQ(result(), "This archive can no longer be restored");
  EXPECT_TRUE(tab->resultIsError());
}

// The set-up dialog opens on the first finished season with no read of its
// movement first; the source is checked as the set-up runs.
TEST_F(SeasonManagementTabTest, SetUpOpensWithoutAMovementReadAndChecksTheSourceAsItRuns) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  // Looks for the first finished season in the order the tab holds them, leaving out the one to be
  // set up. The dialog is expected to preselect the same one, so the test first makes sure that
  // its movement is the pending one.
  QString firstFinished;
  for (const QJsonObject& s : tab->seasonRows()) {
    const QString status = s.value("status").toString();
    if (s.value("id").toString() != kSeason6 && (status == u"completed" || status == u"archived")) {
      firstFinished = s.value("id").toString();
      break;
    }
  }
  ASSERT_EQ(firstFinished, kSeason3) << "the demo league's newest finished season, its movement pending";
  // The counts of procedure calls below start from zero here; they separate what is read before
  // the dialog opens from what is read when the set-up runs.
  backend.clearRequests();
  click("season-setup-" + kSeason6);
  awaitDialog("season-setup-confirm");
  EXPECT_TRUE(rpcRequests("fn_season_movement").isEmpty()) << "nothing read before the dialog";
  auto* picker = inDialog<QComboBox>("season-setup-previous");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->currentData().toString(), kSeason3);
  clickInDialog("season-setup-confirm");
  ASSERT_TRUE(waitFor([&] { return !textOf("season-setup-error").isEmpty(); }));
  // The one movement read happens on confirming. It finds the movement of Season 3 undecided, so
  // the flow stops in the dialog and fn_setup_season is never called.
  EXPECT_EQ(rpcRequests("fn_season_movement").size(), 1);
  EXPECT_EQ(textOf("season-setup-error"),
            "Decide the promotion / relegation of Season 3 first: apply it or skip it.");
  EXPECT_TRUE(rpcRequests("fn_setup_season").isEmpty());
  clickInDialog("season-setup-cancel");
  waitIdle();
}

TEST_F(SeasonManagementTabTest, TheTabReadsWellAtEveryWidthInBothPalettes) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  // Adds the result line so that it takes part in the layout at each width; otherwise the page
  // would be measured without it.
  tab->result(QStringLiteral("Season 4: active \u2192 paused"));
  renderAcross(QStringLiteral("season_management_tab"), 2200, [&](int width) {
    SCOPED_TRACE(width);
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
      if (!b->isVisible()) continue;
      // The right edge is converted to window coordinates before it is compared. A button 120 wide
      // that starts at 300 ends at 420, which would be too far in a window 400 wide.
      EXPECT_LE(b->mapTo(window.get(), QPoint(b->width(), 0)).x(), width) << b->objectName().toStdString();
    }
    // One column of cards, one a season, each holding its actions however they wrap.
    std::optional<QRect> first;
    for (const QJsonObject& s : tab->seasonRows()) {
      const QString id = s.value("id").toString();
      QWidget* card = shown("season-card-" + id);
      ASSERT_NE(card, nullptr);
      const QRect at(card->mapTo(window.get(), QPoint(0, 0)), card->size());
      // The first card sets the measure. Every later card must share its left edge and its width,
      // which fails as soon as two cards stand side by side.
      if (!first) first = at;
      EXPECT_EQ(at.left(), first->left()) << id.toStdString();
      EXPECT_EQ(at.width(), first->width()) << id.toStdString();
      for (QAbstractButton* b : card->findChildren<QAbstractButton*>()) {
        const QRect inCard(b->mapTo(card, QPoint(0, 0)), b->size());
        // The whole button has to lie inside its card. In a card 300 wide, a button that starts at
        // 250 and is 80 wide would stick out by 30 and fail.
        EXPECT_TRUE(card->rect().contains(inCard)) << b->objectName().toStdString();
      }
    }
  });
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

TEST_F(SeasonManagementTabTest, AnAcceptedArchiveWithAnOddAnswerIsDoneAndCompletingIsOfferedWhereItMayBe) {
  signInWithContext("admin@demo.qorvane.test");
  openTab();
  // The backend took the archive but answered something unreadable: done.
  backend.setRpcResult("archive_season", QJsonValue(42));
  // The answer 42 has none of the fields an archive reply could be read from. What counts is that
  // the backend accepted the call, so the result line is built from the season's name and is no
  // error.
  click("season-archive-" + kWinter);
  awaitDialog("season-archive-name");
  // A typed reason is sent, trimmed at both ends. Left blank, as in the earlier archive of Winter,
  // the field p_reason is missing from the request altogether.
  inDialog<QLineEdit>("season-archive-reason")->setText("  Season completed early ");
  inDialog<QLineEdit>("season-archive-name")->setText("Winter 2024");
  clickInDialog("season-archive-confirm");
  waitIdle();
  EXPECT_EQ(result(), "Winter 2024 archived");
  EXPECT_FALSE(tab->resultIsError());
  EXPECT_EQ(rpcRequests("archive_season").last().json().toObject().value("p_reason"), "Season completed early");

  // A season that may still be completed is offered that, and nothing else.
  std::optional<QCoro::Task<std::optional<bool>>> asked = ArchiveNeedsNextSeasonDialog::show(tab, true, "Season 4");
  // The dialog is opened directly with true, because the cards offer archiving only on completed
  // seasons and so would not lead to this variant.
  awaitDialog("archive-blocked-complete");
  EXPECT_EQ(textOf("archive-blocked-text"),
            "Season 4 can be archived once the next season is set up (Set up season on the next season). Until then "
            "the league keeps showing Season 4.\n\nYou can complete Season 4 now. Completing pays out sponsors and "
            "season objectives and cannot be undone; archiving stays available for later.");
  EXPECT_EQ(inDialog<QAbstractButton>("archive-blocked-close")->text(), "Cancel");
  clickInDialog("archive-blocked-complete");
  // The task lasts as long as the dialog, so its answer is collected only after the click. The
  // value true means that the admin chose to complete the season.
  EXPECT_EQ(run(std::move(*asked), &clock), std::optional<bool>(true));
}

}  // namespace
}  // namespace qor::test
