/*
 * Draws attribute profiles as polygons over nine axes and lets one radar per run grow them out of
 * the centre. The geometry functions turn a canvas, an axis and a rating into points;
 * TaRadarPainter draws a frame from those points, and TaRadar builds a new painter for each
 * paintEvent. The show event may start an animation, whose eased progress scales the corners of
 * the profiles but not the grid. All radars share the entrancePlayed flag, so the order in which
 * they are shown decides which one may animate.
 */
#include "app/features/team_stats/views/ta_radar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

constexpr int kAxes = 9;
constexpr double kLabelRoom = 28;  // between the outer ring and the canvas edge
constexpr double kLabelDistance = 14;  // past the outer ring
constexpr auto kEntrance = std::chrono::milliseconds(250);

// Set by the first radar of this run that was asked to animate when shown,
// whether or not motion then allowed it: only that one may draw itself in.
bool entrancePlayed = false;

QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

// A grid ring is a nine-sided polygon with its corners on the axes, so a profile with equal
// ratings runs parallel to it.
QPolygonF ring(QSizeF canvas, double distance) {
  QPolygonF polygon;
  for (int axis = 0; axis < kAxes; ++axis) polygon << taRadarPoint(canvas, axis, distance);
  return polygon;
}

}  // namespace

// ---- geometry ----

const QStringList& taRadarAxisLabels() {
  static const QStringList labels{QStringLiteral("SPR"), QStringLiteral("CLI"), QStringLiteral("TT"),
                                  QStringLiteral("END"), QStringLiteral("ACC"), QStringLiteral("REC"),
                                  QStringLiteral("TEC"), QStringLiteral("LTT"), QStringLiteral("RES")};
  return labels;
}

// A canvas of 200 x 160 gives 160 / 2 - 28 = 52. With a shorter side of 56 or less the result is
// zero or negative, which paint() checks for.
double taRadarRadius(QSizeF canvas) {
  return std::min(canvas.width(), canvas.height()) / 2 - kLabelRoom;
}

// Axes are 40 degrees apart. The quarter turn taken off makes axis 0 point up, as y grows
// downwards: at distance 50 on a 200 x 200 canvas it lands on (100, 50).
QPointF taRadarPoint(QSizeF canvas, int axis, double distance) {
  const double angle = axis * 2 * std::numbers::pi / kAxes - std::numbers::pi / 2;
  return {canvas.width() / 2 + distance * std::cos(angle), canvas.height() / 2 + distance * std::sin(angle)};
}

QPolygonF taRadarCorners(QSizeF canvas, const QList<int>& ratings, double progress) {
  const double radius = taRadarRadius(canvas);
  QPolygonF corners;
  for (int axis = 0; axis < kAxes; ++axis) {
    const int rating = std::clamp(ratings.value(axis, 0), 0, 100);
    // A rating of 80 at radius 52, halfway through the growth, sits at 0.8 * 52 * 0.5 = 20.8 from
    // the centre.
    corners << taRadarPoint(canvas, axis, rating / 100.0 * radius * progress);
  }
  return corners;
}

double taRadarFillOpacity(qsizetype seriesCount) {
  return seriesCount >= 2 ? 0.14 : 0.22;
}

// ---- painter ----

TaRadarPainter TaRadarPainter::current(QList<TaRadarSeries> series, double progress) {
  // Palette and type are read at this moment and stored in the result, so a painter kept beyond
  // one frame would go on using the old colours.
  const QorTextStyle label = QorType::captionStyle(QorColors::textMuted(), 800, 0.6);
  return TaRadarPainter{std::move(series), progress, QorColors::borderSubtle(), label.font, label.color};
}

void TaRadarPainter::paint(QPainter& p, QSizeF canvas) const {
  // The test below is negated so that a NaN radius also returns, before the painter's state is
  // saved.
  const double radius = taRadarRadius(canvas);
  // Too small a canvas for the chart and its labels: nothing rather than a knot.
  if (!(radius > 0)) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(canvas.width() / 2, canvas.height() / 2);

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(gridColor, 0.8));
  // Four rings at quarters of the radius mark the ratings 25, 50, 75 and 100.
  for (int i = 1; i <= 4; ++i) p.drawPolygon(ring(canvas, i * radius / 4));
  for (int axis = 0; axis < kAxes; ++axis) p.drawLine(centre, taRadarPoint(canvas, axis, radius));

  const double fill = taRadarFillOpacity(series.size());
  // `progress` is a public field; without the clamp a value above 1 would push corners past the
  // outer ring.
  const double grown = std::clamp(progress, 0.0, 1.0);
  for (const TaRadarSeries& s : series) {
    // Each profile is drawn in three passes: a translucent fill, a solid outline, then the corner
    // dots, so its own fill never dulls its line.
    const QPolygonF corners = taRadarCorners(canvas, s.attributes.values(), grown);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(s.color, fill));
    p.drawPolygon(corners);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s.color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(corners);
    p.setPen(Qt::NoPen);
    p.setBrush(s.color);
    for (const QPointF& corner : corners) p.drawEllipse(corner, 2.5, 2.5);
  }

  p.setFont(labelFont);
  p.setPen(labelColor);
  const QFontMetricsF metrics(labelFont);
  const QStringList& labels = taRadarAxisLabels();
  for (int axis = 0; axis < kAxes; ++axis) {
    const QPointF at = taRadarPoint(canvas, axis, radius + kLabelDistance);
    // The box is centred on the label's point, so wide and narrow labels keep the same distance;
    // TextDontClip lets a glyph reach past the measured box.
    const QSizeF box(metrics.horizontalAdvance(labels[axis]), metrics.height());
    p.drawText(QRectF(at.x() - box.width() / 2, at.y() - box.height() / 2, box.width(), box.height()),
               Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, labels[axis]);
  }
  p.restore();
}

// ---- view ----

TaRadar::TaRadar(QList<TaRadarSeries> series, int size, bool animate, QWidget* parent)
    : QWidget(parent), series_(std::move(series)), size_(std::max(size, 0)), animate_(animate) {
  setObjectName(QStringLiteral("ta-radar"));
  setAccessibleName(QStringLiteral("Team radar"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  resize(size_, size_);
}

// Defined here, where Animation is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TaRadar::~TaRadar() = default;

// Leaves the entrance alone: a running one carries on with the new profiles from where it stands.
void TaRadar::setSeries(QList<TaRadarSeries> series) {
  series_ = std::move(series);
  update();
}

double TaRadar::progress() const {
  if (!entrance_) return 1;
  // The animation itself is started with a linear curve and the easing is applied here, once.
  return CubicBezier::emphasizedDecelerate()(entrance_->linearProgress());
}

bool TaRadar::isAnimating() const {
  return entrance_ && entrance_->isRunning();
}

void TaRadar::resetEntranceForTesting() {
  entrancePlayed = false;
}

void TaRadar::considerEntrance() {
  // A radar that was not asked to animate returns before the flag is set and so does not use up
  // the one entrance. Testing entrance_ keeps a radar that is hidden and shown again from starting
  // over.
  if (entrance_ || !animate_ || entrancePlayed) return;
  entrancePlayed = true;
  if (!qorAnimate(this)) return;
  entrance_ = std::make_unique<Animation>(this);
  entrance_->start(kEntrance, CubicBezier::linear());
}

void TaRadar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  considerEntrance();
}

void TaRadar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Colours and the label font are read from the theme on every paint.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
      event->type() == QEvent::StyleChange)
    update();
}

void TaRadar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  TaRadarPainter::current(series_, progress()).paint(p, QSizeF(size()));
}

}  // namespace qor
