/*
 * Pins how kit designs are read from JSON and written back. Reading is lenient: unknown names,
 * wrong types and missing fields fall back to defaults, and the sections are fitted to the number
 * the partition needs. Only a value of the wrong overall shape gives no design at all. Writing
 * followed by reading has to return an equal design, also by way of text.
 */
#include "app/core/kit/kit_layers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Turns a JSON literal into a value. Text that can't be parsed gives an empty array, not a
// failure, so a typing slip in a literal shows up as a non-object. A document holds only objects
// or arrays, which is why the scalars below are built directly.
QJsonValue parse(const char* text) {
  const QJsonDocument d = QJsonDocument::fromJson(QByteArray(text));
  return d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array());
}

TEST(KitLayersJson, NonObjectsGiveNoneAndAnEmptyObjectGivesThePlainDefault) {
  EXPECT_FALSE(KitLayers::fromJson(QJsonValue(QStringLiteral("plain"))));
  EXPECT_FALSE(KitLayers::fromJson(QJsonValue(3)));
  EXPECT_FALSE(KitLayers::fromJson(QJsonArray()));
  KitZoneSlots zones = KitLayers::defaultKitZones();
  // Moves the body away from its default, so the checks show that the plain section takes its slot
  // from the zones passed in.
  zones[KitZone::body] = PaletteSlot::tertiary;
  const auto l = KitLayers::fromJson(QJsonObject(), zones);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->front.partition, KitPartition::plain);
  ASSERT_EQ(l->front.sections.size(), 1);
  EXPECT_EQ(l->front.sections[0], KitSection::plain(PaletteSlot::tertiary));
  EXPECT_EQ(l->parts, KitParts::fromZones(zones));
  EXPECT_FALSE(l->back);
}

TEST(KitLayersJson, SectionsAreFittedToThePartition) {
  // Four sections are needed and two of the entries are usable. "junk" is no object, so places 2
  // and 3 both become plain accent, without the tiling of 2 given in the second entry.
  const auto quarterly = KitLayers::fromJson(
      parse(R"({"partition":"quarterly","sections":[{"pattern":"polka"},{"slot":"accent","tiling":2},"junk"]})"));
  ASSERT_EQ(quarterly->front.sections.size(), 4);
  EXPECT_EQ(quarterly->front.sections[0].slot, PaletteSlot::primary);  // the body slot
  EXPECT_EQ(quarterly->front.sections[2], KitSection::plain(PaletteSlot::accent));
  EXPECT_EQ(quarterly->front.sections[3], KitSection::plain(PaletteSlot::accent));
  // The surplus goes the other way: a plain partition keeps one of the three sections.
  const auto plain = KitLayers::fromJson(parse(R"({"partition":"plain","sections":[{},{},{}]})"));
  EXPECT_EQ(plain->front.sections.size(), 1);
  const auto second = KitLayers::fromJson(parse(R"({"partition":"per_pale","sections":[{"slot":"accent"},{}]})"));
  EXPECT_EQ(second->front.sections[1].slot, PaletteSlot::accent);
  // Stored names use underscores, so "perPale" is unknown and reads as plain, while "per_pale"
  // above is accepted.
  EXPECT_EQ(KitLayers::fromJson(parse(R"({"partition":"perPale"})"))->front.partition, KitPartition::plain);
}

TEST(KitLayersJson, NumbersAreReadLeniently) {
  // Fractions are cut towards zero, 30.7 to 30 and -45.9 to -45. Numbers written as text are not
  // converted: "2" gives the default 1, as null does.
  const auto l = KitLayers::fromJson(
      parse(R"({"angle":30.7,"size":"2","sections":[{"tiling":"2","instances":null,"angle":-45.9,"opacity":"x"}]})"));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->front.angle, 30);
  EXPECT_EQ(l->front.sections[0].opacity, 1.0);
  EXPECT_EQ(l->front.size, 1.0);
  EXPECT_EQ(l->front.sections[0].tiling, 1.0);
  EXPECT_EQ(l->front.sections[0].instances, 1);
  EXPECT_EQ(l->front.sections[0].angle, -45);
  // Values beyond int stop at its limits. The limit has to be applied before the conversion, since
  // casting such a double to int is undefined in C++.
  const auto huge = KitLayers::fromJson(parse(R"({"sections":[{"instances":1e20,"angle":-1e300}]})"));
  EXPECT_EQ(huge->front.sections[0].instances, std::numeric_limits<int>::max());
  EXPECT_EQ(huge->front.sections[0].angle, std::numeric_limits<int>::min());
}

TEST(KitLayersJson, PartsFollowTheZonesAndTheirStoredSlots) {
  KitZoneSlots zones = KitLayers::defaultKitZones();  // sides equal body
  const KitParts fromZones = KitParts::fromZones(zones);
  // Sides that equal the body store no slot of their own.
  EXPECT_FALSE(fromZones.sides.slot);
  // isNull is false for a missing key, so this also proves that the slot is written out as null.
  EXPECT_TRUE(fromZones.toJson().value(QStringLiteral("sides")).toObject().value(QStringLiteral("slot")).isNull());
  auto read = [&](const char* text) { return KitParts::fromJson(parse(text), zones); };
  // An unknown slot name gives no cuffs, and so does a bare text where an object is expected.
  EXPECT_FALSE(read(R"({"cuffs":{"slot":"gold"}})").cuffs);
  EXPECT_FALSE(read(R"({"cuffs":"accent"})").cuffs);
  EXPECT_EQ(read(R"({"cuffs":{"slot":"accent"}})").cuffs, PaletteSlot::accent);
  // Null and missing differ: an explicit null leaves the sleeves without a slot, while a missing
  // slot key, as in the next line, gives secondary.
  EXPECT_FALSE(read(R"({"sleeves":{"slot":null}})").sleeves.slot);
  EXPECT_EQ(read(R"({"sleeves":{"pattern":"waves"}})").sleeves.slot, PaletteSlot::secondary);
  EXPECT_EQ(read(R"({"collar":{"slot":"tertiary"}})").collar, PaletteSlot::tertiary);
}

TEST(KitLayersJson, WithPartitionRefitsAndKeepsAngleAndSize) {
  KitStack st;
  st.partition = KitPartition::quarterly;
  st.angle = 20;
  st.size = 1.5;
  st.sections = {KitSection::plain(PaletteSlot::primary), KitSection::plain(PaletteSlot::accent),
                 KitSection::plain(PaletteSlot::secondary), KitSection::plain(PaletteSlot::tertiary)};
  const KitStack halves = st.withPartition(KitPartition::perPale);
  // Going from four sections to two keeps the first two and drops the rest for good.
  EXPECT_EQ(halves.sections, st.sections.mid(0, 2));
  const KitStack again = halves.withPartition(KitPartition::quarterly);
  // The fourth section was tertiary before; after the way back it is plain accent, because the
  // stack does not remember what it dropped.
  EXPECT_EQ(again.sections[3], KitSection::plain(PaletteSlot::accent));
  EXPECT_EQ(again.angle, 20);
  EXPECT_EQ(again.size, 1.5);
}

TEST(KitLayersJson, RoundTripOfAFullDesignIncludingBackAndPresets) {
  KitLayers l;
  l.front.partition = KitPartition::perSaltire;
  l.front.angle = 15;
  l.front.size = 0.75;
  // This section gets values away from the defaults, so a field lost on the way shows up as a
  // difference.
  KitSection rich = KitSection::plain(PaletteSlot::quaternary);
  rich.pattern = KitPattern::camo;
  rich.patternSlot2 = PaletteSlot::secondary;
  rich.tiling = 1.5;
  rich.angle = 45;
  rich.opacity = 0.6;
  rich.symbol = QStringLiteral("star");
  rich.symbolSlot2 = PaletteSlot::primary;
  rich.instances = 3;
  rich.scale = 0.8;
  rich.placement = KitSymbolPlacement::row;
  l.front.sections = {KitSection::plain(PaletteSlot::primary), rich, KitSection::plain(PaletteSlot::accent),
                      KitSection::plain(PaletteSlot::tertiary)};
  l.parts.sleeves =
      KitPart{PaletteSlot::accent, KitPattern::stripes, PaletteSlot::primary, PaletteSlot::secondary, 2.0, 90};
  // Covers a part whose own slot and last slot are both empty, which have to come back empty.
  l.parts.sides = KitPart{std::nullopt, KitPattern::checky, PaletteSlot::accent, std::nullopt, 1.0, 0};
  l.parts.collar = PaletteSlot::tertiary;
  l.parts.cuffs = PaletteSlot::quaternary;
  KitStack back;
  back.partition = KitPartition::chief;
  back.sections = {KitSection::plain(PaletteSlot::secondary), KitSection::plain(PaletteSlot::primary)};
  l.back = back;
  const QJsonObject o = l.toJson();
  EXPECT_EQ(o.value(QStringLiteral("v")).toInt(), 1);
  EXPECT_EQ(o.value(QStringLiteral("partition")).toString(), QStringLiteral("per_saltire"));
  // A section writes 13 keys, so adding or removing a stored field has to change this number.
  EXPECT_EQ(o.value(QStringLiteral("sections")).toArray().at(1).toObject().size(), 13);
  // The left side is an optional, so a design that could not be read at all also fails the
  // comparison.
  EXPECT_EQ(KitLayers::fromJson(o), l);
  // Through text, as peers store it.
  EXPECT_EQ(KitLayers::fromJson(QJsonDocument::fromJson(QJsonDocument(o).toJson()).object()), l);

  // The name is trimmed when written, "  Home  " to "Home", so only the layers are compared after
  // reading back.
  const KitPreset preset{QStringLiteral("  Home  "), l};
  const QJsonObject po = preset.toJson();
  EXPECT_EQ(po.value(QStringLiteral("name")).toString(), QStringLiteral("Home"));
  EXPECT_EQ(KitPreset::fromJson(po)->layers, l);
  // A preset needs a text as its name and an object as its layers; otherwise there is none, with
  // no default in its place.
  EXPECT_FALSE(KitPreset::fromJson(parse(R"({"name":3,"layers":{}})")));
  EXPECT_FALSE(KitPreset::fromJson(parse(R"({"name":"x","layers":[]})")));
}

}  // namespace
}  // namespace qor
