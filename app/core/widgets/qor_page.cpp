/*
 * Frames a single child: it centres it under a maximum width, takes off the gutters and passes the
 * child's size wishes on to the parent layout. No layout object is involved; place() sets the
 * child's geometry from contentRect() and has to run whenever the size, the window class or the
 * child's wishes may have changed. The height calculation uses the same width arithmetic as the
 * placement.
 */
#include "app/core/widgets/qor_page.h"

#include "app/core/widgets/adaptive/window_class.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

QorPage::QorPage(QWidget* child, int maxWidth, bool gutter, QWidget* parent)
    : QWidget(parent), child_(child), maxWidth_(maxWidth), gutter_(gutter) {
  setObjectName(QStringLiteral("qor-page"));
  if (child) child->setParent(this);
  followChildPolicy();
  place();
}

void QorPage::followChildPolicy() {
  // A scroll area holding the frame itself reads the flag from the policy.
  QSizePolicy policy = sizePolicy();
  // Setting a policy triggers a new layout round, so it is set only when the flag really differs.
  if (policy.hasHeightForWidth() == hasHeightForWidth()) return;
  policy.setHeightForWidth(hasHeightForWidth());
  setSizePolicy(policy);
}

int QorPage::gutterOf(const QWidget* view) {
  switch (windowClass(view)) {
    case WindowClass::compact:
      return 16;
    case WindowClass::medium:
      return 24;
    case WindowClass::expanded:
      return 32;
  }
  return 16;
}

QRect QorPage::contentRect() const {
  const int w = std::min(width(), maxWidth_);
  const int x = (width() - w) / 2;
  const int g = gutter_ ? gutterOf(this) : 0;
  // With a width of 1400, a maximum of 1200 and a gutter of 32, the content starts at 100 + 32 =
  // 132 and is 1136 wide.
  return QRect(x + g, 0, std::max(0, w - 2 * g), height());
}

int QorPage::innerWidth(int width) const {
  const int g = gutter_ ? gutterOf(this) : 0;
  // Must agree with the width in contentRect(), or the child's height would be worked out for a
  // width it does not get.
  return std::max(0, std::min(width, maxWidth_) - 2 * g);
}

bool QorPage::hasHeightForWidth() const {
  return child_ && child_->hasHeightForWidth();
}

int QorPage::heightForWidth(int width) const {
  if (!child_) return 0;
  // Polishing first applies the style's fonts, which the measurements depend on.
  child_->ensurePolished();
  if (!child_->hasHeightForWidth()) return child_->sizeHint().height();
  return std::max(child_->heightForWidth(innerWidth(width)), child_->minimumSizeHint().height());
}

QSize QorPage::sizeHint() const {
  const int g = gutter_ ? 2 * gutterOf(this) : 0;
  const QSize inner = child_ ? child_->sizeHint() : QSize(0, 0);
  return QSize(std::min(inner.width() + g, maxWidth_), inner.height());
}

QSize QorPage::minimumSizeHint() const {
  const int g = gutter_ ? 2 * gutterOf(this) : 0;
  const QSize inner = child_ ? child_->minimumSizeHint() : QSize(0, 0);
  // Unlike the preferred width, the minimum is not capped by maxWidth_.
  return QSize(std::max(0, inner.width()) + g, std::max(0, inner.height()));
}

void QorPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

bool QorPage::event(QEvent* event) {
  // The window class may change with an ancestor's width, not only ours.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) place();
  if (event->type() == QEvent::LayoutRequest) {
    // The policy is updated before the parent is asked to lay out again, so that it reads the
    // current flag.
    followChildPolicy();
    updateGeometry();
    place();
  }
  return QWidget::event(event);
}

void QorPage::place() {
  // The guarded pointer is null when there is no child or it was deleted elsewhere; the frame is
  // then just empty.
  if (child_) child_->setGeometry(contentRect());
}

void fillWithScrollingPage(QWidget* screen, QWidget* child, int maxWidth) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidget(new QorPage(child, maxWidth));
  // Installs the screen's layout, so `screen` must not have one yet.
  auto* root = new QVBoxLayout(screen);
  root->setContentsMargins(0, 0, 0, 0);
  root->addWidget(scroll);
}

}  // namespace qor
