/*
 * Lays out a dialog's buttons by hand, in a row against the right edge or, when several do not
 * fit, in a full-width stack. The height answers and place() both decide through stackedAt() and
 * count only shownButtons(), so they agree at a given width. A resize or a layout request places
 * the buttons again.
 */
#include "app/core/widgets/qor_dialog_actions.h"

#include "app/core/theme/qor_tokens.h"

#include <QAbstractButton>
#include <QEvent>

#include <algorithm>

namespace qor {

namespace {

constexpr int kGap = QorSpace::s8;

}  // namespace

QorDialogActions::QorDialogActions(QList<QAbstractButton*> buttons, QWidget* parent)
    : QWidget(parent), buttons_(std::move(buttons)) {
  setObjectName(QStringLiteral("qor-dialog-actions"));
  // Null entries go first, so the loops below can use each pointer unchecked.
  buttons_.removeAll(nullptr);
  for (QAbstractButton* b : buttons_) b->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QList<QAbstractButton*> QorDialogActions::shownButtons() const {
  QList<QAbstractButton*> out;
  // isHidden() and not isVisible(): before the dialog is shown its buttons are not visible yet,
  // but they must already be measured.
  for (QAbstractButton* b : buttons_)
    if (!b->isHidden()) out << b;
  return out;
}

int QorDialogActions::rowWidth() const {
  int w = 0;
  const QList<QAbstractButton*> shown = shownButtons();
  for (QAbstractButton* b : shown) w += std::max(b->sizeHint().width(), b->minimumWidth());
  // Gaps stand only between buttons: widths of 80 and 100 give 180 plus one gap, and no buttons
  // give 0.
  return w + kGap * std::max(0, int(shown.size()) - 1);
}

bool QorDialogActions::stackedAt(int width) const {
  return shownButtons().size() > 1 && rowWidth() > width;
}

QSize QorDialogActions::sizeHint() const {
  int h = 0;
  for (QAbstractButton* b : shownButtons()) h = std::max(h, b->sizeHint().height());
  return {rowWidth(), h};
}

QSize QorDialogActions::minimumSizeHint() const {
  // Stacked, the widest label still shows whole.
  int w = 0;
  for (QAbstractButton* b : shownButtons()) w = std::max(w, b->minimumSizeHint().width());
  // The height belongs to this narrowest width, so when the buttons stack there the whole stack is
  // counted.
  return {w, heightForWidth(w)};
}

int QorDialogActions::heightForWidth(int width) const {
  const QList<QAbstractButton*> shown = shownButtons();
  if (!stackedAt(width)) return sizeHint().height();
  int h = 0;
  for (QAbstractButton* b : shown) h += b->sizeHint().height();
  return h + kGap * std::max(0, int(shown.size()) - 1);
}

void QorDialogActions::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

bool QorDialogActions::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    place();
  }
  return QWidget::event(event);
}

void QorDialogActions::place() {
  const QList<QAbstractButton*> shown = shownButtons();
  if (stackedAt(width())) {
    // The confirming button (the last) on top.
    int y = 0;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      const int h = (*it)->sizeHint().height();
      (*it)->setGeometry(0, y, width(), h);
      y += h + kGap;
    }
    return;
  }
  // The free width goes to the left of the row: at 400 wide, a row of 188 starts at 212.
  int x = width() - rowWidth();
  for (QAbstractButton* b : shown) {
    const int w = std::max(b->sizeHint().width(), b->minimumWidth());
    b->setGeometry(x, 0, w, height());
    x += w + kGap;
  }
}

}  // namespace qor
