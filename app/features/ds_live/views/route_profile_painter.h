#pragma once

#include "app/features/ds_live/models/live_course.h"
#include "app/features/ds_live/models/live_snapshot.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QPainter;

namespace qor {

// What the route profile is drawn from. The live race controller owns the
// course, the snapshot and the dots, and eases the window; the profile only
// reads these values.
struct RouteProfileInputs {
  std::shared_ptr<const LiveCourse> course;      // none draws nothing
  std::shared_ptr<const LiveSnapshot> snapshot;  // none reads as empty
  QDateTime now;                                 // the race time now
  std::chrono::milliseconds clock{0};            // the view's elapsed time
  QHash<QString, LiveDot> dots;                  // by rider key
  QList<double> others;                          // the field riders' distances
  QDateTime lastFrameAt;                         // when those were read
  double viewSpanM = 2000;                       // the eased window, 900…5,200 m
  double fieldSpeed = 10;                        // m/s
  std::optional<QString> selectedRk;
  bool focus = false;
  bool animate = true;  // extrapolation, easing and the attack pulse
  bool strip = false;   // the whole-course strip above the chart
  double lookAheadM = 520;
  double radius = 11;  // of a team rider's dot
  std::optional<QString> ownRk;
  double spanScale = 1;
};

// Everything one paint of the profile places: a window of the course that
// ends a little ahead of the front, its road, climbs and sprints, distance
// marks, the field as small dots and the team's riders standing above the
// road, stacked where they ride together.
struct RouteProfileScene {
  struct Mark {
    double m = 0;
    double x = 0;
    QString label;
  };
  struct Segment {
    LiveSegmentKind kind = LiveSegmentKind::sprint;
    double x0 = 0, x1 = 0, lineX = 0;
    QString label;
    QPointF labelAt;
  };
  struct Rider {
    QString rk;
    QString slot;
    double position = 0;
    double x = 0;
    double lift = 0;
    QPointF ground;
    QPointF centre;
    bool dimmed = false;
    bool focus = false;
    bool own = false;
    std::optional<double> pulse;  // set while attacking: 0…1
    QColor ring;
  };

  bool empty = true;
  double front = 0, start = 0, end = 0;
  double chartTop = 0, chartBottom = 0;
  double low = 0, range = 28;
  QList<QPointF> profile;  // 161 points
  QList<Mark> marks;
  QList<Segment> segments;
  std::optional<double> finishX;
  QList<QPointF> field;
  int behind = 0;
  QList<Rider> riders;  // furthest first

  double xOf(double m, double width) const { return (m - start) / (end - start) * width; }
  static RouteProfileScene build(const RouteProfileInputs& in, QSizeF size);
};

// The colour of a team rider's ring: accent for the focus rider, error when
// dropped, primary while attacking or in the front group, else textPrimary.
QColor routeProfileRing(const LiveRiderState& rider, bool focus);

void paintRouteProfile(QPainter& p, QSizeF size, const RouteProfileInputs& in);

// The profile as a widget: the host hands it new inputs on every tick while
// animating and on every controller change otherwise.
class LiveRouteProfileCanvas : public QWidget {
 public:
  explicit LiveRouteProfileCanvas(QWidget* parent = nullptr);
  void setInputs(RouteProfileInputs inputs);
  const RouteProfileInputs& inputs() const { return inputs_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  RouteProfileInputs inputs_;
};

}  // namespace qor
