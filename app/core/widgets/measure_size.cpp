/*
 * Two wrapper widgets for content whose height settles late. One waits until resizes have stopped
 * for a quiet period before it hands the size to its callback; the other asks a function for a
 * known height by width and text size, and falls back to the child's own height. Both depend on
 * the process-wide text scale only through the key passed to that function.
 */
#include "app/core/widgets/measure_size.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {
double textScale = 1.0;
}

double qorTextScale() {
  return textScale;
}

void setQorTextScale(double scale) {
  // Zero, negative and NaN scales all fail the comparison and become 1.0, so the key stays above
  // zero.
  textScale = scale > 0 ? scale : 1.0;
}

double reservedTextKey(const QWidget*) {
  return 14 * qorTextScale();
}

MeasureSize::MeasureSize(QWidget* child, OnSize onSize, std::chrono::milliseconds quiet, QWidget* parent)
    : QWidget(parent), child_(child), onSize_(std::move(onSize)), quiet_(quiet) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_) layout->addWidget(child_);
}

MeasureSize::~MeasureSize() {
  timer_ = TimerHandle();
  if (pending_) report();
}

void MeasureSize::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  sized(event->size());
}

void MeasureSize::sized(QSize size) {
  // A waiting size takes precedence over the last reported one, so repeating it does not restart
  // the quiet period.
  const std::optional<QSize>& against = pending_ ? pending_ : last_;
  if (against && *against == size) return;
  pending_ = size;
  timer_ = clock().singleShot(quiet_, [this] { report(); });
}

void MeasureSize::report() {
  if (!pending_) return;
  const QSize size = *pending_;
  pending_.reset();
  // A size that went from 50 high to 80 and back to 50 within the quiet period ends where it was
  // last reported, so nothing is sent.
  if (last_ && *last_ == size) return;
  last_ = size;
  if (onSize_) onSize_(size);
}

ReservedHeight::ReservedHeight(QWidget* child, HeightFor heightFor, QString key, QWidget* parent)
    : QWidget(parent), child_(child), heightFor_(std::move(heightFor)), key_(std::move(key)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  if (child_) child_->setParent(this);
}

std::optional<int> ReservedHeight::reservedFor(int width) const {
  if (!heightFor_) return std::nullopt;
  const auto h = heightFor_(width, reservedTextKey(this));
  if (!h) return std::nullopt;
  return int(std::round(*h));
}

int ReservedHeight::heightForWidth(int width) const {
  if (const auto h = reservedFor(width)) return *h;
  if (!child_) return 0;
  return child_->hasHeightForWidth() ? child_->heightForWidth(width) : child_->sizeHint().height();
}

QSize ReservedHeight::sizeHint() const {
  const QSize child = child_ ? child_->sizeHint() : QSize();
  // Without a child the width is -1, so the height is asked for at width 1 instead.
  return QSize(child.width(), heightForWidth(std::max(1, child.width())));
}

void ReservedHeight::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const auto h = reservedFor(width());
  // The key marks the reserved box only; without a height the view adds nothing.
  setObjectName(h ? key_ : QString());
  if (!child_) return;
  const int natural = child_->hasHeightForWidth() ? child_->heightForWidth(width()) : child_->sizeHint().height();
  child_->setGeometry(0, 0, width(), h ? std::max(*h, natural) : height());
}

}  // namespace qor
