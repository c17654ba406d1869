#pragma once

#include <QString>
#include <QValidator>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

// The input formatter of a code field: every edit (typed or pasted) is
// upper-cased, stripped of everything but A-Z and 0-9 and cut to 8, with the
// caret after the last character. O, I and L stay as typed: normalising the
// code when it is used maps them.
class InviteCodeFormatter : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  static QString format(const QString& text);
  State validate(QString& input, int& pos) const override;
};

// A field for an invite code of 8 letters and digits, prefilled from the
// device's pending invite. A code of another shape shows "Codes have 8
// characters: letters and digits" under the field; a valid one is
// normalised, kept as the pending invite and handed on. A valid code is
// kept as the pending invite as soon as it is typed; eight characters that
// are no code show the error line at once. Only with `onCode` is there a
// button (and Enter opens); without one, Enter does nothing. View keys
// "join-code-input", "join-code-error" and "join-code-submit".
class JoinWithCodeField : public QWidget {
  Q_OBJECT
 public:
  using OnCode = std::function<void(QString code)>;
  JoinWithCodeField(OnCode onCode, const QString& label = QStringLiteral("Invite code"),
                    const QString& buttonLabel = QStringLiteral("Join"), QWidget* parent = nullptr);
  QLineEdit* input() const { return input_; }
  // Names the field `key`, its input "<key>-input" and its error "<key>-error".
  void setViewKey(const QString& key);

 private:
  void submit();
  void changed(const QString& text);

  OnCode onCode_;
  QLineEdit* input_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* button_ = nullptr;
};

}  // namespace qor
