#include "app/features/renewals/services/zwift_id_retry.h"

#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "lib/base/async.h"

#include <QPointer>
#include <QWidget>

namespace qor {

QCoro::Task<bool> askZwiftIdForRetry(QWidget* context, ZwiftIdRefusal refusal, QString retryLabel) {
  Q_UNUSED(retryLabel);  // the dialog's own confirm button links and retries at once
  QPointer<QWidget> view(context);
  if (refusal.riderName) {
    showSnackBar(view, *refusal.riderName + QStringLiteral(" has no Zwift ID yet"));
    co_return false;
  }
  const ZwiftIdDialog dialog = zwiftIdDialog();
  if (!dialog) {
    showSnackBar(view, QStringLiteral("Add your Zwift ID first"));
    co_return false;
  }
  const std::optional<qint64> id = co_await dialog(context);
  if (!view || !id) co_return false;
  std::exception_ptr failure = (co_await settle(claimMyZwiftIdOrThrow(*id))).failure;
  if (!view) co_return false;
  if (failure) {
    showSnackBar(view, zwiftIdErrorMessage(failure));
    co_return false;
  }
  co_return true;
}

}  // namespace qor
