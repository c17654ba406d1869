#include "app/main/app_root.h"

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
  if (!afterFrame_.empty()) content->installEventFilter(this);
}

void AppRoot::afterFirstFrame(std::function<void()> fn) {
  afterFrame_.push_back(std::move(fn));
  if (content_) content_->installEventFilter(this);
}

bool AppRoot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::Paint && !afterFrame_.empty()) {
    content_->removeEventFilter(this);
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
