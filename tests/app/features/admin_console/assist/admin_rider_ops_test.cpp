// Erasing and merging rider accounts from the user sheet, end to end over
// the demo league: the reason, the dry run, the preview, the real run and
// what each way out tells.
#include "app/core/moderation/admin_console_flows.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/admin/views/user_detail_sheet.h"
#include "app/features/admin_console/assist/admin_assist_install.h"
#include "app/features/admin_console/assist/admin_rider_ops.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/admin/admin_test_kit.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_faults.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// These ids have to match the demo league's rows: they open the sheet, form the picker's row keys
// ("rider-picker-" plus the id) and are compared with the arguments of the merge call.
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");

// The row is taken by value so the coroutine frame owns a copy; openSheet's local row is gone long
// before the sheet closes.
QCoro::Task<> openUser(QWidget* context, AdminUserRow row) {
  co_await UserDetailSheet::show(context, row);
}

// Fixture for driving the sheet as an admin would: the helpers click, type and move the test
// clock, and the tests then read the calls the fake backend recorded, the snack text and the
// stored rows.
class AdminRiderOpsTest : public ViewWindowTest {
 protected:
  // The league is loaded before the extra rider is added and the admin signed in, and the team
  // context loads with that sign-in. A failed assertion here skips the test body, but TearDown
  // still runs.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    addBannedRider(backend);  // the riders' full set of columns, as the user sheet reads them
    openWindow({1000, 900});
    signInAs("admin@demo.qorvane.test");
    ASSERT_TRUE(run(TeamContextService::instance().load()));
    installAdminAssistParts();
    host = place(new QWidget);
  }
  // Faults are cleared and held replies let go while the window still exists, so a flow waiting on
  // one can finish before its widgets are destroyed. The second settle, after the clock moves on,
  // runs what closing left behind.
  void TearDown() override {
    AdminConsoleFlows::install({});
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(1s);
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Fills in the id and name and leaves the row's other fields at their defaults. It returns once
  // the sheet has finished loading. A failed ASSERT leaves this helper but not the calling test,
  // which runs on with the failure recorded.
  void openSheet(const QString& id, const QString& name) {
    AdminUserRow row;
    row.riderId = id;
    row.displayName = name;
    startDetached(openUser(host, row));
    ASSERT_TRUE(waitFor([&] { return sheet() && !sheet()->isLoading(); }));
    pass();
  }
  // Looked up anew on every call, so it gives null once the sheet is gone instead of a stale
  // pointer. Callers therefore test it before asking isLoading or isBusy.
  UserDetailSheet* sheet() const { return window->findChild<UserDetailSheet*>(); }
  // Moves the test clock instead of sleeping, then settles so that whatever fell due has run
  // before the next check.
  void pass() {
    clock.advance(400ms);
    settle();
  }
  // Types the reason exactly as given, blanks included, so a test can check what the flow trims.
  // Confirming it is what sends the dry run.
  void giveReason(const QString& reason) {
    ASSERT_TRUE(waitFor([&] { return shown("admin-reason-dialog") != nullptr; }));
    pass();
    type("admin-reason-field", reason);
    click("admin-reason-confirm");
    pass();
  }
  // Returns the result instead of asserting, so the caller's ASSERT_TRUE can stop the test itself.
  bool previewShown() {
    return waitFor([&] { return shown("preview-dialog") != nullptr; });
  }
  QStringList previewLines() const { return textsOf("preview-line"); }
  // Calls come oldest first: in a plain run first() is the dry run and last() the real one.
  QList<QJsonObject> sent(const char* rpc) const { return rpcArgs(QString::fromLatin1(rpc)); }
  QJsonObject riderRow(const QString& id) const { return backend.rowById(QStringLiteral("riders"), id); }
  QWidget* host = nullptr;
};

TEST_F(AdminRiderOpsTest, AnEraseWithoutContractPreviewsThenErasesUnforced) {
  openSheet(kViktor, "Viktor Sand");
  click("user-erase-btn");
  giveReason("  Asked by mail to delete everything  ");
  ASSERT_TRUE(previewShown());
  pass();
  // One call so far: the preview is built from the dry run's answer, and nothing real goes out
  // before the confirm.
  ASSERT_EQ(sent("fn_admin_erase_rider").size(), 1);
  const QJsonObject dry = sent("fn_admin_erase_rider").first();
  EXPECT_TRUE(dry.value(u"p_dry_run").toBool());
  EXPECT_TRUE(dry.value(u"p_force").toBool()) << "the dry run always asks forced";
  EXPECT_EQ(dry.value(u"p_reason").toString(), "Asked by mail to delete everything");
  EXPECT_EQ(textOf("preview-title"), "Erase Viktor Sand's account");
  // The bullet is added on the way to the dialog: eraseRiderLines returns its lines without it and
  // puts this sentence last, after the ones taken from the answer.
  EXPECT_EQ(previewLines().last(), "• This cannot be undone.");
  EXPECT_EQ(previewLines().first(), "• Their profile, e-mail and sign-in are removed.");
  EXPECT_FALSE(shown("preview-extra")) << "no contract: no checkbox";
  renderAcross("k3-erase-preview");
  click("preview-confirm");
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), "Viktor Sand's account is erased");
  EXPECT_FALSE(snackIsFailure());
  ASSERT_EQ(sent("fn_admin_erase_rider").size(), 2);
  const QJsonObject real = sent("fn_admin_erase_rider").last();
  EXPECT_FALSE(real.value(u"p_dry_run").toBool());
  EXPECT_FALSE(real.value(u"p_force").toBool());
  EXPECT_EQ(real.value(u"p_reason"), dry.value(u"p_reason")) << "the same reason for both runs";
  // The rider's row survives the erase with its name replaced, so it can still be found by id.
  EXPECT_EQ(riderRow(kViktor).value(u"display_name").toString(), "Erased rider");
}

TEST_F(AdminRiderOpsTest, AnOpenContractNeedsTheTickAndSendsForceOnlyThen) {
  openSheet(kMara, "Mara Lind");
  click("user-erase-btn");
  giveReason("Duplicate signup");
  ASSERT_TRUE(previewShown());
  pass();
  EXPECT_TRUE(previewLines().contains("• They have an OPEN CONTRACT: erasing releases it."));
  ASSERT_TRUE(shown("preview-extra"));
  EXPECT_FALSE(shown<QCheckBox>("preview-extra")->isChecked());
  // Confirming unticked ends the flow on the client: the count stays at the one dry run, and the
  // user has to start again from the button.
  click("preview-confirm");
  pass();
  EXPECT_EQ(snackText(), "Not erased: tick \"Erase anyway\" to release the contract.");
  EXPECT_TRUE(snackIsFailure());
  EXPECT_EQ(sent("fn_admin_erase_rider").size(), 1) << "nothing sent without the tick";
  // The first attempt must have let go of the sheet before the erase button is clicked again.
  ASSERT_TRUE(waitFor([&] { return sheet() && !sheet()->isBusy(); }));
  pass();
  click("user-erase-btn");
  giveReason("Duplicate signup");
  ASSERT_TRUE(previewShown());
  pass();
  shown<QCheckBox>("preview-extra")->click();
  click("preview-confirm");
  // Waits for the exact text, because the refusal from the first attempt may still be showing and
  // a mere non-empty check would pass on it.
  ASSERT_TRUE(waitFor([&] { return snackText() == "Mara Lind's account is erased"; })) << snackText().toStdString();
  // Two dry runs, one per attempt, plus the real run make three.
  ASSERT_EQ(sent("fn_admin_erase_rider").size(), 3);
  EXPECT_TRUE(sent("fn_admin_erase_rider").last().value(u"p_force").toBool());
}

TEST_F(AdminRiderOpsTest, EndingsOfAnEraseTellWhatHappened) {
  // Closing the sheet while the dry run is on its way ends quietly.
  openSheet(kViktor, "Viktor Sand");
  click("user-erase-btn");
  // Set before the reason is confirmed, since that sends the call to be held. One held reply
  // proves the dry run is under way when the sheet is dismissed.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_erase_rider"), 1);
  giveReason("Asked for it");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  topLayer()->dismiss(QorModal::DismissBy::escape);
  pass();
  ASSERT_FALSE(sheet());
  // The answer now arrives with no sheet left, and must open neither a preview nor a snack.
  backend.releaseStalled();
  pass();
  EXPECT_FALSE(shown("preview-dialog"));
  EXPECT_TRUE(snackText().isEmpty());

  // A backend without the procedure: the server-update text.
  backend.rpcError(QStringLiteral("fn_admin_erase_rider"), 404, QStringLiteral("PGRST202"),
                   QStringLiteral("Could not find the function public.fn_admin_erase_rider"));
  openSheet(kViktor, "Viktor Sand");
  click("user-erase-btn");
  giveReason("Asked for it");
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), adminServerUpdateText());
  EXPECT_TRUE(snackIsFailure());
}

TEST_F(AdminRiderOpsTest, ALostAnswerOfTheRealEraseIsNoFailureToRepeat) {
  openSheet(kViktor, "Viktor Sand");
  click("user-erase-btn");
  giveReason("Asked for it");
  ASSERT_TRUE(previewShown());
  pass();
  // Armed after the preview is up, so the single drop hits the real run and not the dry one. With
  // no reply at all the client cannot tell whether the erase happened, hence the "unknown" text
  // instead of a failure that invites a repeat.
  backend.addFault({.kind = FakeFault::Kind::DropBeforeHeaders,
                    .pathPrefix = QStringLiteral("/rest/v1/rpc/fn_admin_erase_rider"),
                    .times = 1});
  // The sheet goes away meanwhile: the outcome is still told.
  click("preview-confirm");
  topLayer()->close();
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), adminActionUnknownText());
}

TEST_F(AdminRiderOpsTest, AMergePicksTheKeptAccountPreviewsAndCountsClashes) {
  openSheet(kTomas, "Tomas Reyes");
  click("user-merge-btn");
  pass();
  EXPECT_EQ(textOf("rider-picker-title"), "Keep which account? (Tomas Reyes is the duplicate)");
  // Picking the duplicate itself is refused before anything is sent.
  shown<QLineEdit>("rider-picker-field")->setText("Tomas");
  // The picker searches after a pause in typing, so the clock has to move before a row can appear.
  clock.advance(300ms);
  ASSERT_TRUE(waitFor([&] { return shown("rider-picker-" + kTomas) != nullptr; }));
  shown<QCheckBox>("rider-picker-" + kTomas)->click();
  pass();
  EXPECT_EQ(snackText(), "Pick the OTHER account (the one to keep).");
  EXPECT_TRUE(sent("fn_admin_merge_riders").isEmpty());
  ASSERT_TRUE(waitFor([&] { return sheet() && !sheet()->isBusy(); }));
  pass();

  click("user-merge-btn");
  pass();
  shown<QLineEdit>("rider-picker-field")->setText("Mara");
  clock.advance(300ms);
  ASSERT_TRUE(waitFor([&] { return shown("rider-picker-" + kMara) != nullptr; }));
  shown<QCheckBox>("rider-picker-" + kMara)->click();
  pass();
  // The reason is asked after the pick, so its title can name both accounts.
  EXPECT_EQ(textOf("admin-reason-title"), "Merge Tomas Reyes into Mara Lind?");
  giveReason("Same person, two sign-ups");
  ASSERT_TRUE(previewShown());
  pass();
  EXPECT_EQ(textOf("preview-title"), "Merge into Mara Lind");
  const QStringList lines = previewLines();
  // Checks the table and column but leaves the row count open, so the demo data may grow.
  EXPECT_TRUE(lines.first().startsWith("• team_riders · rider_id: ")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("• Tomas Reyes is then banned \"Merged into Mara Lind\" and cannot sign in; nothing is deleted."))
      << lines.join('\n').toStdString();
  const QJsonObject dry = sent("fn_admin_merge_riders").first();
  // The picked account is kept; the one whose sheet was open is the duplicate.
  EXPECT_EQ(dry.value(u"p_keep").toString(), kMara);
  EXPECT_EQ(dry.value(u"p_dup").toString(), kTomas);
  EXPECT_TRUE(dry.value(u"p_dry_run").toBool());
  click("preview-confirm");
  // The refusal from the first pick may still be showing, so the wait looks for the start of the
  // new text.
  ASSERT_TRUE(waitFor([&] { return snackText().startsWith("Merged"); }));
  EXPECT_EQ(snackText(), "Merged; 2 table(s) kept rows with the duplicate (clashes)");
  EXPECT_FALSE(sent("fn_admin_merge_riders").last().value(u"p_dry_run").toBool());
  EXPECT_FALSE(riderRow(kTomas).value(u"banned_at").isNull());
}

TEST_F(AdminRiderOpsTest, PreviewLinesOfOddAnswers) {
  EXPECT_EQ(eraseRiderLines({}), QStringList{"This cannot be undone."}) << "no \"will\": one line";
  EXPECT_EQ(eraseRiderLines({{"will", QJsonArray{"Gone", 3}}, {"open_contract", "yes"}}),
            (QStringList{"Gone", "3", "This cannot be undone."}))
      << "a non-text item as its text; only true is an open contract";
  // head holds the lines expected before the two fixed closing ones; zwift tells whether the Zwift
  // ID line follows them.
  struct Case {
    QJsonObject answer;
    QStringList head;
    bool zwift;
  };
  // In the second case four entries give three lines: "skip" is not an object and is dropped, 1
  // reads "row", while 3 and 0 read "rows". A missing or empty table list gives the "Nothing to
  // move" line, and a null Zwift ID adds none.
  const Case cases[] = {
      {QJsonObject{{"tables", QJsonArray{}}}, {"Nothing to move: the duplicate has no data."}, false},
      {QJsonObject{{"tables", QJsonArray{QJsonObject{{"table", "T"}, {"column", "C"}, {"rows", 3}}, "skip",
                                         QJsonObject{{"table", "U"}, {"column", "D"}, {"rows", 1}},
                                         QJsonObject{{"table", "V"}, {"column", "E"}, {"rows", 0}}}},
                   {"duplicate_zwift_id", 4012345}},
       {"T · C: 3 rows", "U · D: 1 row", "V · E: 0 rows"},
       true},
      {QJsonObject{{"duplicate_zwift_id", QJsonValue::Null}}, {"Nothing to move: the duplicate has no data."}, false},
  };
  for (const Case& c : cases) {
    const QStringList lines = mergeRiderLines(c.answer, "Dup", "Kept");
    QStringList want = c.head;
    want << "A row that clashes with one Kept already has stays with the duplicate."
         << "Dup is then banned \"Merged into Kept\" and cannot sign in; nothing is deleted.";
    if (c.zwift) want << "The duplicate's Zwift ID 4012345 stays on it: link it to the kept account with Assist.";
    EXPECT_EQ(lines, want);
  }
}

}  // namespace
}  // namespace qor::test
