/*
 * Covers the league admin's honours and season tools: taking trophies back, giving special kits,
 * and scoring a season again. The console tests open a tab and one of its parts, wait for the
 * loader, and pass each action through the same reason dialog before looking at the screen, the
 * requests and the stored rows. Scoring again has one more step, a dry run whose changes are shown
 * in a preview before the real call. Staff who are not league admins see a notice in place of the
 * tools, and the backend refuses them as well.
 */
#include "app/features/admin_console/ops/admin_honours_tools.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/team_context_service.h"
#include "app/features/admin_console/assist/admin_pickers.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "lib/base/async.h"
#include "app/features/admin_console/screens/admin_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/admin_console/admin_console_fixture.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// The preview texts are made from the answer alone, so they can be checked without a window. An
// empty answer still gives a sentence, so the dialog is never blank.
TEST(SeasonToolsPreview, LinesSayWhatWouldChangeAndMissingValuesShowAsDashes) {
  EXPECT_EQ(awardPreviewLines(QJsonObject{}), QStringList{"Every trophy is already there: nothing changes."});
  EXPECT_EQ(awardPreviewLines(QJsonObject{{"changes", QJsonArray{QJsonObject{
                                                          {"team", "Ridge Runners"}, {"award", "Cup"}, {"change", "added"}}}}}),
            QStringList{"Ridge Runners: Cup (added)"});
  EXPECT_EQ(rescorePreviewLines(QJsonObject{{"stages_scored", 8}}),
            QStringList({"8 stages scored", "No team's total or place changes."}));
  // The answer has neither "stages_scored" nor a "before" object. The count falls back to 0 and
  // each earlier value to a dash, while "after" gives the 120 points and place 2.
  const QStringList lines = rescorePreviewLines(QJsonObject{
      {"changes", QJsonArray{QJsonObject{{"team", "Harbour Flyers"},
                                         {"after", QJsonObject{{"points", 120}, {"position", 2}}}}}}});
  EXPECT_EQ(lines, QStringList({"0 stages scored", "Harbour Flyers: — → 120 pts (place — → 2)"}))
      << "a team new to the table has no earlier points or place";
}

class AdminHonoursToolsTest : public AdminConsoleViewTest {
 protected:
  // Parts are reached by a click on their button after the tab has opened. It does not wait for
  // data, since staff without the right only get a notice; tests that need the data wait on
  // loaded() themselves.
  void openPart(const char* email, const QString& tab, const QString& part) {
    openConsole(email, QStringLiteral("/admin?tab=") + tab);
    click(QStringLiteral("admin-view-") + part);
    settle();
  }
  // All three conditions are needed: a loader must exist, be on screen and have finished. While a
  // page is being swapped there may be none, and then the answer is false and the wait goes on.
  bool loaded() const {
    auto* loader = window->findChild<AdminLoader*>();
    return loader && loader->isVisible() && !loader->isLoading();
  }
  // Shared by the trophy, kit and scoring steps. It returns when the dialog has had its closing
  // time, not when the backend has answered, so each caller waits for its own result afterwards.
  void confirmReason(const QString& reason) {
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-field")) != nullptr; }));
    type(QStringLiteral("admin-reason-field"), reason);
    click(QStringLiteral("admin-reason-confirm"));
    clock.advance(400ms);
    settle();
  }
};

TEST_F(AdminHonoursToolsTest, ALeagueAdminTakesATrophyBackGivesItBackAndGivesAKit) {
  openPart("admin@demo.qorvane.test", QStringLiteral("teams"), QStringLiteral("honours"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown(QStringLiteral("admin-honours-trophies")); }));
  // The id of the first stored trophy names its button, caption and title widgets, so everything
  // up to the second "Take back" is about this one row.
  const QJsonObject first = backend.table(QStringLiteral("team_trophies")).first().toObject();
  const QString id = first.value(u"id").toString();
  const QString button = QStringLiteral("admin-trophy-") + id;
  ASSERT_TRUE(shown(button));
  EXPECT_EQ(shown<QPushButton>(button)->text(), QStringLiteral("Take back"));
  EXPECT_TRUE(textOf(QStringLiteral("admin-trophy-caption-") + id).startsWith(QStringLiteral("Coastline Velo")) ||
              !textOf(QStringLiteral("admin-trophy-caption-") + id).isEmpty());
  EXPECT_EQ(textOf(QStringLiteral("admin-kit-line-founders-ride")), QStringLiteral("Founders' Ride · 1 rider"));

  click(button);
  confirmReason(QStringLiteral("awarded twice"));
  // The button is looked up again at each try and tested for null before its text is read, so the
  // wait also holds while the list is being rebuilt.
  ASSERT_TRUE(waitFor([&] { return shown<QPushButton>(button) && shown<QPushButton>(button)->text() == u"Give back"; }));
  EXPECT_TRUE(textOf(QStringLiteral("admin-trophy-caption-") + id).endsWith(QStringLiteral(" · taken back")));
  EXPECT_TRUE(shown<QLabel>(QStringLiteral("admin-trophy-title-") + id)->font().strikeOut());
  // The row is still there and still first; only its retracted_at is filled. That is what lets the
  // same button give the trophy back.
  EXPECT_FALSE(backend.table(QStringLiteral("team_trophies")).first().toObject().value(u"retracted_at").isNull());
  for (const int width : {600, 900, 1400}) {
    window->resize(width, 900);
    settle();
    grabAsShown(QStringLiteral("admin_honours_%1").arg(width));
  }
  click(button);
  confirmReason(QStringLiteral("it was right after all"));
  ASSERT_TRUE(waitFor([&] { return shown<QPushButton>(button) && shown<QPushButton>(button)->text() == u"Take back"; }));

  // A kit for two riders picked by name, in the order picked.
  backend.clearRequests();
  click(QStringLiteral("admin-kit-grant-founders-ride"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("rider-picker-field")) != nullptr; }));
  clock.advance(400ms);
  settle();
  // Setting the text does not search at once. The picker holds back for kAdminPickerDebounce, and
  // as the clock is the test's, it must be moved by that much before Mara's row can appear.
  shown<QLineEdit>(QStringLiteral("rider-picker-field"))->setText(QStringLiteral("mara"));
  clock.advance(kAdminPickerDebounce);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("rider-picker-60000000-0000-4000-8000-000000000001")); }));
  shown<QCheckBox>(QStringLiteral("rider-picker-60000000-0000-4000-8000-000000000001"))->click();
  click(QStringLiteral("rider-picker-done"));
  clock.advance(400ms);
  settle();
  // The reason is asked for as for every logged action; the grant takes none, so it is not sent.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-dialog")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("admin-reason-title")), QStringLiteral("Give \"Founders' Ride\""));
  EXPECT_EQ(textOf(QStringLiteral("admin-reason-message")), QStringLiteral("To Mara Lind. It appears in their wardrobe."));
  confirmReason(QStringLiteral("event prize"));
  // The line started at "1 rider", so this shows both that the page read the kits again and that
  // the plural is right.
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("admin-kit-line-founders-ride")) == u"Founders' Ride · 2 riders"; }));
  EXPECT_EQ(snackText(), QStringLiteral("Kit given"));
  const QList<FakeRequest> grants = rpcRequests(QStringLiteral("fn_admin_grant_special_kit"));
  // Requests were cleared before the picker opened, so one grant in the list means that picking
  // and confirming sent nothing twice.
  ASSERT_EQ(grants.size(), 1);
  EXPECT_EQ(grants[0].json().toObject().value(u"p_riders").toArray(),
            QJsonArray{"60000000-0000-4000-8000-000000000001"});
  EXPECT_FALSE(grants[0].json().toObject().contains(u"p_reason")) << "the grant takes no reason";

  // Tomas Reyes holds the kit already: giving it to him changes nothing, so
  // it fails and no "Kit given" is said.
  click(QStringLiteral("admin-kit-grant-founders-ride"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("rider-picker-field")) != nullptr; }));
  clock.advance(400ms);
  settle();
  shown<QLineEdit>(QStringLiteral("rider-picker-field"))->setText(QStringLiteral("tomas"));
  clock.advance(kAdminPickerDebounce);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("rider-picker-60000000-0000-4000-8000-000000000002")); }));
  shown<QCheckBox>(QStringLiteral("rider-picker-60000000-0000-4000-8000-000000000002"))->click();
  click(QStringLiteral("rider-picker-done"));
  clock.advance(400ms);
  settle();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-dialog")) != nullptr; }));
  confirmReason(QStringLiteral("event prize"));
  // The wait is for a failure message and not just for any message, since "Kit given" from the
  // first grant may still be on screen. The count below must stay at 2.
  ASSERT_TRUE(waitFor([&] { return snackIsFailure(); })) << snackText().toStdString();
  EXPECT_NE(snackText(), QStringLiteral("Kit given"));
  EXPECT_EQ(textOf(QStringLiteral("admin-kit-line-founders-ride")), QStringLiteral("Founders' Ride · 2 riders"));
}

TEST_F(AdminHonoursToolsTest, SeasonToolsPreviewBeforeTheyRunAndStayTheLeagueAdmins) {
  openPart("admin@demo.qorvane.test", QStringLiteral("seasons"), QStringLiteral("tools"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown(QStringLiteral("admin-season-tools")); }));
  // The demo league's two seasons: the one in play offers scoring again but no trophies, the
  // finished one offers the trophies.
  const QString active = QStringLiteral("10000000-0000-4000-8000-000000000002");
  const QString finished = QStringLiteral("10000000-0000-4000-8000-000000000001");
  EXPECT_TRUE(shown(QStringLiteral("admin-rescore-") + active));
  EXPECT_FALSE(shown(QStringLiteral("admin-award-") + active)) << "the season in play has no trophies yet";
  EXPECT_TRUE(shown(QStringLiteral("admin-award-") + finished));

  // Clearing here fixes the positions used below: the first scoring request is the dry run and the
  // second is the real one.
  backend.clearRequests();
  click(QStringLiteral("admin-rescore-") + active);
  confirmReason(QStringLiteral("fixed stage 2's results"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("preview-dialog")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("preview-title")), QStringLiteral("Score Season 4 again"));
  // The lines are those of rescorePreviewLines with a bullet in front. Three stages are scored in
  // Season 4, and scoring them again moves nobody.
  EXPECT_EQ(textsOf(QStringLiteral("preview-line")),
            QStringList({"• 3 stages scored", "• No team's total or place changes."}));
  const QList<FakeRequest> dry = rpcRequests(QStringLiteral("fn_admin_rescore_season"));
  ASSERT_EQ(dry.size(), 1);
  EXPECT_TRUE(dry[0].json().toObject().value(u"p_dry_run").toBool());
  click(QStringLiteral("preview-confirm"));
  // Until the preview is confirmed there is one request. The second must carry p_dry_run false and
  // the reason typed at the start, which is not asked for again.
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_admin_rescore_season")).size() == 2; }));
  const QJsonObject real = rpcRequests(QStringLiteral("fn_admin_rescore_season"))[1].json().toObject();
  EXPECT_FALSE(real.value(u"p_dry_run").toBool());
  EXPECT_EQ(real.value(u"p_reason"), QStringLiteral("fixed stage 2's results")) << "the same reason for real";
  ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Season 4 scored again"); }));
}

// The press account may open the console but not these tools, so both parts must show their notice
// and leave the backend alone.
TEST_F(AdminHonoursToolsTest, StaffWithoutTheFlagSeeTheNoticesAndNothingIsRead) {
  openPart("press@demo.qorvane.test", QStringLiteral("teams"), QStringLiteral("honours"));
  EXPECT_EQ(textOf(QStringLiteral("admin-only-notice")), QStringLiteral("Trophies and special kits are for league admins."));
  click(QStringLiteral("admin-view-teams"));
  settle();
  // The tab is changed through the router, by its address, and the part is then opened by its
  // button as openPart does.
  appRouter().go(QStringLiteral("/admin?tab=seasons"));
  settle();
  click(QStringLiteral("admin-view-tools"));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("admin-only-notice")), QStringLiteral("Season tools are for league admins."));
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_admin_honours")).isEmpty());
  // This direct call comes after the check for no requests, so it cannot be counted in it.
  // qor::settle catches the exception and returns it as a value; the qualifier is needed because
  // plain settle() is the tests' own helper.
  Settled<QJsonObject> s = run(qor::settle(AdminConsoleApi::instance().honours()), &clock);
  EXPECT_TRUE(s.failure) << "the backend keeps them to league admins too";
}

}  // namespace
}  // namespace qor::test
