// The seasons hold card and dialog as the demo league's admin uses them,
// against the local backend's hold procedure.
#include "app/features/season_admin/views/season_hold_dialog.h"
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/admin_reason.h"
#include "app/features/season_admin/season_admin_api.h"
#include "tests/app/features/view_window_fixture.h"

#include <QKeyEvent>
#include <QTest>

namespace qor::test {
namespace {

// The stall and fail calls take this full REST path, while rpcRequests takes the bare procedure
// name, so holdCalls spells the same procedure without the prefix. The two must stay in step.
const QString kHoldRpc = QStringLiteral("/rest/v1/rpc/fn_admin_set_seasons_on_hold");

// Places a bare SeasonHoldCard in a window, without the seasons tab around it. The card's toggle
// opens the dialog, the dialog calls the hold procedure, and the outcome is read from three sides:
// the backend's settings table, the recorded requests and the card's onChanged callback. Time
// moves with the fixture's clock, so a test has to advance it before it expects an animation to be
// over.
class SeasonHoldDialogTest : public ViewWindowTest {
 protected:
  // The cache and the settings service are shared by the whole process, so both are reset before
  // the admin signs in. If the seed fails, the fatal assertion ends SetUp and gtest skips the test
  // body, but TearDown still runs.
  void SetUp() override {
    ViewWindowTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    LeagueSettingsService::instance().resetForTesting();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    openWindow({900, 1000});
    pumpEvents();
    signInAs("admin@demo.qorvane.test");
  }
  void TearDown() override {
    // Stalled replies go out first, so requests still in flight can end while the window and the
    // cache exist.
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    LeagueSettingsService::instance().resetForTesting();
    // The cache is a member of this fixture and dies with it, so the shared pointer must be
    // cleared before that.
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }

  // Asks the backend's table and not LeagueSettingsService, which tells a change that was stored
  // from one that the app merely shows. With no "default" row the answer is false.
  bool heldInBackend() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("league_settings")))
      if (v.toObject().value("id").toString() == u"default") return v.toObject().value("seasons_on_hold").toBool();
    return false;
  }
  // Writes the table directly, so it leaves no entry in holdCalls. Other columns of the "default"
  // row are kept; if the row is missing, one with just the id and the flag is added. Call it
  // before opening the dialog.
  void setHeldInBackend(bool on) {
    QJsonArray rows = backend.table(QStringLiteral("league_settings"));
    bool found = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (row.value("id").toString() != u"default") continue;
      row.insert("seasons_on_hold", on);
      // The row is a copy of the array's element, so the edit is lost unless it is put back.
      rows[i] = row;
      found = true;
    }
    if (!found) rows.append(QJsonObject{{"id", "default"}, {"seasons_on_hold", on}});
    backend.setTable(QStringLiteral("league_settings"), rows);
  }
  // The card as the tab shows it; `reloads` counts its onChanged runs and
  // `holdSeenOnReload` keeps the hold the settings held at the last one.
  SeasonHoldCard* placeCard(std::optional<bool> onHold) {
    // The callback writes to the fixture and not to the card, because it may run after the dialog
    // has gone. It reads the settings at the very moment of the call; a read later in the test
    // would hide a tab reload that ran before the settings were fresh.
    return place(new SeasonHoldCard(onHold, [this] {
      ++reloads;
      holdSeenOnReload = LeagueSettingsService::instance().settings().value().seasonsOnHold;
    }));
  }
  // dialog() is the modal layer and the SeasonHoldDialog sits inside it. The result is null while
  // nothing is open, so waits can poll it.
  SeasonHoldDialog* holdDialog() const {
    return dialog() ? dialog()->findChild<SeasonHoldDialog*>(QStringLiteral("seasons-hold-dialog")) : nullptr;
  }
  // The card believes the argument and does not ask the backend, so a test that lifts the hold
  // also calls setHeldInBackend(true) first.
  void openFromCard(std::optional<bool> onHold) {
    placeCard(onHold);
    click("seasons-hold-toggle");
    ASSERT_TRUE(waitFor([&] { return holdDialog() != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));  // past the way in
    settle();
  }
  void typeReason(const QString& text) {
    auto* field = shown<QPlainTextEdit>(QStringLiteral("admin-reason-field"));
    ASSERT_NE(field, nullptr);
    // Replaces the whole text, so a second call does not append to the first.
    field->setPlainText(text);
    settle();
  }
  // Splits the calls by p_dry_run: true gives the trial runs that count overdue stages, false the
  // real changes. A call without that argument counts as a real change.
  QList<QJsonObject> holdCalls(bool dryRun) const {
    QList<QJsonObject> out;
    for (const FakeRequest& r : rpcRequests(QStringLiteral("fn_admin_set_seasons_on_hold"))) {
      const QJsonObject args = r.json().toObject();
      if (args.value("p_dry_run").toBool() == dryRun) out << args;
    }
    return out;
  }
  // The key goes straight to the modal layer, so the result does not hang on which field has the
  // focus.
  void pressEscape() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog(), &press);
    settle();
  }

  LeagueCache cache;
  int reloads = 0;
  std::optional<bool> holdSeenOnReload;
};

// The hold has three states, and unknown is not the same as running: with no known state there is
// nothing to reverse, so the toggle must be absent.
TEST_F(SeasonHoldDialogTest, TheCardTellsTheHoldAndOffersOnlyAKnownChange) {
  const bool wasDark = QorColors::active().isDark();
  struct Case {
    std::optional<bool> onHold;
    const char* title;
    const char* text;
    const char* button;  // nullptr: no action
  };
  const Case cases[] = {
      {true, "Seasons are paused",
       "No season can start, stages do not move on and nothing is scored. Riders see \"Season paused\".",
       "Resume seasons\u2026"},
      {false, "Seasons are running", "Stages open, go live and are scored on their dates.", "Pause seasons\u2026"},
      {std::nullopt, "Seasons hold: unknown", "The hold could not be read. Pull to refresh or try again later.",
       nullptr},
  };
  for (const Case& c : cases) {
    auto* card = placeCard(c.onHold);
    settle();
    SCOPED_TRACE(c.title);
    EXPECT_EQ(textOf("seasons-hold-state"), QString::fromUtf8(c.title));
    EXPECT_EQ(textOf("seasons-hold-text"), QString::fromUtf8(c.text));
    auto* toggle = shown<QAbstractButton>("seasons-hold-toggle");
    if (c.button) {
      ASSERT_NE(toggle, nullptr);
      EXPECT_EQ(toggle->text(), QString::fromUtf8(c.button));
      EXPECT_GE(toggle->width(), 44);
      EXPECT_GE(toggle->height(), 44);
    } else {
      EXPECT_EQ(toggle, nullptr);
    }
    // Three states in two palettes make six pictures, named like season_hold_card_unknown_dark.
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      grabAsShown(QStringLiteral("season_hold_card_%1_%2")
                      .arg(!c.onHold   ? "unknown"
                           : *c.onHold ? "paused"
                                       : "running")
                      .arg(palette->isDark() ? "dark" : "light"));
    }
    // The next round looks its controls up by the same names, so the old card has to go first.
    delete card;
  }
  // The active palette is shared by the process, so the one found at the start is put back for
  // later tests.
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
}

TEST_F(SeasonHoldDialogTest, PausingNeedsAReasonAndNoTrialRunThenReloadsSettingsBeforeTheTab) {
  ASSERT_FALSE(heldInBackend());
  openFromCard(false);
  EXPECT_EQ(textOf("seasons-hold-title"), QStringLiteral("Pause every season?"));
  EXPECT_FALSE(shown("seasons-hold-overdue"));
  EXPECT_TRUE(holdCalls(true).isEmpty());  // pausing counts nothing
  EXPECT_TRUE(shown<QPlainTextEdit>("admin-reason-field")->hasFocus());
  EXPECT_FALSE(enabled("admin-reason-confirm"));
  typeReason("   \n  ");
  EXPECT_FALSE(enabled("admin-reason-confirm"));  // blank reasons are refused
  // The outer spaces are there to be trimmed: the request below must carry "calendar rework".
  typeReason("  calendar rework  ");
  ASSERT_TRUE(enabled("admin-reason-confirm"));
  click("admin-reason-confirm");
  ASSERT_TRUE(waitFor([&] { return dialogClosed() && reloads == 1; }));

  const QList<QJsonObject> sent = holdCalls(false);
  ASSERT_EQ(sent.size(), 1);
  EXPECT_TRUE(sent[0].value("p_on").toBool());
  EXPECT_EQ(sent[0].value("p_reason").toString(), QStringLiteral("calendar rework"));
  EXPECT_TRUE(heldInBackend());
  EXPECT_EQ(holdSeenOnReload, std::optional<bool>(true));  // the settings came first
  settle();
  // The wait above ends at the first reload; after settling, a second one would show here.
  EXPECT_EQ(reloads, 1);
}

TEST_F(SeasonHoldDialogTest, LiftingCountsOverdueStagesFirstAndOffersTheChangeOnlyOnceCounted) {
  setHeldInBackend(true);
  // Set before the dialog opens, because the dialog sends its trial run on opening. Holding that
  // one reply back keeps the "Checking" state in view.
  backend.stallReplies(kHoldRpc, 1);
  openFromCard(true);
  EXPECT_EQ(textOf("seasons-hold-title"), QStringLiteral("Resume the seasons?"));
  EXPECT_EQ(textOf("seasons-hold-overdue"), QStringLiteral("Checking for stages whose race date has passed\u2026"));
  typeReason("dates shifted");
  EXPECT_FALSE(enabled("admin-reason-confirm"));  // not before the count is in
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return holdDialog()->overdue().has_value(); }));
  settle();
  const QList<QJsonObject> trial = holdCalls(true);
  ASSERT_EQ(trial.size(), 1);
  EXPECT_FALSE(trial[0].value("p_on").toBool());
  // The trial run carries its own fixed reason and not the "dates shifted" typed into the field.
  EXPECT_EQ(trial[0].value("p_reason").toString(), QStringLiteral("preview"));
  EXPECT_TRUE(heldInBackend());  // a trial run changes nothing
  // The count the backend gave, in the dialog's words.
  const int overdue = await(SeasonAdminService().setSeasonsOnHold(false, "check", true)).overdueStages;
  // The expected number is asked from the same procedure and not written down, so the check does
  // not depend on the dates in the seed.
  EXPECT_EQ(holdDialog()->overdue(), std::optional<int>(overdue));
  EXPECT_EQ(textOf("seasons-hold-overdue"), seasonHoldOverdueText(overdue));
  ASSERT_TRUE(enabled("admin-reason-confirm"));
  click("admin-reason-confirm");
  ASSERT_TRUE(waitFor([&] { return dialogClosed() && reloads == 1; }));
  EXPECT_FALSE(heldInBackend());
  EXPECT_EQ(holdSeenOnReload, std::optional<bool>(false));
  EXPECT_EQ(holdCalls(true).size(), 2);  // the dialog's one trial run and the test's
}

// Zero, one and several each need their own wording: zero promises no tick, 1 takes "it" and 3
// takes "them". The 72 hours run from the race, so a race on Saturday at noon is closed on Tuesday
// at noon if no results came.
TEST_F(SeasonHoldDialogTest, TheOverdueLineCountsInWords) {
  EXPECT_EQ(seasonHoldOverdueText(0), QStringLiteral("No stage of a season in play has a passed race date."));
  EXPECT_EQ(seasonHoldOverdueText(1),
            QStringLiteral("1 stage has a passed race date: the next stage tick scores it if results are in, and "
                           "otherwise closes it with no results 72 hours after the race."));
  EXPECT_EQ(seasonHoldOverdueText(3),
            QStringLiteral("3 stages have a passed race date: the next stage tick scores them if results are in, and "
                           "otherwise closes them with no results 72 hours after the race."));
}

TEST_F(SeasonHoldDialogTest, WhileTheChangeRunsTheDialogIsHeldAndItsActionsDisabled) {
  openFromCard(false);
  typeReason("maintenance");
  // Pausing sends no trial run, so the single stalled reply is that of the change itself.
  backend.stallReplies(kHoldRpc, 1);
  click("admin-reason-confirm");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(holdDialog()->isBusy());
  EXPECT_FALSE(enabled("seasons-hold-cancel"));
  EXPECT_FALSE(enabled("admin-reason-confirm"));
  typeReason("maintenance again");  // an edit does not re-enable the confirm
  EXPECT_FALSE(enabled("admin-reason-confirm"));
  EXPECT_TRUE(dialog()->isHeld());
  pressEscape();
  // A point in the layer's corner, outside the dialog's panel, where a click lands on the scrim.
  QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(2, 2));
  settle();
  ASSERT_NE(holdDialog(), nullptr);  // neither Escape nor the scrim let go of it
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return dialogClosed() && reloads == 1; }));
  EXPECT_TRUE(heldInBackend());
  // The edit, the Escape and the click on the scrim sent no second change.
  EXPECT_EQ(holdCalls(false).size(), 1);
}

TEST_F(SeasonHoldDialogTest, AChangeThatLandsAfterTheDialogWentStillReloadsOnce) {
  openFromCard(false);
  typeReason("maintenance");
  backend.stallReplies(kHoldRpc, 1);
  click("admin-reason-confirm");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // Unlike Escape or the scrim, close() takes the layer down although the change is still running.
  // The reload must therefore not depend on the dialog being alive when the reply comes.
  dialog()->close();  // the window takes the layer down
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  EXPECT_EQ(reloads, 0);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return reloads == 1; }));
  EXPECT_EQ(holdSeenOnReload, std::optional<bool>(true));
  // Leaves time for a late second reload, which the wait above would not have seen.
  clock.advance(std::chrono::seconds(2));
  settle();
  EXPECT_EQ(reloads, 1);
}

TEST_F(SeasonHoldDialogTest, AFailedChangeStaysOpenWithTheFriendlyErrorAndCanBeSentAgain) {
  openFromCard(false);
  typeReason("maintenance");
  // The final 1 limits the failure to one call, so the second attempt reaches the real procedure.
  // P0001 is PostgreSQL's code for an error raised by a procedure, and its message is shown word
  // for word.
  backend.failWith(kHoldRpc, 400, R"({"code":"P0001","message":"Seasons are locked for the audit"})", 1);
  click("admin-reason-confirm");
  ASSERT_TRUE(waitFor([&] { return holdDialog() && holdDialog()->error().has_value(); }));
  settle();
  EXPECT_EQ(textOf("seasons-hold-error"), QStringLiteral("Seasons are locked for the audit"));
  EXPECT_FALSE(holdDialog()->isBusy());
  EXPECT_FALSE(dialog()->isHeld());
  // The reason survives the failure, so the second click can send it again without any typing.
  EXPECT_EQ(shown<QPlainTextEdit>("admin-reason-field")->toPlainText(), QStringLiteral("maintenance"));
  EXPECT_TRUE(enabled("seasons-hold-cancel"));
  EXPECT_FALSE(heldInBackend());
  EXPECT_EQ(reloads, 0);
  // Trying again clears the error and goes through.
  click("admin-reason-confirm");
  ASSERT_TRUE(waitFor([&] { return dialogClosed() && reloads == 1; }));
  EXPECT_TRUE(heldInBackend());
}

TEST_F(SeasonHoldDialogTest, AFailedTrialRunKeepsTheHoldFromBeingLifted) {
  setHeldInBackend(true);
  // Has to be in place before the dialog opens, since the call meant to fail is the trial run sent
  // on opening.
  backend.failWith(kHoldRpc, 400, R"({"code":"P0001","message":"The calendar could not be read"})", 1);
  openFromCard(true);
  ASSERT_TRUE(waitFor([&] { return holdDialog()->error().has_value(); }));
  settle();
  EXPECT_EQ(textOf("seasons-hold-error"), QStringLiteral("The calendar could not be read"));
  EXPECT_EQ(textOf("seasons-hold-overdue"), QStringLiteral("Checking for stages whose race date has passed\u2026"));
  typeReason("dates shifted");
  // The reason is valid, yet the confirm stays off because no count has come in.
  EXPECT_FALSE(enabled("admin-reason-confirm"));
  // Cancelling answers false and leaves the tab alone.
  click("seasons-hold-cancel");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(reloads, 0);
  EXPECT_TRUE(heldInBackend());
  EXPECT_TRUE(holdCalls(false).isEmpty());
}

// The counterpart of the held dialog above: with no change running, Escape closes it and the typed
// reason is dropped.
TEST_F(SeasonHoldDialogTest, DismissingTheDialogChangesNothing) {
  openFromCard(false);
  typeReason("maintenance");
  pressEscape();
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(reloads, 0);
  EXPECT_FALSE(heldInBackend());
  EXPECT_TRUE(holdCalls(false).isEmpty());
}

// Two palettes, three widths and two dialogs make twelve layouts. No change is confirmed in any of
// them, so the backend stays on hold throughout.
TEST_F(SeasonHoldDialogTest, TheDialogsFitEveryWidthInBothPalettes) {
  setHeldInBackend(true);
  const bool wasDark = QorColors::active().isDark();
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    QorColors::activate(*palette);
    for (const int width : {600, 900, 1400}) {
      for (const bool pause : {true, false}) {
        window->resize(width, 900);
        settle();
        openFromCard(!pause);
        // The resume dialog is measured with its final overdue line, not with the shorter-lived
        // checking text.
        if (!pause) {
          ASSERT_TRUE(waitFor([&] { return holdDialog()->overdue().has_value(); }));
        }
        typeReason("support ticket #42: owner asked");
        expectLayerFits(QStringLiteral("season_hold_%1_%2_%3")
                            .arg(pause ? "pause" : "resume")
                            .arg(width)
                            .arg(palette->isDark() ? "dark" : "light"));
        dialog()->close();
        clock.advance(std::chrono::milliseconds(400));
        ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
        // Each round places a new card, so the old one is removed or the next click could find the
        // wrong toggle. findChildren returns its own list, which makes deleting inside the loop
        // fine.
        for (QWidget* card : window->findChildren<SeasonHoldCard*>()) delete card;
        settle();
      }
    }
  }
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
}

}  // namespace
}  // namespace qor::test
