// The partition strip: its tiles in the team's colours, where it opens and
// what a tap reports.
#include "app/features/team_look/widgets/kit_designer/partition_strip.h"

#include "app/core/kit/kit_shapes.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/designer_components.h"
#include "tests/app/features/team_look/team_look_test_kit.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace teamlook;

// Keeps the order of the front's sections, which the expected lists rely on. It dereferences
// r.layers unchecked, so a caller must first assert that the layers are there.
QList<PaletteSlot> sectionSlots(const KitRendition& r) {
  QList<PaletteSlot> slots;
  for (const KitSection& s : r.layers->front.sections) slots << s.slot;
  return slots;
}

// Sections take primary, secondary and accent in turn. A fourth takes tertiary if the team has one
// and otherwise falls back to secondary, so quarterly without a tertiary ends in secondary, not in
// a repeat of primary.
TEST(PartitionThumbRendition, SectionsInTheTeamColoursFittedToThePartition) {
  using S = PaletteSlot;
  struct Case {
    const char* name;
    bool tertiary;
    KitPartition partition;
    QList<PaletteSlot> slots;
  };
  const Case cases[] = {
      {"plain", false, KitPartition::plain, {S::primary}},
      {"halves", false, KitPartition::perPale, {S::primary, S::secondary}},
      {"thirds", false, KitPartition::tiercedPale, {S::primary, S::secondary, S::accent}},
      {"quarters, no tertiary", false, KitPartition::quarterly, {S::primary, S::secondary, S::accent, S::secondary}},
      {"quarters with tertiary", true, KitPartition::perSaltire, {S::primary, S::secondary, S::accent, S::tertiary}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TeamIdentity identity = team(c.tertiary);
    const KitRendition r = partitionThumbRendition(identity, c.partition);
    ASSERT_TRUE(r.layers);
    EXPECT_EQ(r.layers->front.partition, c.partition);
    EXPECT_EQ(r.layers->front.angle, 0);
    EXPECT_EQ(r.layers->front.size, 1.0);
    EXPECT_EQ(sectionSlots(r), c.slots);
    // Comparing the whole section with a plain one also catches anything added to it besides its
    // slot.
    for (const KitSection& s : r.layers->front.sections) EXPECT_EQ(s, KitSection::plain(s.slot));
    EXPECT_FALSE(r.layers->back);
    EXPECT_FALSE(r.layers->parts.cuffs);
    EXPECT_FALSE(r.layers->parts.sides.slot);
    EXPECT_EQ(r.kitTemplate, KitTemplate::solid);
    EXPECT_EQ(r.params, KitParams{});
    EXPECT_FALSE(r.undrawn);
    EXPECT_FALSE(r.v3);
    ASSERT_TRUE(r.slotColours);
    // Goes through all palette slots, not just those the sections use, so the rendition's colour
    // map has to match the team for slots this partition doesn't show as well.
    for (PaletteSlot slot : allPaletteSlots())
      EXPECT_EQ(r.slotColours->value(slot), toKitRgb(identity.colorOf(slot)));
  }
}

// Layers name palette slots while zones hold resolved colours, so both forms are checked to agree.
// In the first case only body is mapped: sleeves and collar fall back to secondary. In the second,
// body is the unmapped one and falls back to primary.
TEST(PartitionThumbRendition, SleevesAndCollarFollowTheKitsSlotsElseSecondary) {
  const TeamIdentity identity = team();
  struct Case {
    const char* name;
    KitZoneSlots zones;
    PaletteSlot sleeves;
    PaletteSlot collar;
    PaletteSlot body;
  };
  const Case cases[] = {
      {"no slots for sleeves and collar", {{KitZone::body, PaletteSlot::accent}}, PaletteSlot::secondary,
       PaletteSlot::secondary, PaletteSlot::accent},
      {"mapped slots",
       {{KitZone::sleeves, PaletteSlot::accent}, {KitZone::collar, PaletteSlot::primary}},
       PaletteSlot::accent,
       PaletteSlot::primary,
       PaletteSlot::primary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KitSpec kit;
    kit.zones = c.zones;
    const KitRendition r = partitionThumbRendition(withKit(identity, kit), KitPartition::perFess);
    EXPECT_EQ(r.layers->parts.sleeves.slot, c.sleeves);
    EXPECT_EQ(r.layers->parts.collar, c.collar);
    EXPECT_EQ(r.zones.value(KitZone::sleeves), toKitRgb(identity.colorOf(c.sleeves)));
    EXPECT_EQ(r.zones.value(KitZone::collar), toKitRgb(identity.colorOf(c.collar)));
    EXPECT_EQ(r.zones.value(KitZone::body), toKitRgb(identity.colorOf(c.body)));
    // Neither case maps the pattern zone, so both expect the accent fallback here.
    EXPECT_EQ(r.zones.value(KitZone::pattern),
              toKitRgb(identity.colorOf(c.zones.value(KitZone::pattern, PaletteSlot::accent))));
  }
}

// Only the layers and the template are set, and the zones stay at their defaults, because sleeves
// and collar do follow the zones and would make the renditions differ.
TEST(PartitionThumbRendition, IgnoresTheKitsOwnLayers) {
  KitSpec layered;
  layered.layers = quarteredLayers();
  layered.kitTemplate = KitTemplate::hoops;
  for (KitPartition p : allKitPartitions()) {
    SCOPED_TRACE(jsonName(p).toStdString());
    EXPECT_EQ(partitionThumbRendition(withKit(team(), layered), p), partitionThumbRendition(team(), p));
  }
}

// One tile step is 76, which is 4 more than the tile width of 72. The offset is one step less than
// the selected tile's own position: perFess, third in the row, gives 76, and sidePanels gives 16 *
// 76 = 1216. The first two tiles both give 0, as the strip can't scroll further left.
TEST(PartitionStrip, OpensWithTheTileBeforeTheSelectedOneAtTheLeftEdge) {
  struct Case {
    KitPartition selected;
    int offset;
  };
  const Case cases[] = {{KitPartition::plain, 0},
                        {KitPartition::perPale, 0},
                        {KitPartition::perFess, 76},
                        {KitPartition::gyronny, 13 * 76},
                        {KitPartition::sidePanels, 1216}};
  for (const Case& c : cases) {
    SCOPED_TRACE(jsonName(c.selected).toStdString());
    EXPECT_EQ(partitionStripOffset(c.selected), c.offset);
    // Narrow enough for every offset to be reachable.
    PartitionStrip strip(team(), c.selected, {});
    // A scroll bar clamps its value to its maximum, which shrinks as the strip gets wider, so a
    // wide strip would report less than the computed offset.
    strip.resize(140, PartitionStrip::kHeight);
    strip.show();
    pumpEvents();
    EXPECT_EQ(strip.horizontalScrollBar()->value(), c.offset);
    EXPECT_EQ(strip.height(), 104);
  }
}

// The start value of 500 is no multiple of 76, so a snap to some tile would show, as would a
// second opening scroll, which for sidePanels would go to 1216.
TEST(PartitionStrip, ALaterSelectionKeepsTheScrollPosition) {
  PartitionStrip strip(team(), KitPartition::plain, {});
  strip.resize(140, PartitionStrip::kHeight);
  strip.show();
  pumpEvents();
  ASSERT_EQ(strip.horizontalScrollBar()->value(), 0);
  strip.horizontalScrollBar()->setValue(500);
  // A tile in view holds the focus, as after a tap: the new tiles must not
  // walk the focus (and the view) along the strip.
  auto* focused = strip.findChild<TapTarget*>(QStringLiteral("designer-partition-per_bend_sinister"));
  focused->setFocus();
  // Set again so that the test starts from 500 even if giving the tile the focus moved the view.
  strip.horizontalScrollBar()->setValue(500);
  strip.setState(team(true), KitPartition::sidePanels);
  pumpEvents();
  EXPECT_EQ(strip.horizontalScrollBar()->value(), 500);
  EXPECT_EQ(strip.selected(), KitPartition::sidePanels);
  QStringList selected;
  // Collects the names of all tiles marked selected, so a mark left on plain would fail as well as
  // a missing one on sidePanels.
  for (const TapTarget* t : strip.findChildren<TapTarget*>())
    if (t->property("selected").toBool()) selected << t->objectName();
  EXPECT_EQ(selected, QStringList{QStringLiteral("designer-partition-side_panels")});
  // The focus stays on the same partition's new tile.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // Compared by object name and not with the earlier pointer, since setState() replaces the tiles.
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("designer-partition-per_bend_sinister"));
  // The team gained a tertiary colour in setState(), and quarterly has a fourth section that uses
  // secondary without one, so a thumbnail kept from the old team would differ.
  auto* thumb = strip.findChild<TapTarget*>(QStringLiteral("designer-partition-quarterly"))->findChild<KitThumb*>();
  EXPECT_EQ(thumb->painter().key.rendition, partitionThumbRendition(team(true), KitPartition::quarterly));
}

TEST(PartitionStrip, OneTilePerPartitionInOrderEachTapReportingItsPartition) {
  // Declared before the strip so that it outlives the callback, which holds it by reference.
  std::vector<KitPartition> chosen;
  PartitionStrip strip(team(), KitPartition::chief, [&](KitPartition p) { chosen.push_back(p); });
  // Wide enough to show the row unscrolled: the sidePanels tile starts at about 17 * 76 = 1292 and
  // ends near 1364.
  strip.resize(1500, PartitionStrip::kHeight);
  strip.show();
  pumpEvents();
  QStringList keys;
  QStringList selected;
  for (const TapTarget* t : strip.findChildren<TapTarget*>()) {
    keys << t->objectName();
    if (t->property("selected").toBool()) selected << t->objectName();
  }
  QStringList expected;
  for (KitPartition p : allKitPartitions()) expected << QStringLiteral("designer-partition-") + jsonName(p);
  // findChildren() returns tiles in child order, so this checks the sequence as well as the set,
  // and a missing or doubled tile fails too.
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(selected, QStringList{QStringLiteral("designer-partition-chief")});
  auto* vee = strip.findChild<TapTarget*>(QStringLiteral("designer-partition-per_chevron"));
  ASSERT_NE(vee, nullptr);
  EXPECT_EQ(vee->accessibleName(), QStringLiteral("Vee"));
  // The selected state reaches assistive technology through the description, which stays empty on
  // other tiles.
  EXPECT_TRUE(vee->accessibleDescription().isEmpty());
  EXPECT_EQ(strip.findChild<TapTarget*>(QStringLiteral("designer-partition-chief"))->accessibleDescription(),
            QStringLiteral("Selected"));
  EXPECT_EQ(vee->width(), 72);
  // Its thumbnail shows the partition in the team's colours.
  auto* thumb = vee->findChild<KitThumb*>();
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->width(), 48);
  EXPECT_EQ(thumb->painter().key.rendition, partitionThumbRendition(team(), KitPartition::perChevron));

  for (const char* key : {"designer-partition-per_chevron", "designer-partition-chief", "designer-partition-plain"}) {
    auto* tile = strip.findChild<TapTarget*>(QString::fromLatin1(key));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
  }
  // The tapped selected tile reports too; the strip keeps its selection.
  EXPECT_EQ(chosen, (std::vector{KitPartition::perChevron, KitPartition::chief, KitPartition::plain}));
  // The last tap was on plain, yet chief stays selected: a tap only reports, and the owner moves
  // the selection through setState().
  EXPECT_EQ(strip.selected(), KitPartition::chief);
}

}  // namespace
}  // namespace qor::test
