#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace qor {

// The buttons at the foot of a dialog or sheet: side by side at the end edge
// (in the order given, the confirming one last) while they fit the width;
// stacked at full width, the confirming one on top, once they do not, so no
// button is ever cut by a narrow window.
class QorDialogActions : public QWidget {
  Q_OBJECT
 public:
  explicit QorDialogActions(QList<QAbstractButton*> buttons, QWidget* parent = nullptr);

  // Stacked at the current width.
  bool isStacked() const { return stackedAt(width()); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QList<QAbstractButton*> shownButtons() const;
  bool stackedAt(int width) const;
  int rowWidth() const;
  void place();

  QList<QAbstractButton*> buttons_;
};

}  // namespace qor
