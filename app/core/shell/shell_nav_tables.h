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
  bool newcomerOnly = false;    // only for a signed-in rider without a team (the join entry)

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

// The newcomer's way into a team. A signed-in rider without a team is meant
// to find "/join" on the pages that explain where they stand (the home's
// get-started card, the roster, the journey and the League pages). Until a
// feature builds one of them and sets this flag, the shell's navigation
// offers "Join a Team" itself (newcomerJoinItem), first in the manager
// mode's "TEAM OPS" and the league mode's "MARKET". False at start.
ValueNotifier<bool>& joinOfferedByPages();

// What the rules read: the team context, view-as-rider, the several-squads
// flag and whether pages offer the way to "/join" (the shell reads the live
// values: shellNavInputsNow).
struct ShellNavInputs {
  std::optional<TeamContext> context;
  bool viewAsRider = false;
  bool severalSquads = false;
  bool joinOfferedByPages = false;
};

// The tables.
const QList<NavItem>& topItemsFor(AppMode mode);
const QList<NavSection>& allSectionsFor(AppMode mode);
const NavSection& accountNavSection();
const NavItem& railSearchItem();
const NavItem& railMenuItem();
// "Join a Team" ("/join"), offered while nothing else offers it (joinOfferedByPages).
const NavItem& newcomerJoinItem();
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
// A signed-in rider without a team of their own (not viewing as a team), while
// no page offers the way to "/join" yet.
bool offersNewcomerJoin(const ShellNavInputs& in);
QList<AppMode> offeredModes(const ShellNavInputs& in);

// Item rules.
bool navItemVisibleFor(const NavItem& item, const ShellNavInputs& in);
// The mode's bar routes for these inputs (refused routes give way to their
// fallbacks).
QStringList barRoutesFor(AppMode mode, const ShellNavInputs& in);
// The sections the sidebar and the drawer show, without the sections left
// empty (items still pass navItemVisibleFor
// there); with the newcomer's join entry first while offersNewcomerJoin says so.
QList<NavSection> navSectionsFor(AppMode mode, const ShellNavInputs& in);
// The More sheet's sections: what the bar does not hold, then "ACCOUNT".
QList<NavSection> modeMoreSectionsFor(AppMode mode, const ShellNavInputs& in);
// Whether an item's route is active on the matched location: "/" only on "/";
// a route without a query on itself and the pages below it ("/mail" on
// "/mail/new", not "/join" on "/join-league"); an admin route by its tab.
bool routeActive(const QString& location, const QString& itemRoute, const QString& adminTab);

}  // namespace qor
