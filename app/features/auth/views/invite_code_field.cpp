/*
 * Keeps an invite code field and the stored pending invite in step: the constructor starts an
 * asynchronous read, and edits that normalize to a code are written back.
 */
#include "app/features/auth/views/invite_code_field.h"

#include "app/core/invites/pending_invite_store.h"
#include "lib/base/unhandled.h"

namespace qor {

InviteCodeField::InviteCodeField(QWidget* parent)
    : GlassField(QStringLiteral("Invite code (optional)"), QStringLiteral("register-invite-code"),
                 {.icon = kIconInvite}, parent) {
  edit()->setMaxLength(16);
  // textEdited fires for the user's edits, not for setText, so prefilling writes nothing back.
  connect(edit(), &QLineEdit::textEdited, this, [](const QString& text) {
    if (const auto code = normalizeInviteCode(text)) startDetached(SharedPrefsPendingInviteStore::write(*code));
  });
  startDetached(prefill(this));
}

QCoro::Task<> InviteCodeField::prefill(QPointer<InviteCodeField> self) {
  std::optional<QString> code;
  try {
    code = co_await SharedPrefsPendingInviteStore::read();
  } catch (...) {
    co_return;
  }
  // During the wait the field may have been destroyed or typed into; typed text wins.
  if (!self || !code || !self->text().isEmpty()) co_return;
  self->setText(*code);
}

}  // namespace qor
