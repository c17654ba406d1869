// The season move confirmation as the demo league's admin uses it: the
// dialog hands the choice to a run that calls the local backend.
#include "app/features/season_admin/views/season_transition_dialog.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/admin_reason.h"
#include "app/features/season_admin/season_admin_api.h"
#include "tests/app/features/view_window_fixture.h"

#include <QProgressBar>
#include <QTest>

namespace qor::test {
namespace {

// Exercises the season move confirmation at three depths: the functions that word it, the dialog
// on screen, and the request that reaches the fake backend. A test opens the dialog, which leaves
// a pending task in shownTask, works it through widget keys, and collects the result with
// answer(). Confirming calls the run callback, which goes through SeasonAdminService; a successful
// answer reaches the applied callback and, while the dialog is still open, the task's result too.
// Time comes from the fixture's clock, so tests move it on after a dialog opens or closes.
const QString kSeason4 = QStringLiteral("10000000-0000-4000-8000-000000000002");  // active, 4 stages open (Stage 7 called off)
// stallReplies takes this full path, while rpcRequests is asked with the bare function name at its
// end.
const QString kTransitionRpc = QStringLiteral("/rest/v1/rpc/transition_season");

class SeasonTransitionDialogTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The cache is a member of the fixture, so the shared instance points at it only for one test;
    // TearDown sets it back to null before the member is destroyed.
    LeagueCache::setInstanceForTesting(&cache);
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    // A fatal failure here leaves SetUp early and the test body is skipped, but TearDown still
    // runs, with shownTask empty and anchor null.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    openWindow({900, 1000});
    pumpEvents();
    signInAs("admin@demo.qorvane.test");
    anchor = place(new QWidget);
  }
  void TearDown() override {
    // Replies still held back go out first, so a waiting run can finish while the window and the
    // lists its callbacks write to exist.
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    // A test that stopped at a failed assertion can leave its dialog's task unfinished. It is run
    // to its end here; after answer() the optional is empty and this does nothing.
    if (shownTask) run(std::move(*shownTask), &clock);
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }

  // Opens the dialog completing season 4 with the given open stages; the run
  // calls the backend as the tab's does.
  void openCompletion(QList<UnfinishedStage> unfinished) {
    SeasonTransitionDialog::Run onRun = [this](bool force, std::optional<QString> reason) {
      ++runs;
      return service.transition(kSeason4, QStringLiteral("completed"), std::move(reason), force);
    };
    SeasonTransitionDialog::Applied onApplied = [this](const QJsonObject& answer) { applied << answer; };
    // The title gets the readable name, while the run above uses the id. The task is kept rather
    // than awaited, because the test has to click in the dialog while it is pending.
    shownTask = SeasonTransitionDialog::show(anchor, seasonTransitionEffects("active", "Season 4", "completed"),
                                             std::move(onRun), std::move(unfinished), std::move(onApplied));
    ASSERT_TRUE(waitFor([&] { return transitionDialog() != nullptr; }));
    // waitFor returns as soon as the dialog exists; the 400 ms let whatever its opening times by
    // the clock pass before a test clicks.
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  SeasonTransitionDialog* transitionDialog() const {
    // Null is an ordinary result here: waitFor polls this until the dialog is there, so callers
    // that use the pointer directly must first know it is open.
    return dialog() ? dialog()->findChild<SeasonTransitionDialog*>(QStringLiteral("season-transition-dialog"))
                    : nullptr;
  }
  // Reads the backend's own table instead of the service or the cache, so it shows what was really
  // stored. A missing season gives an empty string.
  QString seasonStatus() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("seasons")))
      if (v.toObject().value("id").toString() == kSeason4) return v.toObject().value("status").toString();
    return {};
  }
  void typeReason(const QString& text) {
    auto* field = shown<QPlainTextEdit>(QStringLiteral("admin-reason-field"));
    ASSERT_NE(field, nullptr);
    // Replaces the whole text, so a second call does not add to the first.
    field->setPlainText(text);
    settle();
  }
  // Runs the pending task to its end and hands over its result. No task and a cancelled dialog
  // both give nullopt. The reset matters: a moved-from task would still count as present in the
  // optional, and TearDown would run it again.
  std::optional<QJsonObject> answer() {
    if (!shownTask) return std::nullopt;
    std::optional<QJsonObject> got = run(std::move(*shownTask), &clock);
    shownTask.reset();
    return got;
  }

  LeagueCache cache;
  SeasonAdminService service;
  QWidget* anchor = nullptr;
  std::optional<QCoro::Task<std::optional<QJsonObject>>> shownTask;
  // Counts calls of the run callback, while applied collects successful answers. A refusal by the
  // backend therefore leaves runs at 1 and applied empty.
  int runs = 0;
  QList<QJsonObject> applied;
};

TEST_F(SeasonTransitionDialogTest, EveryMoveSaysWhatItDoesAndWhoIsTold) {
  struct Case {
    const char* from;
    const char* to;
    const char* title;
    const char* confirm;
    int lines;
    const char* riders;  // the start of the riders note
    bool destructive;
  };
  // The wording depends on both ends of the move: going to active reads as resuming, closing the
  // window or starting, depending on where it begins. The last row has a status without wording of
  // its own, which falls back to "Move S to ...", with underscores as spaces and no effect lines.
  const Case cases[] = {
      {"registration", "pre_season", "Open pre-season for S?", "Open pre-season", 2, "One post in", false},
      {"paused", "active", "Resume S?", "Resume", 2, "Race Mail and Discord", false},
      {"transfer_window", "active", "Close the transfer window of S?", "Close the window", 1, "One post in", false},
      {"registration", "active", "Start S?", "Start the season", 3, "One post in", false},
      {"pre_season", "active", "Start S?", "Start the season", 2, "One post in", false},
      {"active", "transfer_window", "Open the transfer window of S?", "Open the window", 1, "One post in", false},
      {"active", "paused", "Pause S?", "Pause", 2, "Nobody is notified.", false},
      {"transfer_window", "paused", "Pause S?", "Pause", 3, "One post in", false},
      {"pre_season", "registration", "Move S back to registration?", "Back to registration", 1, "Nobody", false},
      {"active", "completed", "Complete S?", "Complete the season", 4, "The owner and riders", true},
      {"completed", "archived_for_good", "Move S to archived for good?", "Move", 0, "Nobody is notified.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    const SeasonTransitionEffects e = seasonTransitionEffects(c.from, "S", c.to);
    EXPECT_EQ(e.title, QString::fromUtf8(c.title));
    EXPECT_EQ(e.confirmLabel, QString::fromUtf8(c.confirm));
    EXPECT_EQ(e.effectLines.size(), c.lines);
    EXPECT_TRUE(e.ridersNote.startsWith(QString::fromUtf8(c.riders))) << e.ridersNote.toStdString();
    EXPECT_EQ(e.destructive, c.destructive);
  }
  // Pausing gives two lines from active but three from transfer_window; the closing of the window
  // comes last.
  EXPECT_EQ(seasonTransitionEffects("transfer_window", "S", "paused").effectLines.last(),
            "The transfer window closes.");
  EXPECT_TRUE(seasonTransitionEffects("registration", "S", "active")
                  .effectLines.first()
                  .startsWith("The season must be ready"));
  EXPECT_EQ(seasonTransitionEffects("active", "S", "completed").effectLines.last(), "This cannot be undone.");
}

TEST_F(SeasonTransitionDialogTest, TheSummaryReadsTheAnswer) {
  // The rows cover what an answer may leave out. Without a season the summary starts with
  // "Season", and without old_status the place before the arrow stays empty, which explains the
  // two spaces in the last row. The count decides between "1 unfinished stage" and "3 unfinished
  // stages".
  const struct {
    QJsonObject answer;
    const char* summary;
  } cases[] = {
      {QJsonObject{{"season", "Season 5"}, {"old_status", "pre_season"}, {"new_status", "active"}},
       "Season 5: pre season \u2192 active"},
      {QJsonObject{{"old_status", "active"}, {"new_status", "active"}, {"note", "no change"}},
       "Season: active \u2192 active (no change)"},
      {QJsonObject{{"season", "S4"},
                   {"old_status", "active"},
                   {"new_status", "completed"},
                   {"forced", true},
                   {"unfinished_stages", 1},
                   {"movement_proposed", 1}},
       "S4: active \u2192 completed \u2014 forced: 1 unfinished stage left unraced (logged) \u2014 promotion / "
       "relegation proposal saved (1 teams) \u2014 apply or skip it before archiving"},
      {QJsonObject{{"season", "S4"},
                   {"old_status", "active"},
                   {"new_status", "completed"},
                   {"forced", true},
                   {"unfinished_stages", 3}},
       "S4: active \u2192 completed \u2014 forced: 3 unfinished stages left unraced (logged)"},
      {QJsonObject{{"season", "S4"}, {"new_status", "completed"}}, "S4:  \u2192 completed"},
  };
  for (const auto& c : cases) EXPECT_EQ(transitionResultSummary(c.answer), QString::fromUtf8(c.summary));
}

TEST_F(SeasonTransitionDialogTest, ForcingACompletionNeedsAReasonAndSendsItTrimmed) {
  // The stages are read from the seeded backend, so the completion really is blocked there and
  // must be forced to go through.
  const QList<UnfinishedStage> open = await(service.unfinishedStages(kSeason4));
  ASSERT_EQ(open.size(), 4);
  openCompletion(open);
  EXPECT_TRUE(transitionDialog()->forcing());
  EXPECT_EQ(textOf("season-transition-count"), QStringLiteral("4 unfinished stages"));
  EXPECT_EQ(textOf("season-transition-stage-0"), open[0].label());
  // With open stages the dialog has no plain confirm button; the button of the reason form takes
  // its place.
  EXPECT_FALSE(shown("season-transition-confirm"));
  EXPECT_EQ(shown<QAbstractButton>("admin-reason-confirm")->text(), QStringLiteral("Force complete"));
  EXPECT_FALSE(enabled("admin-reason-confirm"));
  // Spaces and a tab count as no reason, so the button stays off.
  typeReason("  \t ");
  EXPECT_FALSE(enabled("admin-reason-confirm"));
  typeReason("  stages 5-10 were rained off  ");
  click("admin-reason-confirm");
  const std::optional<QJsonObject> got = answer();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->value("status").toString(), QStringLiteral("completed"));
  EXPECT_EQ(seasonStatus(), QStringLiteral("completed"));
  // The stored status cannot show how the reason was sent, so the request body is checked: the
  // outer spaces are gone, the inner ones kept.
  const QJsonObject sent = rpcRequests("transition_season").last().json().toObject();
  EXPECT_TRUE(sent.value("p_force").toBool());
  EXPECT_EQ(sent.value("p_reason").toString(), QStringLiteral("stages 5-10 were rained off"));
  EXPECT_EQ(applied.size(), 1);
  EXPECT_TRUE(dialogClosed());
}

TEST_F(SeasonTransitionDialogTest, TheDialogTakesTheStagesItIsGivenAndShowsARefusalInside) {
  // No open stages given: the plain confirm, and the backend's refusal stays in the dialog.
  openCompletion({});
  // The backend still has four open stages, but the dialog goes by the empty list it was given and
  // shows its plain form.
  EXPECT_FALSE(shown("season-transition-unfinished"));
  EXPECT_FALSE(shown("admin-reason-field"));
  auto* confirm = shown<QAbstractButton>("season-transition-confirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->text(), QStringLiteral("Complete the season"));
  EXPECT_EQ(qorButtonTone(confirm), QorButtonTone::danger);
  click("season-transition-confirm");
  // Waits for the error text and not for answer(): a refusal keeps the dialog open, so its task is
  // still pending.
  ASSERT_TRUE(waitFor([&] { return transitionDialog() && transitionDialog()->errorText().has_value(); }));
  settle();
  EXPECT_EQ(textOf("season-transition-error"),
            QStringLiteral("4 stages are not finished: force the completion with a reason"));
  // After the refusal the dialog must be usable again, for another try or for cancelling.
  EXPECT_FALSE(transitionDialog()->isBusy());
  EXPECT_TRUE(enabled("season-transition-confirm"));
  EXPECT_TRUE(enabled("season-transition-cancel"));
  EXPECT_EQ(seasonStatus(), QStringLiteral("active"));
  EXPECT_FALSE(rpcRequests("transition_season").last().json().toObject().value("p_force").toBool());
  EXPECT_TRUE(applied.isEmpty());
  click("season-transition-cancel");
  EXPECT_EQ(answer(), std::nullopt);
  EXPECT_EQ(runs, 1);
}

TEST_F(SeasonTransitionDialogTest, APlainMoveShowsItsEffectsAndRunsWithoutForce) {
  const QString season5 = QStringLiteral("10000000-0000-4000-8000-000000000005");  // in pre-season
  const SeasonTransitionEffects effects = seasonTransitionEffects("pre_season", "Season 5", "registration");
  // openCompletion is tied to completing season 4, so this move brings its own callbacks. The id
  // is captured by copy because the callback is moved into the dialog.
  SeasonTransitionDialog::Run onRun = [this, season5](bool force, std::optional<QString> reason) {
    ++runs;
    return service.transition(season5, QStringLiteral("registration"), std::move(reason), force);
  };
  SeasonTransitionDialog::Applied onApplied = [this](const QJsonObject& answer) { applied << answer; };
  shownTask = SeasonTransitionDialog::show(anchor, effects, std::move(onRun), {}, std::move(onApplied));
  ASSERT_TRUE(waitFor([&] { return transitionDialog() != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  QStringList texts;
  // The title and effect lines are found by their text. Hidden widgets are skipped, so text that
  // is not on screen cannot satisfy the checks.
  for (QWidget* w : transitionDialog()->findChildren<QWidget*>())
    if (w->isVisible()) texts << textOfView(w);
  EXPECT_TRUE(texts.contains(QStringLiteral("Move Season 5 back to registration?")));
  EXPECT_TRUE(texts.contains(effects.effectLines.first()));
  EXPECT_EQ(textOf("season-transition-riders"), QStringLiteral("Nobody is notified."));
  EXPECT_FALSE(shown("admin-reason-field"));
  auto* confirm = shown<QAbstractButton>("season-transition-confirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->text(), QStringLiteral("Back to registration"));
  EXPECT_EQ(qorButtonTone(confirm), QorButtonTone::accent);
  click("season-transition-confirm");
  const std::optional<QJsonObject> got = answer();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->value("status").toString(), QStringLiteral("registration"));
  const QJsonObject sent = rpcRequests("transition_season").last().json().toObject();
  EXPECT_FALSE(sent.value("p_force").toBool());
  // Accepts a request without p_reason or with a null one; any string, even an empty one, fails.
  EXPECT_FALSE(sent.contains("p_reason") && sent.value("p_reason").isString());
  EXPECT_EQ(applied.size(), 1);
  EXPECT_EQ(runs, 1);
}

TEST_F(SeasonTransitionDialogTest, TheStagesBoxCountsAndListsAtMostTen) {
  // One stage checks the singular, and twelve go past the limit of ten: rows 0 to 9 are listed and
  // "2 more" stands for the rest.
  for (const int n : {1, 12}) {
    QList<UnfinishedStage> open;
    for (int i = 1; i <= n; ++i) open << UnfinishedStage{i, QStringLiteral("Stage %1").arg(i), "upcoming"};
    openCompletion(open);
    SCOPED_TRACE(n);
    EXPECT_EQ(textOf("season-transition-count"),
              n == 1 ? QStringLiteral("1 unfinished stage") : QStringLiteral("12 unfinished stages"));
    EXPECT_EQ(textOf("season-transition-more"), n == 1 ? QString() : QStringLiteral("\u2026 and 2 more"));
    // The last row expected is 0 for one stage and 9 for twelve; row 10 must be missing in both.
    EXPECT_NE(shown("season-transition-stage-" + QString::number(std::min(n, 10) - 1)), nullptr);
    EXPECT_EQ(shown("season-transition-stage-10"), nullptr);
    click("season-transition-cancel");
    EXPECT_EQ(answer(), std::nullopt);
    // The closed dialog has to be gone before the next round, since openCompletion would otherwise
    // find the old one and stop waiting at once.
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  EXPECT_EQ(runs, 0);
}

TEST_F(SeasonTransitionDialogTest, WhileTheMoveRunsTheDialogIsHeldAndALateAnswerIsAppliedOnce) {
  openCompletion(await(service.unfinishedStages(kSeason4)));
  typeReason("rained off");
  // Has to be set before the click. The request still reaches the backend; only its reply is held,
  // which keeps the dialog busy for as long as the test needs.
  backend.stallReplies(kTransitionRpc, 1);
  click("admin-reason-confirm");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(transitionDialog()->isBusy());
  EXPECT_FALSE(enabled("season-transition-cancel"));
  EXPECT_FALSE(enabled("admin-reason-confirm"));
  EXPECT_NE(shown<QProgressBar>("season-transition-progress"), nullptr);
  EXPECT_TRUE(dialog()->isHeld());
  // A click near the layer's corner must not dismiss the dialog while it is held.
  QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(2, 2));
  settle();
  ASSERT_NE(transitionDialog(), nullptr);
  // The window takes the layer down before the answer is in.
  dialog()->close();
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // Closing ends the task without a result although the call is still out. Its answer arrives only
  // through the applied callback, which therefore has to work after the dialog has gone.
  EXPECT_EQ(answer(), std::nullopt);
  EXPECT_TRUE(applied.isEmpty());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return applied.size() == 1; }));
  EXPECT_EQ(applied[0].value("status").toString(), QStringLiteral("completed"));
  // Two more seconds give a second delivery the chance to show up.
  clock.advance(std::chrono::seconds(2));
  settle();
  EXPECT_EQ(applied.size(), 1);
  EXPECT_EQ(runs, 1);
}

TEST_F(SeasonTransitionDialogTest, TheDialogsFitEveryWidthInBothPalettes) {
  QList<UnfinishedStage> open;
  for (int i = 1; i <= 12; ++i) open << UnfinishedStage{i, QStringLiteral("Stage %1").arg(i), "upcoming"};
  const bool wasDark = QorColors::active().isDark();
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    // Palette and width are set before the dialog opens, so each of the six combinations gets a
    // newly built one.
    QorColors::activate(*palette);
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 900);
      settle();
      openCompletion(open);
      typeReason("support ticket #42: owner asked");
      expectLayerFits(
          QStringLiteral("season_transition_force_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
      click("season-transition-cancel");
      EXPECT_EQ(answer(), std::nullopt);
      clock.advance(std::chrono::milliseconds(400));
      settle();
    }
  }
  // The active palette is shared beyond this test, so the one found at the start is put back.
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
}

}  // namespace
}  // namespace qor::test
