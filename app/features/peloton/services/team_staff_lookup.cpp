/*
 * Answers who manages and directs a team for the signed-in viewer, from a cache filled in the
 * background. A query first drops everything if the viewer changed, then tries the kept answer,
 * the viewer's rights and a recent failure, and only then starts a fetch and reports loading. When
 * the fetch settles, its rows are boiled down to one manager and one director, or the failure is
 * recorded, and listeners are told so that they can ask again. A generation counter and a shared
 * alive flag keep late answers out of a cleared or destroyed lookup.
 */
#include "app/features/peloton/services/team_staff_lookup.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/roles/team_roles.h"
#include "app/core/team/team_context_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"

#include <QJsonArray>
#include <QJsonObject>

#include <array>

namespace qor {

namespace {

constexpr std::array<const char*, 2> kManagerRoles = {"manager", "deputy_manager"};
constexpr std::array<const char*, 4> kDirectorRoles = {"directeur_sportif", "coach", "captain", "vice_captain"};

template <std::size_t N>
int positionIn(const std::array<const char*, N>& group, const QString& role) {
  for (std::size_t i = 0; i < N; ++i)
    if (role == QLatin1String(group[i])) return static_cast<int>(i);
  return -1;
}

template <std::size_t N>
void offer(std::optional<TeamStaffContact>& slot, const std::array<const char*, N>& group,
           const TeamStaffContact& contact) {
  const int rank = positionIn(group, contact.role);
  // Both roles must be in the group, which the caller checks first: a -1 from positionIn would
  // beat every real rank. With a deputy (1) held, a manager (0) replaces it, while a second
  // manager fails 0 < 0 and is passed over.
  if (!slot || rank < positionIn(group, slot->role)) slot = contact;
}

std::optional<QString> textOrNone(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

// A refusal is a lasting answer that lookUp keeps as members only, unlike other failures, which
// expire.
bool isRefused(const std::exception_ptr& failure) {
  return withException<Error>(failure, [](const Error& e) { return e.code() == u"42501"; }, false);
}

std::optional<TeamStaffViewer> viewerFromSession() {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  // A context with an empty rider id counts as not loaded and falls through to the session's user.
  if (context && !context->riderId.isEmpty()) {
    TeamStaffViewer viewer;
    viewer.riderId = context->riderId;
    viewer.contextLoaded = true;
    viewer.isLeagueAdmin = context->leagueRoles.contains(QStringLiteral("admin")) ||
                           context->leagueRoles.contains(QStringLiteral("executive_staff"));
    viewer.ownTeamId = context->ownTeamId();
    return viewer;
  }
  // Signed in, context still loading: the user is known, their rights not yet.
  if (const auto userId = SupabaseService::currentUserId()) return TeamStaffViewer{*userId, false, false, {}};
  return std::nullopt;
}

QCoro::Task<QJsonValue> fetchFromServer(QString teamId) {
  const QJsonObject args{{QStringLiteral("p_team_id"), teamId}};
  co_return co_await SupabaseService::client().rpc(QStringLiteral("fn_team_staff_emails"), args);
}

}  // namespace

QString TeamStaffContact::label() const { return teamStaffRoleLabel(role); }

QString teamStaffRoleLabel(const std::optional<QString>& role) {
  const auto key = role ? normalizeTeamRole(*role) : std::nullopt;
  if (key == QStringLiteral("directeur_sportif")) return QStringLiteral("Directeur sportif");
  return teamRoleLabel(key.value_or(role.value_or(QString())));
}

TeamStaffInfo teamStaffFromRows(const QJsonValue& answer) {
  TeamStaffInfo info{TeamStaffState::ready, {}, {}};
  if (!answer.isArray()) return info;
  for (const QJsonValue& v : answer.toArray()) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    const auto role = normalizeTeamRole(row.value(u"role").toString());
    if (!role) continue;
    TeamStaffContact contact;
    contact.role = *role;
    const QString name = row.value(u"display_name").toString().trimmed();
    contact.displayName = name.isEmpty() ? QStringLiteral("—") : name;
    contact.riderId = textOrNone(row.value(u"rider_id"));
    contact.email = row.value(u"email").toString();
    if (positionIn(kManagerRoles, contact.role) >= 0) {
      offer(info.manager, kManagerRoles, contact);
    } else if (positionIn(kDirectorRoles, contact.role) >= 0) {
      offer(info.director, kDirectorRoles, contact);
    }
  }
  return info;
}

TeamStaffLookup::TeamStaffLookup() : TeamStaffLookup(fetchFromServer, viewerFromSession) {}

TeamStaffLookup::TeamStaffLookup(FetchStaff fetchStaff, ViewerOf viewerOf)
    : fetchStaff_(std::move(fetchStaff)), viewerOf_(std::move(viewerOf)) {}

TeamStaffLookup::~TeamStaffLookup() { *alive_ = false; }

TeamStaffLookup& TeamStaffLookup::instance() {
  static TeamStaffLookup lookup;
  return lookup;
}

void TeamStaffLookup::clear() {
  // Read before the containers are emptied, so that clearing an already empty lookup tells nobody.
  const bool hadAny = !cache_.isEmpty() || !pending_.isEmpty() || !failedAt_.isEmpty();
  cache_.clear();
  failedAt_.clear();
  pending_.clear();
  cachedFor_.reset();
  ++generation_;
  if (hadAny) changes_.notify();
}

TeamStaffInfo TeamStaffLookup::infoFor(const QString& teamId) {
  const std::optional<TeamStaffViewer> viewer = viewerOf_();
  // The answers belong to one signed-in user: any change of user, signing
  // out included, starts afresh, so nobody is shown another user's contacts.
  const std::optional<QString> viewerId = viewer ? std::optional<QString>(viewer->riderId) : std::nullopt;
  if (viewerId != cachedFor_) {
    clear();
    cachedFor_ = viewerId;
  }
  if (!viewer) return TeamStaffInfo::membersOnly();  // signed out: nothing to ask the server for

  if (const auto it = cache_.constFind(teamId); it != cache_.constEnd()) return *it;
  // This answer is not put in the cache, so it follows a later change of the viewer's team or
  // rights.
  if (viewer->contextLoaded && !viewer->isLeagueAdmin && viewer->ownTeamId != teamId)
    return TeamStaffInfo::membersOnly();
  if (const auto failed = failedAt_.constFind(teamId); failed != failedAt_.constEnd()) {
    // A failure at 100 s still shows at 120 s; at 130 s the difference is no longer below 30 s and
    // the team is fetched again.
    if (clock().monotonic() - *failed < kFailureShownFor) return TeamStaffInfo::failed();
    failedAt_.erase(failed);
  }
  if (!pending_.contains(teamId)) {
    // Marked before the start: lookUp may finish at once and remove the mark, and one set
    // afterwards would block later fetches of this team until the next clear.
    pending_.insert(teamId);
    startDetached(lookUp(teamId, cachedFor_, generation_));
  }
  return TeamStaffInfo::loading();
}

QCoro::Task<> TeamStaffLookup::lookUp(QString teamId, std::optional<QString> viewerId, quint64 generation) {
  // A copy held by the coroutine, so the flag can be read after the lookup is gone.
  const std::shared_ptr<bool> alive = alive_;
  auto fetch = fetchStaff_(teamId);
  const Settled<QJsonValue> answer = co_await settle(std::move(fetch));
  // The flag is tested first because the other checks read members. A stale answer leaves pending_
  // alone, since the team may be pending again for a newer fetch.
  if (!*alive || generation != generation_ || viewerId != cachedFor_) co_return;  // the viewer changed meanwhile
  pending_.remove(teamId);
  if (!answer.failure) {
    cache_.insert(teamId, teamStaffFromRows(*answer.value));
  } else if (isRefused(answer.failure)) {
    cache_.insert(teamId, TeamStaffInfo::membersOnly());
  } else {
    failedAt_.insert(teamId, clock().monotonic());
  }
  changes_.notify();
}

}  // namespace qor
