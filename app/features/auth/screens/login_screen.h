#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace qor {

class AuthErrorLine;
class GlassField;

// The page of "/login": e-mail and password sign-in with the captcha token,
// and the ways to registration and password recovery. It never navigates
// after a successful sign-in: the auth change raises the auth revision and
// the router's redirect moves the user on. After the backend ended the last
// session (sessionExpiredNotice) the page opens saying that it expired.
class LoginScreen : public QWidget {
  Q_OBJECT
 public:
  // `notice` "password-reset" shows the password-updated banner.
  explicit LoginScreen(std::optional<QString> notice, QWidget* parent = nullptr);

  // The sign-in action (the button and Enter in the password field).
  void login();
  bool isBusy() const { return busy_; }
  bool hasCaptchaToken() const { return token_.has_value(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> runLogin(QPointer<LoginScreen> self, QString email, QString password, QString token);
  void setBusy(bool busy);

  GlassField* email_;
  GlassField* password_;
  AuthErrorLine* error_;
  QPushButton* submit_;
  std::optional<QString> token_;
  bool busy_ = false;
  bool focused_ = false;
};

}  // namespace qor
