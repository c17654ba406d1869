#pragma once

#include "app/features/race_plan/race_plan_api.h"

#include <QWidget>

#include <functional>

namespace qor {

// One racing rider of the coach view: name and specialty, the condition
// chip (a button when the viewer may edit, "coach-condition-{id}"), the
// condition notes, the next stage's answer and pick, the race load of 28
// and 14 days and the shared training.
class CoachRiderCard : public QWidget {
  Q_OBJECT
 public:
  CoachRiderCard(const CoachRider& rider, const TeamCoachView& view, std::function<void()> onEdit,
                 QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The race-load line of a rider ("2 races in 28 days (1 in 14) · last today").
QString coachLoadLine(const CoachRider& rider, const QDateTime& now);
// The training line; empty without a summary.
QString coachTrainingLine(const CoachRider& rider, const QDateTime& now);

// The coach page's training service, as users know it.
inline const QString kCoachTrainingService = QStringLiteral("Intervals.icu");

}  // namespace qor
