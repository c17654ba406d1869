#include "app/features/renewals/services/renewal_actions.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_id_refusal.h"
#include "app/features/renewals/services/renewal_service.h"
#include "app/features/renewals/services/zwift_id_retry.h"
#include "lib/base/async.h"

#include <QPointer>
#include <QWidget>

namespace qor {

namespace {

std::optional<QString> statusOf(const QJsonObject& answer) {
  const QJsonValue status = answer.value(QStringLiteral("status"));
  if (!status.isString()) return std::nullopt;
  return status.toString();
}

}  // namespace

bool RenewalActions::isSigned(const QString& action, const QJsonObject& answer) {
  if (action != u"accept") return false;
  const std::optional<QString> status = statusOf(answer);
  return !status || *status == u"accepted";
}

QString RenewalActions::resultMessage(const QString& action, const QJsonObject& answer) {
  const std::optional<QString> status = statusOf(answer);
  if (status == u"expired") return QStringLiteral("This renewal offer has expired");
  if (action == u"accept" && status && *status != u"accepted") {
    if (*status == u"withdrawn") return QStringLiteral("This renewal offer was withdrawn");
    if (*status == u"declined") return QStringLiteral("This renewal offer was declined");
    return QStringLiteral("This renewal offer is no longer open");
  }
  if (action == u"accept") return QStringLiteral("Renewal accepted");
  if (action == u"decline") return QStringLiteral("Renewal declined");
  if (action == u"withdraw") return QStringLiteral("Renewal withdrawn");
  return QStringLiteral("Offer ") + action;
}

QCoro::Task<bool> RenewalActions::respond(QWidget* context, QString action, QString offerId,
                                          std::function<void()> onSigned) {
  return run(&service_, context, std::move(action), std::move(offerId), std::move(onSigned));
}

QCoro::Task<bool> RenewalActions::run(RenewalService* service, QWidget* context, QString action, QString offerId,
                                      std::function<void()> onSigned) {
  QPointer<QWidget> view(context);
  QPointer<QWidget> messenger(context ? context->window() : nullptr);
  const Settled<QJsonObject> responded = co_await settle(service->respond(action, offerId));
  const std::exception_ptr failure = responded.failure;
  if (failure) {
    if (const std::optional<ZwiftIdRefusal> refusal = ZwiftIdRefusal::of(failure); refusal && view) {
      const bool retry = co_await askZwiftIdForRetry(view, *refusal, QStringLiteral("Accept the renewal"));
      if (!retry || !view) co_return false;
      co_return co_await run(service, view, action, offerId, onSigned);
    }
    showErrorSnackBar(view ? view.data() : messenger.data(), friendlyErrorText(failure));
    co_return false;
  }
  const QJsonObject& answer = *responded.value;
  const bool signedNow = isSigned(action, answer);
  if (signedNow && onSigned) {
    onSigned();
    co_return true;
  }
  if (view)
    QorMomentLine::show(view, signedNow ? moment::renewalSigned : moment::offerEnded, resultMessage(action, answer),
                        messenger);
  co_return true;
}

}  // namespace qor
