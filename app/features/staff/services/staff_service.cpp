/*
 * Reads a team's staff and roster from the backend and shapes the rows into model values, and
 * hands role writes to TeamRolesApi. The staff read runs in sequence because the profile query
 * needs the ids gathered from the owner and role queries. Exceptions from reads and writes pass
 * through to the awaiting caller, while the detached context reload logs them instead. The writes
 * here do not call rosterChanged, so refreshing the cached team stays with the caller.
 */
#include "app/features/staff/services/staff_service.h"

#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team/team_roles_api.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace qor {

namespace {

// A missing key and a JSON null both throw, while an empty string passes. A null rider id in a
// role row gives "rider_roles: rider_id is not text".
QString textOrFail(const QJsonObject& row, QStringView key, const char* what) {
  const QJsonValue v = row.value(key);
  if (!v.isString()) throw RecordFormatError(QString::fromLatin1(what) + QStringLiteral(": ") + key.toString() +
                                             QStringLiteral(" is not text"));
  return v.toString();
}

// Runs detached, so no caller can receive its failure; the catch ends it here with a log line.
QCoro::Task<> reloadTeamContext() {
  try {
    co_await TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true});
  } catch (const std::exception& e) {
    log(u"Staff", u"team context reload failed: " + errorText(e));
  }
}

}  // namespace

StaffService& StaffService::instance() {
  static StaffService service;
  return service;
}

QCoro::Task<QList<StaffMember>> StaffService::fetchTeamStaff(QString teamId) {
  backend::BackendClient& client = SupabaseService::client();
  const auto team = co_await client.from(QStringLiteral("teams"))
                        .select(QStringLiteral("owner_id"))
                        .eq(QStringLiteral("id"), teamId)
                        .maybeSingle();
  // Stays empty when there is no team object or its owner_id is not text; the role rows are still
  // read and folded then.
  std::optional<QString> ownerId;
  const QJsonValue owner = team.data.toObject().value(u"owner_id");
  if (owner.isString()) ownerId = owner.toString();

  const auto roleRows = co_await client.from(QStringLiteral("rider_roles"))
                            .select(QStringLiteral("rider_id, role"))
                            .eq(QStringLiteral("scope_type"), QStringLiteral("team"))
                            .eq(QStringLiteral("scope_id"), teamId)
                            .execute();
  QList<QJsonObject> rows;
  QStringList ids;
  for (const QJsonValue& v : roleRows.rows()) {
    const QJsonObject row = v.toObject();
    // One malformed row fails the whole fetch rather than quietly leaving a member out.
    const QString rider = textOrFail(row, u"rider_id", "rider_roles");
    rows.append(row);
    // A rider with several roles has several rows. Rows (A, coach), (A, press), (B, captain) keep
    // three entries in rows but give ids A, B.
    if (!ids.contains(rider)) ids.append(rider);
  }
  // The owner may hold no role row, and would then be missing from the profile query.
  if (ownerId && !ids.contains(*ownerId)) ids.append(*ownerId);

  QHash<QString, QJsonObject> profiles;
  if (!ids.isEmpty()) {
    const auto read = co_await client.from(QStringLiteral("riders"))
                          .select(QStringLiteral("id, display_name, avatar_url"))
                          .in(QStringLiteral("id"), backend::RestValues(ids))
                          .execute();
    for (const QJsonValue& v : read.rows()) {
      const QJsonObject p = v.toObject();
      profiles.insert(textOrFail(p, u"id", "riders"), p);
    }
  }
  QList<QJsonObject> folded;
  folded.reserve(rows.size());
  for (const QJsonObject& row : std::as_const(rows)) {
    const QString rider = row.value(u"rider_id").toString();
    const auto p = profiles.constFind(rider);
    // Each role row is rebuilt with its profile nested under "riders". A rider without a profile
    // gets a JSON null there, so the role is kept.
    folded.append(QJsonObject{{QStringLiteral("rider_id"), rider},
                              {QStringLiteral("role"), row.value(u"role")},
                              {QStringLiteral("riders"), p == profiles.constEnd() ? QJsonValue() : QJsonValue(*p)}});
  }
  std::optional<QJsonObject> ownerProfile;
  if (ownerId && profiles.contains(*ownerId)) ownerProfile = profiles.value(*ownerId);
  co_return aggregateStaff(ownerId, ownerProfile, folded);
}

QCoro::Task<QList<RosterPick>> StaffService::fetchRoster(QString teamId) {
  const QList<QJsonObject> rows = co_await LeagueDataService::instance().currentRoster(
      teamId, QStringLiteral("rider_id, riders!inner(display_name)"));
  QList<RosterPick> picks;
  for (const QJsonObject& row : rows) {
    const QString id = textOrFail(row, u"rider_id", "team_riders");
    const QJsonValue rider = row.value(u"riders");
    const QJsonValue name = rider.toObject().value(u"display_name");
    picks.append(RosterPick{rider.isObject() && name.isString() ? name.toString().trimmed() : QStringLiteral("Unknown"), id});
  }
  // Names are lowered so that "anna" sorts before "Bert"; names equal but for case keep the order
  // in which the rows arrived.
  std::stable_sort(picks.begin(), picks.end(),
                   [](const RosterPick& a, const RosterPick& b) { return a.name.toLower() < b.name.toLower(); });
  co_return picks;
}

QCoro::Task<bool> StaffService::setRole(QString teamId, QString riderId, QString role, bool on) {
  co_return TeamRolesApi::changed(co_await TeamRolesApi::setRole(teamId, riderId, role, on));
}

QCoro::Task<bool> StaffService::setCaptaincy(QString teamId, QString riderId, QString role) {
  co_return TeamRolesApi::changed(co_await TeamRolesApi::setCaptaincy(teamId, riderId, role));
}

void StaffService::rosterChanged() {
  // Dropped before the reload starts, so code running during the reload does not find the old
  // entry.
  LeagueCache::instance().invalidateMyTeam();
  startDetached(reloadTeamContext());
}

}  // namespace qor
