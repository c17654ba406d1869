/*
 * Shows a race's start in three widgets that read the same app clock: a text countdown, a chip for
 * a race that counts as live, and a row of five lights. The countdown ticks each second, while the
 * chip and the lights wait for the start on a single-shot timer and check the clock again on
 * waking. Both of those claim a once-key built from the subject in MomentLedger, which decides
 * whether their animation plays. Without a start no timer is set, and the countdown and the chip
 * shrink to nothing.
 */
#include "app/features/race_day/views/race_start_views.h"

#include "app/core/feedback/qor_pulse.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/race_day/models/race_day_data.h"
#include "lib/ui/motion/motion.h"
#include "lib/ui/text/tabular_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <chrono>

namespace qor {

namespace {

using namespace std::chrono_literals;

QDateTime nowTime() {
  return clock().nowDateTime();
}

// The wait until the start, held at zero once it has passed so that a timer never gets a negative
// delay. Milliseconds are scaled to microseconds: 4,000 ms before the start gives 4,000,000.
Micros untilStart(const QDateTime& start) {
  return std::max(Micros(0), Micros(nowTime().msecsTo(start) * 1000));
}

QFont countdownFont() {
  QFont f = QorType::titleStyle().font;
  f.setWeight(QFont::Bold);
  return f;
}

// The painted "LIVE" pill: a dot and the word in the legible error colour on a 15 % tint.
class LiveChipBody : public QWidget {
 public:
  LiveChipBody() {
    setObjectName(QStringLiteral("race-live-chip"));
    setAccessibleName(QStringLiteral("LIVE"));
    setFixedSize(sizeHint());
  }
  QSize sizeHint() const override {
    QFont f = QorType::font(11, 800);
    // The 30 px cover the 20 px before the word, where the dot sits, and 10 px after it. The font
    // must match the one in paintEvent, or the word no longer fits its pill.
    return QSize(QFontMetrics(f).horizontalAdvance(QStringLiteral("LIVE")) + 30, 22);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = QorColors::legible(QorColors::error());
    QColor fill = QorColors::error();
    fill.setAlphaF(0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 11, 11);
    p.setBrush(ink);
    p.drawEllipse(QPointF(12, height() / 2.0), 3.5, 3.5);
    p.setPen(ink);
    p.setFont(QorType::font(11, 800));
    p.drawText(QRectF(20, 0, width() - 24, height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("LIVE"));
  }
};

}  // namespace

// --- countdown ---------------------------------------------------------------

RaceDayCountdown::RaceDayCountdown(std::optional<QDateTime> start, QWidget* parent)
    : QWidget(parent), start_(std::move(start)) {
  setObjectName(QStringLiteral("race-day-countdown"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  if (!start_) {
    setFixedSize(0, 0);  // nothing to count down to
    return;
  }
  setAccessibleName(text());
  // The accessible name is a stored copy of the text, so each tick has to renew it along with the
  // painting.
  timer_ = clock().periodic(1s, [this] {
    setAccessibleName(text());
    // Only its own text repaints; the row is laid out again only when the text's width changes.
    if (sizeHint().width() != width()) updateGeometry();
    update();
  });
}

QString RaceDayCountdown::text() const {
  return start_ ? raceDayCountdown(*start_, nowTime()) : QString();
}

bool RaceDayCountdown::started() const {
  return start_ && nowTime() >= *start_;
}

// Measures the text as it reads now, so the hint changes as the countdown runs. It has to use the
// same font and tabular width as the painting.
QSize RaceDayCountdown::sizeHint() const {
  const QFontMetrics m(countdownFont());
  return QSize(int(tabularTextWidth(text(), countdownFont())) + 4, m.height() + 2);
}

void RaceDayCountdown::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(countdownFont());
  p.setPen(started() ? QorColors::success() : QorColors::textPrimary());
  drawTabularText(p, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// --- live chip ---------------------------------------------------------------

RaceLiveChip::RaceLiveChip(std::optional<QDateTime> start, QString subject, QWidget* parent)
    : QWidget(parent), start_(std::move(start)), subject_(std::move(subject)) {
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  // A start that has already passed needs no timer; the refresh() below settles what is shown.
  if (start_ && nowTime() < *start_) timer_ = clock().singleShot(untilStart(*start_), [this] { check(); });
  refresh();
}

bool RaceLiveChip::isLive(const QDateTime& start, const QDateTime& now) {
  if (now < start) return false;
  // The limit of 10,800,000 ms is three hours and is included: a race started at 18:00:00.000 is
  // live at 21:00:00.000 and no longer one millisecond later.
  return start.msecsTo(now) <= 10'800'000;
}

// The timer may wake while the clock still reads earlier than the start, for example after the
// clock was set back. It then looks again every 250 ms, since a refresh() at that point would
// leave the chip hidden with no timer left.
void RaceLiveChip::check() {
  if (start_ && nowTime() < *start_) {
    timer_ = clock().singleShot(250ms, [this] { check(); });
    return;
  }
  refresh();
}

void RaceLiveChip::refresh() {
  const bool live = start_ && isLive(*start_, nowTime());
  if (!live) {
    if (pulse_) {
      pulse_->hide();
      // Deletion waits for the event loop, so the pulse is hidden first, and the pointer is
      // cleared so that a later live refresh builds a new one.
      pulse_->deleteLater();
      pulse_ = nullptr;
    }
    setFixedSize(0, 0);
    return;
  }
  // Already showing: a repeated refresh must not add a second pulse or restart the first.
  if (pulse_) return;
  // The first live build claims the race's once-key: a pulse only the first time.
  if (!claimed_) claimed_ = MomentLedger::instance().claimOnce(moment::raceLive.onceKey(subject_));
  chip_ = new LiveChipBody;
  pulse_ = new QorPulse(chip_, *claimed_, 3, 1.12);
  layout()->addWidget(pulse_);
  // Undoes the fixed zero size set while the race was not live; without this the new chip would
  // stay invisible.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  pulse_->show();
}

// --- start lights ------------------------------------------------------------

StartLights::StartLights(std::optional<QDateTime> start, QString subject, QWidget* parent)
    : QWidget(parent), start_(std::move(start)), subject_(std::move(subject)), run_(this, [this] {
        update();
        if (!run_.isRunning() && fireAtEnd_) {
          fireAtEnd_ = false;
          QorMoments::fire(this, moment::startLights, QStringLiteral("The race has started"));
        }
      }) {
  setObjectName(QStringLiteral("start-lights-view"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Without a start there is nothing to wait for: the lights stay off.
  if (start_) {
    // Opening after the start sets the lights to green at once and neither claims the once-key nor
    // fires the moment.
    started_ = nowTime() >= *start_;
    if (!started_) timer_ = clock().singleShot(untilStart(*start_), [this] { check(); });
  }
  setAccessibleName(started_ ? QStringLiteral("Start lights: green")
                             : QStringLiteral("Start lights: waiting for the start"));
}

// The position in the run from 0 to 1. When started without a run in progress it is 1, which
// lightAt() turns into green, so a skipped and a finished animation look the same.
double StartLights::value() const {
  if (!started_) return 0;
  return run_.isRunning() ? run_.linearProgress() : 1.0;
}

void StartLights::check() {
  if (nowTime() < *start_) {
    timer_ = clock().singleShot(250ms, [this] { check(); });
    return;
  }
  go();
}

// Turns the lights on when the start comes while the widget exists. A claimed key with motion
// allowed plays the run and leaves the moment to its end; a claimed key without motion fires it
// now; an unclaimed key only shows green.
void StartLights::go() {
  started_ = true;
  setAccessibleName(QStringLiteral("Start lights: green"));
  const bool claimed = MomentLedger::instance().claimOnce(moment::startLights.onceKey(subject_));
  if (claimed && qorAnimate(this)) {
    // Set before the run starts, because the run's callback reads it.
    fireAtEnd_ = true;
    run_.start(1200ms, CubicBezier::linear());
  } else if (claimed) {
    QorMoments::fire(this, moment::startLights, QStringLiteral("The race has started"));
  }
  update();
}

StartLightState StartLights::lightAt(int index, double x, bool started) {
  if (!started) return StartLightState::off;
  if (x >= 5.0 / 6.0) return StartLightState::green;
  // Each sixth of the run is 200 ms. At 700 ms x is about 0.583, 6 * x is 3.5 and lit is 3, so
  // lights 0 to 2 are red and 3 and 4 are off.
  const int lit = std::clamp(int(6 * x), 0, 5);
  return index < lit ? StartLightState::red : StartLightState::off;
}

QSize StartLights::sizeHint() const {
  // Five 14 px circles, four 8 px gaps and a 6 px margin on each side, 114 by 26 px. The positions
  // in paintEvent use the same numbers, with a step of 14 + 8 = 22.
  return QSize(5 * 14 + 4 * 8 + 12, 14 + 12);
}

void StartLights::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double x = value();
  for (int i = 0; i < 5; ++i) {
    const QRectF circle(6 + i * 22, 6, 14, 14);
    const StartLightState state = lightAt(i, x, started_);
    if (state == StartLightState::off) {
      p.setPen(QPen(QorColors::border(), 1));
      p.setBrush(QorColors::surfaceLight());
      p.drawEllipse(circle);
      continue;
    }
    const QColor base = state == StartLightState::red ? QorColors::error() : QorColors::success();
    const QColor c = QorColors::legible(base);
    QColor glow = c;
    glow.setAlphaF(0.45 / 3);
    p.setPen(Qt::NoPen);
    // Three rings grow the circle by 6, 4 and 2 px. They overlap, so the faint tint gets stronger
    // towards the light, and the widest one just fills the 6 px margin.
    for (int r = 3; r >= 1; --r) {
      p.setBrush(glow);
      p.drawEllipse(circle.adjusted(-r * 2, -r * 2, r * 2, r * 2));
    }
    p.setPen(QPen(c, 1));
    p.setBrush(c);
    p.drawEllipse(circle);
  }
}

}  // namespace qor
