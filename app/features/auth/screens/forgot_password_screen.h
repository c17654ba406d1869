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

// The page of "/auth/forgot-password": asks for the address and the
// captcha, has the backend e-mail a reset code, then takes that code with
// the new password. Its recovery session never outlives the page.
class ForgotPasswordScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ForgotPasswordScreen(std::shared_ptr<PasswordRecovery> recovery, QWidget* parent = nullptr);
  ~ForgotPasswordScreen() override;

  void send();
  void reset();
  bool isCodeStep() const { return codeStep_; }
  bool isSending() const { return sending_; }
  bool isResetting() const { return resetting_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> runSend(QPointer<ForgotPasswordScreen> self, QString email, QString token);
  static QCoro::Task<> runReset(QPointer<ForgotPasswordScreen> self, std::shared_ptr<PasswordRecovery> recovery,
                                QString email, QString code, QString password);
  QWidget* emailForm();
  QWidget* resetForm();
  void showCodeStep();
  void setError(const QString& text);
  void setSending(bool on);
  void setResetting(bool on);
  void setObscured(bool obscured);
  void renewCaptcha(QWidget* holder, const QString& name);

  std::shared_ptr<PasswordRecovery> recovery_;
  AuthSteps* steps_;
  GlassField* email_;
  GlassField* code_;
  GlassField* password_;
  GlassField* confirm_;
  AuthErrorLine* emailError_;
  AuthErrorLine* codeError_;
  QLabel* sentTo_;
  QPushButton* send_;
  QPushButton* resetButton_;
  QPushButton* resend_;
  QWidget* codeCaptcha_;
  std::optional<QString> token_;
  bool codeStep_ = false;
  bool sending_ = false;
  bool resetting_ = false;
  bool focused_ = false;
};

}  // namespace qor
