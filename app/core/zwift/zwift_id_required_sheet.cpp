/*
 * Decides whether a write refused for a missing Zwift ID may be retried. An installed sheet
 * answers alone; otherwise the ID chosen in the registered dialog is claimed through ZwiftIdApi.
 */
#include "app/core/zwift/zwift_id_required_sheet.h"

#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "lib/base/error.h"
#include "lib/base/log.h"


namespace qor {

ZwiftIdRequiredSheet& zwiftIdRequiredSheet() {
  static ZwiftIdRequiredSheet sheet;
  return sheet;
}

QCoro::Task<bool> showZwiftIdRequiredSheet(QWidget* view, ZwiftIdRefusal refusal, QString retryLabel) {
  // A copy, so that replacing the registered sheet during the wait does not destroy the function
  // in use.
  if (const ZwiftIdRequiredSheet sheet = zwiftIdRequiredSheet()) {
    QCoro::Task<bool> shown = sheet(view, std::move(refusal), std::move(retryLabel));
    co_return co_await std::move(shown);
  }
  const ZwiftIdDialog dialog = zwiftIdDialog();
  if (refusal.riderName || !dialog || !view) co_return false;
  QCoro::Task<std::optional<qint64>> asked = dialog(view);
  const std::optional<qint64> chosen = co_await std::move(asked);
  // A dismissal must stop here, because a claim with none would remove the rider's ID.
  if (!chosen) co_return false;
  try {
    QCoro::Task<ZwiftClaimOutcome> claiming = ZwiftIdApi::instance().claim(chosen);
    const ZwiftClaimOutcome outcome = co_await std::move(claiming);
    // A claim that opened a check returns without an error but has not linked the ID, so a retry
    // is not offered.
    co_return !outcome.opensCheck();
  } catch (const std::exception& e) {
    log(QStringLiteral("ZwiftIdRequired"), QStringLiteral("claim failed: ") + errorText(e));
    co_return false;
  }
}

}  // namespace qor
