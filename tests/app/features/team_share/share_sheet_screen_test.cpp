// "Share your team" and the public page line over the local backend's demo
// league: the Harbour Flyers' owner (manager@demo.qorvane.test) opens the
// sheet from its step row, which publishes a card at once; he switches the
// code off and the page off and on, copies the link and saves the stored
// card to a file; Tomas Reyes (rider@demo.qorvane.test) sees the card but no switches
// and no page line. Rendered at 600 and 1280 px in both palettes.
#include "app/core/config/app_flags.h"
#include "app/core/constants/build_settings.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/features/team_share/team_share_api.h"
#include "app/core/kit/kit_image_loader.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/demo_page_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// This id is also the first segment of a card's path in storage, which lets storedCards() pick out
// this team's files by prefix.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");

// The clipboard, launcher and dialog doubles are members, and SetUp hands their addresses to
// global hooks. TearDown has to clear those hooks before the fixture object is destroyed, or the
// globals would point at dead members.
class ShareSheetScreenTest : public DemoPageTest {
 protected:
  void SetUp() override {
    DemoPageTest::SetUp();
    loadDemoLeague();
    // The stored card opens only from this backend's files: the build
    // setting names the local backend, as a local run does.
    qputenv("QOR_BACKEND_URL", backend.url().toString().toUtf8());
    // The reload has to follow the qputenv above, as it is what makes the settings pick up the new
    // address. Both come before openWindow, so the pages are built with this backend's address in
    // place.
    BuildSettings::reload();
    AppFlags::debugOverrides()[AppFlag::teamPageLive] = true;
    AppFlags::debugOverrides()[AppFlag::shortTeamLinkLive] = true;
    setClipboardForTesting(&clip);
    setUrlLauncherForTesting(&launcher);
    setFileDialogsForTesting(&dialogs);
    openWindow({1280, 900});
  }
  void TearDown() override {
    setFileDialogsForTesting(nullptr);
    setUrlLauncherForTesting(nullptr);
    setClipboardForTesting(nullptr);
    AppFlags::debugOverrides().clear();
    // The variable goes before the reload, so the settings read next no longer name this test's
    // backend. In the other order its address would stay in the settings for the tests that
    // follow.
    qunsetenv("QOR_BACKEND_URL");
    BuildSettings::reload();
    DemoPageTest::TearDown();
  }
  void usePalette(bool light) {
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    // Activating a palette changes the colours, and the notice tells widgets that are already
    // built about it. The settle lets their updates run before a picture is taken.
    qorThemeChanges().notify();
    settle();
  }
  // Opens the sheet the way a user does, with a mouse click in the middle of the row. It waits for
  // the sheet's body as well as for the sheet itself, so a caller can look up keys inside it
  // straight away.
  void openSheet() {
    auto* row = place(new ShareStepRow(kHarbour));
    layout->addStretch(1);
    settle();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    settle();
    ASSERT_NE(AdaptiveSheet::topmostIn(window.get()), nullptr);
    ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("share-sheet")) != nullptr; }));
    settle();
  }
  // Reads the state of the visible sheet body. It answers false when no body is visible too, so a
  // false alone does not show that a card was published.
  bool publishing() const {
    for (auto* body : window->findChildren<ShareSheetBody*>())
      if (body->isVisible() && body->state().publishing) return true;
    return false;
  }
  // This returns at once when no publish is running. After a click, first wait for the switch to
  // change; otherwise the check could pass before the new publish has started.
  void waitPublished() {
    EXPECT_TRUE(waitFor([this] { return !publishing(); }));
    settle();
  }
  // Lists what the bucket holds under this team's share folder, leaving out logos and other teams'
  // files. Since a publish uploads under a new name, a count of one after a second publish also
  // shows that the older card was removed.
  QStringList storedCards() {
    QStringList out;
    for (const QString& p : backend.storage().objectPaths(QStringLiteral("team-assets")))
      if (p.startsWith(kHarbour + u"/share/")) out << p;
    return out;
  }
  // The sheet over the window at both widths in both palettes.
  void grabAll(const QString& name) {
    // Takes four pictures, dark before light and 600 before 1280, with names such as
    // share_owner_600_dark.
    for (const bool light : {false, true}) {
      usePalette(light);
      for (const int width : {600, 1280}) {
        window->resize(width, 900);
        settle();
        // The test clock is moved by hand, so work timed within the next 400 ms would not run by
        // itself. The second settle then handles what came due, and the picture shows the state
        // after it.
        clock.advance(std::chrono::milliseconds(400));
        settle();
        grabAsShown(QStringLiteral("share_%1_%2_%3").arg(name).arg(width).arg(light ? u"light" : u"dark"));
      }
    }
    // Goes back to the dark palette and the 1280 x 900 window that SetUp opened, so the clicks
    // after the pictures meet the wide layout again.
    usePalette(false);
    window->resize(1280, 900);
    settle();
  }
  // False means either unticked or not on screen. Where the difference matters, a test also has to
  // check that the button is shown.
  bool checked(const QString& key) const {
    auto* b = shown<QAbstractButton>(key);
    return b && b->isChecked();
  }

  MemoryClipboard clip;
  RecordingUrlLauncher launcher;
  ScriptedFileDialogs dialogs;
  QTemporaryDir savedCard;
};

TEST_F(ShareSheetScreenTest, TheOwnerPublishesOnOpeningAndChangesThePage) {
  signInAs("manager@demo.qorvane.test");
  openSheet();
  waitPublished();
  ASSERT_EQ(storedCards().size(), 1);
  // The path is kept to compare with the one stored after the code is switched off: a different
  // path there means a fresh upload, not the same file again.
  const QString first = storedCards().front();
  EXPECT_TRUE(textOf(QStringLiteral("share-card-note")).startsWith(QStringLiteral("Last card: ")));
  EXPECT_TRUE(checked(QStringLiteral("share-public")));
  EXPECT_TRUE(checked(QStringLiteral("share-show-code")));
  EXPECT_EQ(textOf(QStringLiteral("share-show-code-subtitle")),
            QStringLiteral("Anyone with the code can apply — you decide every application."));
  EXPECT_TRUE(textOf(QStringLiteral("share-list-riders-subtitle")).endsWith(QStringLiteral(" have")));
  auto* preview = shown(QStringLiteral("share-preview"));
  ASSERT_NE(preview, nullptr);
  // The card is a drawing, so its words cannot be read from labels. The accessible name carries
  // the same content and shows whether the code is on the card.
  EXPECT_TRUE(preview->accessibleName().startsWith(QStringLiteral("Share card: HBF, Harbour Flyers, ")));
  EXPECT_TRUE(preview->accessibleName().contains(QStringLiteral("Join with code HF7K2M9Q")));
  EXPECT_TRUE(textOf(QStringLiteral("share-url")).endsWith(QStringLiteral("/t/harbour-flyers")));
  grabAll(QStringLiteral("owner"));

  // The code off: the server stores it, a new card without it replaces the first.
  click(QStringLiteral("share-show-code"));
  // Ticked state first, publish second: the new card is made after the server's answer to the
  // switch, and waitPublished() would find nothing running if it were called right after the
  // click. The check below reports a switch that did not change.
  waitFor([this] { return !checked(QStringLiteral("share-show-code")); });
  waitPublished();
  EXPECT_FALSE(checked(QStringLiteral("share-show-code")));
  EXPECT_FALSE(shown(QStringLiteral("share-preview"))->accessibleName().contains(QStringLiteral("Join with code")));
  ASSERT_EQ(storedCards().size(), 1);
  EXPECT_NE(storedCards().front(), first);
  const auto sets = backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_set_public"));
  // One click makes one call. The two other switches are still on at this point, so p_show_code is
  // the value that tells this request apart.
  ASSERT_EQ(sets.size(), 1);
  EXPECT_EQ(QJsonDocument::fromJson(sets.last().body).object().value(u"p_show_code"), QJsonValue(false));

  click(QStringLiteral("share-copy-link"));
  settle();
  EXPECT_TRUE(clip.text().endsWith(QStringLiteral("/t/harbour-flyers")));
  EXPECT_EQ(textOf(QStringLiteral("share-note")), QStringLiteral("Link copied"));
  click(QStringLiteral("share-save-image"));
  settle();
  ASSERT_EQ(launcher.opened().size(), 1);
  // The launcher receives the address of the stored object, so its end must equal the path in the
  // bucket, which is the second card's by now.
  EXPECT_TRUE(launcher.opened().front().toString().endsWith(storedCards().front())) << "the stored card itself";
  EXPECT_EQ(textOf(QStringLiteral("share-error")), QString());

  // The page off: nothing is published; the other switches wait for it.
  const qsizetype cards = backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_set_share_card")).size();
  click(QStringLiteral("share-public"));
  waitFor([this] { return !checked(QStringLiteral("share-public")); });
  settle();
  EXPECT_FALSE(checked(QStringLiteral("share-public")));
  EXPECT_FALSE(enabled(QStringLiteral("share-show-code")));
  EXPECT_FALSE(enabled(QStringLiteral("share-list-riders")));
  EXPECT_FALSE(enabled(QStringLiteral("share-save-image")));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_set_share_card")).size(), cards);
  grabAll(QStringLiteral("owner_off"));
  click(QStringLiteral("share-public"));
  waitFor([this] { return checked(QStringLiteral("share-public")); });
  waitPublished();
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_set_share_card")).size(), cards + 1);
}

TEST_F(ShareSheetScreenTest, ARiderSeesTheCardButNoSwitchesAndNoPageLine) {
  signInAs("rider@demo.qorvane.test");
  // The line is placed before the sheet opens, so its status read has had the same waits as the
  // sheet's by the time the test checks that it stays empty.
  auto* line = place(new PublicPageLine(kHarbour));
  openSheet();
  settle();
  EXPECT_EQ(shown(QStringLiteral("share-public")), nullptr);
  // The preview being there proves that the sheet did load. Without this, the missing switch above
  // could just mean that nothing was drawn yet.
  EXPECT_NE(shown(QStringLiteral("share-preview")), nullptr);
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_team_set_share_card")).isEmpty());
  EXPECT_TRUE(line->lineText().isEmpty());
  EXPECT_EQ(shown(QStringLiteral("team-site-public-line")), nullptr);
  grabAll(QStringLiteral("rider"));
}

// The share row's detail is its own words, whether the page is on (Harbour
// Flyers) or off (Coastline Velo); the page line above it says which.
TEST_F(ShareSheetScreenTest, TheShareRowKeepsItsDetailWhetherThePageIsOnOrOff) {
  signInAs("manager@demo.qorvane.test");
  place(new PublicPageLine(kHarbour));
  auto* on = place(new ShareStepRow(kHarbour));
  ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("team-site-public-line")) != nullptr; }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("team-site-public-text")), QStringLiteral("Public page: on"));
  EXPECT_EQ(on->detail(), QStringLiteral("A card to post and a public page — off until you switch it on"));
  // The detail is checked twice, once as the row reports it and once as its label shows it, so the
  // two cannot drift apart.
  EXPECT_EQ(textOfView(on->findChild<QWidget*>(QStringLiteral("step-row-detail"))), on->detail());

  // This is a second row in the same window, for a team whose page is off. The same words as above
  // show that the detail does not depend on the team's status.
  auto* off = place(new ShareStepRow(QStringLiteral("30000000-0000-4000-8000-000000000003")));
  settle();
  EXPECT_EQ(off->detail(), QStringLiteral("A card to post and a public page — off until you switch it on"));
}

TEST_F(ShareSheetScreenTest, TheOwnersPageLineCopiesTheLink) {
  signInAs("manager@demo.qorvane.test");
  auto* line = place(new PublicPageLine(kHarbour));
  // The switch is placed under the line so that the pictures show both together; nothing below
  // checks it.
  place(new PublicListingSwitch);
  ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("team-site-public-line")) != nullptr; }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("team-site-public-text")), QStringLiteral("Public page: on"));
  for (const bool light : {false, true}) {
    usePalette(light);
    for (const int width : {600, 1280}) {
      window->resize(width, 300);
      settle();
      grabAsShown(QStringLiteral("share_page_line_%1_%2").arg(width).arg(light ? u"light" : u"dark"));
    }
  }
  usePalette(false);
  click(QStringLiteral("team-site-copy-link"));
  settle();
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("team-site-copy-link"))->text(), QStringLiteral("Copied"));
  EXPECT_TRUE(clip.text().endsWith(QStringLiteral("/t/harbour-flyers")));
  // The button's text and the line's own state are both checked, since the text is drawn from a
  // flag that later tests rely on staying set.
  EXPECT_EQ(line->state().copied, true);
}

}  // namespace
}  // namespace qor::test
