/*
 * Builds the chip of one team role, taking both label and colour from the normalized role.
 */
#include "app/features/roster/views/roster_role_chip.h"

#include "app/core/roles/team_roles.h"
#include "app/core/theme/qor_colors.h"

namespace qor {

namespace {

QString shownRole(const QString& role) {
  return normalizeTeamRole(role).value_or(role);
}

QColor roleColor(const QString& role) {
  const QString key = shownRole(role);
  return key == u"captain" || key == u"vice_captain" ? QorColors::primary() : QorColors::textSecondary();
}

}  // namespace

RosterRoleChip::RosterRoleChip(const QString& role, QWidget* parent)
    : QorChip(teamRoleLabel(shownRole(role)), roleColor(role), parent) {
  // The object name keeps the role as passed in, not normalized, so lookups must use that same
  // text.
  setObjectName(QStringLiteral("role-chip-") + role);
}

}  // namespace qor
