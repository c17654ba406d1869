// The Zwift data service and views over the demo league's Zwift data: what
// each procedure is sent, the loader that never shows one rider's data on
// another's sheet, the own rows of the settings, the name lookup card and the
// admin row, their failures with Retry, and how they look.
#include "app/core/config/app_flags.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/zwift/views/admin_zwift_data_row.h"
#include "app/core/zwift/views/is_this_you_card.h"
#include "app/core/zwift/views/rider_zrl_history_row.h"
#include "app/core/zwift/views/zwift_data_loader.h"
#include "app/core/zwift/views/zwift_data_settings_rows.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/core/zwift/zwift_lookup_memory.h"
#include "lib/base/prefs.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// The IDs and sign-in addresses go together through the demo league: kManager signs in as kMara
// and kRider as kTomas. Tests that check "own" data rely on these pairs.
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kDario = QStringLiteral("50000000-0000-4000-8000-000000000003");
const QString kWithdrawn = QStringLiteral("50000000-0000-4000-8000-000000000006");
const char* kManager = "manager@demo.qorvane.test";
const char* kRider = "rider@demo.qorvane.test";
const char* kNewcomer = "newcomer@demo.qorvane.test";
const char* kAdmin = "admin@demo.qorvane.test";

// Gives each test the demo league, an open window and the fetcher flag switched off. Tests of
// automatic reading call setLive(true) before they place their view.
class ZwiftDataViewsTest : public ViewWindowTest {
 protected:
  // Calls the backend fixture's SetUp by name, then loads the league before the window opens, so a
  // view placed later finds its rows.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({600, 900});
    setLive(false);
  }
  // The window closes first, so that no view is left to react while the things it uses are reset.
  // The flag override, the service instance and the palette are shared by the whole process and
  // would otherwise carry over into the next test.
  void TearDown() override {
    closeWindow();
    clock.advance(1s);
    AppFlags::debugOverrides().remove(AppFlag::zwiftFetcherLive);
    ZwiftDataService::setInstanceForTesting(nullptr);
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  static void setLive(bool live) { AppFlags::debugOverrides()[AppFlag::zwiftFetcherLive] = live; }

  // Gives the body of the latest call, or an empty object when there was none, so a missing call
  // shows up as a failed comparison and not as a crash on an empty list.
  QJsonObject lastArgs(const QString& procedure) const {
    const QList<FakeRequest> calls = rpcRequests(procedure);
    return calls.isEmpty() ? QJsonObject{} : QJsonDocument::fromJson(calls.last().body).object();
  }
  // Drives a task to its end and hands back its value. The move is needed because a QCoro task
  // cannot be copied.
  template <class T>
  T call(QCoro::Task<T> task) {
    return run(std::move(task));
  }
  // Goes after each click that opens or closes a dialog: the test clock has to move on before the
  // next step looks for the dialog or for what it left behind.
  void afterDialog() {
    clock.advance(400ms);
    settle();
  }
  // The final 1 limits the failure to a single call. The Retry tests depend on it, as the next
  // read has to succeed without further setup.
  void failOnce(const char* procedure) {
    backend.failWith(QStringLiteral("/rest/v1/rpc/") + QLatin1StringView(procedure), 500,
                     R"({"code":"XX000","message":"down"})", 1);
  }
  // A finished lookup of the signed-in rider with these candidates.
  void seedLookup(const QString& rider, QJsonArray candidates) {
    // Replaces the whole table, so this is the only lookup there is. Its ID is the one that the
    // answer tests expect back in p_request.
    backend.setTable(QStringLiteral("zwift_lookups"),
                     QJsonArray{QJsonObject{{"request_id", "lookup-9"},
                                            {"rider_id", rider},
                                            {"status", "done"},
                                            {"query_name", "Tomas Reyes"},
                                            {"candidates", candidates}}});
  }
  // An empty object means that the rider has no stored row; the withdrawal test uses this to see
  // that the data is really gone.
  QJsonObject riderRow(const QString& rider) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("rider_zwift")))
      if (v.toObject().value("rider_id").toString() == rider) return v.toObject();
    return {};
  }
  void renderAll(const QString& name) {
    layout->addStretch(1);  // the views at their own height, as a page's column holds them
    // Takes six pictures for each name, three widths in two palettes. After a palette change the
    // views must be notified and settled, or the picture would still show the old colours. The
    // window is left at 1400 wide and light: TearDown puts the palette back, but a test that goes
    // on has to resize for itself.
    for (int width : {600, 900, 1400}) {
      window->resize(width, 800);
      for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
        QorColors::activate(*palette);
        qorThemeChanges().notify();
        settle();
        // The palettes are told apart by address, which works because the accessors return
        // references to lasting objects.
        grabAsShown(QStringLiteral("zwift_%1_%2_%3").arg(name).arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
      }
    }
  }
};

// --- the service and the local backend's answers ----------------------------

TEST_F(ZwiftDataViewsTest, TheServiceSendsEachProcedureItsOneSignature) {
  signInAs(kRider);
  ZwiftDataService& service = ZwiftDataService::instance();

  // Only one field is set. The unset switches travel as explicit nulls, which the backend reads as
  // "keep", so changing one switch cannot overwrite the others.
  ZwiftDataPrefsChange league;
  league.showLeague = false;
  const MyZwiftData page = call(service.setPrefs(league));
  // The whole object is compared, so an argument too many fails the test just like a missing one.
  EXPECT_EQ(lastArgs(QStringLiteral("fn_set_zwift_data_prefs")),
            (QJsonObject{{"p_data_enabled", QJsonValue::Null}, {"p_share_power", QJsonValue::Null},
                         {"p_consent_version", "2026-10-16"}, {"p_show_league", false}}));
  ASSERT_TRUE(page.prefs);
  EXPECT_FALSE(page.prefs->showLeague);
  EXPECT_TRUE(page.prefs->dataEnabled) << "a null keeps the switch";

  // Sends nulls for both switches and leaves p_show_league out entirely: only the consent version
  // carries a value.
  run(service.recordLinkConsent());
  EXPECT_EQ(lastArgs(QStringLiteral("fn_set_zwift_data_prefs")),
            (QJsonObject{{"p_data_enabled", QJsonValue::Null}, {"p_share_power", QJsonValue::Null},
                         {"p_consent_version", "2026-10-16"}}));

  // Counted beforehand so the check rests on the difference, not on the demo league having made no
  // such call yet.
  const qsizetype manyCalls = rpcRequests(QStringLiteral("fn_rider_zwift_many")).size();
  EXPECT_TRUE(call(service.riderZwiftMany({})).isEmpty());
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_rider_zwift_many")).size(), manyCalls) << "no call for no riders";
  // A rider without data is absent from the map instead of being there with an empty record, so
  // callers have to look the ID up before using it.
  const auto many = call(service.riderZwiftMany({kMara, kWithdrawn}));
  EXPECT_TRUE(many.contains(kMara));
  EXPECT_FALSE(many.contains(kWithdrawn)) << "a withdrawn rider's data is gone";

  seedLookup(kTomas, QJsonArray{QJsonObject{{"zwift_id", 5530291}, {"display_name", "Tomas Reyes"}}});
  EXPECT_EQ(call(service.answerLookup(QStringLiteral("lookup-9"), 5530291)), std::nullopt)
      << "a claim without a message gives none";
  EXPECT_EQ(lastArgs(QStringLiteral("fn_answer_zwift_lookup")),
            (QJsonObject{{"p_request", "lookup-9"}, {"p_zwift_id", 5530291}}));

  AdminZwiftValues values;
  values.reason = QStringLiteral("ZP shows A");
  // The refusal comes from the backend, so the request has already been sent when the exception
  // arrives. That is why its arguments can still be checked below. The unset category and rating
  // go out as nulls.
  EXPECT_THROW(run(service.adminSet(kDario, values)), std::exception) << "league admins only";
  EXPECT_EQ(lastArgs(QStringLiteral("fn_admin_set_rider_zwift")),
            (QJsonObject{{"p_rider", kDario}, {"p_zp_category", QJsonValue::Null}, {"p_velo", QJsonValue::Null},
                         {"p_reason", "ZP shows A"}}));
}

TEST_F(ZwiftDataViewsTest, PowerNumbersReachOnlyTheRiderAndHisStaff) {
  signInAs(kManager);
  // The manager is Mara herself here, so her FTP is included.
  const std::optional<RiderZwiftData> own = call(ZwiftDataService::instance().riderZwift(kMara));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->ftpW, 292);
  // The client is shared, so the manager's session has to end before the newcomer's begins.
  run(SupabaseService::client().auth().signOut());
  signInAs(kNewcomer);
  const std::optional<RiderZwiftData> seen = call(ZwiftDataService::instance().riderZwift(kMara));
  ASSERT_TRUE(seen) << "Mara shows her category and rating to the league";
  // The newcomer gets the same record with the power fields missing. The record is not refused,
  // and category and rating stay readable.
  EXPECT_FALSE(seen->ftpW);
  EXPECT_EQ(seen->zpCategory, QStringLiteral("A"));
  // For a withdrawn rider there is no record at all, which differs from a record with empty
  // fields.
  EXPECT_FALSE(call(ZwiftDataService::instance().riderZwift(kWithdrawn)));
}

// --- the loader and the line -------------------------------------------------

// Answers each rider's read when the test says so.
class HeldZwiftData final : public SupabaseZwiftDataService {
 public:
  QCoro::Task<std::optional<RiderZwiftData>> riderZwift(QString riderId) override {
    // The first read of a rider creates the completer under his ID. The test then completes that
    // same entry, in whatever order it likes, and the waiting read goes on from there.
    Completer<std::optional<RiderZwiftData>>& held = answers[riderId];
    co_return co_await held.future();
  }
  QHash<QString, Completer<std::optional<RiderZwiftData>>> answers;
};

TEST_F(ZwiftDataViewsTest, TheLoaderDropsTheLastRidersAnswerWhenTheRiderChanges) {
  HeldZwiftData held;
  ZwiftDataService::setInstanceForTesting(&held);
  auto* loader = place(new ZwiftDataLoader(QStringLiteral("rider-a"), false));
  EXPECT_TRUE(loader->view().loading);
  // The switch happens while A's read is still open, so from here two reads are waiting and only
  // B's may reach the view.
  loader->setRider(QStringLiteral("rider-b"), false);
  RiderZwiftData a;
  a.zpCategory = QStringLiteral("A");
  // A's answer comes late, after the switch. Without a check on who was asked for, it would show
  // category A on B's sheet.
  held.answers[QStringLiteral("rider-a")].complete(a);
  settle();
  EXPECT_TRUE(loader->view().loading) << "rider A's answer must not land on rider B";
  EXPECT_EQ(shown(QStringLiteral("zwift-summary")), nullptr);
  RiderZwiftData b;
  b.zpCategory = QStringLiteral("C");
  held.answers[QStringLiteral("rider-b")].complete(b);
  settle();
  // Only the category was given, so the summary has no rating part.
  EXPECT_EQ(textOf(QStringLiteral("zwift-summary")), QStringLiteral("Category C"));

  // The same pair again loads nothing; a change of `own` loads again.
  loader->setRider(QStringLiteral("rider-b"), false);
  EXPECT_FALSE(loader->view().loading);
  loader->setRider(QStringLiteral("rider-c"), false);
  settle();
  EXPECT_TRUE(loader->view().loading) << "B's data went with B";
  EXPECT_EQ(shown(QStringLiteral("zwift-summary")), nullptr);
  // No read is left waiting when the test ends.
  held.answers[QStringLiteral("rider-c")].complete(std::nullopt);
  // Lets the completed read run to its end while the held service still exists.
  settle();
}

TEST_F(ZwiftDataViewsTest, TheLoaderShowsOwnReasonsOthersNoDataAndFailuresWithRetry) {
  signInAs(kRider);
  place(new ZwiftDataLoader(kTomas, true));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-data-line")) != nullptr; }));
  // The service rounds nothing away from the user's view of the class: rating and class name
  // appear together behind the category.
  EXPECT_EQ(textOf(QStringLiteral("zwift-summary")), QStringLiteral("Category A · vELO 1656 (Diamond)"));
  // Tomas does not share his power numbers, as the settings test further down also shows, so his
  // own page has no power line either.
  EXPECT_EQ(shown(QStringLiteral("zwift-power")), nullptr);

  // Another rider with only power numbers stored counts as no data.
  QJsonArray rows = backend.table(QStringLiteral("rider_zwift"));
  // Setting a table replaces it, so the row is added to a copy of the present rows and the copy is
  // put back.
  rows.append(QJsonObject{{"rider_id", "50000000-0000-4000-8000-000000000007"}, {"ftp_w", 300}, {"weight_kg", 70}});
  backend.setTable(QStringLiteral("rider_zwift"), rows);
  auto* other = place(new ZwiftDataLoader(QStringLiteral("50000000-0000-4000-8000-000000000007"), false));
  ASSERT_TRUE(waitFor([&] { return !other->view().loading; }));
  settle();
  // For another rider the line stays short. The reasons about linking, waiting or switching on are
  // kept for the rider's own page.
  EXPECT_EQ(textsOf(QStringLiteral("zwift-missing")), QStringList{QStringLiteral("No Zwift data")});
  // Taken away because its "No Zwift data" text would otherwise be found by the check below, which
  // expects no such text anywhere.
  delete other;

  // The own read fails: the failure with Retry, not the link hint.
  failOnce("fn_my_zwift_data");
  auto* failing = place(new ZwiftDataLoader(kTomas, true));
  ASSERT_TRUE(waitFor([&] { return !failing->view().loading; }));
  settle();
  EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith(QStringLiteral("Could not load your Zwift data.")))
      << textOf(QStringLiteral("load-error-text")).toStdString();
  EXPECT_TRUE(textsOf(QStringLiteral("zwift-missing")).isEmpty());
  // The failure was armed for one call only, so the same loader can now finish its read.
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([&] { return failing->view().data.has_value(); }));
}

TEST_F(ZwiftDataViewsTest, TheOwnPageSaysWhyThereIsNoData) {
  signInAs(kRider);
  // With the table emptied but Tomas's link and switch untouched, the only reason left is that the
  // flag is off.
  backend.setTable(QStringLiteral("rider_zwift"), QJsonArray{});
  auto* loader = place(new ZwiftDataLoader(kTomas, true));
  ASSERT_TRUE(waitFor([&] { return !loader->view().loading; }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("zwift-missing")),
            QStringLiteral("No Zwift data yet — automatic reading from ZwiftPower is not running yet; a league admin "
                           "can enter it by hand"));
}

TEST_F(ZwiftDataViewsTest, TheHistoryRowListsTheRidersRaces) {
  signInAs(kManager);
  place(new RiderZrlHistoryRow(kTomas));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("rider-zrl-history")) != nullptr; }));
  settle();
  // Each race is found by a key built from its event ID.
  EXPECT_NE(shown(QStringLiteral("rider-zrl-70000000-0000-4000-8000-000000000002")), nullptr);
  auto* empty = place(new RiderZrlHistoryRow(kWithdrawn));
  // A read that succeeds without any race shows a text of its own; the failed read below must not
  // be mistaken for it.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("rider-zrl-history-empty")) != nullptr; }));
  delete empty;
  failOnce("fn_rider_zrl_history");
  auto* failed = place(new RiderZrlHistoryRow(kMara));
  // Waits for the read to end, because the row could be hidden while loading too and the
  // visibility check would then prove nothing.
  ASSERT_TRUE(waitFor([&] { return !failed->loadRunning(); }));
  settle();
  EXPECT_FALSE(failed->isVisible()) << "a failed read shows nothing, never an empty list";
  renderAll(QStringLiteral("history"));
}

// --- the own rows of the settings ---------------------------------------------

TEST_F(ZwiftDataViewsTest, TheRowsShowTheStoredSwitchesAndWriteOneAtATime) {
  signInAs(kManager);
  auto* rows = place(new ZwiftDataSettingsRows(0));
  ASSERT_TRUE(waitFor([&] { return rows->page().has_value(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("zwift-data-consent")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("zwift-data-refresh")), nullptr) << "no Refresh while admins enter the data";
  // 292 W over 68.5 kg is 4.263, shown as 4.3.
  EXPECT_EQ(textOf(QStringLiteral("zwift-data-power-line-1")), QStringLiteral("FTP 292 W · 68.5 kg · 4.3 W/kg"));
  auto* league = shown<QorSwitch>(QStringLiteral("zwift-data-league-switch"));
  ASSERT_NE(league, nullptr);
  EXPECT_TRUE(league->isChecked());

  // Holds back the reply to one write, which keeps the rows in their busy state long enough to
  // look at them.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_zwift_data_prefs"), 1);
  league->click();
  settle();
  EXPECT_TRUE(rows->busy());
  // The switch is looked up anew each time instead of through the earlier pointer, so the checks
  // hold even if the rows are built again after a change.
  EXPECT_TRUE(shown<QorSwitch>(QStringLiteral("zwift-data-league-switch"))->isChecked()) << "stored value until the reload";
  // While one write is open the other controls are disabled, so a withdrawal cannot cross a switch
  // that is still being saved.
  EXPECT_FALSE(enabled(QStringLiteral("zwift-data-withdraw")));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !rows->busy(); }));
  settle();
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_set_zwift_data_prefs")).size(), 1);
  EXPECT_EQ(lastArgs(QStringLiteral("fn_set_zwift_data_prefs")).value("p_show_league"), QJsonValue(false));
  EXPECT_FALSE(shown<QorSwitch>(QStringLiteral("zwift-data-league-switch"))->isChecked());
  EXPECT_EQ(textOf(QStringLiteral("zwift-data-league-line-1")),
            QStringLiteral("Off — only you, your team and league admins see them"));

  // A failed write keeps the stored value and says so on the plain snack bar.
  failOnce("fn_set_zwift_data_prefs");
  click(QStringLiteral("zwift-data-power-switch"));
  // Waits for both the end of the write and the message, since the switch is only worth checking
  // once both are there.
  ASSERT_TRUE(waitFor([&] { return !rows->busy() && !snackText().isEmpty(); }));
  EXPECT_FALSE(snackIsFailure());
  settle();
  EXPECT_TRUE(shown<QorSwitch>(QStringLiteral("zwift-data-power-switch"))->isChecked());
  renderAll(QStringLiteral("settings_rows"));
}

TEST_F(ZwiftDataViewsTest, WithdrawingAsksFirstAndSwitchesReadingAndPowerOff) {
  signInAs(kManager);
  auto* rows = place(new ZwiftDataSettingsRows(0));
  ASSERT_TRUE(waitFor([&] { return rows->page().has_value(); }));
  settle();
  click(QStringLiteral("zwift-data-withdraw"));
  afterDialog();
  click(QStringLiteral("zwift-withdraw-keep"));
  afterDialog();
  // The first round goes through the whole dialog and back, so this shows that merely opening it
  // writes nothing.
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_set_zwift_data_prefs")).isEmpty()) << "Keep it sends nothing";

  click(QStringLiteral("zwift-data-withdraw"));
  afterDialog();
  click(QStringLiteral("zwift-withdraw-confirm"));
  afterDialog();
  ASSERT_TRUE(waitFor([&] { return !rows->busy() && shown(QStringLiteral("zwift-data-off")) != nullptr; }));
  // Both switches are sent as false in one call, so there is no moment with reading off and power
  // still shared. The league switch is left out and keeps its value.
  EXPECT_EQ(lastArgs(QStringLiteral("fn_set_zwift_data_prefs")),
            (QJsonObject{{"p_data_enabled", false}, {"p_share_power", false}, {"p_consent_version", "2026-10-16"}}));
  EXPECT_EQ(snackText(), QStringLiteral("Your Zwift data is removed"));
  // Looks at the backend's table and not at the view: the stored row itself has to be gone.
  EXPECT_TRUE(riderRow(kMara).isEmpty());

  click(QStringLiteral("zwift-data-switch-on"));
  // The numbers block comes back with the switch, although the rider's row was removed a moment
  // ago.
  ASSERT_TRUE(waitFor([&] { return !rows->busy() && shown(QStringLiteral("zwift-data-numbers")) != nullptr; }));
  EXPECT_EQ(lastArgs(QStringLiteral("fn_set_zwift_data_prefs")).value("p_data_enabled"), QJsonValue(true));
}

TEST_F(ZwiftDataViewsTest, RefreshRunsOnlyWhileTheBackendReadsAndAFailedLoadHidesTheBlockUntilTheNextRevision) {
  // Set before the rows are placed, because Refresh is offered only while the flag is on.
  setLive(true);
  signInAs(kRider);
  failOnce("fn_my_zwift_data");
  auto* rows = place(new ZwiftDataSettingsRows(0));
  ASSERT_TRUE(waitFor([&] { return rows->failed(); }));
  settle();
  // Nothing at all: no consent text, no error, no Retry.
  for (const char* key : {"zwift-data-consent", "zwift-data-error", "load-error-retry", "zwift-data-numbers"})
    EXPECT_EQ(shown(QString::fromLatin1(key)), nullptr) << key;
  // Raising the revision is the only way out of the failed state, as the hidden block has no Retry
  // of its own.
  rows->setRevision(1);
  ASSERT_TRUE(waitFor([&] { return !rows->failed() && rows->page().has_value(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("zwift-data-numbers-line-3")), QStringLiteral("Queued — checked again within a day"));
  EXPECT_EQ(textOf(QStringLiteral("zwift-data-power-line-1")),
            QStringLiteral("Off — switch on to let you and your team's staff see FTP and W/kg"));
  click(QStringLiteral("zwift-data-refresh"));
  ASSERT_TRUE(waitFor([&] { return !rows->busy() && snackText() == QStringLiteral("Checked again within a day"); }));

  // A raised revision loads again; the same one does not.
  const qsizetype reads = rpcRequests(QStringLiteral("fn_my_zwift_data")).size();
  // Passing 1 again must do nothing and 2 must read once. The wait asks for exactly one read more,
  // so a repeated load would push the count past it.
  rows->setRevision(1);
  rows->setRevision(2);
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_my_zwift_data")).size() == reads + 1; }));
}

TEST_F(ZwiftDataViewsTest, WithoutAZwiftIdAndReadingOffOnlyTheConsentShows) {
  signInAs(kNewcomer);
  auto* rows = place(new ZwiftDataSettingsRows(0));
  ASSERT_TRUE(waitFor([&] { return rows->page().has_value(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("zwift-data-consent")), nullptr);
  // The offer to switch reading on, which Mara gets after withdrawing, is not made here because
  // there is no ID to read for.
  EXPECT_EQ(shown(QStringLiteral("zwift-data-off")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("zwift-data-numbers")), nullptr);
}

// --- the name lookup card ------------------------------------------------------

TEST_F(ZwiftDataViewsTest, PickingACandidateRecordsTheConsentAndLinksTheId) {
  signInAs(kRider);
  // The second candidate lacks country and category and has markup in the name, for the checks on
  // the missing detail and the plain text below.
  seedLookup(kTomas, QJsonArray{QJsonObject{{"zwift_id", 5530291}, {"display_name", "Tomas Reyes"}, {"country", "Spain"},
                                            {"zp_category", "A"}},
                                QJsonObject{{"zwift_id", 880011}, {"display_name", "Tomás Reyes <b>R</b>"}}});
  // With onlyAfterRequest off the card reads the lookup at once, without regard to when it was
  // asked for on this device.
  auto* card = place(new IsThisYouCard({.onlyAfterRequest = false, .margin = {}, .framed = false}));
  ASSERT_TRUE(waitFor([&] { return card->lookup().has_value(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("is-this-you-count")), QStringLiteral("We found 2 Zwift riders named “Tomas Reyes”."));
  EXPECT_EQ(textOf(QStringLiteral("is-this-you-detail-5530291")), QStringLiteral("Spain · Category A"));
  // With nothing to tell, the detail label is not shown at all, so no blank line stays under the
  // name.
  EXPECT_EQ(shown(QStringLiteral("is-this-you-detail-880011")), nullptr);
  // The tags have to come through as typed. A name is foreign text and must not be taken as rich
  // text.
  EXPECT_EQ(textOf(QStringLiteral("is-this-you-name-880011")), QStringLiteral("Tomás Reyes <b>R</b>"));
  renderAll(QStringLiteral("is_this_you"));

  click(QStringLiteral("is-this-you-me-5530291"));
  // A successful answer clears the lookup, and a card without one hides itself.
  ASSERT_TRUE(waitFor([&] { return !card->busy() && !card->lookup(); }));
  settle();
  // The consent is recorded with a null switch: linking an ID notes the version agreed to without
  // changing whether reading is on.
  EXPECT_EQ(lastArgs(QStringLiteral("fn_set_zwift_data_prefs")).value("p_data_enabled"), QJsonValue(QJsonValue::Null));
  EXPECT_EQ(lastArgs(QStringLiteral("fn_answer_zwift_lookup")),
            (QJsonObject{{"p_request", "lookup-9"}, {"p_zwift_id", 5530291}}));
  EXPECT_EQ(snackText(), QStringLiteral("Zwift ID 5530291 linked"));
  EXPECT_FALSE(card->isVisible());
}

TEST_F(ZwiftDataViewsTest, NoneOfTheseSendsNoIdAndAFailedAnswerKeepsTheCard) {
  signInAs(kRider);
  seedLookup(kTomas, QJsonArray{QJsonObject{{"zwift_id", 1}, {"display_name", "Tomas"}}});
  auto* card = place(new IsThisYouCard({.onlyAfterRequest = false, .margin = {}, .framed = true}));
  ASSERT_TRUE(waitFor([&] { return card->lookup().has_value(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("is-this-you-count")), QStringLiteral("We found 1 Zwift rider named “Tomas Reyes”."));
  failOnce("fn_answer_zwift_lookup");
  click(QStringLiteral("is-this-you-none-of-these"));
  ASSERT_TRUE(waitFor([&] { return !card->busy() && !snackText().isEmpty(); }));
  EXPECT_FALSE(snackIsFailure());
  settle();
  // The failed answer leaves the lookup in place and the button usable, so the second click can
  // send the same answer again.
  EXPECT_TRUE(card->lookup().has_value());
  EXPECT_TRUE(enabled(QStringLiteral("is-this-you-none-of-these")));
  click(QStringLiteral("is-this-you-none-of-these"));
  ASSERT_TRUE(waitFor([&] { return !card->lookup(); }));
  // An absent key would give Undefined, which is not equal to Null, so this asks for an explicit
  // null as the sign for "none of these".
  EXPECT_EQ(lastArgs(QStringLiteral("fn_answer_zwift_lookup")).value("p_zwift_id"), QJsonValue(QJsonValue::Null));
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_set_zwift_data_prefs")).isEmpty()) << "no consent without a Zwift ID";
}

TEST_F(ZwiftDataViewsTest, TheHomeCardAsksOnlyWithinADayOfTheRequest) {
  signInAs(kRider);
  seedLookup(kTomas, QJsonArray{});
  auto* quiet = place(new IsThisYouCard({.onlyAfterRequest = true, .margin = {}, .framed = true}));
  // There is no result to wait for, so the pending work is simply run out before counting the
  // calls.
  settle();
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_my_zwift_lookup")).isEmpty()) << "never asked on this device";
  delete quiet;
  markZwiftLookupAsked();
  EXPECT_TRUE(zwiftLookupAskedRecently());
  // Writes the stored time as if the request had been made that long ago, in UTC text with
  // milliseconds. Going by the test clock keeps the boundary exact: 23 h 59 min is 1439 minutes,
  // or 86340 seconds back.
  const auto askedAgo = [this](std::chrono::minutes ago) {
    qor::prefs().setString(zwiftLookupAskedAtKey(),
                      clock.nowDateTime().addSecs(-60 * ago.count()).toUTC().toString(Qt::ISODateWithMs));
  };
  askedAgo(23h + 59min);
  EXPECT_TRUE(zwiftLookupAskedRecently());
  auto* card = place(new IsThisYouCard({.onlyAfterRequest = true, .margin = {}, .framed = true}));
  ASSERT_TRUE(waitFor([&] { return card->lookup().has_value(); }));
  settle();
  // A finished lookup without candidates still shows the card, with a text and an OK button
  // instead of a list.
  EXPECT_NE(shown(QStringLiteral("is-this-you-none")), nullptr);
  EXPECT_NE(shown(QStringLiteral("is-this-you-ok")), nullptr);
  askedAgo(24h);
  EXPECT_FALSE(zwiftLookupAskedRecently()) << "24 hours is no longer recent";
  // A stored time that cannot be read counts as never asked, so the card stays quiet.
  qor::prefs().setString(zwiftLookupAskedAtKey(), QStringLiteral("yesterday"));
  EXPECT_FALSE(zwiftLookupAskedRecently());
}

// --- the admin row ---------------------------------------------------------------

TEST_F(ZwiftDataViewsTest, TheAdminRowStartsFromTheExactRatingAndRefusesText) {
  signInAs(kAdmin);
  auto* row = place(new AdminZwiftDataRow(kDario));
  ASSERT_TRUE(waitFor([&] { return row->loaded(); }));
  settle();
  // The line shows the rating rounded, while the dialog below must start from the stored 1455.4.
  // What stands between the two ends is not compared.
  EXPECT_TRUE(textOf(QStringLiteral("admin-zwift-data-line")).startsWith(QStringLiteral("B · 1455 · ")));
  EXPECT_TRUE(textOf(QStringLiteral("admin-zwift-data-line")).endsWith(QStringLiteral(" · set by an admin")));
  EXPECT_EQ(shown(QStringLiteral("admin-zwift-refresh")), nullptr);
  renderAll(QStringLiteral("admin_row"));
  // The pictures left the window at 1400, and the dialog is to be tested at the narrow width.
  window->resize(600, 900);

  click(QStringLiteral("admin-zwift-set"));
  afterDialog();
  auto* velo = shown<QLineEdit>(QStringLiteral("admin-zwift-velo"));
  ASSERT_NE(velo, nullptr);
  EXPECT_EQ(velo->text(), QStringLiteral("1455.4")) << "the stored rating, not rounded";
  EXPECT_EQ(shown<QComboBox>(QStringLiteral("admin-zwift-cat"))->currentText(), QStringLiteral("B"));
  // "1e999" is beyond the range of a double and "nan" is not a number one can compare, so reading
  // the text as a double is not enough: the value must also be finite. "14 50" shows that a blank
  // inside is not skipped.
  for (const char* bad : {"abc", "1e999", "nan", "14 50"}) {
    velo->setText(QString::fromLatin1(bad));
    settle();
    EXPECT_FALSE(enabled(QStringLiteral("admin-zwift-save"))) << bad;
    EXPECT_NE(shown(QStringLiteral("admin-zwift-velo-error")), nullptr) << bad;
  }
  velo->setText(QStringLiteral("1455.4"));
  shown<QComboBox>(QStringLiteral("admin-zwift-cat"))->setCurrentIndex(1);  // "A+"
  // The blanks around the reason are there to be trimmed; the expected call has none.
  type(QStringLiteral("admin-zwift-reason"), QStringLiteral("  ZP shows A+  "));
  expectLayerFits(QStringLiteral("zwift_admin_dialog"));
  click(QStringLiteral("admin-zwift-save"));
  afterDialog();
  ASSERT_TRUE(waitFor([&] { return !row->busy() && snackText() == QStringLiteral("Zwift data saved"); }));
  EXPECT_EQ(lastArgs(QStringLiteral("fn_admin_set_rider_zwift")),
            (QJsonObject{{"p_rider", kDario}, {"p_zp_category", "A+"}, {"p_velo", 1455.4}, {"p_reason", "ZP shows A+"}}));
  EXPECT_EQ(riderRow(kDario).value("velo").toDouble(), 1455.4) << "the rating keeps every decimal";

  // Empty vELO and "Not known": neither is sent.
  click(QStringLiteral("admin-zwift-set"));
  afterDialog();
  shown<QLineEdit>(QStringLiteral("admin-zwift-velo"))->setText(QString());
  shown<QComboBox>(QStringLiteral("admin-zwift-cat"))->setCurrentIndex(0);
  click(QStringLiteral("admin-zwift-save"));
  afterDialog();
  // The snack text could still be the one from the first save, so the wait counts the calls and
  // ends only with the second.
  ASSERT_TRUE(waitFor([&] { return !row->busy() && rpcRequests(QStringLiteral("fn_admin_set_rider_zwift")).size() == 2; }));
  // The key must be there with a null. An absent key would read as Undefined and fail the
  // comparison.
  EXPECT_EQ(lastArgs(QStringLiteral("fn_admin_set_rider_zwift")).value("p_velo"), QJsonValue(QJsonValue::Null));
  EXPECT_EQ(lastArgs(QStringLiteral("fn_admin_set_rider_zwift")).value("p_zp_category"), QJsonValue(QJsonValue::Null));
}

TEST_F(ZwiftDataViewsTest, TheAdminRowShowsAFailedReadWithRetryAndOffersNoSet) {
  setLive(true);
  signInAs(kAdmin);
  failOnce("fn_rider_zwift");
  // This rider has no stored data, so after the retry "No Zwift data" is the true answer. The
  // failed read before it must not look the same.
  auto* row = place(new AdminZwiftDataRow(kWithdrawn));
  ASSERT_TRUE(waitFor([&] { return row->loaded(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("admin-zwift-error")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("admin-zwift-data-line")), nullptr) << "not \"No Zwift data\"";
  // While the stored values are unknown, a dialog would start from empty fields and saving it
  // could wipe a rating, so Set stays disabled.
  EXPECT_FALSE(enabled(QStringLiteral("admin-zwift-set")));
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-zwift-data-line")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("admin-zwift-data-line")), QStringLiteral("No Zwift data"));
  // The button exists here because the flag is on; with it off, the test above finds none.
  click(QStringLiteral("admin-zwift-refresh"));
  ASSERT_TRUE(waitFor([&] { return !row->busy() && snackText() == QStringLiteral("Queued for the next read"); }));
  EXPECT_EQ(lastArgs(QStringLiteral("fn_admin_refresh_rider_zwift")), (QJsonObject{{"p_rider", kWithdrawn}}));
}

TEST(AdminVeloTextTest, TheStoredRatingReadsBackExactly) {
  // The text has to carry as many digits as it takes to get the same double back. 0.1 + 0.2 is the
  // hard case, since it is not the double nearest to 0.3, and a text shortened to 0.3 would read
  // back as a different value.
  for (double v : {1449.6, 1455.4, 1612.0, 0.1 + 0.2, 1234.56789}) {
    const QString text = adminVeloText(v);
    EXPECT_EQ(readAdminVelo(text).value, v) << text.toStdString();
  }
  EXPECT_EQ(adminVeloText(1612.0), QStringLiteral("1612"));
  // Empty text and "no rating" stand for each other in both directions: blanks are valid input
  // without a value, while "inf" is refused because it is not finite.
  EXPECT_EQ(adminVeloText(std::nullopt), QString());
  EXPECT_TRUE(readAdminVelo(QStringLiteral("  ")).valid);
  EXPECT_FALSE(readAdminVelo(QStringLiteral("  ")).value);
  EXPECT_FALSE(readAdminVelo(QStringLiteral("inf")).valid);
}

}  // namespace
}  // namespace qor::test
