// The live views' shared rules: colours by energy, zone and group, the race
// clock, the number and label styles, alert severities, and the directeur
// sportif's radio tone.
#include "app/features/ds_live/views/live_style.h"
#include "app/core/theme/qor_colors.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using std::chrono::seconds;

// Checks the live views' colour, text, clock and radio tone rules as tables of input and expected
// result. The fixture makes one palette active for the whole process before each of its tests and
// puts the dark one back afterwards, so no test leaks its palette into the next. Expected colours
// are looked up inside the test bodies, after that switch, and so belong to the palette under
// test. The clock and tone tests at the end need no palette and run once.
class LiveStyleTest : public ::testing::TestWithParam<const QorPalette*> {
 protected:
  void SetUp() override { QorColors::activate(*GetParam()); }
  void TearDown() override { QorColors::activate(QorPalette::dark()); }
};

TEST_P(LiveStyleTest, EnergyTurnsWarningAtFifteenAndSuccessAtThirtyPercent) {
  // Each limit belongs to the higher band: 0.149 is still an error while 0.15 is a warning, and
  // 0.299 is a warning while 0.30 is a success.
  const struct {
    double fraction;
    QColor want;
  } cases[] = {
      {0.0, QorColors::error()},     {0.149, QorColors::error()},  {0.15, QorColors::warning()},
      {0.299, QorColors::warning()}, {0.30, QorColors::success()}, {1.0, QorColors::success()},
  };
  for (const auto& c : cases) EXPECT_EQ(LiveStyle::energy(c.fraction), c.want) << c.fraction;
}

TEST_P(LiveStyleTest, ZonesOneToFourHaveTheirColoursAndAnythingElseIsAnError) {
  // Zone 5 shares the error colour with numbers that are no zone at all, such as 0, -1 and 17.
  const struct {
    int zone;
    QColor want;
  } cases[] = {
      {1, QorColors::textMuted()}, {2, QorColors::info()},  {3, QorColors::success()}, {4, QorColors::warning()},
      {5, QorColors::error()},     {0, QorColors::error()}, {-1, QorColors::error()},  {17, QorColors::error()},
  };
  for (const auto& c : cases) EXPECT_EQ(LiveStyle::zone(c.zone), c.want) << c.zone;
}

TEST_P(LiveStyleTest, SeverityColoursComeFromTheActivePalette) {
  EXPECT_EQ(LiveStyle::severity(LiveSeverity::critical), QorColors::error());
  EXPECT_EQ(LiveStyle::severity(LiveSeverity::warning), QorColors::warning());
  EXPECT_EQ(LiveStyle::severity(LiveSeverity::info), QorColors::accent());
  EXPECT_EQ(LiveStyle::severity(LiveSeverity::data), QorColors::textMuted());
}

TEST_P(LiveStyleTest, GroupColourFollowsTheIdPrefix) {
  // Only the start of the id counts, so a trailing number changes nothing: FRONT and FRONT2 match.
  // GROUP3 shows that sharing "GR" with GRUPPETTO is not enough. A missing id, an empty one and an
  // unknown one all get the secondary text colour.
  const struct {
    std::optional<QString> id;
    QColor want;
  } cases[] = {
      {"FRONT", QorColors::primary()},
      {"FRONT2", QorColors::primary()},
      {"CHASE1", QorColors::warning()},
      {"CHASE", QorColors::warning()},
      {"DROPPED2", QorColors::error()},
      {"GRUPPETTO1", QorColors::textMuted()},
      {"PELOTON", QorColors::textSecondary()},
      {"GROUP3", QorColors::textSecondary()},
      {std::nullopt, QorColors::textSecondary()},
      {"", QorColors::textSecondary()},
      // A prefix test on the id, case as the engine writes it.
      {"front", QorColors::textSecondary()},
      {"XFRONT", QorColors::textSecondary()},
  };
  for (const auto& c : cases) EXPECT_EQ(LiveStyle::group(c.id), c.want) << c.id.value_or("(none)").toStdString();
}

TEST_P(LiveStyleTest, RadioToneColours) {
  EXPECT_EQ(dsRadioColor(DsRadioTone::red), QorColors::error());
  EXPECT_EQ(dsRadioColor(DsRadioTone::onAir), QorColors::success());
  EXPECT_EQ(dsRadioColor(DsRadioTone::standby), QorColors::textSecondary());
  // Standby and none share a colour, so a view can't tell them apart by colour alone.
  EXPECT_EQ(dsRadioColor(DsRadioTone::none), QorColors::textSecondary());
}

TEST_P(LiveStyleTest, NumbersAreBoldPrimaryAndLabelsMutedSpacedCaptions) {
  const QorTextStyle n = LiveStyle::number(18);
  EXPECT_EQ(n.font.pixelSize(), 18);
  EXPECT_EQ(n.font.weight(), QFont::Bold);
  EXPECT_EQ(n.color, QorColors::textPrimary());
  EXPECT_EQ(n.lineHeight, 1.05);
  // The optional arguments are colour, line height and weight, in that order; weight 800 is Qt's
  // ExtraBold.
  const QorTextStyle custom = LiveStyle::number(12, QorColors::error(), 1.0, 800);
  EXPECT_EQ(custom.color, QorColors::error());
  EXPECT_EQ(custom.lineHeight, 1.0);
  EXPECT_EQ(custom.font.weight(), QFont::ExtraBold);

  const QorTextStyle l = LiveStyle::label();
  const QorTextStyle caption = QorType::captionStyle();
  // Compared with the caption style instead of a fixed size, so labels must follow if captions are
  // resized.
  EXPECT_EQ(l.font.pixelSize(), caption.font.pixelSize());
  EXPECT_EQ(l.font.weight(), QFont::Bold);
  // Letter spacing is a floating-point value that the font may store rounded, hence the tolerance.
  EXPECT_NEAR(l.font.letterSpacing(), 0.8, 0.01);
  EXPECT_EQ(l.color, QorColors::textMuted());
  EXPECT_EQ(LiveStyle::label(QorColors::warning()).color, QorColors::warning());
}

INSTANTIATE_TEST_SUITE_P(Palettes, LiveStyleTest, ::testing::Values(&QorPalette::dark(), &QorPalette::light()),
                         [](const auto& info) { return info.param == &QorPalette::dark() ? "Dark" : "Light"; });

TEST(LiveStyleClock, MinutesUnderAnHourAndHoursWithoutALeadingZeroAfter) {
  // The hour appears only from 3600 seconds on: 3599 gives 59:59. 3723 is 3600 + 120 + 3 and gives
  // 1:02:03, with minutes padded but not the hour. A negative time shows as 00:00.
  const struct {
    seconds d;
    const char* want;
  } cases[] = {
      {seconds(0), "00:00"},      {seconds(5), "00:05"},      {seconds(59 * 60 + 59), "59:59"},
      {seconds(3600), "1:00:00"}, {seconds(3723), "1:02:03"}, {seconds(36000 + 61), "10:01:01"},
      {seconds(-5), "00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(LiveStyle::clock(c.d), c.want) << c.d.count();
}

TEST(DsRadioToneTest, EveryReasonHasItsTone) {
  // Four reasons, muted, deafened, one-to-one and off the radio, share the red tone. Unknown maps
  // to none instead, so a missing status doesn't look like an alarm.
  const struct {
    DsRadioReason reason;
    DsRadioTone want;
  } cases[] = {
      {DsRadioReason::unknown, DsRadioTone::none}, {DsRadioReason::onRadio, DsRadioTone::standby},
      {DsRadioReason::onAir, DsRadioTone::onAir},  {DsRadioReason::muted, DsRadioTone::red},
      {DsRadioReason::deafened, DsRadioTone::red}, {DsRadioReason::oneToOne, DsRadioTone::red},
      {DsRadioReason::offRadio, DsRadioTone::red},
  };
  for (const auto& c : cases) {
    DsRadioStatus status;
    status.reason = c.reason;
    EXPECT_EQ(dsRadioToneOf(status), c.want) << int(c.reason);
  }
  EXPECT_EQ(dsRadioToneOf(DsRadioStatus::unknownStatus()), DsRadioTone::none);
  // The text form carries the type name before the value, so code that compares these strings
  // needs both parts.
  EXPECT_EQ(toString(DsRadioTone::onAir), "DsRadioTone.onAir");
  EXPECT_EQ(toString(DsRadioTone::standby), "DsRadioTone.standby");
}

}  // namespace
}  // namespace qor
