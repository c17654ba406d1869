#pragma once

#include "app/features/auth/views/glass_field.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

namespace qor {

// The optional invite-code field of the registration form. It starts with
// the device's pending invite code, and every complete code typed into it
// becomes the pending invite that onboarding later uses to join the team.
class InviteCodeField : public GlassField {
  Q_OBJECT
 public:
  static constexpr char16_t kIconInvite = 0xe0da;  // "vpn_key": a code that opens a team

  explicit InviteCodeField(QWidget* parent = nullptr);

 private:
  static QCoro::Task<> prefill(QPointer<InviteCodeField> self);
};

}  // namespace qor
