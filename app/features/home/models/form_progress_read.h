#pragma once

#include "app/core/rider/rider_cv.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// Form, fitness and fatigue of the rider's latest training day.
struct TrainingRead {
  double form = 0;     // fitness minus fatigue
  double fitness = 0;  // CTL
  double fatigue = 0;  // ATL
  std::optional<double> fitnessChange;  // against the day a week earlier
  int fatigueTrend = 0;                 // -1 falling, 0 steady, +1 rising

  // Days with both values, by date. Earlier days are found by local
  // calendar date (a daylight-saving week is still seven days).
  static std::optional<TrainingRead> of(const std::optional<CvTraining>& training);
};

// "transition", "fresh", "grey zone", "optimal training", "high risk".
QString formZone(double form);
// Rounded half away from zero: "+1", "0", "-8" (no "-0", no "+0").
QString signedNumber(double x);
// The form values of the latest 14 days with both values, oldest first.
QList<double> formSeries(const std::optional<CvTraining>& training);

struct RaceMilestone {
  QString label;
  qint64 current = 0;
  qint64 target = 0;
};
std::optional<RaceMilestone> nextRaceMilestone(const RiderCv& cv);
// The milestone with the newest achieved date, of those that have one.
std::optional<CvMilestone> latestMilestone(const RiderCv& cv);
// The result with the latest race date; of equal dates the first listed.
std::optional<CvStageResult> latestResult(const std::optional<RiderCv>& cv);
// "Stage 4", else the name, else "Stage".
QString cvStageLabel(const CvStageResult& result);
// Local "Mon 3 Mar".
QString rlDay(const QDateTime& time);

// The card's header line and its colour role.
enum class FormStatusTone { warning, success, primary, muted };
struct FormStatus {
  QString text;
  FormStatusTone tone = FormStatusTone::muted;
};
// Nothing before the first load has ended.
std::optional<FormStatus> formHeaderStatus(const std::optional<RiderCv>& cv, bool loaded);

}  // namespace qor
