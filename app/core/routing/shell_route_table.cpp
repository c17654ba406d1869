/*
 * Builds the table of locations shown inside the app shell and turns it into routes for the
 * router. Small helpers assemble each entry from a path pattern, a screen name and arguments, and
 * may add a gate or a redirect; makeTable lists the entries in order, and the table is built once
 * and then shared. shellRoutes converts each entry through routeFor and passes the list to
 * instantShellRoutes, which picks the page transition by path. The argument and redirect callbacks
 * kept in the table run later, on the RouteState handed to them, so building the table reads no
 * navigation state.
 */
#include "app/core/routing/shell_route_table.h"

#include "app/core/config/app_flags.h"
#include "app/core/routing/route_arguments.h"

#include <QSet>

namespace qor {

namespace {

using routing::RouteState;
using namespace route_args;

// Gates are named by text, as the screens are, so the compiler cannot catch a wrong spelling.
// Sharing one constant keeps the five entries behind the league team gate on exactly the same
// name.
const QString kLeagueTeamGate = QStringLiteral("LeagueTeamGate");
const QString kCreateTeamGate = QStringLiteral("CreateTeamGate");

// Leaves the gate and the redirect at their defaults; gated and withRedirect add them afterwards.
// Path and screen are read as Latin-1, so a literal with characters beyond that range would be
// garbled.
AppRouteDef route(const char* path, const char* screen, std::vector<AppRouteDef::Argument> arguments = {}) {
  AppRouteDef s;
  s.path = QString::fromLatin1(path);
  s.screen = QString::fromLatin1(screen);
  s.arguments = std::move(arguments);
  return s;
}

// Takes the entry by value and hands it back, so wrappers can be nested around route(...) in
// either order. Gating an entry twice keeps only the outer gate.
AppRouteDef gated(const QString& gate, AppRouteDef s) {
  s.gate = gate;
  return s;
}

AppRouteDef withRedirect(routing::Redirect redirect, AppRouteDef s) {
  s.redirect = std::move(redirect);
  return s;
}

// The rule gets the whole query map rather than one value, so it can weigh several parameters
// together. Only a plain function pointer is captured, which stays valid for as long as the table
// does.
AppRouteDef::Argument initialTab(int (*rule)(const QHash<QString, QString>&)) {
  return computed(QStringLiteral("initialTab"),
                  [rule](const RouteState& s) { return QVariant(rule(s.queryParameters())); });
}

// An unknown kind becomes an invalid QVariant, not some default kind. The two routes that use this
// argument also carry a redirect that sends such locations to "/", and both sides decide through
// raceDayKindFromName, so they cannot disagree about which names count.
AppRouteDef::Argument raceDayKind() {
  return computed(QStringLiteral("kind"), [](const RouteState& s) {
    const std::optional<RaceDayKind> kind = raceDayKindFromName(s.pathParameter(QStringLiteral("kind")));
    return kind ? QVariant::fromValue(*kind) : QVariant();
  });
}

AppRouteDef::Argument deskView(RaceDeskView view) {
  return fixed(QStringLiteral("view"), QVariant::fromValue(view));
}

AppRouteDef::Argument squad() {
  return query(QStringLiteral("squad"));
}

// The whole location, for the screens that read it themselves (MailScreen::fromUri).
AppRouteDef::Argument wholeLocation() {
  return computed(QStringLiteral("location"), [](const RouteState& s) { return QVariant(s.location); });
}

// A new row needs two decisions: its position, because the shell groups its branches in table
// order, and its transition, because a single-segment path without a parameter is shown instantly
// unless isTopLevelShellPath lists it as a sub-page.
std::vector<AppRouteDef> makeTable() {
  const auto id = [] { return path(QStringLiteral("id")); };
  const auto teamId = [] { return path(QStringLiteral("teamId")); };
  std::vector<AppRouteDef> t;
  // A capacity hint, not a limit: rows beyond it only make the vector reallocate, and their order
  // is kept.
  t.reserve(80);
  t.push_back(route("/", "HomeScreen"));
  t.push_back(route("/league", "LeagueHomeScreen"));
  // With the main paths taken out, this is the first row without parameters, so the shell's shared
  // branch opens here. A parameterless row outside the main paths, if placed above it, would
  // become that opening page instead.
  t.push_back(route("/next-race", "RacesScreen"));
  t.push_back(route("/standings", "StandingsScreen"));
  t.push_back(route("/hall-of-fame", "HallOfFameScreen"));
  t.push_back(route("/season", "SeasonOverviewScreen"));
  t.push_back(route("/calendar", "CalendarScreen",
                    {computed(QStringLiteral("date"),
                              [](const RouteState& s) {
                                // Text that does not parse as a date reaches the screen as an
                                // invalid QVariant, so a mistyped link still opens the calendar.
                                const auto date = parseCalendarDate(s.queryParameter(QStringLiteral("date")));
                                return date ? QVariant(*date) : QVariant();
                              }),
                     query(QStringLiteral("event"))}));
  t.push_back(route("/peloton", "PelotonScreen", {query(QStringLiteral("rider")), query(QStringLiteral("team"))}));
  t.push_back(route("/rules", "RulesScreen", {query(QStringLiteral("topic"))}));
  t.push_back(route("/mail", "MailScreen", {wholeLocation()}));
  t.push_back(route("/mail/new", "MailComposeScreen", {wholeLocation()}));
  t.push_back(route("/my-team", "MyTeamScreen"));
  t.push_back(route("/my-team/edit", "EditTeamScreen"));
  t.push_back(route("/my-team/look/:teamId", "TeamLookScreen",
                    {teamId(), computed(QStringLiteral("preview"), [](const RouteState& s) {
                       // The preview travels as the navigation's extra value, not in the location,
                       // so opening the path by itself brings none. It is copied into the
                       // QVariant, which leaves the screen with no pointer into the route state.
                       const TeamLookPreview* preview = s.extraAs<TeamLookPreview>();
                       return preview ? QVariant::fromValue(*preview) : QVariant();
                     })}));
  t.push_back(route("/my-team/cards/:teamId", "KitCardDesignerScreen", {teamId()}));
  t.push_back(route("/my-team/lineup-planner/:teamId", "LineupPlannerScreen", {teamId()}));
  t.push_back(route("/my-team/watchlist/:teamId", "WatchlistScreen", {teamId()}));
  t.push_back(route("/my-team/advisor", "StrategicAdvisorScreen"));
  t.push_back(route("/my-team/infirmary", "InfirmaryScreen"));
  t.push_back(route("/admin/registration-requests", "AdminRequestQueueScreen"));
  t.push_back(route("/admin/league-requests", "AdminLeagueRequestsScreen"));
  t.push_back(route("/admin/zwift-checks", "ZwiftChecksScreen"));
  t.push_back(route("/recruitment", "RecruitmentScreen", {initialTab(&recruitmentInitialTab)}));
  t.push_back(route("/staff", "StaffScreen"));
  t.push_back(gated(kLeagueTeamGate, route("/finances", "FinancesScreen")));
  t.push_back(route("/ds", "RaceDeskHub", {deskView(RaceDeskView::desk)}));
  // This fixed path also fits the pattern "/zrl/:id" below, with "season" as the id. Keep it
  // first: a router that takes the first match would otherwise open ZrlRoundScreen for it.
  t.push_back(route("/zrl/season", "ZrlSeasonScreen"));
  t.push_back(route("/zrl/:id", "ZrlRoundScreen", {id()}));
  t.push_back(withRedirect(&raceDayKindRedirect, route("/race-day/:kind/:id", "RaceDayScreen", {raceDayKind(), id()})));
  t.push_back(
      withRedirect(&briefingRedirect, route("/briefing/:kind/:id", "BriefingRoomScreen", {raceDayKind(), id()})));
  t.push_back(route("/perf-feedback", "PerformanceScreen"));
  t.push_back(route("/data-hub", "DataHubScreen"));
  t.push_back(route("/opposition", "OppositionScreen"));
  t.push_back(route("/team-vision", "TeamVisionScreen"));
  t.push_back(route("/team-stats", "TeamStatsScreen", {squad()}));
  t.push_back(route("/team-stats/strengths", "StrengthsScreen", {squad()}));
  t.push_back(route("/team-stats/recruiting", "RecruitingScreen", {squad()}));
  t.push_back(route("/team-stats/attendance", "AttendanceScreen", {squad()}));
  t.push_back(route("/team-stats/standings", "StandingsHistoryScreen", {squad()}));
  t.push_back(route("/team-stats/standings/division", "DivisionTableScreen", {squad()}));
  t.push_back(route("/team-stats/zrl-config", "ZrlConfigScreen",
                    {query(QStringLiteral("season")), fixed(QStringLiteral("embedded"), false)}));
  t.push_back(route("/club", "ClubScreen"));
  t.push_back(route("/club/compare", "CompareSquadsScreen", {query(QStringLiteral("a")), query(QStringLiteral("b"))}));
  t.push_back(route("/team-site", "TeamSiteScreen"));
  t.push_back(route("/gallery", "GalleryScreen"));
  t.push_back(route("/news-site", "NewsSiteScreen"));
  t.push_back(route("/career", "CareerScreen"));
  t.push_back(route("/journey", "JourneyScreen", {query(QStringLiteral("track")), query(QStringLiteral("step"))}));
  t.push_back(route("/settings", "SettingsScreen"));
  t.push_back(route("/settings/notifications", "NotificationPrefsScreen"));
  t.push_back(route("/settings/privacy", "PrivacyScreen"));
  t.push_back(route("/settings/password", "ChangePasswordScreen"));
  t.push_back(route("/settings/whats-new", "WhatsNewScreen"));
  t.push_back(route("/settings/race-radio", "RaceRadioScreen"));
  t.push_back(route("/race-tools", "RaceToolsScreen"));
  t.push_back(route("/settings/race-radio/call-keys", "CallKeysScreen"));
  t.push_back(route("/settings/race-radio/pair-deck", "DeckPairScreen", {query(QStringLiteral("code"))}));
  t.push_back(route("/settings/race-radio/deck-test", "DeckSelfTestScreen"));
  t.push_back(route("/join", "JoinScreen"));
  t.push_back(route("/join-league", "JoinLeagueScreen"));
  t.push_back(route("/invite/:code", "InviteScreen", {path(QStringLiteral("code"))}));
  t.push_back(gated(kCreateTeamGate, route("/economy/create-team", "CreateTeamWizardScreen")));
  t.push_back(route("/economy/contract-system", "ContractSystemScreen"));
  t.push_back(
      route("/rider/:id/contract", "RiderContractScreen",
            {id(), query(QStringLiteral("name")), computed(QStringLiteral("avatarUrl"), [](const RouteState& s) {
               // Two things can be missing here: the extra itself, when the navigation carried
               // none of this type, and the address inside it. Both cases give an invalid
               // QVariant.
               const RiderAvatarExtra* extra = s.extraAs<RiderAvatarExtra>();
               return extra && extra->avatarUrl ? QVariant(*extra->avatarUrl) : QVariant();
             })}));
  t.push_back(route("/rider/:id/cv", "RiderCvScreen", {id()}));
  t.push_back(route("/race/:id", "RaceDetailScreen", {id()}));
  t.push_back(route("/stage/:id", "StageDetailScreen",
                    {id(), initialTab(&stageDetailInitialTab), query(QStringLiteral("team"))}));
  t.push_back(route("/stage/:id/your-race", "YourRaceScreen", {id()}));
  t.push_back(gated(kLeagueTeamGate, route("/transfer-market", "TransferMarketScreen")));
  t.push_back(gated(kLeagueTeamGate, route("/scouting", "ScoutingScreen")));
  t.push_back(route("/transfer-status", "TransferStatusScreen"));
  t.push_back(route("/wardrobe", "WardrobeScreen"));
  // Shows the same screen as "/wardrobe", but hands it the path's id under the argument name
  // "rider".
  t.push_back(route("/rider/:id/wardrobe", "WardrobeScreen", {path(QStringLiteral("id"), QStringLiteral("rider"))}));
  t.push_back(gated(kLeagueTeamGate, route("/my-team/sponsors", "SponsorDashboardScreen")));
  t.push_back(gated(kLeagueTeamGate, route("/renewals", "RenewalInboxScreen")));
  t.push_back(route("/contracts", "ContractHubScreen", {initialTab(&contractHubInitialTab)}));
  // A second location for the contract hub, with the same tab rule as "/contracts"; change both
  // rows together to keep them alike.
  t.push_back(route("/transfer", "ContractHubScreen", {initialTab(&contractHubInitialTab)}));
  t.push_back(route("/feedback/submit", "SubmitTicketScreen",
                    {query(QStringLiteral("type")), query(QStringLiteral("title")), query(QStringLiteral("body"))}));
  t.push_back(route("/my-tickets", "MyTicketsScreen"));
  // Shares RaceDeskHub with "/ds"; only the fixed view argument tells the two apart.
  t.push_back(route("/coach", "RaceDeskHub", {deskView(RaceDeskView::coach)}));
  // Season management, the race builder and the support tickets are parts of
  // the admin console ("/admin?tab=seasons", "race-builder", "tickets"); the
  // season builder is a page of its own above it.
  t.push_back(route("/admin/seasons/build", "SeasonBuilderScreen",
                    {query(QStringLiteral("id")), query(QStringLiteral("step"))}));
  t.push_back(route("/admin", "AdminScreen", {query(QStringLiteral("tab"))}));
  return t;
}

}  // namespace

// The static local is filled on the first call, and the language guarantees that this happens once
// even with several threads. Callers share the one constant table, so the reference stays valid
// until the program ends.
const std::vector<AppRouteDef>& shellRouteDefs() {
  static const std::vector<AppRouteDef> table = makeTable();
  return table;
}

// Builds a new list on each call, so a caller may change or move its routes without touching the
// shared table.
std::vector<routing::Route> shellRoutes() {
  std::vector<routing::Route> routes;
  routes.reserve(shellRouteDefs().size());
  for (const AppRouteDef& s : shellRouteDefs()) routes.push_back(routeFor(s));
  return instantShellRoutes(std::move(routes));
}

// Tests the route's pattern, not a visited location, and changes nothing but the kind of those
// that match; the other routes keep the kind they came with.
std::vector<routing::Route> instantShellRoutes(std::vector<routing::Route> routes) {
  for (routing::Route& r : routes)
    if (isTopLevelShellPath(r.path)) r.kind = routing::PageKind::instant;
  return routes;
}

// Works on the text alone. "/staff" has no slash after the first character and passes;
// "/settings/privacy" has one at index 9 and fails, as does "/league/" with its trailing slash.
// The sub-pages are compared as exact text, so "/join" is excluded while "/join-league" still
// counts as top level.
bool isTopLevelShellPath(const QString& path) {
  static const QSet<QString> subPages = {QStringLiteral("/recruitment"),  QStringLiteral("/scouting"),
                                         QStringLiteral("/renewals"),     QStringLiteral("/transfer-market"),
                                         QStringLiteral("/join"),         QStringLiteral("/rules"),
                                         QStringLiteral("/hall-of-fame"), QStringLiteral("/season")};
  if (subPages.contains(path)) return false;
  if (path == QStringLiteral("/")) return true;
  return path.startsWith(QLatin1Char('/')) && path.indexOf(QLatin1Char('/'), 1) < 0 && !path.contains(QLatin1Char(':'));
}

// No value means the navigation may go on; a text is the location to go to instead. For
// "/race-day/stage/12" the kind is known and nothing is returned, while "/race-day/other/12" gives
// "/".
std::optional<QString> raceDayKindRedirect(const RouteState& state) {
  if (raceDayKindFromName(state.pathParameter(QStringLiteral("kind")))) return std::nullopt;
  return QStringLiteral("/");
}

// The flag is read on each call and not when the table is built, so switching it takes effect the
// next time the redirect is evaluated. With the flag on, the kind check of the race-day route
// decides.
std::optional<QString> briefingRedirect(const RouteState& state) {
  if (!AppFlags::instance().isOn(AppFlag::briefingRoom)) return QStringLiteral("/");
  return raceDayKindRedirect(state);
}

}  // namespace qor
