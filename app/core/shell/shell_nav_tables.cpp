#include "app/core/shell/shell_nav_tables.h"

#include "app/core/roles/team_roles.h"

#include <QUrl>
#include <QUrlQuery>

namespace qor {

namespace {

namespace icon {
constexpr char16_t home = 0xe88a, calendar = 0xebcc, groups = 0xf233, inbox = 0xe156, leaderboard = 0xf20c,
                   flag = 0xe153, bike = 0xe52f, clipboard = 0xe14f, shield = 0xe9e0, tree = 0xe97a, badge = 0xea67,
                   insights = 0xf092, review = 0xe560, hub = 0xe9f4, analytics = 0xef3e, bulb = 0xe0f0, web = 0xe051,
                   swap = 0xe8d4, personSearch = 0xf106, wallet = 0xe850, route = 0xeacd, personPin = 0xe56a,
                   news = 0xeb81, dashboard = 0xe871, people = 0xe7fb, agent = 0xf0e2, eventNote = 0xe616,
                   megaphone = 0xef49, adminShield = 0xef3d, settings = 0xe8b8, search = 0xe8b6, menu = 0xe5d2;
}

NavItem item(char16_t ic, QString label, QString route) {
  NavItem i;
  i.icon = ic;
  i.label = std::move(label);
  i.route = std::move(route);
  return i;
}
NavItem rider(NavItem i) {
  i.riderVisible = true;
  return i;
}
NavItem roster(NavItem i) {
  i.rosterVisible = true;
  return i;
}
NavItem mail() {
  NavItem i = item(icon::inbox, QStringLiteral("Mail"), QStringLiteral("/mail"));
  i.activeIcon = icon::inbox;
  return i;
}
QString adminRoute(const char* tab) {
  return QStringLiteral("/admin?tab=") + QString::fromLatin1(tab);
}

}  // namespace

ValueNotifier<bool>& teamRunsSeveralSquads() {
  static auto* flag = new ValueNotifier<bool>(false);
  return *flag;
}

const QList<NavItem>& topItemsFor(AppMode mode) {
  static const QList<NavItem> manager = {item(icon::home, QStringLiteral("Home"), QStringLiteral("/")),
                                         item(icon::calendar, QStringLiteral("Calendar"), QStringLiteral("/calendar")),
                                         item(icon::groups, QStringLiteral("Peloton"), QStringLiteral("/peloton")),
                                         mail()};
  static const QList<NavItem> league = {
      item(icon::home, QStringLiteral("Home"), QStringLiteral("/league")),
      item(icon::leaderboard, QStringLiteral("Standings"), QStringLiteral("/standings")), mail()};
  static const QList<NavItem> admin = {mail()};
  switch (mode) {
    case AppMode::manager:
      return manager;
    case AppMode::league:
      return league;
    case AppMode::admin:
      return admin;
  }
  return manager;
}

const QList<NavSection>& allSectionsFor(AppMode mode) {
  static const QList<NavSection> manager = [] {
    NavItem desk = item(icon::clipboard, QStringLiteral("Race desk"), QStringLiteral("/ds"));
    desk.anyCapability = {QStringLiteral("lineup.edit"), QStringLiteral("zrl.lineup"),
                          QStringLiteral("availability.view_team"), QStringLiteral("condition.edit"),
                          QStringLiteral("training.view")};
    NavItem club = roster(item(icon::tree, QStringLiteral("Club"), QStringLiteral("/club")));
    club.multiSquadOnly = true;
    NavItem opposition = item(icon::analytics, QStringLiteral("Opposition"), QStringLiteral("/opposition"));
    opposition.anyCapability = {QStringLiteral("squad.plan")};
    return QList<NavSection>{
        {QStringLiteral("TEAM OPS"),
         {rider(item(icon::flag, QStringLiteral("Stages"), QStringLiteral("/next-race"))),
          rider(item(icon::bike, QStringLiteral("Race Tools"), QStringLiteral("/race-tools"))), desk,
          roster(item(icon::shield, QStringLiteral("My Team"), QStringLiteral("/my-team"))), club,
          item(icon::badge, QStringLiteral("Staff"), QStringLiteral("/staff"))}},
        {QStringLiteral("INSIGHTS"),
         {roster(item(icon::insights, QStringLiteral("Team stats"), QStringLiteral("/team-stats"))),
          rider(item(icon::review, QStringLiteral("Performance"), QStringLiteral("/perf-feedback"))),
          rider(item(icon::hub, QStringLiteral("Data Hub"), QStringLiteral("/data-hub"))), opposition,
          item(icon::bulb, QStringLiteral("Team Vision"), QStringLiteral("/team-vision"))}},
        {QStringLiteral("PUBLIC"), {item(icon::web, QStringLiteral("Team Site"), QStringLiteral("/team-site"))}},
    };
  }();
  static const QList<NavSection> league = {
      {QStringLiteral("MARKET"),
       {rider(item(icon::swap, QStringLiteral("Transfers"), QStringLiteral("/contracts"))),
        item(icon::personSearch, QStringLiteral("Recruitment"), QStringLiteral("/recruitment")),
        item(icon::wallet, QStringLiteral("Finances"), QStringLiteral("/finances"))}},
      {QStringLiteral("CAREER"),
       {rider(item(icon::route, QStringLiteral("My Journey"), QStringLiteral("/journey"))),
        rider(item(icon::personPin, QStringLiteral("My Career"), QStringLiteral("/career")))}},
      {QStringLiteral("PUBLIC"), {item(icon::news, QStringLiteral("News Site"), QStringLiteral("/news-site"))}},
  };
  static const QList<NavSection> admin = {
      {QStringLiteral("CONSOLE"), {item(icon::dashboard, QStringLiteral("Home"), adminRoute("home"))}},
      {QStringLiteral("PEOPLE & TEAMS"),
       {item(icon::people, QStringLiteral("People"), adminRoute("people")),
        item(icon::groups, QStringLiteral("Teams"), adminRoute("teams")),
        // The request queues and the Zwift ID checks are pages of their own
        // that the console's queues open.
        item(icon::agent, QStringLiteral("Assist"), adminRoute("assist"))}},
      // Season management and the race builder are the console's Seasons
      // section, the support tickets its Moderation section: one entry each.
      {QStringLiteral("LEAGUE"),
       {item(icon::eventNote, QStringLiteral("Seasons"), adminRoute("seasons")),
        item(icon::leaderboard, QStringLiteral("Results & data"), adminRoute("results")),
        item(icon::flag, QStringLiteral("ZRL & Manager"), adminRoute("zrl"))}},
      {QStringLiteral("OPERATIONS"),
       {item(icon::megaphone, QStringLiteral("Communications"), adminRoute("comms")),
        item(icon::shield, QStringLiteral("Moderation"), adminRoute("moderation")),
        item(icon::adminShield, QStringLiteral("System"), adminRoute("system"))}},
  };
  switch (mode) {
    case AppMode::manager:
      return manager;
    case AppMode::league:
      return league;
    case AppMode::admin:
      return admin;
  }
  return manager;
}

const NavSection& accountNavSection() {
  static const NavSection section{QStringLiteral("ACCOUNT"),
                                  {item(icon::settings, QStringLiteral("Settings"), QStringLiteral("/settings"))}};
  return section;
}

const NavItem& railSearchItem() {
  static const NavItem i = item(icon::search, QStringLiteral("Search"), QStringLiteral("/search"));
  return i;
}

const NavItem& railMenuItem() {
  static const NavItem i = item(icon::menu, QStringLiteral("Menu"), QStringLiteral("/management"));
  return i;
}

const QHash<QString, NavItem>& navItemsByRoute() {
  static const QHash<QString, NavItem> map = [] {
    QHash<QString, NavItem> m;
    for (AppMode mode : {AppMode::manager, AppMode::league, AppMode::admin}) {
      for (const NavItem& i : topItemsFor(mode)) m.insert(i.route, i);
      for (const NavSection& s : allSectionsFor(mode))
        for (const NavItem& i : s.items) m.insert(i.route, i);
    }
    return m;
  }();
  return map;
}

QStringList shellTabsForRoute(const QString& route) {
  if (route.startsWith(QStringLiteral("/next-race"))) return {QStringLiteral("Stages"), QStringLiteral("Race plan")};
  if (route.startsWith(QStringLiteral("/standings")))
    return {QStringLiteral("Overview"), QStringLiteral("Jerseys"), QStringLiteral("Teams"), QStringLiteral("History")};
  if (route.startsWith(QStringLiteral("/peloton")))
    return {QStringLiteral("Teams"), QStringLiteral("All Riders"), QStringLiteral("Rules")};
  return {};
}

bool teamContextKnown(const std::optional<TeamContext>& context) {
  return context && context->capabilitiesLoaded;
}

bool isOnRoster(const std::optional<TeamContext>& context) {
  return context && context->ownTeamId().has_value();
}

bool hasManagementRoleFor(const std::optional<TeamContext>& context) {
  if (!context) return false;
  if (context->isTeamStaff) return true;
  for (const QString& team : context->capabilitiesByTeam.teamIds())
    if (hasStaffCapability(context->capabilitiesByTeam.value(team))) return true;
  return false;
}

bool isQorStaff(const std::optional<TeamContext>& context) {
  return context && context->isLeagueStaff;
}

bool adminOffered(const ShellNavInputs& in) {
  return isQorStaff(in.context) && !in.viewAsRider;
}

QList<AppMode> offeredModes(const ShellNavInputs& in) {
  if (adminOffered(in)) return {AppMode::manager, AppMode::league, AppMode::admin};
  return {AppMode::manager, AppMode::league};
}

bool navItemVisibleFor(const NavItem& i, const ShellNavInputs& in) {
  if (i.multiSquadOnly && !in.severalSquads) return false;
  const auto& ctx = in.context;
  if (i.anyCapability.isEmpty() || !ctx || !ctx->capabilitiesLoaded) return true;
  if (ctx->viewAsTeamId && ctx->isLeagueAdmin) return true;
  for (const QString& team : ctx->capabilitiesByTeam.teamIds()) {
    const QSet<QString> keys = ctx->capabilitiesByTeam.value(team);
    for (const QString& key : i.anyCapability)
      if (keys.contains(key)) return true;
  }
  return false;
}

QStringList barRoutesFor(AppMode mode, const ShellNavInputs& in) {
  const bool known = teamContextKnown(in.context);
  const bool management = hasManagementRoleFor(in.context);
  const bool onRoster = isOnRoster(in.context);
  const QList<NavItem>& top = topItemsFor(mode);
  auto allowed = [&](const QString& route) {
    if (!known) return true;
    for (const NavItem& t : top)
      if (t.route == route) return true;
    const auto found = navItemsByRoute().constFind(route);
    if (found == navItemsByRoute().constEnd()) return false;
    const NavItem& i = *found;
    if (management || mode == AppMode::admin || i.riderVisible || (onRoster && i.rosterVisible))
      return navItemVisibleFor(i, in);
    return false;
  };
  QStringList routes = barRoutesForMode(mode, allowed);
  routes.removeDuplicates();
  return routes;
}

QList<NavSection> navSectionsFor(AppMode mode, const ShellNavInputs& in) {
  QList<NavSection> sections;
  for (const NavSection& s : allSectionsFor(mode)) {
    NavSection copy{s.title, {}};
    for (const NavItem& i : s.items)
      if (!i.multiSquadOnly || in.severalSquads) copy.items.append(i);
    if (!copy.items.isEmpty()) sections.append(copy);
  }
  if (hasManagementRoleFor(in.context) || mode == AppMode::admin) return sections;
  const bool onRoster = isOnRoster(in.context);
  QList<NavSection> kept;
  for (const NavSection& s : sections) {
    NavSection copy{s.title, {}};
    for (const NavItem& i : s.items)
      if (i.riderVisible || (i.rosterVisible && onRoster)) copy.items.append(i);
    if (!copy.items.isEmpty()) kept.append(copy);
  }
  return kept;
}

QList<NavSection> modeMoreSectionsFor(AppMode mode, const ShellNavInputs& in) {
  const QStringList bar = barRoutesFor(mode, in);
  QList<NavSection> out;
  for (const NavSection& s : navSectionsFor(mode, in)) {
    NavSection copy{s.title, {}};
    for (const NavItem& i : s.items)
      if (!bar.contains(i.route)) copy.items.append(i);
    if (!copy.items.isEmpty()) out.append(copy);
  }
  out.append(accountNavSection());
  return out;
}

bool routeActive(const QString& location, const QString& itemRoute, const QString& adminTab) {
  if (itemRoute == QStringLiteral("/")) return location == QStringLiteral("/");
  const qsizetype q = itemRoute.indexOf(QLatin1Char('?'));
  if (q < 0) return location == itemRoute || location.startsWith(itemRoute + QLatin1Char('/'));
  const QString path = itemRoute.left(q);
  const QString tab = QUrlQuery(itemRoute.mid(q + 1)).queryItemValue(QStringLiteral("tab"));
  return location == path && tab == adminTab;
}

}  // namespace qor
