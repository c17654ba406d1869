// The team look page with the real identity editor against the local
// backend and the demo league: a manager changes the primary colour and the
// motto, saves, and the stored team row and badge view carry the new look.
#include "app/core/team_look/team_identity_editor.h"
#include "app/features/team_look/screens/team_look_screen.h"
#include "app/features/team_look/widgets/identity_editor/identity_editor_controls.h"
#include "app/features/team_look/widgets/identity_editor/team_identity_editor_view.h"
#include "app/core/widgets/tap_target.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

class TeamLookScreenE2eTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamIdentityEditor::install(makeTeamIdentityEditorView);
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    openWindow({1000, 900});
  }
  void TearDown() override {
    settle();
    closeWindow();
    leaveDemoLeague();
    TeamIdentityEditor::install({});
    ViewWindowTest::TearDown();
  }
  QJsonObject rowOf(const QString& table) {
    for (const QJsonValue& v : backend.table(table))
      if (v.toObject().value("id").toString() == kFlyers) return v.toObject();
    return {};
  }
  void pickColour(const QString& slot, const QColor& colour) {
    auto* tile = shown<QAbstractButton>("look-colour-" + slot);
    ASSERT_NE(tile, nullptr);
    tile->click();
    clock.advance(std::chrono::milliseconds(400));
    settle();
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
    QObject::connect(screen, &TeamLookScreen::saveEnded, screen, [&ended] { ended = true; });
    click("look-save");
    ASSERT_TRUE(waitFor([&ended] { return ended; }));
    settle();
  }

  TeamLookScreen* screen = nullptr;
};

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
  const std::optional<QJsonObject> v3 = screen->workingIdentity()->kit().v3;
  ASSERT_TRUE(v3);
  EXPECT_EQ(v3->value("pattern").toString(), "camo");
}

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
  EXPECT_TRUE(away.value("v3").isNull()) << "the away kit left as a classic layered kit";
  // Saved on its own: the team look itself has nothing to save.
  EXPECT_FALSE(screen->isDirty());
}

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
  EXPECT_EQ(design.value("colors").toObject().value("primary").toString(), "#228844");
  EXPECT_EQ(design.value("motto").toString(), "Tailwind all the way");
  // What the look did not touch stays as it was stored.
  const QJsonObject old = before.value("card_design").toObject();
  EXPECT_EQ(design.value("colors").toObject().value("secondary"), old.value("colors").toObject().value("secondary"));
  EXPECT_EQ(design.value("sponsors"), old.value("sponsors"));
  EXPECT_FALSE(design.contains("logo_url"));
  EXPECT_EQ(rowOf("team_badges").value("card_design").toObject().value("motto").toString(), "Tailwind all the way");
  EXPECT_FALSE(screen->isDirty());
}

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
  EXPECT_EQ(rowOf("teams").value("card_design"), before.value("card_design"));
  EXPECT_TRUE(snackText().startsWith("Could not save."));
  EXPECT_TRUE(screen->isDirty());
}

}  // namespace
}  // namespace qor::test
