// The season builder's calendar step: previews, stale previews, the rules
// that let Create through, the preview's row actions, and one calendar
// built against the local backend.
#include "app/features/season_admin/views/calendar_step.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/season_admin/season_admin_api.h"
#include "app/features/season_admin/views/calendar_route_picker.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QJsonArray>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimeEdit>

namespace qor::test {
namespace {

// SetUp writes this id into a hand-filled season, while the local-backend test reads the row
// itself through the service. That test needs the season to have no stages, so that one creation
// adds exactly 8.
const QString kSeason6 = QStringLiteral("10000000-0000-4000-8000-000000000006");  // a draft, nothing built

// One recorded call of the generate operation. fakeGenerate fills it as {t, dryRun, replace}, so
// the fields have to stay in this order.
struct GenerateCall {
  CalendarTemplate sent;
  bool dryRun = true;
  bool replace = false;
};

// `total` includes the cancelled stages: stagesSoFar(9, 1) is worded as "9 stages (1 cancelled)",
// not as 10. The other readiness fields keep their defaults.
SeasonReadiness stagesSoFar(int total, int cancelled = 0) {
  SeasonReadiness r;
  r.stageTotal = total;
  r.stagesCancelled = cancelled;
  return r;
}

// What a generator answers for a template: one stage a week from the first
// race, route 9000 + n unless the plan names one; stage 3 off target.
QJsonObject answerFor(const CalendarTemplate& t, bool dryRun, const QJsonArray& blockers = {}) {
  // Holds one type per stage. A plan gives its own order; a mix is unrolled in the order of
  // calendarTypeKeys(), so a type outside that list gets no stage here.
  QStringList types;
  if (t.plan)
    for (const PlanEntry& e : *t.plan) types << e.type;
  else
    for (const QString& key : calendarTypeKeys())
      for (int i = 0; i < t.mixCount(key); ++i) types << key;
  QJsonArray stages;
  for (int i = 0; i < types.size(); ++i) {
    // The template must have a first race, as the optional is read unchecked. Race weekdays and
    // skip dates are ignored: after 11 March is skipped, stage 2 is still answered with that date,
    // which keeps the row count and the routes predictable.
    const QDate day = t.firstRace->addDays(7 * i);
    // `i` counts from zero, so without a plan stage 1 gets route 9000 and stage 2 gets 9001. The
    // swap test relies on these two ids also being among the routes fakeRoutes offers.
    const int route = t.plan && (*t.plan)[i].routeId ? *(*t.plan)[i].routeId : 9000 + i;
    const QString date = day.toString(Qt::ISODate);
    QJsonObject stage;
    stage.insert("stage_number", i + 1);
    stage.insert("name", QStringLiteral("Route %1").arg(route));
    stage.insert("stage_type", types[i]);
    stage.insert("route_id", route);
    stage.insert("world", QStringLiteral("Watopia"));
    // A fixed count, even when the plan names its own laps. A plan made from these rows therefore
    // carries 2 laps, while a route picked from fakeRoutes brings 3, which tells the two sources
    // apart.
    stage.insert("laps", 2);
    stage.insert("distance_km", 30.5);
    stage.insert("elevation_m", 120);
    stage.insert("race_local", QString(date + QStringLiteral(" 20:00")));
    // One day before the race at the same hour, whatever deadline hours the template holds.
    stage.insert("deadline_local", QString(day.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 20:00")));
    stage.insert("local_date", date);
    stage.insert("race_date", QString(date + QStringLiteral("T19:00:00Z")));
    stage.insert("in_range", i != 2);
    stage.insert("source", t.plan ? QStringLiteral("plan") : QStringLiteral("auto"));
    stages.append(stage);
  }
  // Any creation reports 2 replaced stages, even one sent without the replace flag. That is why
  // the first creation in an empty season is still announced with "(2 replaced)". The warning is
  // fixed too and does not depend on there being a stage 3.
  return QJsonObject{{"dry_run", dryRun},
                     {"stages", stages},
                     {"warnings", QJsonArray{"Stage 3 is outside the distance range"}},
                     {"replaced", dryRun ? 0 : 2},
                     {"replace_blockers", blockers},
                     {"timezone", "Europe/London"}};
}

// Runs one CalendarStep in a window with its three operations replaced by fakes. Clicks go in by
// object name, each generate call is recorded in `calls`, and `failure`, `answer` and `holdCalls`
// decide how a call ends. Nothing feeds a readiness answer to the step by itself: a test calls
// setReadiness, both at the start and after a creation.
class CalendarStepTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The instance belongs to the fixture, so TearDown has to unset it before the member is
    // destroyed.
    LeagueCache::setInstanceForTesting(&cache);
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so TearDown
    // must cope with a fixture that has no step yet.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    openWindow({900, 1000});
    pumpEvents();
    signInAs("admin@demo.qorvane.test");
    season.id = kSeason6;
    season.name = QStringLiteral("Season 6");
    season.timezone = QStringLiteral("Europe/London");
    season.startDate = QDate(2026, 3, 4);
    // Has to follow the season fields, which it reads: the start date becomes the first race,
    // shown later as "Wed 4 Mar 2026". With no other seasons and a default league clock the rest
    // comes from defaults: Wednesday, 20:00, 8 stages.
    initial = initialCalendarTemplate(season, {}, LeagueClock{});
  }
  // Held calls are finished first, because a suspended fakeGenerate keeps a pointer to this
  // fixture and must resume while it still exists. The window closes next, the clock moves on for
  // timers that remain, and only then is the cache unset and the base torn down.
  void TearDown() override {
    releaseGates();
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    // If a test left holdCalls set, a call started during the steps above has stopped at a new
    // gate, so the gates are emptied a second time.
    releaseGates();
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // Lets the held calls run on. The list is copied and cleared before the first gate completes,
  // since a resumed call can lead to another one that appends to `gates` while the loop is
  // running. Lowering holdCalls alone releases nothing.
  void releaseGates() {
    const QList<Completer<>> pending = gates;
    gates.clear();
    for (Completer<> gate : pending) gate.complete();
    settle();
  }

  // A static coroutine with its arguments taken by value, so they live in the coroutine's own
  // frame across the wait. A coroutine lambda would instead reach its captures through the lambda
  // object, which may be gone by the time it resumes.
  static QCoro::Task<CalendarPreview> fakeGenerate(CalendarStepTest* f, CalendarTemplate t, bool dryRun, bool replace) {
    // Recorded before the gate, so a held call can already be counted and inspected.
    f->calls.append({t, dryRun, replace});
    if (f->holdCalls) {
      Completer<> gate;
      f->gates.append(gate);
      co_await gate;
    }
    // `failure` and `answer` are read after the gate. A test can therefore start a held call and
    // decide its outcome just before releasing it.
    if (f->failure) throw BuilderRefusal(*f->failure);
    co_return CalendarPreview::fromMap(f->answer ? f->answer(t, dryRun) : answerFor(t, dryRun));
  }
  // Offers three routes: 9000 and 9001, which stages 1 and 2 of an unplanned answer already use,
  // and 9050, which is free but off target. The question is noted as "flat 25-45", so a test can
  // check the type and the distance range passed on.
  static QCoro::Task<QList<RouteOption>> fakeRoutes(CalendarStepTest* f, QString type, double minKm, double maxKm) {
    f->routeAsks << QStringLiteral("%1 %2-%3").arg(type).arg(minKm).arg(maxKm);
    if (f->routesFailure) throw BuilderRefusal(*f->routesFailure);
    QList<RouteOption> out;
    for (const int id : {9000, 9001, 9050}) {
      RouteOption r;
      r.routeId = id;
      r.world = QStringLiteral("Watopia");
      r.name = QStringLiteral("Loop %1").arg(id);
      r.laps = 3;
      r.lap = true;
      r.totalKm = 31.2;
      r.elevationM = 40;
      r.inRange = id != 9050;
      out << r;
    }
    co_return out;
  }
  // Only counts. Since no new readiness follows from it, a test can look at the step in the time
  // between a creation and the re-read.
  static QCoro::Task<> fakeCreated(CalendarStepTest* f) {
    ++f->reloads;
    co_return;
  }

  // The lambdas are ordinary functions that pass their arguments on to the static coroutines, and
  // they capture the fixture. A test that wants other results changes the fixture's fields, which
  // also works after the step is placed.
  CalendarStepOps fakeOps() {
    CalendarStepOps ops;
    ops.generate = [this](CalendarTemplate t, bool dryRun, bool replace) {
      return fakeGenerate(this, std::move(t), dryRun, replace);
    };
    ops.routes = [this](QString type, double minKm, double maxKm) { return fakeRoutes(this, std::move(type), minKm, maxKm); };
    ops.onCreated = [this] { return fakeCreated(this); };
    return ops;
  }
  // Builds the step from `season` and `initial` as they are now, so a test that needs another form
  // must change them before this call. The parent widgets own the step; `step` is only a way to
  // reach it. The stretch below it takes up spare height, so the step is not pulled taller than it
  // needs.
  CalendarStep* placeStep(CalendarStepOps ops, bool clockFailed = false) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    step = new CalendarStep(season, initial, std::move(ops), clockFailed);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 32);
    column->addWidget(step);
    column->addStretch();
    scroll->setWidget(page);
    place(scroll);
    settle();
    return step;
  }
  // For clicks whose work ends without a dialog. Clicks that open a picker use click() and then
  // wait for the picker instead.
  void clickAndSettle(const QString& key) {
    click(key);
    settle();
  }
  // Empty when the button is not on screen, so a missing button fails the text comparison instead
  // of crashing the test.
  QString createText() const {
    auto* b = shown<QAbstractButton>(QStringLiteral("calendar-create"));
    return b ? b->text() : QString();
  }
  // Picks `day` in the date picker that is open.
  void pickInDatePicker(const QDate& day) {
    // The picker appears some time after the click, and an ASSERT in a helper only leaves the
    // helper, not the test that called it.
    ASSERT_TRUE(waitFor([&] { return shown<QCalendarWidget>("qor-date-picker-month") != nullptr; }));
    // Time stands still unless it is moved by hand: here so the opening can finish before a day is
    // set, and again after OK so the dialog can close.
    clock.advance(std::chrono::milliseconds(400));
    settle();
    shown<QCalendarWidget>("qor-date-picker-month")->setSelectedDate(day);
    click("qor-date-picker-ok");
    clock.advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
    settle();
  }

  LeagueCache cache;
  SeasonBasics season;
  CalendarTemplate initial;
  // Not owned. A test that deletes the step itself has to reset this pointer.
  CalendarStep* step = nullptr;
  QList<GenerateCall> calls;
  // Looked at when a call starts: true stops that call at a gate of its own until releaseGates.
  bool holdCalls = false;
  QList<Completer<>> gates;
  // Stays set until a test resets it, so it fails each later call as well, previews and creations
  // alike.
  std::optional<QString> failure;
  std::optional<QString> routesFailure;
  // Replaces answerFor while set; assigning {} brings the standard answer back.
  std::function<QJsonObject(const CalendarTemplate&, bool)> answer;
  QStringList routeAsks;
  int reloads = 0;
};

// Follows Create through its conditions one at a time. It needs a fresh preview, a readiness
// answer without an error and, once the season has stages, the replace tick; each part of the test
// takes one away and gives it back.
TEST_F(CalendarStepTest, CreateTakesAFreshDryRunAndAReadinessAnswerNewerThanTheLastCreation) {
  placeStep(fakeOps());
  // Neither an answer nor an error means that the check is still running.
  step->setReadiness(std::nullopt, std::nullopt);
  settle();
  EXPECT_EQ(textOf("calendar-readiness"), QStringLiteral("Checking the season's stages\u2026"));
  EXPECT_EQ(createText(), QStringLiteral("Create 8 stages"));
  EXPECT_FALSE(enabled("calendar-create")) << "no preview yet";
  EXPECT_EQ(shown<QAbstractButton>("calendar-preview")->text(), QStringLiteral("Preview"));

  clickAndSettle("calendar-preview");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].dryRun);
  EXPECT_FALSE(calls[0].replace);
  // The first call carries the untouched form: previewing adds no plan and changes no field.
  EXPECT_EQ(calls[0].sent, initial);
  EXPECT_TRUE(step->previewFresh());
  EXPECT_EQ(allShown("calendar-row-1").size(), 1);
  EXPECT_NE(shown("calendar-row-8"), nullptr);
  EXPECT_EQ(textOf("calendar-preview-note"), QStringLiteral("Swap a route or skip a date below; the preview updates."));
  EXPECT_EQ(shown<QAbstractButton>("calendar-preview")->text(), QStringLiteral("Preview again"));
  EXPECT_FALSE(enabled("calendar-create")) << "without a readiness answer the step cannot know the season's stages";

  step->setReadiness(stagesSoFar(0), std::nullopt);
  settle();
  EXPECT_EQ(shown("calendar-readiness"), nullptr);
  EXPECT_EQ(shown("calendar-existing"), nullptr);
  EXPECT_TRUE(enabled("calendar-create"));

  // Any edit makes the preview stale until it is asked for again.
  clickAndSettle("Flat-plus");
  // The number follows the form and not the preview: 8 + 1 is 9 while the rows on screen are still
  // those of the 8-stage answer.
  EXPECT_EQ(createText(), QStringLiteral("Create 9 stages"));
  EXPECT_FALSE(step->previewFresh());
  EXPECT_EQ(textOf("calendar-stale"), QStringLiteral("The form changed since this preview: preview again before creating."));
  EXPECT_FALSE(enabled("calendar-create"));
  clickAndSettle("calendar-preview");
  EXPECT_TRUE(enabled("calendar-create"));

  // A failed readiness read holds Create back and says why.
  step->setReadiness(stagesSoFar(0), QStringLiteral("The connection dropped"));
  settle();
  EXPECT_EQ(textOf("calendar-readiness"),
            QStringLiteral("The season's stages could not be checked: The connection dropped"));
  EXPECT_FALSE(enabled("calendar-create"));
  step->setReadiness(stagesSoFar(0), std::nullopt);
  settle();

  // Create sends the template as it stands, the one the preview was made from.
  const CalendarTemplate form = calls[1].sent;
  ASSERT_FALSE(form.plan.has_value());
  clickAndSettle("calendar-create");
  ASSERT_EQ(calls.size(), 3);
  EXPECT_FALSE(calls[2].dryRun);
  EXPECT_EQ(calls[2].sent, form) << "no plan of the previewed routes";
  EXPECT_EQ(shown("calendar-plan-note"), nullptr) << "the form itself stays automatic";
  EXPECT_FALSE(calls[2].replace) << "no stages yet: nothing to replace whatever the tick";
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(textOf("calendar-message"),
            QStringLiteral("9 draft stages created (2 replaced). Only league admins see drafts: check them in Stages, "
                           "then publish the calendar in the last step."));
  EXPECT_EQ(shown("calendar-swap-1"), nullptr) << "a creation has no row actions";
  EXPECT_FALSE(enabled("calendar-create")) << "the preview now holds the creation";

  // The builder's reload brings the new stages: a second calendar needs the replace tick and a new preview.
  step->setReadiness(stagesSoFar(9, 1), std::nullopt);
  settle();
  auto* replace = shown<QCheckBox>("calendar-replace");
  ASSERT_NE(replace, nullptr);
  EXPECT_EQ(replace->text(), QStringLiteral("Season 6 already has 9 stages (1 cancelled)"));
  clickAndSettle("calendar-preview");
  EXPECT_FALSE(calls.last().replace);
  EXPECT_TRUE(step->previewFresh());
  EXPECT_FALSE(enabled("calendar-create")) << "the season has stages: replace must be ticked";
  // The key is compared around the tick because a change in it would make the preview stale and
  // force another dry run just for ticking a box.
  const QString keyBefore = step->key();
  replace->click();
  settle();
  EXPECT_EQ(step->key(), keyBefore) << "the replace tick is no part of the key";
  EXPECT_TRUE(step->previewFresh()) << "ticking replace leaves the preview fresh";
  EXPECT_EQ(shown("calendar-stale"), nullptr);
  EXPECT_TRUE(enabled("calendar-create"));
  clickAndSettle("calendar-preview");
  EXPECT_TRUE(calls.last().replace);
  EXPECT_TRUE(enabled("calendar-create"));
}

TEST_F(CalendarStepTest, ExistingStagesBlockersAndCountsSpeakInTheirNumbers) {
  struct Case {
    int total;
    int cancelled;
    const char* title;
  };
  // Covers singular and plural, with and without the cancelled part.
  for (const Case c : {Case{1, 0, "Season 6 already has 1 stage"}, Case{2, 1, "Season 6 already has 2 stages (1 cancelled)"}}) {
    placeStep(fakeOps());
    step->setReadiness(stagesSoFar(c.total, c.cancelled), std::nullopt);
    settle();
    EXPECT_EQ(shown<QCheckBox>("calendar-replace")->text(), QString::fromUtf8(c.title));
    // The old step has to be gone before the next one is placed; otherwise two tick boxes would
    // share the name the lookup uses.
    step->deleteLater();
    settle();
  }
  // One stage in the form, to check the singular "Create 1 stage" and "1 draft stage created". It
  // is set before placeStep, which copies it.
  initial.mix = {{QStringLiteral("hilly"), 1}};
  placeStep(fakeOps());
  step->setReadiness(stagesSoFar(3), std::nullopt);
  EXPECT_EQ(createText(), QStringLiteral("Create 1 stage"));
  // Adds a blocker for stage 2 to the standard answer. The blocker belongs to that answer only, so
  // the next preview without one opens Create again, with the replace tick left as it was.
  answer = [](const CalendarTemplate& t, bool dryRun) {
    QJsonObject a = answerFor(t, dryRun,
                              QJsonArray{QJsonObject{{"stage_number", 2}, {"name", "Alpe"}, {"detail", "line-ups saved"}}});
    a.insert("replaced", dryRun ? 0 : 1);
    return a;
  };
  shown<QCheckBox>("calendar-replace")->click();
  clickAndSettle("calendar-preview");
  EXPECT_TRUE(calls.last().replace);
  EXPECT_NE(shown("calendar-blockers"), nullptr);
  EXPECT_EQ(textOf("calendar-blocker-2"), QStringLiteral("\u2022 Stage 2 \u00b7 Alpe: line-ups saved"));
  EXPECT_FALSE(enabled("calendar-create")) << "a blocker holds the replace back";
  answer = {};
  clickAndSettle("calendar-preview");
  EXPECT_EQ(shown("calendar-blockers"), nullptr);
  clickAndSettle("calendar-create");
  EXPECT_TRUE(textOf("calendar-message").startsWith(QStringLiteral("1 draft stage created (2 replaced). Only")));
}

TEST_F(CalendarStepTest, AnInvalidFormSendsNothingAndTheSteppersKeepTheirBounds) {
  // 20 + 20 + 1 = 41. Each type is within its own limit of 20, so the steppers allow it, but the
  // sum is over 40 and only the check made on Preview catches it.
  initial.mix = {{QStringLiteral("flat"), 20}, {QStringLiteral("hilly"), 20}, {QStringLiteral("mountainous"), 1}};
  placeStep(fakeOps());
  step->setReadiness(stagesSoFar(0), std::nullopt);
  EXPECT_FALSE(enabled("Flat-plus")) << "at most 20 of a type";
  clickAndSettle("calendar-preview");
  EXPECT_EQ(textOf("calendar-message"), QStringLiteral("A calendar has 1\u201340 stages"));
  // Takes the sum down to 40 and Mountain to 0, which is why its minus button is off afterwards.
  clickAndSettle("Mountain-minus");
  EXPECT_EQ(shown("calendar-message"), nullptr) << "an edit clears the message";
  EXPECT_FALSE(enabled("Mountain-minus"));
  // Deselecting the last race day is allowed; the next preview says what is missing.
  clickAndSettle("calendar-day-3");
  EXPECT_TRUE(step->currentTemplate().weekdays.isEmpty());
  clickAndSettle("calendar-preview");
  EXPECT_EQ(textOf("calendar-message"), QStringLiteral("Pick at least one race day"));
  EXPECT_TRUE(calls.isEmpty());
  // Picked as 5, then 2, but kept as {2, 5}: the order of the clicks must not show in the
  // template.
  clickAndSettle("calendar-day-5");
  clickAndSettle("calendar-day-2");
  EXPECT_EQ(step->currentTemplate().weekdays, (QList<int>{2, 5}));

  // Shortest stops at Longest and Longest at Shortest.
  for (int i = 0; i < 4; ++i) clickAndSettle("Shortest-plus");
  EXPECT_EQ(textOf("Shortest-value"), QStringLiteral("45 km"));
  EXPECT_FALSE(enabled("Shortest-plus"));
  EXPECT_FALSE(enabled("Longest-minus"));
  EXPECT_TRUE(enabled("Longest-plus"));
  clickAndSettle("Line-up deadline-minus");
  EXPECT_EQ(step->currentTemplate().deadlineHours, 23);
  EXPECT_EQ(textOf("Line-up deadline-value"), QStringLiteral("23 h"));

  // The pickers: the first race and the start time on the league clock.
  EXPECT_EQ(shown<QAbstractButton>("calendar-first-race")->text(), QStringLiteral("First race: Wed 4 Mar 2026"));
  click("calendar-first-race");
  pickInDatePicker(QDate(2026, 4, 1));
  EXPECT_EQ(shown<QAbstractButton>("calendar-first-race")->text(), QStringLiteral("First race: Wed 1 Apr 2026"));
  click("calendar-time");
  ASSERT_TRUE(waitFor([&] { return shown<QTimeEdit>("qor-time-picker-field") != nullptr; }));
  EXPECT_EQ(shown<QTimeEdit>("qor-time-picker-field")->time(), QTime(20, 0));
  shown<QTimeEdit>("qor-time-picker-field")->setTime(QTime(7, 5));
  click("qor-time-picker-ok");
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  // The hour is padded to two digits, in the template and on the button.
  EXPECT_EQ(step->currentTemplate().localTime, QStringLiteral("07:05"));
  EXPECT_EQ(shown<QAbstractButton>("calendar-time")->text(), QStringLiteral("07:05 league time"));
  click("calendar-add-skip");
  // The chip's object name holds the ISO date, so it can be found by day; clicking the chip takes
  // the date out again.
  pickInDatePicker(QDate(2026, 4, 15));
  ASSERT_NE(shown("calendar-skip-date-2026-04-15"), nullptr);
  EXPECT_TRUE(shown("calendar-skip-date-2026-04-15")->toolTip().isEmpty()) << "the chip has no tooltip";
  clickAndSettle("calendar-skip-date-2026-04-15");
  EXPECT_TRUE(step->currentTemplate().skipDates.isEmpty());
  EXPECT_TRUE(calls.isEmpty()) << "no edit asks for a preview by itself";
}

TEST_F(CalendarStepTest, SkippingAndSwappingRowsTurnThePreviewIntoAPlan) {
  placeStep(fakeOps());
  step->setReadiness(stagesSoFar(0), std::nullopt);
  clickAndSettle("calendar-preview");
  // Stage 2 is one week after 4 March, so the skipped date is 11 March. Unlike an edit of the
  // form, a row action asks for a new preview by itself, which makes this the second call.
  clickAndSettle("calendar-skip-2");
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(step->currentTemplate().skipDates, QList<QDate>{QDate(2026, 3, 11)});
  ASSERT_TRUE(step->currentTemplate().plan.has_value());
  // Skipping a date drops no stage. All 8 rows become plan entries, the skipped row's included, so
  // its route can be raced on another day.
  EXPECT_EQ(step->currentTemplate().plan->size(), 8);
  // Type, route and laps are taken from the preview row: stage 2 had route 9001 with 2 laps.
  EXPECT_EQ(calls[1].sent.plan->at(1), (PlanEntry{QStringLiteral("flat"), 9001, 2}));
  EXPECT_TRUE(calls[1].dryRun);
  EXPECT_NE(shown("calendar-skip-date-2026-03-11"), nullptr);
  EXPECT_EQ(textOf("calendar-plan-note"), QStringLiteral("8 stages with the routes you picked."));
  EXPECT_EQ(shown("Flat-plus"), nullptr) << "the plan takes the type steppers' place";
  EXPECT_TRUE(step->previewFresh());

  // Swap: another row's route cannot be picked, the row's own carries the check.
  click("calendar-swap-1");
  ASSERT_TRUE(waitFor([&] { return shown("route-option-9050") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // The picker asks with the row's own type and the form's distance range.
  EXPECT_EQ(routeAsks, QStringList{"flat 25-45"});
  EXPECT_EQ(textOf("route-picker-title"), QStringLiteral("Stage 1: Flat routes"));
  EXPECT_TRUE(enabled("route-option-9000")) << "its own route";
  EXPECT_FALSE(enabled("route-option-9001")) << "stage 2 races it";
  // The elevation is per lap and is multiplied: 3 laps of 40 m give 120 m. The 31.2 km is already
  // the total and stays as it is.
  EXPECT_EQ(CalendarRoutePicker::routeSubtitle(RouteOption::fromMap(QJsonObject{
                {"laps", 3}, {"lap", true}, {"total_km", 31.2}, {"elevation_m", 40}, {"in_range", false}, {"event_only", true}})),
            QStringLiteral("3 laps \u00b7 31.2 km \u00b7 120 m \u00b7 off target \u00b7 event only"));
  // An off-target route can still be picked. The sheet closes and the swap asks for a preview, so
  // the third call is waited for before it is examined.
  click("route-option-9050");
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return calls.size() == 3; }));
  settle();
  EXPECT_EQ(calls[2].sent.plan->at(0), (PlanEntry{QStringLiteral("flat"), 9050, 3}));
  // A swap replaces its own entry only; the other row keeps the route and laps it already had.
  EXPECT_EQ(calls[2].sent.plan->at(1), calls[1].sent.plan->at(1));
  EXPECT_EQ(textOf("calendar-row-title-1"), QStringLiteral("Stage 1 \u00b7 Route 9050"));

  // A failed route load shows its error in the sheet, which can only be closed.
  routesFailure = QStringLiteral("Routes are not available");
  click("calendar-swap-2");
  ASSERT_TRUE(waitFor([&] { return shown("route-picker-error") != nullptr; }));
  EXPECT_EQ(textOf("route-picker-error"), friendlyErrorText(BuilderRefusal(*routesFailure)));
  // Closing the sheet without a choice must leave the plan alone, so the number of calls stays at
  // 3.
  topLayer()->close();
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(calls.size(), 3) << "no route, no change";

  clickAndSettle("calendar-plan-reset");
  EXPECT_FALSE(step->currentTemplate().plan.has_value());
  EXPECT_NE(shown("Flat-plus"), nullptr);
}

TEST_F(CalendarStepTest, FailuresAreShownAndEveryCreationIsFollowedByAReRead) {
  placeStep(fakeOps(), /*clockFailed=*/true);
  EXPECT_EQ(textOf("calendar-clock-failed"),
            QStringLiteral("League time could not be read: check the time zone and start time."));
  step->setReadiness(stagesSoFar(0), std::nullopt);
  clickAndSettle("calendar-preview");
  ASSERT_TRUE(step->previewFresh());

  // While a call runs every control is off, the row actions included.
  holdCalls = true;
  clickAndSettle("calendar-preview");
  EXPECT_TRUE(step->isBusy());
  EXPECT_NE(shown<QProgressBar>("calendar-progress"), nullptr);
  EXPECT_FALSE(enabled("calendar-preview"));
  EXPECT_FALSE(enabled("calendar-day-1"));
  EXPECT_EQ(shown("calendar-swap-1"), nullptr);
  holdCalls = false;
  // Set while the call is waiting, so the preview that is already running fails. It stays set for
  // the creation further down.
  failure = QStringLiteral("The generator is busy");
  releaseGates();
  EXPECT_FALSE(step->isBusy());
  EXPECT_EQ(textOf("calendar-message"), friendlyErrorText(BuilderRefusal(*failure)));
  EXPECT_NE(shown("calendar-row-1"), nullptr) << "the previous preview stays";
  // A failed dry run neither replaces the earlier preview nor makes it stale, so Create can still
  // be used with it.
  EXPECT_TRUE(enabled("calendar-create"));

  // A failed creation may still have created: the season is read again and
  // Create waits for that answer.
  clickAndSettle("calendar-create");
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(enabled("calendar-create"));
  EXPECT_EQ(textOf("calendar-readiness"), QStringLiteral("Checking the season's stages\u2026"));
  // The new readiness answer is enough to open Create again: the failed creation left the preview
  // itself fresh.
  step->setReadiness(stagesSoFar(0), std::nullopt);
  settle();
  EXPECT_TRUE(enabled("calendar-create"));

  // A creation whose answer could not be read is a creation all the same.
  failure.reset();
  // For a creation this answer has no stages and no replaced count, so the message leaves the
  // numbers out instead of claiming 0 stages.
  answer = [](const CalendarTemplate&, bool dryRun) { return dryRun ? QJsonObject() : QJsonObject{{"dry_run", false}}; };
  clickAndSettle("calendar-create");
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(textOf("calendar-message"),
            QStringLiteral("Draft stages created. Only league admins see drafts: check them in Stages, then publish "
                           "the calendar in the last step."));
  EXPECT_FALSE(enabled("calendar-create"));

  // A readiness answer that arrives while a creation is on its way is from before it.
  answer = {};
  step->setReadiness(stagesSoFar(0), std::nullopt);
  clickAndSettle("calendar-preview");
  holdCalls = true;
  clickAndSettle("calendar-create");
  // Sent between the start of the creation and its end, so its count of 0 may already be out of
  // date. Once the creation ends the step must not treat it as current, or Create would be open
  // without knowing of the new stages.
  step->setReadiness(stagesSoFar(0), std::nullopt);
  holdCalls = false;
  releaseGates();
  EXPECT_EQ(reloads, 3);
  EXPECT_FALSE(step->readinessCurrent());

  // The step going while a creation runs still lets the builder re-read.
  step->setReadiness(stagesSoFar(8), std::nullopt);
  shown<QCheckBox>("calendar-replace")->click();
  clickAndSettle("calendar-preview");
  holdCalls = true;
  clickAndSettle("calendar-create");
  // Deletes the widget while its creation waits at the gate. The running call must not touch the
  // step when it resumes, yet still has to reach onCreated, as the builder's count of stages is
  // out of date either way.
  delete step;
  step = nullptr;
  holdCalls = false;
  releaseGates();
  EXPECT_EQ(reloads, 4);
}

// The same path as with the fakes, but previews and creations go through the real service to the
// local backend. Only onCreated stays a counter, so the readiness is read and handed over by the
// test before and after the creation.
TEST_F(CalendarStepTest, BuildsADraftSeasonsCalendarAgainstTheLocalBackend) {
  SeasonAdminService service;
  // Replaces the hand-filled season and template from SetUp with what the backend holds.
  season = await(service.seasonBasics(kSeason6));
  initial = initialCalendarTemplate(season, {}, await(service.leagueClock()));
  // Counted across all seasons, so the checks below compare with this number rather than with 0.
  const qsizetype before = backend.table("stages").size();
  CalendarStepOps ops;
  ops.generate = [&service](CalendarTemplate t, bool dryRun, bool replace) {
    return service.generateCalendar(kSeason6, std::move(t), dryRun, replace);
  };
  ops.routes = [&service](QString type, double minKm, double maxKm) { return service.calendarRoutes(std::move(type), minKm, maxKm); };
  ops.onCreated = [this] { return fakeCreated(this); };
  placeStep(std::move(ops));
  step->setReadiness(await(service.seasonReadiness(kSeason6)), std::nullopt);
  settle();
  click("calendar-preview");
  // The service answers in its own time, so the preview is waited for instead of relying on a
  // single settle.
  ASSERT_TRUE(waitFor([&] { return step->preview().has_value(); }));
  settle();
  EXPECT_EQ(step->preview()->rows.size(), 8);
  EXPECT_EQ(backend.table("stages").size(), before) << "a preview writes nothing";
  ASSERT_TRUE(enabled("calendar-create"));
  click("calendar-create");
  ASSERT_TRUE(waitFor([&] { return reloads == 1; }));
  settle();
  EXPECT_EQ(backend.table("stages").size(), before + 8);
  EXPECT_TRUE(textOf("calendar-message").startsWith(QStringLiteral("8 draft stages created.")));
  step->setReadiness(await(service.seasonReadiness(kSeason6)), std::nullopt);
  settle();
  EXPECT_EQ(shown<QCheckBox>("calendar-replace")->text(), QStringLiteral("Season 6 already has 8 stages"));

  // The backend refuses what its generator cannot place.
  CalendarTemplate empty = initial;
  // Sent straight to the service, since the step's own check would stop a template without race
  // days before any call.
  empty.weekdays.clear();
  EXPECT_THROW(await(service.generateCalendar(kSeason6, empty, true)), std::exception);
}

// Brings up as many parts as possible at once: the clock notice, the replace tick, a blocker, a
// skip chip and the stale note. Each visible child is then measured at three widths in both
// palettes.
TEST_F(CalendarStepTest, TheStepFitsEveryWidthInBothPalettes) {
  // The active palette is shared beyond this test, so the earlier choice is kept and put back at
  // the end.
  const bool wasDark = QorColors::active().isDark();
  placeStep(fakeOps(), /*clockFailed=*/true);
  step->setReadiness(stagesSoFar(4, 1), std::nullopt);
  answer = [](const CalendarTemplate& t, bool dryRun) {
    return answerFor(t, dryRun,
                     QJsonArray{QJsonObject{{"stage_number", 2}, {"name", "UCI Worlds"}, {"detail", "line-ups saved"}}});
  };
  click("calendar-add-skip");
  pickInDatePicker(QDate(2026, 4, 15));
  clickAndSettle("calendar-preview");
  // Comes after the preview on purpose: this edit makes the preview stale, so its note is part of
  // the measured layout.
  clickAndSettle("Hilly-plus");
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    QorColors::activate(*palette);
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1800);
      settle();
      for (QWidget* w : step->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        // The right edge is mapped into the step's own coordinates, so children at any depth
        // compare with the step's width. One pixel is allowed for rounding.
        const int right = w->mapTo(step, QPoint(w->width(), 0)).x();
        EXPECT_LE(right, step->width() + 1) << width << ": " << w->objectName().toStdString();
      }
      grabAsShown(QStringLiteral("calendar_step_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  }
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
}

}  // namespace
}  // namespace qor::test
