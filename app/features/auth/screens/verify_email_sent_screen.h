#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace qor {

class AuthErrorLine;

// The page of "/auth/verify-email-sent", after a sign-up that needs its
// address confirmed: where the link went, sending it again, asking whether
// the address is confirmed by now, and starting over. It starts nothing by
// itself; only its three buttons act.
class VerifyEmailSentScreen : public QWidget {
  Q_OBJECT
 public:
  explicit VerifyEmailSentScreen(QString email, QWidget* parent = nullptr);

  void resend();
  void recheck();
  void startOver();
  bool isResending() const { return resending_; }
  bool isChecking() const { return checking_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> runResend(QPointer<VerifyEmailSentScreen> self, QString email);
  static QCoro::Task<> runRecheck(QPointer<VerifyEmailSentScreen> self);
  static QCoro::Task<> runStartOver(QPointer<VerifyEmailSentScreen> self);
  void setResending(bool on);
  void setChecking(bool on);
  void setLines(const QString& info, const QString& error);

  QString email_;
  QLabel* info_;
  AuthErrorLine* error_;
  QPushButton* recheck_;
  QPushButton* resend_;
  QPushButton* startOver_;
  bool resending_ = false;
  bool checking_ = false;
  bool focused_ = false;
};

}  // namespace qor
