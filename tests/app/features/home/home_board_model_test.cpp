/*
 * Checks how the home board is read from JSON, how its counts turn into sentences and how a moment
 * is worded relative to now. It also covers route id encoding and the condition values of the
 * profile. The wording of times depends on local calendar days, so one fixture switches the
 * process time zone through TZ and restores it afterwards.
 */
#include "app/core/utils/record_format_error.h"
#include "app/features/home/models/home_board_model.h"
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/models/home_profile_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace qor {
namespace {

// Malformed text or a top level that is no object gives an empty object, so a typo in a literal
// shows up as missing fields, not as a parse error.
QJsonValue parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(HomeBoardModel, ReadsCountsLenientlyAndDropsStagesWithoutTextIds) {
  // A bad part costs only itself: the line-up goes because its stage id is the number 7, while the
  // next stage stays. Of the three watchlist entries only r1 is an object with an id, so one rider
  // is left although count says 2.
  const HomeBoardModel board = HomeBoardModel::fromJson(parse(R"({
    "team_id": "t1", "staff": true, "offers_waiting": "3", "expiring": 2.9, "treasury": "x",
    "sponsors_ending": 1e20,
    "lineup": {"stage_id": 7, "stage_number": 4},
    "next_stage": {"stage_id": "s5", "stage_number": 5.7, "race_date": "2026-03-25T19:00:00Z"},
    "watchlist": {"riders": [{"rider_id": "r1"}, {"name": "no id"}, 3], "count": 2},
    "division": {"division_id": "d1", "teams": "12", "tier": 1},
    "mine": {"availability": {"stage_id": "s5"}, "renewals": 1}
  })"));
  EXPECT_EQ(board.teamId, QStringLiteral("t1"));
  EXPECT_TRUE(board.staff);
  EXPECT_EQ(board.offersWaiting, 3);
  EXPECT_EQ(board.expiring, 2);               // cut, not rounded
  EXPECT_EQ(board.treasury, std::nullopt);    // not a number
  EXPECT_EQ(board.sponsorsEnding, std::nullopt);  // beyond any integer: nothing, never undefined
  EXPECT_FALSE(board.lineup.has_value());     // a numeric stage id
  ASSERT_TRUE(board.nextStage.has_value());
  EXPECT_EQ(board.nextStage->number, 5);
  EXPECT_EQ(board.nextStage->label(), QStringLiteral("Stage 5"));
  ASSERT_TRUE(board.watchlist.has_value());
  ASSERT_EQ(board.watchlist->riders.size(), 1);
  // The entry r1 carries no name, so the fallback word is used.
  EXPECT_EQ(board.watchlist->riders[0].name, QStringLiteral("Rider"));
  EXPECT_EQ(board.division->teams, 12);
  EXPECT_EQ(board.mine.offers, 0);  // absent: 0
  EXPECT_EQ(board.mine.renewals, 1);
  ASSERT_TRUE(board.mine.availability.has_value());
  // This stage has an id but no number, so the label can't be "Stage N".
  EXPECT_EQ(board.mine.availability->label(), QStringLiteral("Next stage"));
}

TEST(HomeBoardModel, NotAnObjectIsEmptyAndAWrongTeamIdFailsTheRead) {
  const HomeBoardModel empty = HomeBoardModel::fromJson(QJsonArray{1, 2});
  EXPECT_FALSE(empty.teamId.has_value());
  EXPECT_FALSE(empty.staff);
  EXPECT_EQ(empty.mine.offers, 0);
  // A stage id of the wrong type only drops its stage, but a team id of the wrong type throws. An
  // explicit null counts as absent and passes.
  EXPECT_THROW(HomeBoardModel::fromJson(parse(R"({"team_id": 12})")), RecordFormatError);
  EXPECT_NO_THROW(HomeBoardModel::fromJson(parse(R"({"team_id": null})")));
}

TEST(HomeBoardTexts, LinesFollowTheirCounts) {
  EXPECT_EQ(treasuryLine(0), std::nullopt);
  EXPECT_EQ(treasuryLine(std::nullopt), std::nullopt);
  ASSERT_TRUE(treasuryLine(-1250).has_value());
  // Only the prefix is compared, so the format of the amount can change without breaking this
  // test.
  EXPECT_TRUE(treasuryLine(-1250)->startsWith(QStringLiteral("Treasury below zero: ")));
  EXPECT_EQ(expiringLine(1), QStringLiteral("1 contract ends this season"));
  EXPECT_EQ(expiringLine(2), QStringLiteral("2 contracts end this season"));
  EXPECT_EQ(expiringLine(0), std::nullopt);
  EXPECT_EQ(offersWaitingLine(1), QStringLiteral("1 transfer offer waits for your answer"));
  EXPECT_EQ(offersWaitingLine(3), QStringLiteral("3 transfer offers wait for your answer"));
  EXPECT_EQ(sponsorsEndingLine(2), QStringLiteral("2 sponsor deals end this season"));
  // The verb has to change along with the noun: "hasn't" for 1, "haven't" for 4.
  EXPECT_EQ(unansweredLine(1), QStringLiteral("1 rider hasn't answered"));
  EXPECT_EQ(unansweredLine(4), QStringLiteral("4 riders haven't answered"));
  EXPECT_EQ(myOffersLine(1), QStringLiteral("1 transfer offer waits for you"));
  EXPECT_EQ(myRenewalsLine(2), QStringLiteral("2 contract renewals wait for you"));
  EXPECT_EQ(unreadMailLine(1), QStringLiteral("1 unread official mail"));
  EXPECT_EQ(unreadMailLine(2), QStringLiteral("2 unread official mails"));
  EXPECT_EQ(unreadMailLine(0), std::nullopt);
  BoardStage stage{.stageId = QStringLiteral("s"), .number = 4};
  EXPECT_EQ(lineupLine(stage, QDateTime::currentDateTime()), QStringLiteral("Stage 4 line-up is open"));
  EXPECT_EQ(myAvailabilityLine(stage), QStringLiteral("Answer your availability for Stage 4"));
}

TEST(HomeBoardTexts, BoardWhenCountsWeekdaysAndDates) {
  // Wednesday 1 April 2026, 10:00 (the tests run in UTC).
  const QDateTime now(QDate(2026, 4, 1), QTime(10, 0), Qt::LocalTime);
  // The rows sit on both sides of each limit. 7 April is six days ahead, so the weekday alone is
  // clear. 8 April is seven days ahead and a Wednesday like now, so it needs its date. 31 March is
  // already past and gets a date too.
  const struct {
    QDateTime time;
    const char* label;
  } cases[] = {
      {QDateTime(QDate(2026, 4, 1), QTime(19, 30), Qt::LocalTime), "today 19:30"},
      {QDateTime(QDate(2026, 4, 2), QTime(8, 5), Qt::LocalTime), "tomorrow 08:05"},
      {QDateTime(QDate(2026, 3, 31), QTime(19, 0), Qt::LocalTime), "Tue 31/03 19:00"},
      {QDateTime(QDate(2026, 4, 7), QTime(19, 0), Qt::LocalTime), "Tue 19:00"},
      {QDateTime(QDate(2026, 4, 8), QTime(19, 0), Qt::LocalTime), "Wed 08/04 19:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(boardWhen(c.time, now), QString::fromLatin1(c.label)) << c.label;
}

// A zone with daylight saving: the night the clocks go forward has 23 hours,
// so tomorrow is less than 24 hours after today's midnight.
class BoardWhenDaylightSaving : public ::testing::Test {
 protected:
  // The old value is copied into a string before setenv, which may invalidate the pointer that
  // getenv returned. had_ tells an unset TZ from one that was set but empty.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz) saved_ = tz;
    had_ = tz != nullptr;
    setenv("TZ", "Europe/London", 1);
    // Makes the C library read TZ again, so that local time conversions follow the new zone.
    tzset();
  }
  void TearDown() override {
    if (had_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      // Writing back an empty string would not restore the old state, since an empty TZ differs
      // from none.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_F(BoardWhenDaylightSaving, TomorrowAcrossTheSpringForwardNightIsTomorrow) {
  const QTimeZone london("Europe/London");
  // Saturday 28 March 2026 23:30 local; the clocks go forward at 01:00 on the 29th.
  const QDateTime now(QDate(2026, 3, 28), QTime(23, 30), london);
  // Only one hour after now, but on the next calendar date, so the date decides and not the
  // elapsed time.
  const QDateTime sundayEarly(QDate(2026, 3, 29), QTime(0, 30), london);
  EXPECT_EQ(boardWhen(sundayEarly.toLocalTime(), now.toLocalTime()), QStringLiteral("tomorrow 00:30"));
  // From Saturday 23:30 this is 30 minutes, a 23-hour Sunday and 15 minutes: 23 hours 45 minutes.
  // It is less than a day away and still two dates ahead, so "tomorrow" would be wrong.
  const QDateTime mondayEarly(QDate(2026, 3, 30), QTime(0, 15), london);
  EXPECT_EQ(boardWhen(mondayEarly, now), QStringLiteral("Mon 00:15"));
  // Sunday has 23 hours: Monday morning is still tomorrow.
  const QDateTime sundayMorning(QDate(2026, 3, 29), QTime(10, 0), london);
  // Counting whole 24-hour spans between the two midnights would give 0 here and call Monday
  // "today".
  const QDateTime mondayMorning(QDate(2026, 3, 30), QTime(8, 0), london);
  EXPECT_EQ(boardWhen(mondayMorning, sundayMorning), QStringLiteral("tomorrow 08:00"));
}

TEST(HomeBoardTexts, RouteIdsArePercentEncoded) {
  EXPECT_EQ(routeId(QStringLiteral("abc-123")), QStringLiteral("abc-123"));
  // Left bare, the slash would split the path segment, and the question mark and hash would start
  // a query and a fragment.
  EXPECT_EQ(routeId(QStringLiteral("a/b?c#d")), QStringLiteral("a%2Fb%3Fc%23d"));
}

TEST(HomeProfileValues, ConditionFractionsAndLabels) {
  HomeSummary summary;
  summary.zrs = 0;
  summary.marketValue = 0;
  // Fitness 104.6 shows that bar and label part ways: the fraction is capped at 1.0 while the
  // label rounds to 105%. Fatigue 20 becomes 0.2 at index 3. Index 2 has no value in this object,
  // so it gets no fraction and a dash instead of 0%.
  summary.condition = QJsonObject{{"fitness", 104.6}, {"morale", 50.5}, {"fatigue", 20}};
  const HomeProfileValues v = HomeProfileValues::from(summary);
  EXPECT_EQ(v.fractions[0], 1.0);
  EXPECT_EQ(v.labels[0], QStringLiteral("105%"));
  EXPECT_EQ(v.labels[1], QStringLiteral("51%"));  // half away from zero
  EXPECT_EQ(v.fractions[2], std::nullopt);
  EXPECT_EQ(v.labels[2], QStringLiteral("—"));
  EXPECT_DOUBLE_EQ(*v.fractions[3], 0.2);
  EXPECT_EQ(v.fractions[4], std::nullopt);
  EXPECT_EQ(v.labels[4], QStringLiteral("—"));
  EXPECT_FALSE(v.hasAttributes);
}

}  // namespace
}  // namespace qor
