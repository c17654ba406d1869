// The season restart dialog: modes, the preview it needs, the typed name,
// failures kept inside, the summary of an answer, and one restart against
// the local backend.
#include "app/features/season_admin/views/season_restart_dialog.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/season_admin/season_admin_api.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCalendarWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QProgressBar>
#include <QRadioButton>

namespace qor::test {
namespace {

// Works the dialog through its own widgets, found by object name, with the restart call swapped
// for a recorder in all tests but the one that uses the local backend. open() starts the dialog's
// coroutine and keeps its task in shownTask. Clicks then make the dialog call fakeRestart, which
// logs the call and answers, refuses or waits at a gate as answer, failure and holdCalls say, so a
// test sets these before the click. answerOfDialog() runs the task to its end for the dialog's own
// result, while restarted collects what the opener is told; the two can differ once the layer is
// gone.
const QString kSeason5 = QStringLiteral("10000000-0000-4000-8000-000000000005");  // pre-season, four stages

// Text that is not a JSON object gives an empty object, so a slip in a literal shows up as missing
// fields and not as a parse error.
QJsonObject obj(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The arguments of one call as the dialog passed them; firstRace is empty when the mode sends no
// date.
struct RestartCall {
  SeasonRestartMode mode;
  std::optional<QDate> firstRace;
  bool dryRun;
};

// Each test gets its own cache, window and signed-in admin. The fake restart and the callbacks
// hold a pointer to this object, so no dialog task may still be waiting when it is destroyed;
// TearDown sees to that.
class SeasonRestartDialogTest : public ViewWindowTest {
 protected:
  // The league is loaded before the sign-in that relies on it. A failed ASSERT here skips the test
  // body but not TearDown, which therefore has to cope with a dialog that was never opened.
  void SetUp() override {
    ViewWindowTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    openWindow({900, 1000});
    pumpEvents();
    signInAs("admin@demo.qorvane.test");
    anchor = place(new QWidget);
  }
  // Whatever the dialog waits for is released first, then the window goes, then the task is run
  // out. With a gate still closed the last step would wait for an answer that never comes.
  void TearDown() override {
    releaseGates();
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    // Settling after the close can let the dialog's coroutine go on and reach another held call,
    // so the gates are opened a second time.
    releaseGates();
    // Set only when the test ended without asking for the answer, for example at a failed ASSERT.
    if (shownTask) run(std::move(*shownTask), &clock);
    // The installed cache is a member of this fixture, so the pointer to it is withdrawn before
    // the member is destroyed.
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // The list is copied and emptied before a gate opens, because a resumed call may lead to a new
  // one that appends its own gate. A copied Completer stands for the same wait, so completing the
  // copy wakes the call that awaits the original.
  void releaseGates() {
    const QList<Completer<>> pending = gates;
    gates.clear();
    for (Completer<> gate : pending) gate.complete();
    settle();
  }

  // Static, with the fixture as a parameter: a coroutine keeps its parameters in its own frame,
  // whereas the captures of a lambda coroutine would be gone with the lambda. The call is logged
  // before any wait, so a test can see it while it is still held.
  static QCoro::Task<QJsonObject> fakeRestart(SeasonRestartDialogTest* f, SeasonRestartMode mode,
                                              std::optional<QDate> first, bool dryRun) {
    f->calls.append({mode, first, dryRun});
    if (f->holdCalls) {
      Completer<> gate;
      f->gates.append(gate);
      co_await gate;
    }
    // Read after the gate, so a test can decide on a failure while the call is already waiting.
    if (f->failure) throw BuilderRefusal(*f->failure);
    QJsonObject answer = f->answer;
    // insert() replaces a value of the same key, so the answer names the mode and dry run that
    // were asked for, whatever the test put there.
    answer.insert("mode", seasonRestartModeName(mode));
    answer.insert("dry_run", dryRun);
    co_return answer;
  }

  // Without an onRestart the calls go to fakeRestart. The test clock is then moved on 400 ms, so
  // that timed work of the opening is over before the first click.
  void open(bool canRegenerate, SeasonRestartDialog::OnRestart onRestart = {}) {
    if (!onRestart)
      onRestart = [this](SeasonRestartMode mode, std::optional<QDate> first, bool dryRun) {
        return fakeRestart(this, mode, first, dryRun);
      };
    // The last callback is what the opener hears. It belongs to real restarts: the tests count one
    // entry after two previews and one restart.
    shownTask = SeasonRestartDialog::show(anchor, canRegenerate, std::move(onRestart), QStringLiteral("Season 5"),
                                          [this](const QJsonObject& a) { restarted << a; });
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(waitFor([&] { return restartDialog() != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // The top layer is searched first and then the whole window, so the dialog is also found when
  // another layer lies above it. Null when neither holds it.
  SeasonRestartDialog* restartDialog() const {
    // The step sets layer to null, so the body runs at most once and the loop serves as an if with
    // its own variable.
    for (QorModal* layer = topLayer(); layer; layer = nullptr)
      if (auto* d = layer->findChild<SeasonRestartDialog*>(QStringLiteral("season-restart-dialog"))) return d;
    return window ? window->findChild<SeasonRestartDialog*>(QStringLiteral("season-restart-dialog")) : nullptr;
  }
  // Gives nullopt both when the dialog answered nothing and when no dialog was opened. The task is
  // moved out and shownTask reset, so TearDown does not run it again and the next open() starts
  // from an empty slot.
  std::optional<QJsonObject> answerOfDialog() {
    if (!shownTask) return std::nullopt;
    std::optional<QJsonObject> got = run(std::move(*shownTask), &clock);
    shownTask.reset();
    return got;
  }
  void clickAndSettle(const QString& key) {
    click(key);
    settle();
  }
  // Goes through the date picker as a user would: open it, choose the day, press OK, and return
  // only when the restart dialog is on top again.
  void pickDate(const QDate& day) {
    click("restart-pick-date");
    ASSERT_TRUE(waitFor([&] { return shown<QCalendarWidget>("qor-date-picker-month") != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
    auto* month = shown<QCalendarWidget>("qor-date-picker-month");
    // Kept here because the calendar is gone once OK is pressed; a test compares it with tomorrow.
    pickerFirstDay = month->minimumDate();
    month->setSelectedDate(day);
    click("qor-date-picker-ok");
    clock.advance(std::chrono::milliseconds(400));
    // Both conditions are needed, since the picker can still be on screen while it closes and a
    // click would then come too early.
    ASSERT_TRUE(waitFor([&] { return topLayer() && topLayer()->findChild<SeasonRestartDialog*>() != nullptr &&
                                     !shown("qor-date-picker"); }));
    settle();
  }
  // The visible texts of the block in the order of the object tree, a parent before its children,
  // so a comparison also fixes the order of the lines. Empty when the block is not shown.
  QStringList previewTexts() const {
    QStringList out;
    if (QWidget* block = shown("restart-preview-block"))
      for (QWidget* w : block->findChildren<QWidget*>())
        if (w->isVisible() && !textOfView(w).isEmpty()) out << textOfView(w);
    return out;
  }

  LeagueCache cache;
  QWidget* anchor = nullptr;
  // The dialog's coroutine from open() until answerOfDialog() or TearDown runs it to its end.
  std::optional<QCoro::Task<std::optional<QJsonObject>>> shownTask;
  QList<RestartCall> calls;
  // Looked at when a call starts: clearing it lets later calls through but does not free one that
  // already waits, which takes releaseGates().
  bool holdCalls = false;
  QList<Completer<>> gates;
  // While set, every call that gets past its gate is refused with this text.
  std::optional<QString> failure;
  // The base of each answer; its 4 stages become "4 stages moved" in a shift.
  QJsonObject answer{{"season", "Season 5"}, {"status_after", "pre_season"}, {"counts", QJsonObject{{"stages", 4}}}};
  QList<QJsonObject> restarted;
  QDate pickerFirstDay;
};

// Brings in the conditions for Restart one at a time: a date for the shift, a preview, then the
// name. After that it changes the date and the mode, which each make the preview stale but leave
// the typed name alone.
TEST_F(SeasonRestartDialogTest, RestartNeedsAPreviewOfTheModeAndDateOnScreenAndTheExactName) {
  open(/*canRegenerate=*/true);
  EXPECT_EQ(textOf("restart-title"), QStringLiteral("Restart Season 5"));
  EXPECT_TRUE(shown<QRadioButton>("restart-mode-shift")->isChecked());
  EXPECT_NE(shown("restart-mode-regenerate"), nullptr);
  EXPECT_EQ(shown<QAbstractButton>("restart-pick-date")->text(), QStringLiteral("Pick the first race date"));
  EXPECT_FALSE(enabled("restart-preview")) << "a shift needs its first race";
  EXPECT_FALSE(enabled("restart-confirm"));

  pickDate(QDate(2026, 3, 2));
  // The test's today is 1 January 2026, so the first day on offer is the 2nd.
  EXPECT_EQ(pickerFirstDay, QDate(2026, 1, 2)) << "from tomorrow, a calendar day";
  EXPECT_EQ(shown<QAbstractButton>("restart-pick-date")->text(), QStringLiteral("First race: Mon 2 Mar 2026"));
  clickAndSettle("restart-preview");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].dryRun);
  EXPECT_EQ(calls[0].firstRace, QDate(2026, 3, 2));
  EXPECT_EQ(shown<QAbstractButton>("restart-preview")->text(), QStringLiteral("Preview again"));
  // The bullet stands before the line that the fixture's count of 4 stages gives in shift mode.
  EXPECT_EQ(textOf("restart-count-0"), QStringLiteral("\u2022 4 stages moved"));
  EXPECT_FALSE(enabled("restart-confirm")) << "the name is not typed yet";
  type("restart-confirm-name", "season 5");
  settle();
  EXPECT_FALSE(enabled("restart-confirm")) << "case counts";
  // Spaces around the name are ignored, so "  Season 5 " passes where "season 5" did not.
  type("restart-confirm-name", "  Season 5 ");
  settle();
  EXPECT_TRUE(enabled("restart-confirm"));

  // Another date drops the preview until "Preview again".
  pickDate(QDate(2026, 3, 9));
  // The preview was made for 2 March; with 9 March on screen it would confirm something nobody has
  // looked at.
  EXPECT_EQ(shown("restart-preview-block"), nullptr);
  EXPECT_FALSE(enabled("restart-confirm"));
  EXPECT_EQ(shown<QAbstractButton>("restart-preview")->text(), QStringLiteral("Preview"));

  // Clear needs no date and sends none.
  clickAndSettle("restart-mode-clear");
  EXPECT_EQ(shown("restart-pick-date"), nullptr);
  EXPECT_TRUE(enabled("restart-preview"));
  clickAndSettle("restart-preview");
  EXPECT_EQ(calls.last().mode, SeasonRestartMode::clear);
  EXPECT_EQ(calls.last().firstRace, std::nullopt);
  EXPECT_TRUE(enabled("restart-confirm")) << "the typed name is kept";
  click("restart-confirm");
  // The click only starts the restart; running the task here carries it through to the dialog's
  // answer.
  const std::optional<QJsonObject> got = answerOfDialog();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->value("mode").toString(), QStringLiteral("clear"));
  EXPECT_FALSE(calls.last().dryRun);
  // Three calls were made, but the two previews are not reported.
  EXPECT_EQ(restarted.size(), 1);
}

// An empty answer alone would not prove much, as a dialog that was never opened gives one too, so
// the test also checks that no call was made and nothing was reported.
TEST_F(SeasonRestartDialogTest, RegenerateIsOfferedOnlyWithATemplateAndCancelAnswersNothing) {
  open(/*canRegenerate=*/false);
  EXPECT_EQ(shown("restart-mode-regenerate"), nullptr);
  EXPECT_NE(shown("restart-mode-shift"), nullptr);
  EXPECT_NE(shown("restart-mode-clear"), nullptr);
  click("restart-cancel");
  EXPECT_EQ(answerOfDialog(), std::nullopt);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(restarted.isEmpty());
}

// Takes one dialog through a held preview, a refused preview, a refused restart and a restart that
// outlives the layer. Each part builds on the state the one before it left, so their order
// matters.
TEST_F(SeasonRestartDialogTest, FailuresStayInsideAndWhileACallRunsTheDialogIsHeld) {
  open(true);
  // Clear needs no date, so Preview can be pressed at once.
  clickAndSettle("restart-mode-clear");
  holdCalls = true;
  clickAndSettle("restart-preview");
  ASSERT_NE(restartDialog(), nullptr);
  EXPECT_TRUE(restartDialog()->isBusy());
  EXPECT_NE(shown<QProgressBar>("restart-progress"), nullptr);
  EXPECT_FALSE(enabled("restart-cancel"));
  EXPECT_FALSE(enabled("restart-preview"));
  EXPECT_FALSE(shown<QRadioButton>("restart-mode-shift")->isEnabled());
  EXPECT_TRUE(dialog()->isHeld());
  // Sent straight to the layer, which must swallow the key while it is held.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dialog(), &escape);
  settle();
  EXPECT_NE(restartDialog(), nullptr);
  holdCalls = false;
  // Set while the call still waits at its gate: fakeRestart reads it only after waking, so this
  // very preview is the one refused.
  failure = QStringLiteral("The season is being restarted already");
  releaseGates();
  EXPECT_FALSE(restartDialog()->isBusy());
  // Compared with the app's own wording for the same refusal, so a change of that wording does not
  // break this test.
  EXPECT_EQ(textOf("restart-error"), friendlyErrorText(BuilderRefusal(*failure)));
  EXPECT_FALSE(dialog()->isHeld());

  failure.reset();
  clickAndSettle("restart-preview");
  // The next call takes the old error away.
  EXPECT_EQ(shown("restart-error"), nullptr);
  type("restart-confirm-name", "Season 5");
  settle();
  failure = QStringLiteral("Restart refused");
  clickAndSettle("restart-confirm");
  EXPECT_EQ(textOf("restart-error"), friendlyErrorText(BuilderRefusal(*failure)));
  EXPECT_NE(shown("restart-preview-block"), nullptr) << "the last preview stays";
  EXPECT_TRUE(enabled("restart-confirm")) << "and Restart with it";
  EXPECT_NE(restartDialog(), nullptr);
  EXPECT_TRUE(restarted.isEmpty());

  // A restart that lands after the layer went is still told to the opener.
  failure.reset();
  holdCalls = true;
  // Possible at once because the preview and the typed name both survived the refusal.
  clickAndSettle("restart-confirm");
  // Unlike Escape, closing the layer from code works while it is held; the restart is still
  // waiting at its gate then.
  dialog()->close();
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // The layer went before the restart landed, so the dialog itself has no result to give.
  EXPECT_EQ(answerOfDialog(), std::nullopt);
  holdCalls = false;
  releaseGates();
  // With the gate open the restart succeeds, and the callback hears of it though no dialog is
  // left.
  EXPECT_EQ(restarted.size(), 1);
}

// The four stages cover the shapes a row can take: old and new time, new time only, one unchanged
// time, and no time at all. A missing time reads as a dash and a missing name as nothing. The
// count line says 1 stage though four are listed, because it is taken from counts and not from the
// list.
TEST_F(SeasonRestartDialogTest, ThePreviewBlockReadsTheAnswer) {
  answer = obj(R"({"season": "Season 5", "status_after": "pre_season", "on_hold": true, "timezone": "Europe/London",
      "counts": {"stages": 1, "teams_points_reset": 1},
      "stages": [{"stage_number": 1, "name": "Volcano", "race_local_before": "2026-04-15 20:00", "race_local_after": "2026-05-06 20:00"},
                 {"stage_number": 2, "race_local_after": "2026-05-13 20:00"},
                 {"stage_number": 3, "name": "Alpe", "race_local": "2026-05-20 20:00"},
                 {"stage_number": 4}]})");
  open(true);
  clickAndSettle("restart-mode-clear");
  clickAndSettle("restart-mode-shift");
  // Going to clear and back does not make up a date; the shift still waits for one.
  EXPECT_FALSE(enabled("restart-preview"));
  pickDate(QDate(2026, 5, 6));
  clickAndSettle("restart-preview");
  EXPECT_EQ(previewTexts(),
            (QStringList{"PREVIEW \u2014 nothing has changed yet", "\u2022 1 stage moved", "\u2022 1 team back to 0 points",
                         "\u2022 Status afterwards: pre season (seasons are on hold)",
                         "Stage 1 \u00b7 Volcano\n2026-04-15 20:00  \u2192  2026-05-06 20:00",
                         "Stage 2 \u00b7 \n\u2014  \u2192  2026-05-13 20:00", "Stage 3 \u00b7 Alpe\n2026-05-20 20:00",
                         "Stage 4 \u00b7 \n\u2014", "Times are league time (Europe/London)."}));
  EXPECT_EQ(textOf("restart-confirm-label"), QStringLiteral("Type \"Season 5\" to confirm:"));

  // With no counts, status or timezone the line for the mode stays with a 0, the status becomes a
  // dash, and the team and timezone lines are left out.
  answer = QJsonObject{{"stages", QJsonArray{}}};
  clickAndSettle("restart-preview");
  EXPECT_EQ(previewTexts(), (QStringList{"PREVIEW \u2014 nothing has changed yet", "\u2022 0 stages moved",
                                         "\u2022 Status afterwards: \u2014"}));
}

// Both functions are plain readers of the answer, so no dialog is opened here.
TEST_F(SeasonRestartDialogTest, CountLinesAndTheSummaryFollowTheMode) {
  // The mode's own line appears even at 0; other lines need a count above it. 2.9 teams are cut to
  // 2, not rounded to 3. Briefings are named for a clear but not for a shift, and the stages set
  // back for a shift but not for a clear.
  const struct {
    const char* answer;
    QStringList lines;
  } cases[] = {
      {R"({"mode": "shift"})", {"0 stages moved"}},
      {R"({"mode": "clear"})", {"0 stages and 0 league races deleted"}},
      {R"({"mode": "regenerate", "counts": {"stages": 1, "league_races": 1, "stages_generated": 1}})",
       {"1 stage and 1 league race deleted",
        "1 new draft stage from the calendar template (riders see them once the calendar is published)"}},
      {R"({"mode": "shift", "counts": {"stage_results": 1, "team_standings": 2, "jersey_standings": 1,
          "race_results": 3, "stage_lineups": 1, "stages": 2, "stages_reset": 1, "teams_points_reset": 2.9,
          "race_briefings": 4}})",
       {"1 stage result deleted", "2 standings rows deleted", "1 jersey row deleted", "3 league race results deleted",
        "1 line-up pick deleted", "2 stages moved", "1 stage set back to upcoming", "2 teams back to 0 points"}},
      {R"({"mode": "clear", "counts": {"stages": 2, "league_races": 0, "race_briefings": 1, "stages_reset": 3}})",
       {"2 stages and 0 league races deleted", "1 briefing deleted"}},
  };
  for (const auto& c : cases) EXPECT_EQ(restartCountLines(obj(c.answer)), c.lines) << c.answer;

  // A missing season reads "Season" and a missing mode counts as clear. The first race may be a
  // plain date or a full time; "soon" is neither, so its part is dropped. A missing status leaves
  // the text ending after "status ".
  const struct {
    const char* answer;
    const char* summary;
  } summaries[] = {
      {R"({"mode": "shift", "season": "S5", "status_after": "pre_season", "first_race": "2026-05-06"})",
       "S5: restarted, calendar shifted (first race May 6, 2026) \u2014 status pre season"},
      {R"({"mode": "regenerate", "status_after": "paused", "first_race": "2026-05-06T19:00:00Z"})",
       "Season: restarted, calendar regenerated (first race May 6, 2026) as drafts \u2014 publish the calendar (race "
       "console or season builder) so riders see it \u2014 status paused"},
      {R"({"mode": "clear", "season": "S5", "first_race": "soon"})", "S5: restarted, calendar cleared \u2014 status "},
      {R"({"season": "S5", "status_after": "registration"})", "S5: restarted, calendar cleared \u2014 status registration"},
  };
  for (const auto& c : summaries) EXPECT_EQ(restartResultSummary(obj(c.answer)), QString::fromUtf8(c.summary)) << c.answer;
  EXPECT_EQ(SeasonRestartDialog::firstPickableDay(QDate(2026, 3, 28)), QDate(2026, 3, 29))
      << "the day before the clocks change counts as one day";
}

// The same dialog with real requests: a refused preview, a good one and the restart, then a look
// at the stored dates.
TEST_F(SeasonRestartDialogTest, ShiftsASeasonAgainstTheLocalBackend) {
  // Captured by reference below, so it has to outlive the calls; answerOfDialog() runs the task to
  // its end before this goes out of scope.
  SeasonAdminService service;
  SeasonRestartDialog::OnRestart onRestart = [&service](SeasonRestartMode mode, std::optional<QDate> first, bool dryRun) {
    return service.restartSeason(kSeason5, seasonRestartModeName(mode), first, dryRun);
  };
  open(false, onRestart);
  // The backend refuses a first race that is not after today.
  restartDialog()->setFirstRace(QDate(2026, 1, 1));
  settle();
  clickAndSettle("restart-preview");
  // 1 January is today for this test and the picker starts a day later, so the date had to be set
  // on the dialog directly to reach the backend's refusal.
  ASSERT_TRUE(waitFor([&] { return shown("restart-error") != nullptr; }));
  pickDate(QDate(2026, 6, 3));
  click("restart-preview");
  // The reply comes over the local backend, so the test waits for the block to appear instead of
  // only settling.
  ASSERT_TRUE(waitFor([&] { return shown("restart-preview-block") != nullptr; }));
  settle();
  EXPECT_TRUE(previewTexts().contains(QStringLiteral("\u2022 4 stages moved")));
  EXPECT_TRUE(previewTexts().contains(QStringLiteral("\u2022 8 teams back to 0 points")));
  EXPECT_NE(shown("restart-stage-4"), nullptr);
  EXPECT_EQ(textOf("restart-timezone"), QStringLiteral("Times are league time (Europe/London)."));
  type("restart-confirm-name", "Season 5");
  settle();
  click("restart-confirm");
  const std::optional<QJsonObject> got = answerOfDialog();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(restartResultSummary(*got),
            QStringLiteral("Season 5: restarted, calendar shifted (first race Jun 3, 2026) \u2014 status pre season"));
  // The proof that the restart was not just another preview: the dates come from the backend's
  // table. Rows need not lie in race order, so they are sorted, and the earliest must be the
  // chosen 3 June.
  QList<QDate> days;
  for (const QJsonValue& v : backend.table("stages"))
    if (v.toObject().value("season_id") == kSeason5)
      days << QDateTime::fromString(v.toObject().value("race_date").toString(), Qt::ISODate).date();
  std::sort(days.begin(), days.end());
  ASSERT_FALSE(days.isEmpty());
  EXPECT_EQ(days.first(), QDate(2026, 6, 3));
}

// Opens the dialog six times, two palettes by three widths, each time with a preview and a name in
// it, since those add the most to its height.
TEST_F(SeasonRestartDialogTest, TheDialogFitsEveryWidthInBothPalettes) {
  answer = obj(R"({"season": "Season 5", "status_after": "paused", "timezone": "Europe/London",
      "counts": {"stage_results": 24, "team_standings": 8, "stages": 4, "teams_points_reset": 8},
      "stages": [{"stage_number": 1, "name": "Volcano Circuit", "race_local_before": "2026-04-15 20:00", "race_local_after": "2026-05-06 20:00"},
                 {"stage_number": 2, "name": "UCI Worlds", "race_local_before": "2026-04-22 20:00", "race_local_after": "2026-05-13 20:00"}]})");
  // The active palette is global, so the one found here is put back at the end for the tests that
  // follow.
  const bool wasDark = QorColors::active().isDark();
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    QorColors::activate(*palette);
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1000);
      settle();
      open(true);
      pickDate(QDate(2026, 5, 6));
      clickAndSettle("restart-preview");
      // Only part of the name, so the layer is measured with Restart still disabled.
      type("restart-confirm-name", "Season");
      settle();
      expectLayerFits(QStringLiteral("season_restart_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
      click("restart-cancel");
      // Also empties shownTask, which the next round's open() fills again.
      EXPECT_EQ(answerOfDialog(), std::nullopt);
      clock.advance(std::chrono::milliseconds(400));
      settle();
    }
  }
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
}

}  // namespace
}  // namespace qor::test
