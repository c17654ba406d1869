/*
 * Keeps the single panel builder in a function-local static, created on first use, and decides
 * from ownership or capabilities who may see the panel.
 */
#include "app/features/roster/roster_staff_panel.h"

namespace qor {

namespace {

RosterStaffPanel::Builder& builder() {
  static RosterStaffPanel::Builder installed;
  return installed;
}

}  // namespace

bool RosterStaffPanel::visibleFor(const std::optional<TeamContext>& context, const QString& clubId,
                                  std::optional<bool> isOwner) {
  // Unknown ownership counts as not owning and falls through to the capabilities, where either one
  // of the two is enough.
  if (isOwner.value_or(false)) return true;
  if (!context) return false;
  const QSet<QString> caps = context->capabilitiesFor(clubId);
  return caps.contains(QStringLiteral("roles.assign")) || caps.contains(QStringLiteral("roster.release"));
}

bool RosterStaffPanel::isInstalled() {
  return static_cast<bool>(builder());
}

void RosterStaffPanel::install(Builder b) {
  builder() = std::move(b);
}

QWidget* RosterStaffPanel::make(const Args& args) {
  return builder() ? builder()(args) : nullptr;
}

}  // namespace qor
