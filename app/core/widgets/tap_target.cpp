#include "app/core/widgets/tap_target.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/material_icon.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

TapTarget::TapTarget(QWidget* child, Action onTap, QString tooltip, QString semanticLabel, qreal borderRadius,
                     QWidget* parent)
    : QWidget(parent), child_(child), onTap_(std::move(onTap)), radius_(borderRadius) {
  if (child) {
    child->setParent(this);
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  if (!tooltip.isEmpty()) setToolTip(tooltip);
  const QString label = !semanticLabel.isEmpty() ? semanticLabel : tooltip;
  if (!label.isEmpty()) setAccessibleName(label);
  setAttribute(Qt::WA_Hover);
  setAction(onTap_);
}

void TapTarget::setAction(Action onTap) {
  onTap_ = std::move(onTap);
  setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
  setProperty("qorButton", static_cast<bool>(onTap_));
  update();
}

TapTarget* TapTarget::icon(char16_t codepoint, Action onPressed, QString tooltip, std::optional<QColor> color,
                           QString key, int size, QWidget* parent) {
  auto* view = new MaterialIconView(codepoint, size, color);
  auto* target = new TapTarget(view, std::move(onPressed), std::move(tooltip), {}, QorSize::tapTarget / 2.0, parent);
  target->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  if (!key.isEmpty()) target->setObjectName(key);
  target->setEnabled(target->isTappable());
  return target;
}

namespace {
// A child's own size: its hint, at least its minimum (a fixed-size child has no hint).
QSize childSize(const QWidget* child) {
  return child ? child->sizeHint().expandedTo(child->minimumSize()).expandedTo(QSize(0, 0)) : QSize(0, 0);
}
}  // namespace

QSize TapTarget::sizeHint() const {
  const QSize c = childSize(child_);
  return c.expandedTo(QSize(QorSize::tapTarget, QorSize::tapTarget));
}

QSize TapTarget::minimumSizeHint() const {
  return sizeHint();
}

void TapTarget::setFillsChild(bool fill) {
  fill_ = fill;
  if (child_ && fill_) child_->setGeometry(rect());
}

void TapTarget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!child_) return;
  if (fill_) return child_->setGeometry(rect());
  const QSize c = childSize(child_).boundedTo(size());
  child_->setGeometry(QRect(QPoint((width() - c.width()) / 2, (height() - c.height()) / 2), c));
}

void TapTarget::paintEvent(QPaintEvent*) {
  if (!onTap_ || !(hovered_ || pressed_ || hasFocus())) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor tint = QorColors::primary();
  tint.setAlphaF(pressed_ ? 0.14 : 0.07);
  const QRectF r = QRectF(rect());
  const qreal radius = QorRadius::clampTo(radius_, r.width(), r.height());
  p.setPen(Qt::NoPen);
  p.setBrush(tint);
  p.drawRoundedRect(r, radius, radius);
}

void TapTarget::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void TapTarget::leaveEvent(QEvent* event) {
  hovered_ = false;
  pressed_ = false;
  update();
  QWidget::leaveEvent(event);
}

void TapTarget::mousePressEvent(QMouseEvent* event) {
  if (!onTap_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  update();
}

void TapTarget::mouseReleaseEvent(QMouseEvent* event) {
  if (!onTap_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const bool was = std::exchange(pressed_, false);
  update();
  if (was && rect().contains(event->position().toPoint())) {
    // The action may end this target (a navigation that rebuilds the bar).
    Action action = onTap_;
    action();
  }
}

void TapTarget::keyPressEvent(QKeyEvent* event) {
  if (onTap_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    Action action = onTap_;
    action();
    return;
  }
  QWidget::keyPressEvent(event);
}

MaterialIconView::MaterialIconView(char16_t codepoint, int size, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), codepoint_(codepoint), size_(size), color_(color) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MaterialIconView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawMaterialIcon(p, QRectF(rect()), codepoint_, size_, color_.value_or(QorColors::textMuted()));
}

}  // namespace qor
