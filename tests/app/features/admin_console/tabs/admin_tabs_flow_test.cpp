// The console's teams, tasks, news, settings, test tools and season money
// through the real screens against the demo league: what each shows, the
// writes they make (and those they must not), the league-admin gate per
// staff role, lost answers that are read back before anything is offered
// again, and failed first loads that offer a retry.
#include "app/core/backend/supabase_service.h"
#include "app/core/constants/build_settings.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/routing/app_router.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_switch.h"
#include "app/features/admin/views/team_detail_sheet.h"
#include "app/features/admin_console/screens/admin_screen.h"
#include "lib/base/async.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/admin_console/admin_console_fixture.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_league_roles.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// The rider behind the press@ account. The tests swap this rider's league role, and the gate test
// also uses the id as the receiver of a grant.
const QString kLena = QStringLiteral("60000000-0000-4000-8000-000000000005");

// The helpers deal with two kinds of time. Replies come in real time and are waited for with
// waitFor; timed steps of the screens follow the test clock, which moves only when a helper
// advances it and then settles the events.
class AdminTabsFlowTest : public AdminConsoleViewTest {
 protected:
  // Gives press@ (Lena) one league role instead of hers.
  void giveLenaRole(const char* role) {
    setFakeOnlyLeagueRole(backend, kLena, QString::fromLatin1(role));
    // The context of an earlier sign-in is dropped first, so the sign-in below fills it under the
    // role just set.
    TeamContextService::instance().clear();
    signInWithContext("press@demo.qorvane.test");
  }
  // The address picks the section and open() then picks the part, followed by a wait for its
  // loads. Returns null, after a failed check, when no console is found, so a caller that needs
  // the screen has to test it.
  AdminScreen* openPart(const QString& section, const QString& part) {
    showAt(QStringLiteral("/admin?tab=") + section);
    AdminScreen* screen = window->findChild<AdminScreen*>();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    screen->open(section, part);
    quiet(screen);
    return screen;
  }
  // The console's loads and the reads the part shown started have their
  // answers (which come in real time, so they are waited for, not counted in
  // turns of the event loop); then the views settle.
  void quiet(AdminScreen* screen) {
    EXPECT_TRUE(waitFor([&] { return screen->loadsRunning() == 0 && !replyOnItsWay(); }));
    // Two rounds, so that timed work begun during the first gets its own 400 ms.
    clock.advance(400ms);
    settle();
    clock.advance(400ms);
    settle();
  }
  // Moves the clock by 800 ms in four steps and runs the events after each, so a step that starts
  // the next one can play through. Unlike quiet(), it does not wait for replies, which lets a test
  // look at the screen while a reply is held back.
  void pause() {
    for (int i = 0; i < 4; ++i) {
      clock.advance(200ms);
      settle();
    }
  }
  void giveReason(const QString& reason) {
    // The dialog comes up some time after the click that asks for it, so its text field is waited
    // for before it is filled.
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QPlainTextEdit*>(); }));
    dialog()->findChild<QPlainTextEdit*>()->setPlainText(reason);
    settle();
    click(QStringLiteral("admin-reason-confirm"));
    pause();
  }
  // Reads the row the backend holds, not what the screen shows, so a test can tell a stored change
  // from a displayed one.
  QJsonObject settingsRow() const { return backend.table(QStringLiteral("league_settings")).first().toObject(); }
  // Counts the requests to a table by HTTP method: PATCH for a change to rows, POST for a new row.
  // Reads are left out this way.
  qsizetype writes(const char* table, const char* method) const {
    qsizetype n = 0;
    for (const FakeRequest& r : tableRequests(QString::fromLatin1(table)))
      if (r.method == method) ++n;
    return n;
  }
  // One entry for each line of the log. Empty pieces are dropped, so a log without text gives an
  // empty list and not a list with one empty line.
  QStringList logLines(const QString& key) const { return textOf(key).split(u'\n', Qt::SkipEmptyParts); }
  // The console builds itself again under each palette, where it stands.
  void renderAll(const QString& name) {
    AdminScreen* screen = window->findChild<AdminScreen*>();
    ASSERT_NE(screen, nullptr);
    renderAcross(name, 900, [&](int) { quiet(screen); });
  }
};

// Follows one form through refused input, a held save, a negative amount and a refresh. The main
// rule under test is that a save sends the edited amount alone, so a setting changed elsewhere in
// the meantime is not put back.
TEST_F(AdminTabsFlowTest, SavingTheConfigurationWritesOnlyAWholePrizePool) {
  signInWithContext("admin@demo.qorvane.test");
  openPart(QStringLiteral("system"), QStringLiteral("settings"));
  ASSERT_TRUE(shown(QStringLiteral("admin-settings-maintenance-row")));
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("admin-settings-prize-pool"))->text(), QStringLiteral("5000"));
  EXPECT_FALSE(shown<QorSwitch>(QStringLiteral("admin-settings-maintenance"))->isChecked());
  EXPECT_EQ(textOf(QStringLiteral("admin-settings-transfer-value")), QStringLiteral("Open"));
  EXPECT_EQ(textOf(QStringLiteral("admin-settings-seasons-value")), QStringLiteral("Running"));
  renderAll(QStringLiteral("admin_settings"));
  // Another admin turns maintenance on after this screen read the settings.
  QJsonArray rows = backend.table(QStringLiteral("league_settings"));
  QJsonObject row = rows.first().toObject();
  row.insert("maintenance_mode", true);
  rows[0] = row;
  // The screen still shows maintenance as off from here on. A save that sent the whole form would
  // write that old value over the new one.
  backend.setTable(QStringLiteral("league_settings"), rows);

  // Whatever is not a whole number is refused in the form: nothing is written.
  for (const char* bad : {"7,500", "abc", "", "7.5", "-"}) {
    type(QStringLiteral("admin-settings-prize-pool"), QString::fromLatin1(bad));
    click(QStringLiteral("admin-settings-save"));
    pause();
    EXPECT_TRUE(shown(QStringLiteral("admin-settings-prize-pool-error"))) << bad;
  }
  // Both methods are counted, since a refused amount could slip through as a change or as a new
  // row.
  EXPECT_EQ(writes("league_settings", "PATCH") + writes("league_settings", "POST"), 0);

  // A save in flight holds the button; the write goes first, with no read before it.
  backend.stallReplies(QStringLiteral("/rest/v1/league_settings"), 1);
  // The blanks around the number are allowed and dropped, so 7500 is stored. The one stalled reply
  // keeps the save in flight while the button is looked at.
  type(QStringLiteral("admin-settings-prize-pool"), QStringLiteral(" 7500 "));
  click(QStringLiteral("admin-settings-save"));
  pause();
  ASSERT_FALSE(tableRequests(QStringLiteral("league_settings")).isEmpty());
  // With the first reply held back, a read sent ahead of the write would be the last request here;
  // a PATCH shows that the write did not wait for one.
  EXPECT_EQ(tableRequests(QStringLiteral("league_settings")).last().method, "PATCH");
  EXPECT_FALSE(enabled(QStringLiteral("admin-settings-save")));
  EXPECT_TRUE(shown(QStringLiteral("admin-settings-save-ring")));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("admin-settings-save")); }));
  pause();
  ASSERT_EQ(writes("league_settings", "PATCH"), 1);
  QStringList sent;
  // Keeps the field names of the one PATCH. QJsonObject returns its keys sorted, so the list can
  // be compared in a fixed order, and maintenance_mode must not be in it.
  for (const FakeRequest& r : tableRequests(QStringLiteral("league_settings")))
    if (r.method == "PATCH") sent = r.json().toObject().keys();
  EXPECT_EQ(sent, (QStringList{"prize_pool", "updated_at"}));
  EXPECT_EQ(settingsRow().value(u"prize_pool").toInteger(), 7500);
  EXPECT_TRUE(settingsRow().value(u"maintenance_mode").toBool());  // left as the other admin set it
  EXPECT_TRUE(shown<QorSwitch>(QStringLiteral("admin-settings-maintenance"))->isChecked());  // re-read
  EXPECT_EQ(momentLineText(QStringLiteral("saved")), QStringLiteral("Settings saved"));
  EXPECT_EQ(writes("league_settings", "POST"), 0);

  // A negative whole number is saved as typed: the tab does not check the range.
  type(QStringLiteral("admin-settings-prize-pool"), QStringLiteral("-5"));
  click(QStringLiteral("admin-settings-save"));
  ASSERT_TRUE(waitFor([&] { return settingsRow().value(u"prize_pool").toInteger() == -5; }));
  // The stored value can change before the answer reaches the form. The button is held until then,
  // so the next edit and click wait for both.
  ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("admin-settings-save")); }));
  type(QStringLiteral("admin-settings-prize-pool"), QStringLiteral("7500"));
  click(QStringLiteral("admin-settings-save"));
  ASSERT_TRUE(waitFor([&] { return settingsRow().value(u"prize_pool").toInteger() == 7500; }));
  ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("admin-settings-save")); }));

  // The console's Refresh puts the stored amount over an unsaved edit.
  type(QStringLiteral("admin-settings-prize-pool"), QStringLiteral("9"));
  AdminScreen* screen = window->findChild<AdminScreen*>();
  // The signal holds a number; writing one more than the current value makes sure that it changes.
  screen->refreshSignal().setValue(screen->refreshSignal().value() + 1);
  // The stored amount comes with the settings read again: waited for.
  const auto prizePool = [&] {
    // The field may be out of sight while the part is drawn again; an empty text then lets the
    // wait go on.
    auto* field = shown<QLineEdit>(QStringLiteral("admin-settings-prize-pool"));
    return field ? field->text() : QString();
  };
  EXPECT_TRUE(waitFor([&] { return prizePool() == u"7500"; })) << prizePool().toStdString();
}

// The switch shows what is stored, not what was clicked: it is tried with a cancelled dialog, with
// a confirmed one, and with an answer that never arrives.
TEST_F(AdminTabsFlowTest, TheMaintenanceSwitchIsALoggedActionThatShowsTheStoredValue) {
  signInWithContext("admin@demo.qorvane.test");
  openPart(QStringLiteral("system"), QStringLiteral("settings"));
  auto* toggle = shown<QorSwitch>(QStringLiteral("admin-settings-maintenance"));
  ASSERT_NE(toggle, nullptr);
  backend.clearRequests();
  toggle->click();
  pause();
  // A click only opens the dialog, so the knob must not move ahead of the decision.
  EXPECT_FALSE(toggle->isChecked());  // not while the dialog is open
  EXPECT_TRUE(toggle->isEnabled());  // no hold: the tab stays usable
  click(QStringLiteral("admin-reason-cancel"));
  pause();
  EXPECT_EQ(calls("fn_admin_set_maintenance_mode"), 0);
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_TRUE(toggle->isEnabled());

  toggle->click();
  giveReason(QStringLiteral("database upgrade"));
  // The switch turns only after the backend has taken the change, so this waits for it before the
  // stored row is checked.
  ASSERT_TRUE(waitFor([&] { return toggle->isChecked(); }));
  EXPECT_EQ(calls("fn_admin_set_maintenance_mode"), 1);
  EXPECT_TRUE(settingsRow().value(u"maintenance_mode").toBool());
  EXPECT_EQ(snackText(), QStringLiteral("Maintenance mode is on"));

  // Turning it off loses its answer: the stored value is read back, and
  // the change is not offered again as if it had failed.
  backend.dropAfterHeaders(QStringLiteral("/rest/v1/rpc/fn_admin_set_maintenance_mode"), 1);
  // The procedure runs and only its reply is cut off, so the stored value does become false.
  toggle->click();
  giveReason(QStringLiteral("upgrade done"));
  ASSERT_TRUE(waitFor([&] { return toggle->isEnabled(); }));
  pause();
  // One call for on and one for off. Sending the change again after the lost reply would make
  // three.
  EXPECT_EQ(calls("fn_admin_set_maintenance_mode"), 2);
  EXPECT_FALSE(settingsRow().value(u"maintenance_mode").toBool());
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_EQ(snackText(), QStringLiteral("Maintenance mode is off"));
}

// The run's answer picks the look of the message: nothing to change reads as a success, a list of
// errors as a failure, though in both cases the call itself succeeds.
TEST_F(AdminTabsFlowTest, RunNowStaysEnabledWhileTheStageClockRuns) {
  signInWithContext("admin@demo.qorvane.test");
  openPart(QStringLiteral("system"), QStringLiteral("settings"));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_run_stage_tick"), 1);
  click(QStringLiteral("admin-settings-run-tick"));
  pause();
  // The reply is still held back here, so the button is seen during the run; the save and
  // settlement buttons are disabled at this point of theirs.
  EXPECT_TRUE(enabled(QStringLiteral("admin-settings-run-tick")));
  backend.releaseStalled();
  pause();
  EXPECT_EQ(calls("fn_admin_run_stage_tick"), 1);
  EXPECT_EQ(snackText(), QStringLiteral("Stage tick: All stage statuses already up to date"));
  EXPECT_FALSE(snackIsFailure());

  // A run that lists errors: on the error colour, for 10 seconds.
  backend.setRpcResult("fn_admin_run_stage_tick",
                       QJsonObject{{"changed", 0}, {"errors", QJsonArray{QJsonObject{{"stage_number", 4}, {"error", "no route"}}}}});
  // This answer reports no change as well, but it lists one error, and that alone has to turn the
  // message into a failure.
  click(QStringLiteral("admin-settings-run-tick"));
  ASSERT_TRUE(waitFor([&] { return snackIsFailure(); }));
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Stage tick: "))) << snackText().toStdString();
  // Two steps close in on the 10 seconds: at 9.5 s the text must still stand, at 10.5 s it must be
  // gone.
  clock.advance(std::chrono::milliseconds(9500));
  settle();
  EXPECT_FALSE(snackText().isEmpty()) << "still shown after 9.5 s";
  clock.advance(std::chrono::milliseconds(1000));
  settle();
  EXPECT_TRUE(snackText().isEmpty());
}

// Every league staff role reaches the System section and its tools; the
// backend refuses the money tools and the switches to all but a league admin.
TEST_F(AdminTabsFlowTest, TestToolsSettlementAndSwitchesAreTheLeagueAdminsOnly) {
  // Each role goes through the same screens and then calls the backend directly. Of the six only
  // admin expects success; the others must find the tools on the screen and be refused behind
  // them.
  for (const char* role : {"press", "design_staff", "division_lead", "support", "technical_staff", "admin"}) {
    giveLenaRole(role);
    const bool admin = std::string(role) == "admin";
    backend.clearRequests();
    AdminScreen* screen = openPart(QStringLiteral("system"), QStringLiteral("economy"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gate(), AdminScreen::Gate::console) << role;
    // Every part is built for each of them; only the backend refuses.
    EXPECT_NE(shown(QStringLiteral("seed-credits")), nullptr) << role;
    // The only tap on a money tool in the loop, so the count of grants further down is 1 for admin
    // and 0 for the others.
    if (admin) {
      click(QStringLiteral("seed-credits"));
      ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("seed-credits")); }));
    }
    screen->open(QStringLiteral("system"), QStringLiteral("settings"));
    quiet(screen);
    EXPECT_NE(shown(QStringLiteral("admin-settings-maintenance")), nullptr) << role;
    EXPECT_NE(shown(QStringLiteral("admin-settings-run-tick")), nullptr) << role;
    screen->open(QStringLiteral("seasons"), QStringLiteral("money"));
    quiet(screen);
    EXPECT_NE(shown(QStringLiteral("settle-season-sponsors-btn")), nullptr) << role;
    // The counts are taken before the direct calls below, which use the same procedures and would
    // add to them.
    EXPECT_EQ(calls("safe_credit_transfer"), admin ? 1 : 0) << role;
    EXPECT_EQ(calls("fn_settle_season_sponsors") + calls("fn_admin_set_maintenance_mode") +
                  calls("fn_admin_run_stage_tick") + writes("league_settings", "PATCH"),
              0)
        << role;

    // Straight at the backend: refused unless a league admin asks.
    const auto code = [this](QCoro::Task<QJsonValue> task) {
      // Turns the outcome of a call into a text that can be compared: the error's code when it
      // failed, an empty string when it went through. So an empty expectation means the call was
      // allowed.
      Settled<QJsonValue> s = run(qor::settle(std::move(task)), &clock);
      return withException<Error>(s.failure, [](const Error& e) { return e.code(); }, QString());
    };
    const QString me = kLena;
    const QString want = admin ? QString() : QStringLiteral("42501");
    backend::BackendClient& api = SupabaseService::client();
    // The same kind of grant the test tool makes: 10,000 credits from the system account to the
    // rider's own pouch.
    EXPECT_EQ(code(api.rpc(QStringLiteral("safe_credit_transfer"),
                           QJsonObject{{"p_from_kind", "system"},
                                       {"p_from_id", "00000000-0000-0000-0000-0000000000a0"},
                                       {"p_to_kind", "rider_free_agent_pouch"},
                                       {"p_to_id", me},
                                       {"p_amount", 10000},
                                       {"p_reason", "founder_grant"}})),
              want)
        << role;
    EXPECT_EQ(code(api.rpc(QStringLiteral("fn_settle_season_sponsors"),
                           QJsonObject{{"p_season_id", "10000000-0000-4000-8000-000000000002"}})),
              want)
        << role;
    EXPECT_EQ(code(api.rpc(QStringLiteral("fn_admin_run_stage_tick"), QJsonObject{})), want) << role;
    // The update is judged by the row and not by an error, since PostgreSQL's row rules can leave
    // a forbidden update with no rows to change and no error. One is added to the present amount,
    // so a write that gets through is seen whatever the amount was.
    const qint64 before = settingsRow().value(u"prize_pool").toInteger();
    run(qor::settle(api.from(QStringLiteral("league_settings"))
                        .update({{"prize_pool", before + 1}})
                        .eq(QStringLiteral("id"), QStringLiteral("default"))
                        .select(QStringLiteral("id"))
                        .execute()),
        &clock);
    EXPECT_EQ(settingsRow().value(u"prize_pool").toInteger(), admin ? before + 1 : before) << role;
    // The next round signs in under another role, so this round's console is closed first.
    closeView();
  }
}

// Taps the grant twice, the second time with the reply cut off after the credits were booked. Both
// taps must end in the same log line, and the ledger shows whether any grant was booked twice.
TEST_F(AdminTabsFlowTest, TestCreditsAreGrantedOnceATapAndALostAnswerIsReadOffThePouch) {
  signInWithContext("admin@demo.qorvane.test");
  const QString me = CurrentUserId::instance().value().value_or(QString());
  openPart(QStringLiteral("system"), QStringLiteral("economy"));
  EXPECT_FALSE(shown(QStringLiteral("admin-test-log")));  // an empty log is not shown
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/safe_credit_transfer"), 1);
  click(QStringLiteral("seed-credits"));
  pause();
  // Looked at while the reply is held back, when a second tap would mean a second grant.
  EXPECT_FALSE(enabled(QStringLiteral("seed-credits")));  // no second grant while one runs
  EXPECT_TRUE(shown(QStringLiteral("seed-credits-ring")));
  // The grant leaves once the pouch's balance is in: released once it is held.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("seed-credits")); }));
  pause();
  EXPECT_EQ(logLines(QStringLiteral("admin-test-log")),
            QStringList{QStringLiteral("[OK] 10,000 LC minted to ") + me});

  // The grant's answer is lost after it was made: the pouch tells.
  backend.dropAfterHeaders(QStringLiteral("/rest/v1/rpc/safe_credit_transfer"), 1);
  click(QStringLiteral("seed-credits"));
  ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("seed-credits")); }));
  pause();
  // One call a tap: the lost reply must lead to a look at the pouch, not to another grant.
  EXPECT_EQ(calls("safe_credit_transfer"), 2);
  // value(1) is the second log line and gives an empty text when there is none, so a missing line
  // fails the check instead of ending the run.
  EXPECT_EQ(logLines(QStringLiteral("admin-test-log")).value(1), QStringLiteral("[OK] 10,000 LC minted to ") + me);
  qint64 minted = 0;
  // Adds up the entries for this account with the grant's reason. Two grants of 10,000 make
  // 20,000; a repeat after the lost reply would make 30,000.
  for (const QJsonValue& v : backend.table(QStringLiteral("credit_ledger"))) {
    const QJsonObject e = v.toObject();
    if (e.value(u"account_id").toString() == me && e.value(u"reason").toString() == u"founder_grant")
      minted += e.value(u"amount_credits").toInteger();
  }
  EXPECT_EQ(minted, 20000);
  renderAll(QStringLiteral("admin_test_tools"));
}

// Settles one season twice. The first run settles its active sponsors and the second finds the
// same number already done, so the two log lines swap the settled and skipped counts.
TEST_F(AdminTabsFlowTest, SponsorSettlementAsksNothingAndLogsTheCounts) {
  signInWithContext("admin@demo.qorvane.test");
  AdminScreen* screen = openPart(QStringLiteral("seasons"), QStringLiteral("money"));
  auto* picker = shown<QComboBox>(QStringLiteral("admin-sponsor-season"));
  ASSERT_NE(picker, nullptr);
  ASSERT_GE(picker->count(), 2);
  const QString season = QStringLiteral("10000000-0000-4000-8000-000000000002");
  EXPECT_EQ(picker->currentIndex(), 0);  // the newest, chosen
  // The active season is found by the ending of its label, as its place in the picker is not
  // fixed.
  int activeIndex = -1;
  for (int i = 0; i < picker->count(); ++i)
    if (picker->itemText(i).endsWith(QStringLiteral(" \u00b7 active"))) activeIndex = i;
  ASSERT_GE(activeIndex, 0);
  picker->setCurrentIndex(activeIndex);
  // Qt sends activated only when a person picks an entry, not when the index is set from code, so
  // the signal is raised by hand for whatever listens to it.
  picker->activated(activeIndex);
  settle();
  // The expected number comes from the table: the sponsors of this season that are active before
  // the first run. It must be above 0, or the two log lines would be the same.
  qint64 active = 0;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_sponsors")))
    if (v.toObject().value(u"season_id").toString() == season && v.toObject().value(u"status").toString() == u"active")
      ++active;
  ASSERT_GT(active, 0);
  for (int run = 0; run < 2; ++run) {
    backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_settle_season_sponsors"), 1);
    click(QStringLiteral("settle-season-sponsors-btn"));
    // A held reply proves that the request has left, so no dialog stood in its way.
    ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));  // no question first
    EXPECT_EQ(shown(QStringLiteral("admin-sponsor-confirm")), nullptr);
    EXPECT_FALSE(enabled(QStringLiteral("settle-season-sponsors-btn")));  // busy while it runs
    backend.releaseStalled();
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("settle-season-sponsors-btn")); }));
    pause();
  }
  EXPECT_EQ(calls("fn_settle_season_sponsors"), 2);
  EXPECT_EQ(logLines(QStringLiteral("admin-season-money-log")),
            (QStringList{QStringLiteral("Sponsors for %1 \u2192 settled=%2 skipped=0 failed=0").arg(season).arg(active),
                         QStringLiteral("Sponsors for %1 \u2192 settled=0 skipped=%2 failed=0").arg(season).arg(active)}));
  // The log is the console's: the test tools show it too.
  screen->open(QStringLiteral("system"), QStringLiteral("economy"));
  quiet(screen);
  // The two lines written in the money part turn up under the test tools, so the log does not
  // belong to either part.
  EXPECT_EQ(logLines(QStringLiteral("admin-test-log")).size(), 2);
}

// Publishes twice from the same sheet: first without a body, which is refused on the spot, then in
// full with the reply cut off after the article was written.
TEST_F(AdminTabsFlowTest, PublishingKeepsTheSheetUntilTheArticleIsOutAndNeverPublishesTwice) {
  signInWithContext("admin@demo.qorvane.test");
  openPart(QStringLiteral("comms"), QStringLiteral("news"));
  // The number of articles at the start; the list must show as many, and later exactly one more.
  const qsizetype before = backend.table(QStringLiteral("qor_news")).size();
  EXPECT_EQ(allShown(QStringLiteral("admin-news-title-label")).size(), before);
  renderAll(QStringLiteral("admin_news"));
  backend.clearRequests();
  click(QStringLiteral("admin-news-new"));
  pause();
  type(QStringLiteral("admin-news-title"), QStringLiteral("Stage 5 moves to Friday"));
  click(QStringLiteral("admin-news-publish"));
  pause();
  // A missing body: the sheet stays with what was typed.
  EXPECT_EQ(textOf(QStringLiteral("admin-news-problem")), QStringLiteral("Title and body are required"));
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("admin-news-title"))->text(), QStringLiteral("Stage 5 moves to Friday"));
  EXPECT_EQ(writes("qor_news", "POST"), 0);
  // The blanks at both ends are there on purpose: the stored body is compared without them further
  // down.
  type(QStringLiteral("admin-news-body"), QStringLiteral("  The race clashes with the Zwift update.  "));
  shown<QComboBox>(QStringLiteral("admin-news-category"))->setCurrentText(QStringLiteral("STAGE UPDATE"));
  expectLayerFits(QStringLiteral("admin_news_compose"));
  // The article is written but its answer is lost: it is read back, not written again.
  backend.dropAfterHeaders(QStringLiteral("/rest/v1/qor_news"), 1);
  click(QStringLiteral("admin-news-publish"));
  // The sheet closes only when the article is known to be out, so its going is what tells that the
  // lost reply was cleared up.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-news-compose")) == nullptr; }));
  pause();
  // One POST and one new row together rule out a second article. The message is the one of an
  // ordinary success.
  EXPECT_EQ(writes("qor_news", "POST"), 1);
  EXPECT_EQ(backend.table(QStringLiteral("qor_news")).size(), before + 1);
  EXPECT_EQ(snackText(), QStringLiteral("Article published"));
  // value(0) is the top row, so the new article has to lead the list.
  EXPECT_EQ(textsOf(QStringLiteral("admin-news-title-label")).value(0), QStringLiteral("Stage 5 moves to Friday"));
  EXPECT_EQ(textsOf(QStringLiteral("admin-news-category-label")).value(0), QStringLiteral("STAGE UPDATE"));
  EXPECT_EQ(textsOf(QStringLiteral("admin-news-date")).value(0), formatDate(clock.nowDateTime()))
      << "the day it went out, in the app's one date form";
  // Picks the stored row by its title. If none has it the object stays empty, and the checks on
  // body and author fail.
  QJsonObject written;
  for (const QJsonValue& v : backend.table(QStringLiteral("qor_news")))
    if (v.toObject().value(u"title").toString() == u"Stage 5 moves to Friday") written = v.toObject();
  EXPECT_EQ(written.value(u"body").toString(), QStringLiteral("The race clashes with the Zwift update."));
  EXPECT_EQ(written.value(u"author_id").toString(), CurrentUserId::instance().value().value_or(QString()));
  // The option to send to Mail was not chosen, so publishing alone must not call the procedure.
  EXPECT_EQ(calls("fn_news_send_to_mail"), 0);
}

// The article and the mailing are two steps: a refused mailing turns the message into a failure,
// but the article stays published.
TEST_F(AdminTabsFlowTest, SendingToMailIsTheLeagueAdminsAndTheArticleStaysEitherWay) {
  struct Case {
    const char* role;
    const char* want;
    bool failure;
  };
  // The number of riders in the demo league, which the success message has to name.
  const qsizetype riders = backend.table(QStringLiteral("riders")).size();
  // A null text marks the case whose message holds the rider count and is put together at run
  // time.
  for (const Case c : {Case{"press", "Article published. Only league admins can send news to Mail", true},
                       Case{"admin", nullptr, false}}) {
    giveLenaRole(c.role);
    openPart(QStringLiteral("comms"), QStringLiteral("news"));
    // Read anew in each round, because the article of the round before is still in the table.
    const qsizetype before = backend.table(QStringLiteral("qor_news")).size();
    click(QStringLiteral("admin-news-new"));
    pause();
    type(QStringLiteral("admin-news-title"), QStringLiteral("Mail test ") + QString::fromLatin1(c.role));
    type(QStringLiteral("admin-news-body"), QStringLiteral("Body"));
    click(QStringLiteral("admin-news-send-to-mail"));
    click(QStringLiteral("admin-news-publish"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-news-compose")) == nullptr; })) << c.role;
    pause();
    EXPECT_EQ(backend.table(QStringLiteral("qor_news")).size(), before + 1) << c.role;
    EXPECT_EQ(snackText(), c.want ? QString::fromUtf8(c.want)
                                  : QStringLiteral("Article published and sent to %1 riders in Mail").arg(riders))
        << c.role;
    EXPECT_EQ(snackIsFailure(), c.failure) << c.role;
    closeView();
  }
}

// Takes the first stored article off the list. Its row's button is named after the article's id,
// so the button's disappearance shows that the list was read again without it.
TEST_F(AdminTabsFlowTest, TakingAnArticleDownIsALoggedActionAndTheListReloads) {
  signInWithContext("admin@demo.qorvane.test");
  openPart(QStringLiteral("comms"), QStringLiteral("news"));
  const QString id = backend.table(QStringLiteral("qor_news")).first().toObject().value(u"id").toString();
  const QString key = QStringLiteral("admin-news-delete-") + id;
  ASSERT_TRUE(shown(key));
  click(key);
  pause();
  EXPECT_TRUE(enabled(key));  // no lock: the list stays usable
  giveReason(QStringLiteral("duplicate"));
  ASSERT_TRUE(waitFor([&] { return shown(key) == nullptr; }));
  pause();
  EXPECT_EQ(calls("fn_admin_retire_news"), 1);
  EXPECT_EQ(snackText(), QStringLiteral("Article taken down"));
  // The reason typed in the dialog is kept with the retired article, so it can be found later
  // beside what was taken down.
  EXPECT_EQ(backend.table(QStringLiteral("qor_news_retired")).first().toObject().value(u"retired_reason").toString(),
            QStringLiteral("duplicate"));
}

// A failed first load is no empty list: the error with Retry, which loads again.
TEST_F(AdminTabsFlowTest, FailedFirstLoadsOfferRetryInsteadOfAnEmptyState) {
  // Each case names a console part, the path its load uses and the widget that exists only once
  // the load has worked.
  struct Case {
    const char* section;
    const char* part;
    const char* path;
    const char* loadedKey;
  };
  signInWithContext("admin@demo.qorvane.test");
  for (const Case c : {Case{"teams", "teams", "/rest/v1/teams", "admin-teams-list"},
                       Case{"system", "tasks", "/rest/v1/plane_tasks", "admin-tasks-list"},
                       Case{"comms", "news", "/rest/v1/qor_news", "admin-news-list"}}) {
    // The fault is set before the part opens and holds until it is cleared, so the first load is
    // sure to meet it.
    backend.failWith(QString::fromLatin1(c.path), 500);
    openPart(QString::fromLatin1(c.section), QString::fromLatin1(c.part));
    pause();
    EXPECT_TRUE(shown(QStringLiteral("load-error-retry"))) << c.part;
    EXPECT_FALSE(shown(QString::fromLatin1(c.loadedKey))) << c.part;
    // Neither empty text may show, for it would claim there are no teams or no news when nothing
    // is known yet.
    EXPECT_FALSE(shown(QStringLiteral("admin-teams-none")) || shown(QStringLiteral("admin-news-none"))) << c.part;
    backend.clearFaults();
    click(QStringLiteral("load-error-retry"));
    ASSERT_TRUE(waitFor([&] { return shown(QString::fromLatin1(c.loadedKey)) != nullptr; })) << c.part;
    closeView();
  }
}

// Alters the first two teams, then narrows the list by scope and by search, leaves the part and
// comes back, and ends by opening a team's sheet. The expected counts are worked out from the
// table, not fixed.
TEST_F(AdminTabsFlowTest, TeamsAreSearchedAndScopedAndOpenTheirSheet) {
  // One team asks to join, one is outside the League.
  QJsonArray teams = backend.table(QStringLiteral("teams"));
  for (qsizetype i = 0; i < teams.size(); ++i) {
    QJsonObject t = teams[i].toObject();
    if (i == 0) t.insert("league_status", "requested");
    if (i == 1) t.insert("league_status", "manager");
    teams[i] = t;
  }
  backend.setTable(QStringLiteral("teams"), teams);
  const QString total = QString::number(teams.size());
  // Repeats the list's own rule for the expected count: a team is outside when its status is set
  // and is neither "league" nor "leaving". An empty status therefore counts as inside, while both
  // statuses set above count as outside.
  qsizetype outside = 0;
  for (const QJsonValue& v : teams) {
    const QString st = v.toObject().value(u"league_status").toString();
    if (!st.isEmpty() && st != u"league" && st != u"leaving") ++outside;
  }
  ASSERT_GE(outside, 2);
  signInWithContext("admin@demo.qorvane.test");
  AdminScreen* screen = openPart(QStringLiteral("teams"), QStringLiteral("teams"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-teams-list")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("admin-team-count")), total);
  renderAll(QStringLiteral("admin_teams"));
  // The chip row ends with "<count> shown", after the last chip whichever is chosen.
  const auto captionEndsTheRow = [&] {
    // Compares the caption's left edge with the right edge of the last chip. geometry() is
    // relative to the parent widget, so the comparison means something only while both sit in the
    // same row.
    const QWidget* count = shown(QStringLiteral("admin-team-scope-count"));
    const QWidget* last = shown(QStringLiteral("admin-team-scope-manager"));
    return count && last && count->geometry().left() >= last->geometry().right();
  };
  EXPECT_EQ(textOf(QStringLiteral("admin-team-scope-count")), total + QStringLiteral(" shown"));
  EXPECT_TRUE(captionEndsTheRow());
  click(QStringLiteral("admin-team-scope-manager"));
  settle();
  EXPECT_TRUE(captionEndsTheRow());
  EXPECT_EQ(textOf(QStringLiteral("admin-team-count")), QString::number(outside));
  EXPECT_EQ(textOf(QStringLiteral("admin-team-scope-count")), QString::number(outside) + QStringLiteral(" shown"));
  click(QStringLiteral("admin-team-scope-league"));
  settle();
  // The two scopes split the list without a gap or overlap: of 8 teams with 3 outside, this one
  // must show 5.
  EXPECT_EQ(textOf(QStringLiteral("admin-team-count")), QString::number(teams.size() - outside));
  type(QStringLiteral("admin-team-search"), QStringLiteral("zzz-nothing"));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("admin-team-count")), QStringLiteral("0"));
  EXPECT_EQ(textOf(QStringLiteral("admin-team-scope-count")), QStringLiteral("0 shown"));
  EXPECT_FALSE(shown(QStringLiteral("admin-teams-none")));  // a search that matches nothing is no "No teams"
  // The search and the scope outlive a switch of parts.
  screen->open(QStringLiteral("teams"), QStringLiteral("requests"));
  quiet(screen);
  screen->open(QStringLiteral("teams"), QStringLiteral("teams"));
  quiet(screen);
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("admin-team-search"))->text(), QStringLiteral("zzz-nothing"));
  // The scope goes back to all teams before the search: HBF is the team set to "requested" above,
  // which the League scope still in force would hide.
  click(QStringLiteral("admin-team-scope-all"));
  type(QStringLiteral("admin-team-search"), QStringLiteral("hbf"));  // a tag, any case
  settle();
  EXPECT_EQ(textOf(QStringLiteral("admin-team-count")), QStringLiteral("1"));
  EXPECT_EQ(textOf(QStringLiteral("admin-team-monogram")), QStringLiteral("HBF"));
  EXPECT_EQ(textOf(QStringLiteral("admin-team-tag")), QStringLiteral("[HBF]"));
  EXPECT_TRUE(textOf(QStringLiteral("admin-team-line")).startsWith(QStringLiteral("Asked to join the League")));
  // The first team again, the one whose status was changed, now found by its tag.
  const QString id = teams[0].toObject().value(u"id").toString();
  auto* card = shown(QStringLiteral("admin-team-") + id);
  ASSERT_NE(card, nullptr);
  // The click goes to the card itself, as the whole card opens the sheet.
  QTest::mouseClick(card, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return window->findChild<TeamDetailSheet*>() != nullptr; }));
}

// The teams outside the League, the demo league's club ride and a team
// founded during the run, read so on the admin's list: their rows hold the
// status the list knows.
TEST_F(AdminTabsFlowTest, TeamsOutsideTheLeagueReadSoOnTheList) {
  // The team is founded by its own account before the admin signs in, so the admin's first load
  // already contains it.
  signInAs("newcomer@demo.qorvane.test");
  await(SupabaseService::client().rpc(QStringLiteral("create_team_with_founders"),
                                      QJsonObject{{"p_name", "Kestrels"}, {"p_tag", "KST"}, {"p_commitment", "casual"}}));
  signInWithContext("admin@demo.qorvane.test");
  openPart(QStringLiteral("teams"), QStringLiteral("teams"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-teams-list")) != nullptr; }));
  // Each name must narrow the list to one team, otherwise the line read below could belong to
  // another.
  for (const char* name : {"Tuesday Night Club", "Kestrels"}) {
    SCOPED_TRACE(name);
    type(QStringLiteral("admin-team-search"), QString::fromLatin1(name));
    settle();
    ASSERT_EQ(textOf(QStringLiteral("admin-team-count")), QStringLiteral("1"));
    EXPECT_TRUE(textOf(QStringLiteral("admin-team-line")).startsWith(QStringLiteral("Outside the League")))
        << textOf(QStringLiteral("admin-team-line")).toStdString();
  }
}

// Reads the order of the groups from the widgets' names and opens the one that starts closed.
// Looking at the board must not write to the task table, which the last check covers.
TEST_F(AdminTabsFlowTest, TheTaskBoardGroupsByAssigneeWithUnassignedLastAndClosed) {
  signInWithContext("admin@demo.qorvane.test");
  openPart(QStringLiteral("system"), QStringLiteral("tasks"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-tasks-list")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("admin-tasks-active")), QStringLiteral("2 Active"));
  EXPECT_EQ(textOf(QStringLiteral("admin-tasks-todo")), QStringLiteral("1 Todo"));
  QStringList order;
  // The head, body and count of a group share the prefix of the group itself, so they are filtered
  // out by name. The prefix has 17 characters; what follows it is the assignee.
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->objectName().startsWith(QStringLiteral("admin-task-group-")) &&
        !w->objectName().startsWith(QStringLiteral("admin-task-group-head-")) &&
        w->objectName() != u"admin-task-group-body" && w->objectName() != u"admin-task-group-count")
      order << w->objectName().mid(17);
  EXPECT_EQ(order, (QStringList{"Lena Vogt", "Mara Lind", "Tomas Reyes", "Unassigned"}));
  EXPECT_FALSE(shown(QStringLiteral("admin-task-RACE-12")));  // unassigned starts closed
  EXPECT_TRUE(shown(QStringLiteral("admin-task-SUPPORT-42")));
  // Opened by its head; the task hidden a moment ago must then be in sight.
  click(QStringLiteral("admin-task-group-head-Unassigned"));
  settle();
  EXPECT_TRUE(shown(QStringLiteral("admin-task-RACE-12")));
  renderAll(QStringLiteral("admin_tasks"));
  EXPECT_EQ(writes("plane_tasks", "PATCH") + writes("plane_tasks", "POST"), 0);
}

// The board lists a group's tasks by priority rank, though the table is read
// in the text order of its priority column.
TEST_F(AdminTabsFlowTest, TheTaskBoardListsAGroupsTasksByPriorityRank) {
  // Only the fields that differ between the tasks; project and assignee are the same for all,
  // which puts the seven into one group.
  struct Task {
    const char* id;
    const char* priority;
    const char* state;
  };
  QJsonArray rows;
  // By text the priorities would run high, low, medium, none, urgent. The cases are laid so that
  // this order and the order by rank give different lists.
  for (const Task t : {Task{"T-1", "high", "backlog"}, Task{"T-2", "low", "backlog"}, Task{"T-3", "none", "backlog"},
                       Task{"T-4", "urgent", "backlog"}, Task{"T-5", "medium", "backlog"},
                       Task{"T-6", "low", "started"}, Task{"T-7", "urgent", "started"}}) {
    QJsonObject row;
    row.insert("identifier", QString::fromLatin1(t.id));
    row.insert("title", QString(QStringLiteral("Task ") + QString::fromLatin1(t.id)));
    row.insert("priority", QString::fromLatin1(t.priority));
    row.insert("state_group", QString::fromLatin1(t.state));
    row.insert("project_name", QStringLiteral("Ops"));
    row.insert("assignee_name", QStringLiteral("Lena Vogt"));
    rows.append(row);
  }
  backend.setTable(QStringLiteral("plane_tasks"), rows);
  signInWithContext("admin@demo.qorvane.test");
  openPart(QStringLiteral("system"), QStringLiteral("tasks"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-tasks-list")) != nullptr; }));
  QList<QWidget*> shownRows;
  for (const char* id : {"T-1", "T-2", "T-3", "T-4", "T-5", "T-6", "T-7"}) {
    QWidget* row = shown(QStringLiteral("admin-task-") + QString::fromLatin1(id));
    ASSERT_NE(row, nullptr) << id;
    shownRows << row;
  }
  // Sorts the rows by their height in the window, so the order checked is the one a reader sees
  // and not the one in which the widgets were made. Positions are mapped to the window because the
  // rows may have different parents.
  std::sort(shownRows.begin(), shownRows.end(), [&](QWidget* a, QWidget* b) {
    return a->mapTo(window.get(), QPoint()).y() < b->mapTo(window.get(), QPoint()).y();
  });
  QStringList order;
  for (QWidget* row : shownRows) order << row->objectName().mid(11);
  // State comes before priority: the started T-7 and T-6 lead, even though T-6 is low. The backlog
  // follows by rank: urgent T-4, high T-1, medium T-5, low T-2, none T-3. The 11 characters cut
  // off above are the prefix "admin-task-".
  EXPECT_EQ(order, (QStringList{"T-7", "T-6", "T-4", "T-1", "T-5", "T-2", "T-3"}));
}

// The dashboard link is always offered and opens the page the build names,
// where the outside-link rule takes it.
TEST_F(AdminTabsFlowTest, TheAnalyticsLinkOpensTheBuildsDashboardInTheBrowser) {
  // Records the addresses it is given in place of opening them, so the test can see what would
  // have reached the browser.
  RecordingUrlLauncher launcher;
  setUrlLauncherForTesting(&launcher);
  signInWithContext("admin@demo.qorvane.test");
  for (const char* url : {"javascript:alert(1)", "https://analytics.example/project/7/dashboard"}) {
    qputenv("QOR_ANALYTICS_DASHBOARD_URL", url);
    // The settings are read from the environment on reload, so the new address counts only from
    // here and has to be in place before the part opens.
    BuildSettings::reload();
    openPart(QStringLiteral("system"), QStringLiteral("analytics"));
    ASSERT_TRUE(shown(QStringLiteral("open-posthog-btn"))) << url;
    // The button looks the same for both addresses; whether one may be opened is decided at the
    // click, not by hiding the link.
    EXPECT_TRUE(enabled(QStringLiteral("open-posthog-btn"))) << url;
    EXPECT_EQ(shown(QStringLiteral("admin-analytics-none")), nullptr) << url;
    click(QStringLiteral("open-posthog-btn"));
    closeView();
  }
  // Two clicks but one opened address: the script address was dropped on the way and the web
  // address came through unchanged.
  ASSERT_EQ(launcher.opened().size(), 1);
  EXPECT_EQ(launcher.opened().first(), QUrl(QStringLiteral("https://analytics.example/project/7/dashboard")));
  // Variable, settings and launcher are shared by the whole test program, so they are put back.
  // The launcher lives in this function, and its pointer must not stay registered after the
  // return.
  qunsetenv("QOR_ANALYTICS_DASHBOARD_URL");
  BuildSettings::reload();
  setUrlLauncherForTesting(nullptr);
}

}  // namespace
}  // namespace qor::test
