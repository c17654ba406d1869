#pragma once

#include "app/core/rider/intervals_records.h"

#include <QList>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace qor {

// Where a duration of `secs` sits across the chart, 0..1: 1 s and less at
// the left edge, an hour and more at the right, on a log scale.
double powerFraction(int secs);
// "5s", "1m", "20m", "1h": whole units, rounded down.
QString powerTickLabel(int secs);
// "90 days", "Season", "All time"; any other window its own text.
QString powerWindowLabel(const QString& window);
// The non-empty profiles by window: "90d", "season", "all" (others first).
QList<training::PowerProfile> usablePowerProfiles(const QList<training::PowerProfile>& profiles);

// One best-power curve over a w x h area; the points are the indices both
// lists hold. Each call paints afresh.
void paintPowerCurve(QPainter& p, const QSizeF& size, const training::PowerProfile& profile);

// The days where both fitness and fatigue are known, in the order given.
QList<TrainingDay> usableTrainingDays(const QList<TrainingDay>& days);
// The lower and upper bound of the form curve's scale.
struct FormCurveScale {
  double lo = 0;
  double span = 1;
};
FormCurveScale formCurveScale(const QList<TrainingDay>& usable);
// Fitness, fatigue and form over the usable days. Each call paints afresh.
void paintFormCurve(QPainter& p, const QSizeF& size, const QList<TrainingDay>& usable);

// A rider's best-power curves with one chip per window.
class PowerProfileChart : public QWidget {
  Q_OBJECT
 public:
  explicit PowerProfileChart(QList<training::PowerProfile> profiles, int height = 150, QWidget* parent = nullptr);

  // A new list keeps the chosen window while it is still there.
  void setProfiles(QList<training::PowerProfile> profiles);
  void choose(const QString& window);
  // The window shown, none when nothing is usable.
  std::optional<QString> shownWindow() const;

 private:
  void rebuild();

  QList<training::PowerProfile> profiles_;
  int height_;
  std::optional<QString> chosen_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
};

// Fitness, fatigue and form of the last days, with a legend and a caption.
class FormCurveChart : public QWidget {
  Q_OBJECT
 public:
  explicit FormCurveChart(QList<TrainingDay> days, int height = 160, QWidget* parent = nullptr);
  const QList<TrainingDay>& usableDays() const { return usable_; }

 private:
  QList<TrainingDay> usable_;
};

}  // namespace qor
