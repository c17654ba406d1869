#include "app/features/onboarding/services/supabase_onboarding_api.h"

#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"
#include "app/core/account/sign_out.h"
#include "app/core/backend/supabase_service.h"
#include "lib/backend/auth_client.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QJsonObject>

namespace qor {

namespace {

QJsonObject specialtyChange(const QString& key) {
  return QJsonObject{{QStringLiteral("specialty"), key}};
}

QJsonObject recomputeRequest(const QString& riderId) {
  return QJsonObject{
      {QStringLiteral("rider_id"), riderId},
      {QStringLiteral("reason"), QStringLiteral("self_declared")},
      {QStringLiteral("enqueued_at"), clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)},
      {QStringLiteral("attempts"), 0},
      {QStringLiteral("last_error"), QJsonValue::Null},
  };
}

backend::UpsertOptions onRiderId() {
  backend::UpsertOptions options;
  options.onConflict = QStringLiteral("rider_id");
  return options;
}

QJsonObject completeArgs(const QString& displayName, std::optional<qint64> zwiftId) {
  return QJsonObject{
      {QStringLiteral("p_display_name"), displayName},
      {QStringLiteral("p_zwift_id"), zwiftId ? QJsonValue(*zwiftId) : QJsonValue(QJsonValue::Null)},
  };
}

QJsonObject consentArgs() {
  return QJsonObject{
      {QStringLiteral("p_data_enabled"), QJsonValue::Null},
      {QStringLiteral("p_share_power"), QJsonValue::Null},
      {QStringLiteral("p_consent_version"), SupabaseOnboardingApi::zwiftConsentVersion()},
  };
}

QCoro::Task<> reloadMilestones() {
  try {
    co_await MilestoneService::instance().refresh();
  } catch (const std::exception& e) {
    log(u"Onboarding", u"milestone reload failed: " + errorText(e));
  }
}

}  // namespace

QCoro::Task<std::optional<QString>> SupabaseOnboardingApi::currentName() {
  const std::optional<QString> id = SupabaseService::currentUserId();
  if (!id) co_return std::nullopt;
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("riders"))
                          .select(QStringLiteral("display_name"))
                          .eq(QStringLiteral("id"), *id)
                          .maybeSingle();
  const QJsonValue name = result.data.toObject().value(QStringLiteral("display_name"));
  if (!name.isString()) co_return std::nullopt;
  co_return name.toString();
}

QCoro::Task<> SupabaseOnboardingApi::saveSpecialty(QString key) {
  const std::optional<QString> id = SupabaseService::currentUserId();
  if (!id) co_return;
  try {
    co_await SupabaseService::client()
        .from(QStringLiteral("riders"))
        .update(specialtyChange(key))
        .eq(QStringLiteral("id"), *id)
        .execute();
  } catch (const std::exception& e) {
    // The specialty is only a first guess: onboarding goes on without it.
    log(u"Onboarding", u"specialty not saved: " + errorText(e));
    co_return;
  }
  try {
    co_await SupabaseService::client()
        .from(QStringLiteral("rider_attribute_recompute_queue"))
        .upsert(recomputeRequest(*id), onRiderId())
        .execute();
  } catch (const std::exception& e) {
    log(u"Onboarding", u"attribute recompute not queued: " + errorText(e));
  }
}

QCoro::Task<> SupabaseOnboardingApi::complete(QString displayName, std::optional<qint64> zwiftId) {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_complete_onboarding"), completeArgs(displayName, zwiftId));
  OnboardingStatusService::instance().markDone();
  startDetached(reloadMilestones());
}

QCoro::Task<> SupabaseOnboardingApi::recordZwiftLinkConsent() {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_set_zwift_data_prefs"), consentArgs());
}

QCoro::Task<> SupabaseOnboardingApi::signOut() {
  // The sign-out every control of the app runs: the features' steps first.
  co_await signOutUser();
}

}  // namespace qor
