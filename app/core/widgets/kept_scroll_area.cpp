#include "app/core/widgets/kept_scroll_area.h"

#include <QApplication>
#include <QScrollBar>

namespace qor {

namespace {

// The focused widget's name when it lies inside `content`.
QString focusedNameIn(QWidget* content) {
  QWidget* focus = QApplication::focusWidget();
  if (!content || !focus || !content->isAncestorOf(focus)) return {};
  return focus->objectName();
}

}  // namespace

QorKeptScrollArea::QorKeptScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  viewport()->setAutoFillBackground(false);
  QScrollBar* bar = verticalScrollBar();
  // The content grows as its parts lay out or load: the held place is
  // reached as soon as the range allows it.
  connect(bar, &QScrollBar::rangeChanged, this, [this] { restore(); });
  // Any other move (the user's wheel, keys or drag; a page's own jump to a
  // section) takes over from the held place.
  connect(bar, &QScrollBar::valueChanged, this, [this] {
    if (!restoring_) pending_.reset();
  });
}

void QorKeptScrollArea::replaceContent(QWidget* content) {
  const int y = pending_.value_or(verticalScrollBar()->value());
  const int x = horizontalScrollBar()->value();
  const QString focusName = focusedNameIn(widget());
  restoring_ = true;
  if (QWidget* old = takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  if (content) {
    content->setAutoFillBackground(false);
    setWidget(content);
    content->show();
  }
  restoring_ = false;
  pending_ = y;
  pendingX_ = x;
  restore();
  if (content && !focusName.isEmpty())
    if (QWidget* again = content->findChild<QWidget*>(focusName); again && again->focusPolicy() != Qt::NoFocus)
      again->setFocus(Qt::OtherFocusReason);
}

bool QorKeptScrollArea::focusNextPrevChild(bool next) {
  // A hidden view hands its focus on while it hides: no key was pressed.
  QWidget* focus = QApplication::focusWidget();
  if (focus && isAncestorOf(focus) && !focus->isVisible()) return QWidget::focusNextPrevChild(next);
  return QScrollArea::focusNextPrevChild(next);
}

void QorKeptScrollArea::holdAt(int y) {
  pending_ = y;
  pendingX_ = horizontalScrollBar()->value();
  restore();
}

void QorKeptScrollArea::restore() {
  if (!pending_) return;
  restoring_ = true;
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(std::min(*pending_, bar->maximum()));
  horizontalScrollBar()->setValue(pendingX_);
  const bool reached = bar->value() == *pending_;
  restoring_ = false;
  if (reached) pending_.reset();
}

}  // namespace qor
