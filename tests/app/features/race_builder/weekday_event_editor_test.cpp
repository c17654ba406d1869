// The weekday event editor: what it starts with, the draft it builds from
// what is typed, and adding and editing events from the weekday races tab
// against the local backend, with the sheet held while it saves.
#include "app/features/race_builder/views/weekday_event_editor_sheet.h"

#include "app/core/calendar/zwift_route_catalogue.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/race_builder/models/race_builder_models.h"
#include "app/features/race_builder/views/weekday_races_tab.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimeEdit>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Tests the weekday event editor in two settings: alone, with a save action that only records
// drafts, and opened from the weekday races tab, with a local backend answering the save. The
// first fixture builds the sheet from races such as this function makes and compares draft() and
// `saved` with what was typed. The second inherits its pickers and teardown, and follows a save on
// to the request, the snack bar and the reloaded list. The tests move the clock by hand after a
// layer opens, and set up a stalled or failing reply before the click that sends the request.
Race weekdayRace(const QString& id, std::optional<QString> category, const QDateTime& start) {
  Race r;
  r.id = id;
  r.name = QStringLiteral("Tuesday Crit \u2014 Cat ") + category.value_or(QStringLiteral("?"));
  r.tier = QStringLiteral("weekday_open");
  r.scheduledAt = start;
  r.eventGroup = QStringLiteral("g-crit");
  r.zpCategory = category;
  r.entryFee = 250;
  r.maxRiders = 30;
  r.minDivisionTier = 7;
  r.zpEventId = 555;
  r.world = QStringLiteral(" watopia ");
  r.routeName = QStringLiteral("TEMPUS FUGIT");
  r.laps = 3;
  r.distanceKm = 52.1;
  r.elevationM = 48;
  return r;
}

class WeekdayEventEditorTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({900, 1200});
  }
  // Held replies are let go first, so a waiting save finishes while the window is still there, and
  // the second on the clock lets short timers run out after it closes. The flow fixture below adds
  // no TearDown of its own, so leaveDemoLeague() is called here, also for tests that never loaded
  // the league.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(1s);
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // The sheet on its own, its save action recording the drafts.
  WeekdayEventEditorSheet* sheetFor(std::optional<WeekdayEvent> event) {
    // The lambda is a plain function that passes on the task made by record(); it is not a
    // coroutine itself, so no suspended code depends on its captures.
    auto* sheet = new WeekdayEventEditorSheet(std::move(event), [this](WeekdayEventDraft draft) -> QCoro::Task<> {
      return record(this, std::move(draft));
    });
    return place(sheet);
  }
  // Being static, the coroutine gets all it needs as parameters. These live in its own frame, so
  // the draft outlasts the call that passed it in.
  static QCoro::Task<> record(WeekdayEventEditorTest* self, WeekdayEventDraft draft) {
    self->saved.append(std::move(draft));
    co_return;
  }
  QComboBox* combo(const QString& key) const { return shown<QComboBox>(key); }
  // Picks a start through the two pickers as an admin does.
  void pickStart(const QDate& day, const QTime& at) {
    // Confirming the date opens the time picker, so each step waits for its own widget and then
    // gives the layer 400 ms before using it. A failed ASSERT here only leaves this helper and the
    // calling test goes on, so its later checks may fail as well.
    click("wk-date-btn");
    ASSERT_TRUE(waitFor([&] { return shown<QCalendarWidget>("qor-date-picker-month") != nullptr; }));
    clock.advance(400ms);
    settle();
    if (renderPickers) expectLayerFits(QStringLiteral("weekday_pick_date_%1").arg(QorColors::active().isDark() ? "dark" : "light"));
    shown<QCalendarWidget>("qor-date-picker-month")->setSelectedDate(day);
    click("qor-date-picker-ok");
    ASSERT_TRUE(waitFor([&] { return shown<QTimeEdit>("qor-time-picker-field") != nullptr; }));
    clock.advance(400ms);
    settle();
    if (renderPickers) expectLayerFits(QStringLiteral("weekday_pick_time_%1").arg(QorColors::active().isDark() ? "dark" : "light"));
    EXPECT_FALSE(shown("qor-time-picker-help")) << "the time picker has no help line";
    shown<QTimeEdit>("qor-time-picker-field")->setTime(at);
    click("qor-time-picker-ok");
    ASSERT_TRUE(waitFor([&] { return !shown("qor-time-picker") && !shown("qor-date-picker"); }));
    settle();
  }

  QList<WeekdayEventDraft> saved;
  // Turned on around a single pickStart() call: the picture names carry only the palette, so a
  // second rendering in the same palette would use the same names again.
  bool renderPickers = false;
};

TEST_F(WeekdayEventEditorTest, AnEditedEventStartsFromItsFirstRaceAndItsLiveCategories) {
  const QDateTime start = clock.nowDateTime().addDays(4);
  Race a = weekdayRace("a", QStringLiteral("A"), start);
  a.cancelledAt = clock.nowDateTime();
  const WeekdayEvent event{QStringLiteral("g-crit"),
                           {weekdayRace("none", std::nullopt, start), a, weekdayRace("b", QStringLiteral("B"), start)}};
  auto* sheet = sheetFor(event);
  EXPECT_EQ(textOf("wk-editor-title"), "Edit Tuesday Crit");
  EXPECT_EQ(shown<QLineEdit>("wk-name")->text(), "Tuesday Crit");
  EXPECT_EQ(textOf("wk-date-text"), "Start (your time): " + weekdayTimeText(start));
  EXPECT_EQ(shown<QLineEdit>("wk-fee")->text(), "250");
  EXPECT_EQ(shown<QLineEdit>("wk-max")->text(), "30");
  EXPECT_EQ(shown<QLineEdit>("wk-laps")->text(), "3");
  EXPECT_EQ(shown<QLineEdit>("wk-zp-event")->text(), "555");
  EXPECT_EQ(shown<QLineEdit>("wk-distance")->text(), "52.1");
  EXPECT_EQ(shown<QLineEdit>("wk-world")->text(), " watopia ") << "the event's own text until a route is applied";
  // The catalogue's route, found up to case and spaces.
  ASSERT_TRUE(sheet->chosenRoute());
  EXPECT_EQ(combo("wk-route-world")->currentText(), "Watopia");
  ASSERT_TRUE(combo("wk-route-pick-Watopia"));
  EXPECT_TRUE(combo("wk-route-pick-Watopia")->currentText().startsWith("Tempus Fugit \u00b7 "));
  // The cancelled Cat A race is not offered again; "?" has no chip and is left out.
  EXPECT_EQ(sheet->categories(), (QSet<QString>{"?", "B"}));
  EXPECT_FALSE(shown<QAbstractButton>("wk-cat-A")->isChecked());
  EXPECT_TRUE(shown<QAbstractButton>("wk-cat-B")->isChecked());
  // A tier outside the offered ones stays what it was.
  EXPECT_EQ(combo("wk-tier")->currentText(), "Division tier \u2264 7");

  // The draft tidies what the form shows as it is: " watopia " loses its spaces but keeps its
  // lower case, and "?" is dropped from the categories. The tier of 7 passes through unchanged
  // although the box does not normally offer it.
  const WeekdayEventDraft d = sheet->draft();
  EXPECT_EQ(d.eventGroup, "g-crit");
  EXPECT_EQ(d.categories, QStringList{"B"});
  EXPECT_EQ(d.minDivisionTier, 7);
  EXPECT_EQ(d.world, "watopia");
  renderAcross("weekday_event_editor_edit", 1000);
}

// The rules speak one at a time, in a fixed order: name, category, start, then fee, riders and
// laps. Each save therefore mends just the fault named last and expects the next message.
TEST_F(WeekdayEventEditorTest, TheDraftReadsWhatIsTypedAndTheRulesStopTheSave) {
  auto* sheet = sheetFor(std::nullopt);
  EXPECT_EQ(textOf("wk-editor-title"), "New weekday event");
  EXPECT_EQ(textOf("wk-date-text"), "Start (your time): \u2014");
  EXPECT_EQ(textOf("wk-fee-hint"), "Fees stay 0 until subscriptions are live");
  click("wk-save");
  settle();
  EXPECT_EQ(textOf("wk-editor-error"), "Event name is required");
  type("wk-name", "  Thursday Chase ");
  click("wk-save");
  settle();
  EXPECT_EQ(textOf("wk-editor-error"), "Pick at least one category");
  // C is clicked before A on purpose: the saved draft lists A, C, so the order of the clicks does
  // not matter.
  click("wk-cat-C");
  click("wk-cat-A");
  click("wk-save");
  settle();
  EXPECT_EQ(textOf("wk-editor-error"), "Start time is required");
  // Today at an hour that has gone.
  const QDateTime local = clock.nowDateTime().toLocalTime();
  // Date and time both come from the shifted moment, so the start is past even just after
  // midnight: at 00:30 it is 23:30 of the day before.
  const QDateTime gone = local.addSecs(-3600);
  pickStart(gone.date(), gone.time());
  click("wk-save");
  settle();
  EXPECT_EQ(textOf("wk-editor-error"), "Start time must be in the future");
  const QDate day = local.date().addDays(6);
  renderPickers = true;
  pickStart(day, QTime(19, 30));
  renderPickers = false;
  EXPECT_EQ(sheet->start(), QDateTime(day, QTime(19, 30), Qt::LocalTime));

  // Each row types all three fields afresh. An empty fee is refused like a word, while empty
  // riders or laps mean no value. The limits are tried from both sides: 100001 is too much, but
  // 100000 passes the fee rule and the row fails on its riders instead. The one row that saves
  // stands last, and the checks after the loop read its draft.
  const struct {
    const char* fee;
    const char* max;
    const char* laps;
    const char* error;  // nullptr: saved
  } cases[] = {
      {"", "", "1", "Entry fee cannot be negative"},
      {"ten", "", "1", "Entry fee cannot be negative"},
      {"100001", "", "1", "Entry fee cannot exceed 100,000 LC"},
      {"100000", "0", "1", "Max riders must be at least 1"},
      {"100000", "many", "1", "Max riders must be at least 1"},
      {"0", "", "0", "Laps must be at least 1"},
      {"0", "", "x", "Laps must be at least 1"},
      {"0", "", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fee) + "/" + c.max + "/" + c.laps);
    type("wk-fee", QString::fromLatin1(c.fee));
    type("wk-max", QString::fromLatin1(c.max));
    type("wk-laps", QString::fromLatin1(c.laps));
    const qsizetype before = saved.size();
    click("wk-save");
    settle();
    if (c.error) {
      EXPECT_EQ(textOf("wk-editor-error"), QString::fromUtf8(c.error));
      EXPECT_EQ(saved.size(), before);
    } else {
      EXPECT_FALSE(shown("wk-editor-error"));
      ASSERT_EQ(saved.size(), before + 1);
    }
  }
  const WeekdayEventDraft& d = saved.last();
  EXPECT_EQ(d.name, "  Thursday Chase ");
  EXPECT_EQ(d.categories, (QStringList{"A", "C"}));
  EXPECT_EQ(d.entryFeeCredits, 0);
  EXPECT_EQ(d.maxRiders, std::nullopt) << "empty is no limit";
  EXPECT_EQ(d.laps, std::nullopt);
  // Laps left empty are missing from the route object altogether; no null or 0 is put in their
  // place.
  EXPECT_FALSE(d.routeJson().contains("laps"));
  EXPECT_EQ(d.eventGroup, std::nullopt);
}

TEST_F(WeekdayEventEditorTest, ARouteFromTheCatalogueFillsTheRouteFieldsAndFollowsTheLaps) {
  auto* sheet = sheetFor(std::nullopt);
  EXPECT_FALSE(shown("wk-route-pick-Custom"));
  combo("wk-route-world")->setCurrentIndex(combo("wk-route-world")->findText("Watopia"));
  settle();
  QComboBox* routes = combo("wk-route-pick-Watopia");
  ASSERT_TRUE(routes);
  EXPECT_EQ(routes->currentIndex(), -1);
  EXPECT_TRUE(routes->placeholderText().isEmpty()) << "no placeholder";
  // The expected figures come from the catalogue entry itself, so the test keeps holding when the
  // route's distance or climb is corrected there.
  const std::optional<ZwiftRoute> tempus = findRoute(QStringLiteral("Watopia"), QStringLiteral("Tempus Fugit"));
  ASSERT_TRUE(tempus);
  routes->setCurrentIndex(routes->findText("Tempus Fugit", Qt::MatchStartsWith));
  settle();
  EXPECT_EQ(shown<QLineEdit>("wk-world")->text(), "Watopia");
  EXPECT_EQ(shown<QLineEdit>("wk-route")->text(), "Tempus Fugit");
  EXPECT_EQ(shown<QLineEdit>("wk-distance")->text(), QString::number(routeDistanceKm(*tempus, 1)));
  EXPECT_EQ(shown<QLineEdit>("wk-route-url")->text(), routeUrl(*tempus));
  type("wk-laps", "3");
  EXPECT_EQ(shown<QLineEdit>("wk-distance")->text(), QString::number(routeDistanceKm(*tempus, 3)));
  // The climb is the plain product of laps and metres, rounded; the distance goes through
  // routeDistanceKm() because it is not a simple multiple when a route has a lead-in.
  EXPECT_EQ(shown<QLineEdit>("wk-elevation")->text(), QString::number(std::llround(3.0 * tempus->elevationM)));
  type("wk-laps", "0");
  EXPECT_EQ(shown<QLineEdit>("wk-distance")->text(), QString::number(routeDistanceKm(*tempus, 3)))
      << "laps 0 leaves the route fields";
  // Another world clears the chosen route, not the fields.
  combo("wk-route-world")->setCurrentIndex(combo("wk-route-world")->findText("London"));
  settle();
  EXPECT_FALSE(sheet->chosenRoute());
  EXPECT_FALSE(shown("wk-route-pick-Watopia"));
  EXPECT_TRUE(shown("wk-route-pick-London"));
  EXPECT_EQ(shown<QLineEdit>("wk-route")->text(), "Tempus Fugit");
  renderAcross("weekday_event_editor_new", 1000);
}

// Against the local backend, through the tab that opens the editor.
class WeekdayEditorFlowTest : public WeekdayEventEditorTest {
 protected:
  // The league and the admin's session must be in place before the tab is created, since it loads
  // at once. Both flags are checked because a failed load also ends isLoading(), but without
  // hasLoaded().
  void SetUp() override {
    WeekdayEventEditorTest::SetUp();
    loadDemoLeague();
    signInAs("admin@demo.qorvane.test");
    tab = place(new WeekdayRacesTab);
    ASSERT_TRUE(waitFor([&] { return tab->hasLoaded() && !tab->isLoading(); }));
    settle();
  }
  void openAdd() {
    click("wk-add");
    ASSERT_TRUE(waitFor([&] { return shown("wk-editor") != nullptr; }));
    clock.advance(400ms);
    settle();
  }
  // Fills just what the rules ask for: a name, two categories and a start five days ahead. The fee
  // stays as the sheet sets it.
  void fillNewEvent(const QString& name) {
    type("wk-name", name);
    click("wk-cat-A");
    click("wk-cat-C");
    pickStart(clock.nowDateTime().toLocalTime().date().addDays(5), QTime(19, 30));
  }
  // Counts instead of searching, so an event listed twice after a save shows up as 2.
  qsizetype eventsNamed(const QString& name) const {
    qsizetype n = 0;
    for (const WeekdayEvent& e : tab->events()) n += e.name() == name ? 1 : 0;
    return n;
  }

  WeekdayRacesTab* tab = nullptr;
};

TEST_F(WeekdayEditorFlowTest, AnAddedEventIsSavedOnceWhileTheSheetIsHeldThenListed) {
  openAdd();
  fillNewEvent(QStringLiteral("Thursday Chase"));
  combo("wk-route-world")->setCurrentIndex(combo("wk-route-world")->findText("Richmond"));
  settle();
  combo("wk-route-pick-Richmond")->setCurrentIndex(0);
  settle();
  expectLayerFits(QStringLiteral("weekday_event_editor_sheet_900"));

  // Just one reply is held, and it has to be arranged before the click, or the save could be
  // answered before the held state is looked at.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_save_weekday_event"), 1);
  click("wk-save");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_EQ(shown<QAbstractButton>("wk-save")->text(), "Saving\u2026");
  EXPECT_FALSE(enabled("wk-save"));
  ASSERT_TRUE(topLayer()->isHeld());
  // Escape and a tap beside the sheet are the two ways a user could dismiss it. Both are tried
  // while the layer is held, and neither may close it.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(topLayer(), &escape);
  topLayer()->dismiss(QorModal::DismissBy::barrier);
  settle();
  EXPECT_TRUE(shown("wk-editor")) << "the sheet stays while the event is saved";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return dialogClosed() && snackText() == "Event added"; }));
  ASSERT_TRUE(waitFor([&] { return eventsNamed("Thursday Chase") == 1 && !tab->isLoading(); }));
  settle();

  const QList<FakeRequest> sent = rpcRequests("fn_admin_save_weekday_event");
  ASSERT_EQ(sent.size(), 1);
  const QJsonObject args = sent[0].json().toObject();
  EXPECT_EQ(args.value("p_name"), "Thursday Chase");
  EXPECT_EQ(args.value("p_categories"), (QJsonArray{"A", "C"}));
  // An explicit null marks a new event. A key left out would read as undefined in Qt, for which
  // isNull() is false, so this also checks that the argument is sent.
  EXPECT_TRUE(args.value("p_event_group").isNull());
  EXPECT_EQ(args.value("p_route").toObject().value("route_name"), "Richmond UCI");
  for (const WeekdayEvent& e : tab->events())
    if (e.name() == u"Thursday Chase") {
      // One race is made for each category, so A and C give two. The wait above has already found
      // exactly one event of this name, so the loop does reach these checks.
      ASSERT_EQ(e.races.size(), 2);
      EXPECT_TRUE(shown("wk-chip-" + e.races[0].id));
      EXPECT_TRUE(shown("wk-edit-" + e.eventGroup));
    }
}

TEST_F(WeekdayEditorFlowTest, ASaveThatLandsAfterTheSheetWentIsStillToldAndListedOnce) {
  openAdd();
  fillNewEvent(QStringLiteral("Late Loop"));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_save_weekday_event"), 1);
  click("wk-save");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The window's overlays are taken down while the event is on its way.
  topLayer()->close();
  // close() removes the layer even though it is held for the save, unlike the dismiss() tried in
  // the test before.
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(eventsNamed("Late Loop"), 0);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return snackText() == "Event added"; }));
  ASSERT_TRUE(waitFor([&] { return eventsNamed("Late Loop") == 1 && !tab->isLoading(); }));
  settle();
  // Leaves time for a second reload or listing to turn up before the event is counted again.
  clock.advance(1s);
  settle();
  EXPECT_EQ(eventsNamed("Late Loop"), 1);
  EXPECT_EQ(rpcRequests("fn_admin_save_weekday_event").size(), 1);
}

TEST_F(WeekdayEditorFlowTest, EditingAComingEventSavesItUnderItsGroupAndARefusalStaysInTheSheet) {
  click("wk-edit-wk-midweek-tempo");
  ASSERT_TRUE(waitFor([&] { return shown("wk-editor") != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf("wk-editor-title"), "Edit Midweek Tempo");
  EXPECT_EQ(shown<QLineEdit>("wk-fee")->text(), "100");
  EXPECT_TRUE(shown<QAbstractButton>("wk-cat-A")->isChecked());
  EXPECT_TRUE(shown<QAbstractButton>("wk-cat-B")->isChecked());

  type("wk-name", "Midweek Tempo Plus");
  // The failure is good for one request, so the second click on the same sheet goes through
  // without anything being typed again.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_admin_save_weekday_event"), 400,
                   R"({"code":"P0001","message":"the event has started"})", 1);
  click("wk-save");
  ASSERT_TRUE(waitFor([&] { return shown("wk-editor-error") != nullptr; }));
  EXPECT_FALSE(textOf("wk-editor-error").isEmpty());
  EXPECT_TRUE(enabled("wk-save"));
  EXPECT_EQ(shown<QLineEdit>("wk-name")->text(), "Midweek Tempo Plus") << "input is kept";
  EXPECT_FALSE(topLayer()->isHeld());

  click("wk-save");
  ASSERT_TRUE(waitFor([&] { return dialogClosed() && snackText() == "Event saved"; }));
  ASSERT_TRUE(waitFor([&] { return eventsNamed("Midweek Tempo Plus") == 1 && !tab->isLoading(); }));
  // The new name replaces the old one in the list; a save without the group would have left the
  // old event beside a new one.
  EXPECT_EQ(eventsNamed("Midweek Tempo"), 0);
  const QList<FakeRequest> sent = rpcRequests("fn_admin_save_weekday_event");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].json().toObject().value("p_event_group"), "wk-midweek-tempo");
}

}  // namespace
}  // namespace qor::test
