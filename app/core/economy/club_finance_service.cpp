/*
 * Fetches a club's finance summary and its roster's salaries from two backend procedures and turns
 * failures into empty answers. The public methods build the arguments and pass them to file-local
 * coroutines, which await the request, parse the answer, and log what either step throws.
 */
#include "app/core/economy/club_finance_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

namespace {

constexpr char16_t kArea[] = u"ClubFinanceService";

QJsonObject financeArgs(const QString& teamId, int ledgerLimit) {
  return QJsonObject{{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_ledger_limit"), ledgerLimit}};
}

QJsonObject teamArgs(const QString& teamId) {
  return QJsonObject{{QStringLiteral("p_team"), teamId}};
}

QCoro::Task<std::optional<ClubFinance>> readFinance(QJsonObject args) {
  try {
    const QJsonValue answer =
        co_await SupabaseService::client().rpc(QStringLiteral("fn_club_finance"), std::move(args));
    // An answer that is no object gives none without a log line; a field that fromJson rejects is
    // thrown inside the try, so it is logged and gives none too.
    if (!answer.isObject()) co_return std::nullopt;
    co_return ClubFinance::fromJson(answer.toObject());
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("forTeam failed: ") + errorText(e));
  }
  co_return std::nullopt;
}

QCoro::Task<QHash<QString, qint64>> readSalaries(QJsonObject args) {
  try {
    const QJsonValue answer =
        co_await SupabaseService::client().rpc(QStringLiteral("fn_roster_salaries"), std::move(args));
    co_return ClubFinanceService::parseRosterSalaries(answer);
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("rosterSalaries failed: ") + errorText(e));
  }
  co_return QHash<QString, qint64>();
}

}  // namespace

ClubFinanceService& ClubFinanceService::instance() {
  return Instance<ClubFinanceService>::get();
}

void ClubFinanceService::setInstanceForTesting(ClubFinanceService* service) {
  Instance<ClubFinanceService>::setForTesting(service);
}

QCoro::Task<std::optional<ClubFinance>> ClubFinanceService::forTeam(QString teamId, ForTeamOptions options) {
  // Not a coroutine itself: the arguments are complete before readFinance starts, and the running
  // task uses neither this object nor teamId.
  return readFinance(financeArgs(teamId, options.ledgerLimit));
}

QCoro::Task<QHash<QString, qint64>> ClubFinanceService::rosterSalaries(QString teamId) {
  return readSalaries(teamArgs(teamId));
}

QHash<QString, qint64> ClubFinanceService::parseRosterSalaries(const QJsonValue& answer) {
  QHash<QString, qint64> salaries;
  // toArray gives an empty list for anything that is no list, so such an answer ends as an empty
  // map.
  for (const QJsonValue& item : answer.toArray()) {
    if (!item.isObject()) continue;
    const QJsonObject row = item.toObject();
    const QJsonValue rider = row.value(u"rider_id");
    if (!rider.isString()) continue;
    // A salary that gives no integer is stored as 0, so the rider still appears in the map; a
    // rider without a usable row is absent from it.
    salaries.insert(rider.toString(), jsonInteger<qint64>(row.value(u"salary"), OutOfRange::saturate).value_or(0));
  }
  return salaries;
}

}  // namespace qor
