/*
 * Puts two widgets in one box layout and lets a caller's function rearrange it; the constructor,
 * both events and the window class watcher all go through follow(), which drops repeats.
 */
#include "app/features/team_stats/strengths/window_class_box.h"

#include <QBoxLayout>

namespace qor {

WindowClassBox::WindowClassBox(QWidget* first, QWidget* second, int spacing, Arrange arrange, QWidget* parent)
    : QWidget(parent), layout_(new QBoxLayout(QBoxLayout::TopToBottom, this)), arrange_(std::move(arrange)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(spacing);
  layout_->addWidget(first);
  layout_->addWidget(second);
  follow();
  followWindowClass(this, [this] { follow(); });
}

void WindowClassBox::follow() {
  const WindowClass now = windowClass(this);
  if (arranged_ == now) return;
  // Recorded before arrange_ runs, so a resize caused by the arranging stops at the test above.
  arranged_ = now;
  if (arrange_) arrange_(layout_, now);
}

void WindowClassBox::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  follow();
}

void WindowClassBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  follow();
}

}  // namespace qor
