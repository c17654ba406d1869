#include "app/core/widgets/focus_keeper.h"

#include "app/core/widgets/unsaved_changes_guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace qor {

namespace {

// Where the focus lands when `w` is given it: the end of its focus proxies.
QWidget* focusTargetOf(QWidget* w) {
  while (w && w->focusProxy()) w = w->focusProxy();
  return w;
}

class FocusKeeper : public QObject {
 public:
  explicit FocusKeeper(QObject* application) : QObject(application) {
    setObjectName(QStringLiteral("qor-focus-keeper"));
    application->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { followChange(old, now); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusOut || !watched->isWidgetType()) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    auto* w = static_cast<QWidget*>(watched);
    // Qt moves the focus on from a control that is hidden or disabled as a
    // Tab press would; a Tab the user pressed leaves a control that is still there.
    const bool passedOn = (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                          (!w->isVisible() || !w->isEnabled());
    leaving_ = passedOn ? w : nullptr;
    return false;
  }

 private:
  void followChange(QWidget* old, QWidget* now) {
    QPointer<QWidget> leaving = leaving_;
    leaving_ = nullptr;
    if (!leaving || old != leaving.data() || !now || now->window() != old->window()) return;
    QWidget* page = UnsavedChangesGuard::pageOf(old);
    if (!page) page = old->window();
    // A page that went with the control (a route left, a layer closed) is
    // followed by what its navigator or stack shows next: that gives the focus.
    if (!page || !page->isVisible() || !page->isEnabled()) return;
    // The page's own focus proxy may lead back into what went: then the
    // nearest holder of the page that can take the focus takes it.
    const auto takes = [old](QWidget* t) {
      return t && t != old && !old->isAncestorOf(t) && t->isVisible() && t->isEnabled();
    };
    QWidget* target = page;
    while (target && !takes(focusTargetOf(target))) target = target->parentWidget();
    if (!target || focusTargetOf(target) == now) return;
    target->setFocus(Qt::OtherFocusReason);
  }

  QPointer<QWidget> leaving_;
};

FocusKeeper* keeper() {
  auto* app = QCoreApplication::instance();
  return app ? app->findChild<FocusKeeper*>(QStringLiteral("qor-focus-keeper"), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void installFocusKeeper(QObject* application) {
  if (!application || keeper()) return;
  new FocusKeeper(application);
}

bool focusKeeperInstalled() {
  return keeper() != nullptr;
}

void removeFocusKeeperForTesting() {
  delete keeper();
}

}  // namespace qor
