#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

class AuthSteps;
class AuthErrorLine;
class GlassField;
class PasswordRecovery;

// The page of "/auth/reset-password", where the reset e-mail's link lands:
// it exchanges the link's code for a recovery session (once, after its first
// frame) and takes the new password. Its recovery session never outlives
// the page.
class ResetPasswordScreen : public QWidget {
  Q_OBJECT
 public:
  enum class View { verifying, form, linkFailed };

  ResetPasswordScreen(std::optional<QString> code, std::shared_ptr<PasswordRecovery> recovery,
                      QWidget* parent = nullptr);
  ~ResetPasswordScreen() override;

  void save();
  View view() const { return view_; }
  bool isSaving() const { return saving_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void exchange();
  static QCoro::Task<> runExchange(QPointer<ResetPasswordScreen> self, std::shared_ptr<PasswordRecovery> recovery,
                                   QString code);
  static QCoro::Task<> runSave(QPointer<ResetPasswordScreen> self, std::shared_ptr<PasswordRecovery> recovery,
                               QString password);
  void exchangeFail(const QString& text);
  void showView(View view);
  void setSaving(bool on);
  void setObscured(bool obscured);

  std::optional<QString> code_;
  std::shared_ptr<PasswordRecovery> recovery_;
  AuthSteps* views_;
  GlassField* password_;
  GlassField* confirm_;
  AuthErrorLine* formError_;
  QPushButton* update_;
  QLabel* linkMessage_;
  QPushButton* requestNew_;
  View view_ = View::verifying;
  bool saving_ = false;
  bool started_ = false;
};

}  // namespace qor
