/*
 * Builds the signed-in user's context from backend reads that run side by side, and publishes it
 * to listeners. load() answers from held_ when it can; otherwise a shared load goes through
 * runLoad and loadOnce, and store() takes the result into held_ and the published value. A failed
 * read falls back to the held context or the kept profile, and flags record the failure so that a
 * later load or the reconnect step reads again. loadOnce checks after its awaits that the service
 * still exists before it touches a member.
 */
#include "app/core/team/team_context_service.h"

#include "app/core/league/league_cache.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/roles/team_roles.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/kept_team_profile.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

std::optional<QString> currentUserId() {
  const auto user = SupabaseService::currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

// One backend read that reports instead of throwing.
struct ReadOutcome {
  // True with a null value is a real answer, such as no matching row; false means that nothing was
  // learned.
  bool ok = false;
  QJsonValue value;
  std::exception_ptr error;
};

using Query = std::function<QCoro::Task<QJsonValue>()>;

QCoro::Task<ReadOutcome> readRetried(Query query) {
  // One try more than there are waits: with three delays, a failure of try 1, 2 or 3 is followed
  // by retryDelays[attempt - 1], and the fourth failure ends the loop.
  const int attempts = static_cast<int>(TeamContextService::retryDelays.size()) + 1;
  std::exception_ptr error;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    // The query is called anew for each try, because a task stands for one run and cannot be
    // repeated.
    Settled<QJsonValue> read = co_await settle(query());
    if (!read.failure) {
      ReadOutcome outcome;
      outcome.value = std::move(*read.value);
      outcome.ok = true;
      co_return outcome;
    }
    error = read.failure;
    if (attempt < attempts) co_await delay(TeamContextService::retryDelays[attempt - 1]);
  }
  log(u"TeamContext", u"profile read failed after " + QString::number(attempts) + u" attempts: " + errorText(error));
  ReadOutcome failed;
  failed.error = error;
  co_return failed;
}

QCoro::Task<QJsonValue> profileQuery(QString userId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("riders"))
                          .select(QStringLiteral("display_name, avatar_url"))
                          .eq(QStringLiteral("id"), userId)
                          .maybeSingle();
  co_return result.data;
}

QCoro::Task<QJsonValue> rolesQuery(QString userId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("rider_roles"))
                          .select(QStringLiteral("role,scope_type"))
                          .eq(QStringLiteral("rider_id"), userId)
                          .execute();
  co_return result.data;
}

// The capability answer, or none (logged) when the procedure failed.
QCoro::Task<std::optional<CapabilityMap>> readCapabilities() {
  try {
    // Parsing sits inside the try as well, so an answer that makes it throw counts as a failed
    // read.
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_my_capabilities"));
    co_return TeamContextService::parseCapabilities(answer);
  } catch (...) {
    log(u"TeamContext", u"fn_my_capabilities failed: " + errorText(std::current_exception()));
  }
  co_return std::nullopt;
}

struct RosterOutcome {
  // Neither field set means the roster answered that the user has no team; an error means the team
  // is unknown. loadOnce asks for the owned club only in the first case.
  std::optional<MyRosterRow> row;
  std::exception_ptr error;
};

using RosterSource = std::function<QCoro::Task<std::optional<MyRosterRow>>(bool)>;

QCoro::Task<RosterOutcome> readRosterTeam(RosterSource source, bool force) {
  RosterOutcome outcome;
  if (!source) {
    outcome.error = std::make_exception_ptr(std::logic_error("no roster team source"));
    co_return outcome;
  }
  Settled<std::optional<MyRosterRow>> read = co_await settle(source(force));
  outcome.error = read.failure;
  if (!read.failure) outcome.row = std::move(*read.value);
  co_return outcome;
}

QString resolvedDisplayName(const QJsonValue& profile, const std::optional<QString>& email) {
  // A null profile turns into an empty object, so the name is not a string and the email is tried
  // next.
  const QJsonValue name = profile.toObject().value(QStringLiteral("display_name"));
  if (name.isString() && !name.toString().trimmed().isEmpty()) return name.toString();
  if (email) {
    const QString local = email->section(QLatin1Char('@'), 0, 0);
    if (!local.trimmed().isEmpty()) return local;
  }
  return QStringLiteral("You");
}

}  // namespace

TeamContextService::Sources TeamContextService::defaultSources() {
  Sources sources;
  sources.rosterTeam = [](bool force) { return LeagueCache::instance().myRosterTeam(force); };
  sources.ownedClubId = [](bool force) -> QCoro::Task<std::optional<QString>> {
    return LeagueCache::instance().myOwnedClubId(force);
  };
  return sources;
}

TeamContextService::TeamContextService(Sources sources) : sources_(std::move(sources)) {}

TeamContextService::~TeamContextService() = default;

TeamContextService& TeamContextService::instance() {
  return Instance<TeamContextService>::get();
}

void TeamContextService::setInstanceForTesting(TeamContextService* service) {
  Instance<TeamContextService>::setForTesting(service);
}

void TeamContextService::publish(std::optional<TeamContext> context) {
  // Listeners are told on every publish, also when the value did not change.
  if (context_.value() == context)
    context_.notify();
  else
    context_.setValue(std::move(context));
}

QCoro::Task<std::optional<TeamContext>> TeamContextService::load(LoadOptions options) {
  // Signed out, currentUserId() is absent and equals no riderId, so a context held for a user who
  // has left is not handed out.
  if (!options.forceRefresh && held_ && !needsReload_ && held_->riderId == currentUserId()) {
    Completer<std::optional<TeamContext>> held;
    held.complete(held_);
    return held.future();
  }
  const bool force = options.forceRefresh;
  // The loader captures force, so it counts only for the load this call starts; a caller that
  // joins a running load gets the setting that load began with.
  auto loader = [this, force](const LoadTicket& ticket) { return runLoad(ticket, force); };
  auto store = [this](const Loaded& built) { return this->store(built); };
  return contextOf(force ? loads_.restart(loader, store) : loads_.join(loader, store));
}

// Static, with the load held by value, so a caller can still be waiting here after the service is
// gone.
QCoro::Task<std::optional<TeamContext>> TeamContextService::contextOf(Completer<Loaded> load) {
  const Loaded built = co_await load;
  if (!built) co_return std::nullopt;
  co_return built->context;
}

QCoro::Task<TeamContextService::Loaded> TeamContextService::runLoad(LoadTicket ticket, bool forceRefresh) {
  try {
    co_return co_await loadOnce(ticket, forceRefresh);
  } catch (...) {
    // Every read has its own fallback; nothing else is expected to throw.
    log(u"TeamContext", u"load failed: " + errorText(std::current_exception()));
  }
  co_return std::nullopt;
}

QCoro::Task<TeamContextService::Loaded> TeamContextService::loadOnce(LoadTicket ticket, bool forceRefresh) {
  const auto user = SupabaseService::currentUser();
  if (!user) {
    held_.reset();
    publish(std::nullopt);
    co_return std::nullopt;
  }
  const QString userId = user->id;

  const auto kept = KeptTeamProfile::read(userId);
  // Shows the kept profile only while nothing is published, so it cannot replace a loaded context.
  // held_ is not set, so load() does not take this early value for a finished load.
  if (kept && !context_.value() && ticket.isCurrent() && currentUserId() == userId) publish(kept->toContext(userId));

  // The four reads run together.
  auto rosterRead = readRosterTeam(sources_.rosterTeam, forceRefresh);
  // QCoro tasks start when they are called, so all the reads are under way before the first await
  // below, and awaiting them in turn lasts about as long as the slowest.
  auto profileRead = readRetried([userId] { return profileQuery(userId); });
  auto rolesRead = readRetried([userId] { return rolesQuery(userId); });
  auto capabilitiesRead = readCapabilities();
  RosterOutcome roster = co_await std::move(rosterRead);
  const ReadOutcome profile = co_await std::move(profileRead);
  const ReadOutcome roles = co_await std::move(rolesRead);
  const std::optional<CapabilityMap> capabilities = co_await std::move(capabilitiesRead);
  // The service may have been destroyed during the awaits; sources_ and held_ must not be touched
  // before this check.
  if (!ticket.ownerAlive()) co_return std::nullopt;

  bool teamError = roster.error != nullptr;
  if (teamError)
    log(u"TeamContext", u"current team read failed — the last known team stays, roles and capabilities kept: " +
                            errorText(roster.error));

  // A failed capability read does not count here; it shows in capabilitiesLoaded instead.
  const bool fresh = profile.ok && roles.ok;

  QJsonValue profileRow(QJsonValue::Null);
  if (profile.ok) {
    profileRow = profile.value;
  } else if (kept) {
    profileRow =
        QJsonObject{{QStringLiteral("display_name"), kept->displayName},
                    {QStringLiteral("avatar_url"), kept->avatarUrl ? QJsonValue(*kept->avatarUrl) : QJsonValue()}};
  }

  QJsonArray roleRows;
  if (roles.ok) {
    roleRows = roles.value.toArray();
  } else if (kept) {
    // The kept roles are put into the shape of backend rows, scope included, so that they pass the
    // same filter below.
    for (const QString& role : kept->leagueRoles)
      roleRows.append(
          QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("scope_type"), QStringLiteral("league")}});
  }

  TeamContext built;
  built.riderId = userId;
  built.capabilitiesLoaded = capabilities.has_value();
  if (capabilities) built.capabilitiesByTeam = *capabilities;

  if (roster.row) built.teamId = roster.row->teamId;
  // A failed roster read skips this step: the owned club is asked for only once the roster has
  // answered without a team.
  if (!built.teamId && !teamError) {
    try {
      if (!sources_.ownedClubId) throw std::logic_error("no owned club source");
      built.teamId = co_await sources_.ownedClubId(forceRefresh);
    } catch (...) {
      teamError = true;
      log(u"TeamContext",
          u"owned club read failed — the last known team stays: " + errorText(std::current_exception()));
    }
    // Checked again because the owned club read was another suspension, and held_ is read next.
    if (!ticket.ownerAlive()) co_return std::nullopt;
  }
  if (teamError) {
    // A failed read is no answer: the team stays the last one known for the user.
    built.teamReadFailed = true;
    // Takes ownTeamId() and not teamId, because the held context may be viewing another team: with
    // own team A and view B, a failed read keeps A.
    if (held_ && held_->riderId == userId)
      built.teamId = held_->ownTeamId();
    else if (kept)
      built.teamId = kept->teamId;
  }
  // Has to follow the fallback above, since it judges the final team. When the capability read
  // failed the map is empty and the flag is false.
  built.isTeamStaff = built.teamId.has_value() && hasStaffCapability(built.capabilitiesByTeam.value(*built.teamId));

  for (const QJsonValue& row : roleRows) {
    const QJsonObject o = row.toObject();
    const QJsonValue role = o.value(QStringLiteral("role"));
    if (!role.isString() || role.toString().isEmpty()) continue;
    if (o.value(QStringLiteral("scope_type")).toString() != QStringLiteral("league")) continue;
    built.leagueRoles.insert(role.toString());
  }
  built.isLeagueStaff = TeamContext::holdsLeagueStaffRole(built.leagueRoles);
  built.isLeagueAdmin = TeamContext::holdsLeagueAdminRole(built.leagueRoles);

  built.displayName = resolvedDisplayName(profileRow, user->email);
  const QJsonValue avatar = profileRow.toObject().value(QStringLiteral("avatar_url"));
  if (avatar.isString()) built.avatarUrl = avatar.toString();

  co_return Built{built, fresh, teamError};
}

bool TeamContextService::store(const Loaded& built) {
  // A newer load or a sign-out overtook this one when the store is not called at all.
  if (!built || currentUserId() != built->context.riderId) return false;
  held_ = built->context;
  publish(held_);
  // Makes the next plain load() go to the backend although held_ is set. A failed team read alone
  // does this without raising profileIncomplete_.
  needsReload_ = built->teamError || !built->fresh;
  profileIncomplete_.setValue(!built->fresh);
  // A load that missed the profile or roles is not written over the last good one. The team
  // written may be one carried through a failed read, so the kept team survives that too.
  if (built->fresh) {
    const TeamContext& c = built->context;
    KeptTeamProfile{c.displayName, c.avatarUrl, c.leagueRoles, c.teamId}.write(c.riderId);
  }
  return true;
}

void TeamContextService::clear() {
  // Dropped first, so a load still running cannot bring the old user's context back after the
  // reset.
  loads_.invalidate();
  held_.reset();
  needsReload_ = false;
  publish(std::nullopt);
  profileIncomplete_.setValue(false);
}

void TeamContextService::viewAsTeam(const QString& teamId, const QString& teamName) {
  // Works on held_ alone: while that is absent the call does nothing, even if a kept profile is
  // published.
  if (!held_ || !held_->isLeagueStaff) return;
  held_ = held_->viewAs(teamId, teamName);
  publish(held_);
}

void TeamContextService::clearViewAs() {
  const std::optional<TeamContext> current = held_ ? held_ : context_.value();
  if (!current) return;
  held_ = current->clearViewAs();
  publish(held_);
}

QCoro::Task<> TeamContextService::recoverAfterReconnect() {
  if (!SupabaseService::isAuthenticated()) co_return;
  const auto& published = context_.value();
  const bool needed =
      profileIncomplete_.value() || !published || !published->capabilitiesLoaded || published->teamReadFailed;
  if (!needed) co_return;
  try {
    // The force is needed: after a failed capability read alone needsReload_ stays false, and a
    // plain load() would hand back the held context unchanged.
    co_await load({.forceRefresh = true});
  } catch (...) {
    // The next recovery tries again.
  }
}

}  // namespace qor
