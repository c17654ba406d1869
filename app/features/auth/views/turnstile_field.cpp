#include "app/features/auth/views/turnstile_field.h"

#include "app/core/constants/build_settings.h"

namespace qor {

TurnstileField::TurnstileField(const QString& name, std::function<void(QString)> onToken, QWidget* parent)
    : QWidget(parent), onToken_(std::move(onToken)) {
  setObjectName(name);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(0, 0);
  // Takes no place in the form, not even a gap.
  setVisible(false);
  QMetaObject::invokeMethod(this, &TurnstileField::deliver, Qt::QueuedConnection);
}

void TurnstileField::deliver() {
  if (onToken_) onToken_(BuildSettings::current().captchaDesktopToken);
}

}  // namespace qor
