/*
 * Shows a number that counts to its new value, with an optional badge for the change. The count
 * runs from begin_ to end_ along one animation; its callback repaints the inner text widget, which
 * asks its owner for the text at that moment. The first count waits for the first show, and later
 * ones start from setValue(). Layout is refreshed when a count starts and when it ends, not on
 * each frame.
 */
#include "app/core/widgets/motion/qor_count_up.h"

#include "app/core/widgets/motion/qor_delta.h"
#include "lib/ui/motion/motion.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace qor {

// The moving text: painted with tabular digits, silent for assistive
// technology (the count-up itself carries the label).
class QorCountUp::NumberText : public QWidget {
 public:
  explicit NumberText(QorCountUp* owner) : QWidget(owner), owner_(owner) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QSize sizeHint() const override {
    const QorTextStyle s = owner_->style();
    const QFontMetricsF m(s.font);
    // As wide as the wider of the two ends, so the row does not jump while counting.
    const qreal w = std::max(tabularTextWidth(owner_->text(), s.font),
                             tabularTextWidth(owner_->options_.format(owner_->end_), s.font));
    // The line height is a factor of the pixel size: 1.4 at 20 pixels gives 28. Without one the
    // font's own height is used.
    return QSizeF(std::ceil(w), std::ceil(s.lineHeight ? *s.lineHeight * s.font.pixelSize() : m.height())).toSize();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QorTextStyle s = owner_->style();
    p.setFont(s.font);
    p.setPen(s.color);
    drawTabularText(p, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, owner_->text());
  }

 private:
  QorCountUp* owner_;
};

QorCountUp::QorCountUp(int value, Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      begin_(options_.from.value_or(value)),
      end_(value),
      controller_(this, [this] {
        number_->update();
        // With the count over, text() is the final text alone, so the width reserved for the wider
        // end can be given back.
        if (!controller_.isRunning()) number_->updateGeometry();
      }) {
  setObjectName(QStringLiteral("qor-count-up"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  if (!options_.format) options_.format = qorFormatWhole;
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(4);
  number_ = new NumberText(this);
  if (!options_.textKey.isEmpty()) number_->setObjectName(options_.textKey);
  row_->addWidget(number_, 0, Qt::AlignVCenter);
  setAccessibleName(options_.format(end_));
}

QorTextStyle QorCountUp::style() const {
  return options_.style ? *options_.style : QorType::bodyStyle();
}

double QorCountUp::shownValue() const {
  return begin_ + (end_ - begin_) * controller_.progress();
}

QString QorCountUp::text() const {
  // At rest the text is formatted from the integer itself, not from the interpolated value, so no
  // rounding shows.
  return controller_.isRunning() ? options_.format(shownValue()) : options_.format(end_);
}

void QorCountUp::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Showing the widget again does not replay the count.
  if (started_) return;
  started_ = true;
  if (begin_ != end_ && qorAnimate(this)) {
    run();
  } else {
    controller_.finish();
  }
}

void QorCountUp::run() {
  if (qorAnimate(this)) {
    controller_.start(600ms, CubicBezier::standard());
  } else {
    controller_.finish();
  }
  number_->updateGeometry();
}

void QorCountUp::setValue(int value) {
  if (value == end_) return;
  // Must be read before end_ changes, since shownValue() depends on it. Halfway from 10 to 20,
  // setValue(30) goes on from 15, while the badge shows 10, the step between the two targets.
  begin_ = shownValue();
  const int old = end_;
  end_ = value;
  setAccessibleName(options_.format(end_));
  if (options_.showDelta) {
    lastChange_ = value - old;
    ++serial_;
    // A fresh badge for every change, so that it pops and settles again.
    delete delta_;
    if (*lastChange_ != 0) {
      QorDelta::Options badge;
      badge.settles = true;
      badge.format = options_.deltaFormat;
      delta_ = new QorDelta(*lastChange_, badge, this);
      row_->addWidget(delta_, 0, Qt::AlignVCenter);
      // Showing the badge triggers its pop and starts its settle timer. In a hidden count-up it
      // waits for the owner to be shown.
      if (isVisible()) delta_->show();
    }
  }
  if (started_) run();
}

}  // namespace qor
