#pragma once

#include <QLineEdit>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qor {

// A labelled single-line field of the sign-in forms. The glass look (the
// sign-in and registration cards): a frosted box with 12-pixel corners
// holding the leading icon, the label over the text and the trailing eye
// button of a password. The outlined look (the recovery pages, onboarding):
// the label above the theme's text field and the eye button beside it.
// Enter runs the field's submit action. The line edit carries the field's
// object name with "-input" added, the eye button "-toggle"; the label names
// the field for screen readers.
class GlassField : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    bool password = false;    // obscured text and an eye button
    bool email = false;       // e-mail hints for input methods
    bool digitsOnly = false;  // only digits fit
    int maxLength = 0;        // 0: no limit
    char16_t icon = 0;        // a Material icon before the text: the glass look
  };

  // The Material icons of the sign-in forms.
  static constexpr char16_t kIconEmail = 0xe0be;          // "email"
  static constexpr char16_t kIconLock = 0xe897;           // "lock"
  static constexpr char16_t kIconVisibility = 0xe8f4;     // "visibility": shows the password
  static constexpr char16_t kIconVisibilityOff = 0xe8f5;  // "visibility_off": hides it again
  static constexpr int kRadius = 12;

  GlassField(const QString& label, const QString& name, Options options, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QString text() const { return edit_->text(); }
  void setText(const QString& text) { edit_->setText(text); }
  // The eye button of a password field; none otherwise.
  QPushButton* toggle() const { return toggle_; }
  void setObscured(bool obscured);
  bool isObscured() const { return edit_->echoMode() == QLineEdit::Password; }
  bool isGlass() const { return glass_; }

 Q_SIGNALS:
  // Enter in the field.
  void submitted();
  // The eye button was pressed.
  void toggleRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Box;
  void paintToggle();

  bool glass_;
  QLabel* label_;
  QLineEdit* edit_;
  QPushButton* toggle_ = nullptr;
  Box* box_ = nullptr;
};

}  // namespace qor
