/*
 * Pins down how a crest spec is read from JSON, written back and compared. Most bad values fall
 * back quietly, and the exceptions each have a test: a border name that is not known, and a border
 * width of the wrong kind. Writing leaves out a second emblem that would not be drawn, so a round
 * trip can simplify a spec. The last tests cover the older two-value form, equality with hashing,
 * and the enum lists and names.
 */
#include "app/core/team_identity/crest/crest_spec.h"
#include "app/core/utils/record_format_error.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

TEST(CrestSpecJson, AnEmptyObjectIsTheDefaultCrest) {
  const CrestSpec c = CrestSpec::fromJson({});
  EXPECT_EQ(c, CrestSpec{});
  EXPECT_EQ(c.mode, CrestMode::logo);
  EXPECT_EQ(c.shape, CrestShape::circle);
  // Compares the exact text, which is stable because QJsonObject keeps its keys sorted. The second
  // emblem, arrangement, ring text and ribbon are absent: at their defaults they are not written.
  EXPECT_EQ(QJsonDocument(c.toJson()).toJson(QJsonDocument::Compact),
            QByteArray(R"({"border":"accent","border_width":1,"emblem":"monogram","emblem_color":"accent",)"
                       R"("field":"primary","field_second":"secondary","field_split":"none","mode":"logo",)"
                       R"("monogram_style":"block","shape":"circle"})"));
}

TEST(CrestSpecJson, ADesignedCrestRoundTrips) {
  CrestSpec c;
  c.mode = CrestMode::designed;
  c.shape = CrestShape::pennant;
  c.field = PaletteSlot::tertiary;
  c.fieldSplit = CrestSplit::chequered;
  c.fieldSecond = PaletteSlot::quaternary;
  c.emblem = QStringLiteral("eagle");
  c.emblemColor = PaletteSlot::secondary;
  c.monogramStyle = MonogramStyle::stacked;
  c.emblem2 = QStringLiteral("monogram");
  c.emblem2Color = PaletteSlot::primary;
  // Needs the second emblem above as well: without one the arrangement would not be written, and
  // the round trip would return single.
  c.arrangement = CrestArrangement::canton;
  c.border = std::nullopt;
  c.borderWidth = 3;
  c.ringText = true;
  c.ribbon = true;
  EXPECT_EQ(CrestSpec::fromJson(c.toJson()), c);
  // No border has to be written as an explicit null, since a missing key reads as accent.
  EXPECT_TRUE(c.toJson().value(u"border").isNull());
}

TEST(CrestSpecJson, LenientReadsFallBackToTheDefaults) {
  // Names are case-sensitive, emblems must be texts, flags must be the JSON true.
  const CrestSpec c = CrestSpec::fromJson(obj(R"({"mode":"Designed","shape":7,"field":"gold","emblem":5,
      "emblem2":false,"ring_text":"true","ribbon":1,"border_width":2.7,"arrangement":"pair","unknown":{"x":1}})"));
  EXPECT_EQ(c.mode, CrestMode::logo);
  EXPECT_EQ(c.shape, CrestShape::circle);
  EXPECT_EQ(c.field, PaletteSlot::primary);
  EXPECT_EQ(c.emblem, "monogram");
  EXPECT_EQ(c.emblem2, "none");
  EXPECT_FALSE(c.ringText);
  EXPECT_FALSE(c.ribbon);
  // The fraction is cut off, not rounded: 2.7 becomes 2.
  EXPECT_EQ(c.borderWidth, 2);
  // The arrangement is read on its own, so pair survives even though the second emblem fell back
  // to "none".
  EXPECT_EQ(c.arrangement, CrestArrangement::pair);
  EXPECT_EQ(CrestSpec::fromJson(obj(R"({"emblem":""})")).emblem, "");  // validation reports it
}

TEST(CrestSpecJson, BorderNullIsNoBorderAndAbsentIsAccent) {
  EXPECT_EQ(CrestSpec::fromJson(obj(R"({"border":null})")).border, std::nullopt);
  // An unknown colour name means no border here, whereas the same "gold" for the field gives that
  // field's default, primary.
  EXPECT_EQ(CrestSpec::fromJson(obj(R"({"border":"gold"})")).border, std::nullopt);
  EXPECT_EQ(CrestSpec::fromJson(obj(R"({"border":"tertiary"})")).border, PaletteSlot::tertiary);
  EXPECT_EQ(CrestSpec::fromJson({}).border, PaletteSlot::accent);
  EXPECT_TRUE(CrestSpec::fromJson(obj(R"({"border":null})")).toJson().contains(u"border"));
}

TEST(CrestSpecJson, OnlyABorderWidthOfTheWrongKindFails) {
  // The number as a text throws instead of falling back, unlike the other wrong kinds above; null
  // still counts as absent and gives 1.
  EXPECT_THROW(CrestSpec::fromJson(obj(R"({"border_width":"2"})")), RecordFormatError);
  EXPECT_EQ(CrestSpec::fromJson(obj(R"({"border_width":null})")).borderWidth, 1);
}

TEST(CrestSpecJson, ASecondEmblemIsWrittenOnlyWhereItIsDrawn) {
  CrestSpec single;
  single.emblem2 = QStringLiteral("star");  // arrangement single: not drawn
  const CrestSpec back = CrestSpec::fromJson(single.toJson());
  EXPECT_FALSE(single.toJson().contains(u"emblem2"));
  EXPECT_EQ(back.emblem2, "none");
  EXPECT_EQ(back.arrangement, CrestArrangement::single);

  CrestSpec pairOfNone;
  pairOfNone.arrangement = CrestArrangement::pair;
  // An arrangement for two is not enough: with the second emblem at "none" there is nothing to
  // place, so writing drops the arrangement too.
  EXPECT_FALSE(pairOfNone.hasSecondEmblem());
  EXPECT_EQ(CrestSpec::fromJson(pairOfNone.toJson()).arrangement, CrestArrangement::single);
}

TEST(CrestSpecJson, VersionOneCrests) {
  // The old emblem name "mountain" maps to "mountains", while "crown" below keeps its name. An old
  // "none" gives the default monogram, and an unknown or missing shape gives the circle.
  const CrestSpec hex = CrestSpec::fromV1(QStringLiteral("hex"), QStringLiteral("mountain"));
  EXPECT_EQ(hex.shape, CrestShape::hex);
  EXPECT_EQ(hex.mode, CrestMode::logo);
  EXPECT_EQ(hex.emblem, "mountains");
  EXPECT_EQ(CrestSpec::fromV1(std::nullopt, QStringLiteral("none")), CrestSpec{});
  EXPECT_EQ(CrestSpec::fromV1(QStringLiteral("blob"), QStringLiteral("crown")).emblem, "crown");
  EXPECT_EQ(CrestSpec::fromV1(QStringLiteral("blob"), std::nullopt).shape, CrestShape::circle);
}

TEST(CrestSpecValues, EqualityAndHashCoverEveryField) {
  CrestSpec a;
  CrestSpec b;
  b.ribbon = true;
  EXPECT_NE(a, b);
  // The two specs differ only in the ribbon, so this fails if the hash leaves that flag out.
  EXPECT_NE(qHash(a), qHash(b));
  EXPECT_EQ(qHash(a), qHash(CrestSpec{}));
  // Replaces the shape only; the ribbon set on b has to come through.
  const CrestSpec shield = b.copyWith(CrestShape::shield);
  EXPECT_EQ(shield.shape, CrestShape::shield);
  EXPECT_TRUE(shield.ribbon);
}

TEST(CrestSpecValues, TheServerAcceptsEveryShapeAndSplit) {
  EXPECT_EQ(serverCrestShapes().size(), 12);
  // First and last entries are checked along with the size, so the order of the list counts too.
  EXPECT_EQ(serverCrestShapes().front(), CrestShape::circle);
  EXPECT_EQ(serverCrestShapes().back(), CrestShape::pennant);
  EXPECT_EQ(serverCrestSplits().size(), 10);
  EXPECT_EQ(serverCrestSplits().back(), CrestSplit::chequered);
  EXPECT_EQ(enumText(CrestShape::heater), "CrestShape.heater");
  EXPECT_EQ(enumByName<CrestSplit>(QJsonValue(QStringLiteral("sash"))), CrestSplit::sash);
  // A number is not taken as an enum's index; only a name can match.
  EXPECT_EQ(enumByName<CrestSplit>(QJsonValue(3)), std::nullopt);
}

}  // namespace
}  // namespace qor
