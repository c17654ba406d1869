/*
 * Pins how a kit spec and its sponsors are read from and written to JSON. Wrong types in lenient
 * fields fall back to a default, strict fields throw RecordFormatError, and the source decides
 * which keys are read and written. The round trip compares specs and not JSON, because unknown
 * keys are dropped on the way. The last tests cover the image keys of sponsors and the agreement
 * of equality and hash.
 */
#include "app/core/kit/kit_spec.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Malformed text gives a null document and so an empty object, which means a typo in a literal
// would quietly read as the default kit.
QJsonObject parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(KitSpecJson, DefaultKitWritesEveryKeyOfTheCustomFormat) {
  const QJsonObject o = KitSpec::fromJson(QJsonValue()).toJson();
  // Unset options are written as null, not left out. Key order does not matter to the comparison.
  EXPECT_EQ(o, parse(R"({"source":"custom","template":"solid",
    "zones":{"body":"primary","sleeves":"secondary","collar":"secondary","sides":"primary","pattern":"accent"},
    "params":{"angle":0,"scale":1.0,"opacity":1.0},
    "logos":{"chest":"crest","sleeve":"none","back":"none"},
    "bibs":null,"helmet":null,"socks":null,"layers":null,"sponsors":[],"confirmed_in_game":false,"v3":null})"));
}

TEST(KitSpecJson, ZwiftKitWritesOnlyItsKeysAndNeverReadsLayersOrV3) {
  // Template, zones and params are read for a Zwift kit but not written, so reading the output
  // back below yields solid and the default zones. The id is trimmed and the fraction of the angle
  // cut off.
  const KitSpec k = KitSpec::fromJson(parse(R"({"source":"zwift","zwift_kit_id":"  42 ","template":"hoops",
    "zones":{"body":"accent"},"params":{"angle":12.9},"layers":{"partition":"quarterly"},"v3":{"x":1}})"));
  EXPECT_EQ(k.zwiftKitId, QStringLiteral("42"));
  EXPECT_EQ(k.kitTemplate, KitTemplate::hoops);
  EXPECT_EQ(k.zones.value(KitZone::body), PaletteSlot::accent);
  EXPECT_EQ(k.params.angle, 12);
  EXPECT_FALSE(k.layers);
  EXPECT_FALSE(k.v3);
  const QJsonObject o = k.toJson();
  // QJsonObject::keys returns the keys sorted, hence the alphabetical list.
  EXPECT_EQ(o.keys(), (QStringList{"bibs", "confirmed_in_game", "helmet", "logos", "socks", "source", "sponsors",
                                   "zwift_kit_id"}));
  const KitSpec back = KitSpec::fromJson(o);
  EXPECT_EQ(back.kitTemplate, KitTemplate::solid);
  EXPECT_EQ(back.zones, KitLayers::defaultKitZones());
}

TEST(KitSpecJson, RoundTripKeepsEveryFieldAndDropsUnknownKeys) {
  const QJsonObject stored = parse(R"({"source":"custom","template":"centre_stripe",
    "zones":{"body":"tertiary","sleeves":"accent","collar":"primary","sides":"quaternary","pattern":"secondary","moon":"x"},
    "params":{"angle":45,"scale":1.5,"opacity":0.5,"extra":true},
    "logos":{"chest":"monogram","sleeve":"crest","back":"monogram"},
    "bibs":"accent","helmet":"secondary","socks":"tertiary",
    "layers":{"v":1,"partition":"per_pale","angle":0,"size":1.0,"sections":[{"slot":"primary"},{"slot":"accent"}],"future":1},
    "sponsors":[{"name":"Acme","zones":["chest"],"kind":"logo","logo_url":"https://x/a.png","permission_confirmed":true,
                 "team_sponsor_id":"s1","unknown":2}],
    "confirmed_in_game":true,"v3":{"pattern":"stripes"},"added_later":{"a":1}})");
  const KitSpec k = KitSpec::fromJson(stored);
  const QJsonObject written = k.toJson();
  EXPECT_FALSE(written.contains(QStringLiteral("added_later")));
  EXPECT_FALSE(written.value(QStringLiteral("params")).toObject().contains(QStringLiteral("extra")));
  EXPECT_EQ(KitSpec::fromJson(written), k);
  EXPECT_EQ(k.sponsors.size(), 1);
  // v3 is kept as the object it was, unlike params, where the unknown extra is dropped.
  EXPECT_EQ(k.v3, parse(R"({"pattern":"stripes"})"));
  EXPECT_EQ(k.layers->front.partition, KitPartition::perPale);
}

TEST(KitSpecJson, LenientFieldsFallBack) {
  // Slot names are matched by exact case, so Primary leaves bibs unset. The string true is no
  // boolean, and a png with one empty URL counts as none.
  const KitSpec k = KitSpec::fromJson(parse(R"({"source":"Custom","zones":{"body":"gold","sleeves":3},
    "logos":"none","bibs":"Primary","helmet":7,"confirmed_in_game":"true","png":{"front_url":"a","back_url":""},
    "sponsors":{"name":"x"},"layers":"plain","params":null})"));
  EXPECT_EQ(k.source, KitSource::custom);
  EXPECT_EQ(k.zones, KitLayers::defaultKitZones());
  EXPECT_EQ(k.logos, KitSpec::defaultLogos());
  EXPECT_FALSE(k.bibs);
  EXPECT_FALSE(k.helmet);
  EXPECT_FALSE(k.confirmedInGame);
  EXPECT_FALSE(k.png);
  EXPECT_TRUE(k.sponsors.isEmpty());
  EXPECT_FALSE(k.layers);
  EXPECT_EQ(k.params, KitParams{});
}

TEST(KitSpecJson, StrictFieldsFailTheRead) {
  // No conversion is tried: a string is refused as an angle even when it holds digits, and true is
  // refused as a scale.
  for (const char* text : {R"({"template":3})", R"({"params":{"angle":"12"}})", R"({"params":{"scale":true}})",
                           R"({"source":"zwift","zwift_kit_id":42})"})
    EXPECT_THROW(KitSpec::fromJson(parse(text)), RecordFormatError) << text;
  // The same wrong types are harmless where a field is not read.
  EXPECT_NO_THROW(KitSpec::fromJson(parse(R"({"zwift_kit_id":42})")));
}

TEST(KitSpecJson, HugeNumbersSaturateInsteadOfOverflowing) {
  const KitSpec k = KitSpec::fromJson(parse(R"({"params":{"angle":1e20,"scale":2,"opacity":0.3}})"));
  // Converting an out-of-range double to int is undefined in C++, so the value has to be clamped
  // first. Fractions are cut towards zero: -12.9 gives -12, where rounding down would give -13.
  EXPECT_EQ(k.params.angle, std::numeric_limits<int>::max());
  EXPECT_EQ(KitSpec::fromJson(parse(R"({"params":{"angle":-1e20}})")).params.angle, std::numeric_limits<int>::min());
  EXPECT_EQ(KitSpec::fromJson(parse(R"({"params":{"angle":-12.9}})")).params.angle, -12);
}

TEST(KitSponsorJson, ReadsLenientlyAndWritesTheFormat) {
  const QJsonArray list = QJsonDocument::fromJson(R"([
    {"name":"   "},
    {"name":" Acme ","zones":["back","chest","back","moon"]},
    {"name":"Brand","kind":"wordmark","logo_url":"https://x/l.png","team_sponsor_id":5},
    {"name":"Third","kind":"logo"},
    {"name":"Fourth"}])")
                              .array();
  const KitSpec k = KitSpec::fromJson(QJsonObject{{"sponsors", list}});
  // The limit of three counts entries read, not sponsors kept, so Third does not move up into the
  // place of the blank one.
  ASSERT_EQ(k.sponsors.size(), 2);  // the first three are read; the blank one drops
  EXPECT_EQ(k.sponsors[0].name(), QStringLiteral("Acme"));
  // The input back, chest, back, moon becomes chest, back: the duplicate and the unknown name go,
  // and the order does not follow the input.
  EXPECT_EQ(k.sponsors[0].zones(), (QList<KitSponsorZone>{KitSponsorZone::chest, KitSponsorZone::back}));
  EXPECT_EQ(k.sponsors[0].kind(), KitSponsorKind::wordmark);
  EXPECT_EQ(k.sponsors[1].logoUrl(), QStringLiteral("https://x/l.png"));
  EXPECT_FALSE(k.sponsors[1].teamSponsorId());
  const QJsonObject written = k.sponsors[1].toJson();
  // A wordmark keeps its URL in memory but writes null. The numeric team id reads as unset, yet
  // its key is still written.
  EXPECT_TRUE(written.value(QStringLiteral("logo_url")).isNull());
  EXPECT_EQ(written.keys(),
            (QStringList{"kind", "logo_url", "name", "permission_confirmed", "team_sponsor_id", "zones"}));
}

TEST(KitSponsor, PendingBytesHaveAProcessUniqueKey) {
  const KitSponsor logo(QStringLiteral("Acme"), {KitSponsorZone::chest}, KitSponsorKind::logo,
                        QStringLiteral("https://x/a.png"));
  EXPECT_EQ(logo.imageKey(), QStringLiteral("https://x/a.png"));
  // The same bytes are attached twice and must still get two keys, so the key cannot come from the
  // content alone. The copies also compare unequal, although name, zones and bytes match.
  const KitSponsor a = logo.withPendingPng(QByteArrayLiteral("png"));
  const KitSponsor b = logo.withPendingPng(QByteArrayLiteral("png"));
  EXPECT_TRUE(a.imageKey()->startsWith(QStringLiteral("pending:")));
  EXPECT_NE(a.imageKey(), b.imageKey());
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a.toJson().contains(QStringLiteral("pending_png")));
  // Setting a URL ends the pending state, and the key is the URL again.
  EXPECT_EQ(a.withLogoUrl(QStringLiteral("https://x/b.png")).imageKey(), QStringLiteral("https://x/b.png"));
  EXPECT_FALSE(KitSponsor(QStringLiteral("W"), {}, KitSponsorKind::wordmark).imageKey());
}

TEST(KitSpec, EqualityAndHashAgree) {
  KitSpec a;
  KitSpec b;
  b.zones.clear();
  // Zones go in from last to first, which must change neither equality nor hash. Equal specs with
  // different hashes would be missed in a QHash or QSet.
  for (KitZone z : {KitZone::pattern, KitZone::sides, KitZone::collar, KitZone::sleeves, KitZone::body})
    b.zones.insert(z, defaultZoneSlot(z));
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  b.params.scale = 1.5;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace qor
