/*
 * Reads, saves and checks the right to edit a team's identity through the backend client. A save
 * is followed by upkeep: badges reload, the cached my-team data is dropped and replaced files are
 * removed. An exception from the save itself reaches the caller before any of this starts, while
 * failed upkeep is logged and leaves the save standing.
 */
#include "app/core/team_look/team_identity_service.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team_identity/team_asset_storage.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

namespace {

// Not owned: whoever sets it keeps it alive while it is in use and sets null to return to the real
// service.
TeamIdentityService* gService = nullptr;

// Started detached, so no caller awaits it; a failure is caught and logged here.
QCoro::Task<> refreshBadges() {
  try {
    co_await TeamBadgeCache::instance().refresh();
  } catch (const std::exception& e) {
    log("TeamIdentity", QStringLiteral("badge reload after a save failed: ") + errorText(e));
  }
}

}  // namespace

TeamIdentityService& TeamIdentityService::instance() {
  if (gService) return *gService;
  static SupabaseTeamIdentityService service;
  return service;
}

void TeamIdentityService::setInstanceForTesting(TeamIdentityService* service) {
  gService = service;
}

QCoro::Task<std::optional<TeamIdentity>> SupabaseTeamIdentityService::fetchIdentity(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .select(QStringLiteral("id, name, tag, card_design, logo_url, banner_url, founded_year"))
                          .eq(QStringLiteral("id"), teamId)
                          .limit(1)
                          .maybeSingle();
  // An id that matches no row brings no object, which becomes none; an exception from the query
  // passes through.
  if (!result.data.isObject()) co_return std::nullopt;
  co_return TeamIdentity::fromRow(result.data.toObject());
}

// Both parameters are taken by value because the coroutine still needs teamId after its first
// wait, when a caller's own string might be gone.
QCoro::Task<QJsonObject> SupabaseTeamIdentityService::set(QString teamId, QJsonObject identity) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  args.insert(QStringLiteral("p_identity"), identity);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_set_team_identity"), args);
  // The server has saved by the time it answers: an answer of another shape
  // is not a failed save, it only names no replaced files.
  QJsonObject result;
  if (answer.isObject())
    result = answer.toObject();
  else
    log("TeamIdentity", QStringLiteral("fn_set_team_identity answered no object; the save stands"));
  // Not awaited, so the caller does not wait for the badges to reload.
  startDetached(refreshBadges());
  LeagueCache::instance().invalidateMyTeam();
  // Only this team's own files: a path the answer names elsewhere is never removed.
  QStringList stale;
  for (const QString& path : staleTeamAssetPaths(result)) {
    if (isOwnTeamAssetPath(teamId, path))
      stale.append(path);
    else
      log("TeamIdentity", QStringLiteral("kept a replaced file outside the team's folder: ") + path);
  }
  if (!stale.isEmpty()) {
    // The new look is stored by now, so a file that cannot be removed must not make the save look
    // failed.
    try {
      co_await TeamLogoUploader::instance().remove(stale);
    } catch (const std::exception& e) {
      log("TeamIdentity",
          QStringLiteral("could not remove replaced files ") + stale.join(QStringLiteral(", ")) + QStringLiteral(": ") +
              errorText(e));
    }
  }
  co_return result;
}

QCoro::Task<bool> SupabaseTeamIdentityService::canEdit(QString teamId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_is_team_identity_editor"), args);
  // Compares type as well as value: null, the number 1 and the text "true" all give false.
  co_return answer == QJsonValue(true);
}

}  // namespace qor
