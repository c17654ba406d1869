// Links that leave the app, on a machine with no browser: wherever the user
// clicks to open an outside address, the page says so with the address and a
// "Copy" action that puts it on the clipboard, instead of staying silent.
// One case per kind of place: a flow that starts a link (Discord), a file to
// fetch (the data export), a row of a section (the ZRL event) and a stage
// page's links (the header's and the route's).
#include "app/core/backend/supabase_service.h"
#include "app/core/stages/stage_page_data.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/discord/views/discord_link_card.h"
#include "app/features/privacy/screens/privacy_screen.h"
#include "app/features/privacy/services/data_export_service.h"
#include "app/features/stage_page/views/header/stage_header.h"
#include "app/features/stage_page/views/profile/route_link_out.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/unhandled.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/demo_page_fixture.h"

#include <functional>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class OutsideLinksTest : public DemoPageTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    DemoPageTest::SetUp();
    loadDemoLeague();
    DataExportService::instance().resetForTesting();
    launcher.setResult(false);  // no browser on this machine
    setUrlLauncherForTesting(&launcher);
    setClipboardForTesting(&board);
    openWindow({1000, 1600});
  }
  void TearDown() override {
    DataExportService::instance().detach();
    DataExportService::instance().resetForTesting();
    setClipboardForTesting(nullptr);
    setUrlLauncherForTesting(nullptr);
    DemoPageTest::TearDown();
  }

  // A stage whose division races on Zwift and ZwiftPower, within the day of
  // its race.
  StageHeader* stageHeader() {
    StagePageData d;
    d.stage.id = QStringLiteral("40000000-0000-4000-8000-000000000004");
    d.stage.stageNumber = 3;
    d.stage.name = QStringLiteral("Stage 3 · Test");
    d.stage.status = StageStatus::upcoming;
    d.stage.raceDate = clock.nowDateTime().addSecs(3600);
    StageDivisionInfo division;
    division.divisionId = QStringLiteral("d1");
    division.zwiftEventUrl = QStringLiteral("https://www.zwift.com/events/view/4512873");
    division.zpEventId = QStringLiteral("4512873");
    d.divisions = {division};
    d.myDivisionId = QStringLiteral("d1");
    return place(new StageHeader(std::make_shared<const StagePageData>(std::move(d)), {}, {}));
  }

  RecordingUrlLauncher launcher;
  MemoryClipboard board;
};

struct OutsideLinkCase {
  const char* name;
  const char* what;                 // how the line names the place
  std::function<void()> openAndClick;  // builds the view and clicks its link
};

TEST_F(OutsideLinksTest, EveryPlaceThatCannotOpenALinkShowsItsAddressToCopy) {
  const OutsideLinkCase cases[] = {
      {"Connect Discord", "the Discord link page",
       [this] {
         signInAs("rider@demo.qorvane.test");
         auto* card = place(new DiscordLinkCard());
         ASSERT_TRUE(waitFor([&] { return card->phase() == DiscordLinkCard::Phase::notLinked; }));
         settle();
         click(QStringLiteral("discord-connect-btn"));
         ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
         EXPECT_EQ(card->phase(), DiscordLinkCard::Phase::waiting) << "no browser: it waits for a link made elsewhere";
       }},
      {"the data export's Download", "your download",
       [this] {
         signInAs("rider@demo.qorvane.test");
         startDetached(DataExportService::instance().attach());
         settle();
         place(new PrivacyScreen);
         ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("privacy-download-row")) != nullptr; }));
         settle();
         shown<TapTarget>(QStringLiteral("privacy-download-row"))->press();
       }},
      {"the stage header's ZwiftPower link", "the page",
       [this] {
         stageHeader();
         settle();
         click(QStringLiteral("stage-zwiftpower"));
       }},
      {"the stage header's Join on Zwift", "the page",
       [this] {
         stageHeader();
         settle();
         click(QStringLiteral("stage-join-zwift"));
       }},
      {"the stage's route link", "the route page",
       [this] {
         place(new RouteLinkOut(QStringLiteral("https://zwiftinsider.com/route/volcano-circuit/"), std::nullopt, {}));
         settle();
         click(QStringLiteral("stage-route-link-out"));
       }},
  };
  for (const OutsideLinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    const qsizetype before = launcher.opened().size();
    c.openAndClick();
    settle();
    ASSERT_EQ(launcher.opened().size(), before + 1) << "the link went to the system's launcher";
    const QString address = launcher.opened().last().toString(QUrl::FullyEncoded);
    EXPECT_EQ(textOf(QStringLiteral("snack-bar-text")),
              QStringLiteral("Could not open a browser. Copy the address of ") + QString::fromUtf8(c.what) +
                  QStringLiteral(": ") + address);
    click(QStringLiteral("snack-bar-action"));
    settle();
    EXPECT_EQ(board.text(), address) << "Copy puts the address on the clipboard";
    board.setText(QString());
    // The next case starts on an empty window.
    closeWindow();
    openWindow({1000, 1600});
    leaveDemoLeague();
    run(SupabaseService::client().auth().signOut(), &clock);
    DataExportService::instance().detach();
    DataExportService::instance().resetForTesting();
  }
}

}  // namespace
}  // namespace qor::test
