#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// The compose links an opened mail offers the viewer; each is a "/mail/new"
// link, absent where it does not apply.
struct MailComposeLinks {
  std::optional<QString> replyName;  // the reply target's name
  std::optional<QString> reply;
  std::optional<QString> replyTeam;
  std::optional<QString> forward;
  std::optional<QString> resend;
  bool operator==(const MailComposeLinks&) const = default;
};

// Seams of the screens the reader leads to and does not build: the compose
// screen at a link ("/mail/new", a reply link) and the direct-message
// thread view. While a seam is empty its controls are not shown.
struct MailComposeSeams {
  std::function<void(QWidget* context, QString route)> openCompose;
  // The thread view; `written` runs when the user's own write in it is stored.
  std::function<QWidget*(QString threadId, QWidget* parent, std::function<void()> written)> threadView;
  static MailComposeSeams& instance();

  // The compose links of a mail for the signed-in user; none while the
  // compose screen cannot be opened.
  static MailComposeLinks links(const MailItem& mail);
};

}  // namespace qor
