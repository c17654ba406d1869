/*
 * Checks how a team's look is read from a database row and how its short mark is derived. The row
 * tests parse a JSON literal, hand it to fromRow and compare single fields, which pins the order
 * of sources: the row's own columns first, then the nested design object, then built-in defaults.
 * The mark is tested from a table, on identities filled in by hand, so those cases do not depend
 * on fromRow.
 */
#include "app/core/models/team_identity.h"
#include "app/core/utils/record_format_error.h"

#include "tests/app/core/models/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

TEST(TeamIdentityBasics, RowValuesWinOverTheIdentityJson) {
  const TeamIdentity id = TeamIdentity::fromRow(obj(R"({"name":"Alpha","tag":"ALP","founded_year":2021,
      "card_design":{"tag":"OLD","founded_year":2019,"logo_url":"https://x/logo.png","colors":{"primary":"#112233","accent":"#ABCDEF"}}})"));
  EXPECT_EQ(id.name, "Alpha");
  EXPECT_EQ(id.tag, "ALP");
  EXPECT_EQ(id.foundedYear, 2021);
  EXPECT_EQ(id.logoUrl, "https://x/logo.png");  // the row had none
  EXPECT_EQ(id.primaryHex, "#112233");
  EXPECT_EQ(id.accentHex, "#ABCDEF");
  EXPECT_FALSE(id.secondaryHex);
}

TEST(TeamIdentityBasics, NullRowValuesFallBackToTheJson) {
  const TeamIdentity id =
      TeamIdentity::fromRow(obj(R"({"name":"A","founded_year":null,"card_design":{"founded_year":2019}})"));
  EXPECT_EQ(id.foundedYear, 2019);
}

// The design here is a JSON string that merely contains JSON text. It is not parsed a second time,
// so json stays empty and the default colour and slot apply.
TEST(TeamIdentityBasics, ADesignThatIsNoObjectGivesTheDefaultLook) {
  const TeamIdentity id = TeamIdentity::fromRow(obj(R"({"card_design":"{\"colors\":{}}"})"));
  EXPECT_TRUE(id.json.isEmpty());
  EXPECT_EQ(id.name, "");
  EXPECT_EQ(id.primaryHex, "#0D1117");
  EXPECT_EQ(id.kitBodySlot, PaletteSlot::primary);
}

// The flat keys count only where the nested colors object has no value: with both present, #0A0A0A
// wins over #010101.
TEST(TeamIdentityBasics, VersionOneColourKeysAreFallbacks) {
  const TeamIdentity legacy =
      TeamIdentity::fromRow(obj(R"({"card_design":{"primary_hex":"#010101","secondary_hex":"#020202"}})"));
  EXPECT_EQ(legacy.primaryHex, "#010101");
  EXPECT_EQ(legacy.secondaryHex, "#020202");
  const TeamIdentity both =
      TeamIdentity::fromRow(obj(R"({"card_design":{"primary_hex":"#010101","colors":{"primary":"#0A0A0A"}}})"));
  EXPECT_EQ(both.primaryHex, "#0A0A0A");
}

// An unknown slot name and a kit that is plain text both end at primary without throwing.
TEST(TeamIdentityBasics, KitBodySlotComesFromTheKitZones) {
  EXPECT_EQ(TeamIdentity::fromRow(obj(R"({"card_design":{"kit":{"zones":{"body":"tertiary"}}}})")).kitBodySlot,
            PaletteSlot::tertiary);
  EXPECT_EQ(TeamIdentity::fromRow(obj(R"({"card_design":{"kit":{"zones":{"body":"plaid"}}}})")).kitBodySlot,
            PaletteSlot::primary);
  EXPECT_EQ(TeamIdentity::fromRow(obj(R"({"card_design":{"kit":"solid"}})")).kitBodySlot, PaletteSlot::primary);
}

// A scalar of the wrong type throws, unlike a design or kit that is no object, which is ignored.
// The row text is added to the message to tell the cases apart.
TEST(TeamIdentityBasics, WrongTypesFail) {
  for (const char* row : {R"({"name":5})", R"({"tag":1})", R"({"founded_year":"2020"})",
                          R"({"card_design":{"colors":{"primary":1}}})", R"({"card_design":{"logo_url":false}})"})
    EXPECT_THROW(TeamIdentity::fromRow(obj(row)), RecordFormatError) << row;
}

struct MonogramCase {
  const char* tag;  // nullptr: none
  const char* name;
  const char* expected;
};

class MonogramTest : public ::testing::TestWithParam<MonogramCase> {};

TEST_P(MonogramTest, ShortMark) {
  TeamIdentity id;
  if (GetParam().tag) id.tag = QString::fromUtf8(GetParam().tag);
  id.name = QString::fromUtf8(GetParam().name);
  EXPECT_EQ(id.monogram(), QString::fromUtf8(GetParam().expected));
}

// The tag is trimmed, upper-cased and cut to three letters. A blank tag counts as none, and the
// name takes over: several words give the initials of the first three (red fox cycling gives RFC),
// a single word gives its first letters, and a blank name gives a question mark.
INSTANTIATE_TEST_SUITE_P(Table, MonogramTest,
                         ::testing::Values(MonogramCase{" ab ", "Whatever", "AB"}, MonogramCase{"abcd", "x", "ABC"},
                                           MonogramCase{nullptr, "red fox cycling club", "RFC"},
                                           MonogramCase{"  ", "Velocity", "VEL"}, MonogramCase{nullptr, "ox", "OX"},
                                           MonogramCase{nullptr, "  ", "?"}));

}  // namespace
}  // namespace qor
