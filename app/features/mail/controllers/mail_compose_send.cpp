/*
 * Sends a composed mail behind an undo window and sorts out what happened when a send fails.
 * sendWithUndo registers the window with the restart settlers, and runUndoWindow waits for Undo,
 * the timer or a restart before it calls the send function it was given. composeCall picks the API
 * call for the draft's template. When an answer is lost, composeSendStands asks the server whether
 * the mail got through, and composeSendFailed uses the result to remove the draft or keep it
 * marked as failed. The signed-in user is checked again after waits, because the drafts store
 * follows whoever is signed in.
 */
#include "app/features/mail/controllers/mail_compose_send.h"

#include "app/core/errors/error_texts.h"
#include "app/core/update/app_restarter.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail_dm/mail_dm_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QUrlQuery>

namespace qor {

QString undoOutcomeName(UndoOutcome outcome) {
  switch (outcome) {
    case UndoOutcome::sent:
      return QStringLiteral("UndoOutcome.sent");
    case UndoOutcome::undone:
      return QStringLiteral("UndoOutcome.undone");
    case UndoOutcome::failed:
      return QStringLiteral("UndoOutcome.failed");
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

QString composeDraftRoute(const QString& draftId) {
  QUrlQuery query;
  // QUrlQuery expects values that are already percent-encoded. An id of "a&b" goes in as "a%26b";
  // left raw, the ampersand would end the value early.
  query.addQueryItem(QStringLiteral("draft"), QString::fromLatin1(QUrl::toPercentEncoding(draftId)));
  return QStringLiteral("/mail/new?") + query.toString(QUrl::FullyEncoded);
}

namespace {

// A restart ends the undo window now: the mail goes at once, and the restart
// waits for its answer (false, so the user is asked, when it failed).
QCoro::Task<bool> settlePendingSend(Completer<bool> undo, Completer<bool> finished) {
  // Ends the wait in runUndoWindow just as the timer would, so the mail is sent rather than
  // dropped.
  undo.complete(false);
  co_return co_await finished;
}

QCoro::Task<UndoOutcome> runUndoWindow(QString text, QPointer<QWidget> messenger,
                                       std::function<void(std::exception_ptr)> onFailure,
                                       std::function<void()> onUndo,
                                       std::function<QCoro::Task<ComposeSent>()> send, Completer<bool> undo) {
  // Remembered before the wait, to be compared once the window has ended.
  const std::optional<QString> user = currentUserId();
  // Copies of the completer share one state: the timer, the Undo button and a restart each hold
  // one, and the first to complete it decides how the window ends.
  TimerHandle timer = clock().singleShot(kComposeUndoTime, [undo]() mutable { undo.complete(false); });
  QPointer<QWidget> bar;
  // The bar is given 400 ms more than the timer, so Undo does not disappear before the window
  // closes. Without a messenger there is no button, and the window ends by timer or restart.
  if (messenger)
    bar = showTimedSnackBar(
        messenger, text, QStringLiteral("Undo"), [undo]() mutable { undo.complete(true); },
        kComposeUndoTime + Millis(400));
  const bool undone = co_await undo;
  // After Undo or a restart the timer may still be running.
  timer.cancel();
  if (undone) {
    if (onUndo) onUndo();
    co_return UndoOutcome::undone;
  }
  // The bar can outlast the window, and it must not go on offering Undo for a mail that is being
  // sent.
  if (bar && messenger) hideSnackBar(messenger);
  // The window belonged to the user who pressed Send.
  if (currentUserId() != user) {
    log(u"Compose", QStringLiteral("send dropped: the user changed during the undo window"));
    // Counts as undone because nothing was sent, but onUndo is not called: the user who would get
    // the draft back is no longer signed in.
    co_return UndoOutcome::undone;
  }
  // The send function is first called here, so an undone or dropped mail never starts a request.
  QCoro::Task<ComposeSent> sending = send();
  // settle hands a failure back as a value, which lets it go to onFailure instead of being thrown
  // out of the window.
  Settled<ComposeSent> result = co_await settle(std::move(sending));
  if (result.failure) {
    if (onFailure) onFailure(result.failure);
    co_return UndoOutcome::failed;
  }
  if (messenger) showSnackBar(messenger, result.value->text);
  co_return UndoOutcome::sent;
}

}  // namespace

QCoro::Task<UndoOutcome> sendWithUndo(QString text, QPointer<QWidget> messenger,
                                      std::function<void(std::exception_ptr)> onFailure, std::function<void()> onUndo,
                                      std::function<QCoro::Task<ComposeSent>()> send) {
  Completer<bool> undo;
  Completer<bool> finished;  // true once the window ended without a failed send
  // Registered before the window starts, so a restart at any point during it finds the waiting
  // mail.
  const int settler = RestartSettlers::instance().add(
      QStringLiteral("a mail waiting to be sent"), [undo, finished] { return settlePendingSend(undo, finished); });
  QCoro::Task<UndoOutcome> window = runUndoWindow(std::move(text), std::move(messenger), std::move(onFailure),
                                                  std::move(onUndo), std::move(send), undo);
  // Settled rather than awaited directly, so that the two steps below run even when the window
  // throws. Otherwise the settler would stay registered and a waiting restart would never get its
  // answer.
  Settled<UndoOutcome> ended = co_await settle(std::move(window));
  RestartSettlers::instance().remove(settler);
  // Sent and undone both let a restart go ahead; a failed send or an exception completes this with
  // false.
  finished.complete(!ended.failure && *ended.value != UndoOutcome::failed);
  if (ended.failure) std::rethrow_exception(ended.failure);
  co_return *ended.value;
}

QCoro::Task<ComposeSent> composeCall(ComposeCall call) {
  MailComposeApi& api = MailComposeApi::instance();
  // Refers into the call parameter, which the coroutine's frame keeps to the end, so it stays
  // valid across the waits below.
  const ComposeDraft& d = call.draft;
  QStringList ids;
  for (const Recipient& r : d.to) ids << r.id;
  const QString letter = d.text.trimmed();
  // Templates for a single recipient use the first one; with no recipients an empty id is passed
  // on.
  const QString first = ids.isEmpty() ? QString() : ids.first();
  const QString teamId = call.powers.teamId.value_or(QString());
  switch (d.templ) {
    case ComposeTemplate::message:
      co_return co_await api.message(first, letter);
    case ComposeTemplate::contractOffer:
      co_return co_await api.offer(first, call.terms, letter, call.fullTerms);
    case ComposeTemplate::renewalOffer: {
      // A renewal is addressed to a contract, not to a rider, so the contract has to be found
      // first. Without one this throws before anything is sent.
      const std::optional<QString> contract = co_await api.contractFor(first);
      if (!contract)
        throw Error(QStringLiteral("Exception"), (d.to.isEmpty() ? QStringLiteral("The rider") : d.to.first().name) +
                                                     QStringLiteral(" has no contract with your club to renew."));
      co_return co_await api.renewal(*contract, call.terms, letter, call.fullTerms);
    }
    case ComposeTemplate::inviteToApply:
      co_return co_await api.invite(teamId, first, letter);
    case ComposeTemplate::teamMessage: {
      // Every audience other than "staff" is sent as "team".
      const QString audience = d.audience == QStringLiteral("staff") ? QStringLiteral("staff") : QStringLiteral("team");
      co_return co_await api.teamMessage(teamId, audience, letter);
    }
    case ComposeTemplate::callUp:
    case ComposeTemplate::trainingNote: {
      // No recipients is passed as none rather than as an empty list.
      const std::optional<QStringList> riders = ids.isEmpty() ? std::nullopt : std::optional<QStringList>(ids);
      const QString kind = d.templ == ComposeTemplate::callUp ? QStringLiteral("callup") : QStringLiteral("training");
      co_return co_await api.staffNote(teamId, riders, kind, letter);
    }
    case ComposeTemplate::leagueOffice: {
      // An audience of "division:12" is split into "division" and the id "12". A bare "division"
      // has no id, and other audiences pass through unchanged.
      const QString prefix = QStringLiteral("division:");
      const bool division = d.audience.startsWith(QStringLiteral("division"));
      const QString audience = division ? QStringLiteral("division") : d.audience;
      const std::optional<QString> divisionId =
          d.audience.startsWith(prefix) ? std::optional<QString>(d.audience.mid(prefix.size())) : std::nullopt;
      co_return co_await api.leagueOffice(audience, divisionId, d.subject, letter);
    }
    case ComposeTemplate::forward:
      co_return co_await api.forward(d.caseKey.value_or(QString()), ids, letter);
  }
  throw Error(QStringLiteral("Exception"), QStringLiteral("This mail cannot be sent."));
}

namespace {

// How far the server's clock may be behind the one that stamped the draft.
constexpr auto kMessageClockSlack = std::chrono::minutes(10);

// Whether the thread's newest page holds the message: the sender's own, with
// the letter as sent, written since the draft was sent. Not found is no proof
// (a send that timed out may still be written after this read): none then.
QCoro::Task<std::optional<bool>> messageStands(QString rider, QString letter, QDateTime since,
                                               std::optional<QString> sender) {
  // Without the sender's id the user's own message cannot be told from the rider's, so the outcome
  // stays unknown.
  if (!sender) co_return std::nullopt;
  DmService& dms = DmService::instance();
  QCoro::Task<QString> opening = dms.openOrCreate(std::move(rider));
  const QString conversation = co_await std::move(opening);
  // A blank letter only opens the conversation, which now exists.
  if (letter.isEmpty()) co_return true;
  QCoro::Task<QList<DmMessage>> reading = dms.fetchMessages(conversation);
  const QList<DmMessage> page = co_await std::move(reading);
  // A draft stamped 12:00 accepts messages from 11:50 on. An invalid stamp stays invalid and turns
  // the time check off.
  const QDateTime from = since.isValid() ? since.addSecs(-std::chrono::seconds(kMessageClockSlack).count()) : since;
  for (const DmMessage& m : page)
    if (m.sender.id == *sender && m.body == letter && (!from.isValid() || m.createdAt >= from)) co_return true;
  co_return std::nullopt;
}

}  // namespace

// Answers in three states: true when the send got through, false when it did not, none when that
// cannot be told.
QCoro::Task<std::optional<bool>> composeSendStands(ComposeCall call) {
  MailComposeApi& api = MailComposeApi::instance();
  if (call.draft.to.isEmpty()) co_return std::nullopt;
  const QString rider = call.draft.to.first().id;
  try {
    if (call.draft.templ == ComposeTemplate::message) {
      // Trimmed in the same way as in composeCall, because the stored message is compared with the
      // letter as it was sent.
      QCoro::Task<std::optional<bool>> reading =
          messageStands(rider, call.draft.text.trimmed(), call.draft.savedAt, call.userId);
      co_return co_await std::move(reading);
    }
    if (call.draft.templ == ComposeTemplate::contractOffer) co_return co_await api.offerStands(rider);
    if (call.draft.templ == ComposeTemplate::renewalOffer) {
      const std::optional<QString> contract = co_await api.contractFor(rider);
      // A certain no: composeCall also stops before sending when there is no contract.
      if (!contract) co_return false;
      co_return co_await api.renewalStands(*contract);
    }
  } catch (const std::exception& e) {
    // A failed check proves nothing either way, so it is logged and ends as unknown, like the
    // templates that have no check here.
    log(u"Compose", QStringLiteral("re-read after a lost answer failed: ") + errorText(e));
  }
  co_return std::nullopt;
}

QCoro::Task<bool> composeSendFailed(ComposeCall call, std::exception_ptr error, QPointer<QWidget> messenger,
                                    QPointer<routing::Router> router) {
  // Starts as "not sent". Only an error that leaves the outcome open is worth asking the server
  // about; any other keeps this value.
  std::optional<bool> stands = false;
  if (MailComposeApi::sendOutcomeUnknown(error)) {
    QCoro::Task<std::optional<bool>> reading = composeSendStands(call);
    stands = co_await std::move(reading);
  }
  if (stands == true) {
    // composeSendStands can answer true for three templates only, so the last text belongs to the
    // contract offer.
    const QString line = call.draft.templ == ComposeTemplate::message        ? QStringLiteral("Message sent")
                         : call.draft.templ == ComposeTemplate::renewalOffer ? QStringLiteral("Renewal offer sent")
                                                                             : QStringLiteral("Offer sent");
    if (messenger) showSnackBar(messenger, line);
    // It went: it is no longer a draft (a quiet send's undo window has ended
    // as failed and leaves the draft to this).
    if (currentUserId() == call.userId) startDetached(ComposeDrafts::instance().remove(call.draft.id));
    co_return true;
  }
  // The drafts store holds the signed-in user's drafts: another user's
  // list is no place for this one.
  if (currentUserId() == call.userId) {
    // Saved before the messenger is checked, so the draft is kept even when there is nowhere to
    // show a message.
    ComposeDraft failed = call.draft;
    failed.failed = true;
    startDetached(ComposeDrafts::instance().save(std::move(failed)));
  }
  if (!messenger) co_return false;
  const QString reason = friendlyErrorText(error);
  // True has returned above, so an empty value means unknown and what remains is a definite no.
  // The unknown case offers no "Try again", since a second send could duplicate the mail.
  if (!stands) {
    showSnackBar(messenger, QStringLiteral("The outcome is unknown: ") + reason +
                                QStringLiteral(" Look in Mail before you send it again; it is kept in Drafts."));
    co_return false;
  }
  const QString text = QStringLiteral("Not sent: ") + reason + QStringLiteral(" It is kept in Drafts.");
  if (router) {
    const QString route = composeDraftRoute(call.draft.id);
    showSnackBar(messenger, text, QStringLiteral("Try again"), [router, route] {
      // The button may be pressed much later, when the router has gone, so it is checked again.
      if (router) startDetached(router->push(route));
    });
  } else {
    showSnackBar(messenger, text);
  }
  co_return false;
}

}  // namespace qor
