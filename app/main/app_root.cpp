#include "app/main/app_root.h"

#include <QApplication>
#include <QEvent>
#include <QStackedLayout>

namespace qor {

AppRoot::AppRoot(QWidget* parent) : QWidget(parent), stack_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("app-root"));
  stack_->setContentsMargins(0, 0, 0, 0);
}

void AppRoot::setContent(QWidget* content) {
  if (content_) {
    stack_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = content;
  stack_->addWidget(content);
  stack_->setCurrentWidget(content);
}

void AppRoot::afterFirstFrame(std::function<void()> fn) {
  afterFrame_.push_back(std::move(fn));
  watch(true);
}

// The frame is the first paint of the root view or of anything in it: an
// opaque child that covers the whole view (the signed-in shell's backdrop)
// leaves the root view itself nothing to paint.
void AppRoot::watch(bool on) {
  if (on == watching_) return;
  watching_ = on;
  if (on) {
    qApp->installEventFilter(this);
  } else {
    qApp->removeEventFilter(this);
  }
}

AppRoot::~AppRoot() {
  watch(false);
}

bool AppRoot::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && content_ && watched->isWidgetType() && !afterFrame_.empty() &&
      (watched == content_ || content_->isAncestorOf(static_cast<QWidget*>(watched)))) {
    watch(false);
    auto callbacks = std::move(afterFrame_);
    afterFrame_.clear();
    // After the frame has been drawn, not inside its paint.
    QMetaObject::invokeMethod(
        this,
        [callbacks] {
          for (const auto& fn : callbacks) fn();
        },
        Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qor
