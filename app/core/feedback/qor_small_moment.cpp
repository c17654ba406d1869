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
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double t = moment_->clock()->value();
    const double full = width();
    const double shown = std::max(0.001, QorSmallMoment::ribbonWidthAt(t)) * full;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Rounded top corners, square bottom ones: a rounded box reaching below the bar.
    const double r = moment_->options().ribbonRadius;
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, full, height() + 2 * r), r, r);
    p.setClipPath(clip);
    p.setOpacity(QorSmallMoment::ribbonOpacityAt(t));
    QLinearGradient gradient(0, 0, full, 0);
    gradient.setColorAt(0, QorColors::primary());
    gradient.setColorAt(1, QorColors::accent());
    p.fillRect(QRectF(0, 0, shown, height()), gradient);
  }

 private:
  QorSmallMoment* moment_;
};

constexpr int kRibbonHeight = 3;

}  // namespace

double QorSmallMoment::ribbonWidthAt(double t) {
  return CubicBezier::standard()(std::clamp(t / 0.45, 0.0, 1.0));
}

double QorSmallMoment::ribbonOpacityAt(double t) {
  return 1 - std::clamp((t - 0.7) / 0.3, 0.0, 1.0);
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
  const bool keyChanged = onceKey != options_.onceKey;
  options_.active = active;
  options_.onceKey = std::move(onceKey);
  // Before the first show the first show decides.
  if (firstHandled_ && active && (!wasActive || keyChanged)) attempt();
}

void QorSmallMoment::showEvent(QShowEvent* event) {
  QorMomentClock::showEvent(event);
  if (firstHandled_) return;
  firstHandled_ = true;
  if (options_.active) attempt();
}

void QorSmallMoment::resizeEvent(QResizeEvent* event) {
  QorMomentClock::resizeEvent(event);
  ribbon_->setGeometry(0, 0, width(), kRibbonHeight);
}

bool QorSmallMoment::drawsRibbon() const {
  return options_.ribbon && options_.spec.tier != QorMomentTier::quiet && !options_.spec.subdued;
}

void QorSmallMoment::attempt() {
  // A once-key stays claimed even when the user keeps this kind from popping up.
  if (options_.onceKey && !MomentLedger::instance().claimOnce(*options_.onceKey)) return;
  if (!PopUpPrefs::instance().allowsSpec(options_.spec)) return;
  QorMoments::fire(this, options_.spec,
                   options_.announce.isEmpty() ? std::nullopt : std::optional<QString>(options_.announce));
  if (!qorAnimate(this)) return;
  playing_ = true;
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
  setController(nullptr);
}

}  // namespace qor
