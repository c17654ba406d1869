#pragma once

#include "app/features/mail_compose/mail_compose_api.h"
#include "lib/base/clock.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace qor {

namespace routing {
class Router;
}

// How an undo window ended: the send went and succeeded, the user pressed
// Undo (or another user signed in meanwhile) and nothing was sent, or the
// send went and failed.
enum class UndoOutcome { sent, undone, failed };
// "UndoOutcome.sent", ...
QString undoOutcomeName(UndoOutcome outcome);

inline constexpr Millis kComposeUndoTime{5000};

// Shows `text` with "Undo" in the window of `messenger` for five seconds of
// the app clock, then runs `send` unless Undo was pressed. The window is
// the signed-in user's: when another user is signed in by the time it
// ends, nothing is sent and it counts as undone (without `onUndo`, which
// would reopen the last user's draft). The outcome is shown in the same
// window whether or not the screen that started it still exists. A restart
// of the app meanwhile ends the window at once: the mail is sent, and the
// restart asks the user first when that send failed.
QCoro::Task<UndoOutcome> sendWithUndo(QString text, QPointer<QWidget> messenger,
                                      std::function<void(std::exception_ptr)> onFailure, std::function<void()> onUndo,
                                      std::function<QCoro::Task<ComposeSent>()> send);

// One send of a final draft, with what it needs from the screen.
struct ComposeCall {
  ComposeDraft draft;
  ComposerPowers powers;
  OfferTerms terms;        // the effective terms of an offer
  bool fullTerms = false;  // the price answer had bands
  std::optional<QString> userId;
};

// The backend send for the draft's template; the line to show.
QCoro::Task<ComposeSent> composeCall(ComposeCall call);

// After a failed send whose answer was lost (MailComposeApi::sendOutcomeUnknown):
// whether the offer, renewal or direct message now stands, read again; none
// while that cannot be told (the re-read failed, the template has nothing to
// read, or the message is not in the thread's newest page yet).
QCoro::Task<std::optional<bool>> composeSendStands(ComposeCall call);

// What a failed send shows and stores: the draft kept, marked failed, and
// "Not sent: …" with "Try again" (with a router) in the window of
// `messenger`. A send whose answer was lost is read again first: when it
// went after all this answers true and shows the send's line; when that
// cannot be told the snack bar says the outcome is unknown instead of
// inviting a second send. Nothing is stored once another user signed in.
QCoro::Task<bool> composeSendFailed(ComposeCall call, std::exception_ptr error, QPointer<QWidget> messenger,
                                    QPointer<routing::Router> router);

// "/mail/new?draft=<id>": the compose screen on a stored draft.
QString composeDraftRoute(const QString& draftId);

}  // namespace qor
