/*
 * Draws a cyclist at the current stage and, when a lower stage was stored for the season, rides it
 * up from there once per widget. The first showEvent() swaps the stored stage for the current one
 * and hands the old one to rideFrom(); while the animation runs, painting takes both position and
 * pedal angle from its progress.
 */
#include "app/core/widgets/season_rider.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/bike_rider_painter.h"
#include "lib/base/prefs.h"
#include "lib/ui/motion/motion.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace qor {

namespace {
using namespace std::chrono_literals;
constexpr double kRiderScale = 11.0 / 12.0;
constexpr double kRiderHalfWidth = 11;
}  // namespace

// With 3 stored, a first call with 5 returns 3 and stores 5; a second call in the same run still
// returns 3. Missing, unparsable or non-finite text gives none.
std::optional<double> seasonStageBefore(const QString& key, double stage) {
  // The value as first read in this run, so a second view in the same run
  // still sees what the device knew before it opened.
  static QHash<QString, std::optional<double>> firstRead;
  const QString pref = QStringLiteral("qor_moments_mem:") + key;
  if (!firstRead.contains(key)) {
    std::optional<double> old;
    if (const auto text = prefs().getString(pref)) {
      bool ok = false;
      const double v = text->toDouble(&ok);
      if (ok && std::isfinite(v)) old = v;
    }
    firstRead.insert(key, old);
  }
  const std::optional<double> old = firstRead.value(key);
  prefs().setString(pref, QString::number(stage));
  return old;
}

void RiderPainter::paint(QPainter& painter, double height) const {
  // 17.5 units of the cyclist at 11/12 fill the rider's 16.5 px box.
  const double top = height - 17.5 * kRiderScale;
  paintBikeRider(painter, QPointF(x_, top), color_, kRiderScale, angle_);
}

SeasonRider::SeasonRider(QString seasonId, int currentStage, int stageCount, double width, QWidget* parent)
    : QWidget(parent),
      seasonId_(std::move(seasonId)),
      current_(currentStage),
      count_(std::max(1, stageCount)),
      width_(width),
      ride_(this) {
  setObjectName(QStringLiteral("season-rider"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(QStringLiteral("You are at stage ") + QString::number(currentStage));
  setFixedHeight(int(std::ceil(kHeight)));
}

QSize SeasonRider::sizeHint() const {
  return QSize(int(std::ceil(width_)), int(std::ceil(kHeight)));
}

// With width 314 and 10 stages, the 9 gaps take 54 px and each stage is 26 wide: stage 1 is
// centred at 13, stage 2 at 45. count_ is at least 1, so the division holds.
double SeasonRider::stageCentre(int n) const {
  const double g = (width_ - (count_ - 1) * kGap) / count_;
  return (n - 1) * (kGap + g) + g / 2;
}

double SeasonRider::riderX() const {
  const double to = stageCentre(current_);
  if (!from_ || !ride_.isRunning()) return to - kRiderHalfWidth;
  const double from = stageCentre(*from_);
  return from + (to - from) * CubicBezier::standard()(ride_.linearProgress()) - kRiderHalfWidth;
}

void SeasonRider::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  // Set before the lookup, so hiding and showing the widget again neither rereads the stage nor
  // repeats the ride.
  started_ = true;
  const std::optional<double> before = seasonStageBefore(QStringLiteral("season_stage:") + seasonId_, current_);
  if (before) rideFrom(int(*before));
}

void SeasonRider::rideFrom(int stage) {
  if (stage <= 0 || stage >= current_) return;
  if (!qorAnimate(this)) return;  // skipped, not postponed: the stage is already stored
  from_ = stage;
  // Linear, because riderX() applies the easing curve itself while the pedals turn at an even
  // pace.
  ride_.start(900ms, CubicBezier::linear());
}

void SeasonRider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // At rest the angle is 18, the value the ride ends on, so the pedals don't jump when it stops.
  const double angle = (ride_.isRunning() ? ride_.linearProgress() : 1.0) * 18;
  RiderPainter(riderX(), angle, QorColors::jerseyYellow()).paint(p, kHeight);
}

}  // namespace qor
