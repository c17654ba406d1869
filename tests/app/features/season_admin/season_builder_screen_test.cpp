// The season builder page driven through its operation table: a fake table
// for what a test must shape (answers held back, answers that cannot be
// read), and the live table against the local backend for the admin who
// builds a new season and the manager who may not.
#include "app/features/season_admin/views/season_builder_screen.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/features/season_admin/season_admin_api.h"
#include "app/features/season_admin/views/basics_step.h"
#include "app/features/season_admin/views/open_step.h"
#include "app/features/season_admin/views/readiness_panel.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace qor {
// The installers are declared by hand, so these signatures have to match their definitions
// exactly. SeasonBuilderRouteTest calls all three on an emptied registry.
void installSeasonAdminFeature(FeatureRegistry& registry);
void installAdminFeature(FeatureRegistry& registry);
void installAdminConsoleFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// A failure of the fake table, read as its message.
class FakeFailure : public Error {
 public:
  explicit FakeFailure(QString message) : Error(QStringLiteral("Fake"), std::move(message)) {}
  // Gives the bare message without the "Fake" code, so a test can compare shown text with the very
  // string it threw.
  QString toString() const override { return message(); }
};

// A backend of the builder's own: seasons, readiness answers by season and
// counts of what was asked.
struct FakeBuilder {
  // Handed out in this order. A save replaces a row in place or puts a new one at the front.
  QList<SeasonBasics> seasons;
  // Keyed by season id. An id without an entry reads as a default-made SeasonReadiness, not as a
  // failure.
  QHash<QString, SeasonReadiness> readiness;
  bool clockFails = false;
  LeagueClock clock;
  // How a save answers: the saved row (an id given), or, with `unreadable`,
  // what was sent (the write went through, the answer could not be read).
  bool unreadable = false;
  bool listCreated = true;  // whether a re-read finds the created season
  // An exception pointer rather than a text, because the type matters: the open step treats a
  // BuilderRefusal differently from another error. It stays set, so each open fails until the test
  // resets it.
  std::optional<std::exception_ptr> openFailure;
  // Held readiness reads, answered by the test.
  bool holdReadiness = false;
  // Checked before holdReadiness, so with both set a read fails at once and is not held.
  bool readinessFails = false;
  // Saves, deletes and copies of divisions share this one count.
  int divisionWrites = 0;
  // In the order the reads arrived: held[0] is the oldest. Tests complete them in another order to
  // make answers overtake each other.
  QList<Completer<SeasonReadiness>> held;

  int seasonReads = 0;
  int saves = 0;
  int opens = 0;
  // Gets the id before a read fails or is held, so unsuccessful and unanswered reads count too.
  QStringList readinessReads;
  // The first created season is "s-new-1". Assigning a fresh FakeBuilder starts the numbering
  // again.
  int nextId = 1;
};

// The fake coroutines keep a raw pointer to the fixture's FakeBuilder, so it has to outlive any of
// them that is still suspended.
QCoro::Task<QList<SeasonBasics>> fakeSeasons(FakeBuilder* f) {
  ++f->seasonReads;
  // A copy: GCC 12 moves from the operand of a co_return.
  QList<SeasonBasics> copy = f->seasons;
  co_return copy;
}
QCoro::Task<LeagueClock> fakeClock(FakeBuilder* f) {
  if (f->clockFails) throw FakeFailure(QStringLiteral("settings unreadable"));
  LeagueClock copy = f->clock;
  co_return copy;
}
// Throws for an unknown id. A row without an id never matches, since an empty optional does not
// equal a string.
QCoro::Task<SeasonBasics> fakeBasics(FakeBuilder* f, QString id) {
  std::optional<SeasonBasics> found;
  for (const SeasonBasics& s : f->seasons)
    if (s.id == id) found = s;
  if (!found) throw FakeFailure(QStringLiteral("Season not found: ") + id);
  co_return *found;
}
// Acts as insert or update. A season without an id gets the next one and goes to the front of the
// list; one whose id is listed is replaced where it stands. The row is stored before the answer is
// chosen, so an unreadable answer still means a completed write.
QCoro::Task<SeasonBasics> fakeSave(FakeBuilder* f, SeasonBasics basics) {
  ++f->saves;
  SeasonBasics stored = basics;
  if (!stored.id) stored.id = QStringLiteral("s-new-%1").arg(f->nextId++);
  bool replaced = false;
  for (SeasonBasics& s : f->seasons)
    if (s.id == stored.id) {
      s = stored;
      replaced = true;
    }
  // With listCreated off, the new row is dropped here, so a later read of the seasons cannot find
  // what was created.
  if (!replaced && f->listCreated) f->seasons.prepend(stored);
  // For a create, the unreadable answer is the season as sent, still without an id. That missing
  // id is what the screen has to recover from.
  co_return f->unreadable ? basics : stored;
}
// Records the read, then fails, waits or answers, in that order. The flags are looked at when the
// read starts, so changing one later does not affect a read already held.
QCoro::Task<SeasonReadiness> fakeReadiness(FakeBuilder* f, QString id) {
  f->readinessReads << id;
  if (f->readinessFails) throw FakeFailure(QStringLiteral("The readiness could not be read"));
  if (f->holdReadiness) {
    Completer<SeasonReadiness> done;
    // The list takes a copy of the completer that is awaited below, and completing the copy wakes
    // this coroutine. It must be stored before the wait, or the test would have nothing to
    // complete.
    f->held << done;
    co_return co_await done;
  }
  co_return f->readiness.value(id);
}
QCoro::Task<> fakeOpen(FakeBuilder* f, QString id) {
  // Counted before the failure is thrown, so a refused open also raises the count.
  ++f->opens;
  // Thrown before anything is changed, so after a failed open the season keeps its status in both
  // places.
  if (f->openFailure) std::rethrow_exception(*f->openFailure);
  for (SeasonBasics& s : f->seasons)
    if (s.id == id) s.status = QStringLiteral("pre_season");
  // The status lives in the season row and in the readiness answer, and both must move together or
  // the two reads would disagree. The index operator creates an entry if the season had none.
  f->readiness[id].status = QStringLiteral("pre_season");
  co_return;
}

// Stands in for both saving and deleting a division; the lambdas that call it drop their argument.
QCoro::Task<> fakeSaveDivision(FakeBuilder* f) {
  ++f->divisionWrites;
  co_return;
}
QCoro::Task<QJsonObject> fakeCopyDivisions(FakeBuilder* f, QString source) {
  ++f->divisionWrites;
  // The source id is echoed so a test can tell that the answer came back through the screen's
  // wrapper unchanged.
  co_return QJsonObject{{"copied", 2}, {"from", source}};
}

// Fills the operation table with lambdas that all point at the same fake, so a test can change its
// answers while a screen is open. The divisions editor is a default-made table, as the tests using
// this one do not write divisions through it.
SeasonBuilderApi fakeApi(FakeBuilder* f) {
  SeasonBuilderApi api;
  api.seasonsWithConfig = [f] { return fakeSeasons(f); };
  api.leagueClock = [f] { return fakeClock(f); };
  api.seasonBasics = [f](QString id) { return fakeBasics(f, std::move(id)); };
  api.saveSeason = [f](SeasonBasics b) { return fakeSave(f, std::move(b)); };
  api.seasonReadiness = [f](QString id) { return fakeReadiness(f, std::move(id)); };
  api.openPreSeason = [f](QString id) { return fakeOpen(f, std::move(id)); };
  api.divisionsEditor = [](QString) { return DivisionsEditorApi{}; };
  return api;
}

// Makes a season of 90 days. An invalid start gives an invalid end, but both optionals still hold
// a value, so a truly undated season needs them reset by the caller.
SeasonBasics season(const char* id, const char* name, QDate start, const char* zone = "Europe/London") {
  SeasonBasics s;
  s.id = QString::fromLatin1(id);
  s.name = QString::fromUtf8(name);
  s.startDate = start;
  s.endDate = start.addDays(90);
  s.timezone = QString::fromLatin1(zone);
  return s;
}

// The defaults describe a blocking check: level "error" and no detail. Passing std::nullopt as the
// step makes a check that leads nowhere.
SeasonReadinessCheck checkOf(const char* key, bool ok, std::optional<BuilderStep> step, const char* level = "error",
                             const char* detail = "") {
  SeasonReadinessCheck c;
  c.key = QString::fromLatin1(key);
  c.ok = ok;
  c.level = QString::fromLatin1(level);
  c.detail = QString::fromUtf8(detail);
  c.step = step;
  return c;
}

// A readiness answer with two blockers, a warning and an unpublished calendar.
SeasonReadiness buildingAnswer() {
  SeasonReadiness r;
  // The panel sums this up as "3 to fix · 2 warnings": divisions, stages and published fail as
  // errors, stage_warnings and hold fail as warnings, and basics passes. The "stages" check points
  // at the calendar step, not at the stages step. Several tests rely on these counts and targets.
  r.checks = {checkOf("basics", true, BuilderStep::basics, "error", "Name and dates set"),
              checkOf("divisions", false, BuilderStep::divisions, "error", "No divisions yet"),
              checkOf("stages", false, BuilderStep::calendar, "error", "No stages yet"),
              checkOf("stage_warnings", false, BuilderStep::stages, "warning", "2 stages without an event id"),
              checkOf("hold", false, std::nullopt, "warning", "Seasons are on hold"),
              checkOf("published", false, BuilderStep::open, "error", "3 stages are drafts")};
  return r;
}

// Sets up the page over a FakeBuilder and offers helpers to open it, answer its date picker and
// fill in a new season. The backend and route fixtures further down build on it.
class SeasonBuilderScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The process-wide cache is pointed at this fixture's member, so it has to be unset again
    // before the fixture is destroyed.
    LeagueCache::setInstanceForTesting(&cache);
    // The service is a singleton and would otherwise carry a team context over from an earlier
    // test.
    TeamContextService::instance().clear();
  }
  void TearDown() override {
    // Reads still held are answered first, so their coroutines can finish while the screen, the
    // window and the fake exist. Reads the test already answered are completed a second time here.
    for (Completer<SeasonReadiness>& c : fake.held) c.complete(SeasonReadiness{});
    settle();
    // The window goes while the fake is still alive, because the screen's operation table points
    // into it.
    closeWindow();
    settle();
    TeamContextService::instance().clear();
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }

  // Places a new screen and returns once it has stopped loading. The window is made on the first
  // call and reused afterwards, so a test that opens several screens deletes the old one first, or
  // lookups by object name could find either.
  SeasonBuilderScreen* open(std::optional<QString> id, BuilderStep step = BuilderStep::basics, int width = 1400,
                            bool liveApi = false) {
    if (!window) openWindow({width, 900});
    // openWindow runs only once per test, so a later call with another width takes effect through
    // this resize.
    window->resize(width, 900);
    SeasonBuilderOptions options;
    // For a live run the options keep their default table, so the screen talks to the local
    // backend.
    if (!liveApi) {
      options.api = fakeApi(&fake);
    }
    screen = place(new SeasonBuilderScreen(std::move(id), step, options));
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a pointer. The lambda tests screen first, since the QPointer turns null if the
    // widget goes away.
    EXPECT_TRUE(waitFor([&] { return screen && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // The basics step's date picker answers these days.
  void answerDates(std::optional<QDate> start, std::optional<QDate> end) {
    auto* step = shown<BasicsStep>(QStringLiteral("basics-step"));
    ASSERT_NE(step, nullptr);
    // Replaces the picker on the step now shown, so it has to be called again once a new step view
    // is built. The help text decides the answer: "Season ends" gets the end date, anything else
    // the start. std::nullopt stands for a picker closed without a choice.
    step->setDatePicker([this, start, end](QWidget*, QString help, QDate first, QDate last, QDate initial) {
      offered << initial;
      bounds = {first, last};
      return answer(help == u"Season ends" ? end : start);
    });
  }
  // A coroutine of its own that takes the date by value, so the date lives in the coroutine frame
  // and not in the captures of the picker lambda.
  static QCoro::Task<std::optional<QDate>> answer(std::optional<QDate> date) { co_return date; }
  // Fills the form without saving it. The picker is replaced before either date button is clicked,
  // so no real picker opens.
  void fillNewSeason(const QString& name, QDate start, QDate end) {
    type(QStringLiteral("basics-name"), name);
    answerDates(start, end);
    click(QStringLiteral("basics-start"));
    settle();
    click(QStringLiteral("basics-end"));
    settle();
  }
  QAbstractButton* stepButton(BuilderStep step) const {
    return shown<QAbstractButton>(QStringLiteral("step-") + builderStepName(step));
  }

  LeagueCache cache;
  FakeBuilder fake;
  // Turns null when the widget is deleted, whether by the test or with its window.
  QPointer<SeasonBuilderScreen> screen;
  // The day each picker opened on, in order of asking. It grows through the whole test;
  // answerDates does not clear it.
  QList<QDate> offered;
  // First and last selectable day of the latest picker; earlier ones are overwritten.
  std::pair<QDate, QDate> bounds;
};

// Opens a new season under three sets of seasons and clock answers, and checks which settings it
// starts with. The newest season's settings win; without a season the league clock gives the time
// zone; without either the screen's own fallback does.
TEST_F(SeasonBuilderScreenTest, ANewSeasonStartsFromTheLeagueClockOrTheNewestSeasonOnItsBasics) {
  struct Case {
    const char* name;
    QList<SeasonBasics> seasons;
    bool clockFails;
    const char* zone;
    int lineup;
    bool scoring;
    const char* copyFrom;  // "" when there is nothing to copy from
  };
  SeasonBasics older = season("s1", "Season 1", QDate(2025, 1, 10), "Europe/Amsterdam");
  SeasonBasics newest = season("s2", "Season 2", QDate(2026, 1, 10), "America/New_York");
  // These values differ from the line-up of 8 and the scoring switched off that the cases without
  // seasons expect, so a match shows they were copied.
  newest.lineupSize = 6;
  newest.reserves = 3;
  newest.deadlineHours = 48;
  newest.lineupScoring = true;
  SeasonBasics undated = season("s3", "Draft", QDate());
  // season() was given an invalid date, which still counts as a value. Resetting makes the draft
  // really undated.
  undated.startDate.reset();
  undated.endDate.reset();
  const Case cases[] = {
      {"no season yet", {}, false, "Europe/Berlin", 8, false, ""},
      {"no season, clock unread", {}, true, "Europe/Copenhagen", 8, false, ""},
      // Listed oldest first with an undated draft on top: the newest start date still wins.
      {"seasons to copy", {undated, older, newest}, false, "America/New_York", 6, true, "Season 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears all counters and flags between cases. The previous screen is already deleted, and the
    // fake keeps its address.
    fake = FakeBuilder{};
    fake.seasons = c.seasons;
    // Set even in the case where the clock fails. Europe/Copenhagen can then not have come from
    // this fake, only from the screen's fallback.
    fake.clock.timezone = QStringLiteral("Europe/Berlin");
    fake.clockFails = c.clockFails;
    // Asked for the calendar, a season without an id still opens on its basics.
    open(std::nullopt, BuilderStep::calendar);
    ASSERT_TRUE(screen->basics().has_value());
    // Refers into the screen, so it must not be used after the delete at the end of the case.
    const SeasonBasics& b = *screen->basics();
    EXPECT_FALSE(b.id.has_value());
    EXPECT_EQ(b.name, QString());
    EXPECT_FALSE(b.startDate.has_value());
    EXPECT_EQ(b.status, QStringLiteral("registration"));
    EXPECT_EQ(b.timezone, QString::fromLatin1(c.zone));
    EXPECT_EQ(b.lineupSize, c.lineup);
    EXPECT_EQ(b.lineupScoring, c.scoring);
    EXPECT_EQ(screen->step(), BuilderStep::basics);
    EXPECT_EQ(textOf("builder-title"), QStringLiteral("New season"));
    EXPECT_EQ(textOf("step-title"), QStringLiteral("1 \u00b7 Basics"));
    EXPECT_EQ(textOf("Line-up size-value"), QString::number(c.lineup));
    EXPECT_EQ(shown<QComboBox>("basics-timezone")->currentText(), QString::fromLatin1(c.zone));
    EXPECT_EQ(textOf("basics-clock-problem"),
              c.clockFails ? QStringLiteral("League time could not be read: check the time zone and start time.")
                           : QString());
    // The box is missing when there is no season to copy from, which the comparison reads as an
    // empty text.
    auto* copyFrom = shown<QComboBox>("basics-copy-from");
    EXPECT_EQ(copyFrom ? copyFrom->currentText() : QString(), QString::fromLatin1(c.copyFrom));
    EXPECT_EQ(shown("basics-copy") != nullptr, *c.copyFrom != 0);
    EXPECT_EQ(shown<QAbstractButton>("basics-save")->text(), QStringLiteral("Create season"));
    // Nothing but the basics opens before the season exists, and nothing is read for it.
    for (BuilderStep step :
         {BuilderStep::divisions, BuilderStep::teams, BuilderStep::calendar, BuilderStep::stages, BuilderStep::open}) {
      ASSERT_NE(stepButton(step), nullptr);
      EXPECT_FALSE(stepButton(step)->isEnabled());
    }
    EXPECT_FALSE(enabled("step-next"));
    EXPECT_EQ(shown("step-back"), nullptr);
    // Without an id there is no season to ask about, so no readiness read may be sent.
    EXPECT_TRUE(fake.readinessReads.isEmpty());
    EXPECT_EQ(textOf("readiness-empty"), QStringLiteral("Save the basics to see what is still missing."));
    if (c.clockFails) renderAcross(QStringLiteral("season_builder_new_clock_unread"));
    // Deleted before the next case, so the lookups by name find the widgets of one screen only.
    delete screen;
    settle();
  }
}

TEST_F(SeasonBuilderScreenTest, TheBasicsFormCopiesValidatesAndPicksCalendarDays) {
  fake.seasons = {season("s2", "Season 2", QDate(2026, 1, 10), "America/New_York")};
  // A new season starts from these same settings. The 5 makes it visible later whether copying
  // restored a changed value.
  fake.seasons[0].reserves = 5;
  open(std::nullopt);
  // Taken from the test clock, as the dates the screen offers are compared with it.
  const QDate today = clock.nowDateTime().toLocalTime().date();
  // The end is offered 60 calendar days on: from today without a start, from the start with one.
  answerDates(std::nullopt, std::nullopt);
  click("basics-end");
  settle();
  answerDates(QDate(2027, 3, 1), std::nullopt);
  click("basics-start");
  settle();
  click("basics-end");
  settle();
  ASSERT_EQ(offered.size(), 3);
  EXPECT_EQ(offered[0], today.addDays(60));
  EXPECT_EQ(offered[1], today);
  // From 1 March, 30 days reach 31 March and another 30 reach 30 April.
  EXPECT_EQ(offered[2], QDate(2027, 4, 30));
  // The range runs from 1 January two years back to 1 January four years ahead. These are the
  // bounds of the last picker opened, the one for the end.
  EXPECT_EQ(bounds.first, QDate(today.year() - 2, 1, 1));
  EXPECT_EQ(bounds.second, QDate(today.year() + 4, 1, 1));
  EXPECT_EQ(shown<QAbstractButton>("basics-start")->text(), QStringLiteral("Starts: Mon 1 Mar 2027"));
  EXPECT_EQ(shown<QAbstractButton>("basics-end")->text(), QStringLiteral("Ends"));

  struct Case {
    const char* name;
    const char* message;
  };
  // The name is checked before the dates: in the first case the end date is missing too, yet the
  // message is about the name. Three spaces count as no name. In the second case the start is set
  // and the missing end alone stops the save.
  const Case cases[] = {{"   ", "The season needs a name (1\u201360 characters)"},
                        {"Season 7", "Pick a start and an end date"}};
  for (const Case& c : cases) {
    type("basics-name", QString::fromUtf8(c.name));
    click("basics-save");
    settle();
    EXPECT_EQ(textOf("basics-message"), QString::fromUtf8(c.message));
  }
  // Neither rejected form may have reached the table.
  EXPECT_EQ(fake.saves, 0);

  // Copying takes the other season's settings and leaves the name and dates alone.
  shown<QComboBox>("basics-timezone")->setCurrentText(QStringLiteral("UTC"));
  click("Reserves-minus");
  click("basics-copy");
  settle();
  EXPECT_EQ(textOf("basics-message"), QStringLiteral("Settings copied from Season 2"));
  EXPECT_EQ(shown<QComboBox>("basics-timezone")->currentText(), QStringLiteral("America/New_York"));
  EXPECT_EQ(textOf("Reserves-value"), QStringLiteral("5"));
  EXPECT_EQ(shown<QLineEdit>("basics-name")->text(), QStringLiteral("Season 7"));
  EXPECT_EQ(shown<BasicsStep>("basics-step")->workingCopy().startDate, QDate(2027, 3, 1));
  EXPECT_EQ(fake.saves, 0);
}

// Creates a season and then saves it again, to show that the id from the first answer is kept and
// the second save updates instead of creating.
TEST_F(SeasonBuilderScreenTest, SavingANewSeasonAdoptsItsIdAndUnlocksTheSteps) {
  // The fake numbers its first season 1, so the id is known beforehand. The answer has to be ready
  // before the save, because the readiness is read as soon as the id arrives.
  fake.readiness[QStringLiteral("s-new-1")] = buildingAnswer();
  open(std::nullopt);
  fillNewSeason(QStringLiteral("  Season 7 "), QDate(2027, 3, 1), QDate(2027, 6, 1));
  click("basics-save");
  ASSERT_TRUE(waitFor([&] { return screen->hasId(); }));
  settle();
  EXPECT_EQ(fake.saves, 1);
  EXPECT_EQ(screen->basics()->id, QStringLiteral("s-new-1"));
  // The fake stores a name exactly as it is sent, so the spaces around "Season 7" were trimmed
  // before the save.
  EXPECT_EQ(screen->basics()->name, QStringLiteral("Season 7"));
  // The id is part of the body key. Gaining one changes the key and gives the new step view
  // checked below.
  EXPECT_EQ(screen->bodyKey(), QStringLiteral("basics-s-new-1"));
  EXPECT_EQ(textOf("builder-title"), QStringLiteral("Build Season 7"));
  // A fresh step for the saved season: its name, "Save basics", no message.
  EXPECT_EQ(shown<QLineEdit>("basics-name")->text(), QStringLiteral("Season 7"));
  EXPECT_EQ(shown<QAbstractButton>("basics-save")->text(), QStringLiteral("Save basics"));
  EXPECT_EQ(shown("basics-message"), nullptr);
  EXPECT_TRUE(enabled("step-next"));
  for (BuilderStep step : {BuilderStep::divisions, BuilderStep::open}) EXPECT_TRUE(stepButton(step)->isEnabled());
  // Exactly one read: none was sent before the id existed, and adopting it asks once.
  EXPECT_EQ(fake.readinessReads, QStringList{QStringLiteral("s-new-1")});
  EXPECT_EQ(textOf("readiness-summary"), QStringLiteral("3 to fix \u00b7 2 warnings"));

  // Saving it again updates the same season.
  type("basics-name", QStringLiteral("Season Seven"));
  click("basics-save");
  // This time the id stays the same and the step view is kept, so its message can be seen.
  ASSERT_TRUE(waitFor([&] { return textOf("basics-message") == u"Saved"; }));
  EXPECT_EQ(fake.saves, 2);
  EXPECT_EQ(screen->basics()->id, QStringLiteral("s-new-1"));
  EXPECT_EQ(textOf("builder-title"), QStringLiteral("Build Season Seven"));
  renderAcross(QStringLiteral("season_builder_basics_saved"));
}

// Runs a create whose answer carries no id, once with the new row in the list and once without it.
// When found, the screen adopts its id; when not, it must block a second create, which would make
// a duplicate.
TEST_F(SeasonBuilderScreenTest, ACreateWhoseAnswerCannotBeReadIsFoundAgainOrNeverOfferedTwice) {
  for (bool found : {true, false}) {
    SCOPED_TRACE(found ? "found again" : "not found again");
    fake = FakeBuilder{};
    // One season of the same name and dates exists already: it is not the one created.
    fake.seasons = {season("s-old", "Season 7", QDate(2027, 3, 1))};
    // season() would end it on 30 May. With 1 June, name and dates equal those of the new season,
    // so they alone cannot tell the two rows apart.
    fake.seasons[0].endDate = QDate(2027, 6, 1);
    fake.unreadable = true;
    fake.listCreated = found;
    open(std::nullopt);
    fillNewSeason(QStringLiteral("Season 7"), QDate(2027, 3, 1), QDate(2027, 6, 1));
    click("basics-save");
    // Waits for either outcome, an id or the "could not" message, so the same line serves both
    // rounds.
    ASSERT_TRUE(waitFor([&] { return screen->hasId() || textOf("basics-message").contains(u"could not"); }));
    settle();
    EXPECT_EQ(fake.saves, 1);
    if (found) {
      EXPECT_EQ(screen->basics()->id, QStringLiteral("s-new-1"));
      EXPECT_EQ(textOf("builder-title"), QStringLiteral("Build Season 7"));
      EXPECT_EQ(shown<QAbstractButton>("basics-save")->text(), QStringLiteral("Save basics"));
    } else {
      EXPECT_FALSE(screen->hasId());
      EXPECT_EQ(textOf("basics-message"), QStringLiteral("The season was created, but it could not be read back. "
                                                         "Close the builder and open it from the seasons."));
      EXPECT_EQ(shown<QAbstractButton>("basics-save")->text(), QStringLiteral("Create season"));
      EXPECT_FALSE(enabled("basics-save")) << "never offered to create the same season again";
    }
    delete screen;
    settle();
  }
}

// Opens the page at three widths, with and without an id, and checks which form of step list and
// readiness view is shown.
TEST_F(SeasonBuilderScreenTest, TheLayoutFollowsTheWidthAndTheSeasonsId) {
  fake.seasons = {season("s5", "Season 5", QDate(2027, 3, 1))};
  fake.readiness[QStringLiteral("s5")] = buildingAnswer();
  struct Case {
    int width;
    bool withId;
    // Which of the four parts must be present: the step list as chips or tiles, and the readiness
    // as a side panel or a bar.
    bool chips, tiles, side, bar;
  };
  // At 500 and 800 the steps are chips, at 1400 tiles. The readiness is a bar at 500 and a side
  // panel at 800, both needing an id. At 1400 the side panel stands even for a new season and then
  // asks for the basics to be saved.
  const Case cases[] = {
      {500, false, true, false, false, false}, {500, true, true, false, false, true},
      {800, false, true, false, false, false}, {800, true, true, false, true, false},
      {1400, false, false, true, true, false}, {1400, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.withId ? " with id" : " new"));
    open(c.withId ? std::optional<QString>(QStringLiteral("s5")) : std::nullopt, BuilderStep::basics, c.width);
    EXPECT_EQ(shown("step-chips") != nullptr, c.chips);
    EXPECT_EQ(shown("step-tiles") != nullptr, c.tiles);
    EXPECT_EQ(shown("readiness-side") != nullptr, c.side);
    EXPECT_EQ(shown("readiness-bar") != nullptr, c.bar);
    if (c.side && c.withId) {
      EXPECT_EQ(textOf("readiness-summary"), QStringLiteral("3 to fix \u00b7 2 warnings"));
    }
    if (c.side && !c.withId) {
      EXPECT_EQ(textOf("readiness-empty"), QStringLiteral("Save the basics to see what is still missing."));
    }
    delete screen;
    settle();
  }
  // The step's view lives through a width change: what was typed stays.
  open(QStringLiteral("s5"), BuilderStep::basics, 1400);
  type("basics-name", QStringLiteral("Season Five"));
  // Goes from tiles with a side panel to chips with a bar, so the layout around the step is
  // replaced while the unsaved name has to survive.
  window->resize(500, 900);
  settle();
  EXPECT_EQ(shown<QLineEdit>("basics-name")->text(), QStringLiteral("Season Five"));
  EXPECT_NE(shown("readiness-bar"), nullptr);
}

TEST_F(SeasonBuilderScreenTest, AReadinessLineGoesToItsStepAndFoldsTheCompactBar) {
  fake.seasons = {season("s5", "Season 5", QDate(2027, 3, 1))};
  fake.readiness[QStringLiteral("s5")] = buildingAnswer();
  // The compact bar exists only at narrow widths, so the test needs 500.
  open(QStringLiteral("s5"), BuilderStep::basics, 500);
  auto* toggle = shown<QAbstractButton>("readiness-bar-toggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->text(), QStringLiteral("3 to fix \u00b7 2 warnings"));
  EXPECT_EQ(shown("readiness-stages"), nullptr) << "folded at first";
  toggle->click();
  settle();
  EXPECT_TRUE(screen->readinessOpen());
  // A check no step fixes takes no tap.
  ASSERT_NE(shown<QAbstractButton>("readiness-hold"), nullptr);
  EXPECT_FALSE(shown<QAbstractButton>("readiness-hold")->isEnabled());
  // The title comes from the step that fixes the check, which for the key "stages" is the
  // calendar.
  EXPECT_EQ(shown<ReadinessLine>("readiness-stages")->title(), QStringLiteral("4 \u00b7 Calendar"));
  grabAsShown(QStringLiteral("season_builder_compact_bar_open"));
  // One click has to do two things: move to the step and fold the bar, which would otherwise stay
  // open over the step.
  click("readiness-stages");
  settle();
  EXPECT_EQ(screen->step(), BuilderStep::calendar);
  EXPECT_FALSE(screen->readinessOpen());
  EXPECT_EQ(shown("readiness-stages"), nullptr);
  EXPECT_EQ(textOf("step-title"), QStringLiteral("4 \u00b7 Calendar"));
  // Done steps carry their check: basics passed, divisions did not.
  EXPECT_TRUE(screen->stepDone(BuilderStep::basics));
  // The divisions check fails as an error, which keeps its step from counting as done.
  EXPECT_FALSE(screen->stepDone(BuilderStep::divisions));
  EXPECT_TRUE(screen->stepDone(BuilderStep::stages)) << "a warning alone leaves a step done";
  // The failing "published" check belongs to this step.
  EXPECT_FALSE(screen->stepDone(BuilderStep::open));
}

// Visits steps through the step list and checks the labels of the back and next buttons, then
// walks from divisions to teams and back with the buttons themselves.
TEST_F(SeasonBuilderScreenTest, BackAndNextLeadThroughTheSteps) {
  fake.seasons = {season("s5", "Season 5", QDate(2027, 3, 1))};
  open(QStringLiteral("s5"), BuilderStep::basics, 1400);
  struct Case {
    BuilderStep step;
    const char* back;  // nullptr: none
    const char* next;
  };
  // Each label is the neighbouring step's name. Basics has nothing before it and open nothing
  // after it. The stages step shows neither button.
  const Case cases[] = {{BuilderStep::basics, nullptr, "Divisions"},
                        {BuilderStep::divisions, "Basics", "Teams"},
                        {BuilderStep::calendar, "Teams", "Stages"},
                        {BuilderStep::stages, nullptr, nullptr},
                        {BuilderStep::open, "Stages", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(builderStepName(c.step).toStdString());
    stepButton(c.step)->click();
    settle();
    EXPECT_EQ(screen->bodyKey(), builderStepName(c.step) + QStringLiteral("-s5"));
    auto* back = shown<QAbstractButton>("step-back");
    auto* next = shown<QAbstractButton>("step-next");
    EXPECT_EQ(back ? back->text() : QString(), c.back ? QString::fromLatin1(c.back) : QString());
    EXPECT_EQ(next ? next->text() : QString(), c.next ? QString::fromLatin1(c.next) : QString());
  }
  stepButton(BuilderStep::divisions)->click();
  settle();
  click("step-next");
  settle();
  EXPECT_EQ(screen->step(), BuilderStep::teams);
  click("step-back");
  settle();
  EXPECT_EQ(screen->step(), BuilderStep::divisions);
}

// Takes one season through the open step: blocked, ready but cancelled, refused, failed and at
// last opened. The stages build on each other, because the counts of opens and readiness reads run
// on through the test.
TEST_F(SeasonBuilderScreenTest, TheOpenStepShowsWhatBlocksAndARefusalWordForWord) {
  fake.seasons = {season("s6", "Season 6", QDate(2027, 3, 1))};
  // Kept as a local so it can be altered below and put back into the fake as the next answer.
  SeasonReadiness answer = buildingAnswer();
  fake.readiness[QStringLiteral("s6")] = answer;
  open(QStringLiteral("s6"), BuilderStep::open, 900);
  EXPECT_EQ(textOf("open-todo"), QStringLiteral("Still to do before pre-season can open:"));
  EXPECT_NE(shown("open-todo-divisions"), nullptr);
  EXPECT_NE(shown("open-todo-stages"), nullptr);
  EXPECT_EQ(shown("open-todo-stage_warnings"), nullptr) << "a warning does not block";
  EXPECT_EQ(shown("open-todo-published"), nullptr) << "publishing is the step's own first move";
  EXPECT_EQ(textOf("open-published-state"), QStringLiteral("3 stages are drafts"));
  EXPECT_FALSE(enabled("open-pre-season")) << "the answer does not allow opening";
  renderAcross(QStringLiteral("season_builder_open_blocked"));
  click("open-todo-divisions");
  settle();
  EXPECT_EQ(screen->step(), BuilderStep::divisions);

  // Ready but for the calendar's publish: the refusal names the stages as they are.
  answer.checks = {checkOf("published", false, BuilderStep::open, "error", "3 stages are drafts")};
  // The button follows this flag: the "published" check still fails here, and opening is offered
  // all the same.
  answer.canOpen = true;
  fake.readiness[QStringLiteral("s6")] = answer;
  const QString refusal = QStringLiteral(
      "Nothing published \u2014 fix these stages first:\nStage 3 <b>Hills</b>: no route; no date\n"
      "Stage 4 (10000000-0000-4000-8000-000000000004): no Zwift event");
  // The type makes the screen treat this as a refusal: the text is shown unaltered, markup and
  // line breaks included, and the readiness is not read again.
  fake.openFailure = std::make_exception_ptr(BuilderRefusal(refusal));
  screen->go(BuilderStep::open);
  // The screen still holds the blocked answer; changing the fake has no effect until the readiness
  // is read again.
  run(SeasonBuilderScreen::refreshReadiness(screen));
  settle();
  EXPECT_EQ(textOf("open-ready"), QStringLiteral("Every stage is ready."));
  click("open-pre-season");
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // "Not yet" changes nothing and calls nothing.
  click("open-not-yet");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  EXPECT_EQ(fake.opens, 0);
  // Taken after the cancelled dialog, as the base for both the refusal, which adds no read, and
  // the failure, which adds one.
  const int readsBefore = int(fake.readinessReads.size());
  click("open-pre-season");
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(textOf("open-confirm-title"), QStringLiteral("Open pre-season for Season 6?"));
  click("open-confirm");
  ASSERT_TRUE(waitFor([&] { return !textOf("open-message").isEmpty(); }));
  EXPECT_EQ(fake.opens, 1);
  EXPECT_EQ(textOf("open-message"), refusal);
  EXPECT_EQ(int(fake.readinessReads.size()), readsBefore) << "a refusal published nothing";

  // A publish that went through before the move failed: the readiness is read again.
  fake.openFailure = std::make_exception_ptr(FakeFailure(QStringLiteral("Seasons are on hold")));
  click("open-pre-season");
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  click("open-confirm");
  // The refusal's message is still showing, so waiting for any text would succeed at once. The
  // second open and the end of the busy state mark the right moment.
  ASSERT_TRUE(waitFor([&] { return fake.opens == 2 && !shown<OpenStep>("open-step")->isBusy(); }));
  settle();
  EXPECT_EQ(int(fake.readinessReads.size()), readsBefore + 1);
  EXPECT_TRUE(shown<OpenStep>("open-step")->messageIsError());
  EXPECT_EQ(textOf("open-message"), QStringLiteral("Seasons are on hold"));

  // Opened: the season reads as in pre-season and the button goes.
  fake.openFailure.reset();
  click("open-pre-season");
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  click("open-confirm");
  // Waits for the exact text, since the previous error leaves the message non-empty.
  ASSERT_TRUE(waitFor([&] { return textOf("open-message") == u"Season 6 is in pre-season"; }));
  settle();
  EXPECT_EQ(textOf("open-already"), QStringLiteral("Season 6 is pre season."));
  EXPECT_EQ(shown("open-pre-season"), nullptr);
  // The screen's own copy of the season has to follow the change, not just the message.
  EXPECT_EQ(screen->basics()->status, QStringLiteral("pre_season"));
}

// Holds back two reads of the same season and answers them in reverse order. The later request
// must win even though the earlier one finishes last.
TEST_F(SeasonBuilderScreenTest, OnlyTheNewestReadinessReadForTheSeasonOnScreenApplies) {
  fake.seasons = {season("s5", "Season 5", QDate(2027, 3, 1))};
  fake.holdReadiness = true;
  open(QStringLiteral("s5"), BuilderStep::basics, 1400);
  // open() has returned although this read is unanswered, so loading the page does not wait for
  // the readiness.
  ASSERT_EQ(fake.held.size(), 1);
  // Detached, because waiting here for a read that only the test can answer would never end.
  startDetached(SeasonBuilderScreen::refreshReadiness(screen));
  settle();
  ASSERT_EQ(fake.held.size(), 2);
  // The two answers differ in status, which tells below which of them was applied.
  SeasonReadiness newer;
  newer.status = QStringLiteral("pre_season");
  SeasonReadiness older = buildingAnswer();
  fake.held[1].complete(newer);
  settle();
  fake.held[0].complete(older);  // the older read ends last
  settle();
  ASSERT_TRUE(screen->readiness().has_value());
  EXPECT_EQ(screen->readiness()->status, QStringLiteral("pre_season"));
  EXPECT_EQ(textOf("readiness-summary"), QStringLiteral("Pre-season is open"));

  // A read that ends after the screen closed touches nothing.
  startDetached(SeasonBuilderScreen::refreshReadiness(screen));
  // Lets the read reach the table, so it is in flight when the screen is deleted.
  settle();
  ASSERT_EQ(fake.held.size(), 3);
  delete screen;
  settle();
  fake.held[2].complete(older);
  settle();
  EXPECT_TRUE(screen.isNull());
}

// Wraps a counting divisions table through the screen and checks that each write is followed by a
// readiness read. Then a failing read must leave the last answer in place.
TEST_F(SeasonBuilderScreenTest, DivisionChangesReadTheReadinessAgainAndAFailedReadKeepsWhatIsKnown) {
  fake.seasons = {season("s5", "Season 5", QDate(2027, 3, 1))};
  fake.readiness[QStringLiteral("s5")] = buildingAnswer();
  open(QStringLiteral("s5"), BuilderStep::divisions, 500);
  FakeBuilder* f = &fake;
  DivisionsEditorApi inner;
  inner.saveDivision = [f](AdminDivision) { return fakeSaveDivision(f); };
  inner.deleteDivision = [f](QString) { return fakeSaveDivision(f); };
  inner.copyDivisions = [f](QString source) { return fakeCopyDivisions(f, std::move(source)); };
  // The returned table is called directly, so the wrapping is tested without going through the
  // divisions view.
  const DivisionsEditorApi wrapped = screen->wrapDivisions(inner);
  // Taken after opening, which has already read the readiness once.
  const qsizetype reads = fake.readinessReads.size();
  run(wrapped.saveDivision(AdminDivision{}));
  run(wrapped.deleteDivision(QStringLiteral("d1")));
  const QJsonObject copied = run(wrapped.copyDivisions(QStringLiteral("s4")));
  EXPECT_EQ(copied.value("from").toString(), QStringLiteral("s4"));
  EXPECT_EQ(fake.divisionWrites, 3);
  // One read for each of the three writes, all asked for by the time the last call returns.
  EXPECT_EQ(fake.readinessReads.size(), reads + 3);

  fake.readinessFails = true;
  run(SeasonBuilderScreen::refreshReadiness(screen));
  settle();
  EXPECT_EQ(screen->readinessError(), QStringLiteral("The readiness could not be read"));
  ASSERT_TRUE(screen->readiness().has_value()) << "the last answer stays";
  // The folded bar still sums up the last good answer; the error shows once the bar is unfolded.
  EXPECT_EQ(shown<QAbstractButton>("readiness-bar-toggle")->text(), QStringLiteral("3 to fix \u00b7 2 warnings"));
  click("readiness-bar-toggle");
  settle();
  EXPECT_EQ(textOf("readiness-error"), QStringLiteral("The readiness could not be read"));
  EXPECT_EQ(shown("readiness-divisions"), nullptr) << "the error stands in for the lines";
}

TEST_F(SeasonBuilderScreenTest, TheRaceBuildersPartsServeThisSeasonAndReportBack) {
  fake.seasons = {season("s6", "Season 6", QDate(2027, 3, 1))};
  fake.readiness[QStringLiteral("s6")] = buildingAnswer();
  // A reference to the shared hooks, so what is assigned here applies to the whole process.
  SeasonBuilderRaceHooks& hooks = seasonBuilderRaceHooks();
  // A copy for putting the hooks back at the end. The lambdas below capture locals of this test by
  // reference and must not stay installed after it.
  const SeasonBuilderRaceHooks before = hooks;
  QStringList asked;
  std::function<void()> stagesChanged;
  std::function<void()> published;
  hooks.stagesStep = [&](QString id, std::function<void()> onChanged, QWidget*) -> QWidget* {
    asked << QStringLiteral("stages ") + id;
    // Kept so the test can report a change itself, as the real stage list would.
    stagesChanged = onChanged;
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("race-builder-stage-list"));
    return list;
  };
  hooks.publishButton = [&](QString id, std::function<void()> onPublished, QWidget*) -> QWidget* {
    asked << QStringLiteral("publish ") + id;
    published = onPublished;
    return new QPushButton(QStringLiteral("Publish calendar"));
  };
  open(QStringLiteral("s6"), BuilderStep::stages, 1400);
  EXPECT_NE(shown("race-builder-stage-list"), nullptr);
  EXPECT_EQ(shown("step-next"), nullptr);
  screen->go(BuilderStep::open);
  settle();
  EXPECT_NE(shown("open-publish"), nullptr);
  // Each part was asked for once, in the order the steps were visited, with the id of the open
  // season.
  EXPECT_EQ(asked, (QStringList{QStringLiteral("stages s6"), QStringLiteral("publish s6")}));
  const qsizetype reads = fake.readinessReads.size();
  ASSERT_TRUE(stagesChanged && published);
  stagesChanged();
  settle();
  published();
  settle();
  // One new read for the changed stages and one for the publish.
  EXPECT_EQ(fake.readinessReads.size(), reads + 2);
  hooks = before;
}

// Uses the two widgets without a screen around them, so callbacks and limits are checked directly.
TEST_F(SeasonBuilderScreenTest, TheReadinessPanelAndTheStepperStandAlone) {
  openWindow({400, 600});
  std::optional<BuilderStep> went;
  const auto onGo = [&went](BuilderStep s) { went = s; };
  auto* panel = place(new ReadinessPanel(std::nullopt, QStringLiteral("Could not read"), onGo));
  EXPECT_EQ(textOf("readiness-error"), QStringLiteral("Could not read"));
  EXPECT_EQ(shown("readiness-summary"), nullptr);
  // With an answer and no error, the panel swaps its error text for the lines that are clicked
  // next.
  panel->setReadiness(buildingAnswer(), std::nullopt);
  settle();
  EXPECT_EQ(textOf("readiness-error"), QString());
  click("readiness-divisions");
  EXPECT_EQ(went, BuilderStep::divisions);
  delete panel;

  int changedTo = -1;
  // The arguments after the label are the value, the lowest and the highest. At 20 of 20 plus is
  // disabled, and minus reports 19.
  auto* atMax = place(new BuilderStepper(QStringLiteral("Size"), 20, 1, 20, [&](int v) { changedTo = v; }));
  EXPECT_FALSE(enabled("Size-plus"));
  click("Size-minus");
  EXPECT_EQ(changedTo, 19);
  EXPECT_EQ(textOf("Size-value"), QStringLiteral("20")) << "the owner shows the new value";
  delete atMax;
  // The callback is left empty here, which makes this stepper read-only.
  place(new BuilderStepper(QStringLiteral("Hours"), 24, 1, 336, {}, 1, QStringLiteral(" h")));
  EXPECT_EQ(textOf("Hours-value"), QStringLiteral("24 h"));
  place(new BuilderStepper(QStringLiteral("Line-up size"), 8, 1, 20, [](int) {}));
  grabAsShown(QStringLiteral("season_builder_steppers"));
  // 24 lies well within 1 to 336, so it is the missing callback and not a limit that disables both
  // buttons.
  EXPECT_FALSE(enabled("Hours-plus"));
  EXPECT_FALSE(enabled("Hours-minus"));
}

// --- against the local backend ----------------------------------------------------------------

class SeasonBuilderBackendTest : public SeasonBuilderScreenTest {
 protected:
  // Adds the demo league to the local backend. A failed seed is a fatal failure in SetUp, and
  // GoogleTest then skips the test body.
  void SetUp() override {
    SeasonBuilderScreenTest::SetUp();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  }
  // Counts requests that concern seasons or the league settings, each at most once even if several
  // of the conditions match. Useful as a difference between two moments, not as an exact number.
  int seasonRequests() const {
    int n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.path.contains(u"/rest/v1/seasons") || r.path.contains(u"season") || r.path.contains(u"league_settings"))
        ++n;
    return n;
  }
};

// Creates a season through the live table and then looks at the stored row, so the form, the
// request and the saved data are checked together.
TEST_F(SeasonBuilderBackendTest, TheAdminBuildsANewSeasonsBasicsThroughToAnId) {
  signInAs("admin@demo.qorvane.test");
  open(std::nullopt, BuilderStep::basics, 1400, /*liveApi=*/true);
  ASSERT_TRUE(screen->basics().has_value());
  EXPECT_FALSE(screen->hasId());
  // The demo league's newest season lends its settings.
  EXPECT_EQ(screen->basics()->timezone, QStringLiteral("Europe/London"));
  EXPECT_TRUE(screen->basics()->lineupScoring);
  const QDate today = clock.nowDateTime().toLocalTime().date();
  // Counted from the test clock's day, so the dates stay within the picker's range whatever that
  // day is.
  fillNewSeason(QStringLiteral("Season 7"), today.addDays(400), today.addDays(500));
  click("basics-save");
  // The id arrives before the readiness, and the checks below need both.
  ASSERT_TRUE(waitFor([&] { return screen->hasId() && screen->readiness().has_value(); }));
  settle();
  const QString id = *screen->basics()->id;
  // Stays empty if no row has the new id, and the comparisons below then fail.
  QJsonObject row;
  for (const QJsonValue& v : backend.table("seasons"))
    if (v.toObject().value("id").toString() == id) row = v.toObject();
  EXPECT_EQ(row.value("name").toString(), QStringLiteral("Season 7"));
  EXPECT_EQ(row.value("status").toString(), QStringLiteral("registration"));
  // The time zone is stored inside the row's config object, not in a column of its own.
  EXPECT_EQ(row.value("config").toObject().value("timezone").toString(), QStringLiteral("Europe/London"));
  EXPECT_EQ(textOf("builder-title"), QStringLiteral("Build Season 7"));
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_admin_save_season")).size(), 1);
  EXPECT_FALSE(rpcRequests(QStringLiteral("fn_season_readiness")).isEmpty());
  EXPECT_TRUE(enabled("step-next"));
  EXPECT_NE(shown("readiness-summary"), nullptr);
}

// Who may build is the backend's to say: the page has no admin gate of its own.
TEST_F(SeasonBuilderBackendTest, TheBuilderHasNoAdminGateOfItsOwn) {
  signInAs("manager@demo.qorvane.test");
  // The base SetUp cleared the team context, so it is loaded for the manager who has just signed
  // in.
  run(TeamContextService::instance().load());
  // Counted after signing in and loading the context, so requests made by those do not pass for
  // the page's own.
  const int before = seasonRequests();
  open(QStringLiteral("10000000-0000-4000-8000-000000000006"), BuilderStep::basics, 900, /*liveApi=*/true);
  EXPECT_EQ(shown("builder-admin-only"), nullptr);
  EXPECT_GT(seasonRequests(), before) << "the page reads its seasons";
  // The backend refuses a manager the seasons: the page says so as it says any failed load.
  EXPECT_TRUE(textOf("builder-load-error").startsWith(QStringLiteral("Could not load the season:\n")))
      << textOf("builder-load-error").toStdString();
  EXPECT_EQ(shown("basics-step"), nullptr);
}

TEST_F(SeasonBuilderBackendTest, TheBuilderRouteNamesItsSeasonAndStep) {
  // Without an id the parameter is left out instead of being sent empty.
  EXPECT_EQ(seasonBuilderLocation(std::nullopt, BuilderStep::basics),
            QStringLiteral("/admin/seasons/build?step=basics"));
  // The id is percent-encoded: a space becomes %20 and & becomes %26, which would otherwise end
  // the value and begin a new parameter.
  EXPECT_EQ(seasonBuilderLocation(QStringLiteral("a b&c"), BuilderStep::open),
            QStringLiteral("/admin/seasons/build?id=a%20b%26c&step=open"));
  EXPECT_EQ(builderStepFromText(QStringLiteral("calendar")), BuilderStep::calendar);
  // A step can also be given by its number, counted from 1, so 4 is the calendar. There are six
  // steps, which makes 7 as unknown as a word that names none.
  EXPECT_EQ(builderStepFromText(QStringLiteral("4")), BuilderStep::calendar);
  EXPECT_EQ(builderStepFromText(QStringLiteral("7")), std::nullopt);
  EXPECT_EQ(builderStepFromText(QStringLiteral("x")), std::nullopt);
}

// Opens the builder through the app's router and installed features instead of placing the widget
// itself, so the inherited screen pointer stays null here.
class SeasonBuilderRouteTest : public SeasonBuilderBackendTest {
 protected:
  void SetUp() override {
    SeasonBuilderBackendTest::SetUp();
    // The registry is shared by the process; emptying it first leaves just the three features
    // these tests need.
    FeatureRegistry::instance().clear();
    installSeasonAdminFeature(FeatureRegistry::instance());
    installAdminFeature(FeatureRegistry::instance());
    installAdminConsoleFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The window holds a RouterView that refers to the app router, so it has to go before the
    // router is taken away.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    SeasonBuilderBackendTest::TearDown();
  }
  // Sets the flag once showSeasonBuilder has completed. The flag belongs to the caller and must
  // live until then.
  static QCoro::Task<> openBuilder(QWidget* context, bool* closed) {
    co_await showSeasonBuilder(context, QStringLiteral("10000000-0000-4000-8000-000000000006"), BuilderStep::calendar);
    *closed = true;
  }
  // Looks the screen up in the window, since the route creates it. Returns null while none is
  // visible, so callers waiting for it have to test the pointer first.
  SeasonBuilderScreen* builder() const {
    for (auto* s : window->findChildren<SeasonBuilderScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
};

TEST_F(SeasonBuilderRouteTest, TheBuilderOpensOnItsRouteAtTheStepAskedAndCompletesWhenClosed) {
  signInAs("admin@demo.qorvane.test");
  openWindow({1280, 900});
  // Over the console's Seasons part, where season management lives.
  useSignedInAppRouter(QStringLiteral("/admin?tab=seasons"));
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  pumpEvents();
  bool closed = false;
  // Detached, because the task ends only when the builder is closed, which happens further down.
  startDetached(openBuilder(view, &closed));
  ASSERT_TRUE(waitFor([&] { return builder() && builder()->hasId() && builder()->readiness().has_value(); }));
  settle();
  EXPECT_EQ(appRouter().currentLocation(),
            QStringLiteral("/admin/seasons/build?id=10000000-0000-4000-8000-000000000006&step=calendar"));
  EXPECT_EQ(builder()->step(), BuilderStep::calendar);
  EXPECT_EQ(textOf("builder-title"), QStringLiteral("Build Season 6"));
  EXPECT_EQ(textOf("step-title"), QStringLiteral("4 \u00b7 Calendar"));
  // The task must still be waiting while the builder is open; otherwise the later wait would prove
  // nothing.
  EXPECT_FALSE(closed);
  click("builder-close");
  ASSERT_TRUE(waitFor([&] { return closed; }));
  // Closing returns to the location the builder was opened over, its query included.
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/admin?tab=seasons"));
}

}  // namespace
}  // namespace qor::test
