// The squad power bars: what they read of a squad power profile, their
// scale, the marker's limits and the texts beside and under them.
#include "app/features/team_stats/models/power_bars.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

PowerProfile profileOf(const char* json) {
  return PowerProfile::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

TEST(PowerBars, ReadsTheDurationsAndScalesAgainstTheLargestValueOrOne) {
  const PowerBars bars = PowerBars::of(profileOf(R"({"division_sample":"12","durations":[
      {"label":"5s","ours":"11.8","division":12.4}, 7,
      {"label":"20min","ours":3.4,"division":"n/a"},
      {"ours":null,"division":3.9}]})"));
  ASSERT_EQ(bars.lines.size(), 3);
  EXPECT_EQ(bars.divisionSample, 12);
  EXPECT_DOUBLE_EQ(bars.scale, 12.4);
  EXPECT_EQ(bars.lines[0].label, QStringLiteral("5s"));
  EXPECT_TRUE(bars.lines[0].belowDivision());
  EXPECT_FALSE(bars.lines[1].division.has_value());  // a text that is no number
  EXPECT_FALSE(bars.lines[1].belowDivision());
  EXPECT_EQ(bars.lines[2].label, QString());
  EXPECT_EQ(bars.lines[2].valueText(), QStringLiteral("—"));
  EXPECT_EQ(bars.lines[1].valueText(), QStringLiteral("3.4 w/kg"));
  EXPECT_TRUE(bars.hasDivision());
  EXPECT_EQ(bars.footnote(), QStringLiteral("Line = median of 12 riders in squads of the same league and category "
                                            "who share data · bars = our median"));

  // Values all below 1.0 are drawn against 1.0; equal to the division is not below it.
  const PowerBars small = PowerBars::of(profileOf(R"({"durations":[{"label":"1h","ours":0.5,"division":0.5}]})"));
  EXPECT_DOUBLE_EQ(small.scale, 1.0);
  EXPECT_FALSE(small.lines[0].belowDivision());
  EXPECT_DOUBLE_EQ(small.barWidth(0.5, 200), 100);

  // Nothing readable: no lines, no sample, the footnote says why.
  for (const PowerProfile& empty : {PowerProfile{}, profileOf(R"({"durations":{"a":1},"division_sample":"x"})")}) {
    const PowerBars none = PowerBars::of(empty);
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_EQ(none.divisionSample, 0);
    EXPECT_FALSE(none.hasDivision());
    EXPECT_EQ(none.footnote(),
              QStringLiteral("No division comparison yet: it needs 5 riders in the same league and category who share data."));
  }
}

TEST(PowerBars, TheMarkerStaysOnTheTrack) {
  const PowerBars bars = PowerBars::of(profileOf(R"({"durations":[{"ours":4.0,"division":5.0}]})"));
  EXPECT_DOUBLE_EQ(bars.markerLeft(5.0, 200), 198);   // at the scale: ends at the right edge, not past it
  EXPECT_DOUBLE_EQ(bars.markerLeft(2.5, 200), 99);
  EXPECT_DOUBLE_EQ(bars.markerLeft(0.0, 200), 0);     // never left of the track
  EXPECT_DOUBLE_EQ(bars.markerLeft(3.0, 1), 0);       // a track narrower than the marker
  EXPECT_DOUBLE_EQ(bars.barWidth(4.0, 200), 160);
}

}  // namespace
}  // namespace qor
