/*
 * Derives the form card's readings from a rider's CV: form, fitness and fatigue from the training
 * days, the next and latest milestones, the latest race, and the header line that sums them up.
 * Training readings all start from keptDays, which filters and sorts, so the last entry is the
 * newest day. formHeaderStatus prefers training over a race result, and a race result over the
 * invitation to a first race.
 */
#include "app/features/home/models/form_progress_read.h"

#include "app/core/calendar/calendar_event.h"
#include "app/core/utils/formatters.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

struct Day {
  QDate date;
  double ctl;
  double atl;
};

// Days with both values, sorted by date (the order of the list is not trusted).
QList<Day> keptDays(const CvTraining& training) {
  QList<Day> days;
  // A day that lacks either value, or holds an infinite one or NaN, is left out, since one such
  // number would spoil every difference taken from it.
  for (const CvTrainingDay& d : training.days)
    if (d.ctl && d.atl && std::isfinite(*d.ctl) && std::isfinite(*d.atl))
      days.append(Day{d.day.toLocalTime().date(), *d.ctl, *d.atl});
  std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.date < b.date; });
  return days;
}

// Going backwards from the end, the first day at least n calendar days before the last.
std::optional<Day> back(const QList<Day>& days, int n) {
  // The list must not be empty. With a last day of 10 March and n = 7 the bound is 3 March; if
  // that day is missing, 2 March is used. A history that is too short gives none.
  const QDate bound = days.last().date.addDays(-n);
  for (auto it = days.crbegin(); it != days.crend(); ++it)
    if (it->date <= bound) return *it;
  return std::nullopt;
}

}  // namespace

std::optional<TrainingRead> TrainingRead::of(const std::optional<CvTraining>& training) {
  if (!training) return std::nullopt;
  const QList<Day> days = keptDays(*training);
  if (days.isEmpty()) return std::nullopt;
  const Day& last = days.last();
  TrainingRead read;
  read.fitness = last.ctl;
  read.fatigue = last.atl;
  read.form = last.ctl - last.atl;
  // Stays absent when no day is old enough, which differs from a change of 0.
  if (const std::optional<Day> week = back(days, 7)) read.fitnessChange = last.ctl - week->ctl;
  if (const std::optional<Day> b = back(days, 3)) {
    const double d = last.atl - b->atl;
    // Changes under half a point count as steady: from 60 to 60.4 gives 0, from 60 to 60.5 gives
    // 1.
    if (std::abs(d) >= 0.5) read.fatigueTrend = last.atl > b->atl ? 1 : -1;
  }
  return read;
}

QString formZone(double x) {
  // The bounds belong to the lower zone at 25 and 5, and to the upper zone at -10 and -30: 25 is
  // "fresh", -10 is "grey zone".
  if (x > 25) return QStringLiteral("transition");
  if (x > 5) return QStringLiteral("fresh");
  if (x >= -10) return QStringLiteral("grey zone");
  if (x >= -30) return QStringLiteral("optimal training");
  return QStringLiteral("high risk");
}

QString signedNumber(double x) {
  if (!std::isfinite(x)) return QStringLiteral("0");
  // Keeps the value within the range of long long, outside which the result of llround is
  // unspecified.
  const double clamped = std::clamp(x, -1e15, 1e15);
  const long long n = std::llround(clamped);
  // Tested after rounding, so -0.4 gives "0" too. Negative numbers bring their own minus sign.
  if (n == 0) return QStringLiteral("0");
  return (n > 0 ? QStringLiteral("+") : QString()) + QString::number(n);
}

QList<double> formSeries(const std::optional<CvTraining>& training) {
  QList<double> series;
  if (!training) return series;
  for (const Day& d : keptDays(*training)) series.append(d.ctl - d.atl);
  // Drops the oldest days: of 20 kept days the first 6 go.
  if (series.size() > 14) series = series.mid(series.size() - 14);
  return series;
}

std::optional<RaceMilestone> nextRaceMilestone(const RiderCv& cv) {
  bool first = false;
  bool ten = false;
  for (const CvMilestone& m : cv.milestones) {
    if (m.key == QLatin1String("first_race_completed")) first = true;
    if (m.key == QLatin1String("ten_races_completed")) ten = true;
  }
  // The count is held within the target, so 3 stages without the first milestone still read 1 of
  // 1. This step comes first even if the ten-race milestone is present.
  if (!first) return RaceMilestone{QStringLiteral("First race"), std::clamp<qint64>(cv.totalStages, 0, 1), 1};
  if (ten) return std::nullopt;
  return RaceMilestone{QStringLiteral("10 races"), std::clamp<qint64>(cv.totalStages, 0, 10), 10};
}

std::optional<CvMilestone> latestMilestone(const RiderCv& cv) {
  std::optional<CvMilestone> latest;
  for (const CvMilestone& m : cv.milestones)
    if (m.achievedAt && (!latest || *m.achievedAt > *latest->achievedAt)) latest = m;
  return latest;
}

std::optional<CvStageResult> latestResult(const std::optional<RiderCv>& cv) {
  std::optional<CvStageResult> latest;
  if (!cv) return latest;
  for (const CvLeagueSeason& season : cv->league)
    for (const CvStageResult& r : season.results)
      if (r.raceDate && (!latest || *r.raceDate > *latest->raceDate)) latest = r;
  return latest;
}

QString cvStageLabel(const CvStageResult& result) {
  if (result.stageNumber) return QStringLiteral("Stage ") + QString::number(*result.stageNumber);
  if (result.name) return *result.name;
  return QStringLiteral("Stage");
}

QString rlDay(const QDateTime& time) {
  return dayLabel(time.toLocalTime());
}

std::optional<FormStatus> formHeaderStatus(const std::optional<RiderCv>& cv, bool loaded) {
  const std::optional<TrainingRead> read = cv ? TrainingRead::of(cv->training) : std::nullopt;
  if (read) {
    // Rising fatigue warns even when form is good: a form of 10 then reads "Form +10 · fresh" in
    // the warning tone. A form of exactly -10 does not warn by itself.
    if (read->form < -10 || read->fatigueTrend == 1)
      return FormStatus{QStringLiteral("Form ") + signedNumber(read->form) + QStringLiteral(" · ") +
                            formZone(read->form),
                        FormStatusTone::warning};
    return FormStatus{QStringLiteral("Ready to race"), FormStatusTone::success};
  }
  if (const std::optional<CvStageResult> result = latestResult(cv)) {
    // The place within the division is preferred to the overall finish; with neither, the stage's
    // label stands in.
    const std::optional<qint64> place = result->divisionPosition ? result->divisionPosition : result->finishPosition;
    return FormStatus{QStringLiteral("Last race: ") + (place ? ordinal(*place) : cvStageLabel(*result)),
                      FormStatusTone::primary};
  }
  // Only the claim that there is no race yet must wait for loading to end; the lines above rest on
  // data already present.
  if (!loaded) return std::nullopt;
  return FormStatus{QStringLiteral("Your first race shows here"), FormStatusTone::muted};
}

}  // namespace qor
