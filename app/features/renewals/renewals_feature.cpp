#include "app/core/feature/feature_registry.h"
#include "app/features/renewals/screens/renewal_inbox_screen.h"
#include "app/features/renewals/services/renewal_service.h"
#include "app/features/renewals/views/make_renewal_offer_sheet.h"
#include "app/features/transfers/transfers_api.h"

namespace qor {

namespace {

QCoro::Task<bool> openRenewalSheet(QWidget* context, QString contractId, QString riderName) {
  const std::optional<bool> sent =
      co_await MakeRenewalOfferSheet::show(context, std::move(contractId), std::move(riderName), renewalServiceProvider());
  co_return sent.value_or(false);
}

}  // namespace

// Renewals: the rider's inbox at "/renewals" and the renewal-offer sheet the
// contract page opens through the seam transfers keeps for it.
void installRenewalsFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RenewalInboxScreen"),
                          [](const ScreenRequest&) { return new RenewalInboxScreen(); });
  RenewalOfferSheet::install(&openRenewalSheet);
  RenewalOfferSheet::installOpenOfferReader(&openRenewalOfferExpiry);
}

}  // namespace qor
