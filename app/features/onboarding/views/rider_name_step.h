#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

class AuthErrorLine;
class GlassField;

// The rider-name page: the name everyone in the league sees. It checks the
// name itself and hands it on trimmed; a refusal that the server sent back
// through the screen shows under the field until the rider tries again.
class RiderNameStep : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 32;
  using Continue = std::function<void(QString name)>;

  RiderNameStep(std::optional<QString> initialName, std::optional<QString> serverError, Continue onContinue,
                QWidget* parent = nullptr);

  // A new initial name fills the field only while it is still empty.
  void setInitialName(const std::optional<QString>& name);
  void setServerError(const std::optional<QString>& error);
  // Continue: from the button or Enter in the field.
  void next();

  GlassField* field() const { return field_; }
  QPushButton* continueButton() const { return next_; }
  // The line shown under the field (empty when none).
  QString shownError() const;

 private:
  void prefill(const std::optional<QString>& name);
  void showError();

  GlassField* field_;
  QLabel* counter_;
  AuthErrorLine* error_;
  QPushButton* next_;
  Continue onContinue_;
  std::optional<QString> localError_;
  std::optional<QString> serverError_;
};

}  // namespace qor
