/*
 * Asks for the rider's Zwift ID through the app's shared dialog and, once one is chosen, sends the
 * consent to the backend before handing the ID back. Linking the ID to the rider is not done here.
 */
#include "app/features/joining/views/rider_zwift_id_dialog.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/zwift/views/zwift_id_prompt_dialog.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonObject>

namespace qor {

namespace {

constexpr auto kConsentVersion = "2026-10-16";

}  // namespace

static QJsonObject consentParams() {
  // Both preferences go as null, so this call carries no choice about them, only the version of
  // the consent.
  return QJsonObject{{QStringLiteral("p_data_enabled"), QJsonValue::Null},
                     {QStringLiteral("p_share_power"), QJsonValue::Null},
                     {QStringLiteral("p_consent_version"), QString::fromLatin1(kConsentVersion)}};
}

// An error from the call passes out of this coroutine, so a caller that can go on without the
// record has to catch it.
QCoro::Task<> recordZwiftLinkConsent() {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_set_zwift_data_prefs"), consentParams());
}

QCoro::Task<std::optional<RiderZwiftIdChoice>> showRiderZwiftIdDialog(QWidget* context, std::optional<qint64> typed) {
  // The app's one Zwift ID dialog, with the consent the link gives.
  ZwiftIdDialogOptions options;
  options.current = typed;
  options.title = QStringLiteral("Link your Zwift ID");
  options.consentText = QStringLiteral(
      "Your Zwift ID is the number in your Zwift profile. The league uses it to match your race results to you, and "
      "reads your Zwift race data for that.");
  const std::optional<ZwiftIdChoice> choice = co_await showZwiftIdDialog(context, std::move(options));
  // A dismissed dialog and one closed without an ID both end here, before any consent is sent.
  if (!choice || !choice->zwiftId) co_return std::nullopt;
  try {
    co_await recordZwiftLinkConsent();
  } catch (const std::exception& e) {
    qor::log("JoinScreen", QStringLiteral("Zwift data consent not recorded: ") + errorText(e));
  }
  co_return RiderZwiftIdChoice{choice->zwiftId};
}

}  // namespace qor
