// The ZRL result form and the WTRL hand-off sheet, driven through their
// controls against the local backend's demo league.
#include "app/core/config/app_flags.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/features/zrl/views/wtrl_handoff_sheet.h"
#include "app/features/zrl/views/zrl_result_form.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The tests lean on the state of each round: this one has a stored result, kDraftRound has a draft
// line-up and is not registered, kRegistered is published and registered, and kAsked has no
// result.
const QString kRaced = QStringLiteral("70000000-0000-4000-8000-000000000002");
const QString kDraftRound = QStringLiteral("70000000-0000-4000-8000-000000000003");
const QString kRegistered = QStringLiteral("70000000-0000-4000-8000-000000000004");
const QString kAsked = QStringLiteral("70000000-0000-4000-8000-000000000005");
// The body of an injected 403. The sheets must show their own sentence about line-up staff, not
// this message.
const QByteArray kLineupRefusal = R"({"code":"42501","message":"only line-up staff","details":null,"hint":null})";

// Runs both sheets as coroutine tasks. A test opens a sheet, works its controls, waits for the
// dialog to close, and then runs the task to get the sheet's answer.
class ZrlSheetsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    // Starts from FakeBackendServiceTest, not ViewWindowTest, and TearDown ends with the same
    // class, so the two must change together.
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({900, 1000});
    // Copies and opened links go to fixture members, so nothing reaches the real clipboard or
    // browser. TearDown unhooks both before those members are destroyed.
    setClipboardForTesting(&memory);
    setUrlLauncherForTesting(&launcher);
    signInAs("manager@demo.qorvane.test");
  }
  void TearDown() override {
    backend.releaseStalled();
    closeWindow();
    // A test that stopped early still holds its task, which is run to its end once the window is
    // closed. An optional stays engaged after its value is moved out, so tests that run the task
    // themselves must also reset it, or a spent task would be run here.
    if (resultSheet) run(std::move(*resultSheet));
    if (handoffSheet) run(std::move(*handoffSheet));
    setUrlLauncherForTesting(nullptr);
    setClipboardForTesting(nullptr);
    AppFlags::debugOverrides().remove(AppFlag::zwiftFetcherLive);
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }

  std::optional<ZrlResult> storedResult(const QString& eventId) {
    return run(ZrlSeasonApi::instance().result(eventId), &clock);
  }
  ZrlBoard board() { return run(ZrlApi::instance().board(std::nullopt, 10), &clock); }
  ZrlRound roundOf(const ZrlBoard& b, const QString& eventId) {
    for (const ZrlRound& r : b.rounds)
      if (r.eventId == eventId) return r;
    // Not fatal: the test is marked failed but carries on with an empty round.
    ADD_FAILURE() << "no round " << eventId.toStdString();
    return {};
  }

  void openResultForm(const QString& eventId, std::optional<ZrlResult> existing) {
    // The task is kept before waiting, because it has to live as long as the form is open. An
    // existing result turns the heading into the "change" wording and fills in the fields; nullopt
    // gives an empty form.
    resultSheet.emplace(showZrlResultForm(window.get(), eventId, std::move(existing)));
    ASSERT_TRUE(waitFor([&] { return shown("zrl-result-form") != nullptr; }));
    settle();
  }
  void openHandoff(WtrlHandoff handoff) {
    handoffSheet.emplace(showWtrlHandoffSheet(window.get(), std::move(handoff)));
    ASSERT_TRUE(waitFor([&] { return shown("wtrl-handoff-sheet") != nullptr; }));
    settle();
  }
  QString field(const QString& key) const {
    auto* edit = shown<QLineEdit>(key);
    // A missing field gives a null string, which QString treats as equal to an empty one, so
    // compare with text that is not empty.
    return edit ? edit->text() : QString();
  }
  // Every way a user dismisses the open layer.
  void tryToDismiss() {
    // The top layer is looked up again for each way, since an earlier one may have closed it. The
    // same helper serves sheets that must stay open and sheets that must close.
    for (auto by : {QorModal::DismissBy::escape, QorModal::DismissBy::barrier, QorModal::DismissBy::back})
      if (QorModal* layer = topLayer()) layer->dismiss(by);
    // Gives a layer that accepted the dismissal time to finish closing.
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  void renderWidths(const QString& name) {
    const char* palette = QorColors::isDark() ? "dark" : "light";
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1000);
      settle();
      // The name carries the width and palette, for example zrl_result_form_600_dark, so the six
      // renders of a sheet stay apart.
      expectLayerFits(QStringLiteral("%1_%2_%3").arg(name).arg(width).arg(QLatin1StringView(palette)));
    }
  }

  // The outer optional says whether a sheet's task is held, the inner one what the sheet answered.
  // A dismissed hand-off sheet answers nullopt, and one that marked the round registered answers
  // true.
  std::optional<QCoro::Task<std::optional<ZrlResultFormState::Saved>>> resultSheet;
  std::optional<QCoro::Task<std::optional<bool>>> handoffSheet;
  MemoryClipboard memory;
  RecordingUrlLauncher launcher;
};

TEST_F(ZrlSheetsTest, TheResultFormChangesTheStoredResultAndClosesWithIt) {
  // Read from the backend, not written out here, so the prefilled position is compared with the
  // stored one.
  const std::optional<ZrlResult> before = storedResult(kRaced);
  ASSERT_TRUE(before) << "the demo's raced round has a result";
  openResultForm(kRaced, before);
  EXPECT_EQ(textOf("zrl-result-heading"), QStringLiteral("Change the team result"));
  EXPECT_EQ(field("zrl-result-position"), QString::number(before->teamPosition));
  EXPECT_EQ(textOf("zrl-result-podium-note"),
            QStringLiteral("A top-3 finish adds a podium medal to the team's trophy cabinet, shared by the round's "
                           "starters."));
  EXPECT_EQ(textOf("zrl-result-url-support"), QStringLiteral("The result page on wtrl.racing"));
  EXPECT_EQ(shown("zrl-result-error"), nullptr);

  type("zrl-result-position", QStringLiteral("2"));
  type("zrl-result-points", QStringLiteral("51.5"));
  type("zrl-result-url", QStringLiteral("https://www.wtrl.racing/zrl/results/19"));
  click("zrl-result-save");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  const std::optional<ZrlResultFormState::Saved> saved = run(std::move(*resultSheet));
  resultSheet.reset();
  ASSERT_TRUE(saved && saved->result);
  EXPECT_EQ(saved->result->teamPosition, 2);
  // Position 2 with 51.5 points gives "2nd · 51.5 pts", so the half point must survive the round
  // trip.
  EXPECT_EQ(saved->result->line(), QStringLiteral("2nd · 51.5 pts"));
  // A second read shows that the change was stored and not just handed back by the form.
  const std::optional<ZrlResult> after = storedResult(kRaced);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->teamPosition, 2);
  EXPECT_EQ(after->wtrlResultUrl, QStringLiteral("https://www.wtrl.racing/zrl/results/19"));
}

TEST_F(ZrlSheetsTest, TheResultFormRefusesBadInputAndServerRefusalsKeepingTheTypedValues) {
  openResultForm(kAsked, std::nullopt);
  EXPECT_EQ(textOf("zrl-result-heading"), QStringLiteral("Team result"));
  EXPECT_EQ(textOf("zrl-result-line"),
            QStringLiteral("Where the team finished. Riders' own results are not read from ZwiftPower automatically yet."));
  struct Case {
    QString position, points, url, error;
  };
  // An empty position and 61, one above the limit of 60, give the position message. The last case
  // has a valid 3, so the check gets as far as the points. That 3 stays in the field for the rest
  // of the test.
  const Case cases[] = {
      {QStringLiteral(""), QString(), QString(), QStringLiteral("The team's position is a number from 1 to 60")},
      {QStringLiteral("61"), QString(), QString(), QStringLiteral("The team's position is a number from 1 to 60")},
      {QStringLiteral("3"), QStringLiteral("lots"), QString(), QStringLiteral("The team's points are 0 to 9999")},
  };
  for (const Case& c : cases) {
    type("zrl-result-position", c.position);
    type("zrl-result-points", c.points);
    type("zrl-result-url", c.url);
    click("zrl-result-save");
    settle();
    EXPECT_EQ(textOf("zrl-result-error"), c.error) << c.position.toStdString();
    EXPECT_TRUE(enabled("zrl-result-save"));
  }
  const int before = rpcRequests("fn_save_zrl_result").size();
  EXPECT_EQ(before, 0) << "nothing invalid was sent";
  // The expected site's name appears only in the path, so the host itself must be checked. The
  // points are cleared next, leaving the link as the one bad value.
  type("zrl-result-url", QStringLiteral("https://evil.example/wtrl.racing"));
  type("zrl-result-points", QString());
  click("zrl-result-save");
  settle();
  EXPECT_FALSE(textOf("zrl-result-error").isEmpty()) << "a link off WTRL is refused";
  EXPECT_EQ(rpcRequests("fn_save_zrl_result").size(), 0);

  // With the link cleared the form is valid, so this save does reach the backend and meets the
  // single injected refusal. The form must then stay open with the 3 still in it and nothing
  // stored.
  type("zrl-result-url", QString());
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_save_zrl_result"), 403, kLineupRefusal, 1);
  click("zrl-result-save");
  ASSERT_TRUE(waitFor([&] { return enabled("zrl-result-save"); }));
  settle();
  EXPECT_EQ(textOf("zrl-result-error"), QStringLiteral("Only your team's line-up staff can do that"));
  EXPECT_EQ(field("zrl-result-position"), QStringLiteral("3"));
  EXPECT_FALSE(dialogClosed());
  EXPECT_FALSE(storedResult(kAsked));
}

TEST_F(ZrlSheetsTest, TheResultFormIsHeldWhileItSaves) {
  // Set before the form opens, as it decides the wording of the line under the heading. TearDown
  // removes it.
  AppFlags::debugOverrides()[AppFlag::zwiftFetcherLive] = true;
  openResultForm(kAsked, std::nullopt);
  EXPECT_EQ(textOf("zrl-result-line"),
            QStringLiteral("Where the team finished. Riders' own results come later, from the fetcher."));
  type("zrl-result-position", QStringLiteral("7"));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_save_zrl_result"));
  click("zrl-result-save");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_FALSE(enabled("zrl-result-save"));
  // Clicks the widget itself, past the fixture's click(). Qt ignores click() on a disabled button,
  // and the request count at the end confirms that one save was sent.
  shown<QAbstractButton>("zrl-result-save")->click();  // a disabled button sends nothing
  tryToDismiss();
  EXPECT_FALSE(dialogClosed()) << "held while the save runs";
  EXPECT_EQ(backend.stalledCount(), 1) << "one save only";
  // The stall is lifted before the held reply is let go, so later calls are answered normally.
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  const std::optional<ZrlResultFormState::Saved> saved = run(std::move(*resultSheet));
  resultSheet.reset();
  ASSERT_TRUE(saved && saved->result);
  EXPECT_EQ(saved->result->teamPosition, 7);
  EXPECT_EQ(rpcRequests("fn_save_zrl_result").size(), 1);
}

TEST_F(ZrlSheetsTest, TheHandoffOfARegisteredRoundShowsTheStepsCopiesAndOpensWtrl) {
  const ZrlBoard b = board();
  // The expected texts come from the same hand-off object the sheet is given, so the loop checks
  // how steps map to keys: step 4's title is wtrl-step-4-title.
  const WtrlHandoff handoff = WtrlHandoff::forRound(roundOf(b, kRegistered), b);
  openHandoff(handoff);
  EXPECT_EQ(textOf("wtrl-heading"), QStringLiteral("Finish on WTRL"));
  EXPECT_EQ(textOf("wtrl-intro"), QStringLiteral("Qorvane Dizuro does not register for you: do these on wtrl.racing."));
  for (const WtrlHandoffStep& step : handoff.steps()) {
    EXPECT_EQ(textOf(QStringLiteral("wtrl-step-%1-title").arg(step.number)), step.title);
    EXPECT_EQ(textOf(QStringLiteral("wtrl-step-%1-subtitle").arg(step.number)), step.subtitle);
  }
  EXPECT_EQ(textOf("wtrl-step-4-subtitle"), QStringLiteral("Open · Yellow · B2"));
  EXPECT_EQ(shown("wtrl-draft-note"), nullptr) << "the line-up is published";
  EXPECT_EQ(textOf("wtrl-registered"), QStringLiteral("Registered on WTRL ✓ by Mara Lind"));
  // A registered round shows who registered it in place of the button.
  EXPECT_EQ(shown("wtrl-mark-registered"), nullptr);

  click("wtrl-copy");
  settle();
  EXPECT_EQ(memory.text(), handoff.checklist);
  EXPECT_EQ(textOf("wtrl-note"), QStringLiteral("List copied"));

  click("wtrl-open");
  ASSERT_EQ(launcher.opened().size(), 1);
  EXPECT_EQ(launcher.opened().first(), QUrl(QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour-flyers")));
  launcher.setResult(false);
  // Emptied after the earlier copy, so the link found below can only come from the failed launch.
  memory.setText(QString());
  click("wtrl-open");
  settle();
  EXPECT_EQ(memory.text(), QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour-flyers"));
  EXPECT_EQ(textOf("wtrl-note"), QStringLiteral("Could not open the browser — the link is copied"));
  EXPECT_FALSE(dialogClosed());
}

TEST_F(ZrlSheetsTest, OnlyHttpsWtrlLinksLeaveTheApp) {
  WtrlHandoff handoff;
  // Pairs of the link given and the address opened. The https link on the right host passes
  // unchanged; plain http, a host that merely begins with the right name, a script and a local
  // file all fall back to the site's front page.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("https://www.wtrl.racing/zrl/teams/x"), QStringLiteral("https://www.wtrl.racing/zrl/teams/x")},
      {QStringLiteral("http://www.wtrl.racing/zrl"), QStringLiteral("https://www.wtrl.racing/")},
      {QStringLiteral("https://wtrl.racing.evil.example/"), QStringLiteral("https://www.wtrl.racing/")},
      {QStringLiteral("javascript:alert(1)"), QStringLiteral("https://www.wtrl.racing/")},
      {QStringLiteral("file:///etc/passwd"), QStringLiteral("https://www.wtrl.racing/")},
  };
  for (const auto& [link, opened] : cases) {
    handoff.link = link;
    EXPECT_EQ(wtrlOpenUrl(handoff), QUrl(opened)) << link.toStdString();
  }
}

TEST_F(ZrlSheetsTest, MarkingRegisteredIsHeldRefusedThenAnswersRegistered) {
  const ZrlBoard b = board();
  openHandoff(WtrlHandoff::forRound(roundOf(b, kDraftRound), b));
  EXPECT_FALSE(textOf("wtrl-draft-note").isEmpty()) << "the line-up is still a draft";
  EXPECT_EQ(shown("wtrl-registered"), nullptr);

  // Refused once, so the same button must work again for the second attempt below.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_mark_zrl_registered"), 403, kLineupRefusal, 1);
  click("wtrl-mark-registered");
  ASSERT_TRUE(waitFor([&] { return enabled("wtrl-mark-registered"); }));
  settle();
  EXPECT_EQ(textOf("wtrl-note"), QStringLiteral("Only your team's line-up staff can do that"));
  EXPECT_FALSE(dialogClosed());
  // Reads the board again, since `b` was taken before the click and could not show a change.
  EXPECT_FALSE(roundOf(board(), kDraftRound).wtrlRegistered);

  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_mark_zrl_registered"));
  click("wtrl-mark-registered");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_FALSE(enabled("wtrl-mark-registered"));
  tryToDismiss();
  EXPECT_FALSE(dialogClosed()) << "held while the mark runs";
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // The answer is true only after the backend accepts the mark; the refused attempt left the sheet
  // open without one.
  EXPECT_EQ(run(std::move(*handoffSheet)), std::optional<bool>(true));
  handoffSheet.reset();
  EXPECT_TRUE(roundOf(board(), kDraftRound).wtrlRegistered);
}

TEST_F(ZrlSheetsTest, AHandoffWithoutLineupOrRightsAndADismissedOneAnswerNothing) {
  // A round with no line-up and a default board, so the steps show their fallback texts and
  // neither the registered line nor the mark button appears.
  ZrlRound bare;
  bare.eventId = kAsked;
  bare.season = QStringLiteral("ZRL Season 18");
  ZrlBoard noRights;
  openHandoff(WtrlHandoff::forRound(bare, noRights));
  EXPECT_EQ(textOf("wtrl-step-2-subtitle"), QStringLiteral("No starters picked yet"));
  EXPECT_EQ(textOf("wtrl-step-3-subtitle"), QStringLiteral("None"));
  EXPECT_EQ(textOf("wtrl-step-4-subtitle"), QStringLiteral("Not set in Qorvane Dizuro"));
  EXPECT_EQ(shown("wtrl-mark-registered"), nullptr);
  EXPECT_EQ(shown("wtrl-registered"), nullptr);
  // The same dismissals that are refused during a save close the sheet here, because nothing is
  // running.
  tryToDismiss();
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  EXPECT_EQ(run(std::move(*handoffSheet)), std::nullopt);
  handoffSheet.reset();
}

// Views take their colours when they are built: each palette opens its own sheets.
TEST_F(ZrlSheetsTest, BothSheetsFitAtEveryWidthInBothPalettes) {
  // Read once for both palettes, as neither pass saves anything.
  const ZrlBoard b = board();
  const std::optional<ZrlResult> result = storedResult(kRaced);
  for (const bool dark : {true, false}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    openResultForm(kRaced, result);
    renderWidths(QStringLiteral("zrl_result_form"));
    tryToDismiss();
    ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
    // The task is finished and cleared before the next pass puts a new one in its place.
    run(std::move(*resultSheet));
    resultSheet.reset();
    // The draft round shows both the draft note and the mark button, which the registered round
    // lacks.
    openHandoff(WtrlHandoff::forRound(roundOf(b, kDraftRound), b));
    renderWidths(QStringLiteral("wtrl_handoff_sheet"));
    tryToDismiss();
    ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
    run(std::move(*handoffSheet));
    handoffSheet.reset();
  }
}

}  // namespace
}  // namespace qor::test
