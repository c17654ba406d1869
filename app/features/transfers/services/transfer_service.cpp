#include "app/features/transfers/services/transfer_service.h"

#include "app/core/league/league_cache.h"
#include "app/core/services/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonObject>

namespace qor {

namespace {

using Shared = Instance<TransferService, SupabaseTransferService>;

RenewalOfferSheet::Opener& opener() {
  static RenewalOfferSheet::Opener installed;
  return installed;
}

// The coroutines take every text by value: literals stay out of their frames.
QCoro::Task<OfferQuote> quoteCall(QString procedure, QJsonObject args) {
  const QJsonValue answer = co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
  co_return OfferQuote::fromMap(answer.toObject());
}

QCoro::Task<QString> offerCall(QString procedure, QJsonObject args, QString area, QString failed) {
  try {
    const QJsonValue answer = co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
    LeagueCache::instance().invalidateTransferHub();
    co_return answer.toString();
  } catch (const std::exception& e) {
    qor::log(area, failed + errorText(e));
    throw;
  }
}

QCoro::Task<bool> none() {
  co_return false;
}

}  // namespace

TransferService& TransferService::instance() {
  return Shared::get();
}

void TransferService::setInstanceForTesting(TransferService* service) {
  Shared::setForTesting(service);
}

QCoro::Task<OfferQuote> SupabaseTransferService::quoteOffer(QString riderId, qint64 seasons) {
  return quoteCall(QStringLiteral("quote_transfer_offer"),
                   {{QStringLiteral("p_rider"), riderId}, {QStringLiteral("p_seasons"), seasons}});
}

QCoro::Task<QString> SupabaseTransferService::makeOffer(QString riderId, std::optional<qint64> fee, qint64 seasons,
                                                        std::optional<QString> message) {
  return offerCall(QStringLiteral("make_transfer_offer"),
                   {{QStringLiteral("p_rider"), riderId},
                    {QStringLiteral("p_seasons"), seasons},
                    {QStringLiteral("p_fee"), fee ? QJsonValue(*fee) : QJsonValue()},
                    {QStringLiteral("p_message"), message ? QJsonValue(*message) : QJsonValue()}},
                   QStringLiteral("TransferService"), QStringLiteral("makeOffer failed: "));
}

bool RenewalOfferSheet::isInstalled() {
  return static_cast<bool>(opener());
}

void RenewalOfferSheet::install(Opener sheet) {
  opener() = std::move(sheet);
}

QCoro::Task<bool> RenewalOfferSheet::show(QWidget* context, QString contractId, QString riderName) {
  if (!opener()) return none();
  return opener()(context, std::move(contractId), std::move(riderName));
}

}  // namespace qor
