/*
 * Tests the designer widget by itself, with the fixture in the role of the page that hosts it. An
 * edit leaves the designer through its callback, is recorded in `handed` and `current`, and goes
 * straight back in through setIdentity(), the same way an undo on the page would arrive. Tests tap
 * controls by object name and compare the layers in `current` with an expected stack built from
 * the same start. An edit may rebuild the controls, so they are looked up again afterwards, except
 * where a test checks that one was kept. Picking a Zwift kit runs as a coroutine, which a test
 * either replaces through the options or lets open the real sheet.
 */
#include "app/features/team_look/widgets/kit_designer/kit_designer.h"

#include "app/core/kit/kit_presets.h"
#include "app/core/kit/kit_random.h"
#include "app/core/kit/v3/kit_v3.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/designer_controls.h"
#include "app/features/team_look/widgets/kit_designer/kit_designer_tabs.h"
#include "app/features/team_look/widgets/kit_designer/kit_v3_designer.h"
#include "app/features/team_look/widgets/kit_designer/layered_kit.h"
#include "tests/app/features/team_look/team_look_test_kit.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qor::test {
namespace {

using namespace std::chrono_literals;
using teamlook::team;
using teamlook::withKit;

// Without an argument this is a stack of four sections; a test passes its own layers when it needs
// a particular pattern, symbol or part.
TeamIdentity layeredTeam(const KitLayers& layers = teamlook::quarteredLayers()) {
  return withDesignerLayers(team(), layers);
}

// Takes ids that the catalog has as well as ids it lacks, since the designer offers different
// controls for the two.
TeamIdentity zwiftTeam(const QString& id) {
  KitSpec kit = team().kit();
  kit.source = KitSource::zwift;
  kit.zwiftKitId = id;
  return withKit(team(), kit);
}

// The designer as the page hosts it: every identity handed over is kept and
// passed straight back.
class KitDesignerTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // At this width the designer uses its narrow, single-list layout. A test of the wide layout
    // resizes the window before it calls open().
    openWindow(QSize(600, 1400));
  }
  void TearDown() override {
    // Cleared before the window that the designer was placed in goes away, so the pointer can't
    // dangle.
    designer = nullptr;
    closeWindow();
    ViewWindowTest::TearDown();
  }
  // Puts a fresh designer in the window. `opened` is the identity that it treats as its starting
  // point, the same as `identity` when left out. A second call in one test deletes the earlier
  // designer and empties `handed`, so counts of hand-overs begin at zero with each call.
  KitDesigner* open(const TeamIdentity& identity, std::optional<TeamIdentity> opened = std::nullopt,
                    KitDesigner::Options options = {}) {
    current = identity;
    handed.clear();
    delete designer;
    designer = new KitDesigner(
        identity, opened.value_or(identity),
        [this](const TeamIdentity& id) {
          // Goes through the `designer` member, which is assigned only after the constructor has
          // returned, so this serves edits made from then on. `current` is updated before the
          // identity goes back in.
          handed.push_back(id);
          current = id;
          designer->setIdentity(id);
        },
        std::move(options));
    place(designer);
    settle();
    return designer;
  }
  // Settles without moving the clock. A test that waits for a sheet to open or close has to
  // advance the clock itself.
  void tap(const QString& key) {
    QWidget* w = shown(key);
    ASSERT_NE(w, nullptr) << key.toStdString();
    if (auto* t = qobject_cast<TapTarget*>(w)) {
      t->press();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      ASSERT_TRUE(b->isEnabled()) << key.toStdString();
      b->click();
    } else {
      FAIL() << "not tappable: " << key.toStdString();
    }
    settle();
  }
  bool has(const QString& key) const { return shown(key) != nullptr; }
  // Gives layers even for a template kit that stores none, because designerLayersOf() derives
  // them. To learn whether layers are stored, read current.kit().layers instead.
  KitLayers layersNow() const { return designerLayersOf(current); }

  TeamIdentity current;
  // The hand-overs since the last open(), in order; empty means that no edit has left the
  // designer.
  std::vector<TeamIdentity> handed;
  KitDesigner* designer = nullptr;
};

// ---- What the sliders store ----

TEST(KitDesignerRoundingTest, StoredValuesAreRoundedAndKeptInRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Angle {
    double raw;
    int stored;
  };
  // Rounding to whole degrees comes before wrapping to 0–359: -0.5 rounds to -1 and wraps to 359,
  // while wrapping first would give 359.5 and then 0. In the same way 359.5 rounds to 360 and
  // becomes 0. NaN gives 0. 1e300 doesn't fit an int, where a plain conversion would be undefined,
  // so it has to give what 1e9 gives.
  for (const Angle& c : {Angle{44.5, 45}, Angle{44.4, 44}, Angle{359.5, 0}, Angle{-0.5, 359}, Angle{720, 0},
                         Angle{-90, 270}, Angle{nan, 0}, Angle{1e300, designerAngle(1e9)}}) {
    EXPECT_EQ(designerAngle(c.raw), c.stored) << c.raw;
  }
  EXPECT_GE(designerAngle(1e300), 0);
  EXPECT_LE(designerAngle(1e300), 359);
  struct Real {
    double raw;
    double tiling;
    double scale;
  };
  // Both round to three decimals and turn NaN into 1, but their ranges differ. Tiling runs from
  // 0.5 to 3 and scale from 0.3 to 1.5, so 9 becomes 3 and 1.5, and 0.1 becomes 0.5 and 0.3.
  for (const Real& c : {Real{1.23456, 1.235, 1.235}, Real{0.5, 0.5, 0.5}, Real{nan, 1.0, 1.0}, Real{9, 3.0, 1.5},
                        Real{0.1, 0.5, 0.3}}) {
    EXPECT_DOUBLE_EQ(designerTiling(c.raw), c.tiling) << c.raw;
    EXPECT_DOUBLE_EQ(designerScale(c.raw), c.scale) << c.raw;
  }
  // Halves round up, and there is at least one instance, also for zero and NaN.
  EXPECT_EQ(designerInstances(2.5), 3);
  EXPECT_EQ(designerInstances(0), 1);
  EXPECT_EQ(designerInstances(nan), 1);
  // Section indices count from zero and the numerals from I, so index 2 reads III.
  EXPECT_EQ(kitSectionNumeral(2), QStringLiteral("III"));
  EXPECT_EQ(kitDesignerTabName(KitDesignerTab::parts), QStringLiteral("parts"));
}

// ---- The tab controls ----

TEST_F(KitDesignerTest, TheBackgroundTabShowsWhatTheSectionsPatternTakes) {
  // The flags say which of the four dependent controls a pattern brings up: pinstripes has no
  // second colour, fade has neither a second colour nor a tiling, and no pattern hides all four.
  struct Case {
    std::optional<KitPattern> pattern;
    bool primary, secondary, tiling, angle;
  };
  const std::vector<Case> cases{
      {std::nullopt, false, false, false, false},
      {KitPattern::stripes, true, true, true, true},
      {KitPattern::pinstripes, true, false, true, true},
      {KitPattern::fade, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern ? jsonName(*c.pattern).toStdString() : "none");
    // The pattern goes into section 0 because that is the section a newly opened designer has
    // selected.
    KitLayers layers = presetFor(KitTemplate::solid, KitLayers::defaultKitZones());
    KitSection s = layers.front.sections[0];
    s.pattern = c.pattern;
    layers.front = layers.front.withSection(0, s);
    open(layeredTeam(layers));
    EXPECT_TRUE(has("designer-base"));
    EXPECT_TRUE(has("designer-pattern"));
    EXPECT_EQ(has("designer-pattern-primary"), c.primary);
    EXPECT_EQ(has("designer-pattern-secondary"), c.secondary);
    EXPECT_EQ(has("designer-tiling"), c.tiling);
    EXPECT_EQ(has("designer-angle"), c.angle);
  }
}

TEST_F(KitDesignerTest, EachBackgroundChoiceReplacesOneFieldOfTheSelectedSection) {
  open(layeredTeam());
  tap("designer-section-1");
  EXPECT_EQ(designer->sectionIndex(), 1);
  const KitSection before = designer->section();
  // The rest of the test depends on stripes, a pattern that takes a second colour, a tiling and an
  // angle, so all the controls tapped below are there.
  ASSERT_EQ(before.pattern, KitPattern::stripes);

  tap("designer-pattern-secondary-secondary");
  // `expected` takes on one field per edit, and the whole section is compared each time, so a
  // control that also touched another field would fail here.
  KitSection expected = before;
  expected.patternSlot2 = PaletteSlot::secondary;
  EXPECT_EQ(layersNow().front.sections[1], expected);

  tap("designer-angle-snap-45°");
  expected.angle = 45;
  EXPECT_EQ(layersNow().front.sections[1], expected);

  // The slider's raw value is stored rounded.
  auto* tiling = shown<SnapSlider>("designer-tiling");
  ASSERT_NE(tiling, nullptr);
  // Moves by slider steps without assuming how large a step is.
  tiling->slider()->setValue(tiling->slider()->value() + 3);
  settle();
  // The new tiling is read back, since its exact value isn't known here. The next check requires
  // three decimals at most, and the whole-section comparison then covers the other fields.
  expected.tiling = layersNow().front.sections[1].tiling;
  EXPECT_DOUBLE_EQ(expected.tiling, std::round(expected.tiling * 1000) / 1000);
  EXPECT_EQ(layersNow().front.sections[1], expected);

  tap("designer-pattern-none");
  // Choosing None clears the pattern alone. The angle, the tiling and the colours stay stored,
  // although their controls disappear.
  expected.pattern.reset();
  EXPECT_EQ(layersNow().front.sections[1], expected);
  EXPECT_FALSE(has("designer-tiling"));
  // The other sections did not move.
  EXPECT_EQ(layersNow().front.sections[0], teamlook::quarteredLayers().front.sections[0]);
  EXPECT_EQ(current.kit().source, KitSource::custom);
}

TEST_F(KitDesignerTest, TheChestPlacementWaitsForTheChestLogoToGo) {
  KitLayers layers = teamlook::quarteredLayers();
  KitSection s = layers.front.sections[0];
  s.symbol = QStringLiteral("star");
  layers.front = layers.front.withSection(0, s);
  TeamIdentity id = layeredTeam(layers);
  KitSpec kit = id.kit();
  // The chest logo is taken and the back logo is free, so one placement must be blocked and the
  // other open at the same time.
  kit.logos[KitLogoSlot::chest] = KitLogoKind::crest;
  kit.logos[KitLogoSlot::back] = KitLogoKind::none;
  open(id.copyWith({.kit = kit}));
  tap("designer-tab-symbol");
  ASSERT_TRUE(has("designer-placement-chest"));
  EXPECT_FALSE(shown("designer-placement-chest")->isEnabled());
  EXPECT_TRUE(shown("designer-placement-back")->isEnabled());
  EXPECT_TRUE(has("designer-chest-taken"));
  EXPECT_FALSE(has("designer-back-taken"));
  EXPECT_FALSE(has("designer-instances")) << "centre placement has one symbol";

  tap("designer-tab-logos");
  // Logos are stored in the kit beside its layers, so removing one must leave the whole stack
  // equal to this copy.
  const KitLayers layersBefore = layersNow();
  tap("designer-logo-chest-none");
  EXPECT_EQ(current.kit().logos.value(KitLogoSlot::chest), KitLogoKind::none);
  EXPECT_EQ(layersNow(), layersBefore) << "a logo edit keeps the layers";
  tap("designer-tab-symbol");
  EXPECT_TRUE(shown("designer-placement-chest")->isEnabled());
  EXPECT_FALSE(has("designer-chest-taken"));
  tap("designer-placement-repeat");
  EXPECT_EQ(layersNow().front.sections[0].placement, KitSymbolPlacement::repeat);
  ASSERT_TRUE(has("designer-instances"));
  // A repeat starts from one instance, which the label writes as a grid of 1 × 1.
  EXPECT_EQ(shown<SnapSlider>("designer-instances")->findChild<DesignerLabel*>()->value(), QStringLiteral("1 × 1"));
}

TEST_F(KitDesignerTest, SidePanelsHideTheirPatternWithoutASlotAndKeepIt) {
  KitLayers layers = teamlook::quarteredLayers();
  // The colour slot decides whether the side panels' pattern controls show at all; the pattern
  // then decides which of them do.
  layers.parts.sides.slot = PaletteSlot::accent;
  layers.parts.sides.pattern = KitPattern::fade;
  open(layeredTeam(layers));
  tap("designer-tab-parts");
  EXPECT_TRUE(has("designer-sides-pattern"));
  EXPECT_FALSE(has("designer-sides-tiling")) << "fade has no tiling";
  EXPECT_TRUE(has("designer-sides-angle"));
  tap("designer-sides-none");
  EXPECT_FALSE(layersNow().parts.sides.slot.has_value());
  EXPECT_EQ(layersNow().parts.sides.pattern, KitPattern::fade) << "the pattern stays stored";
  EXPECT_FALSE(has("designer-sides-pattern"));

  // The sleeves' drop-down lists None and the fourteen patterns.
  auto* box = shown<QComboBox>("designer-sleeves-pattern");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 15);
  // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the signal
  // is sent by hand. None has index 0, which makes stripes the third pattern.
  Q_EMIT box->activated(3);  // stripes
  settle();
  EXPECT_EQ(layersNow().parts.sleeves.pattern, KitPattern::stripes);
  tap("designer-cuffs-accent");
  EXPECT_EQ(layersNow().parts.cuffs, PaletteSlot::accent);
}

TEST_F(KitDesignerTest, FigureEditsKeepTheKitsSourceAndLayers) {
  // A classic template kit without layers stays one after a figure edit.
  open(team());
  // Guards the starting point: with layers already stored, the checks that none were added would
  // mean nothing.
  ASSERT_FALSE(team().kit().layers.has_value());
  tap("designer-tab-figure");
  tap("designer-socks-accent");
  // The socks are a field of the kit itself, so this edit needs no layers to hold it.
  EXPECT_EQ(current.kit().socks, PaletteSlot::accent);
  EXPECT_FALSE(current.kit().layers.has_value());
  tap("designer-socks-none");
  EXPECT_FALSE(current.kit().socks.has_value());
  // A background edit leaves a layered custom kit.
  tap("designer-tab-background");
  tap("designer-base-accent");
  // A base colour belongs to a section, so this edit can only be stored by giving the kit layers.
  // The template's own design is where they start.
  ASSERT_TRUE(current.kit().layers.has_value());
  EXPECT_EQ(current.kit().layers->front.sections[0].slot, PaletteSlot::accent);
}

// ---- The stack and its sections ----

TEST_F(KitDesignerTest, AFewerSectionPartitionSelectsTheLastSection) {
  open(layeredTeam());
  ASSERT_EQ(designer->stack().sections.size(), 4);
  // Selects the last of the four sections, an index that the next partition no longer has.
  tap("designer-section-3");
  EXPECT_EQ(designer->sectionIndex(), 3);
  tap("designer-partition-" + jsonName(KitPartition::perPale));
  EXPECT_EQ(layersNow().front.partition, KitPartition::perPale);
  EXPECT_EQ(layersNow().front.sections.size(), sectionCount(KitPartition::perPale));
  // Index 3 is past the end of the new stack, so the selection falls to its last section instead
  // of going back to the first.
  EXPECT_EQ(designer->sectionIndex(), sectionCount(KitPartition::perPale) - 1);
  // The chips have to follow as well: the one that matches the new index must be marked as
  // selected.
  EXPECT_TRUE(shown<DesignerChip>("designer-section-" + QString::number(designer->sectionIndex()))->isSelected());

  // A plain stack has no turn; a stack without a size no band width.
  struct Case {
    KitPartition partition;
    bool turn, band;
  };
  for (const Case& c : {Case{KitPartition::plain, false, false}, Case{KitPartition::perPale, true, false},
                        Case{KitPartition::pale, true, true}}) {
    // Each case goes on from the partition that the one before it left, within the same designer.
    tap("designer-partition-" + jsonName(c.partition));
    EXPECT_EQ(has("designer-turn"), c.turn) << jsonName(c.partition).toStdString();
    EXPECT_EQ(has("designer-band"), c.band) << jsonName(c.partition).toStdString();
  }
}

TEST_F(KitDesignerTest, TheBackDiffersSwitchStartsTheBackAsTheFrontAndGoesBackToTheFront) {
  open(layeredTeam());
  EXPECT_FALSE(has("designer-edit-side")) << "no back stack, no edit side";
  // Moves off section 0 first; otherwise the reset to 0 checked below would prove nothing.
  tap("designer-section-2");
  auto* sw = shown<QCheckBox>("designer-back-differs");
  ASSERT_NE(sw, nullptr);
  EXPECT_FALSE(sw->isChecked());
  sw->click();
  settle();
  ASSERT_TRUE(layersNow().back.has_value());
  // The back begins as a copy of the front, so turning the switch on does not change how the kit
  // looks. Editing and preview both move to the back.
  EXPECT_EQ(*layersNow().back, layersNow().front);
  EXPECT_TRUE(designer->editBack());
  EXPECT_EQ(designer->previewSide(), KitSide::back);
  EXPECT_EQ(designer->sectionIndex(), 0);
  ASSERT_TRUE(has("designer-edit-side"));

  // Edits now go to the back only.
  EXPECT_FALSE(has("designer-base-tertiary")) << "the team has no tertiary colour";
  tap("designer-base-secondary");
  EXPECT_EQ(layersNow().back->sections[0].slot, PaletteSlot::secondary);
  // The two stacks are independent from the first edit on: the front still equals the stack it was
  // opened with.
  EXPECT_EQ(layersNow().front, teamlook::quarteredLayers().front);

  // The edit side takes the preview with it, so the side being edited is the one on show.
  tap("designer-edit-side-front");
  EXPECT_FALSE(designer->editBack());
  EXPECT_EQ(designer->previewSide(), KitSide::front);

  tap("designer-edit-side-back");
  // Again a section other than 0, on the back, so that the reset of both section and side can be
  // seen.
  tap("designer-section-1");
  // Turning the switch off drops the back's own stack, including the colour that was just given to
  // it.
  shown<QCheckBox>("designer-back-differs")->click();
  settle();
  EXPECT_FALSE(layersNow().back.has_value());
  EXPECT_FALSE(designer->editBack());
  EXPECT_EQ(designer->sectionIndex(), 0);
  EXPECT_EQ(designer->previewSide(), KitSide::front);
  EXPECT_FALSE(has("designer-edit-side"));
}

TEST_F(KitDesignerTest, RandomiseAndAPresetSelectSectionOneOfTheFront) {
  open(layeredTeam());
  // Turning on the back and selecting section 2 sets both values that randomising has to reset.
  shown<QCheckBox>("designer-back-differs")->click();
  settle();
  tap("designer-section-2");
  ASSERT_TRUE(designer->editBack());
  const KitLayers before = layersNow();
  tap("designer-randomise");
  EXPECT_EQ(designer->sectionIndex(), 0);
  EXPECT_FALSE(designer->editBack());
  const KitLayers first = layersNow();
  EXPECT_NE(first, before);
  // Each press gives a new design from the one unseeded source.
  bool differed = false;
  // Two random designs can happen to be equal, so up to four more presses are allowed before the
  // source counts as stuck.
  for (int i = 0; i < 4 && !differed; ++i) {
    tap("designer-randomise");
    differed = layersNow() != first;
  }
  EXPECT_TRUE(differed);
  EXPECT_EQ(current.kit().source, KitSource::custom);

  // A random design may have a single section; hand back a four-section
  // stack so there is a second section to leave.
  designer->setIdentity(layeredTeam());
  settle();
  tap("designer-section-1");
  ASSERT_EQ(designer->sectionIndex(), 1);
  // The template and the layers are separate arguments. Hoops beside a quartered stack shows that
  // each is stored as given and neither is derived from the other.
  designer->applyPreset(teamlook::quarteredLayers(), KitTemplate::hoops);
  settle();
  EXPECT_EQ(designer->sectionIndex(), 0);
  EXPECT_EQ(layersNow(), teamlook::quarteredLayers());
  EXPECT_EQ(current.kit().kitTemplate, KitTemplate::hoops);
}

TEST_F(KitDesignerTest, TheSectionIndexIsClampedIntoEveryIdentityItIsGiven) {
  open(layeredTeam());
  tap("designer-section-3");
  // The page's undo hands back an identity with a two-section stack.
  KitLayers two = teamlook::quarteredLayers();
  two.front = two.front.withPartition(KitPartition::perFess);
  // The identity arrives from outside, as an undo would bring it. The selected index 3 is past the
  // end of two sections, so it reads as 1, and section() has to agree with it.
  designer->setIdentity(layeredTeam(two));
  settle();
  EXPECT_EQ(designer->sectionIndex(), 1);
  EXPECT_EQ(designer->section(), two.front.sections[1]);
  // The stored index survives: a four-section stack shows section IV again.
  designer->setIdentity(layeredTeam());
  settle();
  EXPECT_EQ(designer->sectionIndex(), 3);
}

// ---- The style switch, the banner and Zwift kits ----

TEST_F(KitDesignerTest, NewJerseyAndBackToClassicKeepTheLayers) {
  open(layeredTeam());
  const KitLayers before = layersNow();
  // The generated design is stored in v3, beside the layers and not in their place. Going back to
  // classic removes it and the old stack shows again.
  tap("designer-style-new");
  ASSERT_TRUE(current.kit().v3.has_value());
  EXPECT_TRUE(designer->isGenerated());
  ASSERT_NE(designer->v3Controls(), nullptr);
  // The generated design has its own controls, which take the place of the tabs and the back
  // switch.
  EXPECT_TRUE(has("v3-small-sizes"));
  EXPECT_FALSE(has("designer-back-differs"));
  EXPECT_FALSE(has("designer-tabs"));
  tap("designer-style-classic");
  EXPECT_FALSE(current.kit().v3.has_value());
  EXPECT_EQ(*current.kit().layers, before);
  EXPECT_TRUE(has("designer-tabs"));
}

TEST_F(KitDesignerTest, TheConversionBannerShowsForAClassicTemplateKitUntilDismissed) {
  struct Case {
    TeamIdentity opened;
    bool banner;
  };
  // Only a kit that stores no layers of its own has to be converted before the designer can show
  // it.
  for (const Case& c : {Case{team(), true}, Case{layeredTeam(), false}}) {
    open(c.opened);
    EXPECT_EQ(has("designer-converted"), c.banner);
  }
  open(team());
  // An edit gives the kit layers; the banner was decided when the designer started.
  tap("designer-base-accent");
  EXPECT_TRUE(has("designer-converted"));
  tap("designer-converted-dismiss");
  EXPECT_FALSE(has("designer-converted"));
  // Checked on the designer as well as on screen, since the dismissal has to be remembered there
  // to outlast a rebuild.
  EXPECT_FALSE(designer->bannerShown());
}

TEST_F(KitDesignerTest, AnUnknownZwiftKitOffersOnlyPresetsAndItsSponsors) {
  open(zwiftTeam(QStringLiteral("no-such-kit")));
  // The catalog has no name for this id, so the id itself stands in the text.
  EXPECT_EQ(textOf("designer-zwift-name"), QStringLiteral("Zwift kit no-such-kit"));
  // Designing from a Zwift kit needs a drawn one, and an id that the catalog doesn't know has no
  // drawing to start from.
  EXPECT_FALSE(has("designer-own-from-zwift"));
  EXPECT_TRUE(has("designer-presets"));
  EXPECT_TRUE(has("designer-sponsors"));
  EXPECT_EQ(textOf("designer-disclaimer"), KitDesigner::disclaimerText());
  auto* sw = shown<QCheckBox>("designer-back-differs");
  ASSERT_NE(sw, nullptr);
  // The back switch stays on show but disabled, while the style switch and the tabs are left out
  // altogether.
  EXPECT_FALSE(sw->isEnabled());
  EXPECT_FALSE(has("designer-style"));
  EXPECT_FALSE(has("designer-tabs"));
}

TEST_F(KitDesignerTest, StartingFromAZwiftKitChangesNothingWithoutADrawnKit) {
  // Two ways to end up without a kit: the user picks nothing, which needs no message, or picks one
  // that can't be turned into layers, which is explained in the snack bar.
  struct Case {
    std::optional<QString> picked;
    QString snack;
  };
  for (const Case& c :
       {Case{std::nullopt, QString()}, Case{QStringLiteral("no-such-kit"), KitDesigner::notDrawnText()}}) {
    KitDesigner::Options options;
    int asked = 0;
    // Stands in for the picker sheet. The captures live in the lambda object and not in the
    // coroutine, so the designer has to keep the option alive until the task ends. `asked` is a
    // local of this round, and the next open() replaces the designer that refers to it.
    options.pickZwiftKit = [&asked, c](QPointer<QWidget>, TeamIdentity,
                                       std::optional<QString> selected) -> QCoro::Task<std::optional<QString>> {
      ++asked;
      // The kit being edited is a layered one, so there is no Zwift kit to mark as selected.
      EXPECT_FALSE(selected.has_value());
      co_return c.picked;
    };
    open(layeredTeam(), std::nullopt, std::move(options));
    // Both rounds share one window, so a message left over from earlier is removed before the tap.
    hideSnackBar(window.get());
    settle();
    tap("designer-from-zwift");
    settle();
    EXPECT_EQ(asked, 1);
    // An empty list is stronger than an equal kit: the designer must not hand over even an
    // unchanged identity, which the page would take for an edit.
    EXPECT_TRUE(handed.empty()) << "the kit stays as it was";
    if (!c.snack.isEmpty()) {
      EXPECT_EQ(snackText(), c.snack);
    }
  }
}

TEST_F(KitDesignerTest, ADrawnZwiftKitBecomesAnOwnLayeredDesign) {
  // Loading is a task of its own, so it is run to its end on the fixture's clock before the
  // catalog is searched.
  run(ZwiftKitCatalog::instance().ensureLoaded(), &clock);
  ASSERT_TRUE(ZwiftKitCatalog::instance().isLoaded());
  const QList<ZwiftKit> drawn = ZwiftKitCatalog::instance().search(QString(), std::nullopt, true);
  ASSERT_FALSE(drawn.isEmpty());
  // Needs a kit with a rendition, since that is dereferenced below. The reference points into
  // `drawn`, which lives to the end of the test.
  const ZwiftKit& kit = drawn.first();

  // "Design our own from this kit" on the Zwift kit itself.
  open(zwiftTeam(kit.id));
  EXPECT_EQ(textOf("designer-zwift-name"), kit.name);
  tap("designer-own-from-zwift");
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(current.kit().source, KitSource::custom);
  EXPECT_FALSE(current.kit().zwiftKitId.has_value()) << "the Zwift kit id is cleared";
  ASSERT_TRUE(current.kit().layers.has_value());
  // The new design also takes over the template of the drawn kit, beside the layers made from it.
  EXPECT_EQ(current.kit().kitTemplate, kit.rendition->kitTemplate);
  EXPECT_TRUE(has("designer-tabs")) << "now a layered kit";

  // "Start from a Zwift kit" on a layered kit, from the back's section III.
  KitDesigner::Options options;
  // The id is copied into the picker, which answers at once without opening a sheet.
  options.pickZwiftKit = [id = kit.id](QPointer<QWidget>, TeamIdentity,
                                       std::optional<QString>) -> QCoro::Task<std::optional<QString>> { co_return id; };
  open(layeredTeam(), std::nullopt, std::move(options));
  shown<QCheckBox>("designer-back-differs")->click();
  settle();
  tap("designer-section-2");
  tap("designer-from-zwift");
  settle();
  // Two hand-overs since this open(): the back switch and the picked kit. Selecting a section
  // hands over nothing.
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(designer->sectionIndex(), 0);
  EXPECT_FALSE(designer->editBack());
  // Uses the same conversion with the team's own palette, so the picked kit replaces the whole
  // stack, the separate back included.
  EXPECT_EQ(*current.kit().layers, *stackFromZwiftRendition(kit.rendition, kitPaletteOf(current)));
}

TEST_F(KitDesignerTest, StartFromAZwiftKitOpensThePickerSheetAndItsDismissalChangesNothing) {
  run(ZwiftKitCatalog::instance().ensureLoaded(), &clock);
  // No picker is given in the options here, so the designer opens its own sheet.
  open(layeredTeam());
  tap("designer-from-zwift");
  // The sheet moves on the fixture's clock, which tap() leaves alone. The same wait is needed
  // after closing it, before the sheet counts as gone.
  clock.advance(400ms);
  settle();
  AdaptiveSheet* sheet = AdaptiveSheet::topmostIn(window.get());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(textOf("adaptive-sheet-title"), QStringLiteral("Zwift kit"));
  tap("adaptive-sheet-close");
  clock.advance(400ms);
  settle();
  EXPECT_EQ(AdaptiveSheet::topmostIn(window.get()), nullptr);
  EXPECT_TRUE(handed.empty());
}

// ---- The validation block ----

TEST_F(KitDesignerTest, AChestSymbolUnderANewChestLogoIsReportedAndStillEditable) {
  KitLayers layers = teamlook::quarteredLayers();
  KitSection s = layers.front.sections[0];
  s.symbol = QStringLiteral("star");
  s.placement = KitSymbolPlacement::chest;
  layers.front = layers.front.withSection(0, s);
  TeamIdentity id = layeredTeam(layers);
  KitSpec kit = id.kit();
  // A chest symbol is allowed while the chest has no logo, so the kit opens without errors.
  kit.logos[KitLogoSlot::chest] = KitLogoKind::none;
  open(id.copyWith({.kit = kit}));
  EXPECT_FALSE(has("designer-errors"));
  tap("designer-tab-logos");
  // A chest logo blocks the chest placement, but a chest symbol doesn't block the logo. Choosing
  // the logo second is therefore the order in which the two can collide.
  tap("designer-logo-chest-crest");
  EXPECT_EQ(layersNow().front.sections[0].placement, KitSymbolPlacement::chest) << "the placement is kept";
  ASSERT_TRUE(has("designer-errors"));
  ASSERT_EQ(designer->shownErrors().size(), 1);
  const QString message = designer->shownErrors().first();
  EXPECT_TRUE(message.startsWith(QStringLiteral("kit.layers"))) << message.toStdString();
  // Only the start and the end of the message are fixed here; the path between them may change
  // without breaking the test.
  EXPECT_TRUE(
      message.endsWith(QStringLiteral(".placement: the crest sits on the chest — set the chest logo to none first")))
      << message.toStdString();
  // The block informs only: the controls still edit.
  tap("designer-tab-symbol");
  // The conflict can be solved from the symbol's side too: the crest stays and the symbol moves.
  tap("designer-placement-centre");
  EXPECT_EQ(layersNow().front.sections[0].placement, KitSymbolPlacement::centre);
  EXPECT_FALSE(has("designer-errors"));
}

// ---- The preview ----

TEST_F(KitDesignerTest, TheNarrowPreviewFlipsOnAFastSwipeOnly) {
  open(layeredTeam());
  ASSERT_FALSE(designer->isWide());
  QWidget* swipe = shown("designer-swipe");
  ASSERT_NE(swipe, nullptr);
  // Drags across the middle of the area at a speed set by the clock. With dx 80 it starts 40 px
  // left of the centre and ends 40 px right of it; with dx -80 it runs the other way.
  auto drag = [&](int dx, std::chrono::milliseconds took) {
    // Looked up for each drag, since a flip may have rebuilt the preview.
    QWidget* area = shown("designer-swipe");
    const QPoint a = area->rect().center() - QPoint(dx / 2, 0);
    const QPoint b = a + QPoint(dx, 0);
    QTest::mousePress(area, Qt::LeftButton, {}, a);
    // The time passes between press and move, so distance over `took` is the speed that the
    // designer sees.
    clock.advance(took);
    // Built by hand so that it carries the left button as held; a move has no button of its own.
    QMouseEvent move(QEvent::MouseMove, QPointF(b), area->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, b);
    settle();
  };
  struct Case {
    int dx;
    std::chrono::milliseconds took;
    KitSide after;
  };
  // 80 px in a second is slower than 100 px/s; 80 px in 0.2 s is faster, either way.
  for (const Case& c : {Case{80, 1000ms, KitSide::front}, Case{80, 200ms, KitSide::back},
                        Case{-80, 200ms, KitSide::front}, Case{-80, 900ms, KitSide::front}}) {
    // Each case starts from the side that the one before it left: a slow drag keeps the front, a
    // fast one turns to the back, a fast one the other way returns to the front. The last is 80 px
    // in 0.9 s, about 89 px/s, and changes nothing.
    drag(c.dx, c.took);
    EXPECT_EQ(designer->previewSide(), c.after) << c.dx << " px in " << c.took.count() << " ms";
  }
  tap("designer-side-back");
  EXPECT_EQ(designer->previewSide(), KitSide::back);
  EXPECT_TRUE(has("designer-hero"));
}

TEST_F(KitDesignerTest, AWideDesignerShowsBothSidesAndTheFigureBesideTheControls) {
  // Resized before open(), so the designer is built wide from the start.
  window->resize(1400, 1000);
  open(layeredTeam());
  EXPECT_TRUE(designer->isWide());
  EXPECT_TRUE(has("designer-hero-front"));
  EXPECT_TRUE(has("designer-hero-back"));
  EXPECT_TRUE(has("designer-figure"));
  EXPECT_FALSE(has("designer-swipe"));
  QWidget* preview = shown("designer-preview-scroll");
  ASSERT_NE(preview, nullptr);
  // The preview takes two fifths of the width, 560 of 1400 pixels, with 2 pixels left for
  // rounding.
  EXPECT_NEAR(preview->width(), designer->width() * 0.4, 2);
  // Narrowed below 840, one list again.
  window->resize(700, 1000);
  settle();
  EXPECT_FALSE(designer->isWide());
  EXPECT_TRUE(has("designer-swipe"));
  EXPECT_FALSE(has("designer-preview-scroll"));
}

// ---- Keeping the user's place ----

TEST_F(KitDesignerTest, ASliderBeingDraggedIsNotRebuiltUnderThePointer) {
  open(layeredTeam());
  tap("designer-section-1");
  // A QPointer turns null when its widget is deleted, which is how a rebuild during the drag would
  // show.
  QPointer<SnapSlider> angle = shown<SnapSlider>("designer-angle");
  ASSERT_TRUE(angle);
  // Puts the slider in the state it has while the pointer holds it. The values set next are then
  // handed over and come back through setIdentity() in the middle of the drag, the moment at which
  // a rebuild would take the slider away.
  angle->slider()->setSliderDown(true);
  angle->slider()->setValue(30);
  angle->slider()->setValue(31);
  settle();
  ASSERT_GE(handed.size(), 2u);
  EXPECT_EQ(layersNow().front.sections[1].angle, 31);
  EXPECT_TRUE(angle) << "the slider under the pointer stays";
  EXPECT_TRUE(angle && angle->isVisible());
  EXPECT_EQ(shown<SnapSlider>("designer-angle"), angle.data());
  angle->slider()->setSliderDown(false);
  settle();
  // Let go, the controls catch up (the snap chips show the new value).
  EXPECT_TRUE(has("designer-angle"));
  // Looked up again, because after the release the control may be a new one; it must show the last
  // value of the drag.
  EXPECT_EQ(shown<SnapSlider>("designer-angle")->value(), 31);
}

TEST_F(KitDesignerTest, AnEditKeepsTheScrollPositionAndTheFocus) {
  // A low window makes the controls longer than the view, so there is something to scroll.
  window->resize(600, 700);
  open(layeredTeam());
  auto* scroll = shown<QScrollArea>("designer-scroll");
  ASSERT_NE(scroll, nullptr);
  // The range has to exceed 300, or the scroll bar would cut the value set next and the later
  // check would compare the wrong position.
  ASSERT_GT(scroll->verticalScrollBar()->maximum(), 300);
  scroll->verticalScrollBar()->setValue(300);
  settle();
  QWidget* ring = shown("designer-base-accent");
  ASSERT_NE(ring, nullptr);
  ring->setFocus();
  // Uses the keyboard instead of tap(), so the edit comes from the control that holds the focus,
  // as it does for a keyboard user.
  QTest::keyClick(ring, Qt::Key_Space);
  settle();
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(layersNow().front.sections[0].slot, PaletteSlot::accent);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), 300);
  // The window's focus child (the offscreen window need not be the active one).
  QWidget* focused = window->focusWidget();
  ASSERT_NE(focused, nullptr);
  // Compares names and not pointers, since the edit may have replaced the control that had the
  // focus. `ring` must not be used after the edit for the same reason.
  EXPECT_EQ(focused->objectName(), QStringLiteral("designer-base-accent"));
  EXPECT_TRUE(focused->isVisible()) << "the new ring, focused as the old one was";
}

TEST_F(KitDesignerTest, TheSponsorsTabIsKeptAcrossEdits) {
  open(layeredTeam());
  tap("designer-tab-sponsors");
  // Watches the tab object itself. A tab built again would have the same name but fail the pointer
  // comparison at the end.
  QPointer<QWidget> tab = shown("designer-sponsors");
  ASSERT_TRUE(tab);
  // Leaves the tab and makes an edit elsewhere, so both the change of tab and the rebuild after an
  // edit come before the return.
  tap("designer-tab-figure");
  tap("designer-socks-accent");
  tap("designer-tab-sponsors");
  EXPECT_EQ(shown("designer-sponsors"), tab.data()) << "one sponsors tab: its deals load once";
}

// ---- A generated kit through its controls ----

TEST_F(KitDesignerTest, AGeneratedKitIsDesignedThroughTheKeptControls) {
  open(layeredTeam());
  tap("designer-style-new");
  // Taken before the edit and compared with v3Controls() after it; if the controls were rebuilt,
  // the two would differ.
  QPointer<KitV3Controls> controls = designer->v3Controls();
  ASSERT_TRUE(controls);
  const KitV3 start = *kitV3Of(current);
  // Another pattern tile than the one shown.
  KitV3Pattern other = start.pattern() == KitV3Pattern::hoops ? KitV3Pattern::sash : KitV3Pattern::hoops;
  tap("v3-pattern-" + jsonKey(other));
  ASSERT_TRUE(kitV3Of(current).has_value());
  EXPECT_EQ(kitV3Of(current)->pattern(), other);
  EXPECT_EQ(designer->v3Controls(), controls.data()) << "the controls are handed the identity, not rebuilt";
  EXPECT_TRUE(has("v3-small-sizes"));
}

}  // namespace
}  // namespace qor::test
