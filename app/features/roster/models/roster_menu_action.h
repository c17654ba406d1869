#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

// What the rider menu offers, in the members' order.
enum class RosterMenuAction { open, notes, makeCaptain, removeCaptain, makeVice, removeVice, release, remove, number };

// The flags of one row's menu, filled by the roster tab's rights.
struct RosterMenuRights {
  bool canAssignRoles = false;
  bool canWriteNotes = false;
  bool canSetNumber = false;
  bool canRelease = false;
  bool outsideLeague = false;
  bool isSelf = false;
  bool canActOnRider = false;  // not self, not the owner, and a manager only for the owner
};

// The entries: open; the two captaincy toggles; number; notes; last,
// release (or remove outside the League) when the rider may be acted on.
QList<RosterMenuAction> rosterMenuActions(const RosterMenuRights& rights, const QStringList& roles);

QString rosterMenuLabel(RosterMenuAction action);
// The view-key name of the member ("makeCaptain").
QString rosterMenuName(RosterMenuAction action);
char16_t rosterMenuIcon(RosterMenuAction action);
// Release and remove are drawn in the error colour.
bool rosterMenuIsDanger(RosterMenuAction action);

}  // namespace qor
