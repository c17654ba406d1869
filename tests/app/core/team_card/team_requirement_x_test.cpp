/*
 * Checks that team requirements keep their order through JSON and back, that input which does not
 * fit is dropped without an error, and that keys, labels and icons are as expected.
 */
#include "app/core/team_card/team_requirement_x.h"

#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(TeamRequirementX, ReadsListsKeepingOrderAndDuplicates) {
  using R = TeamRequirement;
  // The capitalised key and the number are skipped and the repeated headset stays, so five entries
  // give three.
  const QJsonArray raw{"headset", "Headset", 3, "timezone_eu", "headset"};
  EXPECT_EQ(TeamRequirementX::fromJsonList(raw), (QList<R>{R::headset, R::timezone_eu, R::headset}));
  // A value that is not an array gives an empty list.
  EXPECT_TRUE(TeamRequirementX::fromJsonList(QJsonValue("headset")).isEmpty());
  EXPECT_TRUE(TeamRequirementX::fromJsonList(QJsonValue()).isEmpty());
  const QList<R> all = allTeamRequirements();
  EXPECT_EQ(TeamRequirementX::fromJsonList(TeamRequirementX::toJsonList(all)), all);
  EXPECT_EQ(TeamRequirementX::dbKey(R::qor_comms), "qor_comms");
  EXPECT_EQ(TeamRequirementX::fromDbKey("qor_comms"), R::qor_comms);
  EXPECT_FALSE(TeamRequirementX::fromDbKey("QOR_COMMS"));
  EXPECT_EQ(TeamRequirementX::label(R::qor_comms), "Discord comms");
  EXPECT_EQ(TeamRequirementX::label(R::min_availability_3), "3+ rides/week");
  EXPECT_TRUE(TeamRequirementX::icon(R::qor_comms).outlined);
  EXPECT_FALSE(TeamRequirementX::icon(R::headset).outlined);
  // Both share one glyph, so the outlined flag is what tells these two icons apart.
  EXPECT_EQ(TeamRequirementX::icon(R::headset).glyph, TeamRequirementX::icon(R::qor_comms).glyph);
}

}  // namespace
}  // namespace qor
