#include "app/core/widgets/tap_target.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/material_icon.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

// The focus ring, drawn above the child (a child paints over its parent, so
// the target itself could only draw under it).
class TapFocusRing final : public QWidget {
 public:
  explicit TapFocusRing(TapTarget* target) : QWidget(target), target_(target) {
    setObjectName(QStringLiteral("tap-target-focus-ring"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Inside the target's box: its neighbours may cover anything outside it.
    const qreal half = QorSize::focusRing / 2;
    paintQorFocusRing(p, QRectF(rect()).adjusted(half, half, -half, -half), target_->borderRadius());
  }

 private:
  TapTarget* target_;
};

// A tappable target reads as a button with the press action; a labelled one
// that is not tappable as a text. A labelled target stands for its child,
// which is left out of the tree.
class TapTargetAccessible final : public QAccessibleWidget {
 public:
  explicit TapTargetAccessible(TapTarget* target) : QAccessibleWidget(target, QAccessible::Button) {}

  QAccessible::Role role() const override {
    if (target()->isTappable()) return QAccessible::Button;
    return labelled() ? QAccessible::StaticText : QAccessible::Client;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (!target()->isTappable()) s.focusable = false;
    return s;
  }
  // The child alone (the focus ring is drawing, not content).
  int childCount() const override { return shownChild() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    QWidget* c = shownChild();
    return c && index == 0 ? QAccessible::queryAccessibleInterface(c) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    QWidget* c = shownChild();
    return c && child && child->object() == c ? 0 : -1;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (target()->isTappable() && target()->isEnabled()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (name == pressAction()) return target()->press();
    QAccessibleWidget::doAction(name);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name == pressAction()) return {QStringLiteral("Space"), QStringLiteral("Return")};
    return QAccessibleWidget::keyBindingsForAction(name);
  }

 private:
  TapTarget* target() const { return static_cast<TapTarget*>(widget()); }
  bool labelled() const { return !target()->accessibleName().isEmpty(); }
  QWidget* shownChild() const { return labelled() ? nullptr : target()->child(); }
};

QAccessibleInterface* tapTargetAccessible(const QString&, QObject* object) {
  if (auto* target = qobject_cast<TapTarget*>(object)) return new TapTargetAccessible(target);
  return nullptr;
}

void installAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(tapTargetAccessible);
    return true;
  }();
  (void)installed;
}

bool isPressKey(const QKeyEvent* event) {
  const int key = event->key();
  return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TapTarget::TapTarget(QWidget* child, Action onTap, QString tooltip, QString semanticLabel, qreal borderRadius,
                     QWidget* parent)
    : QWidget(parent), child_(child), onTap_(std::move(onTap)), radius_(borderRadius) {
  installAccessibleFactory();
  if (child) {
    child->setParent(this);
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  ring_ = new TapFocusRing(this);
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
  showFocusRing(hasFocus());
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
  if (!hasHeightForWidth()) return sizeHint();
  // The height comes from heightForWidth; only the width stays the child's least.
  const QSize least = child_->minimumSizeHint().expandedTo(child_->minimumSize());
  return QSize(std::max(least.width(), int(QorSize::tapTarget)), int(QorSize::tapTarget));
}

bool TapTarget::hasHeightForWidth() const {
  return fill_ && child_ && child_->hasHeightForWidth();
}

int TapTarget::heightForWidth(int width) const {
  if (!hasHeightForWidth()) return QWidget::heightForWidth(width);
  return std::max({child_->heightForWidth(width), child_->minimumHeight(), int(QorSize::tapTarget)});
}

void TapTarget::setFillsChild(bool fill) {
  fill_ = fill;
  if (child_ && fill_) child_->setGeometry(rect());
  updateGeometry();
}

void TapTarget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ring_->setGeometry(rect());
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
  if (was && rect().contains(event->position().toPoint())) press();
}

void TapTarget::press() {
  if (!onTap_ || !isEnabled()) return;
  // The action may end this target (a navigation that rebuilds the bar).
  Action action = onTap_;
  action();
}

void TapTarget::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (onTap_ && isPressKey(event) && !(event->modifiers() & chord)) {
    // A held key presses once: a repeat would send the action again.
    if (!event->isAutoRepeat()) press();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TapTarget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  showFocusRing(true);
}

void TapTarget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  showFocusRing(false);
}

void TapTarget::showFocusRing(bool shown) {
  shown = shown && onTap_;
  if (shown) {
    ring_->setGeometry(rect());
    ring_->raise();
  }
  ring_->setVisible(shown);
  update();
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
