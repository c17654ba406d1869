/*
 * Covers a window with a full-size child page that holds one content widget and a close button,
 * fades it in and reports when it is gone. open() is the guarded way in; the button, Escape and
 * the end of the session all lead to close(), which completes closed_. An event filter on the
 * window keeps the page at the window's size.
 */
#include "app/features/broadcast/views/broadcast_page.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/overlay/session_overlays.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>

using namespace std::chrono_literals;

namespace qor::broadcast {

BroadcastPage::BroadcastPage(QWidget* context, QWidget* content, const QString& key, const QString& closeKey,
                             int margin)
    : QWidget(context->window()),
      window_(context->window()),
      content_(content),
      margin_(margin),
      fade_(this, 0.0, [this] { applyFade(); }) {
  setObjectName(key);
  // Keeps clicks the page does not handle from reaching the window beneath.
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::StrongFocus);
  content_->setParent(this);
  auto* button = new QorIconButton(materialicon::close, 24, mainText(), QStringLiteral("Close"), this);
  button->setObjectName(closeKey);
  button->setMinimumSize(44, 44);
  connect(button, &QAbstractButton::clicked, this, [this] { close(); });
  // Has to be set before the page is shown, since resizeEvent uses both the button and the
  // content.
  closeButton_ = button;
  window_->installEventFilter(this);
  setGeometry(window_->rect());
  QWidget::show();
  raise();
  content_->show();
  content_->setFocus(Qt::OtherFocusReason);
  fade_.setTarget(1.0, qorMotion(this, 150ms));
  applyFade();
  // A ceremony belongs to the session it played in: a sign-out takes it away.
  holdForSession(this, [this] { close(); });
}

BroadcastPage::~BroadcastPage() {
  if (window_) window_->removeEventFilter(this);
  // Covers a page destroyed without close(), for example along with its parent window, so that
  // whoever awaits closed_ is not left hanging.
  closed_.complete();
}

BroadcastPage* BroadcastPage::open(QWidget* context, QWidget* content, const QString& key, const QString& closeKey,
                                   int margin) {
  if (!context || !context->window()) {
    // The content belongs to this call even when it fails, so the caller must not touch it after a
    // null result.
    delete content;
    return nullptr;
  }
  return new BroadcastPage(context, content, key, closeKey, margin);
}

void BroadcastPage::close() {
  if (closed_.isCompleted()) return;
  hide();
  // Deferred, because close() can run inside the button's click or the page's own key handler,
  // which still need the objects alive. The completed check above makes a second close() harmless.
  deleteLater();
  closed_.complete();
}

void BroadcastPage::applyFade() {
  const double opacity = fade_.value();
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  if (opacity >= 1) {
    // At full opacity the effect is removed, and Qt deletes it, so the page paints directly again.
    // It is looked up on each call rather than stored, which leaves no stale pointer.
    if (effect) setGraphicsEffect(nullptr);
    update();
    return;
  }
  if (!effect) {
    effect = new FadeEffect(this);
    setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

bool BroadcastPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) setGeometry(window_->rect());
  return QWidget::eventFilter(watched, event);
}

void BroadcastPage::keyPressEvent(QKeyEvent* event) {
  // The scene consumes Escape while it runs; once it rests, Escape is Back.
  if (event->key() == Qt::Key_Escape) {
    // A skip_ that returns true has used the key itself; without one, or when it returns false,
    // the page closes.
    if (!skip_ || !skip_()) close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void BroadcastPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), onPodium());
}

void BroadcastPage::resizeEvent(QResizeEvent*) {
  // With a margin of 24, a 1000 x 700 page gives the content 952 x 652. The button ignores the
  // margin and is raised to stay clickable above the content.
  content_->setGeometry(rect().adjusted(margin_, margin_, -margin_, -margin_));
  const QSize b = closeButton_->sizeHint().expandedTo(QSize(44, 44));
  closeButton_->setGeometry(width() - 8 - b.width(), 8, b.width(), b.height());
  closeButton_->raise();
}

}  // namespace qor::broadcast
