/*
 * Carries the roster's reads and writes to the backend, as remote procedures and one table query
 * for a rider's roles. Most procedures go through call(), which logs a failure and throws it on;
 * availability() and riderRoles() catch theirs and give none or an empty list. After a release, a
 * role removal or a captaincy change, rosterChanged() drops the cached team and starts a context
 * reload that the write does not wait for.
 */
#include "app/features/roster/services/roster_management_api.h"

#include "app/core/league/league_cache.h"
#include "app/core/roles/team_roles.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/utils/json_readers.h"
#include "lib/backend/rest_table.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kArea[] = u"RosterManagementApi";

QJsonObject teamRider(const QString& teamId, const QString& riderId) {
  return QJsonObject{{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_rider"), riderId}};
}

// Takes its arguments by value so that they live in the coroutine until the answer comes; the name
// is needed again for the log line.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  try {
    co_return co_await SupabaseService::client().rpc(procedure, args);
  } catch (const std::exception& e) {
    log(kArea, procedure + QStringLiteral(" failed: ") + errorText(e));
    // A bare throw passes on the same exception with its type intact, so RosterActions can still
    // build its error text from it.
    throw;
  }
}

// Swallows its failure after logging it: rosterChanged() does not await this task, so nobody would
// receive the exception, and the write before it has already succeeded.
QCoro::Task<> reloadContext() {
  try {
    co_await TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true});
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("team context reload failed: ") + errorText(e));
  }
}

}  // namespace

RosterManagementApi& RosterManagementApi::instance() {
  return Instance<RosterManagementApi, SupabaseRosterManagementApi>::get();
}

void RosterManagementApi::setInstanceForTesting(RosterManagementApi* api) {
  Instance<RosterManagementApi, SupabaseRosterManagementApi>::setForTesting(api);
}

void SupabaseRosterManagementApi::rosterChanged() {
  LeagueCache::instance().invalidateMyTeam();
  // Left unawaited on purpose of order: a QCoro task starts at once and runs on after its Task
  // object is gone, so the write can answer while the context still loads.
  reloadContext();
}

QCoro::Task<std::optional<AvailabilityMatrix>> SupabaseRosterManagementApi::availability(QString teamId) {
  try {
    QJsonObject args;
    args.insert(QStringLiteral("p_team"), teamId);
    // One stage is enough, as rosterAvailabilityFrom() reads only the first.
    args.insert(QStringLiteral("p_stages"), 1);
    // Goes to the client directly because the catch below logs; through call() the same failure
    // would be logged twice.
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_team_availability"), args);
    co_return AvailabilityMatrix::fromJson(answer);
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("availability failed: ") + errorText(e));
  }
  co_return std::nullopt;
}

QCoro::Task<QStringList> SupabaseRosterManagementApi::riderRoles(QString teamId, QString riderId) {
  QStringList roles;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("rider_roles"))
                            .select(QStringLiteral("role"))
                            .eq(QStringLiteral("scope_type"), QStringLiteral("team"))
                            .eq(QStringLiteral("scope_id"), teamId)
                            .eq(QStringLiteral("rider_id"), riderId)
                            .execute();
    for (const QJsonValue& row : result.rows()) {
      const auto role = normalizeTeamRole(row.toObject().value(u"role").toString());
      // The duplicate test uses the normalised name, so two rows that normalise to the same role
      // give one entry; rows with no known role are dropped.
      if (role && !roles.contains(*role)) roles.append(*role);
    }
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("riderRoles failed: ") + errorText(e));
    // Returns a new list, because `roles` could already be partly filled when the exception came.
    co_return QStringList();
  }
  // The lowest rank comes first, and roles of equal rank keep the order in which the backend sent
  // them.
  std::stable_sort(roles.begin(), roles.end(),
                   [](const QString& a, const QString& b) { return teamRoleRank(a) < teamRoleRank(b); });
  co_return roles;
}

QCoro::Task<std::optional<ReleasePreview>> SupabaseRosterManagementApi::releasePreview(QString teamId,
                                                                                     QString riderId) {
  const QJsonValue answer = co_await call(QStringLiteral("fn_team_release_preview"), teamRider(teamId, riderId));
  co_return ReleasePreview::fromJson(answer);
}

QCoro::Task<ReleaseResult> SupabaseRosterManagementApi::release(QString teamId, QString riderId) {
  const QJsonValue answer = co_await call(QStringLiteral("fn_team_release_rider"), teamRider(teamId, riderId));
  // Reached only when the call succeeded; an exception leaves the cache and the context as they
  // were. The answer is read afterwards, so even a malformed one still triggers the refresh.
  rosterChanged();
  co_return ReleaseResult::fromJson(answer);
}

QCoro::Task<> SupabaseRosterManagementApi::removeRole(QString teamId, QString riderId, QString role) {
  QJsonObject args = teamRider(teamId, riderId);
  args.insert(QStringLiteral("p_role"), role);
  // The false makes this procedure take the role away.
  args.insert(QStringLiteral("p_on"), false);
  co_await call(QStringLiteral("fn_team_set_role"), args);
  rosterChanged();
}

QCoro::Task<> SupabaseRosterManagementApi::setCaptaincy(QString teamId, QString riderId, QString role) {
  QJsonObject args = teamRider(teamId, riderId);
  args.insert(QStringLiteral("p_role"), role);
  co_await call(QStringLiteral("fn_team_set_captaincy"), args);
  rosterChanged();
}

QCoro::Task<QHash<QString, int>> SupabaseRosterManagementApi::teamNumbers(QString teamId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  const QJsonValue answer = co_await call(QStringLiteral("fn_team_jersey_numbers"), args);
  QHash<QString, int> numbers;
  // An answer that is not an array has no rows here and gives an empty hash. If a rider appears
  // twice, the later row wins.
  for (const QJsonValue& value : answer.toArray()) {
    const QJsonObject row = value.toObject();
    const auto rider = readNonBlankString(row.value(u"rider_id"));
    const auto number = readIntOrNull(row.value(u"jersey_number"));
    // The range is tested before narrowing to int, so an oversized number cannot wrap into it: 0
    // and 100 are skipped, 1 and 99 are kept.
    if (rider && number && *number >= 1 && *number <= 99) numbers.insert(*rider, int(*number));
  }
  co_return numbers;
}

QCoro::Task<> SupabaseRosterManagementApi::setJerseyNumber(QString teamId, QString riderId, std::optional<int> number) {
  QJsonObject args = teamRider(teamId, riderId);
  // Clearing sends an explicit JSON null, so the key is present in the request either way.
  args.insert(QStringLiteral("p_number"), number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null));
  co_await call(QStringLiteral("fn_set_jersey_number"), args);
}

}  // namespace qor
