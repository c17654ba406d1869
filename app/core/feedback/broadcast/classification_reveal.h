#pragma once

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/broadcast/reveal_data.h"

#include <QList>
#include <QWidget>

namespace qor {

class ClassificationRow;
class LowerThird;

// The broadcast reveal of a classification at progress t (0..1 of 2.2 s):
// the dark panel wipes in, its header rises, the rows slide in one after
// the other while their gaps count up, and the lower third names the
// winner. At t = 1 it is the final, still classification.
//
// Keys: "reveal-panel", "reveal-row-<i>", "reveal-winner".
class ClassificationReveal : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kDurationMs = 2200;

  explicit ClassificationReveal(RevealData data, double t = 1, QWidget* parent = nullptr);

  void setProgress(double t);
  double progress() const { return t_; }
  const RevealData& data() const { return data_; }
  QList<ClassificationRow*> rows() const { return rows_; }
  LowerThird* lowerThird() const { return lowerThird_; }

  // The eased progress of a segment starting at `startMs` and lasting `lengthMs`.
  static double seg(double t, double startMs, double lengthMs, CubicBezier curve = broadcast::curve());
  // The time cell of row `index` at progress t: the gap counts up from zero.
  QString timeTextAt(int index, double t) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override { return {640, heightForWidth(640)}; }
  QSize minimumSizeHint() const override { return {240, heightForWidth(240)}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Geometry {
    QRect panel;
    QRect lowerThird;
  };
  Geometry geometryFor(int width) const;
  int panelHeight(int panelWidth) const;
  int headerHeight(int panelWidth) const;
  void apply();

  RevealData data_;
  double t_;
  QWidget* panel_;
  QList<ClassificationRow*> rows_;
  LowerThird* lowerThird_ = nullptr;
  int headerHeightCache_ = 0;
};

}  // namespace qor
