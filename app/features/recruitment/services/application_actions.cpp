#include "app/features/recruitment/services/application_actions.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_id_refusal.h"
#include "app/features/economy/economy_api.h"
#include "app/features/joining/joining_api.h"
#include "app/features/recruitment/services/application_gateway.h"
#include "app/features/renewals/renewals_api.h"
#include "lib/base/async.h"

#include <QPointer>
#include <QWidget>

namespace qor {

namespace {

bool notPending(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApplicationNotPendingException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

QString applicationDecisionMessage(const QString& riderName, bool accept, std::optional<bool> onRoster) {
  if (!accept) return riderName + QStringLiteral(" declined");
  if (onRoster == true) return riderName + QStringLiteral(" is now on the roster");
  if (onRoster == false)
    return riderName + QStringLiteral(
                           "'s application is accepted, but no season is open for rosters yet: not on "
                           "the roster");
  return riderName + QStringLiteral("'s application is accepted");
}

QCoro::Task<bool> ApplicationActions::decide(QWidget* context, bool accept, QString applicationId, QString riderName,
                                             std::function<void(bool)> onDecided) {
  return runDecide(&gateway_, context, accept, std::move(applicationId), std::move(riderName), std::move(onDecided));
}

QCoro::Task<bool> ApplicationActions::runDecide(ApplicationGateway* gateway, QWidget* context, bool accept,
                                                QString applicationId, QString riderName,
                                                std::function<void(bool)> onDecided) {
  QPointer<QWidget> view(context);
  QPointer<QWidget> messenger(context ? context->window() : nullptr);
  const Settled<std::optional<bool>> decided = co_await settle(gateway->decide(applicationId, accept));
  const std::optional<bool> onRoster = decided.value.value_or(std::nullopt);
  const std::exception_ptr failure = decided.failure;
  QWidget* bar = view ? view.data() : messenger.data();
  if (failure) {
    if (notPending(failure)) {
      showSnackBar(bar, applicationNotPendingText());
      co_return true;
    }
    if (const std::optional<ZwiftIdRefusal> refusal = ZwiftIdRefusal::of(failure); refusal && view) {
      const bool retry = co_await askZwiftIdForRetry(view, *refusal, QStringLiteral("Try again"));
      if (!retry || !view) co_return false;
      co_return co_await runDecide(gateway, view, accept, applicationId, riderName, onDecided);
    }
    showSnackBar(bar, QStringLiteral("Could not update the application. ") + friendlyErrorText(failure));
    co_return false;
  }
  const QorMomentSpec& spec = accept ? moment::applicationAcceptedStaff : moment::applicationDeclinedStaff;
  const QString line = applicationDecisionMessage(riderName, accept, onRoster);
  if (onDecided && onRoster != false) {
    if (view) QorMoments::fire(view, spec, line);
    onDecided(accept);
    co_return true;
  }
  if (view) QorMomentLine::show(view, spec, line, messenger);
  co_return true;
}

QCoro::Task<bool> ApplicationActions::withdraw(QWidget* context, QString applicationId) {
  QPointer<QWidget> view(context);
  const bool yes = co_await economyConfirm(context, QStringLiteral("Withdraw application?"),
                                           QStringLiteral("You can re-apply later if you change your mind."),
                                           QStringLiteral("Withdraw"), QStringLiteral("withdraw-application-confirm"),
                                           QorButtonKind::outlined, QorButtonTone::danger);
  if (!yes || !view) co_return false;
  QPointer<QWidget> messenger(view->window());
  std::exception_ptr failure = (co_await settle(gateway_.withdraw(applicationId))).failure;
  QWidget* bar = view ? view.data() : messenger.data();
  if (failure) {
    if (notPending(failure)) {
      showSnackBar(bar, applicationNotPendingText());
      co_return true;
    }
    showSnackBar(bar, QStringLiteral("Could not withdraw. ") + friendlyErrorText(failure));
    co_return false;
  }
  if (view) QorMomentLine::show(view, moment::applicationWithdrawn, QStringLiteral("Application withdrawn"), messenger);
  co_return true;
}

}  // namespace qor
