// The identity editor's kit block: what its summary says for each kind of
// kit and state of the catalogue, the changes it reports (logo slots, the
// kit's colours as the palette, the in-game confirmation, a Zwift kit
// picked in its sheet), and what it keeps to itself (the full figure).
#include "app/core/team_identity/kit/kit_hero.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/team_look/widgets/identity_editor/identity_kit_section.h"
#include "app/features/team_look/widgets/zwift_kit_picker/kit_look_controls.h"
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_card.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/team_look/zwift_kit_test_catalogue.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QScrollArea>

namespace qor::test {
namespace {

class IdentityKitSectionTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    catalogue = std::make_unique<TestKitCatalogue>();
    openWindow({900, 1100});
  }
  void TearDown() override {
    closeWindow();
    catalogue.reset();
    ViewWindowTest::TearDown();
  }
  void loadCatalogue() {
    ::qor::test::run(ZwiftKitCatalog::instance().ensureLoaded(), &clock);
    ASSERT_TRUE(ZwiftKitCatalog::instance().isLoaded());
    settle();
  }

  // A section whose host stores every change and hands it back, as the editor does.
  IdentityKitSection* open(const TeamIdentity& identity, bool echo = true) {
    IdentityKitSectionArgs args;
    args.identity = identity;
    args.onChanged = [this, echo](const TeamIdentity& next) {
      reported << next;
      if (echo && section) section->setIdentity(next);
    };
    section = place(new IdentityKitSection(std::move(args)));
    settle();
    return section;
  }
  bool segmentChecked(const char* key) const {
    auto* b = shown<QAbstractButton>(QString::fromLatin1(key));
    return b && b->isChecked();
  }

  std::unique_ptr<TestKitCatalogue> catalogue;
  QPointer<IdentityKitSection> section;
  QList<TeamIdentity> reported;
};

KitSpec customKit(KitTemplate t, std::optional<KitPartition> layered = std::nullopt) {
  KitSpec kit;
  kit.kitTemplate = t;
  if (layered) {
    KitLayers layers;
    layers.front.partition = *layered;
    kit.layers = layers;
  }
  return kit;
}

TEST_F(IdentityKitSectionTest, SummarySaysWhichKitItIsForEverySourceAndCatalogueState) {
  loadCatalogue();
  const QString custom = QStringLiteral("The kit in your team colours. Pick the Zwift kit your team races in instead.");
  struct Case {
    const char* what;
    KitSpec kit;
    QString title, subtitle, change;
    bool coloursChip, disclaimer;
  };
  const Case cases[] = {
      {"classic hoops", customKit(KitTemplate::hoops), "Team-colour kit · Hoops", custom, "Pick a Zwift kit…", false,
       false},
      {"layered halves", customKit(KitTemplate::hoops, KitPartition::perPale), "Team-colour kit · Halves design",
       custom, "Pick a Zwift kit…", false, false},
      {"drawn zwift kit", zwiftKit("sprint-leader"), "Sprint Leader", "Leader · Zwift kit", "Change…", true, true},
      {"undrawn zwift kit", zwiftKit("polka-leader"), "Polka Leader",
       "Leader · not drawn yet — shown as a neutral kit", "Change…", false, true},
      {"unknown zwift kit", zwiftKit("gone-kit"), "Unknown Zwift kit", "Zwift kit gone-kit", "Change…", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(identityWithKit(c.kit));
    EXPECT_EQ(textOf("look-kit-title"), c.title);
    EXPECT_EQ(textOf("look-kit-subtitle"), c.subtitle);
    EXPECT_EQ(shown<QAbstractButton>("look-kit-change")->text(), c.change);
    EXPECT_EQ(shown("look-kit-use-colours") != nullptr, c.coloursChip);
    EXPECT_EQ(shown("look-kit-disclaimer") != nullptr, c.disclaimer);
    // The kit designer is part of the build: every kit offers it.
    EXPECT_NE(shown("look-kit-design"), nullptr);
    delete section;
  }

  // The same section follows a change of source in place.
  open(identityWithKit(zwiftKit("sprint-leader")));
  ASSERT_NE(shown("look-kit-disclaimer"), nullptr);
  section->setIdentity(identityWithKit(customKit(KitTemplate::hoops)));
  settle();
  EXPECT_EQ(shown("look-kit-disclaimer"), nullptr);
  EXPECT_EQ(textOf("look-kit-title"), "Team-colour kit · Hoops");
}

TEST_F(IdentityKitSectionTest, AZwiftKitReadsAsLoadingUntilTheCatalogueArrives) {
  ASSERT_FALSE(ZwiftKitCatalog::instance().isLoaded());
  // The catalogue's answer comes back through the event loop: until it is
  // handled the section has no data.
  IdentityKitSectionArgs args;
  args.identity = identityWithKit(zwiftKit("sprint-leader"));
  args.onChanged = [this](const TeamIdentity& next) { reported << next; };
  section = new IdentityKitSection(std::move(args));
  layout->addWidget(section);
  ASSERT_FALSE(ZwiftKitCatalog::instance().isLoaded());
  EXPECT_EQ(section->findChild<QLabel*>("look-kit-title")->text(), "Loading kit…");
  EXPECT_EQ(section->findChild<QLabel*>("look-kit-subtitle")->text(), "Zwift kit sprint-leader");
  EXPECT_TRUE(section->findChild<QWidget*>("look-kit-use-colours")->isHidden());
  loadCatalogue();
  settle();
  EXPECT_EQ(textOf("look-kit-title"), "Sprint Leader");
  EXPECT_EQ(textOf("look-kit-subtitle"), "Leader · Zwift kit");
  EXPECT_NE(shown("look-kit-use-colours"), nullptr);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(IdentityKitSectionTest, AFailedCatalogueKeepsSayingLoading) {
  ZwiftKitCatalog::instance().resetForTesting(QStringLiteral("/nonexistent/index.json"),
                                              QStringLiteral("/nonexistent/renditions.json"));
  open(identityWithKit(zwiftKit("sprint-leader")));
  ASSERT_TRUE(waitFor([] { return ZwiftKitCatalog::instance().hasFailed(); }));
  settle();
  EXPECT_EQ(textOf("look-kit-title"), "Loading kit…");
  EXPECT_EQ(textOf("look-kit-subtitle"), "Zwift kit sprint-leader");
}

TEST_F(IdentityKitSectionTest, KitColoursBecomeThePaletteOnlyWithTwoUsableColours) {
  loadCatalogue();
  // Two colours, the second in lower case: primary and secondary, no accent, the fourth kept.
  open(identityWithKit(zwiftKit("basic-blue")));
  click("look-kit-use-colours");
  ASSERT_EQ(reported.size(), 1);
  const TeamIdentity& two = reported.last();
  EXPECT_EQ(two.primaryHex(), "#1F5FBF");
  EXPECT_EQ(two.secondaryHex(), "#AABBCC");
  EXPECT_FALSE(two.accentHex());
  EXPECT_EQ(two.tertiaryHex(), "#445566");
  EXPECT_EQ(two.kit(), identityWithKit(zwiftKit("basic-blue")).kit());
  delete section;

  // One usable colour among texts that are no colours: the palette stays as it is.
  reported.clear();
  open(identityWithKit(zwiftKit("team-volt")));
  ASSERT_NE(shown("look-kit-use-colours"), nullptr);
  click("look-kit-use-colours");
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(IdentityKitSectionTest, LogoSlotsStoreTheChosenKindAndAnExplicitNone) {
  loadCatalogue();
  KitSpec kit = customKit(KitTemplate::solid);
  kit.logos = {{KitLogoSlot::chest, KitLogoKind::crest}};  // no entry for sleeve and back
  open(identityWithKit(kit));
  EXPECT_TRUE(segmentChecked("look-kit-logo-chest-crest"));
  for (const char* key : {"look-kit-logo-sleeve-none", "look-kit-logo-sleeve-crest", "look-kit-logo-sleeve-monogram",
                          "look-kit-logo-back-none"})
    EXPECT_FALSE(segmentChecked(key)) << key;

  click("look-kit-logo-chest-none");
  ASSERT_EQ(reported.size(), 1);
  const KitLogos& logos = reported.last().kit().logos;
  ASSERT_TRUE(logos.contains(KitLogoSlot::chest));
  EXPECT_EQ(logos.value(KitLogoSlot::chest), KitLogoKind::none);
  EXPECT_FALSE(logos.contains(KitLogoSlot::sleeve));
  // The explicit none survives the save format.
  EXPECT_EQ(KitSpec::fromJson(reported.last().kit().toJson()).logos.value(KitLogoSlot::chest, KitLogoKind::crest),
            KitLogoKind::none);
  EXPECT_TRUE(segmentChecked("look-kit-logo-chest-none"));
  EXPECT_FALSE(segmentChecked("look-kit-logo-chest-crest"));

  click("look-kit-logo-back-monogram");
  ASSERT_EQ(reported.size(), 2);
  EXPECT_EQ(reported.last().kit().logos.value(KitLogoSlot::back), KitLogoKind::monogram);
  EXPECT_EQ(reported.last().kit().logos.value(KitLogoSlot::chest), KitLogoKind::none);
}

TEST_F(IdentityKitSectionTest, ConfirmationRowReportsTheFlagAndNamesTheSource) {
  loadCatalogue();
  struct Case {
    KitSpec kit;
    const char* subtitle;
  };
  for (const Case& c : {Case{zwiftKit("sprint-leader"), "Your riders race in this Zwift kit — the team page says so."},
                        Case{customKit(KitTemplate::solid), "Your riders race in a kit that looks like this."}}) {
    reported.clear();
    open(identityWithKit(c.kit), /*echo=*/false);
    auto* row = section->findChild<KitToggleRow*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->subtitle(), QString::fromUtf8(c.subtitle));
    click("kit-confirm-in-game");
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.last().kit().confirmedInGame);
    // The row shows the host's value, not its own guess.
    EXPECT_FALSE(shown<QAbstractButton>("kit-confirm-in-game")->isChecked());
    section->setIdentity(reported.last());
    EXPECT_TRUE(shown<QAbstractButton>("kit-confirm-in-game")->isChecked());
    click("kit-confirm-in-game");
    EXPECT_FALSE(reported.last().kit().confirmedInGame);
    delete section;
  }
}

TEST_F(IdentityKitSectionTest, FullFigureStaysInTheSectionAndSurvivesNewIdentities) {
  loadCatalogue();
  open(identityWithKit(zwiftKit("sprint-leader")));
  auto* figure = shown<QAbstractButton>("look-kit-figure");
  ASSERT_NE(figure, nullptr);
  EXPECT_FALSE(figure->isChecked());
  figure->setFocus();
  click("look-kit-figure");
  EXPECT_TRUE(section->showsFullFigure());
  EXPECT_TRUE(figure->isChecked());
  EXPECT_TRUE(reported.isEmpty());  // neither the identity nor the host's unsaved state change

  // A new working identity is shown in place: the switch, its focus and the preview's side stay.
  KitHero* hero = section->findChild<KitHero*>();
  ASSERT_NE(hero, nullptr);
  hero->showSide(KitSide::back);
  click("look-kit-logo-chest-monogram");
  ASSERT_EQ(reported.size(), 1);
  settle();
  EXPECT_EQ(shown<QAbstractButton>("look-kit-figure"), figure);
  EXPECT_TRUE(figure->isChecked());
  EXPECT_TRUE(section->showsFullFigure());
  hero = section->findChild<KitHero*>();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->shownSide(), KitSide::back);
  figure->setFocus();
  section->setIdentity(identityWithKit(customKit(KitTemplate::hoops)));
  // The window's focus child: the offscreen window need not be the active one.
  EXPECT_EQ(window->focusWidget(), figure);
}

TEST_F(IdentityKitSectionTest, PickingAZwiftKitKeepsTheRestOfTheKit) {
  loadCatalogue();
  KitSpec kit = customKit(KitTemplate::hoops, KitPartition::perPale);
  kit.logos = {{KitLogoSlot::chest, KitLogoKind::monogram}};
  const TeamIdentity start = identityWithKit(kit);
  open(start);
  click("look-kit-change");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  ASSERT_NE(topLayer(), nullptr);
  EXPECT_EQ(textOf("adaptive-sheet-title"), "Zwift kit");
  // A custom kit opens the picker with nothing selected.
  EXPECT_NE(shown("kit-picker-hint"), nullptr);
  click("kit-card-climb-leader");
  settle();
  click("kit-use");
  ASSERT_TRUE(waitFor([&] { return !reported.isEmpty(); }));
  const KitSpec& picked = reported.last().kit();
  EXPECT_EQ(picked.source, KitSource::zwift);
  EXPECT_EQ(picked.zwiftKitId, "climb-leader");
  EXPECT_EQ(picked.layers, kit.layers);
  EXPECT_EQ(picked.kitTemplate, KitTemplate::hoops);
  EXPECT_EQ(picked.logos, kit.logos);
  settle();
  EXPECT_EQ(textOf("look-kit-title"), "Climb Leader");

  // Reopened for a Zwift kit, the picker shows it selected; dismissing changes nothing.
  clock.advance(std::chrono::milliseconds(400));
  settle();
  click("look-kit-change");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  auto* card = shown<ZwiftKitCard>("kit-card-climb-leader");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isSelected());
  topLayer()->dismiss(QorModal::DismissBy::escape);
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(topLayer(), nullptr);
  EXPECT_EQ(reported.size(), 1);
}

TEST_F(IdentityKitSectionTest, AChoiceMadeAfterTheSectionWentIsDropped) {
  loadCatalogue();
  open(identityWithKit(customKit(KitTemplate::solid)));
  click("look-kit-change");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  delete section;
  settle();
  click("kit-card-sprint-leader");
  click("kit-use");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(topLayer(), nullptr);
  EXPECT_TRUE(reported.isEmpty());
}

// The section as the app draws it at three widths in both palettes
// (pictures under QOR_TEST_OUTPUT); nothing runs past its right edge.
TEST_F(IdentityKitSectionTest, FitsItsWidthInBothPalettes) {
  loadCatalogue();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (int width : {600, 900, 1400}) {
      window->resize(width, 1100);
      auto* box = new QWidget();
      box->setAutoFillBackground(true);
      auto* column = new QVBoxLayout(box);
      column->setContentsMargins(16, 16, 16, 16);
      IdentityKitSectionArgs args;
      // A kit without a drawing at 600 px, a drawn one with its colours chip wider.
      args.identity = identityWithKit(zwiftKit(width == 600 ? "polka-leader" : "sprint-leader"));
      column->addWidget(new IdentityKitSection(std::move(args)));
      column->addStretch(1);
      place(box);
      settle();
      for (QWidget* w : box->findChildren<QWidget*>())
        if (w->isVisible()) {
          EXPECT_LE(w->mapTo(box, QPoint(w->width(), 0)).x(), box->width()) << width;
        }
      grabAsShown(QStringLiteral("identity_kit_section_%1_%2")
                      .arg(width)
                      .arg(palette == &QorPalette::dark() ? "dark" : "light"));
      delete box;
    }
  }
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
