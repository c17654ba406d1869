// The team look page with the real identity editor against the local
// backend and the demo league: a manager changes the primary colour and the
// motto, saves, and the stored team row and badge view carry the new look;
// a crest and a kit sponsor's logo are picked, uploaded and stored.
#include "app/core/team_look/team_identity_editor.h"
#include "app/features/team_look/screens/team_look_screen.h"
#include "app/features/team_look/widgets/identity_editor/identity_editor_controls.h"
#include "app/features/team_look/widgets/identity_editor/team_identity_editor_view.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace qor::test {
namespace {

// Drives a placed TeamLookScreen through its named controls and checks the result in the backend's
// tables, not only on the page. The fixture installs the editor factory and signs in before a page
// is made, since the page needs both. The tests then share the screen pointer: openScreen sets it,
// tap and save act on it, and rowOf reads the stored JSON afterwards. Animations run on the test's
// clock, so the helpers advance it by hand and settle before the next step looks for a widget.
const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Holds one page at a time in screen. The pointer does not own the page, so a test that deletes
// the page must open another before it uses screen again.
class TeamLookScreenE2eTest : public ViewWindowTest {
 protected:
  // The editor factory goes in before any page exists, and the demo league is loaded before the
  // sign-in, because the manager's account and team belong to it.
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamIdentityEditor::install(makeTeamIdentityEditorView);
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    openWindow({1000, 900});
  }
  // Undoes SetUp from the inside out: pending work is settled and the window closed while the
  // league and the editor factory are still there. The empty install leaves no factory behind for
  // the next test.
  void TearDown() override {
    settle();
    closeWindow();
    leaveDemoLeague();
    TeamIdentityEditor::install({});
    ViewWindowTest::TearDown();
  }
  // Finds the Flyers' row by its id, in the teams table as well as in the team_badges view.
  // Without a match it returns an empty object, so a test that needs the row checks isEmpty first.
  QJsonObject rowOf(const QString& table) {
    for (const QJsonValue& v : backend.table(table))
      if (v.toObject().value("id").toString() == kFlyers) return v.toObject();
    return {};
  }
  // Sets the colour on the ring directly instead of dragging over it, then applies it. The clock
  // is moved 400 ms after each click so that the picker has finished opening before it is looked
  // up, and closing before the test goes on.
  void pickColour(const QString& slot, const QColor& colour) {
    auto* tile = shown<QAbstractButton>("look-colour-" + slot);
    ASSERT_NE(tile, nullptr);
    tile->click();
    clock.advance(std::chrono::milliseconds(400));
    settle();
    // Looked up by type across the window, since the picker opens outside the tile that was
    // clicked.
    auto* picker = window->findChild<HueRingPicker*>();
    ASSERT_NE(picker, nullptr);
    picker->setColor(colour);
    click("look-colour-apply");
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }

  TeamLookScreen* openScreen() {
    screen = place(new TeamLookScreen(kFlyers, std::nullopt));
    EXPECT_TRUE(waitFor([this] { return !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Taps a control of the page or of a layer over it, then lets motion end.
  void tap(const QString& key) {
    QWidget* w = shown(key);
    ASSERT_NE(w, nullptr) << key.toStdString();
    // A TapTarget is pressed and a Qt button clicked. Enabled is asserted first because click() on
    // a disabled button does nothing, and the test would fail later at a less telling place.
    if (auto* t = qobject_cast<TapTarget*>(w)) {
      ASSERT_TRUE(t->isEnabled()) << key.toStdString();
      t->press();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      ASSERT_TRUE(b->isEnabled()) << key.toStdString();
      b->click();
    } else {
      FAIL() << "not tappable: " << key.toStdString();
    }
    settle();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  void save() {
    bool ended = false;
    // Connected before the click, so a save that ends at once is not missed. The signal also ends
    // a refused save, so it says the attempt is over and not that it succeeded.
    QObject::connect(screen, &TeamLookScreen::saveEnded, screen, [&ended] { ended = true; });
    click("look-save");
    ASSERT_TRUE(waitFor([&ended] { return ended; }));
    settle();
  }

  TeamLookScreen* screen = nullptr;
};

// Camo then waves are two steps, so one undo must bring back camo, and camo is what the save has
// to store. Closing the designer only makes the page dirty; the row changes with look-save.
TEST_F(TeamLookScreenE2eTest, ManagerDesignsAGeneratedKitUndoesOneStepSavesAndFindsItOnReopening) {
  openScreen();
  tap("look-kit-design");
  ASSERT_NE(shown("designer-done"), nullptr) << "the kit designer opens over the page";
  tap("designer-style-new");
  tap("v3-pattern-camo");
  tap("v3-pattern-waves");
  tap("designer-undo");
  tap("designer-done");
  ASSERT_EQ(shown("designer-done"), nullptr);
  ASSERT_TRUE(screen->isDirty());
  save();

  const QJsonObject kit = rowOf("teams").value("card_design").toObject().value("kit").toObject();
  EXPECT_EQ(kit.value("v3").toObject().value("pattern").toString(), "camo");
  EXPECT_TRUE(kit.value("layers").isObject()) << "the layered design waits under the generated one";

  // Opened again, the page starts from the stored generated kit.
  delete screen;
  openScreen();
  ASSERT_TRUE(screen->workingIdentity());
  // The reopened page has its own state loaded from the backend, so camo here can't be left over
  // from the editing session.
  const std::optional<QJsonObject> v3 = screen->workingIdentity()->kit().v3;
  ASSERT_TRUE(v3);
  EXPECT_EQ(v3->value("pattern").toString(), "camo");
}

// The crest and a kit sponsor's logo both come through the file pick; one
// save uploads them to the team's storage and stores their addresses.
TEST_F(TeamLookScreenE2eTest, ManagerPicksACrestAndASponsorLogoAndOneSaveUploadsBoth) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Writes a real 300 by 200 PNG, since the picked file is read and decoded on its way in. Each
  // logo has its own colour, so the two files differ in content.
  auto writePng = [&dir](const char* name, QColor colour) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::pngBytes(300, 200, colour));
    return path;
  };
  ScriptedFileDialogs files;
  setFileDialogsForTesting(&files);
  openScreen();

  // The answer is queued before the tap, because the scripted dialog takes the place of the one a
  // person would fill in.
  files.enqueue(writePng("crest.png", QColor(0xcc, 0x22, 0x22)));
  tap("look-logo-pick");
  ASSERT_TRUE(waitFor([this] { return shown("look-logo-remove") != nullptr; })) << "the picked crest is shown";
  EXPECT_TRUE(screen->isDirty());

  tap("look-kit-design");
  tap("designer-tab-sponsors");
  tap("designer-sponsor-add");
  ASSERT_NE(shown("designer-sponsor-sheet"), nullptr);
  shown<QLineEdit>("designer-sponsor-name")->setText(QStringLiteral("Harbour Coffee"));
  tap("designer-sponsor-zone-back");  // the chest is Harbourline's
  tap("designer-sponsor-kind-logo");
  files.enqueue(writePng("coffee.png", QColor(0x22, 0x66, 0xcc)));
  tap("designer-sponsor-pick");
  // The preview alone is not enough: the pick button must be enabled again too before the sheet is
  // finished.
  ASSERT_TRUE(waitFor([this] { return shown("sponsor-logo-preview") != nullptr && enabled("designer-sponsor-pick"); }));
  shown<QCheckBox>("designer-sponsor-permission")->setChecked(true);
  tap("designer-sponsor-done");
  ASSERT_EQ(shown("designer-sponsor-sheet"), nullptr);
  tap("designer-done");
  save();
  setFileDialogsForTesting(nullptr);

  const QJsonObject row = rowOf("teams");
  const QString crest = row.value("logo_url").toString();
  EXPECT_TRUE(crest.contains(kFlyers)) << crest.toStdString();
  QJsonObject sponsor;
  // Sponsors are matched by name, so other sponsors already on the kit, and their order, don't
  // matter.
  for (const QJsonValue& v : row.value("card_design").toObject().value("kit").toObject().value("sponsors").toArray())
    if (v.toObject().value("name").toString() == "Harbour Coffee") sponsor = v.toObject();
  ASSERT_FALSE(sponsor.isEmpty()) << "the sponsor is on the stored kit: "
                                  << QJsonDocument(row.value("card_design").toObject()).toJson().toStdString();
  const QString logo = sponsor.value("logo_url").toString();
  EXPECT_TRUE(logo.contains(kFlyers)) << logo.toStdString();
  // Two different addresses show that one upload did not take the other's place.
  EXPECT_NE(logo, crest);
  // The crest is saved on its own after the look; the look stays whole.
  EXPECT_EQ(row.value("card_design").toObject().value("colors").toObject().value("primary").toString(), "#1565C0");
  EXPECT_FALSE(screen->isDirty()) << "nothing is left waiting";
}

// Under the kit section the way to the team cards comes first, then the away
// kit and the kit's history.
TEST_F(TeamLookScreenE2eTest, TheTeamCardsLinkLeadsTheCardsUnderTheKit) {
  openScreen();
  const QStringList keys{"team-cards-link-card", "look-away-kit", "kit-history"};
  // The cards may arrive at different times, so all three must be on show before any position is
  // measured.
  ASSERT_TRUE(waitFor([&] {
    return std::all_of(keys.begin(), keys.end(), [this](const QString& key) { return shown(key) != nullptr; });
  }));
  settle();
  QList<int> tops;
  // Every top edge is mapped to the window, because y values relative to different parents can't
  // be compared.
  for (const QString& key : keys) tops << shown(key)->mapTo(window.get(), QPoint(0, 0)).y();
  EXPECT_LT(tops[0], tops[1]) << "the team cards link above the away kit";
  EXPECT_LT(tops[1], tops[2]) << "the away kit above the history";
  // Scrolled to the cards under the kit, to look at.
  renderAcross(QStringLiteral("team_look_kit_cards"), 900, [this](int) {
    QWidget* link = shown("team-cards-link-card");
    // Climbs from the link to the nearest scroll area around it; without one, area ends as null
    // and the cast below skips the scrolling.
    QWidget* area = link;
    while (area && !qobject_cast<QScrollArea*>(area)) area = area->parentWidget();
    if (auto* scroll = qobject_cast<QScrollArea*>(area)) {
      // Puts the link 200 pixels below the top of the view: a link at y 1500 in the content gives
      // a scroll value of 1300. The scroll bar clamps values outside its range.
      scroll->verticalScrollBar()->setValue(link->mapTo(scroll->widget(), QPoint(0, 0)).y() - 200);
      settle();
    }
  });
}

// No look-save is tapped here: finishing the designer stores the away kit in its own kit_away
// column, and the snack bar tells when that is done.
TEST_F(TeamLookScreenE2eTest, ManagerDesignsALayeredAwayKitThatIsSavedAtOnce) {
  openScreen();
  ASSERT_TRUE(waitFor([this] { return shown("look-away-design") != nullptr; }));
  tap("look-away-design");
  ASSERT_NE(shown("designer-done"), nullptr);
  tap("designer-style-classic");
  tap("designer-done");
  ASSERT_TRUE(waitFor([this] { return snackText() == "Away kit saved"; }));
  const QJsonObject away = rowOf("teams").value("kit_away").toObject();
  EXPECT_TRUE(away.value("layers").isObject());
  // isNull is true only for a stored null. A missing key reads as undefined and would fail here.
  EXPECT_TRUE(away.value("v3").isNull()) << "the away kit left as a classic layered kit";
  // Saved on its own: the team look itself has nothing to save.
  EXPECT_FALSE(screen->isDirty());
}

// The row is read before the page opens, so the fields that were not edited can be compared with
// what was stored then.
TEST_F(TeamLookScreenE2eTest, ManagerChangesColourAndMottoAndTheBackendStoresThem) {
  const QJsonObject before = rowOf("teams");
  ASSERT_FALSE(before.isEmpty());
  screen = place(new TeamLookScreen(kFlyers, std::nullopt));
  ASSERT_TRUE(waitFor([this] { return !screen->isLoading(); }));
  settle();
  ASSERT_NE(shown("look-editor"), nullptr);
  EXPECT_FALSE(screen->isDirty());

  pickColour("primary", QColor(0x22, 0x88, 0x44));
  QLineEdit* motto = shown<QLineEdit>("look-motto");
  ASSERT_NE(motto, nullptr);
  motto->setFocus();
  // The old motto is selected first so that the typed text replaces it instead of being added to
  // it.
  motto->selectAll();
  QTest::keyClicks(motto, "Tailwind all the way");
  settle();
  EXPECT_TRUE(screen->isDirty());
  ASSERT_TRUE(enabled("look-save"));

  bool ended = false;
  QObject::connect(screen, &TeamLookScreen::saveEnded, screen, [&ended] { ended = true; });
  click("look-save");
  ASSERT_TRUE(waitFor([&ended] { return ended; }));
  settle();

  const QJsonObject design = rowOf("teams").value("card_design").toObject();
  // The picked QColor(0x22, 0x88, 0x44) comes back as upper or lower case alike, since 228844 has
  // no letters.
  EXPECT_EQ(design.value("colors").toObject().value("primary").toString(), "#228844");
  EXPECT_EQ(design.value("motto").toString(), "Tailwind all the way");
  // What the look did not touch stays as it was stored.
  const QJsonObject old = before.value("card_design").toObject();
  EXPECT_EQ(design.value("colors").toObject().value("secondary"), old.value("colors").toObject().value("secondary"));
  // If neither design has sponsors, both sides are undefined and compare equal, so the check holds
  // for that case too.
  EXPECT_EQ(design.value("sponsors"), old.value("sponsors"));
  // The crest's address lives in the row's own logo_url column and must not be copied into the
  // design.
  EXPECT_FALSE(design.contains("logo_url"));
  EXPECT_EQ(rowOf("team_badges").value("card_design").toObject().value("motto").toString(), "Tailwind all the way");
  EXPECT_FALSE(screen->isDirty());
}

// The page is loaded as the manager and saved as the newcomer, so the refusal comes from the save
// itself and not from opening the page.
TEST_F(TeamLookScreenE2eTest, SomeoneWhoDoesNotEditTheTeamIsRefusedAndNothingIsStored) {
  const QJsonObject before = rowOf("teams");
  screen = place(new TeamLookScreen(kFlyers, std::nullopt));
  ASSERT_TRUE(waitFor([this] { return !screen->isLoading(); }));
  settle();
  // The session changes hands while the page is open: the save is refused.
  run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("newcomer@demo.qorvane.test"),
                                                          QStringLiteral("demo-league")));
  QLineEdit* motto = shown<QLineEdit>("look-motto");
  ASSERT_NE(motto, nullptr);
  motto->setText(QStringLiteral("Not ours"));
  settle();
  bool ended = false;
  QObject::connect(screen, &TeamLookScreen::saveEnded, screen, [&ended] { ended = true; });
  click("look-save");
  ASSERT_TRUE(waitFor([&ended] { return ended; }));
  settle();
  // The whole design is compared, so a partly stored edit would show up as well.
  EXPECT_EQ(rowOf("teams").value("card_design"), before.value("card_design"));
  EXPECT_TRUE(snackText().startsWith("Could not save."));
  // The refused edit stays on the page as an unsaved change.
  EXPECT_TRUE(screen->isDirty());
}

}  // namespace
}  // namespace qor::test
