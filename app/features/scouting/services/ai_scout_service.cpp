#include "app/features/scouting/services/ai_scout_service.h"

#include "app/core/account/ai_coach_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_data_service.h"
#include "app/core/rider/rider_attributes.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/rest_table.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/time_limit.h"

#include <QJsonObject>
#include <QStringList>

namespace qor {

namespace {

const QString kAttributeColumns = QStringLiteral(
    "rider_id, sprint, climbing, time_trial, endurance, acceleration, recovery, technical_descent, long_tt_ability, "
    "resistance, riders!inner(display_name, birth_year)");

}  // namespace

AiScoutService& AiScoutService::instance() {
  static AiScoutService service;
  return service;
}

QList<ScoutRosterRider> AiScoutService::rosterOfRows(const QJsonArray& rows, int currentYear) {
  QList<ScoutRosterRider> squad;
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    const QJsonValue id = row.value(QStringLiteral("rider_id"));
    const QJsonValue rider = row.value(QStringLiteral("riders"));
    if (!id.isString()) throw RecordFormatError(QStringLiteral("rider_attributes: rider_id is not a text"));
    if (!rider.isObject()) throw RecordFormatError(QStringLiteral("rider_attributes: riders is not an object"));
    const QJsonObject person = rider.toObject();
    ScoutRosterRider r;
    r.riderId = id.toString();
    r.displayName = strict::text(person, u"display_name", QStringLiteral("Rider"));
    r.attributes = RiderAttributes::fromMap(row);
    if (const std::optional<qint64> born = strict::optInteger(person, u"birth_year")) {
      const qint64 age = qint64(currentYear) - *born;
      if (age >= 12 && age <= 80) r.age = int(age);
    }
    squad.append(r);
  }
  return squad;
}

QCoro::Task<QList<ScoutRosterRider>> AiScoutService::roster(QString teamId, int currentYear) const {
  auto rosterRead = LeagueDataService::instance().currentRoster(teamId);
  const QList<QJsonObject> rows =
      co_await withTimeLimit(std::move(rosterRead), kAiScoutReadTimeLimit, QStringLiteral("the roster read took too long"));
  QStringList ids;
  for (const QJsonObject& row : rows)
    if (const QJsonValue id = row.value(QStringLiteral("rider_id")); id.isString()) ids << id.toString();
  if (ids.isEmpty()) co_return {};
  // The ids go into the filter as values of an in(...) list, quoted and
  // encoded by the query builder: an id cannot add terms to the filter.
  auto attributesRead = SupabaseService::client()
                            .from(QStringLiteral("rider_attributes"))
                            .select(kAttributeColumns)
                            .in(QStringLiteral("rider_id"), ids)
                            .execute();
  const backend::RestResult result = co_await withTimeLimit(std::move(attributesRead), kAiScoutReadTimeLimit,
                                                            QStringLiteral("the ratings read took too long"));
  co_return rosterOfRows(result.rows(), currentYear);
}

QCoro::Task<AiScoutResult> AiScoutService::analyseSquad(QString teamId) const {
  const int year = clock().nowDateTime().toLocalTime().date().year();
  const QList<ScoutRosterRider> squad = co_await roster(teamId, year);
  AiScoutResult result;
  result.gaps = analyzeSquad(squad);
  if (squad.isEmpty()) co_return result;
  auto ask = AiCoachService::instance().ask(QStringLiteral("squad_gap_analysis"), squadGapPrompt(squad, result.gaps));
  // The read is a bonus: whatever goes wrong with the coach leaves it out.
  Settled<AiCoachReply> reply =
      co_await settle(withTimeLimit(std::move(ask), kAiScoutCoachTimeLimit, QStringLiteral("the AI coach took too long")));
  if (reply.failure) {
    log(u"AiScout", QStringLiteral("no AI read: ") + errorText(reply.failure));
  } else if (const QString read = reply.value->text.trimmed(); !read.isEmpty()) {
    result.aiRead = read;
  }
  co_return result;
}

}  // namespace qor
