#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace qor {

class SplashScreen;
// The page of "/auth/callback", where a sign-up confirmation link lands. It
// exchanges the link's one-time code for a session, once, after its first
// frame, and goes to the mode's home; the router's redirect takes a rider
// who still needs onboarding on from there. This is the only place a link's
// code is exchanged: a code can be exchanged only once. While it works the
// splash screen shows "Verifying your link…"; a failure shows the red error
// mark, the reason and "Back to login", centred on the palette's background.
class AuthCallbackScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AuthCallbackScreen(std::optional<QString> code, QWidget* parent = nullptr);

  // The failure shown; empty while the exchange runs or after it succeeded.
  QString failure() const { return failure_; }
  SplashScreen* splash() const { return splash_; }
  QWidget* failureView() const { return failed_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void exchange();
  static QCoro::Task<> runExchange(QPointer<AuthCallbackScreen> self, QString code);
  void fail(const QString& text);

  std::optional<QString> code_;
  QString failure_;
  QStackedLayout* stack_;
  SplashScreen* splash_;
  QWidget* failed_;
  QLabel* failureText_;
  QPushButton* back_;
  bool started_ = false;
};

}  // namespace qor
