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
  if (const ZwiftIdRequiredSheet sheet = zwiftIdRequiredSheet())
    co_return co_await sheet(view, std::move(refusal), std::move(retryLabel));
  const ZwiftIdDialog dialog = zwiftIdDialog();
  if (refusal.riderName || !dialog || !view) co_return false;
  const std::optional<qint64> chosen = co_await dialog(view);
  if (!chosen) co_return false;
  try {
    const ZwiftClaimOutcome outcome = co_await ZwiftIdApi::instance().claim(chosen);
    co_return !outcome.opensCheck();
  } catch (const std::exception& e) {
    log(QStringLiteral("ZwiftIdRequired"), QStringLiteral("claim failed: ") + errorText(e));
    co_return false;
  }
}

}  // namespace qor
