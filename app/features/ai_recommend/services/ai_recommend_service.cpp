/*
 * Turns a line-up or strategy request into a prompt and sends it to the AI coach. Both paths first
 * gather facts from the backend, build the prompt from them and end in askCoach, which returns the
 * text with its token counts. Each remote step has a time limit of its own, so a slow read doesn't
 * use up the coach's time. Callers get the service from aiRecommendServiceProvider, which prefers
 * an instance installed for tests.
 */
#include "app/features/ai_recommend/services/ai_recommend_service.h"

#include "app/core/account/ai_coach_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/economy/economy_service.h"
#include "app/core/league/league_data_service.h"
#include "app/core/utils/strict_fields.h"
#include "app/features/ai_recommend/services/prompt_builders.h"
#include "lib/base/time_limit.h"

#include <QJsonObject>

namespace qor {

namespace {

// What the team's own roster rows say about it.
struct OwnContext {
  std::optional<QString> divisionName;
  std::optional<qint64> divisionTier;
  qint64 rosterSize = 0;
  // Riders with a specialty, equal to the sum of the counts in specialtyMix and never above
  // rosterSize.
  qint64 classifiedCount = 0;
  QList<QPair<QString, qint64>> specialtyMix;
};

// Adds one to the word's count, or appends it with 1. The list keeps the order in which words
// first appear, so the same rows give the same mix.
void countSpecialty(QList<QPair<QString, qint64>>& mix, const QString& word) {
  for (auto& [known, count] : mix) {
    if (known == word) {
      ++count;
      return;
    }
  }
  mix.append({word, 1});
}

// Goes through the rows once. Each row adds to the roster size, even one without a readable rider:
// "climber", "climber" and a rider with no specialty give a size of 3, 2 classified and the mix
// climber 2.
OwnContext ownContextOf(const QList<QJsonObject>& rows) {
  OwnContext own;
  for (const QJsonObject& row : rows) {
    ++own.rosterSize;
    const QJsonValue rider = row.value(QStringLiteral("riders"));
    if (rider.isObject()) {
      const QJsonValue specialty = rider.toObject().value(QStringLiteral("specialty"));
      if (specialty.isString()) {
        countSpecialty(own.specialtyMix, specialty.toString());
        ++own.classifiedCount;
      }
    }
    // The division is taken from the first row that names one. This skips only the division part,
    // so it has to stay below the counting.
    if (own.divisionName) continue;
    const QJsonValue team = row.value(QStringLiteral("teams"));
    if (!team.isObject()) continue;
    const QJsonValue division = team.toObject().value(QStringLiteral("divisions"));
    if (!division.isObject()) continue;
    const QJsonObject d = division.toObject();
    const QJsonValue name = d.value(QStringLiteral("name"));
    // Without a name here, the next row's division is tried and overwrites the tier as well, so
    // name and tier come from the same row.
    own.divisionName = name.isString() ? std::optional<QString>(name.toString()) : std::nullopt;
    const QJsonValue tier = d.value(QStringLiteral("tier"));
    own.divisionTier = tier.isDouble() ? std::optional<qint64>(strict::truncatedInteger(tier)) : std::nullopt;
  }
  return own;
}

QCoro::Task<OwnContext> fetchOwnSpecialtyMix(QString teamId) {
  // The names selected here are the keys ownContextOf looks up; a name changed on one side only
  // would leave its fields empty without an error.
  auto read = LeagueDataService::instance().currentRoster(
      teamId, QStringLiteral("rider_id, riders!inner(specialty), teams!inner(id, division_id, divisions(name, tier))"));
  const QList<QJsonObject> rows =
      co_await withTimeLimit(std::move(read), kAiContextTimeLimit, QStringLiteral("the roster read took too long"));
  co_return ownContextOf(rows);
}

QCoro::Task<AiRecommendReply> askCoach(QString feature, QString prompt) {
  auto ask = AiCoachService::instance().ask(std::move(feature), std::move(prompt));
  const AiCoachReply reply =
      co_await withTimeLimit(std::move(ask), kAiCoachTimeLimit, QStringLiteral("the AI coach took too long"));
  co_return AiRecommendReply{reply.text, reply.inputTokens, reply.outputTokens};
}

// Not owned: whoever installs an instance keeps it alive until it is replaced or set back to null.
AiRecommendService* installedForTesting = nullptr;

}  // namespace

QCoro::Task<AiRecommendReply> SupabaseAiRecommendService::lineupFor(QString stageId, QString teamId) {
  // Only the two ids go out: the procedure decides who is on the roster and
  // what each rider's form, value and availability are.
  auto call = SupabaseService::client().rpc(QStringLiteral("fn_recommend_lineup_context"),
                                            QJsonObject{{QStringLiteral("p_team"), teamId},
                                                        {QStringLiteral("p_stage"), stageId}});
  const QJsonValue answer = co_await withTimeLimit(std::move(call), kAiContextTimeLimit,
                                                   QStringLiteral("the line-up context took too long"));
  const LineupPromptInput input = LineupPromptInput::fromContext(answer);
  co_return co_await askCoach(QStringLiteral("lineup_recommendation"), buildLineupPrompt(input));
}

QCoro::Task<AiRecommendReply> SupabaseAiRecommendService::strategicFor(QString question, QString teamId,
                                                                       QString teamName) {
  // The salary is read before the roster, and a failure in either ends the request before the
  // coach is asked.
  auto capRead = economy_().teamCapStatus(teamId);
  const TeamCapStatus cap =
      co_await withTimeLimit(std::move(capRead), kAiContextTimeLimit, QStringLiteral("the salary read took too long"));
  // One read after the other, as the backend sees them from every client.
  const OwnContext own = co_await fetchOwnSpecialtyMix(teamId);
  StrategicPromptInput input;
  input.teamName = teamName;
  input.divisionName = own.divisionName;
  input.divisionTier = own.divisionTier;
  input.rosterSize = own.rosterSize;
  input.classifiedCount = own.classifiedCount;
  input.specialtyMix = own.specialtyMix;
  input.salaryCommitted = cap.committed;
  input.salaryCap = cap.cap;
  input.question = question;
  co_return co_await askCoach(QStringLiteral("strategic_recommendation"), buildStrategicPrompt(input));
}

AiRecommendService& aiRecommendServiceProvider() {
  if (installedForTesting) return *installedForTesting;
  // Built on the first call that finds no test instance and kept until the program ends. It gets a
  // function rather than a service, so the economy service is looked up at each question, not
  // fixed here.
  static SupabaseAiRecommendService service([]() -> EconomyService& { return economyServiceProvider(); });
  return service;
}

void setAiRecommendServiceForTesting(AiRecommendService* service) {
  installedForTesting = service;
}

}  // namespace qor
