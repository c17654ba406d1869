#pragma once

#include <QString>

#include <optional>

namespace qor {

// One toast of the moment host. Toasts are never stored.
struct QorToastRequest {
  QString key;  // the once-key
  QString title;
  std::optional<QString> body;
  QString route;                                  // opened from the toast
  QString icon = QStringLiteral("mail_outline");  // every toast of this build comes from mail

  bool operator==(const QorToastRequest&) const = default;
};

}  // namespace qor
