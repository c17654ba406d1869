/*
 * Runs a clock around a child widget and draws a ribbon from the clock's value. showEvent() and
 * setActive() both end in attempt(), which first asks fire() whether the moment may play, then
 * hands the clock to the base class and starts it. The clock's completed signal leads to
 * finishPlay(), which undoes this. Each tick repaints the ribbon widget, whose drawing is the
 * static paintRibbon().
 */
#include "app/core/feedback/qor_small_moment.h"

#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/pop_up_prefs.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_colors.h"
#include "lib/ui/motion/motion.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

// The 3 px bar along the top edge, clipped to the card's rounded top corners.
class MomentRibbon : public QWidget {
 public:
  MomentRibbon(QorSmallMoment* moment) : QWidget(moment), moment_(moment) {
    setObjectName(QStringLiteral("moment-ribbon"));
    // The ribbon is raised above the child during a play, so it must not take the mouse from it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QorSmallMoment::paintRibbon(p, QRectF(rect()), moment_->options().ribbonRadius, moment_->clock()->value());
  }

 private:
  QorSmallMoment* moment_;
};

}  // namespace

double QorSmallMoment::ribbonWidthAt(double t) {
  return CubicBezier::standard()(std::clamp(t / 0.45, 0.0, 1.0));
}

double QorSmallMoment::ribbonOpacityAt(double t) {
  // Fully opaque up to t = 0.7, then falling in a straight line: t = 0.85 gives 1 - 0.15 / 0.3 =
  // 0.5.
  return 1 - std::clamp((t - 0.7) / 0.3, 0.0, 1.0);
}

void QorSmallMoment::paintRibbon(QPainter& p, const QRectF& box, double radius, double t) {
  const double full = box.width();
  // The floor keeps the bar from having no width at t = 0: a 400 px box then shows 0.4 px.
  const double shown = std::max(0.001, ribbonWidthAt(t)) * full;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Rounded top corners, square bottom ones: a rounded box reaching below the bar.
  QPainterPath clip;
  // With a bar 3 px high and a radius of 12 the clip box is 27 px high, so its lower corners begin
  // to curve at 15 px, well below the bar.
  clip.addRoundedRect(QRectF(box.left(), box.top(), full, box.height() + 2 * radius), radius, radius);
  p.setClipPath(clip, Qt::IntersectClip);
  p.setOpacity(ribbonOpacityAt(t));
  // The gradient spans the full width, not the drawn part, so each colour keeps its place while
  // the bar grows.
  QLinearGradient gradient(box.left(), 0, box.left() + full, 0);
  gradient.setColorAt(0, QorColors::primary());
  gradient.setColorAt(1, QorColors::accent());
  p.fillRect(QRectF(box.left(), box.top(), shown, box.height()), gradient);
  p.restore();
}

// Returns false without firing when the ledger refuses the key or the preferences refuse the spec.
// Without a key the ledger is not asked, so repeated calls can fire again.
bool QorSmallMoment::fire(QWidget* from, const QorMomentSpec& spec, const QString& announce,
                          const std::optional<QString>& onceKey) {
  // A once-key stays claimed even when the user keeps this kind from popping up.
  if (onceKey && !MomentLedger::instance().claimOnce(*onceKey)) return false;
  if (!PopUpPrefs::instance().allowsSpec(spec)) return false;
  QorMoments::fire(from, spec, announce.isEmpty() ? std::nullopt : std::optional<QString>(announce));
  return true;
}

bool QorSmallMoment::drawsRibbonFor(const QorMomentSpec& spec) {
  return spec.tier != QorMomentTier::quiet && !spec.subdued;
}

QorSmallMoment::QorSmallMoment(QWidget* child, Options options, QWidget* parent)
    : QorMomentClock(child, parent), options_(std::move(options)), clock_(new QorMomentController(kDuration, this)) {
  setObjectName(QStringLiteral("small-moment"));
  ribbon_ = new MomentRibbon(this);
  ribbon_->hide();
  connect(clock_, &QorMomentController::ticked, ribbon_, [this] { ribbon_->update(); });
  connect(clock_, &QorMomentController::completed, this, [this] { finishPlay(); });
}

void QorSmallMoment::setActive(bool active, std::optional<QString> onceKey) {
  const bool wasActive = options_.active;
  // Compared before options_ is overwritten below. Going from key "a" to "b" while active counts
  // as a new attempt; the same key while active does not.
  const bool keyChanged = onceKey != options_.onceKey;
  options_.active = active;
  options_.onceKey = std::move(onceKey);
  // Before the first show the first show decides.
  if (firstHandled_ && active && (!wasActive || keyChanged)) attempt();
}

void QorSmallMoment::showEvent(QShowEvent* event) {
  QorMomentClock::showEvent(event);
  if (firstHandled_) return;
  // Set even when the view is inactive, so from here on only setActive() can start a play.
  firstHandled_ = true;
  if (options_.active) attempt();
}

void QorSmallMoment::resizeEvent(QResizeEvent* event) {
  QorMomentClock::resizeEvent(event);
  ribbon_->setGeometry(0, 0, width(), kRibbonHeight);
}

bool QorSmallMoment::drawsRibbon() const {
  return options_.ribbon && drawsRibbonFor(options_.spec);
}

void QorSmallMoment::attempt() {
  if (!fire(this, options_.spec, options_.announce, options_.onceKey)) return;
  // Checked after fire(), because the moment itself must go out even when nothing is to move.
  if (!qorAnimate(this)) return;
  playing_ = true;
  // After an earlier play the clock stands at its end, so it is rewound before the base class gets
  // it; otherwise the child could start from the finished state.
  clock_->seek(0);
  setController(clock_);
  if (drawsRibbon()) {
    ribbon_->setGeometry(0, 0, width(), kRibbonHeight);
    ribbon_->show();
    ribbon_->raise();
  }
  clock_->start();
}

void QorSmallMoment::finishPlay() {
  playing_ = false;
  ribbon_->hide();
  // Detaches the finished clock from the base class; attempt() sets it again for the next play.
  setController(nullptr);
}

}  // namespace qor
