/*
 * Checks how the plain values of a team, a rider or a staff member become the texts on a kit card.
 * Three builders each return a KitCardFacts with a name, a kicker, a line and labelled stats, and
 * the tests compare these with the exact texts. A missing or unusable value leaves its entry out
 * instead of printing a blank. The staff test also joins the facts with a default design, which
 * picks its stats by label.
 */
#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_identity/team_identity.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace qor {
namespace {

using test::obj;

TEST(KitCardFacts, Ordinals) {
  // The last digit picks the suffix unless the number ends in 11, 12 or 13: 21 gives "21st", but
  // 111 gives "111th". Zero takes "th".
  const std::vector<std::pair<int, const char*>> cases{
      {0, "0th"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},       {11, "11th"},  {12, "12th"},
      {13, "13th"},   {21, "21st"},   {22, "22nd"},   {101, "101st"}, {111, "111th"},   {112, "112th"}, {1001, "1001st"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(kitCardOrdinal(n), QString::fromUtf8(text)) << n;
}

// Initials are whole characters as a reader sees them, never half an emoji
// or a letter without its accent.
TEST(KitCardFacts, InitialsAreGraphemes) {
  // Only the first two words count, so "anna de vries" gives "AD" and not "AV". Runs of spaces and
  // tabs make no empty words. A joined emoji, a flag made of two code points and a letter that
  // needs a surrogate pair each count as one character.
  const std::vector<std::pair<QString, QString>> cases{
      {"  anna   de  vries ", "AD"},
      {"x", "X"},
      {"", ""},
      {" \t ", ""},
      {QString::fromUtf8("e\u0301milie zola"), QString::fromUtf8("E\u0301Z")},
      {QString::fromUtf8("\U0001F469\u200D\U0001F680 nova"), QString::fromUtf8("\U0001F469\u200D\U0001F680N")},
      {QString::fromUtf8("\U0001F1F3\U0001F1F1 oranje"), QString::fromUtf8("\U0001F1F3\U0001F1F1O")},
      {QString::fromUtf8("\U0001D49C\U0001D49C bee"), QString::fromUtf8("\U0001D49CB")},
  };
  for (const auto& [name, initials] : cases) EXPECT_EQ(kitCardInitials(name), initials) << name.toStdString();
}

TEST(KitCardFacts, TeamFacts) {
  const TeamIdentity id = TeamIdentity::fromJson(obj(R"({"founded_year":2019})"), "Harbour Flyers", {.tag = " HBF "});
  // The numbers are place 3, 412 points, 7 riders on the roster and division 2, as the expected
  // stats show. The spaces around the tag are trimmed before it enters the line.
  const KitCardFacts f = teamCardFacts(id, 3, 412, 7, 2, KitCardZrlLine{"Open", "EMEA", "B2"});
  EXPECT_EQ(f.name, "Harbour Flyers");
  EXPECT_EQ(f.kicker, "Division 2 · 3rd");
  EXPECT_EQ(f.line, "HBF · founded 2019 · Open league");
  EXPECT_EQ(f.stats, (KitCardFactList{{"Division", "D2"}, {"Roster", "7/10"}, {"ZRL", "B2"}, {"Points", "412"},
                                      {"Region", "EMEA"}, {"Founded", "2019"}, {"Place", "3rd"}, {"League", "Open"}}));
  EXPECT_TRUE(f.statLabels.isEmpty() && f.season.isEmpty() && f.attributes.isEmpty());
  EXPECT_FALSE(f.number || f.initials || f.nation || f.contact);

  // No tier: no kicker, though the place still stands among the stats; a
  // ZRL line without a division gives no ZRL stat.
  const KitCardFacts bare = teamCardFacts(TeamIdentity::fallback("Solo"), 5, std::nullopt, std::nullopt,
                                          std::nullopt, KitCardZrlLine{});
  EXPECT_FALSE(bare.kicker);
  EXPECT_EQ(bare.line, "");
  // Values passed as nullopt drop their stats, so the place is the only entry left.
  EXPECT_EQ(bare.stats, (KitCardFactList{{"Place", "5th"}}));
}

TEST(KitCardFacts, RiderFacts) {
  KitCardRiderInputs in;
  in.category = "A";
  in.location = "Denmark";
  in.specialty = "climber";
  in.stats.attributes = {{"SPR", 71}, {"CLM", 84}, {"TT", 84}, {"DSC", 40}};
  in.stats.stageWins = 2;
  in.stats.gcPosition = 12;
  in.stats.age = 27;
  // Both ratings are rounded to whole numbers: 1234.5678 becomes "1235", and the half in 611.5
  // goes up to "612".
  in.velo = 1234.5678;
  in.zrs = 611.5;
  const KitCardFacts f = riderCardFacts("Mette Holm", 14, "Captain", in);
  EXPECT_EQ(f.kicker, "Captain");
  EXPECT_EQ(f.line, "Climber · Captain");
  EXPECT_EQ(f.number, 14);
  EXPECT_EQ(f.initials, "MH");
  EXPECT_EQ(f.nation, "DK");
  // vELO is shown whole, rounded half away from zero.
  EXPECT_EQ(f.stats, (KitCardFactList{{"Cat", "A"}, {"vELO", "1235"}, {"Best", "84"}, {"Wins", "2"},
                                      {"ZRS", "612"}, {"GC", "12th"}, {"Age", "27"}}));
  // A tie for the best goes to the earlier code in SPR, CLM, TT, ...
  EXPECT_EQ(f.statLabels, (KitCardFactList{{"Best", "CLM"}}));
  EXPECT_EQ(f.season, (KitCardFactList{{"Wins", "2"}, {"GC", "12th"}, {"ZRS", "612"}}));
  EXPECT_EQ(f.attributes, (QList<std::pair<QString, int>>{{"SPR", 71}, {"CLM", 84}, {"TT", 84}, {"DSC", 40}}));

  // The role "Rider" adds neither a kicker nor a part of the line. The unknown location and
  // specialty are dropped too, which leaves the line empty.
  const KitCardFacts plain = riderCardFacts("Jo", std::nullopt, "Rider",
                                            {.location = "Atlantis", .specialty = "wizard", .velo = -0.4});
  EXPECT_FALSE(plain.kicker);
  EXPECT_EQ(plain.line, "");
  EXPECT_FALSE(plain.nation);
  EXPECT_TRUE(plain.statLabels.isEmpty());
  EXPECT_EQ(plain.stats, (KitCardFactList{{"vELO", "0"}}));  // never "-0"

  // A vELO that cannot be a number on a card is left off.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300})
    EXPECT_FALSE(kitCardFactOf(riderCardFacts("Jo", 1, "rider", {.velo = bad}).stats, "vELO"));
  // The role is compared without regard to case, so "RIDER" stays out of the line just as "Rider"
  // does.
  EXPECT_EQ(riderCardFacts("Jo", 1, "RIDER", {.specialty = "sprinter"}).line, "Sprinter");
}

TEST(KitCardFacts, StaffFactsAndTheDefaultStaffDesign) {
  const TeamIdentity id = TeamIdentity::fallback("Harbour Flyers");
  const KitCardFacts f = staffCardFacts(id, "Ida Berg", 3, 90, 8, "DS", 1, std::nullopt);
  EXPECT_EQ(f.kicker, "DS");
  EXPECT_EQ(f.line, "Harbour Flyers");
  EXPECT_EQ(f.initials, "IB");
  EXPECT_EQ(f.contact, "Message in Qorvane Dizuro");
  EXPECT_EQ(f.stats, (KitCardFactList{{"Riders", "8"}, {"Division", "D1"}, {"Points", "90"}, {"Place", "3rd"}}));
  // Since is never filled: the default staff card shows Riders and Division.
  QStringList shown;
  // The design asks for stats by label, and a lookup without a match yields nothing, so a label
  // that has no fact is skipped.
  for (const QString& label : KitCardSettings().designFor(KitCardVariant::staff).stats)
    if (kitCardFactOf(f.stats, label)) shown << label;
  EXPECT_EQ(shown, (QStringList{"Riders", "Division"}));
}

}  // namespace
}  // namespace qor
