#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

// A field for an invite code of 8 letters and digits, prefilled from the
// device's pending invite. A code of another shape shows "Codes have 8
// characters: letters and digits" under the field; a valid one is
// normalised, kept as the pending invite and handed on. View keys
// "join-code-input", "join-code-error" and "join-code-submit".
class JoinWithCodeField : public QWidget {
  Q_OBJECT
 public:
  using OnCode = std::function<void(QString code)>;
  JoinWithCodeField(OnCode onCode, const QString& label = QStringLiteral("Invite code"),
                    const QString& buttonLabel = QStringLiteral("Join"), QWidget* parent = nullptr);
  QLineEdit* input() const { return input_; }

 private:
  void submit();

  OnCode onCode_;
  QLineEdit* input_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* button_ = nullptr;
};

}  // namespace qor
