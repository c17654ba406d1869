// The team look page around a stand-in editor that hands it identities and
// logos: loading, the unsaved state, Save's three outcomes and the league
// deals it offers, against the local backend with the demo league.
#include "app/core/league/league_status_cache.h"
#include "app/core/team_identity/logo_intake.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/features/team_look/screens/team_look_screen.h"
#include "tests/app/features/view_window_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>

namespace qor::test {
namespace {

const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Encodes a 32 by 32 red image in memory, so the logo handed over is a genuine PNG and not
// arbitrary bytes.
QByteArray smallPng() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Records what the page hands it in place after it was made.
class StandInLookEditor : public TeamIdentityEditor::View {
 public:
  // Set by the fixture to catch a loader that arrives after the editor was made; left empty, the
  // loader is dropped.
  std::function<void(LeagueSponsorLoader)> onLoader;
  // Empty until the page calls showStored, which lets a test tell whether that happened at all.
  std::optional<TeamIdentity> stored;
  void setLeagueSponsors(LeagueSponsorLoader loader) override {
    if (onLoader) onLoader(std::move(loader));
  }
  void showStored(const TeamIdentity& identity) override { stored = identity; }
};

// Keeps the last Args and the number of editors made, so a test can both act as the editor and
// notice if the page replaced it.
class TeamLookScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    previous = TeamIdentityEditor::isInstalled();
    // The factory captures this fixture, so it must not stay installed after the test; TearDown
    // replaces it with an empty one.
    TeamIdentityEditor::install([this](const TeamIdentityEditor::Args& args) -> TeamIdentityEditor::View* {
      lastArgs = args;
      ++editorsMade;
      auto* w = new StandInLookEditor;
      w->setObjectName("test-editor");
      // Only the loader is replaced; the callbacks and preview in lastArgs stay those the editor
      // was created with.
      w->onLoader = [this](LeagueSponsorLoader loader) { lastArgs.leagueSponsors = std::move(loader); };
      editor = w;
      return w;
    });
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    openWindow({1000, 760});
  }
  // The window is closed before the factory is removed, so the page and its editor are gone while
  // the fixture they call back into still exists.
  void TearDown() override {
    settle();
    closeWindow();
    leaveDemoLeague();
    TeamIdentityEditor::install({});
    ViewWindowTest::TearDown();
  }
  // Uses EXPECT for the wait because ASSERT can't be used in a function that returns a value.
  // Loading also ends for an unknown team, so a returned page need not have a look to edit.
  TeamLookScreen* open(const QString& team = kFlyers, std::optional<TeamLookPreview> preview = std::nullopt) {
    screen = place(new TeamLookScreen(team, preview));
    EXPECT_TRUE(waitFor([this] { return !screen->isLoading(); }));
    settle();
    return screen;
  }
  QPushButton* saveButton() { return shown<QPushButton>("look-save"); }
  void saveAndWait() {
    bool ended = false;
    QObject::connect(screen, &TeamLookScreen::saveEnded, screen, [&ended] { ended = true; });
    click("look-save");
    ASSERT_TRUE(waitFor([&ended] { return ended; }));
    settle();
  }

  bool previous = false;
  int editorsMade = 0;
  TeamIdentityEditor::Args lastArgs;
  // A QPointer turns null when the editor is destroyed, which makes it a test of whether the same
  // editor is still alive.
  QPointer<StandInLookEditor> editor;
  TeamLookScreen* screen = nullptr;
};

// The id is well formed but belongs to no team, so loading ends with a message and the save button
// is shown disabled.
TEST_F(TeamLookScreenTest, UnknownTeamShowsWhyAndCannotBeSaved) {
  open(QStringLiteral("30000000-0000-4000-8000-0000000000ff"));
  EXPECT_EQ(textOf("look-load-error"), "That team could not be found. It may have been dissolved.");
  ASSERT_NE(saveButton(), nullptr);
  EXPECT_FALSE(saveButton()->isEnabled());
}

TEST_F(TeamLookScreenTest, EditorGetsThePreviewAndTheTeam) {
  open(kFlyers, TeamLookPreview{"Pro", 7, 321});
  // The loader may reach the editor after its creation, so the count of editors is checked only
  // once it is there.
  ASSERT_TRUE(waitFor([&] { return bool(lastArgs.leagueSponsors); }));
  settle();
  EXPECT_EQ(editorsMade, 1) << "one editor for the page's life: the league deals' loader is handed to it in place";
  EXPECT_EQ(lastArgs.preview.id, kFlyers);
  EXPECT_EQ(lastArgs.preview.name, "Harbour Flyers");
  EXPECT_EQ(lastArgs.preview.divisionName, std::optional<QString>("Pro"));
  EXPECT_EQ(lastArgs.preview.rosterSize, 7);
  EXPECT_EQ(lastArgs.preview.totalPoints, 321);
  ASSERT_TRUE(lastArgs.kitExtras);
  // The callback makes a new widget; the unique_ptr takes it over and deletes it at the end of the
  // test.
  std::unique_ptr<QWidget> extras(lastArgs.kitExtras(*screen->workingIdentity()));
  EXPECT_NE(extras, nullptr);
}

// Dirty is a comparison with the loaded state and not a flag that sticks: withdrawing the logo or
// handing back the loaded identity makes the page unchanged again.
TEST_F(TeamLookScreenTest, DirtyFollowsTheLookAndTheLogo) {
  open();
  EXPECT_FALSE(screen->isDirty());
  lastArgs.onLogo(smallPng());
  EXPECT_TRUE(screen->isDirty());
  lastArgs.onLogo(std::nullopt);
  EXPECT_FALSE(screen->isDirty());
  const TeamIdentity loaded = *screen->workingIdentity();
  lastArgs.onIdentity(loaded.copyWith(TeamIdentityChanges{.primaryHex = QStringLiteral("#112233")}));
  EXPECT_TRUE(screen->isDirty());
  lastArgs.onIdentity(loaded);
  EXPECT_FALSE(screen->isDirty());
}

// The word blue is not a hex colour. The edit still counts as a change the user could lose, but
// Save stays disabled while the look is invalid.
TEST_F(TeamLookScreenTest, InvalidLookCountsAsDirtyButCannotBeSaved) {
  open();
  lastArgs.onIdentity(screen->workingIdentity()->copyWith(TeamIdentityChanges{.primaryHex = QStringLiteral("blue")}));
  EXPECT_TRUE(screen->isDirty());
  EXPECT_FALSE(saveButton()->isEnabled());
}

TEST_F(TeamLookScreenTest, SaveSendsTheWorkingLookAndHoldsTheEditorStill) {
  open();
  lastArgs.onIdentity(screen->workingIdentity()->copyWith(TeamIdentityChanges{.motto = QStringLiteral("Tailwind")}));
  // Holds back one reply, which keeps the save in flight long enough to look at the page in the
  // middle of it.
  backend.stallReplies("/rest/v1/rpc/fn_set_team_identity", 1);
  click("look-save");
  settle();
  EXPECT_TRUE(screen->isSaving());
  EXPECT_FALSE(shown("look-editor")->isEnabled());
  // An edit handed over while the save runs is not taken.
  lastArgs.onIdentity(screen->workingIdentity()->copyWith(TeamIdentityChanges{.motto = QStringLiteral("Later")}));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([this] { return !screen->isSaving(); }));
  settle();
  // The request had left before the late edit, so its motto proves what was sent. That the late
  // edit was dropped shows in isDirty below: taken, it would differ from the stored look.
  const QJsonObject sent = rpcRequests("fn_set_team_identity").last().json().toObject();
  EXPECT_EQ(sent.value("p_team").toString(), kFlyers);
  EXPECT_EQ(sent.value("p_identity").toObject().value("motto").toString(), "Tailwind");
  EXPECT_FALSE(screen->isDirty());
}

// Both a look and a logo are waiting when the first step is refused, so neither may be lost and
// the same save can be tried again.
TEST_F(TeamLookScreenTest, RefusedSaveKeepsEverything) {
  open();
  const TeamIdentity edited =
      screen->workingIdentity()->copyWith(TeamIdentityChanges{.motto = QStringLiteral("Tailwind")});
  lastArgs.onIdentity(edited);
  lastArgs.onLogo(smallPng());
  backend.rpcError("fn_set_team_identity", 403, "42501", "permission denied for function fn_set_team_identity");
  saveAndWait();
  EXPECT_TRUE(snackText().startsWith("Could not save. ")) << snackText().toStdString();
  EXPECT_FALSE(snackIsFailure()) << "the plain bar";
  EXPECT_TRUE(screen->isDirty());
  EXPECT_TRUE(screen->pendingLogo());
  EXPECT_EQ(screen->workingIdentity()->motto(), std::optional<QString>("Tailwind"));
  EXPECT_TRUE(shown("look-editor")->isEnabled());
  EXPECT_TRUE(saveButton()->isEnabled());
}

// The look goes first and succeeds, then the storage upload fails. The page is left dirty by the
// waiting logo alone, since the look now equals what is stored.
TEST_F(TeamLookScreenTest, LookSavedWithoutItsLogoStaysOpenAndDirty) {
  open();
  lastArgs.onIdentity(screen->workingIdentity()->copyWith(TeamIdentityChanges{.motto = QStringLiteral("Tailwind")}));
  lastArgs.onLogo(smallPng());
  backend.failWith("/storage/v1/object/team-assets", 500, R"({"statusCode":"500","error":"boom","message":"boom"})");
  saveAndWait();
  EXPECT_TRUE(snackText().startsWith("Look saved, but the logo was not. ")) << snackText().toStdString();
  EXPECT_FALSE(snackIsFailure()) << "the plain bar";
  // The editor that was there stays, shown the stored look in place, and takes edits again.
  EXPECT_EQ(editorsMade, 1);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->stored);
  // The page's working look and the one shown to the editor must agree, or the next edit would
  // start from an outdated identity.
  EXPECT_EQ(*editor->stored, *screen->workingIdentity());
  EXPECT_EQ(editor->stored->motto(), std::optional<QString>("Tailwind"));
  EXPECT_TRUE(shown("look-editor")->isEnabled());
  EXPECT_FALSE(rpcRequests("fn_set_team_identity").isEmpty());
  EXPECT_TRUE(screen->pendingLogo());
  EXPECT_TRUE(screen->isDirty());
  EXPECT_TRUE(saveButton()->isEnabled());
}

// The expected names are worked out from the team_sponsors table, so the test follows the demo
// data. Both lists are sorted because the order of the deals is not what is checked.
TEST_F(TeamLookScreenTest, TeamInTheLeagueIsOfferedItsActiveDeals) {
  open();
  ASSERT_TRUE(waitFor([&] { return bool(lastArgs.leagueSponsors); })) << "the editor is handed the loader";
  EXPECT_TRUE(screen->offersLeagueDeals());
  const QList<LeagueSponsorDeal> deals = run(lastArgs.leagueSponsors());
  QStringList active;
  for (const QJsonValue& v : backend.table("team_sponsors")) {
    const QJsonObject r = v.toObject();
    if (r.value("team_id").toString() == kFlyers && r.value("status").toString() == "active")
      active << r.value("name").toString();
  }
  QStringList names;
  for (const LeagueSponsorDeal& d : deals) names << d.name;
  std::sort(active.begin(), active.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, active);
}

// A team outside the league gets no loader at all: its deal-linked kit
// sponsors never read "Deal ended".
TEST_F(TeamLookScreenTest, TeamOutsideTheLeagueGetsNoLeagueDeals) {
  // The cache is shared beyond this test, and a league status remembered from earlier would hide
  // the row changed below.
  LeagueStatusCache::instance().invalidate();
  QJsonArray teams = backend.table("teams");
  for (qsizetype i = 0; i < teams.size(); ++i) {
    // row is a copy, as is the teams array: the change counts only after it is put back in the
    // array and setTable stores that.
    QJsonObject row = teams[i].toObject();
    if (row.value("id").toString() != kFlyers) continue;
    row.insert("league_status", "none");
    teams[i] = row;
  }
  backend.setTable("teams", teams);
  open();
  // The extra second gives a loader that comes late the chance to arrive, so that its absence
  // means something.
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_FALSE(screen->offersLeagueDeals());
  EXPECT_FALSE(lastArgs.leagueSponsors);
}

}  // namespace
}  // namespace qor::test
