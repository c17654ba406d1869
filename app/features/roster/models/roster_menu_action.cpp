/*
 * Decides which entries a rider's menu holds and gives each entry its label, key, icon and danger
 * flag. The list depends only on the rights flags and the rider's role strings, and the lookups
 * depend on the action alone. A new action therefore needs a place in the list and a case in each
 * of the three switches.
 */
#include "app/features/roster/models/roster_menu_action.h"

namespace qor {

QList<RosterMenuAction> rosterMenuActions(const RosterMenuRights& r, const QStringList& roles) {
  QList<RosterMenuAction> actions{RosterMenuAction::open};
  if (r.canAssignRoles) {
    // Each toggle looks at its own role only, so a rider with both roles gets both remove entries
    // and a rider with neither gets both make entries. The role strings must match exactly, case
    // included.
    actions << (roles.contains(u"captain") ? RosterMenuAction::removeCaptain : RosterMenuAction::makeCaptain);
    actions << (roles.contains(u"vice_captain") ? RosterMenuAction::removeVice : RosterMenuAction::makeVice);
  }
  if (r.canSetNumber) actions << RosterMenuAction::number;
  // Riders get this entry on their own row even without the right to write notes.
  if (r.canWriteNotes || r.isSelf) actions << RosterMenuAction::notes;
  // Both flags are needed before either entry appears; outsideLeague then only chooses which one,
  // so a menu never holds release and remove together.
  if (r.canRelease && r.canActOnRider) actions << (r.outsideLeague ? RosterMenuAction::remove : RosterMenuAction::release);
  return actions;
}

QString rosterMenuLabel(RosterMenuAction action) {
  switch (action) {
    case RosterMenuAction::open: return QStringLiteral("Open rider");
    case RosterMenuAction::notes: return QStringLiteral("Development notes");
    case RosterMenuAction::makeCaptain: return QStringLiteral("Make captain");
    case RosterMenuAction::removeCaptain: return QStringLiteral("Remove as captain");
    case RosterMenuAction::makeVice: return QStringLiteral("Make vice-captain");
    case RosterMenuAction::removeVice: return QStringLiteral("Remove as vice-captain");
    case RosterMenuAction::release: return QStringLiteral("Release\u2026");
    case RosterMenuAction::remove: return QStringLiteral("Remove from team\u2026");
    case RosterMenuAction::number: return QStringLiteral("Jersey number\u2026");
  }
  // Reached only by a value outside the enum, since each member returns above.
  return {};
}

// The strings repeat the members' spelling by hand, so renaming a member does not change its key;
// code that looks up a key relies on the text here.
QString rosterMenuName(RosterMenuAction action) {
  switch (action) {
    case RosterMenuAction::open: return QStringLiteral("open");
    case RosterMenuAction::notes: return QStringLiteral("notes");
    case RosterMenuAction::makeCaptain: return QStringLiteral("makeCaptain");
    case RosterMenuAction::removeCaptain: return QStringLiteral("removeCaptain");
    case RosterMenuAction::makeVice: return QStringLiteral("makeVice");
    case RosterMenuAction::removeVice: return QStringLiteral("removeVice");
    case RosterMenuAction::release: return QStringLiteral("release");
    case RosterMenuAction::remove: return QStringLiteral("remove");
    case RosterMenuAction::number: return QStringLiteral("number");
  }
  return {};
}

char16_t rosterMenuIcon(RosterMenuAction action) {
  switch (action) {
    case RosterMenuAction::open: return 0xe7ff;  // person outline
    case RosterMenuAction::notes: return 0xe026;  // sticky note
    // Both directions of a toggle share one glyph, so the label alone tells making from removing.
    case RosterMenuAction::makeCaptain:
    case RosterMenuAction::removeCaptain: return 0xe838;  // star
    case RosterMenuAction::makeVice:
    case RosterMenuAction::removeVice: return 0xe83a;  // star outline
    case RosterMenuAction::release:
    case RosterMenuAction::remove: return 0xe15d;  // remove circle outline
    case RosterMenuAction::number: return 0xea67;   // badge
  }
  return 0;
}

bool rosterMenuIsDanger(RosterMenuAction action) {
  return action == RosterMenuAction::release || action == RosterMenuAction::remove;
}

}  // namespace qor
