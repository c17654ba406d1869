#pragma once

#include "app/features/staff/models/staff_member.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The rank of a stored role key (lower sorts first): "owner" 0, "admin" 5,
// the manager and officer roles 10-13, the captaincies 30-31, the staff
// groups 40-42, "division_lead" 50, "press" 51, any other key 100. Keys match
// exactly ("ds" ranks 100).
int staffRoleRank(const QString& key);

// "Team Principal", "Team Admin", "Press Officer"; else the team role label
// ("ds" reads "DS", other keys are their words capitalised).
QString staffRoleLabel(const QString& key);

// The label as a word inside a sentence: lower case unless it is all
// capitals ("DS").
QString roleWord(const QString& key);

// A refusal ending in "can assign <key>" names the role's label instead.
QString staffRoleRefusalText(const QString& text);

// The reason after the dash of a save message, as a clause ending in ".";
// never empty.
QString staffRoleReason(const QString& text);

// What a save of the roles editor tells the user.
QString staffRolesSaveMessage(const QString& name, const QList<RoleChange>& failed, const std::optional<QString>& reason,
                              const QList<RoleChange>& saved);

}  // namespace qor
