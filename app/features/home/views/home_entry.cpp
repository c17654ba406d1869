/*
 * Ties the gap below a home card to the card's visibility. HomeEntry follows its child's own
 * hidden flag, while HomePhoneEntry sets its child's visibility from the width of the window it
 * watches.
 */
#include "app/features/home/views/home_entry.h"

#include <QEvent>
#include <QVBoxLayout>

namespace qor {

HomeEntry::HomeEntry(const QString& name, QWidget* child, int below, QWidget* parent)
    : QWidget(parent), child_(child) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, below);
  layout->setSpacing(0);
  layout->addWidget(child);
  child->installEventFilter(this);
  // Runs after addWidget: a widget without a parent counts as hidden until it is given one, so an
  // earlier call would hide the entry.
  follow();
}

bool HomeEntry::eventFilter(QObject* watched, QEvent* event) {
  // These two events report the child's own show or hide, even while the entry around it is
  // hidden.
  if (watched == child_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) follow();
  return QWidget::eventFilter(watched, event);
}

void HomeEntry::follow() {
  // isVisible() would be false whenever the entry itself is hidden, and the entry could then never
  // come back.
  if (child_->isHidden()) {
    hide();
  } else if (parentWidget()) {
    show();
  } else {
    // Not yet in the column: shown with it, never as a window of its own.
    setAttribute(Qt::WA_WState_ExplicitShowHide, false);
  }
}

HomeEntry* homeEntry(const QString& name, QWidget* child, int below) {
  return new HomeEntry(name, child, below);
}

HomePhoneEntry::HomePhoneEntry(const QString& name, QWidget* child, int below, QWidget* parent)
    : QWidget(parent), child_(child), below_(below) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(child);
  child->hide();
}

void HomePhoneEntry::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window is known only once shown and may differ after a reparent, so the filter moves along
  // with it.
  if (window() != window_) {
    if (window_) window_->removeEventFilter(this);
    window_ = window();
    window_->installEventFilter(this);
  }
  follow();
}

bool HomePhoneEntry::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) follow();
  return QWidget::eventFilter(watched, event);
}

void HomePhoneEntry::follow() {
  // At 599 px the child and its gap show; at 600 px both are gone.
  const bool phone = window_ && window_->width() < kPhoneWidth;
  child_->setVisible(phone);
  layout()->setContentsMargins(0, 0, 0, phone ? below_ : 0);
}

QWidget* homeSeam(const QString& key) {
  auto* seam = new QWidget;
  seam->setObjectName(QStringLiteral("home-entry-") + key);
  seam->hide();
  return seam;
}

}  // namespace qor
