/*
 * Stacks the pages in the same rectangle and shows those whose opacity is above 0. A change from
 * the tab bar or a caller goes through setCurrentIndex, which updates current_ and then moves
 * position_; layoutPages derives visibility and effects from both. The size methods report the
 * current page alone once setFitsCurrentPage is on, and check current_ against the page count
 * first, since there may be no pages.
 */
#include "app/core/widgets/motion/qor_tab_bar_view.h"

#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QTabBar>

#include <cmath>

using namespace std::chrono_literals;

namespace qor {

QorTabBarView::QorTabBarView(QTabBar* controller, QList<QWidget*> pages, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      pages_(std::move(pages)),
      position_(this, 0.0, [this] { layoutPages(); }) {
  setObjectName(QStringLiteral("qor-tab-bar-view"));
  for (QWidget* page : pages_) page->setParent(this);
  if (controller_) {
    // A tab bar without tabs reports -1.
    current_ = std::max(0, controller_->currentIndex());
    position_.jumpTo(current_);
    connect(controller_, &QTabBar::currentChanged, this, [this](int i) { setCurrentIndex(i); });
  }
  layoutPages();
}

bool QorTabBarView::fades() const {
  // The window's width decides: pages inside a scroll area are a scroll bar narrower than it.
  const QWidget* w = window();
  return (w ? w->width() : width()) < 600 && qorAnimate(this);
}

void QorTabBarView::setCurrentIndex(int index) {
  // Setting the tab bar below emits currentChanged and comes back here; as current_ already equals
  // the index, that second call ends at this check.
  if (index < 0 || index >= pages_.size() || index == current_) return;
  current_ = index;
  if (fades()) {
    position_.setTarget(index, 300ms, CubicBezier::standard());
  } else {
    position_.jumpTo(index);
  }
  if (controller_ && controller_->currentIndex() != index) controller_->setCurrentIndex(index);
  layoutPages();
  if (fitsCurrent_) updateGeometry();
}

double QorTabBarView::pageOpacity(int i) const {
  // At rest the current page alone is visible, whatever position_ holds.
  if (!fades() || !position_.isAnimating()) return i == current_ ? 1.0 : 0.0;
  // Halfway between pages 0 and 1 each has 1 - 0.5 / 0.6, about 0.17; at 0.3 page 0 has 0.5 and
  // page 1 is clamped to 0.
  return std::clamp(1 - std::abs(position_.value() - i) / 0.6, 0.0, 1.0);
}

void QorTabBarView::setFitsCurrentPage(bool fits) {
  if (fits == fitsCurrent_) return;
  fitsCurrent_ = fits;
  updateGeometry();
}

QSize QorTabBarView::sizeHint() const {
  if (fitsCurrent_) return current_ < pages_.size() ? pages_.at(current_)->sizeHint() : QSize();
  QSize size;
  for (QWidget* page : pages_) size = size.expandedTo(page->sizeHint());
  return size;
}

QSize QorTabBarView::minimumSizeHint() const {
  if (fitsCurrent_ && current_ < pages_.size()) return pages_.at(current_)->minimumSizeHint();
  return QWidget::minimumSizeHint();
}

bool QorTabBarView::hasHeightForWidth() const {
  return fitsCurrent_ && current_ < pages_.size() && pages_.at(current_)->hasHeightForWidth();
}

int QorTabBarView::heightForWidth(int width) const {
  if (!hasHeightForWidth()) return QWidget::heightForWidth(width);
  return pages_.at(current_)->heightForWidth(width);
}

bool QorTabBarView::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    layoutPages();
    if (fitsCurrent_) updateGeometry();
  }
  return QWidget::event(event);
}

void QorTabBarView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutPages();
}

void QorTabBarView::layoutPages() {
  for (int i = 0; i < pages_.size(); ++i) {
    QWidget* page = pages_.at(i);
    page->setGeometry(rect());
    const double opacity = pageOpacity(i);
    page->setVisible(opacity > 0);
    if (opacity > 0 && opacity < 1) {
      auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
      if (!effect) {
        effect = new FadeEffect(page);
        page->setGraphicsEffect(effect);
      }
      effect->setOpacity(opacity);
    } else if (page->graphicsEffect()) {
      // Removing the effect deletes it, so a page at rest is painted directly and a later fade
      // makes a new one.
      page->setGraphicsEffect(nullptr);
    }
  }
}

}  // namespace qor
