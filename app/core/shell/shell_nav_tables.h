#pragma once

#include "app/core/navigation/app_mode.h"
#include "app/core/team/team_context.h"
#include "lib/base/notifier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One navigation entry of the shell. Admin entries carry a "?tab=" query.
struct NavItem {
  char16_t icon = 0;                   // Material icon code point (outlined style)
  std::optional<char16_t> activeIcon;  // shown while active (only "Mail": a filled inbox)
  QString label;
  QString route;
  bool riderVisible = false;    // offered to every signed-in user
  bool rosterVisible = false;   // offered to users on a team's roster
  QStringList anyCapability;    // at least one of these for some team; empty: no need
  bool multiSquadOnly = false;  // only while the user's team runs several squads

  bool operator==(const NavItem&) const = default;
};

struct NavSection {
  QString title;  // upper case
  QList<NavItem> items;

  bool operator==(const NavSection&) const = default;
};

// Whether the user's team runs several squads (the team stats keep it; false
// until they know).
ValueNotifier<bool>& teamRunsSeveralSquads();

// What the rules read: the team context, view-as-rider and the several-squads
// flag (the shell reads the live values: shellNavInputsNow).
struct ShellNavInputs {
  std::optional<TeamContext> context;
  bool viewAsRider = false;
  bool severalSquads = false;
};

// The tables.
const QList<NavItem>& topItemsFor(AppMode mode);
const QList<NavSection>& allSectionsFor(AppMode mode);
const NavSection& accountNavSection();
const NavItem& railSearchItem();
const NavItem& railMenuItem();
// Every top and section item of the three modes by route.
const QHash<QString, NavItem>& navItemsByRoute();
// The top tab labels of a location (by its start); empty for none.
QStringList shellTabsForRoute(const QString& route);

// Role predicates; an absent context gives false.
bool teamContextKnown(const std::optional<TeamContext>& context);
bool isOnRoster(const std::optional<TeamContext>& context);
bool hasManagementRoleFor(const std::optional<TeamContext>& context);
bool isQorStaff(const std::optional<TeamContext>& context);
bool adminOffered(const ShellNavInputs& in);
QList<AppMode> offeredModes(const ShellNavInputs& in);

// Item rules.
bool navItemVisibleFor(const NavItem& item, const ShellNavInputs& in);
// The mode's bar routes for these inputs (refused routes give way to their
// fallbacks).
QStringList barRoutesFor(AppMode mode, const ShellNavInputs& in);
// The sections the sidebar and the drawer show, without the sections left
// empty (items still pass navItemVisibleFor there).
QList<NavSection> navSectionsFor(AppMode mode, const ShellNavInputs& in);
// The More sheet's sections: what the bar does not hold, then "ACCOUNT".
QList<NavSection> modeMoreSectionsFor(AppMode mode, const ShellNavInputs& in);
// Whether an item's route is active on the matched location: "/" only on "/";
// a route without a query on itself and the pages below it ("/mail" on
// "/mail/new", not "/join" on "/join-league"); an admin route by its tab.
bool routeActive(const QString& location, const QString& itemRoute, const QString& adminTab);

}  // namespace qor
