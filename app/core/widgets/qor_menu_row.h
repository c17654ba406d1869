#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace qor {

class QorModal;

// One row of a menu shown in a pop-over or sheet: it takes focus, shows a faint
// wash under the pointer or the focus, and a click, Return, Enter or Space
// closes the overlay with the row's value. Subclasses lay out what it shows.
class QorMenuRow : public QWidget {
 public:
  QorMenuRow(QVariant value, QorModal& modal, QWidget* parent = nullptr);
  void choose();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QVariant value_;
  QPointer<QorModal> modal_;
};

}  // namespace qor
