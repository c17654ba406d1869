#pragma once

#include "app/core/stages/stage_profile.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace qor {

// A mark drawn on the chart at a km: a phase start (a flag line) or a key
// moment (a numbered dot).
struct StageChartMark {
  double km = 0;
  QString label;
  bool phase = false;
};

// A stage's elevation drawn at a fixed height: the filled line, the sprint
// and climb markers, and the marks it is given above the course.
class StageProfileChart : public QWidget {
  Q_OBJECT
 public:
  StageProfileChart(StageProfile profile, int height, QList<StageChartMark> marks, QWidget* parent = nullptr);

  const QList<StageChartMark>& marks() const { return marks_; }
  QSize sizeHint() const override { return {480, height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StageProfile profile_;
  QList<StageChartMark> marks_;
};

}  // namespace qor
