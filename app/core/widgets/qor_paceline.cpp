/*
 * Shows a loading drawing after a wait, driven by a single progress value. The first show starts
 * either the animation or, with motion reduced, a single timer; both lead to refresh(), which
 * picks the visible parts from value(). The drawing keeps no progress of its own but asks its
 * owner for phase() when it paints.
 */
#include "app/core/widgets/qor_paceline.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/paceline_painter.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

using namespace std::chrono_literals;
// The wait's share of the whole run: 600 / 12600, about 0.048.
constexpr double kWaitPoint = double(QorPaceline::kWaitMs) / QorPaceline::kTotalMs;

class PacelineDrawing : public QWidget {
 public:
  PacelineDrawing(const QorPaceline* owner, QColor color, QWidget* parent)
      : QWidget(parent), owner_(owner), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PacelinePainter(owner_->phase(), color_, QorColors::border()).paint(p, width(), height());
  }

 private:
  const QorPaceline* owner_;
  QColor color_;
};

}  // namespace

QorPaceline::QorPaceline(double size, QColor color, QString label, QWidget* parent)
    : QWidget(parent), size_(size), color_(color), label_(std::move(label)), animation_(this, [this] { refresh(); }) {
  setObjectName(QStringLiteral("qor-paceline"));
  setAccessibleName(QStringLiteral("Loading"));
  setAccessibleDescription({});
  // The box keeps a 120 to 36 ratio, rounded up: a size of 18 gives 60 by 18. The empty
  // placeholder and the drawing share it, so swapping them does not move the layout.
  const QSize box(int(std::ceil(size * 120 / 36)), int(std::ceil(size)));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  waiting_ = new QWidget(this);
  waiting_->setObjectName(QStringLiteral("paceline-waiting"));
  waiting_->setFixedSize(box);
  column->addWidget(waiting_, 0, Qt::AlignHCenter);
  drawing_ = new PacelineDrawing(this, color_, this);
  drawing_->setObjectName(QStringLiteral("paceline"));
  drawing_->setFixedSize(box);
  drawing_->hide();
  column->addWidget(drawing_, 0, Qt::AlignHCenter);
  caption_ = new QorTextLine(label_ + QStringLiteral("…"), this);
  caption_->setObjectName(QStringLiteral("paceline-label"));
  caption_->setTextFont(QorType::captionStyle().font);
  caption_->setColor(QorColors::textSecondary());
  caption_->setAlignment(Qt::AlignCenter);
  caption_->hide();
  column->addWidget(caption_, 0, Qt::AlignHCenter);
}

void QorPaceline::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Later shows, such as after a tab switch, neither restart the run nor repeat the wait.
  if (started_) return;
  started_ = true;
  reduced_ = !qorAnimate(this);
  if (!reduced_) {
    animation_.start(std::chrono::milliseconds(kTotalMs), CubicBezier::linear());
  } else {
    wait_ = clock().singleShot(std::chrono::milliseconds(kWaitMs), [this] {
      reachedWait_ = true;
      refresh();
    });
  }
  refresh();
}

double QorPaceline::value() const {
  if (!started_) return 0;
  if (reduced_) return reachedWait_ ? kWaitPoint : 0;
  return animation_.linearProgress();
}

bool QorPaceline::isWaiting() const {
  // The small tolerance lets a value that rounding left just under the wait point count as past
  // it.
  return value() < kWaitPoint - 1e-9;
}

double QorPaceline::phase() const {
  if (reduced_) return 0;
  // Rescales what follows the wait to 0..10: at 6600 ms the value is about 0.524, which gives 5.
  return 10 * std::clamp((value() - kWaitPoint) / (1 - kWaitPoint), 0.0, 1.0);
}

void QorPaceline::refresh() {
  const bool waiting = isWaiting();
  waiting_->setVisible(waiting);
  drawing_->setVisible(!waiting);
  // Only the still form needs the caption, as nothing moves there to show that work goes on.
  caption_->setVisible(!waiting && reduced_);
  if (!waiting) drawing_->update();
}

}  // namespace qor
