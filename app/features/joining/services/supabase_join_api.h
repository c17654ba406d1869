/*
 * Declares the backend version of the join interface; it has no fields, so one instance can be
 * shared by several owners.
 */
#pragma once

#include "app/features/joining/services/join_api.h"

#include <memory>

namespace qor {

// The join API over the app's backend client, for the signed-in rider.
class SupabaseJoinApi : public JoinApi {
 public:
  static constexpr int kOfferLimit = 5;

  // Returns the interface type, so callers can hold the object without depending on this class.
  static std::shared_ptr<JoinApi> create();

  QCoro::Task<QList<JoinTeam>> recruitingTeams() override;
  QCoro::Task<std::optional<MyApplication>> myPendingApplication() override;
  QCoro::Task<QList<JoinOffer>> myOpenOffers() override;
  QCoro::Task<std::optional<MyDecision>> myLatestDecision() override;
  QCoro::Task<> apply(QString teamId, std::optional<QJsonObject> answers) override;
  QCoro::Task<bool> hasPendingApplicationTo(QString teamId, QString riderId) override;
  QCoro::Task<> withdraw(QString applicationId) override;
};

}  // namespace qor
