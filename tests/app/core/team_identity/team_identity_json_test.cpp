/*
 * Covers how a team's look is read from JSON or a table row, written back, copied with changes and
 * shortened to a monogram. Reading is forgiving about unknown names but throws when a plain value
 * has the wrong JSON type; a broken kit is the exception and is kept as a fault beside an
 * otherwise usable identity. Writing normalises, so the written form is what equality and the
 * round trip are judged by. Older flat keys are accepted as fallbacks, and values of the row win
 * over the same values inside the design.
 */
#include "app/core/team_identity/team_identity.h"
#include "app/core/utils/record_format_error.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

// The name is passed beside the JSON because the design itself does not supply it.
TeamIdentity read(const char* json, const char* name = "Harbour Wheelers") {
  return TeamIdentity::fromJson(obj(json), QString::fromUtf8(name));
}

TEST(TeamIdentityJson, AnEmptyObjectIsThePlainLook) {
  const TeamIdentity id = read("{}");
  EXPECT_EQ(id.name(), "Harbour Wheelers");
  EXPECT_EQ(id.primaryHex(), "#0D1117");
  // Only the primary colour has a default; the other four stay unset, so a reader can tell an
  // absent colour from a chosen one.
  EXPECT_FALSE(id.secondaryHex() || id.accentHex() || id.tertiaryHex() || id.quaternaryHex());
  EXPECT_EQ(id.background(), CardBackground::dark);
  EXPECT_EQ(id.pattern(), CardPattern::none);
  EXPECT_DOUBLE_EQ(id.patternOpacity(), 0.15);
  EXPECT_EQ(id.icon(), CardIcon::none);
  EXPECT_EQ(id.layout(), CardLayout::standard);
  EXPECT_EQ(id.kit(), KitSpec{});
  EXPECT_EQ(id.crest(), CrestSpec{});
  EXPECT_FALSE(id.motto());
  EXPECT_EQ(id.mottoStyle(), MottoStyle{});
  EXPECT_EQ(id.visibleStats(), (QList<CardStat>{CardStat::rank, CardStat::zrs, CardStat::evaluation}));
  // The fallback is the same look.
  EXPECT_EQ(TeamIdentity::fallback(QStringLiteral("Harbour Wheelers")).toJson(), id.toJson());
}

TEST(TeamIdentityJson, AVersionTwoIdentityRoundTrips) {
  // Fills nearly every part of the format with a value other than its default, so a field lost on
  // the way out or back in shows up. The lower-case primary, the padded sponsor and the unknown
  // key test normalising, keeping and dropping.
  const TeamIdentity id = read(R"({"version":2,"template":"ocean","colors":{"primary":"#0e7c86","secondary":"#F2FBFC",
      "accent":"#FFB703","tertiary":"#101010","quaternary":"#202020"},"kit":{"source":"custom","template":"hoops"},
      "crest":{"mode":"designed","shape":"heater","emblem":"eagle","border":null},"background":"gradient",
      "pattern":{"kind":"dots","opacity":0.2},"icon":"star","layout":"centered","motto":"Ride as one",
      "motto_style":{"weight":"black","case":"small_caps","tracking":2},"country":"NL","sponsors":["Acme"," Volt "],
      "social_links":[{"platform":"zwift","handle":"hw"},{"platform":"website","handle":"https://hw.example"}],
      "visible_stats":["jersey","commitment"],"kit_card":{"rider":{"x":1}},"unknown_key":[1,2]})");
  const QJsonObject json = id.toJson();
  EXPECT_EQ(json.value(u"version"), 2);
  EXPECT_EQ(json.value(u"colors").toObject().value(u"primary"), "#0E7C86");
  EXPECT_EQ(json.value(u"badge_shape"), "shield");  // a heater crest
  EXPECT_FALSE(json.contains(u"unknown_key"));
  const TeamIdentity back = TeamIdentity::fromJson(json, id.name());
  // Comparing the second output with the first shows that writing is stable: what was normalised
  // once is not changed again.
  EXPECT_EQ(back.toJson(), json);
  EXPECT_EQ(back.crest().shape, CrestShape::heater);
  // A null border is a choice of its own, meaning no border, and must not come back as the default
  // border.
  EXPECT_EQ(back.crest().border, std::nullopt);
  EXPECT_EQ(back.mottoStyle().letterCase, MottoCase::smallCaps);
  EXPECT_EQ(back.mottoStyle().tracking, 2);
  EXPECT_EQ(back.sponsors(), (QStringList{"Acme", " Volt "}));  // kept as entered
  ASSERT_EQ(back.socialLinks().size(), 2);
  EXPECT_EQ(back.socialLinks()[1].platform(), CardSocialPlatform::website);
  EXPECT_EQ(back.visibleStats(), (QList<CardStat>{CardStat::jersey, CardStat::commitment}));
  EXPECT_EQ(back.kit().kitTemplate, KitTemplate::hoops);
  EXPECT_EQ(back.kitCard(), obj(R"({"rider":{"x":1}})"));
}

TEST(TeamIdentityJson, VersionOneKeysAreFallbacks) {
  const TeamIdentity legacy = read(R"({"primary_hex":"#010101","secondary_hex":"#020202","badge_shape":"shield",
      "icon":"mountain","pattern":"grid","pattern_opacity":0.01,"team_motto":"Old","social_handle":"  https://a.b  "})");
  EXPECT_EQ(legacy.primaryHex(), "#010101");
  EXPECT_EQ(legacy.secondaryHex(), "#020202");
  EXPECT_EQ(legacy.icon(), CardIcon::mountain);
  // The old look had no crest object, so one is derived: the shape from badge_shape, the emblem
  // from the icon, with the mode set to logo. The icon name mountain becomes the emblem id
  // mountains.
  EXPECT_EQ(legacy.crest().shape, CrestShape::shield);
  EXPECT_EQ(legacy.crest().mode, CrestMode::logo);
  EXPECT_EQ(legacy.crest().emblem, "mountains");
  EXPECT_EQ(legacy.pattern(), CardPattern::grid);
  // Opacity is held between 0.05 and 0.40 when read, so 0.01 is raised to 0.05 and, further down,
  // 0.9 is lowered to 0.40.
  EXPECT_DOUBLE_EQ(legacy.patternOpacity(), 0.05);
  EXPECT_EQ(legacy.motto(), "Old");
  ASSERT_EQ(legacy.socialLinks().size(), 1);
  EXPECT_EQ(legacy.socialLinks()[0].handle(), "https://a.b");

  // The nested colour wins where both forms are present.
  EXPECT_EQ(read(R"({"primary_hex":"#010101","colors":{"primary":"#0A0A0A"}})").primaryHex(), "#0A0A0A");
  // An empty list counts as present, so a team that removed its links does not get the old handle
  // back.
  EXPECT_TRUE(read(R"({"social_links":[],"social_handle":"@plain"})").socialLinks().isEmpty());
  // The version-1 opacity is ignored once the pattern is an object.
  const TeamIdentity v2 = read(R"({"pattern":{"kind":"grid"},"pattern_opacity":0.3})");
  EXPECT_DOUBLE_EQ(v2.patternOpacity(), 0.15);
  EXPECT_DOUBLE_EQ(read(R"({"pattern":{"kind":"dots","opacity":0.9}})").patternOpacity(), 0.40);
}

TEST(TeamIdentityJson, ListsKeepTheirShape) {
  // An unknown stat is replaced by rank and not dropped, so the number of chosen stats stays the
  // same.
  EXPECT_EQ(read(R"({"visible_stats":["jersey","medals"]})").visibleStats(),
            (QList<CardStat>{CardStat::jersey, CardStat::rank}));
  // An empty list is a valid choice; the three default stats appear only when the key is absent.
  EXPECT_TRUE(read(R"({"visible_stats":[]})").visibleStats().isEmpty());
  const TeamIdentity links =
      read(R"({"social_links":[{"platform":"myspace","handle":"x"},{"platform":"zwift","handle":12},"text"]})");
  // The unknown platform and the bare text are dropped. The link with the numeric handle stays
  // with an empty handle, so one link of three is left.
  ASSERT_EQ(links.socialLinks().size(), 1);
  EXPECT_EQ(links.socialLinks()[0].platform(), CardSocialPlatform::zwift);
  EXPECT_EQ(links.socialLinks()[0].handle(), "");
  EXPECT_EQ(read(R"({"sponsors":["A",3,"B"]})").sponsors(), (QStringList{"A", "B"}));
}

TEST(TeamIdentityJson, TheWriterTrimsAndLeavesOut) {
  const QJsonObject json =
      read(R"({"motto":"   ","template":" ","colors":{"secondary":"#abcdef"},"kit_presets":[{"name":" Home ",
          "layers":{"partition":"plain","sections":[{"slot":"primary"}]}}, {"name":5}]})")
          .toJson();
  // Text made only of spaces is written as null, with the key still there, whereas an absent kit
  // card leaves out its key.
  EXPECT_TRUE(json.value(u"motto").isNull());
  EXPECT_TRUE(json.value(u"template").isNull());
  EXPECT_TRUE(json.value(u"country").isNull());
  EXPECT_EQ(json.value(u"colors").toObject(), obj(R"({"primary":"#0D1117","secondary":"#ABCDEF"})"));
  EXPECT_FALSE(json.contains(u"kit_card"));
  // The second preset has a number for a name and no layers; it is skipped without failing the
  // read, and the name of the first is trimmed.
  ASSERT_EQ(json.value(u"kit_presets").toArray().size(), 1);
  EXPECT_EQ(json.value(u"kit_presets").toArray()[0].toObject().value(u"name"), "Home");
  // The badge shape has fewer forms than the crest, so a diamond is written as the circle.
  EXPECT_EQ(read(R"({"crest":{"shape":"diamond"}})").toJson().value(u"badge_shape"), "circle");
}

TEST(TeamIdentityJson, WrongKindsFailTheRead) {
  // Each row breaks one value by giving it the wrong JSON type, and the row is printed on failure
  // to show which one. The list mixes row columns with values nested in the design, since both
  // must fail the same way.
  for (const char* row :
       {R"({"name":5})", R"({"tag":1})", R"({"founded_year":"2020"})", R"({"card_design":{"colors":{"primary":1}}})",
        R"({"card_design":{"logo_url":false}})", R"({"card_design":{"template":3}})",
        R"({"card_design":{"motto":["x"]}})", R"({"card_design":{"country":1}})",
        R"({"card_design":{"sponsors":"Acme"}})", R"({"card_design":{"social_links":{}}})",
        R"({"card_design":{"visible_stats":"rank"}})", R"({"card_design":{"kit_presets":1}})",
        R"({"card_design":{"pattern":{"kind":"dots","opacity":"0.2"}}})", R"({"card_design":{"motto_style":{"tracking":"1"}}})",
        R"({"card_design":{"motto_style":{"case":1}}})", R"({"card_design":{"badge_shape":2}})",
        R"({"card_design":{"crest":{"border_width":"2"}}})", R"({"card_design":{"social_handle":7}})"})
    EXPECT_THROW(TeamIdentity::fromRow(obj(row)), RecordFormatError) << row;
  // Unknown names, and objects of the wrong kind, fall back.
  const TeamIdentity lenient = TeamIdentity::fromRow(obj(
      R"({"card_design":{"background":"plaid","icon":"comet","layout":"wide","colors":"red","crest":"big","kit_card":[1],
          "motto_style":"loud","kit":"solid"}})"));
  EXPECT_EQ(lenient.background(), CardBackground::dark);
  EXPECT_EQ(lenient.icon(), CardIcon::none);
  EXPECT_EQ(lenient.crest().emblem, "comet");  // the version-1 crest takes the icon as its emblem
  EXPECT_FALSE(lenient.kitCard());
  EXPECT_EQ(lenient.mottoStyle(), MottoStyle{});
  // A kit that is text and not an object counts as absent, so no fault is recorded. A fault needs
  // a kit object with an unreadable value in it, such as a numeric template.
  EXPECT_FALSE(lenient.kitFault());
}

TEST(TeamIdentityJson, AnUnreadableKitCostsOnlyTheKit) {
  const TeamIdentity id = read(R"({"kit":{"template":7},"colors":{"primary":"#112233"}})");
  EXPECT_EQ(id.kit(), KitSpec{});
  ASSERT_TRUE(id.kitFault());
  EXPECT_EQ(id.primaryHex(), "#112233");
  // Passing a kit, even a default one, replaces the unreadable one and clears its fault with it.
  EXPECT_FALSE(id.copyWith({.kit = KitSpec{}}).kitFault());
}

TEST(TeamIdentityRow, RowValuesWinOverTheIdentityJson) {
  const TeamIdentity id = TeamIdentity::fromRow(obj(R"({"name":"Alpha","tag":"ALP","founded_year":2021,
      "card_design":{"tag":"OLD","founded_year":2019,"logo_url":"https://x/logo.png","name":"Not read",
      "colors":{"primary":"#112233","accent":"#ABCDEF"}}})"));
  // The name comes from the row alone. Tag and year are taken from the row before the design, and
  // the logo URL falls through to the design because the row has none.
  EXPECT_EQ(id.name(), "Alpha");
  EXPECT_EQ(id.tag(), "ALP");
  EXPECT_EQ(id.foundedYear(), 2021);
  EXPECT_EQ(id.logoUrl(), "https://x/logo.png");  // the row had none
  EXPECT_EQ(id.primaryHex(), "#112233");
  EXPECT_EQ(id.accentHex(), "#ABCDEF");
  EXPECT_FALSE(id.secondaryHex());
  // A null in the row counts as not given, so the year from the design is used.
  EXPECT_EQ(TeamIdentity::fromRow(obj(R"({"founded_year":null,"card_design":{"founded_year":2019}})")).foundedYear(),
            2019);
  // A design that is no object reads as the plain look with the row's values.
  const TeamIdentity text = TeamIdentity::fromRow(obj(R"({"card_design":"{\"colors\":{}}","tag":"X"})"));
  EXPECT_EQ(text.name(), "");
  EXPECT_EQ(text.primaryHex(), "#0D1117");
  EXPECT_EQ(text.tag(), "X");
}

TEST(TeamIdentityRow, TheSaveArgumentCarriesTheRowColumns) {
  const TeamIdentity id = TeamIdentity::fromRow(obj(R"({"name":"A","logo_url":"https://x/l.png"})"));
  const QJsonObject rpc = id.toRpcJson();
  EXPECT_EQ(rpc.value(u"logo_url"), "https://x/l.png");
  // Empty columns are sent as explicit nulls and not left out, so the argument states that they
  // have no value. The plain design JSON does not carry the row's columns at all.
  EXPECT_TRUE(rpc.contains(u"banner_url") && rpc.value(u"banner_url").isNull());
  EXPECT_TRUE(rpc.contains(u"founded_year") && rpc.value(u"founded_year").isNull());
  EXPECT_FALSE(id.toJson().contains(u"logo_url"));
}

TEST(TeamIdentityCopy, NotPassedKeepsAndNonePassedClears) {
  // In copyWith a field has three states: not named keeps the old value, nullopt clears it, and a
  // value replaces it.
  const TeamIdentity id = read(R"({"colors":{"primary":"#111111","accent":"#222222"},"motto":"M","tag":"T"})");
  EXPECT_FALSE(id.copyWith({.accentHex = std::nullopt}).accentHex());
  EXPECT_EQ(id.copyWith({}).accentHex(), "#222222");
  // An identity must have a primary colour, so clearing it has no effect and the old one stays.
  EXPECT_EQ(id.copyWith({.primaryHex = std::nullopt}).primaryHex(), "#111111");
  EXPECT_FALSE(id.copyWith({.motto = std::nullopt, .tag = std::nullopt}).tag());
  EXPECT_EQ(id.copyWith({.tag = QStringLiteral("NEW")}).tag(), "NEW");
  // Unlike reading from JSON, a copy does not clamp the opacity: 0.9 stays 0.9 here, where a read
  // would give 0.40.
  EXPECT_EQ(id.copyWith({.patternOpacity = 0.9}).patternOpacity(), 0.9);  // validation checks it

  CrestSpec heater;
  heater.shape = CrestShape::heater;
  heater.ribbon = true;
  const TeamIdentity hex = id.copyWith({.crest = heater, .badgeShape = TeamBadgeShape::hex});
  // When crest and badge shape are both passed, the crest is taken first and the badge shape then
  // replaces only its shape: heater becomes hex and the ribbon stays.
  EXPECT_EQ(hex.crest().shape, CrestShape::hex);
  EXPECT_TRUE(hex.crest().ribbon);
  // Equal when they would save the same: a reload of an unchanged look stays quiet.
  const TeamIdentity same = id;
  EXPECT_TRUE(same == id);
  EXPECT_TRUE(id.copyWith({}) == id);
  EXPECT_TRUE(read(R"({"colors":{"primary":"#111111","accent":"#222222"},"motto":"M","tag":"T"})") == id);
  EXPECT_FALSE(id.copyWith({.motto = QStringLiteral("N")}) == id);
  // The name is not part of the design JSON, yet it takes part in equality.
  EXPECT_FALSE(id.copyWith({.name = QStringLiteral("Other")}) == id);
}

struct MonogramCase {
  const char* tag;  // nullptr: none
  const char* name;
  const char* expected;
};

class TeamMonogram : public ::testing::TestWithParam<MonogramCase> {};

TEST_P(TeamMonogram, ShortMark) {
  const MonogramCase& c = GetParam();
  // A null tag becomes no tag at all, which is a different input from a tag of blanks; both have
  // to fall back to the name.
  const TeamIdentity id = TeamIdentity::fallback(QString::fromUtf8(c.name),
                                                 c.tag ? std::optional(QString::fromUtf8(c.tag)) : std::nullopt);
  EXPECT_EQ(id.monogram(), QString::fromUtf8(c.expected)) << c.name;
}

// A tag is trimmed, cut to three characters and put in capitals: abcd gives ABC. Without one, a
// name of several words gives the initials of the first three, and a single word its first three
// letters. Some byte strings are split into two literals because a hex escape takes in every hex
// digit after it: B4 followed directly by F would be read as one number.
INSTANTIATE_TEST_SUITE_P(
    Table, TeamMonogram,
    ::testing::Values(MonogramCase{" ab ", "Whatever", "AB"}, MonogramCase{"abcd", "x", "ABC"},
                      MonogramCase{nullptr, "red fox cycling club", "RFC"}, MonogramCase{"  ", "Velocity", "VEL"},
                      MonogramCase{nullptr, "ox", "OX"}, MonogramCase{nullptr, "  ", "?"},
                      // Emoji outside the basic plane are surrogate pairs: never cut in half.
                      MonogramCase{"\xF0\x9F\x9A\xB4\xF0\x9F\x94\xA5x\xF0\x9F\x8F\x86", "x",
                                   "\xF0\x9F\x9A\xB4\xF0\x9F\x94\xA5X"},
                      MonogramCase{nullptr, "\xF0\x9F\x9A\xB4 fast \xF0\x9F\xA6\x8A riders",
                                   "\xF0\x9F\x9A\xB4" "F\xF0\x9F\xA6\x8A"},
                      // A flag (two regional indicators) and a letter with a combining accent are one character each.
                      MonogramCase{"\xF0\x9F\x87\xB3\xF0\x9F\x87\xB1" "ab", "x", "\xF0\x9F\x87\xB3\xF0\x9F\x87\xB1" "AB"},
                      MonogramCase{nullptr, "e\xCC\x81lan vital", "E\xCC\x81V"}));

TEST(TeamIdentityShape, BadgeShapeFollowsTheCrest) {
  // Starts from a default identity and changes only the crest, so the badge shape can have no
  // other source.
  auto shapeOf = [](CrestShape s) {
    CrestSpec c;
    c.shape = s;
    return TeamIdentity().copyWith({.crest = c}).badgeShape();
  };
  EXPECT_EQ(shapeOf(CrestShape::shield), TeamBadgeShape::shield);
  EXPECT_EQ(shapeOf(CrestShape::heater), TeamBadgeShape::shield);
  EXPECT_EQ(shapeOf(CrestShape::hex), TeamBadgeShape::hex);
  // Crest shapes without a badge form of their own end up as the circle, while the heater above
  // counts as a shield.
  EXPECT_EQ(shapeOf(CrestShape::pennant), TeamBadgeShape::circle);
  EXPECT_EQ(enumText(MottoWeight::black), "MottoWeight.black");
}

}  // namespace
}  // namespace qor
