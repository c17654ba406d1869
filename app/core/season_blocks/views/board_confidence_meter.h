#pragma once

#include "app/core/utils/season_objective.h"
#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QPointer>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class QPainter;

namespace qor {

// The board confidence gauge for one frame: a 6 px track along the bottom
// with the fill up to the value, three quarter ticks, and a marker (a
// triangle on a stem) at the value, kept 4 px inside the ends.
struct MeterPainter {
  double value = 0;  // a fraction, clamped to 0..1 when drawn
  QColor fill;
  QColor track;

  void paint(QPainter& painter, double width, double height) const;
  // The marker's centre for a value on a width.
  static double markerX(double value, double width);
  bool operator==(const MeterPainter&) const = default;
};

// The painted gauge ("board-confidence-gauge"): repaints only when its
// painter changes; sweeps from one confidence to another over 600 ms
// (standard easing) on the frame ticker, or jumps with motion reduced.
class BoardConfidenceGauge : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kSweep{600};

  BoardConfidenceGauge(int confidence, QColor fill, QWidget* parent = nullptr);

  // Runs from `from` to the confidence (at once when motion is reduced).
  void sweepFrom(int from);
  // The confidence drawn now, tweened.
  double shownConfidence() const;
  bool isSweeping() const { return sweep_.isRunning(); }
  const MeterPainter& painter() const { return painter_; }
  int paintCount() const { return paints_; }

  QSize sizeHint() const override { return {160, 14}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void step();

  int target_;
  double from_;
  QColor fill_;
  MeterPainter painter_;
  Animation sweep_;
  int paints_ = 0;
};

// How content a team's board is with the season so far ("board-confidence"):
// the header (a people icon, "BOARD CONFIDENCE", a change badge when this
// device saw another confidence before, the mood word and the number), the
// gauge and, on request, the reason line. Shows nothing when the objectives
// give no confidence. The confidence last seen is remembered on the device
// under "board:<team id>"; it is read once per life of the meter.
class BoardConfidenceMeter : public QWidget {
  Q_OBJECT
 public:
  BoardConfidenceMeter(QList<SeasonObjective> objectives, QString teamId, bool showReason, QWidget* parent = nullptr);

  // New objectives: the confidence is worked out again; the remembered one stays.
  void setObjectives(QList<SeasonObjective> objectives);

  std::optional<int> confidence() const { return confidence_; }
  std::optional<int> previous() const { return previous_; }
  BoardConfidenceGauge* gauge() const { return gauge_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> readPrevious(QPointer<BoardConfidenceMeter> self, QString key, int confidence);
  void rebuild(bool sweep);

  QList<SeasonObjective> objectives_;
  QString teamId_;
  bool showReason_;
  std::optional<int> confidence_;
  std::optional<int> previous_;
  bool asked_ = false;
  QWidget* content_ = nullptr;
  BoardConfidenceGauge* gauge_ = nullptr;
};

}  // namespace qor
