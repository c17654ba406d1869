#include "app/core/account/views/sign_out_control.h"

#include "app/core/account/sign_out.h"

#include <QAbstractButton>

namespace qor {

void followSignOut(QAbstractButton* button) {
  if (!button) return;
  const QString idle = button->text();
  const auto show = [button, idle] {
    const bool running = signOutRunning().value();
    button->setText(running ? signingOutText() : idle);
    button->setEnabled(!running);
  };
  QObject::connect(&signOutRunning(), &Notifier::changed, button, show);
  show();
}

}  // namespace qor
