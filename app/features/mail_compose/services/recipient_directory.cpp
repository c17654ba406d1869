/*
 * Builds the list of riders that can be addressed and remembers those written to lately. A load
 * joins four backend reads, the riders with their roles, team owners and the user's blocks, into
 * Recipient values held in memory for one user and a limited time. The recent list goes another
 * way: it lives in a preference per user, which remember rewrites and readRecent parses. The
 * generation counter links clear with loads still running.
 */
#include "app/features/mail_compose/services/recipient_directory.h"

#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/league/league_data_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

using backend::IsValue;
using backend::Order;

namespace {

// Not owned: whoever installs a directory must keep it alive until it is replaced or reset to
// null.
RecipientDirectory* installed = nullptr;

std::optional<QString> signedInUserId() {
  if (!SupabaseService::isInitialized()) return std::nullopt;
  const auto user = SupabaseService::currentUser();
  if (!user || user->id.isEmpty()) return std::nullopt;
  return user->id;
}

QString textOf(const QJsonValue& v) {
  return v.isString() ? v.toString() : QString();
}

// Each rider's roles (a vice-captain and a road captain count as captains).
struct RoleRows {
  QHash<QString, QSet<RecipientRole>> roles;
};

// A failed read is logged and answered with no roles, so the directory still loads; its riders
// then count as plain riders, or as managers through team ownership.
QCoro::Task<RoleRows> readRoles() {
  RoleRows out;
  try {
    // Sorting by all three selected columns gives the rows a fixed order, which reading page by
    // page needs so that rows are not repeated or skipped between pages.
    const QJsonArray rows = co_await readAllPages(SupabaseService::client()
                                                      .from(QStringLiteral("rider_roles"))
                                                      .select(QStringLiteral("rider_id, role, scope_type"))
                                                      .order(QStringLiteral("rider_id"), Order::Asc)
                                                      .order(QStringLiteral("role"), Order::Asc)
                                                      .order(QStringLiteral("scope_type"), Order::Asc));
    for (const QJsonValue& v : rows) {
      const QJsonObject row = v.toObject();
      const QString riderId = textOf(row.value(u"rider_id"));
      const QString name = textOf(row.value(u"role"));
      const auto role = recipientRoleFromServer(name);
      // A role name the client does not know is passed over, and the rider keeps the other roles.
      if (riderId.isEmpty() || !role) continue;
      out.roles[riderId].insert(*role);
    }
  } catch (const std::exception& e) {
    log(u"RecipientDirectory", QStringLiteral("roles failed: ") + errorText(e));
    out = {};
  }
  co_return out;
}

// Maps a team's id to its owner's id, leaving out dissolved teams. A failure gives an empty map,
// and managers are then known from their role rows alone.
QCoro::Task<QHash<QString, QString>> readOwners() {
  QHash<QString, QString> out;
  try {
    const QJsonArray rows = co_await readAllPages(SupabaseService::client()
                                                      .from(QStringLiteral("teams"))
                                                      .select(QStringLiteral("id, owner_id"))
                                                      .is(QStringLiteral("dissolved_at"), IsValue::Null)
                                                      .order(QStringLiteral("id"), Order::Asc));
    for (const QJsonValue& v : rows) {
      const QJsonObject row = v.toObject();
      const QString id = textOf(row.value(u"id"));
      const QString owner = textOf(row.value(u"owner_id"));
      if (!id.isEmpty() && !owner.isEmpty()) out.insert(id, owner);
    }
  } catch (const std::exception& e) {
    log(u"RecipientDirectory", QStringLiteral("owners failed: ") + errorText(e));
    out.clear();
  }
  co_return out;
}

// The user id is taken by value because the coroutine still uses it after the caller has moved on.
// An empty id gives an empty set without a query.
QCoro::Task<QSet<QString>> readBlocked(QString userId) {
  QSet<QString> out;
  if (userId.isEmpty()) co_return out;
  try {
    const QJsonArray rows = co_await readAllPages(SupabaseService::client()
                                                      .from(QStringLiteral("rider_blocks"))
                                                      .select(QStringLiteral("blocked_id"))
                                                      .eq(QStringLiteral("blocker_id"), userId)
                                                      .order(QStringLiteral("blocked_id"), Order::Asc));
    for (const QJsonValue& v : rows) {
      const QString id = textOf(v.toObject().value(u"blocked_id"));
      if (!id.isEmpty()) out.insert(id);
    }
  } catch (const std::exception& e) {
    log(u"RecipientDirectory", QStringLiteral("blocks failed: ") + errorText(e));
    out.clear();
  }
  co_return out;
}

}  // namespace

RecipientDirectory::~RecipientDirectory() = default;

RecipientDirectory& RecipientDirectory::instance() {
  static SupabaseRecipientDirectory fallback;
  return installed ? *installed : fallback;
}

void RecipientDirectory::setInstanceForTesting(RecipientDirectory* directory) {
  installed = directory;
}

QString SupabaseRecipientDirectory::recentKey(const QString& userId) {
  return QStringLiteral("qor_mail_recent_v1_") + userId;
}

// Raising the generation matters as much as dropping the list: a load already under way would
// otherwise put its older answer back when it ends.
void SupabaseRecipientDirectory::clear() {
  held_.reset();
  ++generation_;
}

// The riders read has no catch here, so its failure reaches the caller and no list is built. The
// three helper reads turn their own failures into empty results.
QCoro::Task<SupabaseRecipientDirectory::Held> SupabaseRecipientDirectory::load(QString userId) {
  LeagueDataService::PelotonSearch search;
  search.limit = kRiderLimit;
  // All four reads are in flight before the first answer is awaited.
  QCoro::Task<QList<PelotonRiderEntry>> ridersRead = LeagueDataService::instance().searchPelotonFull(search);
  QCoro::Task<RoleRows> rolesRead = readRoles();
  QCoro::Task<QHash<QString, QString>> ownersRead = readOwners();
  QCoro::Task<QSet<QString>> blockedRead = readBlocked(userId);
  const QList<PelotonRiderEntry> riders = co_await std::move(ridersRead);
  const auto roles = co_await std::move(rolesRead);
  const auto owners = co_await std::move(ownersRead);
  Held held;
  held.userId = userId;
  held.blocked = co_await std::move(blockedRead);

  for (const PelotonRiderEntry& rider : riders) {
    // A blank id could not be addressed. Skipping it also keeps the owner test below sound, where
    // a team without a known owner yields an empty string.
    if (rider.id.trimmed().isEmpty()) continue;
    if (held.blocked.contains(rider.id)) continue;
    Recipient r;
    r.id = rider.id;
    r.name = rider.displayName;
    r.avatarUrl = rider.avatarUrl;
    r.teamId = rider.teamId;
    r.teamName = rider.teamName;
    r.teamTag = rider.teamTag;
    r.division = rider.divisionName;
    // Starts from the stored roles and adds manager for the owner of the rider's own team. A rider
    // stored as captain and ds who owns the team has seniorities 1, 3 and 4, and so is shown as
    // manager. With no roles at all the result is rider.
    QSet<RecipientRole> set = roles.roles.value(rider.id);
    if (rider.teamId && owners.value(*rider.teamId) == rider.id) set.insert(RecipientRole::manager);
    RecipientRole best = RecipientRole::rider;
    for (RecipientRole role : set)
      if (recipientRoleSeniority(role) > recipientRoleSeniority(best)) best = role;
    r.role = best;
    // A team with a division counts as "league" and one without as "zrl"; a rider without a team
    // gets no competition.
    if (rider.teamId) r.competition = rider.divisionName ? QStringLiteral("league") : QStringLiteral("zrl");
    held.list.append(std::move(r));
  }
  // Taken after the reads, so the age counts from the finished list. The monotonic clock keeps a
  // change of the device's time from altering that age.
  held.loadedAt = clock().monotonic();
  co_return held;
}

QCoro::Task<QList<Recipient>> SupabaseRecipientDirectory::all() {
  const QString userId = signedInUserId().value_or(QString());
  // The held list serves one user: a different id forces a new load even when the list is still
  // fresh. Signed out, the id is the empty string, and a list may be held under that as well.
  if (held_ && held_->userId == userId && clock().monotonic() - held_->loadedAt < kMaxAge) {
    // A copy: GCC 12 moves from a member named in co_return.
    QList<Recipient> list = held_->list;
    co_return list;
  }
  // Must be read before the await; compared afterwards, it shows whether clear ran in between. The
  // user id is checked too, for a change of user without a clear.
  const quint64 generation = generation_;
  Held held = co_await load(userId);
  // A list loaded for a user who has gone since is answered to its caller but never kept.
  if (generation == generation_ && signedInUserId().value_or(QString()) == userId) held_ = held;
  co_return held.list;
}

// Entries that are not objects or have no id are skipped one by one, while text that is not a JSON
// array gives an empty list. The result keeps the stored order, latest first.
QList<Recipient> SupabaseRecipientDirectory::readRecent(const QString& userId) const {
  QList<Recipient> out;
  if (userId.isEmpty()) return out;
  try {
    const auto text = prefs().getString(recentKey(userId));
    if (!text) return out;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isArray()) return out;
    for (const QJsonValue& v : doc.array()) {
      if (!v.isObject()) continue;
      if (auto r = Recipient::fromJson(v.toObject())) out.append(std::move(*r));
    }
  } catch (...) {
    out.clear();
  }
  return out;
}

QCoro::Task<QList<Recipient>> SupabaseRecipientDirectory::recent() {
  co_return readRecent(signedInUserId().value_or(QString()));
}

// Puts the given recipients before the stored ones. With [a, b] stored, remembering [c, a] stores
// [c, a, b]; a keeps its new name and avatar, since the first entry with an id wins.
QCoro::Task<> SupabaseRecipientDirectory::remember(QList<Recipient> recipients) {
  const QString userId = signedInUserId().value_or(QString());
  if (recipients.isEmpty() || userId.isEmpty()) co_return;
  try {
    QList<Recipient> next;
    for (const Recipient& r : recipients)
      if (!r.id.isEmpty() && !next.contains(r)) next.append(r);
    for (const Recipient& r : readRecent(userId))
      if (!next.contains(r)) next.append(r);
    QJsonArray array;
    // The limit is applied after merging, so the oldest entries fall off the end.
    for (qsizetype i = 0; i < next.size() && i < kRecentLimit; ++i) array.append(next.at(i).toJson());
    prefs().setString(recentKey(userId), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
  } catch (...) {
    // The recent list is a convenience; losing one update is harmless.
  }
}

// Prefers the directory's entry, which carries team and role. A rider found by number but absent
// from the directory comes back with name, avatar and Zwift ID, and no team or role.
QCoro::Task<std::optional<Recipient>> SupabaseRecipientDirectory::byZwiftId(qint64 zwiftId) {
  const std::optional<InviteCandidate> found = co_await InviteService::instance().findByZwiftId(zwiftId);
  if (!found || found->id.isEmpty()) co_return std::nullopt;
  // This call must come before the check of the blocked riders: besides returning the list, it
  // refreshes held_, whose blocked set that check reads.
  const QList<Recipient> everyone = co_await all();
  for (const Recipient& r : everyone)
    if (r.id == found->id) co_return r;
  // The list leaves blocked riders out; the number must not bring them back.
  if (held_ && held_->blocked.contains(found->id)) co_return std::nullopt;
  Recipient r;
  r.id = found->id;
  r.name = found->displayName;
  r.avatarUrl = found->avatarUrl;
  r.zwiftId = zwiftId;
  co_return r;
}

}  // namespace qor
