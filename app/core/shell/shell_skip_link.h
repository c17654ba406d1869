#pragma once

#include <QPointer>
#include <QPushButton>

namespace qor {

// "Skip to content": the shell's first Tab stop. It shows only while it holds
// the focus and the keyboard is in use (a pill at the top left, over the
// navigation; not when the focus fell to it after a click); Enter, Space or
// a click moves the focus to the first control of the page, past the
// navigation. Object name "shell-skip-to-content".
class ShellSkipLink : public QPushButton {
  Q_OBJECT
 public:
  explicit ShellSkipLink(QWidget* parent);

  // The page whose first control the link moves to.
  void setPage(QWidget* page) { page_ = page; }

  // Moves the focus to the page's first control that takes Tab; false when it has none.
  bool skip();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void follow(bool shown);

  QPointer<QWidget> page_;
  bool shown_ = false;
};

}  // namespace qor
