#include "app/features/discord/controllers/roster_discord_controller.h"

#include "app/core/discord/discord_service.h"
#include "app/core/team/team_context_service.h"
#include "app/features/discord/views/roster_discord_badge.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QStringList>

namespace qor {

bool canNudgeRoster(bool leagueAdmin, bool ownsTeam, const QSet<QString>& capabilities) {
  return leagueAdmin || ownsTeam || capabilities.contains(QStringLiteral("comms.staff"));
}

RosterDiscordController::RosterDiscordController(OwnerLoader ownerLoader, Context* context,
                                                 std::shared_ptr<NudgeMemory> memory, QObject* parent)
    : Notifier(parent),
      ownerLoader_(std::move(ownerLoader)),
      context_(context ? context : &TeamContextService::instance().contextNotifier()),
      memory_(memory ? std::move(memory) : std::make_shared<PrefsNudgeMemory>()) {
  listening_ = connect(context_, &Notifier::changed, this, [this] { startEvaluation(); });
}

RosterDiscordController::~RosterDiscordController() {
  dispose();
  for (const QPointer<RosterDiscordBadge>& badge : std::as_const(badges_))
    if (badge) badge->deleteLater();
}

void RosterDiscordController::dispose() {
  disposed_ = true;
  disconnect(listening_);
}

QString RosterDiscordController::rosterKey(const QString& teamId, const QList<TeamRosterEntry>& roster) {
  QStringList ids;
  for (const TeamRosterEntry& e : roster) ids << e.riderId;
  return teamId + QStringLiteral(":") + ids.join(QStringLiteral(","));
}

void RosterDiscordController::load(const QString& teamId, const QList<TeamRosterEntry>& roster) {
  if (teamId_ != teamId) {
    ownerId_.reset();
    ownerLoaded_ = false;
    linked_.clear();
    loadedKey_.reset();
    for (const QPointer<RosterDiscordBadge>& badge : std::as_const(badges_))
      if (badge) badge->deleteLater();
    badges_.clear();
  }
  teamId_ = teamId;
  roster_ = roster;
  startEvaluation();
}

void RosterDiscordController::startEvaluation() {
  if (disposed_) return;
  startDetached(evaluate(QPointer<RosterDiscordController>(this)));
}

void RosterDiscordController::notifyChanged() {
  if (!disposed_) notify();
}

QCoro::Task<> RosterDiscordController::evaluate(QPointer<RosterDiscordController> self) {
  const quint64 generation = ++self->generation_;
  const auto stale = [&] { return !self || self->disposed_ || self->generation_ != generation; };
  const std::optional<TeamContext> context = self->context_->value();
  if (!context || !self->teamId_) co_return;
  const QString teamId = *self->teamId_;
  if (!self->ownerLoaded_) {
    std::optional<QString> owner;
    try {
      if (self->ownerLoader_) owner = co_await self->ownerLoader_(teamId);
    } catch (const std::exception& e) {
      log(QStringLiteral("RosterDiscord"), QStringLiteral("owner read failed: ") + errorText(e));
      owner.reset();
    }
    if (!self || self->teamId_ != teamId) co_return;
    // Even a failed read counts: the owner is not read again for this team.
    self->ownerId_ = owner;
    self->ownerLoaded_ = true;
    if (stale()) co_return;
  }
  const bool owns = self->ownerId_ && *self->ownerId_ == context->riderId;
  const bool can = canNudgeRoster(context->isLeagueAdmin, owns, context->capabilitiesFor(teamId));
  self->myRiderId_ = context->riderId;
  if (can != self->canNudge_) {
    self->canNudge_ = can;
    self->notifyChanged();
  }
  const QString key = rosterKey(teamId, self->roster_);
  if (!can || self->roster_.isEmpty() || self->loadedKey_ == key) co_return;
  QStringList ids;
  for (const TeamRosterEntry& e : self->roster_) ids << e.riderId;
  ++self->linkedReads_;
  QHash<QString, bool> answer;
  try {
    answer = co_await SupabaseDiscordService::instance().ridersLinked(ids);
  } catch (const std::exception& e) {
    // The old map and key stay; the next evaluation asks again.
    log(QStringLiteral("RosterDiscord"), QStringLiteral("linked read failed: ") + errorText(e));
    co_return;
  }
  if (stale()) co_return;
  self->linked_ = std::move(answer);
  self->loadedKey_ = key;
  self->notifyChanged();
}

std::optional<RosterDiscordBadgeSpec> RosterDiscordController::badgeFor(const TeamRosterEntry& entry) const {
  if (!canNudge_) return std::nullopt;
  const auto it = linked_.constFind(entry.riderId);
  if (it == linked_.constEnd()) return std::nullopt;
  RosterDiscordBadgeSpec spec;
  spec.riderId = entry.riderId;
  spec.linked = *it;
  spec.canNudge = !myRiderId_ || entry.riderId != *myRiderId_;
  spec.memory = memory_;
  return spec;
}

std::optional<bool> RosterDiscordController::linkedOf(const QString& riderId) const {
  const auto it = linked_.constFind(riderId);
  if (it == linked_.constEnd()) return std::nullopt;
  return *it;
}

std::optional<bool> RosterDiscordController::anyLinked() const {
  std::optional<bool> any;
  for (const TeamRosterEntry& e : roster_) {
    const std::optional<bool> linked = linkedOf(e.riderId);
    if (!linked) continue;
    if (*linked) return true;
    any = false;
  }
  return any;
}

RosterDiscordBadge* RosterDiscordController::badgeViewFor(const TeamRosterEntry& entry, QWidget* parent) {
  const std::optional<RosterDiscordBadgeSpec> spec = badgeFor(entry);
  QPointer<RosterDiscordBadge>& held = badges_[entry.riderId];
  if (!spec) {
    if (held) held->hide();
    return nullptr;
  }
  if (held) {
    held->setSpec(*spec);
    held->setParent(parent);
  } else {
    held = new RosterDiscordBadge(*spec, parent);
  }
  return held;
}

void RosterDiscordController::keepBadges(QWidget* holder) {
  for (const QPointer<RosterDiscordBadge>& badge : std::as_const(badges_)) {
    if (!badge) continue;
    badge->hide();
    badge->setParent(holder);
  }
}

}  // namespace qor
