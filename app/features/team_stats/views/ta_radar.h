#pragma once

#include "app/core/rider/rider_attributes.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <memory>

class QPainter;

namespace qor {

class Animation;

// One profile of the team radar: a set of ratings and the colour it is drawn in.
struct TaRadarSeries {
  RiderAttributes attributes;
  QColor color;
};

// ---- geometry (canvas of any size; the chart is centred and sized by its shorter side) ----

// "SPR", "CLI", "TT", "END", "ACC", "REC", "TEC", "LTT", "RES": the nine
// axes in drawing order, the order of RiderAttributes::values.
const QStringList& taRadarAxisLabels();
// The outer ring's radius: half the shorter side less 28 pixels for the labels.
double taRadarRadius(QSizeF canvas);
// The point of an axis at a distance from the centre: axis 0 points up and
// the axes run clockwise.
QPointF taRadarPoint(QSizeF canvas, int axis, double distance);
// The nine corners of a profile: each rating clamped to 0..100 and drawn at
// rating / 100 of the radius, times the progress. A missing rating sits at
// the centre; ratings past the ninth are not drawn.
QPolygonF taRadarCorners(QSizeF canvas, const QList<int>& ratings, double progress);
// A profile's fill opacity: 0.22 alone, 0.14 when profiles lie over each other.
double taRadarFillOpacity(qsizetype seriesCount);

// What one frame of the radar draws: the grid, the profiles in list order
// (later ones on top) grown to `progress`, and the axis labels.
struct TaRadarPainter {
  QList<TaRadarSeries> series;
  double progress = 1;
  QColor gridColor;
  QFont labelFont;
  QColor labelColor;

  // The painter for the active palette and theme.
  static TaRadarPainter current(QList<TaRadarSeries> series, double progress);
  void paint(QPainter& p, QSizeF canvas) const;
};

// The team radar: one or more attribute profiles over nine axes in a square
// of `size` logical pixels, for screen readers "Team radar". A drawing only,
// no taps or tooltips. Asked to animate, the first radar of this run of the
// app to be shown grows its profiles out of the centre over 250 ms (unless
// motion is reduced at that moment); every later radar shows complete.
class TaRadar : public QWidget {
  Q_OBJECT
 public:
  TaRadar(QList<TaRadarSeries> series, int size, bool animate = false, QWidget* parent = nullptr);
  ~TaRadar() override;

  void setSeries(QList<TaRadarSeries> series);
  const QList<TaRadarSeries>& series() const { return series_; }

  // The growth the profiles are drawn at now: 1 without an entrance.
  double progress() const;
  bool isAnimating() const;

  QSize sizeHint() const override { return {size_, size_}; }
  QSize minimumSizeHint() const override { return {size_, size_}; }

  // Forgets that a radar has already drawn itself in during this run.
  static void resetEntranceForTesting();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void considerEntrance();

  QList<TaRadarSeries> series_;
  int size_;
  bool animate_;
  std::unique_ptr<Animation> entrance_;
};

}  // namespace qor
