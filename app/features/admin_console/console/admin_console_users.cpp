/*
 * Builds the console's riders list and its head counts from the backend. Loading reads the rider
 * and league role tables side by side, and a function without side effects joins them in memory; a
 * second one narrows the finished list by scope and search text without a new read. The loaders
 * settle all their reads before they raise a failure.
 */
#include "app/features/admin_console/console/admin_console_users.h"

#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_data_service.h"
#include "app/core/league/records/league_season.h"
#include "lib/backend/rest_query.h"
#include "lib/base/async.h"

#include <QHash>
#include <QJsonObject>

namespace qor {

namespace {

// JSON null, a missing key and other types all give nothing; an empty text is still a text and
// stays.
std::optional<QString> optionalText(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

// The total comes from the count the server sends beside the rows, so the limit of one row just
// keeps the answer small. An answer without a count gives 0.
QCoro::Task<qint64> exactCount(backend::RestQuery query) {
  const backend::RestResult result = co_await query.count(backend::CountMode::Exact).limit(1).execute();
  co_return result.count.value_or(0);
}

}  // namespace

// Used both as the list of known roles and as their ranking, so a role's place here decides which
// one counts as highest.
const QStringList& adminLeagueRoleOrder() {
  static const QStringList roles = {QStringLiteral("admin"),        QStringLiteral("executive_staff"),
                                    QStringLiteral("technical_staff"), QStringLiteral("design_staff"),
                                    QStringLiteral("press"),        QStringLiteral("division_lead"),
                                    QStringLiteral("support")};
  return roles;
}

// Groups the roles by rider first, then makes one entry for each rider row. Rows "support" and
// "admin" for one rider give leagueRoles in that order but highestRole "admin". Scope is not
// checked here: the role rows must already be league ones.
QList<AdminConsoleUser> adminConsoleUsers(const QJsonArray& riders, const QJsonArray& roles) {
  QHash<QString, QStringList> byRider;
  for (const QJsonValue& v : roles) {
    const QJsonObject r = v.toObject();
    const QString rider = r.value(u"rider_id").toString();
    const QString role = r.value(u"role").toString();
    if (rider.isEmpty() || role.isEmpty()) continue;
    // Roles outside the ranking and repeats for the same rider are dropped.
    if (adminLeagueRoleOrder().contains(role) && !byRider[rider].contains(role)) byRider[rider].append(role);
  }
  QList<AdminConsoleUser> out;
  for (const QJsonValue& v : riders) {
    const QJsonObject r = v.toObject();
    AdminConsoleUser u;
    u.riderId = r.value(u"id").toString();
    u.displayName = optionalText(r.value(u"display_name")).value_or(QStringLiteral("Unknown"));
    u.avatarUrl = optionalText(r.value(u"avatar_url"));
    u.riderType = optionalText(r.value(u"rider_type"));
    const QJsonValue fa = r.value(u"is_free_agent");
    // A missing or non-boolean flag counts as a free agent.
    u.freeAgent = fa.isBool() ? fa.toBool() : true;
    const QDateTime joined = QDateTime::fromString(r.value(u"created_at").toString(), Qt::ISODateWithMs);
    // An absent or unreadable date leaves joinedAt empty.
    if (joined.isValid()) u.joinedAt = joined;
    u.leagueRoles = byRider.value(u.riderId);
    // Walks the ranking, not the rider's own list, so the first hit is the highest role.
    for (const QString& role : adminLeagueRoleOrder())
      if (u.leagueRoles.contains(role)) {
        u.highestRole = role;
        break;
      }
    out.append(u);
  }
  return out;
}

// A rider must pass the scope and then match the text in at least one of the three fields. Role
// keys are lower case already, so they are compared unfolded, and roles below the highest aren't
// searched.
QList<AdminConsoleUser> filterAdminConsoleUsers(const QList<AdminConsoleUser>& users, const QString& scope,
                                                const QString& search) {
  const QString q = search.trimmed().toLower();
  QList<AdminConsoleUser> out;
  for (const AdminConsoleUser& u : users) {
    if (scope == u"staff" && !u.highestRole) continue;
    if (scope == u"free" && !u.freeAgent) continue;
    if (scope == u"team" && u.freeAgent) continue;
    if (!q.isEmpty() && !u.displayName.toLower().contains(q) && !u.highestRole.value_or(QString()).contains(q) &&
        !u.riderType.value_or(QString()).toLower().contains(q))
      continue;
    out.append(u);
  }
  return out;
}

QCoro::Task<QList<AdminConsoleUser>> loadAdminConsoleUsers() {
  // Both tables pass the server's row cap in a large league: read in pages,
  // ordered with the id last so that pages neither skip nor repeat rows.
  backend::BackendClient& client = SupabaseService::client();
  // Started together and each settled, so that none is left running when another fails.
  auto riders = settle(readAllPages(client.from(QStringLiteral("riders"))
                                                    .select(QStringLiteral("id, display_name, avatar_url, rider_type, "
                                                                           "is_free_agent, created_at"))
                                                    .order(QStringLiteral("display_name"), backend::Order::Asc)
                                                    .order(QStringLiteral("id"), backend::Order::Asc)));
  // The league filter belongs in this query, since the join takes the role rows as they come.
  auto roles = settle(readAllPages(client.from(QStringLiteral("rider_roles"))
                                                   .select(QStringLiteral("rider_id, role, scope_type, id"))
                                                   .eq(QStringLiteral("scope_type"), QStringLiteral("league"))
                                                   .order(QStringLiteral("id"), backend::Order::Asc)));
  Settled<QJsonArray> riderRows = co_await std::move(riders);
  Settled<QJsonArray> roleRows = co_await std::move(roles);
  // Both reads have ended by now. If both failed, the riders' failure is the one raised; past
  // these two lines both values are present.
  if (riderRows.failure) std::rethrow_exception(riderRows.failure);
  if (roleRows.failure) std::rethrow_exception(roleRows.failure);
  co_return adminConsoleUsers(*riderRows.value, *roleRows.value);
}

QCoro::Task<AdminConsoleFigures> loadAdminConsoleFigures() {
  backend::BackendClient& client = SupabaseService::client();
  auto riders = settle(exactCount(client.from(QStringLiteral("riders")).select(QStringLiteral("id"))));
  auto teams = settle(exactCount(client.from(QStringLiteral("teams")).select(QStringLiteral("id"))));
  auto free = settle(exactCount(
      client.from(QStringLiteral("riders")).select(QStringLiteral("id")).eq(QStringLiteral("is_free_agent"), true)));
  auto season = settle(LeagueDataService::instance().leagueSeason());
  Settled<qint64> r = co_await std::move(riders);
  Settled<qint64> t = co_await std::move(teams);
  Settled<qint64> fa = co_await std::move(free);
  Settled<std::optional<LeagueSeason>> s = co_await std::move(season);
  // Raises the first failure in this order, after all four reads have ended.
  for (const std::exception_ptr& failure : {r.failure, t.failure, fa.failure, s.failure})
    if (failure) std::rethrow_exception(failure);
  AdminConsoleFigures f;
  f.riders = *r.value;
  f.teams = *t.value;
  f.freeAgents = *fa.value;
  // The outer value is the read's answer, the inner one the season itself; without a season the
  // default dash stays.
  if (*s.value) f.seasonTitle = leagueSeasonTitle(**s.value);
  co_return f;
}

}  // namespace qor
