#pragma once

#include <QLineEdit>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qor {

// A labelled single-line field of the sign-in forms: the label above the
// theme's text field, an optional trailing "Show"/"Hide" button for
// passwords, and Enter running the field's submit action. The line edit
// carries the field's object name with "-input" added; the label names it
// for screen readers.
class GlassField : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    bool password = false;    // obscured text and a Show/Hide button
    bool email = false;       // e-mail hints for input methods
    bool digitsOnly = false;  // only digits fit
    int maxLength = 0;        // 0: no limit
  };

  GlassField(const QString& label, const QString& name, Options options, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QString text() const { return edit_->text(); }
  void setText(const QString& text) { edit_->setText(text); }
  // The Show/Hide button of a password field; none otherwise.
  QPushButton* toggle() const { return toggle_; }
  void setObscured(bool obscured);
  bool isObscured() const { return edit_->echoMode() == QLineEdit::Password; }

 Q_SIGNALS:
  // Enter in the field.
  void submitted();
  // The Show/Hide button was pressed.
  void toggleRequested();

 private:
  QLabel* label_;
  QLineEdit* edit_;
  QPushButton* toggle_ = nullptr;
};

}  // namespace qor
