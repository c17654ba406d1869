#pragma once

#include "app/core/invites/invite_records.h"

#include <QString>

#include <optional>

namespace qor {

// The words of the invite page, one rule each, so the page and the invite
// asks on the home say the same thing for the same answer.

// The invite code the page works with: the normalised code, else the path
// text upper-cased (the server answers an invalid one).
QString effectiveInviteCode(const QString& pathText);

// The line under "Invite not valid" for a preview's reason ("expired",
// "used_up", other); `name` is the team's name or "the team".
QString invalidInviteLine(const std::optional<QString>& reason, const QString& name);

// Why joining is refused, by the details' reason; none without a reason.
std::optional<QString> inviteRefusalLine(const std::optional<QString>& reason);

// What replaces an invitation once a join was answered.
struct AfterJoinTexts {
  QString title;
  QString line;
  QString button;
  QString target;  // the route the button goes to
};
// `team` is the team's name, else "the team".
AfterJoinTexts afterJoinTexts(const QString& outcome, const QString& team);

}  // namespace qor
