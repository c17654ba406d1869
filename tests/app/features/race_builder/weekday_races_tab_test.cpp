// The weekday races tab of the race builder as the demo league's admin uses
// it, against the local backend's weekday procedures: the events in every
// state, settling (asked first, busy until the reload), cancelling with a
// reason, and the newest load winning.
#include "app/features/race_builder/views/weekday_races_tab.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/theme/qor_colors.h"
#include "tests/app/features/view_window_fixture.h"

#include <QKeyEvent>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Runs the weekday races tab as an admin against a local backend and checks three sides of each
// action: the row on screen, the requests sent and the rows left in the tables. A test changes
// tables, replies or the clock first and then calls open() or reload(), because the tab shows what
// its last load brought. Most tests click through the tab, while the manager test calls the
// service directly. For that one, this helper drops a task's answer, so calls with different
// answers can be passed to the same check.
template <class T>
QCoro::Task<> answerDropped(QCoro::Task<T> task) {
  co_await std::move(task);
}

// Only the last two characters differ between the demo races: "a7" gives
// 71000000-0000-4000-8000-0000000009a7.
QString raceId(const char* suffix) {
  return QStringLiteral("71000000-0000-4000-8000-0000000009") + QLatin1String(suffix);
}

class WeekdayRacesTabTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("admin@demo.qorvane.test");
    openWindow({900, 1000});
  }
  // A load or write still held by a stall is answered before the window closes, so that none is
  // left waiting on a tab that has gone.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(1s);
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // Waits for the load to end, not for it to succeed, so tests of a failing load can use it too;
  // hasLoaded() tells the two apart. It uses EXPECT because ASSERT cannot stand in a function that
  // returns a value.
  WeekdayRacesTab* open() {
    tab = place(new WeekdayRacesTab);
    EXPECT_TRUE(waitFor([&] { return !tab->isLoading(); }));
    settle();
    return tab;
  }
  void reload() {
    click("wk-refresh");
    EXPECT_TRUE(waitFor([&] { return !tab->isLoading(); }));
    settle();
  }
  // A missing chip gives an empty text, so the comparison fails with a message and no null pointer
  // is followed.
  QString chip(const QString& id) const {
    auto* c = shown<QorTextBox>(QStringLiteral("wk-chip-") + id);
    return c ? c->label() : QString();
  }
  QStringList eventNames() const {
    QStringList out;
    for (const WeekdayEvent& e : tab->events()) out << e.name();
    return out;
  }
  // JSON arrays and objects are values in Qt, so the changed row is put back into the array and
  // the array into the backend. Fields not named keep what they had, and an unknown id changes
  // nothing. The tab sees the change at its next load.
  void patchRace(const QString& id, const QJsonObject& fields) {
    QJsonArray rows = backend.table(QStringLiteral("races"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (row.value("id").toString() != id) continue;
      for (auto it = fields.begin(); it != fields.end(); ++it) row.insert(it.key(), it.value());
      rows[i] = row;
    }
    backend.setTable(QStringLiteral("races"), rows);
  }
  // Reads the backend's own row, not the tab's copy, and gives an empty object when the id is not
  // there.
  QJsonObject raceRow(const QString& id) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("races")))
      if (v.toObject().value("id").toString() == id) return v.toObject();
    return {};
  }
  static QString utc(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }
  QDateTime now() const { return clock.nowDateTime(); }
  // Looks inside the topmost layer only and gives null when none is open, so the same call can
  // wait for a dialog and show that there is none.
  QWidget* layerNamed(const QString& name) const {
    QorModal* layer = topLayer();
    return layer ? layer->findChild<QWidget*>(name) : nullptr;
  }
  bool layerGone() const { return dialogClosed(); }

  WeekdayRacesTab* tab = nullptr;
};

TEST_F(WeekdayRacesTabTest, EveryEventShowsNewestFirstWithAChipAndTheActionsItsRacesAllow) {
  open();
  ASSERT_TRUE(tab->hasLoaded());
  // Latest start first; Makuri and Boxing Day start together, the greater group first.
  EXPECT_EQ(eventNames(), (QStringList{"Division Cup", "Midweek Tempo", "Friday Free Ride", "Frosty Loop",
                                       "Tuesday Open \u00b7 Makuri Islands", "Boxing Day Sprint", "Winter Hills",
                                       "Solstice Classic", "Thursday Open \u00b7 Richmond",
                                       "Tuesday Open \u00b7 Watopia Flat"}));
  struct Case {
    const char* race;
    const char* chip;
    bool settle;
    bool cancel;
  };
  // The rows cover each state a chip can name here, and "1 entry" against "0 entries". Settling is
  // offered only once results are in and the pool is unpaid. Cancelling stays possible after the
  // start, and even with results in, until the race is settled or cancelled.
  const Case cases[] = {
      {"a1", "Cat A \u00b7 2 entries \u00b7 open", false, true},
      {"a5", "Cat A \u00b7 1 entry \u00b7 open", false, true},
      {"a6", "Cat B \u00b7 4 entries \u00b7 started", false, true},
      {"a7", "Cat A \u00b7 5 entries \u00b7 results in", true, true},
      {"a8", "Cat A \u00b7 5 entries \u00b7 settled", false, false},
      {"aa", "Cat B \u00b7 0 entries \u00b7 cancelled", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.race);
    const QString id = raceId(c.race);
    EXPECT_EQ(chip(id), QString::fromUtf8(c.chip));
    EXPECT_EQ(shown("wk-settle-" + id) != nullptr, c.settle);
    EXPECT_EQ(shown("wk-cancel-" + id) != nullptr, c.cancel);
  }
  // Winter Hills raced five days ago: its correction day is over.
  EXPECT_TRUE(enabled("wk-settle-" + raceId("a7")));
  EXPECT_EQ(toolTipShownText(shown("wk-settle-" + raceId("a7"))->toolTip()), "Pay out the prize pool now");

  // Only a coming event with a live race is edited.
  EXPECT_TRUE(shown("wk-edit-wk-midweek-tempo"));
  EXPECT_FALSE(shown("wk-edit-wk-frosty-loop")) << "every race cancelled";
  EXPECT_FALSE(shown("wk-edit-wk-boxing-day")) << "started";

  const WeekdayEvent& cup = tab->events().first();
  EXPECT_EQ(textOf("wk-summary-wk-division-cup"),
            weekdayTimeText(cup.scheduledAt()) + " \u00b7 200 LC \u00b7 pool 5,000 LC \u00b7 Division \u2264 1");
  // The third event has no fee and no division limit: the fee reads "free" where a sum would
  // stand, and the division part is left out instead of being shown empty.
  const WeekdayEvent& free = tab->events()[2];
  EXPECT_EQ(textOf("wk-summary-wk-friday-free"), weekdayTimeText(free.scheduledAt()) + " \u00b7 free \u00b7 pool 500 LC");
  renderAcross("weekday_races_tab", 1000);
}

TEST_F(WeekdayRacesTabTest, SettleNowWaitsForTheCorrectionDaySettlesAtTheTapAndIsNotHeldWhileItRuns) {
  const QString id = raceId("a7");
  const QDateTime start = now().addSecs(-10 * 3600);
  // Both times are moved together: the race began ten hours ago and its results came in 5400 s, or
  // 90 minutes, later. The correction day runs from the start, not from the results, so it has 14
  // hours left.
  patchRace(id, {{"scheduled_at", utc(start)}, {"results_recorded_at", utc(start.addSecs(5400))}});
  open();
  ASSERT_TRUE(shown("wk-settle-" + id));
  EXPECT_FALSE(enabled("wk-settle-" + id)) << "ten hours after the start";
  EXPECT_EQ(toolTipShownText(shown("wk-settle-" + id)->toolTip()),
            "Results can be corrected until " + weekdayTimeText(start.addSecs(86400)));

  // 10 + 14 hours reach the end of the 24 hour window, and at that point settling is already
  // allowed.
  clock.advance(std::chrono::hours(14));
  reload();
  ASSERT_TRUE(enabled("wk-settle-" + id));
  // While the settle is on its way its buttons stay enabled: a second tap
  // sends a second settle, which the backend answers "Already settled".
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/settle_race_prize_pool"), 2);
  click("wk-settle-" + id);
  EXPECT_EQ(layerNamed("wk-settle-dialog"), nullptr) << "there is no confirmation";
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_TRUE(enabled("wk-settle-" + id)) << "not held while the settle runs";
  EXPECT_TRUE(enabled("wk-cancel-" + id));
  // Both requests are held before either is answered, so the second one is truly sent while the
  // first is running. After the release one settles the race and the other is told that it was
  // done.
  click("wk-settle-" + id);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 2; }));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return snackText() == "Already settled"; }));
  // Waits for the list as well as for the end of loading, since the row is read right after and
  // the list is absent while a load runs.
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && shown("wk-list") != nullptr; }));
  settle();
  EXPECT_EQ(chip(id), "Cat A \u00b7 5 entries \u00b7 settled");
  EXPECT_FALSE(shown("wk-settle-" + id));
  EXPECT_FALSE(shown("wk-cancel-" + id));
  EXPECT_EQ(rpcRequests("settle_race_prize_pool").size(), 2);
  EXPECT_FALSE(raceRow(id).value("prize_pool_settled_at").isNull());

  // Every load shows the spinner in the list's place, a refresh as well.
  backend.stallReplies(QStringLiteral("/rest/v1/races"), 1);
  click("wk-refresh");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  // The rows give way to the spinner, so no action can be clicked on a race whose state is just
  // being read again.
  EXPECT_TRUE(shown("wk-loading"));
  EXPECT_FALSE(shown("wk-event-wk-midweek-tempo"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading(); }));
  settle();
  EXPECT_TRUE(shown("wk-event-wk-midweek-tempo"));
}

TEST_F(WeekdayRacesTabTest, ASettleAnswerIsToldInWordsAndAnOddOneStillReadsSettled) {
  // A missing burned amount counts as 0, but a pool that is no number drops both sums and leaves
  // the plain word. Sums are grouped by thousands: 2000 reads "2,000 LC".
  const struct {
    QJsonObject answer;
    const char* text;
  } cases[] = {
      {{{"status", "already_settled"}, {"pool", 800}}, "Already settled"},
      {{{"status", "settled"}, {"pool", 2000}, {"burned", 150}}, "Settled \u00b7 pool 2,000 LC \u00b7 burned 150 LC"},
      {{{"status", "settled"}, {"pool", 100}}, "Settled \u00b7 pool 100 LC \u00b7 burned 0 LC"},
      {{{"status", "settled"}, {"pool", "lots"}, {"burned", 0}}, "Settled"},
      {{}, "Settled"},
  };
  for (const auto& c : cases) EXPECT_EQ(weekdaySettleText(c.answer), QString::fromUtf8(c.text));

  // The pool was paid, whatever came back: never an error that invites a second payout.
  backend.rpc().setResult("settle_race_prize_pool", QJsonArray{});
  // The backend now answers with an array where an object is expected. The tab must treat that
  // like an empty answer: the word "Settled", without the failure mark on the snack bar.
  open();
  const QString id = raceId("a7");
  click("wk-settle-" + id);
  ASSERT_TRUE(waitFor([&] { return snackText() == "Settled"; }));
  EXPECT_FALSE(shown<QLabel>("snack-bar")->property("qorSnackFailure").toBool());
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading(); }));
}

TEST_F(WeekdayRacesTabTest, CancellingARaceAsksForTheReasonRefundsItsEntriesAndReloads) {
  open();
  const QString tempo = raceId("a1");
  click("wk-cancel-" + tempo);
  ASSERT_TRUE(waitFor([&] { return layerNamed("wk-cancel-dialog") != nullptr; }));
  EXPECT_EQ(textOf("wk-cancel-dialog-title"), "Cancel Midweek Tempo \u2014 Cat A?");
  EXPECT_EQ(textOf("wk-cancel-dialog-text"), "2 entries will be refunded to whoever paid.");
  expectLayerFits(QStringLiteral("weekday_cancel_dialog"));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(topLayer(), &escape);
  ASSERT_TRUE(waitFor([&] { return layerGone(); }));
  EXPECT_TRUE(rpcRequests("fn_admin_cancel_race").isEmpty()) << "a dismissed dialog sends nothing";

  // The dialog is opened afresh after the Escape, and the single request counted further down
  // proves that the dismissed one sent nothing, not even late.
  click("wk-cancel-" + tempo);
  ASSERT_TRUE(waitFor([&] { return layerNamed("wk-cancel-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  // The spaces around the reason are typed on purpose; the request must carry the text without
  // them.
  type("wk-cancel-reason", "  Course closed for roadworks ");
  click("wk-cancel-dialog-confirm");
  ASSERT_TRUE(waitFor([&] { return snackText().startsWith("Race cancelled"); }));
  EXPECT_EQ(snackText(), "Race cancelled \u00b7 2 refunds");
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && shown("wk-list") != nullptr; }));
  settle();
  const QList<FakeRequest> sent = rpcRequests("fn_admin_cancel_race");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].json().toObject().value("p_reason").toString(), "Course closed for roadworks");
  EXPECT_EQ(chip(tempo), "Cat A \u00b7 0 entries \u00b7 cancelled");
  EXPECT_FALSE(shown("wk-cancel-" + tempo));
  EXPECT_TRUE(shown("wk-edit-wk-midweek-tempo")) << "its Cat B race still runs";

  // A race nobody entered says so; an empty reason goes as an empty text.
  QJsonArray entries;
  // Takes out the one entry of race a5, to reach the wording for a race nobody entered. The reload
  // is needed because the dialog's count comes from the tab's last load.
  for (const QJsonValue& v : backend.table("race_entries"))
    if (v.toObject().value("race_id").toString() != raceId("a5")) entries.append(v);
  backend.setTable("race_entries", entries);
  reload();
  click("wk-cancel-" + raceId("a5"));
  ASSERT_TRUE(waitFor([&] { return layerNamed("wk-cancel-dialog") != nullptr; }));
  EXPECT_EQ(textOf("wk-cancel-dialog-text"), "Nobody has entered this race.");
  clock.advance(400ms);
  settle();
  click("wk-cancel-dialog-confirm");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Race cancelled \u00b7 0 refunds"; }));
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_admin_cancel_race").size() == 2 && !tab->isLoading(); }));
  // Compared with a JSON string, so a null or a missing argument would fail here.
  EXPECT_EQ(rpcRequests("fn_admin_cancel_race")[1].json().toObject().value("p_reason"), QJsonValue(QString()));
}

TEST_F(WeekdayRacesTabTest, ARefusedWriteIsAnErrorAndTheRaceComesBackWithoutAReload) {
  open();
  const QString boxing = raceId("a6");
  // The code 42501 is turned into the app's own sentence, so the server's "league admins only"
  // must not appear. Just one reply fails.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_admin_cancel_race"), 400,
                   R"({"code":"42501","message":"league admins only"})", 1);
  // Counted before the click, so the comparison at the end covers the whole time from opening the
  // dialog to the error.
  const int loadsBefore = int(tableRequests("races").size());
  click("wk-cancel-" + boxing);
  ASSERT_TRUE(waitFor([&] { return layerNamed("wk-cancel-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  click("wk-cancel-dialog-confirm");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Only a league admin can do this."; }));
  EXPECT_TRUE(shown<QLabel>("snack-bar")->property("qorSnackFailure").toBool());
  settle();
  EXPECT_TRUE(enabled("wk-cancel-" + boxing));
  EXPECT_EQ(int(tableRequests("races").size()), loadsBefore) << "a failed write does not reload";
  EXPECT_EQ(chip(boxing), "Cat B \u00b7 4 entries \u00b7 started");
}

// A failed load, first or later, is its error text in the list's place,
// centred in the error colour, with no Retry of its own: "Refresh" loads again.
TEST_F(WeekdayRacesTabTest, AFailedLoadShowsItsTextInTheListsPlaceUntilALoadSucceeds) {
  backend.failWith(QStringLiteral("/rest/v1/races"), 400, R"({"code":"P0001","message":"The races are being moved"})",
                   1);
  // open() returns after the failure as well, with hasLoaded() still false because no load has
  // succeeded yet.
  open();
  EXPECT_FALSE(tab->hasLoaded());
  auto* error = shown<QorStateText>("wk-error");
  ASSERT_NE(error, nullptr);
  // Unlike the permission code, P0001 lets the server's own message through word for word.
  EXPECT_EQ(error->text(), "The races are being moved");
  EXPECT_EQ(error->color(), QorColors::error());
  EXPECT_FALSE(shown("load-error-retry")) << "Refresh is the way to load again";
  EXPECT_FALSE(shown("wk-empty")) << "a failure is not an empty list";
  renderAcross("weekday_races_tab_error", 1000);
  reload();
  EXPECT_FALSE(shown("wk-error"));
  EXPECT_TRUE(shown("wk-event-wk-midweek-tempo"));

  // Here the races arrive and only the entry counts fail. The load fails as a whole: no list
  // without counts is shown, and the rows of the earlier load do not stay either.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_race_entry_counts"), 400,
                   R"({"code":"P0001","message":"The entries are being counted"})", 1);
  reload();
  EXPECT_EQ(textOf("wk-error"), "The entries are being counted");
  EXPECT_FALSE(shown("wk-event-wk-midweek-tempo")) << "the error replaces the list";
  EXPECT_TRUE(snackText().isEmpty()) << "no snack bar beside it";
  reload();
  EXPECT_FALSE(shown("wk-error"));
  EXPECT_EQ(chip(raceId("a1")), "Cat A \u00b7 2 entries \u00b7 open");
}

TEST_F(WeekdayRacesTabTest, OnlyTheNewestLoadLands) {
  open();
  ASSERT_TRUE(shown("wk-event-wk-division-cup"));
  // The first reload is held back with the cup still listed; a second one
  // after the cup was cancelled away answers first. The first must not land.
  backend.stallReplies(QStringLiteral("/rest/v1/races"), 1);
  // The stall takes one reply, so this request is held while the next refresh is answered at once.
  click("wk-refresh");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  QJsonArray races;
  for (const QJsonValue& v : backend.table("races"))
    if (v.toObject().value("event_group").toString() != u"wk-division-cup") races.append(v);
  backend.setTable("races", races);
  click("wk-refresh");
  // Loading ends with the newest load, although the older request is still open.
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading(); }));
  settle();
  EXPECT_FALSE(shown("wk-event-wk-division-cup"));
  // The held request is answered from the table as it is when released: a
  // new event there would show if the older load landed.
  QJsonArray withCup = races;
  withCup.append(QJsonObject{{"id", "late"},
                             {"name", "Late Cup \u2014 Cat A"},
                             {"tier", "weekday_open"},
                             {"scheduled_at", utc(now().addDays(2))},
                             {"event_group", "wk-late"},
                             {"zp_category", "A"}});
  // The new event must be in the table before the release. Without it both loads would bring the
  // same rows, and an old answer that landed would go unnoticed.
  backend.setTable("races", withCup);
  backend.releaseStalled();
  settle();
  // Gives a late answer a little more time to show itself before the list is checked.
  clock.advance(100ms);
  settle();
  EXPECT_FALSE(shown("wk-event-wk-late")) << "the older load's answer was dropped";
  EXPECT_FALSE(tab->isLoading());
}

TEST_F(WeekdayRacesTabTest, TheBackendRefusesEveryWeekdayAdminWriteToAManager) {
  signInAs("manager@demo.qorvane.test");
  WeekdayRaceService& service = WeekdayRaceService::instance();
  // The draft is complete, with a name, a coming start and a category, so the refusal can only be
  // about who is signed in.
  WeekdayEventDraft draft;
  draft.name = QStringLiteral("Sneaky Sprint");
  draft.scheduledAt = now().addDays(3);
  draft.categories = {QStringLiteral("A")};
  // A write that goes through gives an empty text, which matches no expected message, so a wrongly
  // allowed call fails the test.
  const auto refusal = [this](QCoro::Task<> task) -> QString {
    try {
      await(std::move(task));
    } catch (const std::exception& e) {
      return friendlyErrorText(e);
    }
    return QString();
  };
  const QJsonArray racesBefore = backend.table("races");
  EXPECT_EQ(refusal(answerDropped(service.saveEvent(draft))), "Only a league admin can do this.");
  EXPECT_EQ(refusal(answerDropped(service.cancelRace(raceId("a1"), QStringLiteral("x")))),
            "Only a league admin can do this.");
  EXPECT_EQ(refusal(answerDropped(service.settle(raceId("a7")))), "Only a league admin can do this.");
  // The whole table is compared with its copy from before, so a write that was refused but still
  // changed a row would be found.
  EXPECT_EQ(backend.table("races"), racesBefore);
}

TEST_F(WeekdayRacesTabTest, NoEventsInTheWindowSaysSo) {
  // The table is emptied before the tab opens: the load succeeds with no rows, which must read as
  // an empty list and not as an error.
  backend.setTable("races", QJsonArray());
  open();
  EXPECT_EQ(textOf("wk-empty"), "No weekday events yet");
  EXPECT_TRUE(enabled("wk-add"));
  EXPECT_TRUE(enabled("wk-refresh"));
}

}  // namespace
}  // namespace qor::test
