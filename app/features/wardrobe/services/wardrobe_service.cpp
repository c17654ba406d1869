/*
 * Reads a rider's wardrobe and stores the chosen profile kit through backend function calls,
 * behind an interface that tests can replace. Two free functions supply the signed-in rider and
 * their team, answering none instead of throwing when either lookup fails.
 */
#include "app/features/wardrobe/services/wardrobe_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "lib/base/log.h"
#include "lib/backend/backend_client.h"

#include <QJsonObject>
#include <QJsonValue>

namespace qor {

namespace {

// Holds the one slot that both instance() and the test setter use; as a local static it is created
// on first use.
std::shared_ptr<WardrobeApi>& installed() {
  static std::shared_ptr<WardrobeApi> api;
  return api;
}

}  // namespace

WardrobeApi& WardrobeApi::instance() {
  auto& api = installed();
  // The real service is made only when the slot is empty, so setting a null instance brings it
  // back on the next call.
  if (!api) api = std::make_shared<SupabaseWardrobeApi>();
  return *api;
}

void WardrobeApi::setInstanceForTesting(std::shared_ptr<WardrobeApi> api) { installed() = std::move(api); }

QCoro::Task<Wardrobe> SupabaseWardrobeApi::forRider(QString riderId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_rider"), riderId);
  const QString name = QStringLiteral("fn_rider_wardrobe");
  const QJsonValue answer = co_await SupabaseService::client().rpc(name, args);
  // An answer that is not an object reads as an empty wardrobe, not as an error.
  co_return Wardrobe::fromJson(answer.isObject() ? std::optional<QJsonObject>(answer.toObject()) : std::nullopt);
}

QCoro::Task<std::optional<QString>> SupabaseWardrobeApi::wear(QString key) {
  QJsonObject args;
  args.insert(QStringLiteral("p_key"), key);
  const QString name = QStringLiteral("fn_set_my_profile_kit");
  const QJsonValue answer = co_await SupabaseService::client().rpc(name, args);
  // None means the answer named no kit; a failed call is the exception that leaves the co_await.
  if (!answer.isObject()) co_return std::nullopt;
  const QJsonValue stored = answer.toObject().value(QStringLiteral("profile_key"));
  if (stored.isUndefined() || stored.isNull()) co_return std::nullopt;
  // The backend has taken the write: a stored key of another shape is read
  // as none (the view then shows the kit it asked for), never as a failure
  // that would invite wearing it again.
  if (!stored.isString()) {
    log(u"Wardrobe", u"the wear answer's profile_key is not a text; read as none");
    co_return std::nullopt;
  }
  const QString trimmed = stored.toString().trimmed();
  if (trimmed.isEmpty()) co_return std::nullopt;
  co_return trimmed;
}

std::optional<QString> wardrobeSignedInRider() {
  try {
    return SupabaseService::currentUserId();
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<QString> wardrobeOwnTeamId() {
  try {
    const std::optional<TeamContext>& ctx = TeamContextService::instance().contextNotifier().value();
    if (!ctx) return std::nullopt;
    // The kept own team goes first when set; teamId is only the fallback.
    return ctx->keptOwnTeamId ? ctx->keptOwnTeamId : ctx->teamId;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace qor
