#pragma once

#include "app/features/onboarding/onboarding_api.h"

namespace qor {

// The onboarding calls over the app's backend client.
class SupabaseOnboardingApi : public OnboardingApi {
 public:
  // The version of the Zwift data terms that a link agrees to.
  static QString zwiftConsentVersion() { return QStringLiteral("2026-10-16"); }

  QCoro::Task<std::optional<QString>> currentName() override;
  QCoro::Task<> saveSpecialty(QString key) override;
  QCoro::Task<> complete(QString displayName, std::optional<qint64> zwiftId) override;
  QCoro::Task<> recordZwiftLinkConsent() override;
  QCoro::Task<> signOut() override;
};

}  // namespace qor
