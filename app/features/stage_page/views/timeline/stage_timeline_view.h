#pragma once

#include "app/features/stage_page/views/timeline/stage_timeline.h"

#include <QWidget>

namespace qor {

// The stage's five steps as dots on one line, the current one larger; wide
// it names every step under its dot, compact it reads "<moment> · step n of
// 5" under the line. Painted. View key "stage-timeline".
class StageTimelineView : public QWidget {
  Q_OBJECT
 public:
  StageTimelineView(StageMoment moment, bool compact, QWidget* parent = nullptr);

  StageMoment moment() const { return moment_; }
  bool compact() const { return compact_; }
  // What the view reads under its line when compact; empty when wide.
  QString compactLine() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return QSize(120, sizeHint().height()); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StageMoment moment_;
  bool compact_;
};

}  // namespace qor
