/*
 * Checks the value type that holds a team's kit card choices, from lenient reading of JSON through
 * editing to the patch that is saved. Settings behave as immutable values: the with... methods and
 * toggleStat return a changed copy, and an entry that is absent equals one that spells out the
 * default. Reading repairs bad input, while validate reports what code can still build by hand.
 * Saving merges the settings into the stored object, so keys unknown to this code survive.
 */
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_identity/team_identity.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

// The failed expectation does not stop the test, so value_or supplies defaults where reading an
// empty optional would be undefined.
KitCardSettings read(const char* json) {
  auto s = KitCardSettings::fromJson(QJsonValue(obj(json)));
  EXPECT_TRUE(s.has_value()) << json;
  return s.value_or(KitCardSettings());
}

TEST(KitCardSettings, NoObjectGivesNoSettingsAndAnEmptyObjectTheDefaults) {
  // The string "{}" is JSON text and not an object, so it is refused like the number. The value is
  // wrapped in an array for the message because a QJsonDocument holds only an array or an object.
  for (const QJsonValue& v : {QJsonValue(), QJsonValue(3), QJsonValue(QStringLiteral("{}")), QJsonValue(QJsonArray())})
    EXPECT_FALSE(KitCardSettings::fromJson(v)) << QJsonDocument(QJsonArray{v}).toJson().toStdString();
  const KitCardSettings s = read("{}");
  EXPECT_TRUE(s.isDefault());
  EXPECT_EQ(s.presetOf(KitCardVariant::team), KitCardPreset::band);
  EXPECT_EQ(s.presetOf(KitCardVariant::rider), KitCardPreset::trading);
  EXPECT_EQ(s.presetOf(KitCardVariant::staff), KitCardPreset::sash);
  EXPECT_EQ(s.finishOf(KitCardVariant::team), KitCardFinish::foil);
  EXPECT_EQ(s.finishOf(KitCardVariant::rider), KitCardFinish::holo);
  EXPECT_EQ(s.finishOf(KitCardVariant::staff), KitCardFinish::matte);
  EXPECT_EQ(s.statsOf(KitCardVariant::rider), (QStringList{"cat", "velo", "best", "wins"}));
  EXPECT_EQ(s.crop(), KitCardCrop::chest);
  EXPECT_EQ(s.back(), KitCardBack(true, true, true, true));
}

// Every key that is missing, misspelt or of another type reads as its fallback.
TEST(KitCardSettings, ReadsLeniently) {
  struct Case {
    const char* json;
    std::function<bool(const KitCardSettings&)> holds;
  };
  // The wire names are matched exactly, case included. The long stats_rider list loses the second
  // "cat", then "division", which is no rider stat, and the number 7; what remains is cut at four,
  // so "zrs" falls off. An empty array is a valid choice of no stats and stays empty, whereas a
  // value that is not an array brings back the default list. Inside "back" a bad entry falls back
  // on its own and leaves its neighbours as read.
  const std::vector<Case> cases{
      {R"({"preset_team":"full_kit"})", [](auto& s) { return s.presetOf(KitCardVariant::team) == KitCardPreset::fullKit; }},
      {R"({"preset_team":"fullKit"})", [](auto& s) { return s.presetOf(KitCardVariant::team) == KitCardPreset::band; }},
      {R"({"preset_team":"Full kit"})", [](auto& s) { return s.presetOf(KitCardVariant::team) == KitCardPreset::band; }},
      {R"({"preset_rider":7})", [](auto& s) { return s.presetOf(KitCardVariant::rider) == KitCardPreset::trading; }},
      {R"({"finish_staff":"HOLO"})", [](auto& s) { return s.finishOf(KitCardVariant::staff) == KitCardFinish::matte; }},
      {R"({"finish_staff":"holo"})", [](auto& s) { return s.finishOf(KitCardVariant::staff) == KitCardFinish::holo; }},
      {R"({"crop":"hem"})", [](auto& s) { return s.crop() == KitCardCrop::hem; }},
      {R"({"crop":["hem"]})", [](auto& s) { return s.crop() == KitCardCrop::chest; }},
      {R"({"stats_rider":["cat","cat","division",7,"velo","best","wins","zrs"]})",
       [](auto& s) { return s.statsOf(KitCardVariant::rider) == QStringList{"cat", "velo", "best", "wins"}; }},
      {R"({"stats_staff":[]})", [](auto& s) { return s.statsOf(KitCardVariant::staff).isEmpty() && s.validate().isEmpty(); }},
      {R"({"stats_team":"division"})",
       [](auto& s) { return s.statsOf(KitCardVariant::team) == QStringList{"division", "roster", "zrl"}; }},
      {R"({"back":{"qr":false,"motto":"no"}})", [](auto& s) { return s.back() == KitCardBack(false, true, true, true); }},
      {R"({"back":[false]})", [](auto& s) { return s.back() == KitCardBack(); }},
      {R"({"future_key":{"a":1},"preset_staff":"band"})",
       [](auto& s) { return s.presetOf(KitCardVariant::staff) == KitCardPreset::band; }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.holds(read(c.json))) << c.json;
}

TEST(KitCardSettings, StaffWithoutStatsHasAnEmptyFront) {
  const KitCardDesign d = read(R"({"stats_staff":[]})").designFor(KitCardVariant::staff);
  EXPECT_TRUE(d.stats.isEmpty());
  // The settings store keys such as "velo", and designFor turns them into the printed labels, here
  // "vELO", by which facts are looked up.
  EXPECT_EQ(KitCardSettings().designFor(KitCardVariant::rider).stats, (QStringList{"Cat", "vELO", "Best", "Wins"}));
}

TEST(KitCardSettings, ToggleStatAddsRemovesAndStopsAtFour) {
  const KitCardSettings s;
  EXPECT_EQ(s.toggleStat(KitCardVariant::rider, "zrs"), s);  // four already
  // Removing a stat keeps the order of the others, and a stat that is added goes to the end, not
  // to its former place.
  const KitCardSettings fewer = s.toggleStat(KitCardVariant::rider, "velo");
  EXPECT_EQ(fewer.statsOf(KitCardVariant::rider), (QStringList{"cat", "best", "wins"}));
  EXPECT_EQ(fewer.toggleStat(KitCardVariant::rider, "zrs").statsOf(KitCardVariant::rider),
            (QStringList{"cat", "best", "wins", "zrs"}));
  EXPECT_FALSE(fewer.isDefault());
}

TEST(KitCardSettings, ValidateReportsWhatOnlyHandBuiltValuesCanHold) {
  // withStats stores the list as given. The team list has five entries and an unknown one, so it
  // earns two messages, the limit first. "cat" exists as a rider stat but is unknown for staff.
  const KitCardSettings s = KitCardSettings()
                                .withStats(KitCardVariant::team, {"division", "roster", "zrl", "points", "nope"})
                                .withStats(KitCardVariant::staff, {"cat"});
  EXPECT_EQ(s.validate(), (QStringList{"kit_card.stats_team: max 4", "kit_card.stats_team: unknown value nope",
                                       "kit_card.stats_staff: unknown value cat"}));
}

// Any change away from the defaults is seen by equality, hashing and
// isDefault, and survives the way through JSON.
TEST(KitCardSettings, ChangesRoundTripAndCompareAsValues) {
  const KitCardSettings base;
  const std::vector<KitCardSettings> changed{
      base.withPreset(KitCardVariant::staff, KitCardPreset::fullKit),
      base.withFinish(KitCardVariant::team, KitCardFinish::holo),
      base.withCrop(KitCardCrop::shoulders),
      base.withBack(base.back().copyWith({.motto = false})),
      base.toggleStat(KitCardVariant::team, "zrl"),
      base.withPreset(KitCardVariant::rider, KitCardPreset::sash).withCrop(KitCardCrop::hem).withBack(
          KitCardBack(false, false, true, false)),
  };
  // Six changed values and the base must give seven different hashes, so a field left out of qHash
  // would shrink the set.
  QSet<size_t> hashes{qHash(base)};
  for (const KitCardSettings& s : changed) {
    EXPECT_FALSE(s.isDefault());
    EXPECT_NE(s, base);
    EXPECT_EQ(read(QJsonDocument(s.toJson()).toJson().constData()), s);
    hashes.insert(qHash(s));
  }
  EXPECT_EQ(hashes.size(), qsizetype(changed.size() + 1));
  // Explicit defaults behave exactly as missing entries.
  const KitCardSettings explicitDefaults = base.withPreset(KitCardVariant::team, KitCardPreset::band);
  EXPECT_EQ(explicitDefaults, base);
  EXPECT_EQ(qHash(explicitDefaults), qHash(base));
  EXPECT_EQ(explicitDefaults.toJson(), base.toJson());
  // The defaults are written out in full: three presets, three finishes, three stat lists, the
  // crop and the back make 11 keys.
  EXPECT_EQ(base.toJson().size(), 11);
  EXPECT_EQ(base.toJson().value("preset_team"), "band");
  EXPECT_EQ(base.toJson().value("back").toObject().size(), 4);
}

// A save writes the designer's keys over the stored object: keys it does
// not know stay, in the object and inside "back".
TEST(KitCardSettings, SavingMergesIntoTheStoredObject) {
  // The stored object holds two keys the settings do not model, "glow" and the nested "stamp". The
  // merge has to go into "back" as well, since replacing that object whole would lose "stamp".
  // Entries absent from the store, such as "motto", are filled in from the settings.
  const TeamIdentity id = TeamIdentity::fromJson(
      obj(R"({"kit_card":{"preset_team":"sash","glow":"on","back":{"qr":true,"stamp":false}}})"), "Harbour Flyers");
  const KitCardSettings s = KitCardSettings::ofIdentity(id).withFinish(KitCardVariant::team, KitCardFinish::matte);
  EXPECT_EQ(s.presetOf(KitCardVariant::team), KitCardPreset::sash);
  const QJsonObject patch = kitCardPatch(id, s);
  ASSERT_EQ(patch.keys(), QStringList{"kit_card"});
  const QJsonObject stored = patch.value("kit_card").toObject();
  EXPECT_EQ(stored.value("glow"), "on");
  EXPECT_EQ(stored.value("finish_team"), "matte");
  EXPECT_EQ(stored.value("preset_team"), "sash");
  EXPECT_EQ(stored.value("back").toObject().value("stamp"), false);
  EXPECT_EQ(stored.value("back").toObject().value("motto"), true);
  // The foreign keys play no part in equality: the merged object reads back as the same settings.
  EXPECT_EQ(KitCardSettings::fromJson(stored), s);
  // A team without stored settings gets exactly the settings' object.
  EXPECT_EQ(kitCardPatch(TeamIdentity::fallback("Plain"), s).value("kit_card").toObject(), s.toJson());
}

TEST(KitCardEnums, LabelsWireNamesAndShapes) {
  // The wire name is what gets stored, so "full_kit" must stay as it is for saved cards to be
  // read. The C++ spelling "fullKit" is no wire name and gives an empty result.
  EXPECT_EQ(wireName(KitCardPreset::fullKit), "full_kit");
  EXPECT_EQ(kitCardPresetFromWire("full_kit"), KitCardPreset::fullKit);
  EXPECT_FALSE(kitCardPresetFromWire("fullKit"));
  EXPECT_EQ(label(KitCardVariant::rider), "Rider card");
  EXPECT_EQ(description(KitCardFinish::foil), "Metal name + rim");
  EXPECT_FALSE(landscape(KitCardPreset::trading));
  EXPECT_TRUE(landscape(KitCardPreset::fullKit));
  EXPECT_EQ(centreY(KitCardCrop::hem), 196.0);
  EXPECT_EQ(label(KitCardDesignerTab::back), "Back");
}

}  // namespace
}  // namespace qor
