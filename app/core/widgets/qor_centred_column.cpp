/*
 * Places one child by hand, without a layout. place() sets the geometry while heightForWidth() and
 * sizeHint() answer the parent, and all of them measure through columnWidth() and childHeight(),
 * so the reported size matches the placed one.
 */
#include "app/core/widgets/qor_centred_column.h"

#include "app/core/widgets/adaptive/window_class.h"

#include <QEvent>

#include <algorithm>

namespace qor {

QorCentredColumn::QorCentredColumn(Options options, QWidget* parent) : QWidget(parent), options_(options) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void QorCentredColumn::setChild(QWidget* child) {
  child_ = child;
  child->setParent(this);
  child->show();
  updateGeometry();
  place();
}

int QorCentredColumn::heightForWidth(int width) const {
  return options_.margins.top() + childHeight(columnWidth(width)) + options_.margins.bottom();
}

QSize QorCentredColumn::sizeHint() const {
  // The child's wish is capped before the sides are added: with the default options a 600 wide
  // child asks for 440 + 48 = 488.
  const int w = std::min(options_.maxWidth, child_ ? child_->sizeHint().width() : 0) + 2 * side();
  return {w, heightForWidth(w)};
}

bool QorCentredColumn::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    place();
    updateGeometry();
  }
  return QWidget::event(event);
}

void QorCentredColumn::resizeEvent(QResizeEvent*) {
  place();
}

void QorCentredColumn::place() {
  if (!child_) return;
  const int w = columnWidth(width());
  const int h = childHeight(w);
  // Negative when the child is taller than the room, and the clamp below then keeps it at the top
  // margin. With margins of 24, a 600 high view and a 300 high child, free is 252 and the child
  // starts at 24 + 126 = 150.
  const int free = height() - options_.margins.top() - options_.margins.bottom() - h;
  child_->setGeometry((width() - w) / 2, options_.margins.top() + std::max(0, free / 2), w, h);
}

int QorCentredColumn::side() const {
  return options_.compactSide >= 0 && isCompact(this) ? options_.compactSide : options_.margins.left();
}

int QorCentredColumn::columnWidth(int width) const {
  return std::max(0, std::min(options_.maxWidth, width - 2 * side()));
}

int QorCentredColumn::childHeight(int width) const {
  if (!child_) return 0;
  // Styles may set fonts when they polish; measure with those.
  child_->ensurePolished();
  return child_->hasHeightForWidth() ? child_->heightForWidth(width) : child_->sizeHint().height();
}

}  // namespace qor
