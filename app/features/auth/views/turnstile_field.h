#pragma once

#include <QWidget>

#include <functional>

namespace qor {

// The captcha field of the sign-in, registration and forgot-password forms.
// The desktop build shows no challenge: the field takes no space and, one
// event-loop turn after it is built (the next frame), hands over the desktop
// captcha token of the build settings. A field built anew (under a new
// name) hands it over again after its own first turn.
class TurnstileField : public QWidget {
  Q_OBJECT
 public:
  TurnstileField(const QString& name, std::function<void(QString)> onToken, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {0, 0}; }

 private:
  void deliver();

  std::function<void(QString)> onToken_;
};

}  // namespace qor
