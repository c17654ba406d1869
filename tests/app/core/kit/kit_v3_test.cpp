/*
 * Pins down the KitV3 record: its pattern table, its JSON form, its checks and its value
 * behaviour. Reading is tested as three different outcomes: a kit that cannot be used gives no
 * value, a damaged optional field falls back to a default, and a number of the wrong JSON type
 * throws. The constructor and copyWith accept numbers out of range, validate() names them and
 * sanitised() repairs them, so the tests treat these as separate steps. Most JSON cases start from
 * one small readable kit and change a key or two through readWith.
 */
#include "app/core/kit/v3/kit_v3.h"

#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qor {
namespace {

// A text that is not an object is reported but does not stop the test; the caller then gets an
// empty object, so later failures may stem from this one.
QJsonObject parse(const char* text) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
  EXPECT_TRUE(doc.isObject()) << text;
  return doc.object();
}

// fromRgb ignores the alpha bits and gives an opaque colour, so rgb(0x112233) compares as
// 0xFF112233 in the rows below.
QColor rgb(QRgb v) {
  return QColor::fromRgb(v);
}

// A readable kit with the given extra keys merged in.
std::optional<KitV3> readWith(const char* extra) {
  // The merge below replaces keys already present, so an extra "pattern" takes the place of
  // "stripes". The second colour here, #445566, is also the accent expected when none can be read.
  QJsonObject o = parse(R"({"pattern":"stripes","colors":["#112233","#445566"]})");
  const QJsonObject e = parse(extra);
  for (auto it = e.begin(); it != e.end(); ++it) o.insert(it.key(), it.value());
  return KitV3::fromJson(o);
}

// Valid with default options, which makes it the starting point for the equality and hash checks.
KitV3 twoColour(KitV3::Options o = {}) {
  return KitV3(KitV3Pattern::sash, {rgb(0x102030), rgb(0xF0E0D0)}, rgb(0xFFFFFF), o);
}

TEST(KitV3Patterns, TableKeysLabelsFlagsAndOrder) {
  const auto& all = allKitV3Patterns();
  ASSERT_EQ(all.size(), 30);
  EXPECT_EQ(all.front(), KitV3Pattern::plain);
  EXPECT_EQ(all.back(), KitV3Pattern::map);
  struct Row {
    KitV3Pattern p;
    const char* key;
    const char* label;
    const char* flags;  // angle scale density seed mirrorsOnBack as 0/1
  };
  const Row rows[] = {
      {KitV3Pattern::plain, "plain", "Plain", "00000"},
      {KitV3Pattern::sash, "sash", "Diagonal sash", "11001"},
      {KitV3Pattern::camo, "camo", "Camo", "01111"},
      {KitV3Pattern::speed, "speed", "Speed lines", "10111"},
      {KitV3Pattern::halves, "halves", "Half and half", "00001"},
      {KitV3Pattern::sidePanels, "side_panels", "Side panels", "01000"},
      {KitV3Pattern::chestBand, "chest_band", "Chest band", "01000"},
      {KitV3Pattern::sashPin, "sash_pin", "Sash + pinstripes", "11001"},
      {KitV3Pattern::retro, "retro", "Retro bands", "11000"},
      {KitV3Pattern::map, "map", "Map lines", "00111"},
  };
  for (const Row& r : rows) {
    const KitV3PatternInfo& i = kitV3PatternInfo(r.p);
    EXPECT_EQ(jsonKey(r.p), QLatin1String(r.key));
    EXPECT_EQ(label(r.p), QLatin1String(r.label));
    // Packs the five switches into one text so that a wrong one shows by its position: "11001" for
    // the sash means angle and scale are used, density and seed are not, and the back is mirrored.
    const QString flags = QStringLiteral("%1%2%3%4%5")
                              .arg(int(i.usesAngle))
                              .arg(int(i.usesScale))
                              .arg(int(i.usesDensity))
                              .arg(int(i.usesSeed))
                              .arg(int(i.mirrorsOnBack));
    EXPECT_EQ(flags, QLatin1String(r.flags)) << r.key;
  }
  // Keys are unique, so every member reads back from its own key.
  for (KitV3Pattern p : all) EXPECT_EQ(kitV3PatternFromJson(jsonKey(p)), p);
  EXPECT_EQ(debugName(KitV3Pattern::sidePanels), QStringLiteral("KitV3Pattern.sidePanels"));
  EXPECT_EQ(debugName(KitV3ChestMark::crest), QStringLiteral("KitV3ChestMark.crest"));
}

// The stored key, not the enumerator name, is what counts: "side_panels" reads, "sidePanels" does
// not, and case matters. The chest and back marks have separate key sets, so "crest" is unknown
// for the back.
TEST(KitV3Patterns, KeysMatchExactlyAndOnlyTexts) {
  EXPECT_FALSE(kitV3PatternFromJson(QStringLiteral("sidePanels")));
  EXPECT_FALSE(kitV3PatternFromJson(QStringLiteral("Plain")));
  EXPECT_FALSE(kitV3PatternFromJson(QJsonValue(3)));
  EXPECT_EQ(kitV3ChestMarkFromJson(QStringLiteral("none")), KitV3ChestMark::none);
  EXPECT_FALSE(kitV3ChestMarkFromJson(QStringLiteral("logo")));
  EXPECT_EQ(kitV3BackMarkFromJson(QStringLiteral("abbr")), KitV3BackMark::abbr);
  EXPECT_FALSE(kitV3BackMarkFromJson(QStringLiteral("crest")));
  EXPECT_EQ(label(KitV3ChestMark::abbr), QStringLiteral("Abbreviation"));
  EXPECT_EQ(label(KitV3BackMark::name), QStringLiteral("Team name"));
}

TEST(KitV3Json, ColourTextsAreSixHexDigitsAfterAnOptionalHash) {
  struct Row {
    const char* text;
    std::optional<QRgb> colour;
  };
  // Several refused texts have exactly six characters and would pass a length check followed by a
  // lenient number parser: a sign as in "+12345", a leading blank, or the prefix in "0x1234". The
  // full-width letters are six characters too, but not ASCII hex digits. At most one hash is
  // dropped, so "##FFFFFF" fails.
  const Row rows[] = {
      {"#0a1b2c", 0xFF0A1B2C},        {"ffffff", 0xFFFFFFFF},    {"#FFFFFF", 0xFFFFFFFF},  {"-FFFFF", std::nullopt},
      {"+12345", std::nullopt},       {"#+12345", std::nullopt}, {"#FFFFF", std::nullopt}, {"##FFFFFF", std::nullopt},
      {"FFFFFFF", std::nullopt},      {" FFFFF", std::nullopt},  {"0x1234", std::nullopt}, {"", std::nullopt},
      {"ＦＦＦＦＦＦ", std::nullopt},
  };
  for (const Row& r : rows) {
    const auto c = kitV3ColorFromHex(QString::fromUtf8(r.text));
    ASSERT_EQ(c.has_value(), r.colour.has_value()) << r.text;
    if (c) {
      EXPECT_EQ(c->rgba(), *r.colour) << r.text;
    }
  }
}

TEST(KitV3Json, ColoursKeepTheFirstFourReadableOfTheFirstFourEntries) {
  const auto five =
      KitV3::fromJson(parse(R"({"pattern":"plain","colors":["#000001","#000002","#000003","#000004","#000005"]})"));
  ASSERT_TRUE(five);
  EXPECT_EQ(five->colors().size(), 4);
  EXPECT_EQ(five->colors().last().rgba(), 0xFF000004);
  // Only one readable colour among the first four: nothing, though later ones read.
  EXPECT_FALSE(KitV3::fromJson(parse(R"({"pattern":"plain","colors":["#000001",7,"-FFFFF",null,"#000005"]})")));
  // Unreadable entries are skipped and the rest keep their order, so two colours remain and the
  // kit is accepted. Writing brings both into one form, with a hash and capital digits.
  const auto mixed = KitV3::fromJson(parse(R"({"pattern":"plain","colors":["#0a1b2c",true,"ffffff"]})"));
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->toJson().value(QStringLiteral("colors")), QJsonArray({"#0A1B2C", "#FFFFFF"}));
  EXPECT_FALSE(KitV3::fromJson(parse(R"({"pattern":"plain","colors":"#000001"})")));
  EXPECT_FALSE(KitV3::fromJson(parse(R"({"pattern":"plain"})")));
  EXPECT_FALSE(KitV3::fromJson(QJsonValue(QStringLiteral("plain"))));
  EXPECT_FALSE(KitV3::fromJson(QJsonArray()));
}

TEST(KitV3Json, PatternMustBeAKnownKey) {
  const auto side = readWith(R"({"pattern":"side_panels"})");
  ASSERT_TRUE(side);
  EXPECT_EQ(side->pattern(), KitV3Pattern::sidePanels);
  EXPECT_FALSE(readWith(R"({"pattern":"sidePanels"})"));
  EXPECT_FALSE(readWith(R"({"pattern":null})"));
  // The whole kit is refused before its numbers are looked at.
  EXPECT_FALSE(readWith(R"({"pattern":"nope","angle":"30"})"));
}

TEST(KitV3Json, AccentFallsBackToTheSecondColour) {
  struct Row {
    const char* extra;
    QRgb accent;
  };
  // An accent that cannot be read, whatever its type, never costs the kit; 7 falls back just as a
  // missing key does. This differs from the numeric fields, where a wrong type throws.
  const Row rows[] = {
      {"{}", 0xFF445566},
      {R"({"accent":"#abcde"})", 0xFF445566},
      {R"({"accent":"+12345"})", 0xFF445566},
      {R"({"accent":7})", 0xFF445566},
      {R"({"accent":"abcdef"})", 0xFFABCDEF},
  };
  for (const Row& r : rows) {
    const auto k = readWith(r.extra);
    ASSERT_TRUE(k) << r.extra;
    EXPECT_EQ(k->accent().rgba(), r.accent) << r.extra;
  }
}

TEST(KitV3Json, NumbersAreRoundedAndClampedIntoTheirRanges) {
  struct Row {
    const char* extra;
    int angle;
    double scale;
    double density;
    int seed;
  };
  // Null counts as missing. Angles are rounded first, half away from zero, and then wrapped: 359.5
  // becomes 360 and so 0, while -0.5 becomes -1 and so 359. The value 1e20 does not fit an int, so
  // it has to be wrapped or clamped while still a double: as an angle it leaves 280, as a seed it
  // stops at 9999. Scale is clamped but not rounded, so 1.234 stays.
  const Row rows[] = {
      {"{}", 0, 1.0, 0.5, 1},
      {R"({"angle":null,"scale":null,"density":null,"seed":null})", 0, 1.0, 0.5, 1},
      {R"({"angle":-30})", 330, 1.0, 0.5, 1},
      {R"({"angle":359.5})", 0, 1.0, 0.5, 1},
      {R"({"angle":725})", 5, 1.0, 0.5, 1},
      {R"({"angle":-0.5})", 359, 1.0, 0.5, 1},
      {R"({"angle":1e20})", 280, 1.0, 0.5, 1},
      {R"({"angle":-1e300})", int(std::fmod(360.0 - std::fmod(1e300, 360.0), 360.0)), 1.0, 0.5, 1},
      {R"({"scale":3})", 0, 2.0, 0.5, 1},
      {R"({"scale":0})", 0, 0.5, 0.5, 1},
      {R"({"scale":1.234})", 0, 1.234, 0.5, 1},
      {R"({"density":-1})", 0, 1.0, 0.0, 1},
      {R"({"density":7})", 0, 1.0, 1.0, 1},
      {R"({"seed":12345})", 0, 1.0, 0.5, 9999},
      {R"({"seed":-4})", 0, 1.0, 0.5, 0},
      {R"({"seed":2.5})", 0, 1.0, 0.5, 3},
      {R"({"seed":1e20})", 0, 1.0, 0.5, 9999},
  };
  for (const Row& r : rows) {
    const auto k = readWith(r.extra);
    ASSERT_TRUE(k) << r.extra;
    EXPECT_EQ(k->angle(), r.angle) << r.extra;
    EXPECT_DOUBLE_EQ(k->scale(), r.scale) << r.extra;
    EXPECT_DOUBLE_EQ(k->density(), r.density) << r.extra;
    EXPECT_EQ(k->seed(), r.seed) << r.extra;
    // Whatever numbers came in, a kit read from JSON must already pass its own checks.
    EXPECT_TRUE(k->validate().isEmpty()) << r.extra;
  }
}

// Wrong types are told apart from odd values: a number out of range is clamped, but a text, a
// switch, a list or an object in its place throws. Callers of fromJson must therefore expect both
// an empty result and an exception.
TEST(KitV3Json, APresentNumberOfAnotherTypeIsAFormatError) {
  for (const char* extra :
       {R"({"angle":"30"})", R"({"scale":"1"})", R"({"density":true})", R"({"seed":[1]})", R"({"seed":{}})"}) {
    EXPECT_THROW(readWith(extra), RecordFormatError) << extra;
  }
}

TEST(KitV3Json, SwitchesAndMarksFallBackToTheirDefaults) {
  struct Row {
    const char* extra;
    bool solid;
    KitV3ChestMark chest;
    KitV3BackMark back;
  };
  // Only a JSON true turns the sleeves solid; 1 and "true" count as false. Unknown mark keys,
  // including a wrong case such as "Abbr", leave the default and do not refuse the kit.
  const Row rows[] = {
      {"{}", false, KitV3ChestMark::abbr, KitV3BackMark::name},
      {R"({"solid_sleeves":true})", true, KitV3ChestMark::abbr, KitV3BackMark::name},
      {R"({"solid_sleeves":"true"})", false, KitV3ChestMark::abbr, KitV3BackMark::name},
      {R"({"solid_sleeves":1})", false, KitV3ChestMark::abbr, KitV3BackMark::name},
      {R"({"chest":"crest"})", false, KitV3ChestMark::crest, KitV3BackMark::name},
      {R"({"chest":"logo"})", false, KitV3ChestMark::abbr, KitV3BackMark::name},
      {R"({"back":"abbr"})", false, KitV3ChestMark::abbr, KitV3BackMark::abbr},
      {R"({"back":"Abbr"})", false, KitV3ChestMark::abbr, KitV3BackMark::name},
  };
  for (const Row& r : rows) {
    const auto k = readWith(r.extra);
    ASSERT_TRUE(k) << r.extra;
    EXPECT_EQ(k->solidSleeves(), r.solid) << r.extra;
    EXPECT_EQ(k->chest(), r.chest) << r.extra;
    EXPECT_EQ(k->back(), r.back) << r.extra;
  }
}

TEST(KitV3Json, WritesEveryKeyInItsFormAndReadsBackEqual) {
  const KitV3 k(KitV3Pattern::chestBand, {rgb(0x0A1B2C), rgb(0xFFFFFF), rgb(0xC9A227)}, rgb(0x151515),
                {.angle = -90,
                 .scale = 1.234,
                 .density = 0.255,
                 .seed = 42,
                 .solidSleeves = true,
                 .chest = KitV3ChestMark::name,
                 .back = KitV3BackMark::none});
  const QJsonObject o = k.toJson();
  EXPECT_EQ(o.keys().size(), 10);
  EXPECT_EQ(o.value(QStringLiteral("pattern")), QStringLiteral("chest_band"));
  EXPECT_EQ(o.value(QStringLiteral("colors")), QJsonArray({"#0A1B2C", "#FFFFFF", "#C9A227"}));
  EXPECT_EQ(o.value(QStringLiteral("accent")), QStringLiteral("#151515"));
  EXPECT_EQ(o.value(QStringLiteral("angle")), 270);
  EXPECT_EQ(o.value(QStringLiteral("scale")).toDouble(), 1.23);
  const double density = o.value(QStringLiteral("density")).toDouble();
  // 0.255 has no exact binary form, so rounding to two decimals may give 0.25 or 0.26. The
  // tolerance admits both, and the next check makes sure that the written value really has no more
  // than two decimals.
  EXPECT_NEAR(density, 0.255, 0.0051);
  EXPECT_DOUBLE_EQ(std::round(density * 100) / 100, density);
  EXPECT_EQ(o.value(QStringLiteral("seed")), 42);
  EXPECT_EQ(o.value(QStringLiteral("solid_sleeves")), true);
  EXPECT_EQ(o.value(QStringLiteral("chest")), QStringLiteral("name"));
  EXPECT_EQ(o.value(QStringLiteral("back")), QStringLiteral("none"));
  // Written, read and written again gives the same object.
  const auto again = KitV3::fromJson(o);
  ASSERT_TRUE(again);
  // The objects are compared, not the kits: writing cut the scale from 1.234 to 1.23, so the kit
  // read back differs from k, but writing it again changes nothing more.
  EXPECT_EQ(again->toJson(), o);
  EXPECT_EQ(again->angle(), 270);
  // Alpha never reaches the text.
  const KitV3 seeThrough(KitV3Pattern::plain, {QColor::fromRgba(0x80FF0000), rgb(0x00FF00)}, rgb(0));
  EXPECT_EQ(seeThrough.toJson().value(QStringLiteral("colors")), QJsonArray({"#FF0000", "#00FF00"}));
}

TEST(KitV3Checks, ValidateNamesEachFailedCheckInOrder) {
  const QColor c = rgb(0x123456);
  struct Row {
    KitV3 kit;
    QStringList messages;
  };
  // NaN is neither below a lower limit nor above an upper one, so a check written as two such
  // comparisons would let it through; these rows demand that it is reported.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Messages must come in the order colours, scale, density, seed. Angle has no message, since any
  // whole number of degrees wraps into range: 9000 is 25 full turns. Equal colours are no error
  // either; their count alone is checked.
  const Row rows[] = {
      {KitV3(KitV3Pattern::plain, {c, c, c}, c, {.scale = 2.5}), {"kit.v3.scale: must be between 0.5 and 2"}},
      {KitV3(KitV3Pattern::plain, {c, c}, c, {.angle = 9000}), {}},
      {KitV3(KitV3Pattern::plain, {c}, c, {.scale = 0.4, .density = 1.1, .seed = 10000}),
       {"kit.v3.colors: pick 2 to 4 colours", "kit.v3.scale: must be between 0.5 and 2",
        "kit.v3.density: must be between 0 and 1", "kit.v3.seed: must be between 0 and 9999"}},
      {KitV3(KitV3Pattern::plain, {c, c, c, c, c}, c, {.density = -0.1, .seed = -1}),
       {"kit.v3.colors: pick 2 to 4 colours", "kit.v3.density: must be between 0 and 1",
        "kit.v3.seed: must be between 0 and 9999"}},
      // A number that is not finite is out of every range.
      {KitV3(KitV3Pattern::plain, {c, c}, c, {.scale = nan, .density = nan}),
       {"kit.v3.scale: must be between 0.5 and 2", "kit.v3.density: must be between 0 and 1"}},
  };
  for (const Row& r : rows) EXPECT_EQ(r.kit.validate(), r.messages);
}

TEST(KitV3Checks, SanitisedCopyIsAlwaysPaintable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const QColor base = rgb(0x224466);
  const QColor accent = rgb(0xFF8800);
  struct Row {
    KitV3 kit;
    double scale;
    double density;
    int seed;
    int angle;
    QList<QColor> colors;
  };
  // Finite numbers go to the nearest limit, but those that are not finite take the default: an
  // infinite scale becomes 1.0, not 2.0. The colour list is brought to between two and four
  // entries: a single colour is doubled, an empty list becomes the accent twice, and a fifth
  // colour is cut off.
  const Row rows[] = {
      {KitV3(KitV3Pattern::waves, {base, accent}, accent, {.angle = -90, .scale = 0, .density = 3, .seed = -5}),
       0.5,
       1.0,
       0,
       270,
       {base, accent}},
      {KitV3(KitV3Pattern::waves, {base, accent}, accent, {.scale = -2, .density = -1, .seed = 50000}),
       0.5,
       0.0,
       9999,
       0,
       {base, accent}},
      {KitV3(KitV3Pattern::waves, {base}, accent, {.scale = nan, .density = nan}), 1.0, 0.5, 1, 0, {base, base}},
      {KitV3(KitV3Pattern::waves, {}, accent, {.scale = inf, .density = -inf}), 1.0, 0.5, 1, 0, {accent, accent}},
      {KitV3(KitV3Pattern::waves, {base, accent, base, accent, base}, accent, {.angle = 720, .scale = 1.5}),
       1.5,
       0.5,
       1,
       0,
       {base, accent, base, accent}},
  };
  for (const Row& r : rows) {
    const KitV3 s = r.kit.sanitised();
    EXPECT_DOUBLE_EQ(s.scale(), r.scale);
    EXPECT_DOUBLE_EQ(s.density(), r.density);
    EXPECT_EQ(s.seed(), r.seed);
    EXPECT_EQ(s.angle(), r.angle);
    EXPECT_EQ(s.colors(), r.colors);
    EXPECT_TRUE(s.validate().isEmpty());
    // Repairing a repaired kit must change nothing, so callers may do it more than once.
    EXPECT_EQ(s.sanitised(), s);
  }
  // A valid kit comes back unchanged, and see-through colours come back opaque.
  const KitV3 valid = twoColour({.angle = 45, .scale = 1.3, .density = 0.2, .seed = 77});
  EXPECT_EQ(valid.sanitised(), valid);
  const KitV3 alpha(KitV3Pattern::plain, {QColor::fromRgba(0x10123456), rgb(0)}, rgb(0));
  EXPECT_EQ(alpha.sanitised().base().rgba(), 0xFF123456);
}

TEST(KitV3Record, ColourRolesNeverReadPastTheList) {
  const QColor a = rgb(0x000001), b = rgb(0x000002), c = rgb(0x000003), d = rgb(0x000004), acc = rgb(0xABCDEF);
  struct Row {
    QList<QColor> colors;
    QColor base, primary, c2, c3;
  };
  // A role beyond the end of the list takes the last colour there is: with {a, b} both c2 and c3
  // are b, with {a, b, c} c3 is c. An empty list gives the accent for all four roles.
  const Row rows[] = {
      {{a, b}, a, b, b, b}, {{a, b, c}, a, b, c, c},  {{a, b, c, d}, a, b, c, d},
      {{a}, a, a, a, a},    {{}, acc, acc, acc, acc},
  };
  for (const Row& r : rows) {
    const KitV3 k(KitV3Pattern::plain, r.colors, acc);
    EXPECT_EQ(k.base(), r.base);
    EXPECT_EQ(k.primary(), r.primary);
    EXPECT_EQ(k.c2(), r.c2);
    EXPECT_EQ(k.c3(), r.c3);
  }
}

TEST(KitV3Record, KeepsItsOwnColoursAndCopiesWithChanges) {
  QList<QColor> mine{rgb(0x111111), rgb(0x222222)};
  const KitV3 k(KitV3Pattern::hoops, mine, rgb(0x333333), {.scale = 7});
  // Changes the caller's list after construction; the kit must hold its own colours and still
  // report the two it was given.
  mine[0] = rgb(0xFFFFFF);
  mine.append(rgb(0));
  EXPECT_EQ(k.colors(), QList<QColor>({rgb(0x111111), rgb(0x222222)}));
  EXPECT_DOUBLE_EQ(k.scale(), 7.0);  // the constructor clamps nothing

  // With nothing set, the copy is equal even though the scale of 7 is out of range: copying is not
  // a way to repair a kit.
  EXPECT_EQ(k.copyWith({}), k);
  const KitV3 turned = k.copyWith({.angle = -30});
  EXPECT_EQ(turned.angle(), 330);
  EXPECT_EQ(k.copyWith({.angle = 725}).angle(), 5);
  const KitV3 changed = k.copyWith(
      {.pattern = KitV3Pattern::stars, .scale = 0.1, .seed = 20000, .solidSleeves = true, .back = KitV3BackMark::abbr});
  EXPECT_EQ(changed.pattern(), KitV3Pattern::stars);
  EXPECT_DOUBLE_EQ(changed.scale(), 0.1);  // copyWith clamps nothing but the angle
  EXPECT_EQ(changed.seed(), 20000);
  EXPECT_TRUE(changed.solidSleeves());
  EXPECT_EQ(changed.back(), KitV3BackMark::abbr);
  EXPECT_EQ(changed.colors(), k.colors());
  EXPECT_EQ(changed.accent(), k.accent());
  EXPECT_EQ(changed.chest(), k.chest());
}

TEST(KitV3Record, EqualityAndHashCoverEveryField) {
  const KitV3 k = twoColour();
  EXPECT_EQ(k, twoColour());
  EXPECT_EQ(qHash(k), qHash(twoColour()));
  // Each entry changes one field of k, so a field left out of the comparison or the hash fails
  // here. The three-colour entry repeats the last colour, which leaves all four colour roles as
  // they were; it differs only if the list itself is compared. A new field of KitV3 needs an entry
  // of its own.
  const KitV3 different[] = {
      k.copyWith({.pattern = KitV3Pattern::plain}),
      k.copyWith({.colors = QList<QColor>{rgb(0xF0E0D0), rgb(0x102030)}}),
      k.copyWith({.colors = QList<QColor>{rgb(0x102030), rgb(0xF0E0D0), rgb(0xF0E0D0)}}),
      k.copyWith({.accent = rgb(0xFFFFFE)}),
      k.copyWith({.angle = 1}),
      k.copyWith({.scale = 1.01}),
      k.copyWith({.density = 0.51}),
      k.copyWith({.seed = 2}),
      k.copyWith({.solidSleeves = true}),
      k.copyWith({.chest = KitV3ChestMark::none}),
      k.copyWith({.back = KitV3BackMark::none}),
  };
  for (const KitV3& d : different) {
    EXPECT_NE(d, k);
    // Hashes may collide in general, so this is stricter than a hash has to be. It holds for these
    // fixed values and shows that the changed field enters the hash.
    EXPECT_NE(qHash(d), qHash(k));
  }
  // The same colour given another way is the same kit.
  const KitV3 hsv(KitV3Pattern::sash, {rgb(0x102030).toHsv(), rgb(0xF0E0D0)}, rgb(0xFFFFFF));
  // QColor's own comparison also looks at the colour model, so an HSV colour is unequal to its RGB
  // twin. Kits must compare and hash the colour value instead, or equal kits would land under
  // different hash keys.
  EXPECT_EQ(hsv, k);
  EXPECT_EQ(qHash(hsv), qHash(k));
}

TEST(KitV3Record, ReadsTheKitOfAGeneratedLook) {
  const KitV3Look look{parse(R"({"pattern":"halves","colors":["#000000","#FFFFFF"]})"), QStringLiteral("Team"),
                       QStringLiteral("TM")};
  const auto k = KitV3::fromLook(look);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->pattern(), KitV3Pattern::halves);
  // Same rule as for fromJson: an angle given as text throws and does not yield an empty result.
  const KitV3Look hostile{parse(R"({"pattern":"halves","colors":["#000000","#FFFFFF"],"angle":"30"})"), {}, {}};
  EXPECT_THROW(KitV3::fromLook(hostile), RecordFormatError);
}

TEST(KitV3Record, MarksFindTheFirstSponsorThatCoversAZone) {
  KitV3Marks marks;
  marks.sponsors = {
      KitSponsor(QStringLiteral("Alpha"), {KitSponsorZone::back, KitSponsorZone::sleeve}, KitSponsorKind::wordmark),
      KitSponsor(QStringLiteral("Beta"), {KitSponsorZone::chest, KitSponsorZone::back}, KitSponsorKind::wordmark)};
  // Both sponsors cover the back, and the first in the list wins, so their order matters. A zone
  // that nobody covers gives a null pointer, which callers must test for; the ASSERT ends the test
  // before the next line would follow one.
  ASSERT_NE(marks.at(KitSponsorZone::back), nullptr);
  EXPECT_EQ(marks.at(KitSponsorZone::back)->name(), QStringLiteral("Alpha"));
  ASSERT_NE(marks.at(KitSponsorZone::chest), nullptr);
  EXPECT_EQ(marks.at(KitSponsorZone::chest)->name(), QStringLiteral("Beta"));
  EXPECT_EQ(marks.at(KitSponsorZone::collar), nullptr);
}

}  // namespace
}  // namespace qor
