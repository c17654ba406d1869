/*
 * Carries a rider's release request through its steps: asking, withdrawing and deciding. Each step
 * opens a dialog, calls the gateway once the user has agreed, and reports the outcome in the
 * window the view belonged to. The public methods only gather the texts and pass them to free
 * coroutines, which hold the gateway pointer and their own copies but not the actions object; the
 * gateway must therefore outlive a running step. A step yields true only after the gateway call
 * has finished without an exception.
 */
#include "app/features/economy/controllers/release_request_actions.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/economy/views/ask_release_dialog.h"
#include "app/features/economy/services/release_request_gateway.h"
#include "app/features/economy/views/economy_confirm_dialog.h"
#include "lib/base/log.h"

namespace qor {

namespace {

// Where the outcome is shown: the window of the view that started the step,
// taken before the call so that it outlives the view.
QPointer<QWidget> messengerOf(const QPointer<QWidget>& context) {
  // A view that is already gone gives a null pointer, which callers test before they show
  // anything.
  return context ? QPointer<QWidget>(context->window()) : QPointer<QWidget>();
}

// With the window closed as well, the failure goes unshown; the step's false result still tells
// the caller.
void showFailure(const QPointer<QWidget>& messenger, const std::exception_ptr& failure) {
  if (messenger) showErrorSnackBar(messenger, friendlyErrorText(failure));
}

// What a step says: its confirmation and its outcome lines. The step
// coroutines take them by value, so literals stay out of their frames.
struct StepTexts {
  QString title;
  QString body;
  QString confirmLabel;
  QString confirmKey;
  bool destructive = false;
  QString done;
};

// The context is a QPointer held by value, so it turns null if the view is destroyed while the
// dialog or the call is pending.
QCoro::Task<bool> askWith(ReleaseRequestGateway* gateway, QPointer<QWidget> context, QString done) {
  auto dialog = AskReleaseDialog::show(context);
  const std::optional<QString> typed = co_await std::move(dialog);
  // No text at all means the dialog was left without asking, which differs from an empty text. A
  // view that went away meanwhile ends the step too, before anything is sent.
  if (!typed || !context) co_return false;
  const QPointer<QWidget> messenger = messengerOf(context);
  const QString trimmed = typed->trimmed();
  std::exception_ptr failure;
  std::optional<QString> reason;
  // The reason is optional: a text of blanks only is sent as no reason, and "  moving  " as
  // "moving".
  if (!trimmed.isEmpty()) reason = trimmed;
  try {
    // The call is made outside the awaited expression: its arguments are
    // destroyed before the step suspends.
    auto asked = gateway->ask(reason);
    co_await std::move(asked);
  } catch (...) {
    // Catches what the gateway call throws at once as well as what its task throws later, since
    // both stand inside the try.
    failure = std::current_exception();
  }
  if (failure) {
    showFailure(messenger, failure);
    co_return false;
  }
  // The request has been accepted by now, so the result is true whether or not a window is left to
  // say so.
  if (messenger) showSnackBar(messenger, done);
  co_return true;
}

QCoro::Task<bool> cancelWith(ReleaseRequestGateway* gateway, QPointer<QWidget> context, QString requestId,
                             StepTexts texts) {
  // `destructive` is not handed on here, so the dialog takes the default of confirm.
  auto asked = ReleaseRequestActions::confirm(context, texts.title, texts.body, texts.confirmLabel, texts.confirmKey);
  const bool confirmed = co_await std::move(asked);
  // Checked after the dialog and before the call: a refusal or a vanished view leaves the request
  // as it was.
  if (!confirmed || !context) co_return false;
  const QPointer<QWidget> messenger = messengerOf(context);
  std::exception_ptr failure;
  try {
    auto cancelled = gateway->cancel(requestId);
    co_await std::move(cancelled);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    showFailure(messenger, failure);
    co_return false;
  }
  if (messenger) showSnackBar(messenger, texts.done);
  co_return true;
}

// Runs like cancelWith, but passes the destructive flag to the dialog and reports success as a
// moment line on the view instead of a snack bar.
QCoro::Task<bool> decideWith(ReleaseRequestGateway* gateway, QPointer<QWidget> context, bool release, QString requestId,
                             StepTexts texts) {
  auto asked = ReleaseRequestActions::confirm(context, texts.title, texts.body, texts.confirmLabel, texts.confirmKey,
                                              texts.destructive);
  const bool confirmed = co_await std::move(asked);
  if (!confirmed || !context) co_return false;
  // Must be read while the view still exists; after the call the context may be null, and a
  // failure could no longer find its window.
  const QPointer<QWidget> messenger = messengerOf(context);
  std::exception_ptr failure;
  try {
    auto decided = gateway->decide(requestId, release);
    co_await std::move(decided);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    showFailure(messenger, failure);
    co_return false;
  }
  // The backend accepted: true even when the view has gone meanwhile.
  if (context) QorMomentLine::show(context, moment::farewell, texts.done, messenger);
  co_return true;
}

}  // namespace

QCoro::Task<bool> ReleaseRequestActions::ask(QWidget* context) const {
  // Wrapping the raw pointer here, before the first suspension, is what lets the coroutine notice
  // later that the view has gone.
  return askWith(gateway_, QPointer<QWidget>(context), QStringLiteral("Request sent — the owner or a manager decides"));
}

QCoro::Task<bool> ReleaseRequestActions::cancel(QWidget* context, QString requestId) const {
  // `destructive` is left out and so stays false.
  return cancelWith(gateway_, QPointer<QWidget>(context), std::move(requestId),
                    StepTexts{.title = QStringLiteral("Withdraw your request?"),
                              .body = QStringLiteral("You stay under contract. You can ask again later."),
                              .confirmLabel = QStringLiteral("Withdraw"),
                              .confirmKey = QStringLiteral("cancel-release-confirm"),
                              .done = QStringLiteral("Request withdrawn")});
}

QCoro::Task<bool> ReleaseRequestActions::decide(QWidget* context, bool release, QString requestId,
                                                QString riderName) const {
  // The rider's name is worked into the texts here, so the coroutine needs no copy of it: "Rider
  // 7" gives "Release Rider 7?" and later "Rider 7 released". Only the release is marked
  // destructive, because declining leaves the contract as it is.
  StepTexts texts =
      release ? StepTexts{.title = QStringLiteral("Release ") + riderName + QStringLiteral("?"),
                          .body = QStringLiteral("Their contract ends now and they become a free agent. This cannot "
                                                 "be undone."),
                          .confirmLabel = QStringLiteral("Release"),
                          .confirmKey = QStringLiteral("release-rider-confirm"),
                          .destructive = true,
                          .done = riderName + QStringLiteral(" released")}
              : StepTexts{.title = QStringLiteral("Decline ") + riderName + QStringLiteral("'s request?"),
                          .body = QStringLiteral("They stay under contract and are told in Mail."),
                          .confirmLabel = QStringLiteral("Decline"),
                          .confirmKey = QStringLiteral("decline-release-confirm"),
                          .done = QStringLiteral("Request declined")};
  return decideWith(gateway_, QPointer<QWidget>(context), release, std::move(requestId), std::move(texts));
}

QCoro::Task<bool> ReleaseRequestActions::confirm(QWidget* context, QString title, QString body, QString confirmLabel,
                                                 QString confirmKey, bool destructive) {
  // The flag changes only the button's tone, warning instead of accent; the question is asked in
  // the same way.
  return economyConfirm(context, std::move(title), std::move(body), std::move(confirmLabel), std::move(confirmKey),
                        QorButtonKind::filled, destructive ? QorButtonTone::warning : QorButtonTone::accent);
}

}  // namespace qor
