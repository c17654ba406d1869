#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace qor {

// The offline banner above every signed-in page: hidden (taking no space)
// while the backend answers, a warning band with "Retry" while
// ConnectionStatus reports the app offline. It follows the offline notifier
// alone and announces itself to assistive technology when it appears.
// Object names: "connection-banner", its button "connection-banner-retry".
class ConnectionBanner : public QWidget {
  Q_OBJECT
 public:
  explicit ConnectionBanner(QWidget* parent = nullptr);

  static QString text();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow();
  void restyle();

  QLabel* label_;
  QPushButton* retry_;
};

}  // namespace qor
