// The squad-fit report from the procedure's rows: the order, the colour
// verdict, the bar and the one recommendation for the weakest stage type.
#include "app/features/weakest_position/services/weakest_position_core.h"
#include "app/core/utils/record_format_error.h"
#include "lib/backend/backend_errors.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace qor {
namespace {

// Text that does not parse gives an empty array and so no rows, the same as "[]", and an element
// that is not an object becomes an empty object. A slip in a case's JSON therefore shows up as a
// wrong order, not as a parse error.
QList<QJsonObject> rows(const char* text) {
  QList<QJsonObject> out;
  for (const QJsonValue& v : QJsonDocument::fromJson(QByteArray(text)).array()) out << v.toObject();
  return out;
}

// Keeps the report's own order, and lists a row without a stage type as an empty string.
QStringList orderOf(const WeakestPositionReport& report) {
  QStringList types;
  for (const StageFit& f : report.fits()) types << f.stageType;
  return types;
}

TEST(WeakestPositionCore, SortsByFitScoreAndRecommendsForTheWeakest) {
  struct Case {
    const char* name;
    const char* rows;
    QStringList order;
    // No value means no advice: there are no rows, or the weakest type has a rider whose best form
    // is above -20.
    std::optional<QString> recommendation;
  };
  // In the tie case 1.9 and 0.7 are cut to 1 and 0. At 30 points a rider plus the best form, "b"
  // and "a" score 30, and so does the nameless row with 3 * 30 - 60, so all three must stay in the
  // order they came.
  const Case cases[] = {
      {"empty", "[]", {}, std::nullopt},
      {"an uncovered hilly type is weakest",
       R"([{"stage_type": "flat", "covered_count": 2, "best_form": 5},
           {"stage_type": "hilly", "covered_count": 0},
           {"stage_type": "mountainous", "covered_count": 1, "best_form": -30}])",
       {"hilly", "mountainous", "flat"},
       QStringLiteral("Sign a puncher or classics rider or baroudeur \u2014 your roster has none for hilly stages.")},
      {"out of form at -20", R"([{"stage_type": "time_trial", "covered_count": 1, "best_form": -20}])", {"time_trial"},
       QStringLiteral("Your time trial-stage specialists are out of form (best: -20).")},
      {"-19 is still in form", R"([{"stage_type": "time_trial", "covered_count": 1, "best_form": -19}])", {"time_trial"},
       std::nullopt},
      {"equal scores keep the procedure's order; fractions are cut",
       R"([{"stage_type": "b", "covered_count": 1.9, "best_form": 0.7},
           {"stage_type": "a", "covered_count": 1, "best_form": 0}, {"covered_count": 3, "best_form": -60}])",
       {"b", "a", ""}, std::nullopt},
      {"an unknown uncovered type names no specialty", R"([{"stage_type": "gravel", "covered_count": 0}])", {"gravel"},
       QStringLiteral("Your roster has no rider suited to gravel stages.")},
      {"team time trial", R"([{"stage_type": "team_time_trial", "covered_count": null, "best_form": null}])",
       {"team_time_trial"},
       QStringLiteral("Sign a time trialist or stage racer \u2014 your roster has none for team time trial stages.")},
  };
  for (const Case& c : cases) {
    const WeakestPositionReport report = analyzeWeakestPosition(rows(c.rows));
    EXPECT_EQ(orderOf(report), c.order) << c.name;
    EXPECT_EQ(report.recommendation(), c.recommendation) << c.name;
    // Only an empty report may lack a weakest fit.
    EXPECT_EQ(report.weakest().has_value(), !c.order.isEmpty()) << c.name;
  }
}

// The expected bars fit a score of 30 * covered + best and a bar of (score + 100) / 300, held
// between 0 and 1. One rider at -31 scores -1, which is poor with a bar of 99/300; two riders at 0
// score 60, the first good score here, while 59 is still thin. Seven riders would give 310/300 and
// are cut to 1.
TEST(WeakestPositionCore, LabelsVerdictsAndBars) {
  struct Case {
    const char* type;
    qint64 covered;
    qint64 best;
    const char* label;
    FitVerdict verdict;
    double bar;
  };
  const Case cases[] = {
      {"flat", 0, -100, "Flat", FitVerdict::poor, 0.0},
      {"hilly", 1, -31, "Hilly", FitVerdict::poor, 99.0 / 300},
      {"mountainous", 1, 0, "Mountainous", FitVerdict::thin, 130.0 / 300},
      {"time_trial", 1, 29, "Time Trial", FitVerdict::thin, 159.0 / 300},
      {"team_time_trial", 2, 0, "Team Time Trial", FitVerdict::good, 160.0 / 300},
      {"cobbles", 7, 0, "cobbles", FitVerdict::good, 1.0},
      {"", 0, -200, "", FitVerdict::poor, 0.0},
  };
  for (const Case& c : cases) {
    const StageFit fit{QString::fromLatin1(c.type), c.covered, c.best};
    EXPECT_EQ(fit.label(), QString::fromLatin1(c.label)) << c.type;
    EXPECT_EQ(fitVerdict(fit.fitScore()), c.verdict) << c.type;
    EXPECT_DOUBLE_EQ(fitBarFraction(fit.fitScore()), c.bar) << c.type;
  }
  // Counts from outside cannot overflow the score.
  const StageFit huge{QStringLiteral("flat"), std::numeric_limits<qint64>::max(), 10};
  // Thirty times the largest qint64 does not fit the type, so the score has to stop at the maximum
  // instead of wrapping to a negative number, which would rank the best covered type as the
  // weakest.
  EXPECT_EQ(huge.fitScore(), std::numeric_limits<qint64>::max());
}

TEST(WeakestPositionCore, AValueOfTheWrongTypeFailsAndRefusalsHaveTheirLine) {
  // A missing or null value is accepted in the tables above, but a value of another type must
  // throw: here a number as the stage type, below a count sent as a string.
  EXPECT_THROW(analyzeWeakestPosition(rows(R"([{"stage_type": 4}])")), RecordFormatError);
  EXPECT_THROW(analyzeWeakestPosition(rows(R"([{"covered_count": "2"}])")), RecordFormatError);
  const auto refusal = std::make_exception_ptr(
      backend::RestError(QStringLiteral("permission denied"), QStringLiteral("42501"), {}, {}, 403));
  EXPECT_EQ(weakestPositionErrorText(refusal), QStringLiteral("Squad fit is for the team's owner, managers, DS and coach."));
  const auto other = std::make_exception_ptr(
      backend::RestError(QStringLiteral("boom"), QStringLiteral("XX000"), {}, {}, 500));
  EXPECT_EQ(weakestPositionErrorText(other), QStringLiteral("Couldn't load squad fit. Try again later."));
  // An exception that is no RestError at all must still end in the general line.
  EXPECT_EQ(weakestPositionErrorText(std::make_exception_ptr(std::runtime_error("x"))),
            QStringLiteral("Couldn't load squad fit. Try again later."));
}

}  // namespace
}  // namespace qor
