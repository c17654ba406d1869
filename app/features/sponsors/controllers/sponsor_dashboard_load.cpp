/*
 * Collects what the sponsor dashboard shows for one team: which team it is, whether the user owns
 * it or is league staff, and a satisfaction score for each contract. loadSponsorDashboard()
 * settles the team first, then starts the progress and season reads together and joins their
 * answers per contract. The small helper coroutines turn a failed read into an empty result, so
 * one failure does not cost the whole dashboard.
 */
#include "app/features/sponsors/controllers/sponsor_dashboard_load.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/economy/economy_service.h"
#include "app/features/sponsors/services/sponsor_service.h"
#include "lib/backend/rest_table.h"
#include "lib/base/checked_number.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace qor {

namespace {

// The defaults stand for "nothing known": no objectives and not raced.
struct SeasonFacts {
  QList<SeasonObjective> objectives;
  bool raced = false;
};

// The ID is taken by value because the coroutine may outlive the caller's string; the service is a
// reference and has to outlive the read.
QCoro::Task<SponsorProgress> progressOrEmpty(SponsorService& sponsors, QString sponsorId) {
  try {
    co_return co_await sponsors.sponsorProgress(std::move(sponsorId));
  } catch (...) {
    co_return SponsorProgress();
  }
}

// Both reads count as one: if the racing read fails, objectives that did arrive are dropped as
// well.
QCoro::Task<SeasonFacts> seasonOrNothing(SponsorService& sponsors, QString teamId, QString seasonId) {
  try {
    // Both requests go out before either answer is awaited.
    auto slate = sponsors.seasonSlate(teamId, seasonId);
    auto racing = sponsors.seasonRacing(seasonId);
    SeasonFacts facts;
    facts.objectives = co_await std::move(slate);
    facts.raced = co_await std::move(racing);
    co_return facts;
  } catch (...) {
    co_return SeasonFacts();
  }
}

QCoro::Task<std::optional<QString>> contextTeamId() {
  try {
    const std::optional<TeamContext> context = co_await TeamContextService::instance().load();
    co_return context ? context->teamId : std::nullopt;
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace

// Ended contracts are left out, and a sum beyond the qint64 range stays at the limit instead of
// wrapping round.
qint64 SponsorDashboardData::totalActiveIncome() const {
  qint64 total = 0;
  for (const SponsorRow& row : rows)
    if (row.contract.isActive()) total = saturatingAdd(total, row.contract.feePerSeason);
  return total;
}

QCoro::Task<bool> checkIsStaff(QString userId) {
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("rider_roles"))
                            .select(QStringLiteral("role,scope_type"))
                            .eq(QStringLiteral("rider_id"), userId)
                            .execute();
    for (const QJsonValue& row : result.data.toArray()) {
      const QJsonObject r = row.toObject();
      const QString role = r.value(u"role").toString();
      // Scope and role have to match in the same row: admin in another scope plus some other
      // league role does not make league staff. No rows or a failed query give false.
      if (r.value(u"scope_type").toString() == u"league" && (role == u"admin" || role == u"executive_staff"))
        co_return true;
    }
  } catch (...) {
  }
  co_return false;
}

// Errors from ownedTeamId() and listSponsors() reach the caller, unlike those of the helpers
// above. Without any team the result comes back with its defaults.
QCoro::Task<SponsorDashboardData> loadSponsorDashboard(SponsorService& sponsors, EconomyService& economy,
                                                      std::optional<QString> userId) {
  SponsorDashboardData data;
  std::optional<QString> owned;
  if (userId) owned = co_await economy.ownedTeamId(*userId);
  std::optional<QString> team = co_await contextTeamId();
  // The context team goes first and the owned team fills in. With context team B and owned team A
  // the rows are those of B and owner is false.
  if (!team || team->isEmpty()) team = owned;
  if (!team) co_return data;
  data.teamId = team;
  data.owner = owned && *owned == *team;
  data.leagueStaff = userId ? co_await checkIsStaff(*userId) : false;

  const QList<SponsorContract> deals = co_await sponsors.listSponsors(*team);
  // Every progress and every season is asked for before any answer is awaited.
  std::vector<QCoro::Task<SponsorProgress>> progressReads;
  progressReads.reserve(deals.size());
  for (const SponsorContract& deal : deals) progressReads.push_back(progressOrEmpty(sponsors, deal.id));
  // Each season is read once: deals in S1, S1 and S2 give two reads, and a deal without a season
  // adds none.
  QStringList seasonIds;
  for (const SponsorContract& deal : deals)
    if (deal.seasonId && !seasonIds.contains(*deal.seasonId)) seasonIds.append(*deal.seasonId);
  std::vector<QCoro::Task<SeasonFacts>> seasonReads;
  seasonReads.reserve(seasonIds.size());
  for (const QString& id : seasonIds) seasonReads.push_back(seasonOrNothing(sponsors, *team, id));

  QList<SponsorProgress> progress;
  // Awaited in the order of deals, so progress[i] belongs to deals[i] in the loop below.
  for (auto& read : progressReads) progress.append(co_await std::move(read));
  QHash<QString, SeasonFacts> seasons;
  for (qsizetype i = 0; i < seasonIds.size(); ++i) seasons.insert(seasonIds[i], co_await std::move(seasonReads[i]));

  for (qsizetype i = 0; i < deals.size(); ++i) {
    const SponsorContract& deal = deals[i];
    SponsorSatisfactionInputs in;
    in.currentPoints = progress[i].currentPoints;
    in.expectedPoints = progress[i].expectedPoints;
    in.ended = !deal.isActive();
    // A contract without a season keeps the default inputs for racing and objectives.
    if (deal.seasonId) {
      const SeasonFacts facts = seasons.value(*deal.seasonId);
      in.seasonRaced = facts.raced;
      in.objectives = facts.objectives;
    }
    // The target from the progress read wins; the contract's own target is used when the progress
    // has none.
    in.pointsTarget = progress[i].targetPoints ? progress[i].targetPoints : deal.pointsTarget;
    data.rows.append(SponsorRow{deal, scoreSponsorSatisfaction(in)});
  }
  co_return data;
}

}  // namespace qor
