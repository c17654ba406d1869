#pragma once

#include "app/features/lineup_planner/models/planner_summary.h"

#include <QWidget>

namespace qor {

// The planned squad against the salary cap ("planner-cap-meter"): the
// headline ("Cap: unlimited", "Cap: 110 / 100   (10 OVER)"), a bar of the
// committed salary and the drafts with the cap marked, and a legend.
class PlannerCapMeter : public QWidget {
  Q_OBJECT
 public:
  explicit PlannerCapMeter(PlannerSummary summary, QWidget* parent = nullptr);
  static QString headline(const PlannerSummary& summary);
  // The bar's segments and the cap mark's left edge for a bar `width` wide.
  struct Bar {
    double existing = 0;
    double drafts = 0;
    double capMark = 0;
  };
  static Bar bar(const PlannerSummary& summary, double width);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlannerSummary summary_;
  QWidget* track_ = nullptr;
};

// How many entries have each specialty, largest first ("planner-specialties").
class SpecialtyBreakdown : public QWidget {
  Q_OBJECT
 public:
  explicit SpecialtyBreakdown(QList<std::pair<QString, qint64>> counts, QWidget* parent = nullptr);
  // Sorted by count, largest first; ties keep their first appearance.
  static QList<std::pair<QString, qint64>> sorted(QList<std::pair<QString, qint64>> counts);
};

}  // namespace qor
