#pragma once

#include "app/features/ds_live/models/live_snapshot.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QPainter;

namespace qor {

// What the gap ladder is drawn from. The live race controller owns the
// snapshots and eases the span; the ladder only reads these values.
struct GapLadderInputs {
  std::shared_ptr<const LiveSnapshot> snapshot;  // none reads as empty
  std::shared_ptr<const LiveSnapshot> previous;  // the snapshot before it
  double sinceSnapshotMs = 0;                    // view clock − when the snapshot arrived
  double spanS = 60;                             // the eased ladder span, seconds
  double fieldSpeed = 10;                        // the field's median speed, m/s
  std::optional<QString> selectedRk;
  bool animate = true;  // decorative motion may run
  bool compact = false;
};

// Everything one paint of the ladder places, computed from the inputs and a
// canvas size alone: the time axis with the leader at the right edge, one
// pill per group from its head gap to its tail gap, the team's riders as
// numbered dots on the same lane, and a count of the groups beyond the span.
struct GapLadderScene {
  struct Tick {
    double t = 0;
    double x = 0;
    QString label;
    QRectF labelRect;
  };
  struct Pill {
    QString id;
    QRectF rect;  // a circle when its width equals its height
    QColor color;
    double opacity = 1;
    QList<QPointF> others;  // the other riders of the group
  };
  struct Label {
    QString groupText;  // empty in the compact layout
    QString gapText;
    QColor color;  // of the group text (normal) or the gap text (compact)
    QRectF rect;
    double opacity = 1;
    qsizetype pill = 0;  // drawn right after its group's pill
  };
  struct Dot {
    QString rk;
    QString slot;
    QPointF centre;
    QColor ring;
    double ringWidth = 2;
  };

  bool empty = true;
  double axisY = 0, laneY = 0, leftX = 0, rightX = 0;
  double pillHeight = 22, dotRadius = 10;
  QList<Tick> ticks;
  QList<Pill> pills;
  QList<Label> labels;
  QList<Dot> dots;
  QString beyond;  // empty when every group is within the span
  QPointF beyondAt;

  static GapLadderScene build(const GapLadderInputs& in, QSizeF size);
};

// The tick step for a span: 5 s up to 30 s, 15 s up to 90 s, else 30 s.
double gapLadderTickStep(double spanS);
// The group of `previous` a current group eases from: the same id, else the
// one sharing most riders (2 each) and road (1); ties to the earlier, the
// first even at no score; none without previous groups.
std::optional<qsizetype> gapLadderParentOf(const LiveGroup& group, const QList<LiveGroup>& previous);
// The standard easing curve of t clamped to 0..1.
double gapLadderEase(double t);

void paintGapLadder(QPainter& p, QSizeF size, const GapLadderInputs& in);

// The ladder as a widget: the host hands it new inputs on every tick while
// animating and on every controller change otherwise.
class LiveGapLadderCanvas : public QWidget {
 public:
  explicit LiveGapLadderCanvas(QWidget* parent = nullptr);
  void setInputs(GapLadderInputs inputs);
  const GapLadderInputs& inputs() const { return inputs_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  GapLadderInputs inputs_;
};

}  // namespace qor
