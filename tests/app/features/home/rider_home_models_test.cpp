/*
 * Checks the functions that turn board, training and career data into what the rider's home shows:
 * the main race, the headline, the to-do rows, the form reading and the milestones. The race tests
 * pass kNow in as the present, and the builders place starts in seconds from it. The training
 * tests pass no present time, so the latest listed day serves as the reference. One fixture
 * changes the time zone of the whole process and puts it back, because the week comparison depends
 * on local dates.
 */
#include "app/features/home/models/form_progress_read.h"
#include "app/features/home/models/race_hero_choice.h"
#include "app/features/home/models/your_week_rows.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qor {
namespace {

const QDateTime kNow(QDate(2026, 4, 1), QTime(10, 0), Qt::LocalTime);

ZrlRound round(const QString& id, qint64 secsFromNow, bool canAnswer = true,
               std::optional<StageAvailability> answer = std::nullopt) {
  ZrlRound r;
  r.eventId = id;
  r.startsAt = kNow.addSecs(secsFromNow);
  r.round = 3;
  r.canAnswer = canAnswer;
  r.myAvailability = answer;
  return r;
}

// Without an offset the board still has a next stage, only without a race date; that differs from
// having no board.
HomeBoardModel boardWithStage(std::optional<qint64> secsFromNow) {
  HomeBoardModel board;
  BoardStage stage;
  stage.stageId = QStringLiteral("s4");
  stage.number = 4;
  if (secsFromNow) stage.raceDate = kNow.addSecs(*secsFromNow);
  board.nextStage = stage;
  return board;
}

// A round stays eligible for a while after its start: two hours ago still wins, four hours ago
// does not.
TEST(HeroChoice, TheEarlierRaceWinsAndATieGoesToTheRound) {
  constexpr qint64 h = 3600;
  const struct {
    const char* name;
    std::optional<QList<qint64>> rounds;  // starts, from now
    // The outer optional says whether there is a board with a stage, the inner one whether that
    // stage has a date.
    std::optional<std::optional<qint64>> stage;
    HeroKind kind;
  } cases[] = {
      {"round tomorrow, stage today", QList<qint64>{24 * h}, std::optional<qint64>(2 * h), HeroKind::stage},
      {"same instant", QList<qint64>{2 * h}, std::optional<qint64>(2 * h), HeroKind::zrl},
      {"stage without a date", QList<qint64>{24 * h}, std::optional<qint64>(), HeroKind::zrl},
      {"round started 2 h ago", QList<qint64>{-2 * h}, std::nullopt, HeroKind::zrl},
      {"round started 4 h ago", QList<qint64>{-4 * h}, std::nullopt, HeroKind::none},
      {"no board, no stage", std::nullopt, std::nullopt, HeroKind::none},
      {"no board, a stage", std::nullopt, std::optional<qint64>(30 * h), HeroKind::stage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ZrlBoard> zrl;
    if (c.rounds) {
      zrl = ZrlBoard{};
      for (qint64 s : *c.rounds) zrl->rounds.append(round(QStringLiteral("e") + QString::number(s), s));
    }
    std::optional<HomeBoardModel> board;
    if (c.stage) board = boardWithStage(*c.stage);
    const HeroChoice choice = HeroChoice::of(zrl, board, kNow);
    EXPECT_EQ(choice.kind, c.kind);
    // Only the winner is carried: a stage choice holds no round, and a round choice holds no
    // stage.
    EXPECT_EQ(choice.stage.has_value(), c.kind == HeroKind::stage);
    EXPECT_EQ(choice.round.has_value(), c.kind == HeroKind::zrl);
  }
}

TEST(WeekHeadline, CountsTheComingSevenDaysInWords) {
  ZrlBoard zrl;
  // 604800 seconds is exactly seven days, so the end of the week is excluded; "c" has already
  // started. The stage two hours ahead then makes two races with "a".
  zrl.rounds = {round("a", 3600), round("b", 604800), round("c", -60)};  // only "a" is in the week
  EXPECT_EQ(weekHeadline(zrl, boardWithStage(7200), kNow), QStringLiteral("Two races this week"));
  EXPECT_EQ(weekHeadline(zrl, std::nullopt, kNow), QStringLiteral("One race this week"));
  EXPECT_EQ(weekHeadline(std::nullopt, boardWithStage(std::nullopt), kNow), QStringLiteral("No race this week"));
  ZrlBoard ten;
  // Nine rounds and one stage make ten, where the headline changes from words to digits.
  for (int i = 0; i < 9; ++i) ten.rounds.append(round(QString::number(i), 3600 * (i + 1)));
  EXPECT_EQ(weekHeadline(ten, boardWithStage(60), kNow), QStringLiteral("10 races this week"));
}

TEST(RiderFirstName, TheFirstWordOfTheTrimmedName) {
  EXPECT_EQ(riderFirstName(QStringLiteral("  Tomas \t Reyes ")), QStringLiteral("Tomas"));
  // A name of blanks gives no value, not an empty string, the same as a missing name.
  EXPECT_EQ(riderFirstName(QStringLiteral("   ")), std::nullopt);
  EXPECT_EQ(riderFirstName(std::nullopt), std::nullopt);
}

TEST(YourWeekRows, TheRidersOwnItemsWithoutTheAvailabilityAndWithMail) {
  HomeBoardModel board = boardWithStage(3600);
  // The open availability is set on purpose, to show that it gets no row of its own.
  board.mine.availability = board.nextStage;
  board.mine.offers = 1;
  QStringList ids;
  for (const TodoItem& item : yourWeekRows(board, 1)) ids << item.id;
  EXPECT_EQ(ids, (QStringList{"todo-my-offers", "todo-mail"}));
  EXPECT_EQ(yourWeekRows(board, 1).last().title, QStringLiteral("1 unread official mail"));
  // Zero unread mails remove the mail row altogether and leave only the offers.
  EXPECT_EQ(yourWeekRows(board, 0).size(), 1);
  board.staff = true;
  EXPECT_TRUE(yourWeekRows(board, 3).isEmpty());  // staff see theirs on the desk
  EXPECT_EQ(two(7), QStringLiteral("07"));
  EXPECT_EQ(two(12), QStringLiteral("12"));
}

TEST(OpenZrlAsks, AheadAnswerableAndUnanswered) {
  ZrlBoard zrl;
  // Three of the rounds share one start and differ in one property each, so "locked" drops out for
  // not being answerable and "answered" for its answer alone.
  zrl.rounds = {round("past", -60), round("open", 60), round("locked", 60, false),
                round("answered", 60, true, StageAvailability::yes), round("open2", 120)};
  QStringList ids;
  for (const ZrlRound& r : openZrlAsks(zrl, kNow)) ids << r.eventId;
  EXPECT_EQ(ids, (QStringList{"open", "open2"}));
}

CvTraining training(const QList<std::tuple<const char*, double, double>>& days) {
  CvTraining t;
  for (const auto& [day, ctl, atl] : days)
    t.days.append(CvTrainingDay{QDateTime(QDate::fromString(QString::fromLatin1(day), Qt::ISODate), QTime(0, 0)), ctl,
                                atl});
  return t;
}

TEST(TrainingRead, FormZoneTrendAndWeekChange) {
  const auto read = TrainingRead::of(training({{"2026-03-25", 50, 55}, {"2026-03-29", 51, 59.6}, {"2026-04-01", 52.4, 60.1}}));
  ASSERT_TRUE(read);
  // Form is fitness minus fatigue on the latest day: 52.4 - 60.1 = -7.7, shown as -8. The fitness
  // change compares 52.4 with the 50 of seven days earlier.
  EXPECT_NEAR(read->form, -7.7, 1e-9);
  EXPECT_EQ(signedNumber(read->form), QStringLiteral("-8"));
  EXPECT_EQ(formZone(read->form), QStringLiteral("grey zone"));
  EXPECT_EQ(read->fatigueTrend, 1);  // 60.1 against 59.6 three days back: rising
  ASSERT_TRUE(read->fitnessChange);
  EXPECT_NEAR(*read->fitnessChange, 2.4, 1e-9);
  const auto status = formHeaderStatus(RiderCv{.training = training({{"2026-03-29", 51, 59.6}, {"2026-04-01", 52.4, 60.1}})}, true);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text, QStringLiteral("Form -8 · grey zone"));
  EXPECT_EQ(status->tone, FormStatusTone::warning);

  const auto steady = TrainingRead::of(training({{"2026-03-29", 51, 59.7}, {"2026-04-01", 52.4, 60.1}}));
  EXPECT_EQ(steady->fatigueTrend, 0);  // a change of 0.4 is steady
  EXPECT_FALSE(steady->fitnessChange);  // five days of data: no week to compare
  // 60 - 50 gives a form of +10, and the header then says so in words without the number.
  EXPECT_EQ(formHeaderStatus(RiderCv{.training = training({{"2026-04-01", 60, 50}})}, true)->text,
            QStringLiteral("Ready to race"));
}

TEST(TrainingRead, DaysAreReadInDateOrderWhateverTheListOrder) {
  // Listed newest first; the read and the bars go by date.
  const CvTraining t = training({{"2026-04-01", 40, 30}, {"2026-03-30", 40, 35}, {"2026-03-31", 40, 32}});
  // The latest date gives 40 - 30 = 10. Taking the last list entry instead would give 8.
  EXPECT_NEAR(TrainingRead::of(t)->form, 10, 1e-9);
  EXPECT_EQ(formSeries(t), (QList<double>{5, 8, 10}));
  CvTraining many;
  for (int i = 20; i >= 1; --i)
    many.days.append(CvTrainingDay{QDateTime(QDate(2026, 3, i), QTime(0, 0)), double(i), 0.0});
  // The newest day has no fitness value and is left out. The 14 latest complete days are therefore
  // 7 to 20 March.
  many.days.append(CvTrainingDay{QDateTime(QDate(2026, 3, 21), QTime(0, 0)), std::nullopt, 1.0});
  const QList<double> series = formSeries(many);
  ASSERT_EQ(series.size(), 14);
  EXPECT_EQ(series.first(), 7);
  EXPECT_EQ(series.last(), 20);
}

class TrainingReadDaylightSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Remembers whether TZ was set at all, since restoring an unset variable as an empty one would
    // not be the same.
    had_ = tz != nullptr;
    // The text is copied because the setenv below may invalidate the pointer from getenv.
    if (tz) saved_ = tz;
    setenv("TZ", "Europe/London", 1);
    // The C library takes up the changed variable here; TearDown has to do the same after
    // restoring it.
    tzset();
  }
  void TearDown() override {
    if (had_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_F(TrainingReadDaylightSaving, AWeekBackIsSevenCalendarDaysOverTheSpringForwardNight) {
  // The clocks go forward on 29 March: the week from 25 March to 1 April
  // holds 167 hours. Days as the backend gives them, at UTC midnight.
  CvTraining t;
  for (const auto& [day, ctl] : {std::pair{"2026-03-24T00:00:00Z", 40.0}, std::pair{"2026-03-25T00:00:00Z", 44.0},
                                 std::pair{"2026-04-01T00:00:00+01:00", 50.0}}) {
    // The conversion has to run under the London zone. Midnight on 1 April is 23:00 UTC on 31
    // March, and 168 hours before that is 23:00 on 24 March. Counting hours would thus compare
    // with 40 and give 10, not 6.
    QDateTime when = QDateTime::fromString(QString::fromLatin1(day), Qt::ISODate).toLocalTime();
    t.days.append(CvTrainingDay{when, ctl, 30.0});
  }
  const auto read = TrainingRead::of(t);
  ASSERT_TRUE(read && read->fitnessChange);
  EXPECT_NEAR(*read->fitnessChange, 6.0, 1e-9);  // against 25 March, seven dates back
}

TEST(SignedNumber, HalvesAwayFromZeroAndNoSignedZero) {
  const struct {
    double x;
    // -0.4 rounds to a plain "0" without a minus. Huge values stop at 10 to the power of 15, so
    // 1e300 still gives a finite number of digits.
    const char* text;
  } cases[] = {{0.4, "0"}, {0.5, "+1"}, {-0.6, "-1"}, {-0.4, "0"}, {-0.5, "-1"}, {12.5, "+13"}, {1e300, "+1000000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(signedNumber(c.x), QString::fromLatin1(c.text)) << c.x;
}

TEST(RaceMilestones, NextMilestoneLatestAndLastRace) {
  RiderCv cv;
  cv.totalStages = 4;
  cv.milestones = {CvMilestone{QStringLiteral("first_race_completed"), QDateTime(QDate(2026, 3, 3), QTime(20, 0))},
                   CvMilestone{QStringLiteral("podium_finish"), QDateTime(QDate(2026, 3, 10), QTime(20, 0))}};
  const auto next = nextRaceMilestone(cv);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->label, QStringLiteral("10 races"));
  EXPECT_EQ(next->current, 4);
  EXPECT_EQ(latestMilestone(cv)->label(), QStringLiteral("Podium finish"));
  EXPECT_EQ(rlDay(QDateTime(QDate(2026, 3, 3), QTime(20, 0))), QStringLiteral("Tue 3 Mar"));
  // The count is still four races, but the recorded milestone settles it: nothing is left to aim
  // for. A milestone without a date counts too.
  cv.milestones.append(CvMilestone{QStringLiteral("ten_races_completed"), std::nullopt});
  EXPECT_FALSE(nextRaceMilestone(cv));
  EXPECT_EQ(nextRaceMilestone(RiderCv{})->label, QStringLiteral("First race"));

  // Two results on one date in different seasons: the earlier-listed season's.
  CvStageResult a{.stageId = QStringLiteral("a"), .raceDate = QDateTime(QDate(2026, 3, 20), QTime(19, 0))};
  CvStageResult b{.stageId = QStringLiteral("b"), .raceDate = a.raceDate};
  CvStageResult old{.stageId = QStringLiteral("old"), .raceDate = QDateTime(QDate(2026, 2, 1), QTime(19, 0))};
  // "a" and "b" share a date, so the later-listed "b" must not replace "a"; "old" is there to show
  // that the date decides before the position.
  cv.league = {CvLeagueSeason{{old, a}}, CvLeagueSeason{{b}}};
  EXPECT_EQ(latestResult(cv)->stageId, QStringLiteral("a"));
  // Without training data the header falls back to the latest result.
  cv.training.reset();
  EXPECT_EQ(formHeaderStatus(cv, true)->text, QStringLiteral("Last race: Stage"));
  // Index 1 of the first season is "a", the result the header uses. Without a position it read
  // "Stage"; now it reads "2nd".
  cv.league[0].results[1].divisionPosition = 2;
  EXPECT_EQ(formHeaderStatus(cv, true)->text, QStringLiteral("Last race: 2nd"));
  // With no career data the flag alone decides between no header at all and the invitation to a
  // first race.
  EXPECT_EQ(formHeaderStatus(std::nullopt, false), std::nullopt);
  EXPECT_EQ(formHeaderStatus(std::nullopt, true)->text, QStringLiteral("Your first race shows here"));
}

}  // namespace
}  // namespace qor
