/*
 * Holds the table of routes shown outside the app shell and converts it for the router. Each entry
 * pairs a path with a screen and the arguments computed from the RouteState at navigation time;
 * the table is built on first use and topLevelRoutes makes a new route list from it on each call.
 */
#include "app/core/routing/top_level_routes.h"

#include "app/core/routing/route_arguments.h"

namespace qor {

namespace {

using routing::RouteState;
using namespace route_args;

AppRouteDef route(const char* path, const char* screen, std::vector<AppRouteDef::Argument> arguments = {},
                  routing::Redirect redirect = {}) {
  AppRouteDef s;
  s.path = QString::fromLatin1(path);
  s.screen = QString::fromLatin1(screen);
  s.arguments = std::move(arguments);
  s.redirect = std::move(redirect);
  return s;
}

// The navigation's extra value when it is a text.
AppRouteDef::Argument extraText(const QString& as, std::optional<QString> fallback) {
  // The fallback is captured by value because the callback outlives this call. An extra value of
  // another type counts as absent: the screen then gets the fallback text, or an invalid QVariant
  // when there is no fallback, as for the login notice.
  return computed(as, [fallback](const RouteState& s) {
    if (const QString* text = s.extraAs<QString>()) return QVariant(*text);
    return fallback ? QVariant(*fallback) : QVariant();
  });
}

// Which side of the live race a route shows: the director's or the rider's.
AppRouteDef::Argument liveView(const char* view) {
  return fixed(QStringLiteral("view"), QString::fromLatin1(view));
}

AppRouteDef::Argument liveKind() {
  return computed(QStringLiteral("kind"), [](const RouteState& s) {
    const std::optional<RaceDayKind> kind = raceDayKindFromName(s.pathParameter(QStringLiteral("kind")));
    return kind ? QVariant::fromValue(*kind) : QVariant();
  });
}

std::vector<AppRouteDef> makeTable() {
  const auto code = [] { return query(QStringLiteral("code")); };
  std::vector<AppRouteDef> t;
  t.push_back(route("/login", "LoginScreen", {extraText(QStringLiteral("notice"), std::nullopt)}));
  t.push_back(route("/register", "RegisterScreen"));
  t.push_back(
      route("/auth/verify-email-sent", "VerifyEmailSentScreen", {extraText(QStringLiteral("email"), QString())}));
  t.push_back(route("/auth/forgot-password", "ForgotPasswordScreen"));
  t.push_back(route("/auth/callback", "AuthCallbackScreen", {code()}));
  t.push_back(route("/auth/reset-password", "ResetPasswordScreen", {code()}));
  t.push_back(route("/onboarding", "OnboardingScreen"));
  t.push_back(route("/onboarding/intervals", "IntervalsOnboardingScreen"));
  // The screen gives up on the Discord link status after this long.
  t.push_back(
      route("/onboarding/discord", "DiscordOnboardingScreen", {fixed(QStringLiteral("linkStatusTimeoutMs"), 8000)}));
  t.push_back(route("/race-live/practice", "DsLivePracticeScreen", {liveView("director")}));
  // This path also fits "/race-live/:kind/:id", with "practice" as the kind and "rider" as the id.
  // Listed after that pattern, a first-match router would take it there, and the redirect would
  // send it to "/".
  t.push_back(route("/race-live/practice/rider", "DsLivePracticeScreen", {liveView("rider")}));
  t.push_back(route("/race-live/:kind/:id", "DsLiveRaceScreen",
                    {liveKind(), path(QStringLiteral("id")), liveView("director")}, &liveRaceKindRedirect));
  t.push_back(route("/race-live/:kind/:id/me", "DsLiveRaceScreen",
                    {liveKind(), path(QStringLiteral("id")), liveView("rider")}, &liveRaceKindRedirect));
  return t;
}

}  // namespace

const std::vector<AppRouteDef>& topLevelRouteDefs() {
  static const std::vector<AppRouteDef> table = makeTable();
  return table;
}

std::vector<routing::Route> topLevelRoutes() {
  std::vector<routing::Route> routes;
  for (const AppRouteDef& s : topLevelRouteDefs()) routes.push_back(routeFor(s));
  return routes;
}

// Runs the same name check as liveKind, so a location that this lets through also gives the screen
// a valid kind.
std::optional<QString> liveRaceKindRedirect(const RouteState& state) {
  if (raceDayKindFromName(state.pathParameter(QStringLiteral("kind")))) return std::nullopt;
  return QStringLiteral("/");
}

}  // namespace qor
