/*
 * Runs identities written as JSON through TeamIdentity::fromJson and compares what validate()
 * returns with an exact list of texts, so the wording, order and number of faults are all pinned.
 * The fixture sets the clock to 2026, the year in which the founding-year range is expected to
 * end. A table covers single documents; the other tests cover fallback and copied identities, the
 * order of mixed faults, and a callback that answers whether a Zwift kit id is known.
 */
#include "app/core/team_identity/team_identity.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"
#include "tests/support/harness/test_helpers.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

// Layers without a fault of their own, so that a preset row can fail on its name or on the number
// of presets alone.
const char* const kLayers = R"({"partition":"plain","sections":[{"slot":"primary"}]})";

// The name goes into the JSON unescaped, so it must hold no quote, backslash or line feed. Both
// placeholders are filled by one arg() call, which does not search the inserted text again. The
// emoji rows need the bytes to be read as UTF-8.
QString preset(const char* name) {
  return QStringLiteral(R"({"name":"%1","layers":%2})").arg(QString::fromUtf8(name), QString::fromUtf8(kLayers));
}

// One table row: a document and the faults it must give, in order. An empty list means that the
// document is valid.
struct Broken {
  QString json;
  QStringList faults;
};

class TeamIdentityValidation : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // Noon in mid-June is far from New Year, so the year is 2026 in every time zone.
    clock.setNow(fromDateTime(QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC)));
  }
  // Tests parser and validator together: a text that fromJson trims or replaces reaches validate()
  // in its changed form. The byte array from toUtf8() lives until the whole expression ends, so
  // obj() reads a valid pointer.
  static QStringList faultsOf(const QString& json) {
    return TeamIdentity::fromJson(obj(json.toUtf8().constData()), QStringLiteral("Harbour Wheelers")).validate();
  }
};

TEST_F(TeamIdentityValidation, EveryFaultIsReportedWithItsPath) {
  const QString long41 = QString(41, u'a');
  // In the raw strings \n is a backslash and a letter, which the JSON parser turns into a line
  // feed. A slot counts as set even if its text is no colour: a pattern on a tertiary of "zzz"
  // gives the colour fault alone, while a missing tertiary gives the slot fault. Range ends are
  // allowed, so an angle of 359 and a scale of 0.5 pass. Six presets with a blank last name give
  // two faults, one for the count and one for index 5.
  const Broken table[] = {
      {"{}", {}},
      {R"({"colors":{"primary":"#0d1117"}})", {}},
      {R"({"colors":{"primary":"0D1117"}})", {"colors.primary: must be #RRGGBB"}},
      {R"({"colors":{"primary":"#FFF","secondary":"red","accent":"#12345G","tertiary":"x","quaternary":"#0000001"}})",
       {"colors.primary: must be #RRGGBB", "colors.secondary: must be #RRGGBB", "colors.accent: must be #RRGGBB",
        "colors.tertiary: must be #RRGGBB", "colors.quaternary: must be #RRGGBB"}},
      {QStringLiteral(R"({"template":"%1"})").arg(QString(40, u'a')), {}},
      {R"({"template":""})", {}},
      {QStringLiteral(R"({"template":"%1"})").arg(long41),
       {"template: lowercase letters, digits and dashes, max 40 characters"}},
      {R"({"template":"Ocean"})", {"template: lowercase letters, digits and dashes, max 40 characters"}},
      // A trailing line feed makes the whole text something else.
      {R"({"colors":{"primary":"#0D1117\n"}})", {"colors.primary: must be #RRGGBB"}},
      {R"({"template":"ocean\n"})", {"template: lowercase letters, digits and dashes, max 40 characters"}},
      {R"({"country":"DK\n"})", {"country: must be a two-letter country code"}},
      {R"({"kit":{"source":"zwift","zwift_kit_id":"   "}})", {"kit.zwift_kit_id: required for a Zwift kit"}},
      {R"({"kit":{"source":"zwift","zwift_kit_id":"basic-orange"}})", {}},
      {R"({"kit":{"zones":{"pattern":"tertiary"}}})", {"kit.zones.pattern: colour slot tertiary is not set"}},
      {R"({"kit":{"zones":{"pattern":"tertiary"}},"colors":{"tertiary":"zzz"}})",
       {"colors.tertiary: must be #RRGGBB"}},
      {R"({"kit":{"params":{"angle":400,"scale":3,"opacity":0.1}}})",
       {"kit.params.angle: must be between 0 and 359", "kit.params.scale: must be between 0.5 and 2",
        "kit.params.opacity: must be between 0.2 and 1"}},
      {R"({"kit":{"params":{"angle":359,"scale":0.5,"opacity":1}}})", {}},
      {R"({"kit":{"bibs":"quaternary","helmet":"tertiary","socks":"accent"}})",
       {"kit.bibs: colour slot quaternary is not set", "kit.helmet: colour slot tertiary is not set"}},
      {QStringLiteral(R"({"kit_presets":[%1,%1,%1,%1,%1,%2]})").arg(preset("Home"), preset("  ")),
       {"kit_presets: max 5", "kit_presets[5].name: 1-30 characters"}},
      // Names count UTF-16 code units: 15 emoji are 30, 16 are 32.
      {QStringLiteral(R"({"kit_presets":[%1]})").arg(preset(QByteArray("\xF0\x9F\x9A\xB4").repeated(15).constData())), {}},
      {QStringLiteral(R"({"kit_presets":[%1]})").arg(preset(QByteArray("\xF0\x9F\x9A\xB4").repeated(16).constData())),
       {"kit_presets[0].name: 1-30 characters"}},
      {R"({"crest":{"field":"tertiary","field_second":"quaternary","emblem":"comet","emblem_color":"tertiary",
          "border":"quaternary","border_width":5}})",
       {"crest.field: colour slot tertiary is not set", "crest.field_second: colour slot quaternary is not set",
        "crest.emblem: unknown value comet", "crest.emblem_color: colour slot tertiary is not set",
        "crest.border: colour slot quaternary is not set", "crest.border_width: must be between 0 and 4"}},
      {R"({"crest":{"emblem":"none","emblem2":"none","arrangement":"pair","border":null,"border_width":0}})", {}},
      {R"({"crest":{"emblem":"star","emblem2":"blob","emblem2_color":"tertiary","arrangement":"pair"}})",
       {"crest.emblem2: unknown value blob", "crest.emblem2_color: colour slot tertiary is not set"}},
      {R"({"crest":{"emblem":"","shape":"hex"}})", {"crest.emblem: unknown value "}},
      {QStringLiteral(R"({"motto":"  %1\n"})").arg(QString(60, u'm')), {}},
      {R"({"motto":"one\ntwo"})", {"motto: a single line, no control characters"}},
      {QStringLiteral(R"({"motto":"%1"})").arg(QString(61, u'm')), {"motto: max 60 characters"}},
      {R"({"motto_style":{"tracking":4},"country":"nl"})",
       {"motto_style.tracking: must be between 0 and 3", "country: must be a two-letter country code"}},
      {R"({"background":"banner","banner_url":""})", {"background: banner needs a banner image"}},
      {QStringLiteral(R"({"sponsors":["A","B","%1","%1"]})").arg(long41),
       {"sponsors: max 3", "sponsors: each max 40 characters"}},
      {R"({"sponsors":["Volt"],"kit":{"sponsors":[{"name":"Acme","zones":["chest"],"kind":"wordmark"}]}})",
       {"kit.sponsors: Acme is not one of the team's sponsors"}},
      {R"({"social_links":[{"platform":"zwift","handle":""},{"platform":"twitter","handle":" "},
          {"platform":"website","handle":"  https://hw.example  "}]})",
       {"social_links: handles are 1-40 characters"}},
      {R"({"social_links":[{"platform":"website","handle":"http://a"},{"platform":"website","handle":"b.c"}]})",
       {"social_links: the website must be an https:// address"}},
      {R"({"social_links":[{"platform":"zwift","handle":"a"},{"platform":"zwift","handle":"a"},
          {"platform":"zwift","handle":"a"},{"platform":"zwift","handle":"a"},{"platform":"zwift","handle":"a"},
          {"platform":"zwift","handle":"a"},{"platform":"zwift","handle":"a"}]})",
       {"social_links: max 6"}},
      // A generated design is checked as it is stored, not as the painters clamp it.
      {R"({"kit":{"v3":{"pattern":"stripes","colors":["#112233","#445566"],"scale":2,"density":1,"seed":9999}}})", {}},
      {R"({"kit":{"v3":{"pattern":"stripes","colors":["#112233","#445566"],"scale":3,"density":-0.5,"seed":12000}}})",
       {"kit.v3.scale: must be between 0.5 and 2", "kit.v3.density: must be between 0 and 1",
        "kit.v3.seed: must be between 0 and 9999"}},
      {R"({"kit":{"v3":{"pattern":"camo","colors":["#112233"],"seed":1e20}}})",
       {"kit.v3.colors: pick 2 to 4 colours", "kit.v3.seed: must be between 0 and 9999"}},
      {R"({"kit":{"v3":{"pattern":"camo","colors":["#111111","#222222","#333333","#444444","#555555"]}}})",
       {"kit.v3.colors: pick 2 to 4 colours"}},
      // A Zwift kit carries no generated design of its own.
      {R"({"kit":{"source":"zwift","zwift_kit_id":"basic-orange","v3":{"pattern":"camo","scale":9}}})", {}},
      {R"({"founded_year":1990})", {}},
      {R"({"founded_year":2026})", {}},
      {R"({"founded_year":1989})", {"founded_year: must be between 1990 and 2026"}},
      {R"({"founded_year":2027})", {"founded_year: must be between 1990 and 2026"}},
  };
  // EXPECT keeps going after a mismatch, so one run shows every failing row, and the printed JSON
  // tells which it is. Lists are compared whole: two sponsors of 41 characters among four must
  // give one length fault, not two, next to the one for the count.
  for (const Broken& b : table) EXPECT_EQ(faultsOf(b.json), b.faults) << b.json.toStdString();
}

// The order of faults does not follow the input: the last document names the year first, yet the
// colour fault leads and the year fault ends the list.
TEST_F(TeamIdentityValidation, PlainLooksPassAndOrderHolds) {
  // A fallback identity must be free of faults, since the opacity checks below build on one and
  // would list its faults too.
  EXPECT_TRUE(TeamIdentity::fallback(QStringLiteral("Harbour Wheelers"), QStringLiteral("HW")).validate().isEmpty());
  // The opacity is taken as given by copyWith; validation holds the range, both bounds allowed.
  const TeamIdentity plain = TeamIdentity::fallback(QStringLiteral("A"));
  // Nothing but the opacity changes, so 0.41 must give this fault and no other.
  EXPECT_EQ(plain.copyWith({.patternOpacity = 0.41}).validate(),
            QStringList{"pattern.opacity: must be between 0.05 and 0.40"});
  EXPECT_TRUE(plain.copyWith({.patternOpacity = 0.05}).validate().isEmpty());
  EXPECT_TRUE(plain.copyWith({.patternOpacity = 0.40}).validate().isEmpty());
  // Faults from several areas come in the fixed order.
  EXPECT_EQ(faultsOf(R"({"founded_year":1900,"colors":{"primary":"x"},"country":"NLD","motto":"a\tb"})"),
            (QStringList{"colors.primary: must be #RRGGBB", "motto: a single line, no control characters",
                         "country: must be a two-letter country code", "founded_year: must be between 1990 and 2026"}));
}

// The callback's answer decides about an id that is not blank: false adds a fault, true leaves the
// list empty.
TEST_F(TeamIdentityValidation, TheZwiftCatalogueDecidesWhenAsked) {
  const TeamIdentity zwift = TeamIdentity::fromJson(obj(R"({"kit":{"source":"zwift","zwift_kit_id":" mystery "}})"),
                                                    QStringLiteral("A"));
  // Written by the callback through the reference capture; it would stay empty if validate() never
  // called it.
  QString asked;
  EXPECT_EQ(zwift.validate([&asked](const QString& id) {
    asked = id;
    return false;
  }),
            QStringList{"kit.zwift_kit_id: unknown Zwift kit"});
  EXPECT_EQ(asked, "mystery");  // trimmed
  EXPECT_TRUE(zwift.validate([](const QString&) { return true; }).isEmpty());
  const TeamIdentity blank =
      TeamIdentity::fromJson(obj(R"({"kit":{"source":"zwift","zwift_kit_id":" "}})"), QStringLiteral("A"));
  // A blank id gives the missing-id fault alone, although this callback refuses everything.
  EXPECT_EQ(blank.validate([](const QString&) { return false; }),
            QStringList{"kit.zwift_kit_id: required for a Zwift kit"});
}

}  // namespace
}  // namespace qor
