/*
 * Turns a click or key press on a row into the overlay's result: both input paths end in choose(),
 * which closes the modal with the stored value.
 */
#include "app/core/widgets/qor_menu_row.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_sheet.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qor {

QorMenuRow::QorMenuRow(QVariant value, QorModal& modal, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), modal_(&modal) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

void QorMenuRow::choose() {
  // The guarded pointer turns null once the modal is destroyed, so a late choice does nothing.
  if (modal_) modal_->close(value_);
}

void QorMenuRow::paintEvent(QPaintEvent*) {
  if (!underMouse() && !hasFocus()) return;
  QPainter p(this);
  QColor wash = QorColors::textPrimary();
  wash.setAlpha(18);
  p.fillRect(rect(), wash);
}

void QorMenuRow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) choose();
}

void QorMenuRow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
    choose();
    return;
  }
  // Other keys keep QWidget's handling and can reach the parent.
  QWidget::keyPressEvent(e);
}

}  // namespace qor
