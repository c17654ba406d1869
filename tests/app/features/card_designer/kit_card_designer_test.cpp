// The card designer as its user works it: every control hands new settings
// to the page, which gives them back, and the preview follows.
#include "app/core/team_card/kit_card/views/kit_card.h"
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_pill.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/card_designer/card_designer_api.h"
#include "app/features/card_designer/views/kit_card_designer.h"
#include "tests/app/features/view_window_fixture.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/reduce_motion.h"

#include <QComboBox>
#include <QTest>

namespace qor::test {
namespace {

// Mounts the designer by itself, without router or backend, and lets the fixture play the page. A
// tap makes the designer call back with complete new settings; the fixture counts the call, keeps
// the settings and hands them back through setInputs(), and only then can the controls and the
// preview show them. Tests therefore read both sides, the settings kept by the fixture and the
// widgets on screen. Settings live as long as the fixture, so a later tap in a test builds on the
// earlier ones. The file name rules at the end need no window.
KitCardPerson person(const QString& name) {
  return {name, riderCardFacts(name, std::nullopt, QStringLiteral("Rider"))};
}

class KitCardDesignerTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // With motion reduced, a flip or a change of layout needs no clock to be moved on; settle() is
    // enough before the result is read.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    // The designer's callback holds this fixture, so the window is emptied of pending work and
    // closed while the fixture is still whole. The motion override is process-wide and is lifted
    // after that.
    settle();
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }

  // The designer in a window of `width`, fed back every change as the page does.
  KitCardDesigner* open(int width, QList<KitCardPerson> riders = {}, QList<KitCardPerson> staff = {},
                        QStringList sponsors = {QStringLiteral("Acme")}) {
    openWindow({width, 900});
    TeamIdentityChanges changes;
    changes.sponsors = sponsors;
    // Built from empty JSON, so everything but the name and the sponsors has the identity's
    // default value.
    identity = TeamIdentity::fromJson({}, QStringLiteral("FC Nordic Wolves")).copyWith(changes);
    KitCardDesignerInputs in{identity, settings, teamCardFacts(identity, 3, 120, 8, 2, std::nullopt), riders, staff};
    // The callback goes through the designer member, which is assigned only once place() returns.
    // It may therefore run from a user's tap but not while the designer is being built.
    designer = place(new KitCardDesigner(in, [this](KitCardSettings next) {
      ++changes_;
      settings = next;
      // Starts from the designer's present inputs and changes the settings alone, so identity,
      // facts and people stay as they were given.
      KitCardDesignerInputs again = designer->inputs();
      again.settings = next;
      designer->setInputs(again);
    }));
    settle();
    return designer;
  }
  void tap(const QString& key) {
    settle();
    // Unlike the page's helper, this one neither waits for the button nor asks whether it is
    // enabled; a tap without effect shows up in the caller's checks.
    auto* b = shown<QAbstractButton>(key);
    ASSERT_NE(b, nullptr) << key.toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    settle();
  }

  TeamIdentity identity = TeamIdentity::fromJson({}, QStringLiteral("FC Nordic Wolves"));
  // Starts as the default settings, and open() does not reset it.
  KitCardSettings settings;
  KitCardDesigner* designer = nullptr;
  // Counts the designer's callbacks, so a test can tell one change from none or from two.
  int changes_ = 0;
};

// Every control of the four tabs, tapped once, and what it changed.
TEST_F(KitCardDesignerTest, EachControlChangesWhatItNames) {
  open(1280, {person("Anna de Vries"), person("Ben Okafor")}, {person("Cleo Marsh")});
  struct Case {
    const char* tab;
    const char* key;
    std::function<bool(const KitCardSettings&)> effect;
  };
  const KitCardVariant team = KitCardVariant::team;
  // The order matters, since all cases work on the same settings. The QR case expects the partners
  // to be still on, so it must stand before the one that turns them off, and the last crop and the
  // last preset are what the checks after the loop find.
  const QList<Case> cases{
      {"layout", "kit-card-preset-fullKit", [team](const auto& s) { return s.presetOf(team) == KitCardPreset::fullKit; }},
      {"layout", "kit-card-preset-sash", [team](const auto& s) { return s.presetOf(team) == KitCardPreset::sash; }},
      {"layout", "kit-card-preset-trading", [team](const auto& s) { return s.presetOf(team) == KitCardPreset::trading; }},
      {"layout", "kit-card-preset-band", [team](const auto& s) { return s.presetOf(team) == KitCardPreset::band; }},
      {"layout", "kit-card-crop-Hem", [](const auto& s) { return s.crop() == KitCardCrop::hem; }},
      {"layout", "kit-card-crop-Shoulders", [](const auto& s) { return s.crop() == KitCardCrop::shoulders; }},
      {"layout", "kit-card-crop-Chest", [](const auto& s) { return s.crop() == KitCardCrop::chest; }},
      {"stats", "kit-card-stat-roster",
       [team](const auto& s) { return !s.statsOf(team).contains(QStringLiteral("roster")); }},
      {"stats", "kit-card-stat-place",
       [team](const auto& s) { return s.statsOf(team).last() == QStringLiteral("place"); }},
      {"finish", "kit-card-finish-matte", [team](const auto& s) { return s.finishOf(team) == KitCardFinish::matte; }},
      {"finish", "kit-card-finish-holo", [team](const auto& s) { return s.finishOf(team) == KitCardFinish::holo; }},
      {"back", "kit-card-back-qr", [](const auto& s) { return !s.back().qr() && s.back().partners(); }},
      {"back", "kit-card-back-partners", [](const auto& s) { return !s.back().partners(); }},
      {"back", "kit-card-back-socials", [](const auto& s) { return !s.back().socials(); }},
      {"back", "kit-card-back-motto", [](const auto& s) { return !s.back().motto(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    tap(QStringLiteral("kit-card-tab-") + QLatin1String(c.tab));
    // The tab's label in lower case has to equal the word used in the keys, which also proves that
    // the tap above switched the tab.
    EXPECT_EQ(label(designer->tab()).toLower(), QLatin1String(c.tab));
    const int before = changes_;
    tap(QLatin1String(c.key));
    // One tap, one callback: a control wired to two signals would report twice, and one that
    // ignores the tap would not report at all.
    EXPECT_EQ(changes_, before + 1);
    EXPECT_TRUE(c.effect(settings));
    // The control shows what it set: a chosen tile or segment, a switch
    // turned off, a pill on or off.
    auto* b = shown<QAbstractButton>(QLatin1String(c.key));
    ASSERT_NE(b, nullptr);
    // Pills and other buttons keep their state differently. Of the two pills tapped, "place" was
    // off and is now selected, while "roster" was on and is now not. Among the others, a preset,
    // crop or finish ends checked and a switch of the back ends unchecked.
    if (auto* pill = qobject_cast<QorPill*>(b)) {
      EXPECT_EQ(pill->isSelected(), QByteArray(c.key).contains("place"));
      // A chosen pill carries a check icon; its label is only the key's name.
      EXPECT_EQ(pill->leadingIcon(), pill->isSelected() ? materialicon::check : char16_t(0));
      EXPECT_FALSE(pill->text().contains(QChar(0x2713)));
    } else
      EXPECT_EQ(b->isChecked(), !QByteArray(c.key).contains("kit-card-back-"));
  }
  // The crop and the back belong to every kind; the presets and finishes only to the team card.
  EXPECT_EQ(settings.designFor(KitCardVariant::rider).crop, KitCardCrop::chest);
  EXPECT_FALSE(settings.designFor(KitCardVariant::staff).motto);
  // The team card was left with band and holo, so trading for riders and matte for staff are their
  // own defaults and did not leak over from the team.
  EXPECT_EQ(settings.presetOf(KitCardVariant::rider), KitCardPreset::trading);
  EXPECT_EQ(settings.finishOf(KitCardVariant::staff), KitCardFinish::matte);

  // Reset to kit stands only while the settings differ from the defaults.
  EXPECT_EQ(textOf("kit-card-matches-title"), "Your own card settings");
  tap(QStringLiteral("kit-card-reset"));
  // One press undoes the changes of all four tabs, the shared crop and back included.
  EXPECT_TRUE(settings.isDefault());
  EXPECT_EQ(shown("kit-card-reset"), nullptr);
  EXPECT_EQ(textOf("kit-card-matches-title"), "Matches the kit");
}

TEST_F(KitCardDesignerTest, AFifthStatIsRefusedWithAWord) {
  open(1280);
  tap(QStringLiteral("kit-card-variant-rider"));
  tap(QStringLiteral("kit-card-tab-stats"));
  // The limit can only be tested from a full card, and the default rider card already has its four
  // numbers.
  ASSERT_EQ(settings.statsOf(KitCardVariant::rider).size(), 4);
  const KitCardSettings before = settings;
  tap(QStringLiteral("kit-card-stat-age"));
  // The refused tap must not push out one of the four numbers either; the whole settings are
  // compared, not only the count.
  EXPECT_TRUE(settings == before);
  EXPECT_EQ(snackText(), "A card shows up to four numbers. Turn one off first.");
  // Turning a number off is allowed at any time and keeps the order of the rest, here cat, best,
  // wins.
  tap(QStringLiteral("kit-card-stat-velo"));
  EXPECT_EQ(settings.statsOf(KitCardVariant::rider),
            (QStringList{QStringLiteral("cat"), QStringLiteral("best"), QStringLiteral("wins")}));
  tap(QStringLiteral("kit-card-stat-age"));
  // With three left there is room again, and a number turned on goes to the end, not to a place of
  // its own.
  EXPECT_EQ(settings.statsOf(KitCardVariant::rider).last(), QStringLiteral("age"));
  // Only the rider card changed.
  EXPECT_EQ(settings.statsOf(KitCardVariant::team), KitCardSettings().statsOf(KitCardVariant::team));
}

TEST_F(KitCardDesignerTest, ThePreviewedPersonFollowsTheKindAndItsList) {
  open(1280, {person("Anna de Vries"), person("Ben Okafor"), person("Chiara Neri")}, {person("Dan Staff")});
  EXPECT_EQ(shown("kit-card-person"), nullptr);  // the team card has no people
  tap(QStringLiteral("kit-card-variant-rider"));
  auto* picker = shown<QComboBox>(QStringLiteral("kit-card-person"));
  ASSERT_NE(picker, nullptr);
  // Index 2 is the third rider in the list as it was passed in.
  EXPECT_EQ(picker->itemText(2), "Preview: Chiara Neri");
  picker->setCurrentIndex(2);
  // Qt sends activated() only when a user picks an entry, not for setCurrentIndex(), so the test
  // sends it itself.
  Q_EMIT picker->activated(2);
  settle();
  EXPECT_EQ(designer->facts().name, "Chiara Neri");
  // Built from the previewed person and the kind, so it changes with either.
  EXPECT_EQ(designer->fileName(), "chiara-neri-rider-card.png");
  tap(QStringLiteral("kit-card-variant-staff"));
  EXPECT_EQ(shown("kit-card-person"), nullptr);  // one person: no drop-down
  EXPECT_EQ(designer->facts().name, "Dan Staff");
  tap(QStringLiteral("kit-card-variant-rider"));
  // Going to the staff card and back starts again at the first rider; the earlier choice of Chiara
  // is not remembered.
  EXPECT_EQ(designer->facts().name, "Anna de Vries");
  // A settings change keeps the kind, the tab and the person.
  picker = shown<QComboBox>(QStringLiteral("kit-card-person"));
  // Looked up again after the kind changed twice, since the old drop-down had left the screen and
  // its pointer may no longer hold.
  picker->setCurrentIndex(1);
  Q_EMIT picker->activated(1);
  tap(QStringLiteral("kit-card-tab-finish"));
  tap(QStringLiteral("kit-card-finish-foil"));
  EXPECT_EQ(designer->variant(), KitCardVariant::rider);
  EXPECT_EQ(designer->tab(), KitCardDesignerTab::finish);
  // The finish tap sent the inputs through setInputs(), and index 1, Ben, had to survive it. Only
  // a change of kind goes back to the first person.
  EXPECT_EQ(designer->facts().name, "Ben Okafor");
}

TEST_F(KitCardDesignerTest, WithoutPeopleTheCardsShowStandIns) {
  open(1280);
  tap(QStringLiteral("kit-card-variant-rider"));
  // An empty list does not leave the card blank: a general name is used, its initials are taken
  // from that name, and the line below is the team's real name.
  EXPECT_EQ(designer->facts().name, "Your Rider");
  EXPECT_EQ(designer->facts().initials, "YR");
  EXPECT_EQ(designer->facts().line, "FC Nordic Wolves");
  EXPECT_EQ(shown("kit-card-person"), nullptr);
  tap(QStringLiteral("kit-card-variant-staff"));
  EXPECT_EQ(designer->facts().name, "Your Manager");
  EXPECT_EQ(designer->facts().kicker, "Manager");
  EXPECT_EQ(designer->facts().contact, "Message in Qorvane Dizuro");
  EXPECT_EQ(shown("kit-card-same-kit"), nullptr);  // nobody to show it on
}

TEST_F(KitCardDesignerTest, TheLayoutFollowsTheWidthAndThePreset) {
  open(1280, {person("Anna de Vries")});
  EXPECT_TRUE(designer->isWide());
  EXPECT_NE(shown("kit-card-back-card"), nullptr);
  EXPECT_NE(shown("kit-card-same-kit"), nullptr);
  // The live card's width depends on both the room and the preset: 300 and 220 in the wide layout,
  // 360 and 210 in the narrow one for band and trading.
  EXPECT_EQ(designer->liveCard()->cardWidth(), 300);
  tap(QStringLiteral("kit-card-preset-trading"));
  EXPECT_EQ(designer->liveCard()->cardWidth(), 220);  // the portrait card is narrower
  // The tiles that offer the presets hold small cards of their own, and these follow the same rule
  // that a portrait card is narrower.
  EXPECT_LT(shown("kit-card-preset-trading")->findChild<KitCard*>()->cardWidth(),
            shown("kit-card-preset-band")->findChild<KitCard*>()->cardWidth());

  // The open designer is resized, not built anew, so it has to rearrange itself and keep the
  // trading preset chosen above; hence 210 and not 360 at first.
  window->resize(600, 900);
  settle();
  EXPECT_FALSE(designer->isWide());
  EXPECT_EQ(shown("kit-card-back-card"), nullptr);
  EXPECT_EQ(shown("kit-card-same-kit"), nullptr);
  EXPECT_EQ(designer->liveCard()->cardWidth(), 210);
  tap(QStringLiteral("kit-card-preset-band"));
  // 600 − 32 = 568 is more than 360, so the upper limit decides.
  EXPECT_EQ(designer->liveCard()->cardWidth(), 360);  // 600 less 32, at most 360
}

TEST_F(KitCardDesignerTest, TheMatchesCaptionCountsThePartners) {
  // The full stop after "1 partner" is part of the check: without it, a wrong "1 partners" would
  // be found as well.
  for (const auto& [sponsors, word] : {std::pair{QStringList{}, "0 partners"},
                                       std::pair{QStringList{QStringLiteral("Acme")}, "1 partner."},
                                       std::pair{QStringList{QStringLiteral("A"), QStringLiteral("B")}, "2 partners"}}) {
    open(1280, {}, {}, sponsors);
    EXPECT_TRUE(textOf("kit-card-matches-caption").contains(QLatin1String(word)))
        << textOf("kit-card-matches-caption").toStdString();
    EXPECT_TRUE(textOf("kit-card-matches-caption").endsWith("Change the jersey and the card follows."));
    // Each round opens its own window with other sponsors, so this one is closed first.
    closeWindow();
  }
}

TEST_F(KitCardDesignerTest, TheFlippedCardStaysFlippedWhileItsSettingsChange) {
  open(1280);
  // Called directly on the card, so the test does not depend on how a user turns it.
  designer->liveCard()->flip();
  settle();
  ASSERT_TRUE(designer->liveCard()->showingBack());
  tap(QStringLiteral("kit-card-tab-finish"));
  tap(QStringLiteral("kit-card-finish-matte"));
  // liveCard() is asked again after the change: whether the card was updated or replaced, its back
  // must still be showing.
  EXPECT_TRUE(designer->liveCard()->showingBack());
  EXPECT_EQ(designer->liveCard()->toPng().has_value(), true);
}

TEST_F(KitCardDesignerTest, ACardNotLaidOutYetIsNotSaved) {
  // The window is needed only for the snack bar; the card is never placed in it.
  openWindow({800, 600});
  ScriptedFileDialogs dialogs;
  setFileDialogsForTesting(&dialogs);
  // A path is ready in case the dialog is opened, so a save that went ahead would be recorded as a
  // request and not hang on an answer.
  dialogs.enqueue(QStringLiteral("/tmp/never-written.png"));
  // Without a parent, nothing lays the card out and nothing else deletes it, so the test owns it.
  auto card = std::make_unique<LiveKitCard>(identity, KitCardVariant::team, KitCardFacts{},
                                            KitCardSettings().designFor(KitCardVariant::team), 300);
  // QPointer turns null when its widget is deleted, so the running save can notice that the window
  // or the card has gone.
  run(saveKitCardImage(QPointer<QWidget>(window.get()), QPointer<LiveKitCard>(card.get()), QStringLiteral("x.png")));
  settle();
  EXPECT_EQ(snackText(), "The card is not ready yet. Try again in a moment.");
  // The card's readiness is checked before the user is asked for a place, so nobody picks a file
  // that then stays unwritten.
  EXPECT_TRUE(dialogs.requests().isEmpty());
  // The dialogs are a local variable here, so the pointer has to be withdrawn before the test
  // returns.
  setFileDialogsForTesting(nullptr);
}

TEST(KitCardFileNameTest, NamesTheFileAfterTheCard) {
  // Letters are lowered, each run of anything but a–z and 0–9 becomes one hyphen, and hyphens at
  // the ends go. In "  Ærø Øst 2 " the Æ falls away at the start, r stays, "ø Ø" becomes one
  // hyphen, then st, a hyphen and 2: "r-st-2". A name with nothing left, whether empty, all signs
  // or all Cyrillic, gets the general name, so a file is never called just "-team-card.png".
  const QList<std::tuple<QString, QString, QString>> cases{
      {QStringLiteral("FC Nordic Wolves"), QStringLiteral("team-card"), QStringLiteral("fc-nordic-wolves-team-card.png")},
      {QString(), QStringLiteral("rider-card"), QStringLiteral("qorvane-racing-rider-card.png")},
      {QStringLiteral("!!! ... ???"), QStringLiteral("staff-card"), QStringLiteral("qorvane-racing-staff-card.png")},
      {QStringLiteral("Клуб"), QStringLiteral("team-card"), QStringLiteral("qorvane-racing-team-card.png")},
      {QStringLiteral("  Ærø Øst 2 "), QStringLiteral("rider-card"), QStringLiteral("r-st-2-rider-card.png")},
      {QStringLiteral("--Anna_de Vries--"), QStringLiteral("rider-card"), QStringLiteral("anna-de-vries-rider-card.png")},
  };
  for (const auto& [name, suffix, file] : cases) EXPECT_EQ(kitCardFileName(name, suffix), file) << name.toStdString();
}

}  // namespace
}  // namespace qor::test
