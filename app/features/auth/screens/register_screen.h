#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

class AuthErrorLine;
class GlassField;
class JoinWithCodeField;
class LegalConsentCheckbox;
class TurnstileField;

// The page of "/register": e-mail, password twice, an optional invite code
// and the consent to the legal documents; signs up with the captcha token
// and the accepted document versions. Without a session in the answer the
// rider is sent to the e-mail-sent page, with one to onboarding.
class RegisterScreen : public QWidget {
  Q_OBJECT
 public:
  explicit RegisterScreen(QWidget* parent = nullptr);

  // The sign-up action.
  void registerRider();
  bool isBusy() const { return busy_; }
  int captchaGeneration() const { return captchaGeneration_; }
  bool hasCaptchaToken() const { return token_.has_value(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> runSignUp(QPointer<RegisterScreen> self, QString email, QString password, QString token);
  void setBusy(bool busy);
  void setObscured(bool obscured);
  // A new captcha field under the next key, which hands over a fresh token.
  void renewCaptcha();

  GlassField* email_;
  GlassField* password_;
  GlassField* confirm_;
  JoinWithCodeField* invite_;
  LegalConsentCheckbox* consent_;
  AuthErrorLine* error_;
  QVBoxLayout* captchaSlot_;
  TurnstileField* captcha_ = nullptr;
  QPushButton* submit_;
  std::optional<QString> token_;
  int captchaGeneration_ = 0;
  bool busy_ = false;
  bool focused_ = false;
};

}  // namespace qor
