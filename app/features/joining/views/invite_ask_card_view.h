#pragma once

#include "app/core/invites/invite_records.h"

#include <QWidget>

#include <functional>

namespace qor {

// A team's invitation by Zwift ID, waiting for the rider's answer
// ["invite-ask-<id>", accent border]: the team, what saying yes means, the
// filled yes ["invite-ask-yes-<id>": "Apply" for a League team, else
// "Join <team>"] and the outlined "Not for me" ["invite-ask-no-<id>"]. A no
// blocks the team's link and code for the rider, so it is confirmed first
// ("Say no to <team>?"). Both are disabled while `busy`.
class InviteAskCardView : public QWidget {
  Q_OBJECT
 public:
  using Answer = std::function<void(bool yes)>;
  InviteAskCardView(InviteAsk ask, bool busy, Answer answer, QWidget* parent = nullptr);

  // Whether the team races the League (status "league" or "leaving").
  static bool league(const InviteAsk& ask);

 private:
  InviteAsk ask_;
  Answer answer_;
};

}  // namespace qor
