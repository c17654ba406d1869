/*
 * Checks the controls that edit a generated kit design, along with the functions that pick a
 * team's default design and round its stored numbers. Most control tests go through Host: a widget
 * is found by its object name and operated, the controls hand a changed identity to the callback,
 * and the callback records it and gives it back through setIdentity. The test then reads the
 * newest design with last(). Because an edit can rebuild the open tab, widgets are looked up again
 * after each one instead of being kept.
 */
#include "app/features/team_look/widgets/kit_designer/kit_v3_designer.h"
#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/kit/kit_picture_cache.h"
#include "app/core/kit/kit_swatches.h"
#include "app/core/kit/v3/kit_v3_painter.h"
#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/designer_controls.h"
#include "lib/base/log.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qor::test {
namespace {

// QJsonObject keeps its keys sorted, so the order of the team colours comes from the reader and
// not from this line. The test that clicks v3-team-colour-1 expects the secondary colour, #E63946,
// at index 1.
const QJsonObject kThree{{"primary", "#1B2A4A"}, {"secondary", "#E63946"}, {"accent", "#F4D35E"}};

// The template goes into a copy of the kit, and copyWith then builds a new identity around it, so
// name, tag and colours stay as fromJson read them.
TeamIdentity teamWith(QJsonObject colors = kThree, KitTemplate t = KitTemplate::solid) {
  TeamIdentity id =
      TeamIdentity::fromJson({{"colors", colors}}, QStringLiteral("Quorum Dynamo"), {.tag = QStringLiteral("QD")});
  KitSpec kit = id.kit();
  kit.kitTemplate = t;
  return id.copyWith({.kit = kit});
}

// The accent is the same #FFCC00 for each design made here, so a test that sets another accent can
// tell the change from the start value.
KitV3 design(KitV3Pattern pattern, QStringList colors = {"#102030", "#F0E0D0"}, KitV3Options o = {}) {
  QList<QColor> list;
  for (const QString& c : colors) list << QColor(c);
  return KitV3(pattern, list, QColor("#FFCC00"), o);
}

// isVisibleTo asks whether the widget would show if root were shown, so this also works on
// controls that were never shown themselves. Hidden widgets of the same name are passed over; with
// no match the result is null.
template <class W = QWidget>
W* shownIn(QWidget* root, const QString& name) {
  for (W* w : root->findChildren<W*>(name))
    if (w->isVisibleTo(root)) return w;
  return nullptr;
}

// The controls as the designer page hosts them: every identity handed over
// is recorded and passed straight back, as the page does after keeping it.
struct Host {
  // The callback captures this and uses controls, so it must not run before make_unique has
  // returned. On an edit, setIdentity is called from inside the controls' own callback, so the
  // controls have to cope with a new identity while they are still handing one over.
  explicit Host(const KitV3& d, TeamIdentity base = teamWith()) {
    current = withKitV3(base, d);
    controls = std::make_unique<KitV3Controls>(current, [this](const TeamIdentity& id) {
      handed.push_back(id);
      current = id;
      if (echo) controls->setIdentity(id);
    });
    controls->resize(900, 1600);
    controls->show();
    pumpEvents();
  }
  // The controls go first, while the list and the identity their callback writes to still exist.
  // Events they leave behind are run here, so that none reach the next test.
  ~Host() {
    controls.reset();
    pumpEvents();
  }

  // Call only after an edit that stored a readable design: both the newest entry and its parsed
  // design are dereferenced.
  KitV3 last() const {
    EXPECT_FALSE(handed.empty());
    return *kitV3Of(handed.back());
  }
  // A missing widget is reported with its key and returned as null, without stopping the test.
  // Callers that go on to use the pointer check it again.
  template <class W = QWidget>
  W* at(const QString& key) const {
    W* w = shownIn<W>(controls.get(), key);
    EXPECT_TRUE(w) << key.toStdString();
    return w;
  }
  // Sends a real press and release to the button's centre, given in the button's own coordinates,
  // so the click takes the same event path as a user's.
  void click(const QString& key) {
    if (auto* b = at<QAbstractButton>(key)) QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
  }
  // Names come in the order findChildren walks the tree, so tests can compare the order of chips
  // as well. A prefix also matches longer names: "v3-slot-" returns "v3-slot-2-remove" too.
  QStringList shownKeys(const QString& prefix) const {
    QStringList out;
    for (QWidget* w : controls->findChildren<QWidget*>())
      if (w->objectName().startsWith(prefix) && w->isVisibleTo(controls.get())) out << w->objectName();
    return out;
  }

  TeamIdentity current;
  // Gets one entry per callback, so its size counts the edits, and an empty list proves that an
  // action changed nothing.
  std::vector<TeamIdentity> handed;
  bool echo = true;
  std::unique_ptr<KitV3Controls> controls;
};

// ---- The default design ----

TEST(DefaultKitV3Test, PicksThePatternFromTheClassicTemplateAndTheFirstSuggestion) {
  struct Case {
    KitTemplate t;
    KitV3Pattern pattern;
  };
  // Several templates share a pattern: solid and fade give fade, hoops and bands give hoops,
  // halves and quarters give halves, panels and blocks give the chest band.
  const QList<Case> cases{
      {KitTemplate::sash, KitV3Pattern::sash},
      {KitTemplate::chevron, KitV3Pattern::chevron},
      {KitTemplate::fade, KitV3Pattern::fade},
      {KitTemplate::solid, KitV3Pattern::fade},
      {KitTemplate::hoops, KitV3Pattern::hoops},
      {KitTemplate::bands, KitV3Pattern::hoops},
      {KitTemplate::pinstripes, KitV3Pattern::pinstripes},
      {KitTemplate::halves, KitV3Pattern::halves},
      {KitTemplate::quarters, KitV3Pattern::halves},
      {KitTemplate::panels, KitV3Pattern::chestBand},
      {KitTemplate::blocks, KitV3Pattern::chestBand},
      {KitTemplate::centreStripe, KitV3Pattern::stripes},
  };
  // A template added later fails here until it gets a row in the table.
  ASSERT_EQ(cases.size(), allKitTemplates().size());
  for (const Case& c : cases) {
    const TeamIdentity team = teamWith(kThree, c.t);
    const KitV3 kit = defaultKitV3(team);
    // Colours and accent are expected from the first suggestion for the team's own colours, not
    // from fixed values, so a change in the palette code does not break this test as long as the
    // default follows it.
    const KitV3PaletteSuggestion first = suggestKitPalettes(kitV3TeamColors(team)).first();
    EXPECT_EQ(kit, KitV3(c.pattern, first.colors, first.accent)) << label(c.pattern).toStdString();
  }
  EXPECT_EQ(label(defaultKitV3(teamWith(kThree, KitTemplate::quarters)).pattern()), QStringLiteral("Half and half"));
  EXPECT_EQ(label(defaultKitV3(teamWith(kThree, KitTemplate::blocks)).pattern()), QStringLiteral("Chest band"));
}

TEST(DefaultKitV3Test, ReadsOnlyTheFirstThreeTeamColours) {
  QJsonObject five = kThree;
  five.insert("tertiary", "#2A9D8F");
  five.insert("quaternary", "#F1FAEE");
  // All five colours are read as team colours, yet the default design comes out equal to that of a
  // team with only the first three. The extra two must therefore not reach the suggestion.
  EXPECT_EQ(kitV3TeamColors(teamWith(five)).size(), 5);
  EXPECT_EQ(kitV3TeamColors(teamWith()).size(), 3);
  EXPECT_EQ(defaultKitV3(teamWith(five, KitTemplate::hoops)), defaultKitV3(teamWith(kThree, KitTemplate::hoops)));
  // The start values a new design gets when nothing has been edited; the shuffle test relies on
  // the seed being 1.
  const KitV3 kit = defaultKitV3(teamWith());
  EXPECT_EQ(kit.angle(), 0);
  EXPECT_EQ(kit.scale(), 1.0);
  EXPECT_EQ(kit.density(), 0.5);
  EXPECT_EQ(kit.seed(), 1);
  EXPECT_FALSE(kit.solidSleeves());
  EXPECT_EQ(kit.chest(), KitV3ChestMark::abbr);
  EXPECT_EQ(kit.back(), KitV3BackMark::name);
}

// ---- Rounding of what is stored ----

TEST(KitV3RoundingTest, AnglesAreWholeDegreesInACircleAndTenthsRoundHalfAwayFromZero) {
  struct AngleCase {
    double in;
    int out;
  };
  // Rounding comes before wrapping: 359.5 becomes 360 and then 0, and 725.2 becomes 725 and then 5
  // after two full turns. Negative angles wrap upwards, -1 to 359, while -0.4 rounds to 0 first.
  // Values that are not finite give 0.
  for (const AngleCase& c : QList<AngleCase>{{0, 0},
                                             {44.5, 45},
                                             {44.49, 44},
                                             {359.4, 359},
                                             {359.5, 0},
                                             {360, 0},
                                             {725.2, 5},
                                             {-1, 359},
                                             {-0.4, 0},
                                             {qQNaN(), 0},
                                             {qInf(), 0}})
    EXPECT_EQ(kitV3RoundAngle(c.in), c.out) << c.in;
  struct TenthCase {
    double in;
    double out;
  };
  // 0.25 is exact in binary, so it is a true half and shows the direction of rounding. The fourth
  // input is step 7 of 15 between 0.5 and 2.0, which has to come out as exactly 1.2. The second
  // argument is the fallback returned for NaN.
  for (const TenthCase& c :
       QList<TenthCase>{{0.25, 0.3}, {-0.25, -0.3}, {1.04, 1.0}, {0.5 + 1.5 * 7 / 15, 1.2}, {qQNaN(), 0.5}})
    EXPECT_EQ(kitV3RoundTenth(c.in, 0.5), c.out) << c.in;
  // The next seed is seed * 7919 + 17, modulo 10000. From 1 that is 7936; from 7936 it is
  // 62845201, which leaves 5201.
  EXPECT_EQ(kitV3NextSeed(1), 7936);
  EXPECT_EQ(kitV3NextSeed(7936), 5201);
  EXPECT_EQ(kitV3NextSeed(-3), 6260);  // (-23757 + 17) mod 10000, taken non-negative
  // The product no longer fits in 32 bits, so the step has to be computed in a wider type to agree
  // with this.
  EXPECT_EQ(kitV3NextSeed(std::numeric_limits<int>::max()), int((2147483647LL * 7919 + 17) % 10000));
}

// Every slider step stores an exact tenth (or a whole degree) and the value
// text reads the stored value.
TEST(KitV3ControlsTest, SliderStepsStoreRoundedValues) {
  // steps is the highest slider position and the first one tried; stride is how far each round
  // goes down. read takes the stored value from the design, expected computes it from the
  // position.
  struct Case {
    KitV3Pattern pattern;
    const char* key;
    int steps;
    int stride;
    std::function<double(const KitV3&)> read;
    std::function<double(int)> expected;
  };
  // The expected tenths go through text to get the double nearest to the printed decimal. Position
  // 7 of the scale gives 0.5 + 0.7, printed "1.2" and read back as 1.2, so the comparison can be
  // exact and a value with leftover rounding error fails.
  const QList<Case> cases{
      {KitV3Pattern::pinstripes, "v3-angle", 359, 23, [](const KitV3& k) { return double(k.angle()); },
       [](int i) { return double(i); }},
      {KitV3Pattern::pinstripes, "v3-scale", 15, 1, [](const KitV3& k) { return k.scale(); },
       [](int i) { return QString::number(0.5 + 0.1 * i, 'f', 1).toDouble(); }},
      {KitV3Pattern::hoops, "v3-density", 10, 1, [](const KitV3& k) { return k.density(); },
       [](int i) { return QString::number(0.1 * i, 'f', 1).toDouble(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Host host(design(c.pattern, {"#102030", "#F0E0D0"}, {.angle = 10}));
    // Walks down from the top position. The angle takes every 23rd degree, 359, 336 and so on to
    // 14, to keep the number of rebuilds low; scale and density try each step.
    for (int i = c.steps; i >= 0; i -= c.stride) {
      // Looked up anew each round, since the previous step may have replaced the slider.
      auto* slider = host.at<QSlider>(QString::fromUtf8(c.key) + QStringLiteral("-slider"));
      ASSERT_TRUE(slider);
      // setValue with the current value emits no signal, so such a step would hand over no design
      // and last() would show an older one.
      if (slider->value() == i) continue;
      slider->setValue(i);
      ASSERT_EQ(c.read(host.last()), c.expected(i)) << i;
    }
  }
  // Density is stored as a fraction but shown in percent: 0.4 reads "40 %".
  Host density(design(KitV3Pattern::hoops, {"#102030", "#F0E0D0"}, {.density = 0.4}));
  auto* label = density.at<SnapSlider>(QStringLiteral("v3-density"))->findChild<DesignerLabel*>();
  EXPECT_EQ(label->value(), QStringLiteral("40 %"));
}

TEST(KitV3ControlsTest, SnapChipsAreMarkedAndSetTheirValue) {
  // Both values sit exactly on a snap point, so their chips are marked from the start. The scale
  // chip is named "×2", while the value label prints one decimal, "×2.0".
  Host host(design(KitV3Pattern::pinstripes, {"#102030", "#F0E0D0"}, {.angle = 45, .scale = 2.0}));
  EXPECT_TRUE(host.at<DesignerChip>(QStringLiteral("v3-angle-snap-45°"))->isSelected());
  EXPECT_FALSE(host.at<DesignerChip>(QStringLiteral("v3-angle-snap-90°"))->isSelected());
  EXPECT_TRUE(host.at<DesignerChip>(QStringLiteral("v3-scale-snap-×2"))->isSelected());
  EXPECT_EQ(host.at<SnapSlider>(QStringLiteral("v3-angle"))->findChild<DesignerLabel*>()->value(),
            QStringLiteral("45°"));
  EXPECT_EQ(host.at<SnapSlider>(QStringLiteral("v3-scale"))->findChild<DesignerLabel*>()->value(),
            QStringLiteral("×2.0"));
  // Each chip may change only its own value: the scale stays 2.0 after the angle chip, and the
  // angle stays 90 after the scale chip.
  host.click(QStringLiteral("v3-angle-snap-90°"));
  EXPECT_EQ(host.last().angle(), 90);
  EXPECT_EQ(host.last().scale(), 2.0);
  EXPECT_TRUE(host.at<DesignerChip>(QStringLiteral("v3-angle-snap-90°"))->isSelected());
  host.click(QStringLiteral("v3-scale-snap-×0.5"));
  EXPECT_EQ(host.last().scale(), 0.5);
  EXPECT_EQ(host.last().angle(), 90);
}

// A drag keeps its slider: the values show at once, the tab is rebuilt when
// the handle is let go.
TEST(KitV3ControlsTest, ADragKeepsItsSliderUntilReleased) {
  Host host(design(KitV3Pattern::pinstripes));
  auto* slider = host.at<QSlider>(QStringLiteral("v3-angle-slider"));
  ASSERT_TRUE(slider);
  // Puts the slider in the state it has while the mouse holds the handle. The two positions that
  // follow stand for the movement.
  slider->setSliderDown(true);
  slider->setSliderPosition(45);
  slider->setSliderPosition(90);
  EXPECT_EQ(host.last().angle(), 90);
  // The same pointer means that the tab was not rebuilt; replacing the slider now would cut the
  // drag off. Label and chip must therefore be updated in place, which the next two checks cover.
  EXPECT_EQ(host.at<QSlider>(QStringLiteral("v3-angle-slider")), slider);
  EXPECT_EQ(host.at<SnapSlider>(QStringLiteral("v3-angle"))->findChild<DesignerLabel*>()->value(),
            QStringLiteral("90°"));
  EXPECT_TRUE(host.at<DesignerChip>(QStringLiteral("v3-angle-snap-90°"))->isSelected());
  // Letting go allows the postponed rebuild, and running the events lets it finish before the new
  // slider is looked up.
  slider->setSliderDown(false);
  pumpEvents();
  QSlider* rebuilt = host.at<QSlider>(QStringLiteral("v3-angle-slider"));
  ASSERT_TRUE(rebuilt);
  EXPECT_NE(rebuilt, slider);
  EXPECT_EQ(rebuilt->value(), 90);
  // One entry for 45 and one for 90. Letting go of the handle only rebuilds and hands over
  // nothing.
  EXPECT_EQ(host.handed.size(), 2u);

  // A step from the keyboard rebuilds the tab at once and keeps the focus on
  // the new slider, so that the next key press goes on from there.
  QApplication::setActiveWindow(host.controls.get());
  // A widget has keyboard focus only in the active window, hence the activation just above.
  rebuilt->setFocus();
  ASSERT_TRUE(rebuilt->hasFocus());
  QTest::keyClick(rebuilt, Qt::Key_Right);
  EXPECT_EQ(host.last().angle(), 91);
  QSlider* again = host.at<QSlider>(QStringLiteral("v3-angle-slider"));
  ASSERT_TRUE(again);
  EXPECT_NE(again, rebuilt);
  // Without the focus carried over, the second key press would not reach the new slider, and the
  // angle would stop at 91.
  EXPECT_TRUE(again->hasFocus());
  QTest::keyClick(again, Qt::Key_Right);
  EXPECT_EQ(host.last().angle(), 92);
}

// Which of the sliders and the shuffle show follows the pattern's flags;
// the sleeves switch is always there.
TEST(KitV3ControlsTest, ShowsOnlyTheSettingsThePatternUses) {
  for (KitV3Pattern p : allKitV3Patterns()) {
    SCOPED_TRACE(jsonKey(p).toStdString());
    const KitV3PatternInfo& info = kitV3PatternInfo(p);
    Host host(design(p));
    // Filled in the same order as the key list further down, because the comparison of the two
    // lists also checks the order.
    QStringList expected;
    if (info.usesAngle) expected << "v3-angle-slider";
    if (info.usesScale) expected << "v3-scale-slider";
    if (info.usesDensity) expected << "v3-density-slider";
    if (info.usesSeed) expected << "v3-shuffle";
    expected << "v3-solid-sleeves";
    QStringList shown;
    for (const char* key :
         {"v3-angle-slider", "v3-scale-slider", "v3-density-slider", "v3-shuffle", "v3-solid-sleeves"})
      if (shownIn(host.controls.get(), QString::fromUtf8(key))) shown << QString::fromUtf8(key);
    EXPECT_EQ(shown, expected);
  }
  // The shorter prefix "v3-scale" covers the slider and its snap chips at once, so nothing of the
  // scale setting may remain for a pattern that does not use it.
  Host fade(design(KitV3Pattern::fade));
  EXPECT_EQ(fade.shownKeys(QStringLiteral("v3-angle-snap-")).size(), 3);
  EXPECT_TRUE(fade.shownKeys(QStringLiteral("v3-scale")).isEmpty());
}

TEST(KitV3ControlsTest, APatternTileChangesOnlyThePattern) {
  // The options are set away from the values a default design has, so a tile that reset one of
  // them would show up in the comparison with copyWith.
  const KitV3 start = design(KitV3Pattern::pinstripes, {"#102030", "#F0E0D0", "#405060"},
                             {.angle = 30,
                              .scale = 1.5,
                              .density = 0.2,
                              .seed = 77,
                              .solidSleeves = true,
                              .chest = KitV3ChestMark::crest,
                              .back = KitV3BackMark::none});
  Host host(start);
  EXPECT_EQ(host.shownKeys(QStringLiteral("v3-pattern-")).size(), 30);
  EXPECT_TRUE(host.at<QAbstractButton>(QStringLiteral("v3-pattern-pinstripes"))->isChecked());
  // The object name uses the stored key with an underscore, the accessible name the readable
  // label.
  EXPECT_EQ(host.at<QAbstractButton>(QStringLiteral("v3-pattern-side_panels"))->accessibleName(),
            QStringLiteral("Side panels"));
  host.click(QStringLiteral("v3-pattern-side_panels"));
  EXPECT_EQ(host.last(), start.copyWith({.pattern = KitV3Pattern::sidePanels}));
  EXPECT_TRUE(host.at<QAbstractButton>(QStringLiteral("v3-pattern-side_panels"))->isChecked());
  EXPECT_FALSE(host.at<QAbstractButton>(QStringLiteral("v3-pattern-pinstripes"))->isChecked());
  // The rest of the identity is handed back as it was.
  EXPECT_EQ(host.handed.back().name(), QStringLiteral("Quorum Dynamo"));
  EXPECT_EQ(host.handed.back().primaryHex(), host.current.primaryHex());
}

// Each tile shows the team's kit with its own pattern: two patterns give two
// pictures, the same pattern at another tile position the same picture.
TEST(KitV3ControlsTest, PatternTilesPaintTheKitWithTheirPattern) {
  // Painter and picture cache are shared by the whole process. The cache is emptied so that no
  // picture made before this painter was installed is reused.
  installKitV3Painter();
  KitPictureCache::instance().clear();
  {
    // The inner block destroys the host before the painter is taken away again.
    Host host(design(KitV3Pattern::plain, {"#1B2A4A", "#E63946"}));
    auto image = [&](const char* key) {
      // The thumbnail alone: 64 x 80 under the tile's 6 px top, centred in its 92.
      return host.at(QStringLiteral("v3-pattern-") + QString::fromUtf8(key))->grab(QRect(14, 6, 64, 80)).toImage();
    };
    const QImage plain = image("plain");
    // Only the thumbnail is compared, so differences in the rest of the tile cannot make two
    // pictures unequal.
    EXPECT_NE(plain, image("stripes"));
    EXPECT_NE(plain, image("hoops"));
    EXPECT_NE(image("stripes"), image("hoops"));
    host.click(QStringLiteral("v3-pattern-stripes"));
    EXPECT_EQ(kitV3Of(host.handed.back())->pattern(), KitV3Pattern::stripes);
  }
  // Undoes the setup: later tests find neither this painter nor pictures made with it.
  setKitV3Painter({});
  KitPictureCache::instance().clear();
}

TEST(KitV3ControlsTest, ShuffleStepsTheSeedAndTheSwitchSetsSolidSleeves) {
  // The design starts with seed 1, so two clicks follow the same chain as in the rounding test, 1
  // to 7936 to 5201.
  Host host(design(KitV3Pattern::camo));
  host.click(QStringLiteral("v3-shuffle"));
  EXPECT_EQ(host.last().seed(), 7936);
  host.click(QStringLiteral("v3-shuffle"));
  EXPECT_EQ(host.last().seed(), 5201);
  EXPECT_GE(host.at<QPushButton>(QStringLiteral("v3-shuffle"))->minimumHeight(), 44);
  host.at<QCheckBox>(QStringLiteral("v3-solid-sleeves"))->click();
  EXPECT_TRUE(host.last().solidSleeves());
  // The switch must not touch the seed the shuffle has reached.
  EXPECT_EQ(host.last().seed(), 5201);
  EXPECT_TRUE(host.at<QCheckBox>(QStringLiteral("v3-solid-sleeves"))->isChecked());
}

// ---- Colours ----

TEST(KitV3ControlsTest, SlotChipsFollowTheColourList) {
  Host host(design(KitV3Pattern::stripes));
  host.click(QStringLiteral("v3-tab-colours"));
  EXPECT_EQ(host.controls->tab(), KitV3Tab::colours);
  QStringList labels;
  // The remove buttons share the prefix and are left out, so that the cast reaches slot chips
  // only.
  for (const QString& key : host.shownKeys(QStringLiteral("v3-slot-")))
    if (auto* chip = qobject_cast<QAbstractButton*>(host.at(key)); chip && !key.endsWith(QLatin1String("-remove")))
      labels << static_cast<DesignerChip*>(chip)->label();
  // Two colours are set, so the list shows those two, one free place to add the next, and the
  // accent. The place after that is not offered until slot 2 is filled.
  EXPECT_EQ(labels, (QStringList{"Base", "Pattern 1", "Pattern 2 · add", "Accent"}));
  EXPECT_TRUE(host.shownKeys(QStringLiteral("v3-slot-2-remove")).isEmpty());

  // The unset "Pattern 2" and a swatch: the list grows by one at its end.
  host.click(QStringLiteral("v3-slot-2"));
  EXPECT_EQ(host.controls->selectedSlot(), 2);
  // Selecting a slot is not an edit; a colour is added only when one is picked.
  EXPECT_TRUE(host.handed.empty());
  host.click(QStringLiteral("v3-swatch-") + kitSwatchGroups().first().swatches.first().name);
  ASSERT_EQ(host.last().colors().size(), 3);
  EXPECT_EQ(host.last().colors()[2].rgba(), kitSwatchGroups().first().swatches.first().argb);
  // With three colours set, slot 3 becomes the free place. One single match also means that it has
  // no remove button, as it is still unset.
  EXPECT_EQ(host.shownKeys(QStringLiteral("v3-slot-3")).size(), 1);
  EXPECT_EQ(static_cast<DesignerChip*>(host.at(QStringLiteral("v3-slot-3")))->label(),
            QStringLiteral("Pattern 3 · add"));
  EXPECT_EQ(host.shownKeys(QStringLiteral("v3-slot-2-remove")).size(), 1);
  // The picked swatch is the selected slot's colour now.
  EXPECT_TRUE(host.at<QAbstractButton>(QStringLiteral("v3-swatch-") + kitSwatchGroups().first().swatches.first().name)
                  ->isChecked());
}

TEST(KitV3ControlsTest, PickingReplacesASetSlotAndTheAccent) {
  struct Case {
    int slot;
    std::function<QColor(const KitV3&)> read;
  };
  // Slots 0 to 3 are places in the colour list, and slot 4 is the accent, which is kept outside
  // the list.
  const QList<Case> cases{{0, [](const KitV3& k) { return k.colors()[0]; }},
                          {1, [](const KitV3& k) { return k.colors()[1]; }},
                          {4, [](const KitV3& k) { return k.accent(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const KitV3 start = design(KitV3Pattern::stripes);
    Host host(start);
    host.controls->openTab(KitV3Tab::colours);
    host.click(QStringLiteral("v3-slot-") + QString::number(c.slot));
    host.click(QStringLiteral("v3-team-colour-1"));
    EXPECT_EQ(c.read(host.last()), QColor("#E63946"));
    // The colour replaced the old one: nothing was appended, and the accent did not end up in the
    // list.
    EXPECT_EQ(host.last().colors().size(), 2);
    EXPECT_EQ(host.last().pattern(), start.pattern());
  }
}

TEST(KitV3ControlsTest, RemovingPattern2MovesTheLaterColourUpAndSelectsBase) {
  Host host(design(KitV3Pattern::stripes, {"#111111", "#222222", "#333333", "#444444"}));
  host.controls->openTab(KitV3Tab::colours);
  host.click(QStringLiteral("v3-slot-2"));
  auto* remove = host.at<TapTarget>(QStringLiteral("v3-slot-2-remove"));
  ASSERT_TRUE(remove);
  EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove Pattern 2"));
  remove->press();
  // #333333 at index 2 is gone and #444444 moved from index 3 to 2, so the list has no gap.
  EXPECT_EQ(host.last().colors(), (QList<QColor>{QColor("#111111"), QColor("#222222"), QColor("#444444")}));
  EXPECT_EQ(host.controls->selectedSlot(), 0);
  EXPECT_TRUE(static_cast<DesignerChip*>(host.at(QStringLiteral("v3-slot-0")))->isSelected());
  // Base and Pattern 1 cannot be removed, not even through the edit itself.
  EXPECT_TRUE(host.shownKeys(QStringLiteral("v3-slot-0-remove")).isEmpty());
  EXPECT_TRUE(host.shownKeys(QStringLiteral("v3-slot-1-remove")).isEmpty());
  // The remaining calls go straight to remove(), because no button exists for these slots. An
  // ignored call must hand over nothing, so the count has to stay the same.
  const size_t before = host.handed.size();
  host.controls->remove(1);
  host.controls->remove(0);
  host.controls->remove(3);  // unset now: three colours
  EXPECT_EQ(host.handed.size(), before);
}

TEST(KitV3ControlsTest, CustomColourAcceptsSixHexDigitsWithOrWithoutAHash) {
  struct Case {
    const char* typed;
    std::optional<QColor> set;
  };
  // No value in set means that the text is refused. Letter case does not matter, and the "#" does
  // not count as a digit: "#12345" has six characters but only five digits.
  const QList<Case> cases{{"1f4fb8", QColor("#1F4FB8")}, {"#1f4fb8", QColor("#1F4FB8")}, {"a0B0c0", QColor("#A0B0C0")},
                          {"12345", std::nullopt},       {"#12345", std::nullopt},       {"", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A fresh host per case, so that an empty list of handed identities speaks for this text
    // alone.
    Host host(design(KitV3Pattern::stripes));
    host.controls->openTab(KitV3Tab::colours);
    host.click(QStringLiteral("v3-slot-1"));
    auto* field = host.at<QLineEdit>(QStringLiteral("v3-hex"));
    ASSERT_TRUE(field);
    field->setText(QString::fromUtf8(c.typed));
    host.click(QStringLiteral("v3-hex-apply"));
    // The field keeps the text as it was typed, after a good colour and after a refused one; it is
    // not rewritten in the form of the stored colour.
    EXPECT_EQ(host.controls->customColourText(), QString::fromUtf8(c.typed));
    if (c.set) {
      EXPECT_EQ(host.last().colors()[1], *c.set);
      EXPECT_TRUE(host.controls->customColourError().isEmpty());
    } else {
      // A refused text leaves the design alone and sets the error, which is readable from the
      // controls and shown in the label.
      EXPECT_TRUE(host.handed.empty());
      EXPECT_EQ(host.controls->customColourError(), QStringLiteral("Type a colour like #1F4FB8"));
      EXPECT_EQ(host.at<QLabel>(QStringLiteral("v3-hex-error"))->text(), QStringLiteral("Type a colour like #1F4FB8"));
      // The next good colour clears the error; Return in the field runs the same.
      host.at<QLineEdit>(QStringLiteral("v3-hex"))->setText(QStringLiteral("00ff00"));
      QTest::keyClick(host.at<QLineEdit>(QStringLiteral("v3-hex")), Qt::Key_Return);
      EXPECT_EQ(host.last().colors()[1], QColor("#00FF00"));
      EXPECT_TRUE(host.controls->customColourError().isEmpty());
      EXPECT_TRUE(host.shownKeys(QStringLiteral("v3-hex-error")).isEmpty());
    }
  }
  // The field takes only hexadecimal digits and "#", seven at most.
  Host host(design(KitV3Pattern::stripes));
  host.controls->openTab(KitV3Tab::colours);
  auto* field = host.at<QLineEdit>(QStringLiteral("v3-hex"));
  // The "#" is taken and both z are dropped; 12ab34 then fills the field to seven characters, so c
  // and d find no room.
  QTest::keyClicks(field, QStringLiteral("#zz12ab34cd"));
  EXPECT_EQ(field->text(), QStringLiteral("#12ab34"));
}

TEST(KitV3ControlsTest, SuggestionsReplaceColoursAndAccentAndTheValueNamesTheSwatch) {
  const KitV3 start = design(KitV3Pattern::chevron, {"#102030", "#F0E0D0", "#405060", "#708090"}, {.seed = 5});
  Host host(start);
  host.controls->openTab(KitV3Tab::colours);
  // Computed from the same team colours as the controls use, so the number in a chip's name is the
  // index in this list.
  const QList<KitV3PaletteSuggestion> offered = suggestKitPalettes(kitV3TeamColors(host.current));
  EXPECT_EQ(host.shownKeys(QStringLiteral("v3-suggest-")).size(), offered.size());
  host.click(QStringLiteral("v3-suggest-1"));
  // The comparison is with applyTo on the start design, so pattern and seed 5 must survive while
  // colours and accent change.
  EXPECT_EQ(host.last(), offered[1].applyTo(start));

  // "Colour for": the swatch name when the colour is a swatch, else its hex.
  const KitSwatchColor named = kitSwatchGroups()[1].swatches.first();
  host.controls->selectSlot(4);
  host.click(QStringLiteral("v3-swatch-") + named.name);
  // Searches again on each call, since an edit can replace the label. The cast on the last return
  // gives both returns the same type, which the deduced return type of a lambda requires.
  auto label = [&] {
    for (DesignerLabel* l : host.controls->findChildren<DesignerLabel*>())
      if (l->isVisibleTo(host.controls.get()) && l->title().startsWith(QLatin1String("Colour for "))) return l;
    return static_cast<DesignerLabel*>(nullptr);
  };
  ASSERT_TRUE(label());
  EXPECT_EQ(label()->title(), QStringLiteral("Colour for Accent"));
  EXPECT_EQ(label()->value(), swatchNameOf(named.color()).value_or(QString()));
  // A colour that is expected to match no swatch, so the label falls back to the hex text.
  host.at<QLineEdit>(QStringLiteral("v3-hex"))->setText(QStringLiteral("#123457"));
  host.click(QStringLiteral("v3-hex-apply"));
  EXPECT_EQ(label()->value(), QStringLiteral("#123457"));
}

// ---- Names and tabs ----

TEST(KitV3ControlsTest, NameChipsSetTheChestAndBackMarks) {
  Host host(design(KitV3Pattern::plain));
  host.click(QStringLiteral("v3-tab-names"));
  // Comparing whole lists fixes the order of the chips as well as their set.
  EXPECT_EQ(host.shownKeys(QStringLiteral("v3-chest-")),
            (QStringList{"v3-chest-abbr", "v3-chest-crest", "v3-chest-name", "v3-chest-none"}));
  EXPECT_EQ(host.shownKeys(QStringLiteral("v3-back-")), (QStringList{"v3-back-name", "v3-back-abbr", "v3-back-none"}));
  EXPECT_TRUE(static_cast<DesignerChip*>(host.at(QStringLiteral("v3-chest-abbr")))->isSelected());
  host.click(QStringLiteral("v3-chest-crest"));
  EXPECT_EQ(host.last().chest(), KitV3ChestMark::crest);
  host.click(QStringLiteral("v3-back-none"));
  EXPECT_EQ(host.last().back(), KitV3BackMark::none);
  // Choosing the back mark must keep the chest mark chosen just before.
  EXPECT_EQ(host.last().chest(), KitV3ChestMark::crest);
  EXPECT_TRUE(static_cast<DesignerChip*>(host.at(QStringLiteral("v3-back-none")))->isSelected());
}

TEST(KitV3ControlsTest, ANewIdentityKeepsTheTabTheSlotAndTheFieldText) {
  // Counts how often the sponsor view is built. It must be exactly one after its tab is opened, so
  // the identity change and the tabs opened earlier may not build it.
  int sponsorBuilds = 0;
  TeamIdentity team = withKitV3(teamWith(), design(KitV3Pattern::stripes, {"#111111", "#222222", "#333333"}));
  KitV3Controls controls(
      team, [](const TeamIdentity&) {},
      [&] {
        ++sponsorBuilds;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("sponsors-view"));
        return w;
      },
      [] {
        // These labels are created without a parent and end up below the figure tab's content,
        // where the test finds them.
        return QList<QWidget*>{new QLabel(QStringLiteral("figure a")), new QLabel(QStringLiteral("figure b"))};
      });
  controls.openTab(KitV3Tab::colours);
  controls.selectSlot(2);
  // Three digits are not a colour the field accepts, so this stands for a half-typed text that has
  // not been applied.
  shownIn<QLineEdit>(&controls, QStringLiteral("v3-hex"))->setText(QStringLiteral("#ABC"));
  // The new design has three colours as well, so slot 2 is still set and can stay selected; only
  // the pattern differs.
  controls.setIdentity(withKitV3(team, design(KitV3Pattern::fade, {"#111111", "#222222", "#333333"})));
  EXPECT_EQ(controls.tab(), KitV3Tab::colours);
  EXPECT_EQ(controls.selectedSlot(), 2);
  EXPECT_EQ(controls.customColourText(), QStringLiteral("#ABC"));
  EXPECT_EQ(controls.design().pattern(), KitV3Pattern::fade);

  controls.openTab(KitV3Tab::sponsors);
  EXPECT_TRUE(shownIn(&controls, QStringLiteral("sponsors-view")));
  EXPECT_EQ(sponsorBuilds, 1);
  controls.openTab(KitV3Tab::figure);
  EXPECT_EQ(controls.findChild<QWidget*>(QStringLiteral("v3-tab-content-figure"))->findChildren<QLabel*>().size(), 2);
  EXPECT_EQ(kitV3TabText(KitV3Tab::names), QStringLiteral("KitV3Tab.names"));
  pumpEvents();
}

// A stored design the reader refuses does not take the designer down: the
// controls show the team's default design, and the first edit replaces it.
TEST(KitV3ControlsTest, AnUnreadableStoredDesignStartsFromTheDefault) {
  // Starts before the design is first read, so that the count at the end includes that first read.
  LogCapture logs;
  TeamIdentity team = teamWith(kThree, KitTemplate::hoops);
  KitSpec kit = team.kit();
  // The pattern and both colours are usable, but the angle is text instead of a number. One wrong
  // field is enough to refuse the whole design.
  kit.v3 = QJsonObject{{"pattern", "waves"}, {"colors", QJsonArray{"#111111", "#222222"}}, {"angle", "30"}};
  team = team.copyWith({.kit = kit});
  EXPECT_EQ(kitV3Of(team), std::nullopt);
  std::vector<TeamIdentity> handed;
  KitV3Controls controls(team, [&](const TeamIdentity& id) { handed.push_back(id); });
  EXPECT_EQ(controls.design(), defaultKitV3(team));
  shownIn<QAbstractButton>(&controls, QStringLiteral("v3-pattern-waves"))->click();
  ASSERT_EQ(handed.size(), 1u);
  // Nothing of the stored design is carried over: the result is the team's default with the
  // clicked pattern, so its colours are not #111111 and #222222 from the refused one.
  EXPECT_EQ(kitV3Of(handed.back()), defaultKitV3(team).copyWith({.pattern = KitV3Pattern::waves}));
  int lines = 0;
  for (const QString& l : logs.lines()) lines += l.contains(QLatin1String("unreadable generated design"));
  // The refused design is read by the direct call above and again for the controls, yet it is
  // logged only once.
  EXPECT_EQ(lines, 1);
  pumpEvents();
}

// The three own tabs at the designer's widths in both palettes, for a look.
// The app's theme is on while they build, as in the app.
TEST(KitV3ControlsTest, RendersItsTabsAtThreeWidthsInBothPalettes) {
  QJsonObject five = kThree;
  five.insert("tertiary", "#2A9D8F");
  // Palette, style and font belong to the whole application, so they are saved here and put back
  // at the end for the tests that follow. The style is kept by name because the application may
  // delete the old style object when a new one is set.
  const QorPalette& before = QorColors::active();
  const QString style = QApplication::style()->name();
  const QPalette palette = QApplication::palette();
  const QFont font = QApplication::font();
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    // The palette has to be activated before the theme is applied, because the theme is built from
    // the active palette.
    QorColors::activate(*p);
    QorTheme::apply(QorTheme::forPalette(QorColors::active(), qorAccentThemes().front()));
    const QString tone = QorColors::isDark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 900, 1400}) {
      for (KitV3Tab tab : {KitV3Tab::pattern, KitV3Tab::colours, KitV3Tab::names}) {
        // A new host for each picture, so its widgets are built under the theme that is now on.
        Host host(design(KitV3Pattern::camo, {"#1B2A4A", "#E63946", "#F4D35E"}, {.angle = 45}), teamWith(five));
        host.controls->openTab(tab);
        host.controls->selectSlot(1);
        pumpEvents();
        // heightForWidth gives -1 when the layout does not depend on the width; the size hint
        // supplies the height then.
        host.controls->resize(width, host.controls->heightForWidth(width) > 0 ? host.controls->heightForWidth(width)
                                                                              : host.controls->sizeHint().height());
        pumpEvents();
        // Tab, tone and width are all part of the name, so the 2 x 3 x 3 = 18 pictures do not
        // overwrite each other.
        grabToPng(host.controls.get(),
                  QStringLiteral("kit-v3-controls-%1-%2-%3").arg(memberName(tab), tone).arg(width));
        // Only catches controls that collapsed; the pictures themselves are not compared with
        // anything.
        EXPECT_GT(host.controls->height(), 100);
      }
    }
  }
  QApplication::setStyle(style);
  QApplication::setPalette(palette);
  QApplication::setFont(font);
  QorColors::activate(before);
}

}  // namespace
}  // namespace qor::test
