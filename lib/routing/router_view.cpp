/*
 * Hosts the router's page widgets and turns Back input into router calls. The constructor attaches
 * to the router, which may start it, and fills the layout with the navigator view it gets back.
 * Escape, Alt+Left, the Back key and the mouse's back button all end in handleBack. After
 * detachFromRouter the view has no router and input gets default handling.
 */
#include "lib/routing/router_view.h"

#include "lib/routing/navigator_view.h"
#include "lib/routing/router.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace qor::routing {

RouterView::RouterView(Router* router, QWidget* parent) : QWidget(parent), router_(router) {
  setObjectName(QStringLiteral("router-view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (!router_) return;
  navigator_ = router_->attachView(this);
  if (navigator_) layout->addWidget(navigator_);
}

RouterView::~RouterView() {
  if (router_) router_->detachView(this);
}

void RouterView::detachFromRouter() {
  if (router_) router_->detachView(this);
  router_ = nullptr;
  delete navigator_;  // its pages must go now: their router state is going away or moving
  navigator_ = nullptr;
}

void RouterView::keyPressEvent(QKeyEvent* event) {
  // Arrow keys may carry the keypad flag, which would spoil the exact match for Alt+Left.
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool back = (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) ||
                    (event->key() == Qt::Key_Left && mods == Qt::AltModifier) || event->key() == Qt::Key_Back;
  if (!back || !router_) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (event->isAutoRepeat()) {
    event->accept();  // holding the key down does no more
    return;
  }
  if (router_->handleBack()) {
    event->accept();
  } else {
    // Nothing took the Back, so the event passes on to the parent widget.
    event->ignore();
  }
}

void RouterView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::BackButton && router_) {
    if (router_->handleBack()) {
      event->accept();
      return;
    }
  }
  QWidget::mousePressEvent(event);
}

}  // namespace qor::routing
