#include "app/features/renewals/services/renewal_service.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

namespace {

using Shared = Instance<RenewalService, SupabaseRenewalService>;

void logFailure(const QString& operation, const std::exception& e) {
  qor::log(QStringLiteral("SupabaseRenewalService"), operation + QStringLiteral(" failed: ") + errorText(e));
}

QJsonObject contractSeasons(const QString& contractId, qint64 seasons) {
  return {{QStringLiteral("p_contract"), contractId}, {QStringLiteral("p_seasons"), seasons}};
}

// Built outside the coroutines: GCC 12 cannot take an initialiser list of
// string literals inside a coroutine body.
QJsonObject riderArgs(const QString& riderId) {
  return {{QStringLiteral("p_rider"), riderId}};
}

QJsonObject respondArgs(const QString& offerId, const QString& action) {
  return {{QStringLiteral("p_offer"), offerId}, {QStringLiteral("p_action"), action}};
}

}  // namespace

QCoro::Task<std::optional<QDateTime>> openRenewalOfferExpiry(QString contractId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("renewal_offers"))
                          .select(QStringLiteral("id, expires_at"))
                          .eq(QStringLiteral("contract_id"), contractId)
                          .eq(QStringLiteral("status"), QStringLiteral("pending"))
                          .limit(1)
                          .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty() || !rows.first().isObject()) co_return std::nullopt;
  const QString expires = strict::requiredText(rows.first().toObject(), u"expires_at");
  const QDateTime at = QDateTime::fromString(expires, Qt::ISODateWithMs);
  if (!at.isValid()) throw RecordFormatError(QStringLiteral("renewal_offers: expires_at is no time"));
  co_return at.toUTC();
}

RenewalService& renewalServiceProvider() {
  return Shared::get();
}

void setRenewalServiceForTesting(RenewalService* service) {
  Shared::setForTesting(service);
}

QCoro::Task<QList<RenewalOffer>> SupabaseRenewalService::pendingForRider(QString riderId) {
  try {
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_renewal_offers_for_rider"), riderArgs(riderId));
    if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_renewal_offers_for_rider: no list"));
    QList<RenewalOffer> offers;
    for (const QJsonValue& element : answer.toArray()) {
      if (!element.isObject()) throw RecordFormatError(QStringLiteral("fn_renewal_offers_for_rider: no object"));
      offers.push_back(RenewalOffer::fromRow(element.toObject()));
    }
    co_return offers;
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("pendingForRider"), e);
    throw;
  }
}

QCoro::Task<qint64> SupabaseRenewalService::renewalCost(QString contractId, qint64 seasons) {
  try {
    const QJsonValue answer =
        co_await SupabaseService::client().rpc(QStringLiteral("quote_renewal_offer"), contractSeasons(contractId, seasons));
    const QJsonValue cost = answer.toObject().value(QStringLiteral("cost"));
    if (!answer.isObject() || !cost.isDouble())
      throw RecordFormatError(QStringLiteral("quote_renewal_offer: no cost"));
    co_return strict::truncatedInteger(cost);
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("renewalCost"), e);
    throw;
  }
}

QCoro::Task<QString> SupabaseRenewalService::makeOffer(QString contractId, std::optional<QString> message,
                                                       qint64 seasons) {
  QJsonObject args = contractSeasons(contractId, seasons);
  args.insert(QStringLiteral("p_message"), message ? QJsonValue(*message) : QJsonValue());
  try {
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_make_renewal_offer"), args);
    if (!answer.isString()) {
      // The offer is made: a reply of another shape is no reason to send it again.
      qor::log(QStringLiteral("SupabaseRenewalService"), QStringLiteral("makeOffer answered no text"));
      co_return QString();
    }
    co_return answer.toString();
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("makeOffer"), e);
    throw;
  }
}

QCoro::Task<QJsonObject> SupabaseRenewalService::respond(QString action, QString offerId) {
  QJsonValue answer;
  try {
    answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_respond_to_renewal_offer"), respondArgs(offerId, action));
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("respond"), e);
    throw;
  }
  LeagueCache::instance().invalidateMyTeam();
  if (!answer.isObject()) {
    // The answer was taken: a reply of another shape is logged and read as
    // an empty one, never shown as a failure that invites a second answer.
    qor::log(QStringLiteral("SupabaseRenewalService"), QStringLiteral("respond answered no object"));
    co_return QJsonObject();
  }
  co_return answer.toObject();
}

}  // namespace qor
