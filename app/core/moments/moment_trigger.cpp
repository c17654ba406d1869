#include "app/core/moments/moment_trigger.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/records/home_summary.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/roles/team_roles.h"
#include "app/core/team/team_context.h"
#include "app/core/team/team_context_service.h"
#include "lib/base/checked_number.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace qor {

namespace {

MomentTrigger* g_testTrigger = nullptr;

const QString kLastOpen = QStringLiteral("qor_moments_last_open");
const QString kLastTeam = QStringLiteral("qor_moments_last_team:");
const QString kTeamName = QStringLiteral("qor_moments_team_name:");
const QString kLastRole = QStringLiteral("qor_moments_last_role:");
const QString kTenure = QStringLiteral("qor_moments_tenure:");
const QString kFarewell = QStringLiteral("qor_moments_farewell:");

const QString& yourTeam() {
  static const QString text = QStringLiteral("your team");
  return text;
}

QString tenureKey(const QString& user, const QString& team) {
  return kTenure + user + QStringLiteral(":") + team;
}

// The JSON object stored as text under `key`: none when absent; throws when it is no object.
std::optional<QJsonObject> storedObject(const QString& key) {
  const auto text = prefs().getString(key);
  if (!text) return std::nullopt;
  const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
  if (!doc.isObject()) throw std::runtime_error("not a JSON object");
  return doc.object();
}

void storeObject(const QString& key, const QJsonObject& object) {
  prefs().setString(key, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// A whole number, or none for absent and null; throws for anything else,
// a number past int's range included (the stored text may have been edited).
std::optional<int> optionalInt(const QJsonValue& v) {
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  const auto n = jsonWholeInteger<int>(v, OutOfRange::refuse);
  if (!n) throw std::runtime_error("not an integer");
  return n;
}

QCoro::Task<std::optional<bool>> backendHoldsTeam(QString team) {
  try {
    const backend::RestResult read = co_await SupabaseService::client()
                                         .from(QStringLiteral("teams"))
                                         .select(QStringLiteral("id"))
                                         .eq(QStringLiteral("id"), team)
                                         .maybeSingle();
    co_return read.data.isObject();
  } catch (const std::exception& e) {
    log(u"MomentTrigger", u"team read failed: " + errorText(e));
  }
  co_return std::nullopt;
}

QString farewellOnceKey(const QString& team) {
  return moment::farewell.onceKey(team);
}

}  // namespace

MomentTrigger::MomentTrigger(RosterTeamLoader rosterTeam, TeamHeldCheck teamHeld)
    : rosterTeam_(std::move(rosterTeam)), teamHeld_(std::move(teamHeld)) {
  if (!rosterTeam_) rosterTeam_ = [] { return LeagueCache::instance().myRosterTeam(); };
  if (!teamHeld_) teamHeld_ = [](QString team) { return backendHoldsTeam(std::move(team)); };
}

MomentTrigger::~MomentTrigger() = default;

MomentTrigger& MomentTrigger::instance() {
  if (g_testTrigger) return *g_testTrigger;
  static MomentTrigger trigger;
  return trigger;
}

void MomentTrigger::setInstanceForTesting(MomentTrigger* trigger) {
  g_testTrigger = trigger;
}

QCoro::Task<> MomentTrigger::start() {
  if (started_) co_return;
  started_ = true;
  Prefs& store = prefs();
  if (auto text = store.getString(kLastOpen)) {
    const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (at.isValid()) previousOpen_ = at;
  }
  store.setString(kLastOpen, clock().nowDateTime().toLocalTime().toString(Qt::ISODateWithMs));
  for (const QString& key : store.keys(kLastTeam)) {
    const QString team = store.getString(key).value_or(QString());
    lastTeams_.insert(key.mid(kLastTeam.size()), team.isEmpty() ? std::nullopt : std::optional<QString>(team));
  }

  auto& contexts = TeamContextService::instance().contextNotifier();
  QObject::connect(&contexts, &Notifier::changed, &context_,
                   [this] { onContext(TeamContextService::instance().contextNotifier().value()); });
  onContext(contexts.value());
  LeagueCache::instance().setHomeSummaryObserver(
      [](HomeSummary summary) { return MomentTrigger::instance().onHomeSummary(std::move(summary)); });
}

bool MomentTrigger::isNewSinceLastOpen(const QDateTime& time) const {
  return previousOpen_ && time > *previousOpen_;
}

void MomentTrigger::onContext(const std::optional<TeamContext>& context) {
  if (!context) return;
  const QString user = context->riderId;
  // Another user, or the first after a sign-out, reads their own ledger back.
  if ((riderId_ && *riderId_ != user) || reloadForNextUser_) {
    reloadForNextUser_ = false;
    startDetached(MomentLedger::instance().reload());
  }
  const bool anotherUser = riderId_ != user;
  riderId_ = user;
  if (anotherUser) loadFarewell(user);
  // A team that could not be read is no sighting: the team last seen stays
  // what a later read is compared with.
  if (context->teamReadFailed) return;
  startDetached(runTeamSeen(context->isTeamStaff, user, context->ownTeamId()));
}

QCoro::Task<> MomentTrigger::runTeamSeen(bool staff, QString user, std::optional<QString> team) {
  try {
    co_await onTeamSeen(staff, user, team);
  } catch (const std::exception& e) {
    log(u"MomentTrigger", u"team change not handled: " + errorText(e));
  }
}

QCoro::Task<std::optional<MyRosterRow>> MomentTrigger::loadRosterRow() {
  try {
    co_return co_await rosterTeam_();
  } catch (const std::exception&) {
    co_return std::nullopt;  // a failed load counts as no row
  }
}

QCoro::Task<> MomentTrigger::onTeamSeen(bool staff, QString user, std::optional<QString> team) {
  const bool known = lastTeams_.contains(user);
  const std::optional<QString> prev = lastTeams_.value(user);
  if (team) startDetached(rememberTeamName(*team));
  if (known && prev == team) co_return;
  if (known && prev && !team) {
    // The team left behind must be one the backend holds; a failed read
    // keeps it remembered, to be asked again at the next sighting.
    const std::optional<bool> held = co_await teamHeld_(*prev);
    if (!held || lastTeams_.value(user) != prev) co_return;
    lastTeams_.insert(user, team);
    prefs().setString(kLastTeam + user, QString());
    if (*held) co_await setFarewell(user, *prev);
    co_return;
  }
  lastTeams_.insert(user, team);
  prefs().setString(kLastTeam + user, team.value_or(QString()));
  if (!known) co_return;

  if (team) {
    if (farewellNote_.value()) co_await dismissFarewell();
    QJsonObject fresh;
    fresh.insert(QStringLiteral("full"), true);
    storeObject(tenureKey(user, *team), fresh);
    if (staff) co_return;
    const auto row = co_await loadRosterRow();
    if (!row || row->teamId != *team || row->teamName.value_or(QString()).isEmpty()) co_return;
    WelcomeMomentOptions options;
    if (row->divisionName && !row->divisionName->isEmpty()) options.competition = row->divisionName;
    co_await MomentLedger::instance().requestBig(welcomeMoment(*team, *row->teamName, options));
  } else if (prev) {
    co_await setFarewell(user, *prev);
  }
}

QCoro::Task<> MomentTrigger::rememberTeamName(QString team) {
  if (teamNames_.contains(team)) co_return;
  if (auto stored = prefs().getString(kTeamName + team); stored && !stored->isEmpty()) {
    teamNames_.insert(team, *stored);
    co_return;
  }
  const auto row = co_await loadRosterRow();
  if (!row || row->teamId != team || row->teamName.value_or(QString()).isEmpty()) co_return;
  teamNames_.insert(team, *row->teamName);
  prefs().setString(kTeamName + team, *row->teamName);
}

QCoro::Task<> MomentTrigger::onHomeSummary(HomeSummary summary) {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  const std::optional<QString> user = context ? std::optional<QString>(context->riderId) : riderId_;
  if (!user || !summary.rosterRow) co_return;
  const MyRosterRow row = *summary.rosterRow;
  co_await onTenureSeen(summary.races, *user, row.seasonId, row.teamId);
  co_await onRoleSeen(*user, seniorTeamRole(summary.teamRoles), row.teamId, row.teamName.value_or(yourTeam()));
}

QCoro::Task<> MomentTrigger::onTenureSeen(int races, QString user, std::optional<QString> seasonId, QString team) {
  try {
    const QString key = tenureKey(user, team);
    QJsonObject record = storedObject(key).value_or(QJsonObject{{QStringLiteral("full"), false}});
    if (!record.contains(QStringLiteral("r0"))) record.insert(QStringLiteral("r0"), races);
    record.insert(QStringLiteral("r"), races);
    QStringList seasons;
    for (const QJsonValue& v : record.value(QStringLiteral("s")).toArray())
      seasons.append(v.isString() ? v.toString() : v.toVariant().toString());
    if (seasonId) seasons.append(*seasonId);
    seasons.removeDuplicates();
    seasons.sort();
    record.insert(QStringLiteral("s"), QJsonArray::fromStringList(seasons));
    storeObject(key, record);
  } catch (const std::exception&) {
    // A record that is no JSON object stays as it is.
  }
  co_return;
}

std::pair<std::optional<int>, std::optional<int>> MomentTrigger::tenure(const QString& user,
                                                                        const QString& team) const {
  try {
    const auto record = storedObject(tenureKey(user, team));
    if (!record || record->value(QStringLiteral("full")) != QJsonValue(true)) return {};
    std::optional<int> seasons;
    if (record->value(QStringLiteral("s")).isArray()) seasons = record->value(QStringLiteral("s")).toArray().size();
    std::optional<int> races;
    const auto r = jsonWholeInteger(record->value(QStringLiteral("r")), OutOfRange::refuse);
    const auto r0 = jsonWholeInteger(record->value(QStringLiteral("r0")), OutOfRange::refuse);
    // A count past int (an edited record) is no count.
    if (r && r0 && *r >= *r0) races = narrowChecked<int>(saturatingSub(*r, *r0), OutOfRange::refuse);
    return {seasons, races};
  } catch (const std::exception&) {
    return {};
  }
}

QCoro::Task<> MomentTrigger::setFarewell(QString user, QString team) {
  if (MomentLedger::instance().isSeen(farewellOnceKey(team))) co_return;
  QString name = teamNames_.value(team);
  if (name.isEmpty()) name = prefs().getString(kTeamName + team).value_or(QString());
  if (name.isEmpty()) name = yourTeam();
  const auto [seasons, races] = tenure(user, team);
  farewellNote_.setValue(FarewellNote{team, name, seasons, races});
  QJsonObject stored;
  stored.insert(QStringLiteral("t"), team);
  stored.insert(QStringLiteral("n"), name);
  stored.insert(QStringLiteral("s"), seasons ? QJsonValue(*seasons) : QJsonValue(QJsonValue::Null));
  stored.insert(QStringLiteral("r"), races ? QJsonValue(*races) : QJsonValue(QJsonValue::Null));
  storeObject(kFarewell + user, stored);
}

void MomentTrigger::loadFarewell(const QString& user) {
  try {
    const auto stored = storedObject(kFarewell + user);
    if (stored && stored->value(QStringLiteral("t")).isString() &&
        !MomentLedger::instance().isSeen(farewellOnceKey(stored->value(QStringLiteral("t")).toString()))) {
      const QJsonValue n = stored->value(QStringLiteral("n"));
      FarewellNote note{stored->value(QStringLiteral("t")).toString(), n.isString() ? n.toString() : yourTeam(),
                        optionalInt(stored->value(QStringLiteral("s"))),
                        optionalInt(stored->value(QStringLiteral("r")))};
      startDetached(restoreFarewell(user, std::move(note)));
    } else {
      farewellNote_.setValue(std::nullopt);
    }
  } catch (const std::exception&) {
    // A broken stored farewell leaves the note as it was.
  }
}

QCoro::Task<> MomentTrigger::restoreFarewell(QString user, FarewellNote note) {
  // A farewell stored in an earlier run shows only for a team the backend
  // still holds; a team it never held goes from the store for good.
  const std::optional<bool> held = co_await teamHeld_(note.teamId);
  if (riderId_ && *riderId_ != user) co_return;
  if (held == false) {
    prefs().remove(kFarewell + user);
    co_return;
  }
  if (held) farewellNote_.setValue(std::move(note));
}

QCoro::Task<> MomentTrigger::dismissFarewell() {
  const std::optional<FarewellNote> note = farewellNote_.value();
  farewellNote_.setValue(std::nullopt);
  if (!note) co_return;
  co_await MomentLedger::instance().markSeen(farewellOnceKey(note->teamId));
  Prefs& store = prefs();
  for (const QString& key : store.keys(kFarewell)) store.remove(key);
}

QCoro::Task<> MomentTrigger::onRoleSeen(QString user, std::optional<QString> role, QString team, QString teamName) {
  const QString now = team + QStringLiteral("|") + role.value_or(QString());
  std::optional<QString> prev;
  if (lastRoles_.contains(user))
    prev = lastRoles_.value(user);
  else
    prev = prefs().getString(kLastRole + user);
  if (prev == now) co_return;
  lastRoles_.insert(user, now);
  prefs().setString(kLastRole + user, now);
  if (!prev || prev->section(QStringLiteral("|"), 0, 0) != team) co_return;
  const QString earlier = prev->section(QStringLiteral("|"), 1);
  if (role)
    roleNote_.setValue(RoleNote{team, teamName, *role, true});
  else if (!earlier.isEmpty())
    roleNote_.setValue(RoleNote{team, teamName, earlier, false});
}

void MomentTrigger::resetUser() {
  riderId_.reset();
  reloadForNextUser_ = true;
  MomentLedger::instance().forgetUser();
  roleNote_.setValue(std::nullopt);
  onboardedName_.setValue(std::nullopt);
  farewellNote_.setValue(std::nullopt);
}

QString MomentTrigger::markOnboarded(const QString& name) {
  const QString trimmed = name.trimmed();
  const QString shown = trimmed.isEmpty() ? QStringLiteral("rider") : trimmed;
  onboardedName_.setValue(shown);
  return shown;
}

}  // namespace qor
