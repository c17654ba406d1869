// The CV's date arithmetic, labels and lines.
#include "app/features/rider_cv/models/cv_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qor::test {
namespace {

QDateTime local(int y, int m, int d, int h = 12) {
  return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime);
}

TEST(CvMonths, WholeCalendarMonthsAndTheirWords) {
  const struct {
    QDate from, to;
    int months;
    const char* text;
  } cases[] = {{{2026, 1, 31}, {2026, 2, 28}, 0, "0 months"},  {{2026, 1, 15}, {2026, 3, 15}, 2, "2 months"},
               {{2026, 1, 15}, {2026, 2, 15}, 1, "1 month"},   {{2025, 1, 1}, {2026, 1, 1}, 12, "1 year"},
               {{2025, 1, 1}, {2026, 3, 1}, 14, "1 year 2 months"}, {{2024, 1, 1}, {2026, 2, 1}, 25, "2 years 1 month"},
               {{2024, 1, 1}, {2026, 7, 1}, 30, "2 years 6 months"}, {{2027, 1, 1}, {2026, 1, 1}, 0, "0 months"}};
  for (const auto& c : cases) {
    const int months = cvMonthsBetween(QDateTime(c.from, QTime(9, 0)), QDateTime(c.to, QTime(9, 0)));
    EXPECT_EQ(months, c.months) << c.from.toString().toStdString();
    EXPECT_EQ(cvMonthsText(months), QString::fromUtf8(c.text));
  }
  EXPECT_EQ(cvYearsText(1), "1 year");
  EXPECT_EQ(cvYearsText(3), "3 years");
}

class CvInBerlin : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_ = tz != nullptr;
    if (tz) saved_ = tz;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  void TearDown() override {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_F(CvInBerlin, MonthAndDayLabelsAreOfTheLocalDate) {
  const QDateTime lateUtc(QDate(2025, 12, 31), QTime(23, 30), Qt::UTC);
  EXPECT_EQ(cvMonth(lateUtc), "Jan 2026");
  // A stage's day is its local day too.
  CvStageResult stage;
  stage.raceDate = lateUtc;
  EXPECT_EQ(cvStageLine(stage), "Jan 1, 2026");
  stage.raceDate = QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC);
  EXPECT_EQ(cvStageLine(stage), "Mar 5, 2025");
}

CvStint stint(const char* team, std::optional<QDateTime> joined, std::optional<QDateTime> left, bool current) {
  CvStint s;
  s.team.name = QString::fromLatin1(team);
  s.joinedAt = joined;
  s.leftAt = left;
  s.current = current;
  return s;
}

QStringList shown(const QList<CvAnniversary>& list) {
  QStringList out;
  for (const CvAnniversary& a : list)
    out << QStringLiteral("%1 %2 %3%4").arg(a.team.name).arg(a.years).arg(a.date.date().toString(Qt::ISODate),
                                                                             a.reached ? QString() : QStringLiteral(" next"));
  return out;
}

TEST(CvAnniversaries, ReachedNewestFirstAfterTheOneUpcoming) {
  const QDateTime now = local(2026, 6, 10);
  const struct {
    QList<CvStint> timeline;
    QStringList expected;
  } cases[] = {
      // A current stint of 2 years 3 months: the third is next.
      {{stint("A", local(2024, 3, 1), {}, true)}, {"A 3 2027-03-01 next", "A 2 2026-03-01", "A 1 2025-03-01"}},
      // Five years: three reached, none upcoming.
      {{stint("A", local(2021, 1, 1), {}, true)}, {"A 3 2024-01-01", "A 2 2023-01-01", "A 1 2022-01-01"}},
      // A past stint of 18 months; a past one without an end.
      {{stint("P", local(2023, 1, 1), local(2024, 7, 1), false), stint("Q", local(2022, 1, 1), {}, false)},
       {"P 1 2024-01-01"}},
      // Ten months in: the first anniversary is next.
      {{stint("A", local(2025, 8, 15), {}, true)}, {"A 1 2026-08-15 next"}},
      // Two current stints: only the first gives the upcoming one.
      {{stint("A", local(2026, 1, 1), {}, true), stint("B", local(2025, 12, 1), {}, true)}, {"A 1 2027-01-01 next"}},
      // 29 February falls on 1 March in a common year.
      {{stint("L", local(2024, 2, 29), local(2026, 6, 1), false)}, {"L 2 2026-03-01", "L 1 2025-03-01"}},
      {{stint("N", std::nullopt, {}, true)}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(cvAnniversaries(c.timeline, now)), c.expected);
}

TEST(CvHeadlineFigures, SeasonsRacedAndTheBestFinish) {
  RiderCv cv;
  EXPECT_EQ(cvBestFinish(cv), std::nullopt);
  CvSeason a;
  a.stagesRaced = 0;
  CvSeason b;
  b.stagesRaced = 4;
  CvStageResult r1{.stageId = "1", .divisionPosition = 4, .finishPosition = 2};
  CvStageResult r2{.stageId = "2", .finishPosition = 2};
  CvStageResult r3{.stageId = "3", .divisionPosition = 0};
  CvStageResult r4{.stageId = "4", .finishPosition = -1};
  b.results = {r1, r3, r4};
  cv.league = {a, b};
  EXPECT_EQ(cvLeagueSeasons(cv), 1);
  EXPECT_EQ(cvBestFinish(cv), 4) << "the division place wins over the finish place";
  cv.league[1].results.append(r2);
  EXPECT_EQ(cvBestFinish(cv), 2);
}

TEST(CvResultLines, SeasonSummaryStageTitleAndJerseys) {
  CvSeason s;
  s.name = QStringLiteral("Season 3");
  s.stagesRaced = 5;
  s.wins = 1;
  s.podiums = 2;
  s.avgDivisionPosition = 4.24;
  s.points = 37;
  EXPECT_EQ(cvSeasonSummary(s), "Season 3: 5 stages · 1 win · 2 podiums · average 4.2 · 37 points");
  CvSeason one;
  one.name = QStringLiteral("S");
  one.stagesRaced = 1;
  one.points = 1;
  EXPECT_EQ(cvSeasonSummary(one), "S: 1 stage · 1 points");
  EXPECT_EQ(cvStageTitle(CvStageResult{}), "Stage");
  EXPECT_EQ(cvStageTitle(CvStageResult{.stageNumber = 4}), "Stage 4");
  EXPECT_EQ(cvStageTitle(CvStageResult{.stageNumber = 4, .name = QStringLiteral("Alpe")}), "Stage 4 · Alpe");
  EXPECT_EQ(cvJerseyTag("yellow").text, "GC");
  EXPECT_EQ(cvJerseyTag("green").name, "Green jersey");
  EXPECT_EQ(cvJerseyTag("polka").text, "KOM");
  EXPECT_EQ(cvZrlCountText(1), "1 ZRL race · places are shown to the rider and their team staff");
  EXPECT_EQ(cvZrlCountText(0), "No ZRL races yet.");
  EXPECT_EQ(cvContractStatusLabel("expired"), "Ended");
  EXPECT_EQ(cvContractStatusLabel("loaned"), "loaned");
  EXPECT_EQ(cvRaceRoleLabel("free"), "Free role");
  EXPECT_EQ(cvRaceRoleLabel("wildcard"), "wildcard");
}

CvRatingPoint point(int month, std::optional<double> velo, std::optional<QString> cat = std::nullopt) {
  return CvRatingPoint{local(2025, month, 10), cat, velo, std::nullopt};
}

TEST(CvRating, HeadlineWithTheChangeSinceTheFirstReading) {
  EXPECT_EQ(cvRatingHeadline({point(3, 1418), point(9, 1456, QStringLiteral("B"))}), "Category B · vELO 1456 · +38 since Mar 2025");
  EXPECT_EQ(cvRatingHeadline({point(3, 1456), point(9, 1456)}), "vELO 1456 · +0 since Mar 2025");
  EXPECT_EQ(cvRatingHeadline({point(3, 1500), point(9, 1479.6)}), QString::fromUtf8("vELO 1480 · \u221220 since Mar 2025"));
  EXPECT_EQ(cvRatingHeadline({point(3, 1234.5)}), "vELO 1235");
  EXPECT_EQ(cvRatingHeadline({point(3, std::nullopt), point(9, 1500)}), "vELO 1500") << "no change without a first reading";
  CvRatingPoint withCategory = point(9, 1500);
  withCategory.veloCategory = QStringLiteral("Gold");
  EXPECT_EQ(cvRatingHeadline({withCategory}), "vELO 1500 (Gold)");
}

TEST(CvTraining, RateLine) {
  const struct {
    qint64 sessions;
    const char* text;
  } cases[] = {{9, "Trains 2.3× a week (9 rides in the last four weeks)"},
               {8, "Trains 2× a week (8 rides in the last four weeks)"},
               {1, "Trains 0.3× a week (1 rides in the last four weeks)"},
               {0, "No rides in the last four weeks."}};
  for (const auto& c : cases) {
    CvTraining t;
    t.sessions28d = c.sessions;
    EXPECT_EQ(cvTrainingRate(t), QString::fromUtf8(c.text));
  }
}

TEST(CvAudienceNotes, OnePerAudience) {
  EXPECT_FALSE(cvAudienceNote(CvAudience::everyone));
  EXPECT_EQ(cvAudienceNote(CvAudience::riderAndStaff), "Only the rider and their team staff see this.");
  EXPECT_EQ(cvAudienceNote(CvAudience::riderAndOfficers),
            "From Intervals.icu: only the rider sees this, and their team staff while the rider shares it.");
}

}  // namespace
}  // namespace qor::test
