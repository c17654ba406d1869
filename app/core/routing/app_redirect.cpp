#include "app/core/routing/app_redirect.h"
#include "app/core/account/onboarding_status_service.h"

#include "lib/routing/route_location.h"

#include <QRegularExpression>

namespace qor {

namespace {

bool isAlwaysOpen(const QString& path) {
  return path == QStringLiteral("/auth/callback") || path == QStringLiteral("/auth/reset-password") ||
         path == QStringLiteral("/auth/forgot-password");
}

// The pages a signed-out user may see besides the always-open ones.
bool isSignInPage(const QString& path) {
  return path == QStringLiteral("/login") || path == QStringLiteral("/register") ||
         path == QStringLiteral("/auth/verify-email-sent");
}

// Open to signed-out visitors who follow a link to it.
bool isInvitePage(const QString& path) {
  return path.startsWith(QStringLiteral("/invite/"));
}

}  // namespace

std::optional<QString> computeRedirect(const QString& path, const QString& home, bool signedIn, OnboardingStatus status,
                                       bool loading, const QHash<QString, QString>& query) {
  if (isAlwaysOpen(path)) return std::nullopt;

  if (!signedIn) {
    if (isSignInPage(path) || isInvitePage(path)) return std::nullopt;
    return QStringLiteral("/login");
  }

  if (isSignInPage(path)) {
    // The status service notifies when its load ends; the rule runs again then.
    if (status == OnboardingStatus::unknown && loading) return std::nullopt;
    return status == OnboardingStatus::needed ? QStringLiteral("/onboarding") : home;
  }

  const bool onOnboarding = path == QStringLiteral("/onboarding");
  if (status == OnboardingStatus::needed && !onOnboarding) return QStringLiteral("/onboarding");
  if (status == OnboardingStatus::done && onOnboarding) return home;
  return legacyRedirect(path, query);
}

std::optional<QString> signOutRedirect(const QString& path) {
  if (isInvitePage(path)) return QStringLiteral("/login");
  return std::nullopt;
}

std::optional<QString> legacyRedirect(const QString& path, const QHash<QString, QString>& query) {
  static const QHash<QString, QString> exact = {
      {QStringLiteral("/races"), QStringLiteral("/next-race")},
      {QStringLiteral("/race-day"), QStringLiteral("/next-race")},
      {QStringLiteral("/stage-prep"), QStringLiteral("/next-race")},
      {QStringLiteral("/stages"), QStringLiteral("/next-race")},
      {QStringLiteral("/results"), QStringLiteral("/standings")},
      {QStringLiteral("/league-table"), QStringLiteral("/standings")},
      {QStringLiteral("/schedule"), QStringLiteral("/calendar")},
      {QStringLiteral("/notifications"), QStringLiteral("/mail")},
      {QStringLiteral("/comms"), QStringLiteral("/mail?folder=messages")},
      {QStringLiteral("/team"), QStringLiteral("/my-team")},
      {QStringLiteral("/economy"), QStringLiteral("/finances")},
      {QStringLiteral("/membership"), QStringLiteral("/finances")},
      {QStringLiteral("/management"), QStringLiteral("/")},
      {QStringLiteral("/tactics"), QStringLiteral("/next-race")},
      {QStringLiteral("/performance"), QStringLiteral("/perf-feedback")},
  };

  if (path == QStringLiteral("/messages")) {
    const QString thread = query.value(QStringLiteral("thread"));
    if (thread.isEmpty()) return QStringLiteral("/mail");
    return routing::RouteLocation::withQuery(u"/mail", {{QStringLiteral("thread"), thread}});
  }
  if (const auto it = exact.constFind(path); it != exact.constEnd()) return *it;
  if (path.startsWith(QStringLiteral("/admin/tickets/"))) return QStringLiteral("/admin?tab=tickets");
  if (path.startsWith(QStringLiteral("/economy/ledger/"))) return QStringLiteral("/finances");
  if (path.startsWith(QStringLiteral("/economy/contract/"))) return QStringLiteral("/contracts");

  // Anchored at both ends ("$" alone would also match before a final newline).
  static const QRegularExpression riderCv(
      QRegularExpression::anchoredPattern(QStringLiteral("/rider-cv/([A-Za-z0-9-]{1,64})")));
  if (const QRegularExpressionMatch m = riderCv.match(path); m.hasMatch())
    return QStringLiteral("/rider/") + m.captured(1) + QStringLiteral("/cv");
  return std::nullopt;
}

}  // namespace qor
