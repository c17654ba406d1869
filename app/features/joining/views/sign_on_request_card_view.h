#pragma once

#include "app/core/invites/invite_records.h"

#include <QWidget>

#include <functional>

namespace qor {

// A team's sign-on request to the rider by name ["sign-on-ask-<id>", accent
// border]: who sent it ["sign-on-ask-by-<id>"], the sender's note
// ["sign-on-ask-note-<id>"], what accepting means ["sign-on-ask-what-<id>"],
// how long it stays open, and two equal buttons: "Accept" (or "Apply" for a
// League team) ["sign-on-accept-<id>"] and "Decline" ["sign-on-decline-<id>"],
// which asks first. Both are disabled while `busy`.
class SignOnRequestCardView : public QWidget {
  Q_OBJECT
 public:
  using Answer = std::function<void(bool yes)>;
  SignOnRequestCardView(InviteAsk ask, bool busy, Answer answer, QWidget* parent = nullptr);

 private:
  InviteAsk ask_;
  Answer answer_;
};

}  // namespace qor
