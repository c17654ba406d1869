/*
 * Carries an answer to a transfer offer from the user's choice to the feedback on screen, as a
 * chain of coroutines. Accepting and countering ask the user first, while respond sends straight
 * away; accept and respond then share answerOffer, which sends, shows the outcome and may loop for
 * a retry. The view is held in a QPointer and tested again after waits, because it can be
 * destroyed while a dialog or request is pending. Two process-wide hooks supply the current rider
 * and the step that follows joining a team.
 */
#include "app/features/transfers/controllers/offer_actions.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/discord/team_discord_prompt.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/new_signing_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_id_refusal.h"
#include "app/core/zwift/zwift_id_required_sheet.h"
#include "app/features/transfers/views/contract_signed_moment.h"
#include "app/features/transfers/views/counter_offer_dialog.h"
#include "app/features/transfers/views/transfer_text.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace qor {

namespace {

// Ends without a prompt unless the current rider is the one the offer is for, so a club accepting
// on its side sees nothing from here.
QCoro::Task<> discordPrompt(QWidget* view, TransferOffer offer) {
  const std::optional<QString> rider = OfferActions::currentRider()();
  if (!rider || *rider != offer.riderId) co_return;
  QCoro::Task<bool> prompt = maybeShowTeamDiscordPrompt(view, *rider, offer.fromClubId, offer.fromClubName);
  co_await std::move(prompt);
}

// What the answering step is given besides the view and the offer.
struct Answering {
  QString offerId;
  QString action;
  QString retryLabel = QStringLiteral("Try again");
  // True when someone is signed in and is not the offer's rider; onClubSigned runs only together
  // with this flag.
  bool clubSigned = false;
  std::function<void()> onClubSigned;
  // Who signed where, for the standalone "Contract signed" content of the bar.
  struct Signed {
    QString riderName;
    QString teamName;
    qint64 seasons = 1;
  };
  // Filled only for a club side that passed no callback; while empty, an accepted answer is shown
  // as a plain text line.
  std::optional<Signed> acceptedContent;
};

QWidget* messengerOf(QWidget* view) {
  return view ? view->window() : nullptr;
}

// Picks one of three forms by status: the signed-contract content, the ended-offer bar, or a snack
// bar for everything else, which includes an acceptance without prepared content.
void showOutcome(QWidget* messenger, const Answering& a, const QJsonObject& answer) {
  const QString status = answer.value(QStringLiteral("status")).toString();
  if (status == u"accepted" && a.acceptedContent) {
    // The content plays its own "contract_signed" moment when it shows.
    QorMomentLine::showContent(messenger, moment::contractSigned,
                               new ContractSignedMoment(a.acceptedContent->riderName, a.acceptedContent->teamName,
                                                        a.acceptedContent->seasons, true));
    return;
  }
  const QString line = offerResultMessage(a.action, answer);
  if (status == u"rejected" || status == u"declined" || status == u"withdrawn" || status == u"expired") {
    // The ended offer's line, without the moment itself.
    QorMomentLine::showBar(messenger, moment::offerEnded, line);
    return;
  }
  showSnackBar(messenger, line);
}

// Gives the answer whatever its status, or nothing when sending failed for good or the user gave
// up on the retry. The arguments are taken by value so that the coroutine owns them across its
// suspensions.
QCoro::Task<std::optional<QJsonObject>> answerOffer(const OfferGateway* gateway, QPointer<QWidget> view,
                                                    Answering a) {
  // Taken before the first send, while the view can still lead to its window.
  QPointer<QWidget> messenger(messengerOf(view));
  for (;;) {
    // Any action text other than "accept" and "reject" is sent as a withdrawal, so callers must
    // spell the action exactly.
    QCoro::Task<QJsonObject> sent = a.action == u"accept"   ? gateway->accept(a.offerId)
                                    : a.action == u"reject" ? gateway->reject(a.offerId)
                                                            : gateway->withdraw(a.offerId);
    // The failure is kept as a value instead of being caught here, because co_await is not allowed
    // inside a catch handler and the sheet below has to be awaited.
    const Settled<QJsonObject> answered = co_await settle(std::move(sent));
    const std::exception_ptr failure = answered.failure;
    if (!failure) {
      const QJsonObject& answer = *answered.value;
      // The callback replaces the outcome display, hence the return before showOutcome.
      if (answer.value(QStringLiteral("status")).toString() == u"accepted" && a.clubSigned && a.onClubSigned) {
        a.onClubSigned();
        co_return answer;
      }
      showOutcome(messenger, a, answer);
      co_return answer;
    }
    const std::optional<ZwiftIdRefusal> refusal = ZwiftIdRefusal::of(failure);
    // The sheet needs a living view; without one, even a refusal over the Zwift ID ends as an
    // ordinary error line.
    if (!refusal || !view) {
      showErrorSnackBar(messenger, friendlyErrorText(failure));
      co_return std::nullopt;
    }
    QCoro::Task<bool> asked = showZwiftIdRequiredSheet(view, *refusal, a.retryLabel);
    const bool retry = co_await std::move(asked);
    // Turning the sheet down ends without an error line. Otherwise the loop sends the same action
    // again, as often as the user agrees to retry.
    if (!retry || !view) co_return std::nullopt;
  }
}

// The offer is only referenced here; acceptFlow keeps it alive in its own frame while the dialog
// is open.
QCoro::Task<bool> confirmAccept(QWidget* view, const TransferOffer& offer) {
  const QString title = offer.isCountered() ? QStringLiteral("Accept the counter?") : QStringLiteral("Accept the offer?");
  ConfirmDialogTexts texts{.dialogKey = QStringLiteral("accept-offer-dialog"),
                           .heading = title,
                           .text = offer.acceptSummary(),
                           .textKey = QStringLiteral("accept-summary"),
                           .yes = QStringLiteral("Accept"),
                           .yesKey = QStringLiteral("accept-confirm"),
                           .noKey = QStringLiteral("accept-cancel")};
  ConfirmDialogOptions options{.yesTone = QorButtonTone::success};
  co_return co_await confirmInDialog(view, std::move(texts), std::move(options));
}

// Meant to run detached, after the answer is settled. The welcome is awaited before the hook, so
// the hook's own prompt does not start until that wait is over, and the view is tested afterwards
// because it may have closed meanwhile.
QCoro::Task<> afterJoining(QPointer<QWidget> view, TransferOffer offer, bool userIsRider) {
  try {
    if (userIsRider) {
      QorBigMomentRequest welcome =
          welcomeMoment(offer.fromClubId, offer.fromClubName.value_or(QStringLiteral("your new team")),
                        WelcomeMomentOptions{.competition = QStringLiteral("League"),
                                             .founding = offer.isFounding,
                                             .seasons = int(offer.liveSeasons())});
      QCoro::Task<> shown = MomentLedger::instance().requestBig(std::move(welcome));
      co_await std::move(shown);
    }
    if (view) {
      QCoro::Task<> joined = OfferActions::onJoinedTeam()(view, offer);
      co_await std::move(joined);
    }
  } catch (...) {
    // The joining moments are a courtesy: the signing stands without them.
  }
}

// Confirms, sends, then starts the moments. With rider "r1" signed in, an offer for "r1" makes the
// user the rider and one for "r2" makes them the club side; with nobody signed in both flags are
// false, so neither the callback nor the signed content is used.
QCoro::Task<bool> acceptFlow(const OfferGateway* gateway, QPointer<QWidget> view, TransferOffer offer,
                             std::function<void()> onClubSigned) {
  QCoro::Task<bool> confirming = confirmAccept(view, offer);
  const bool confirmed = co_await std::move(confirming);
  if (!confirmed || !view) co_return false;
  const std::optional<QString> rider = OfferActions::currentRider()();
  const bool userIsRider = rider && *rider == offer.riderId;
  const bool clubSide = rider && !userIsRider;
  Answering a;
  a.offerId = offer.id;
  a.action = QStringLiteral("accept");
  a.retryLabel = offer.isFounding ? QStringLiteral("Accept the invitation") : QStringLiteral("Accept the offer");
  a.clubSigned = clubSide;
  a.onClubSigned = std::move(onClubSigned);
  // Tests the moved-to member, since the parameter was emptied by the move above. Content is
  // prepared only without a callback, which would take over the display anyway.
  if (rider && !userIsRider && !a.onClubSigned)
    a.acceptedContent = Answering::Signed{offer.riderDisplayName.value_or(QStringLiteral("The rider")),
                                          offer.fromClubName.value_or(QStringLiteral("your team")),
                                          offer.liveSeasons()};
  QCoro::Task<std::optional<QJsonObject>> answering = answerOffer(gateway, view, a);
  const std::optional<QJsonObject> answer = co_await std::move(answering);
  if (!answer) co_return false;
  // Other statuses skip the moments but still return true below, because an answer did come back.
  if (answer->value(QStringLiteral("status")).toString() == u"accepted" && view) {
    // Started detached so that the caller gets its result, and can reload, without waiting for the
    // user to finish with the moments.
    startDetached(afterJoining(view, offer, userIsRider));
    if (clubSide)
      startDetached(MomentLedger::instance().requestBig(
          newSigningMoment(offer.riderId, offer.riderDisplayName.value_or(QStringLiteral("The rider")),
                           offer.fromClubId, offer.fromClubName.value_or(QStringLiteral("your team")),
                           offer.liveSeasons())));
  }
  co_return true;
}

// Nothing is sent if the dialog is cancelled or the view goes away while it is open. Unlike
// answerOffer this makes a single attempt: every failure becomes an error line and false.
QCoro::Task<bool> counterFlow(const OfferGateway* gateway, QPointer<QWidget> view, TransferOffer offer) {
  QCoro::Task<std::optional<CounterTerms>> dialog = CounterOfferDialog::show(view, offer);
  const std::optional<CounterTerms> terms = co_await std::move(dialog);
  if (!terms || !view) co_return false;
  QPointer<QWidget> messenger(messengerOf(view));
  try {
    QCoro::Task<QJsonObject> sent = gateway->counter(offer.id, terms->message, terms->seasons);
    const QJsonObject answer = co_await std::move(sent);
    if (view)
      QorMomentLine::show(view, moment::counterSent,
                          offerResultMessage(QStringLiteral("counter"), answer) + QStringLiteral(" · ") +
                              seasonsText(terms->seasons),
                          messenger);
    co_return true;
  } catch (...) {
    showErrorSnackBar(messenger, friendlyErrorText(std::current_exception()));
    co_return false;
  }
}

}  // namespace

// Returns a reference to a function-local static, so assigning to the result replaces the hook for
// the whole process until it is assigned again or reset.
OfferActions::CurrentRider& OfferActions::currentRider() {
  static CurrentRider hook = &SupabaseService::currentUserId;
  return hook;
}

OfferActions::JoinedTeam& OfferActions::onJoinedTeam() {
  static JoinedTeam hook = discordPrompt;
  return hook;
}

void OfferActions::resetHooksForTesting() {
  currentRider() = &SupabaseService::currentUserId;
  onJoinedTeam() = discordPrompt;
}

// Asks for no confirmation and sets no club-side fields, so an "accept" sent this way is reported
// by a text line alone. True covers any status that came back.
QCoro::Task<bool> OfferActions::respond(QWidget* view, QString offerId, QString action) const {
  Answering a;
  a.offerId = std::move(offerId);
  a.action = std::move(action);
  QCoro::Task<std::optional<QJsonObject>> answering = answerOffer(gateway_, QPointer<QWidget>(view), std::move(a));
  const std::optional<QJsonObject> answer = co_await std::move(answering);
  co_return answer.has_value();
}

// Only the gateway pointer goes into the coroutine, not this object, so a temporary OfferActions
// may be gone before the task finishes.
QCoro::Task<bool> OfferActions::accept(QWidget* view, TransferOffer offer, std::function<void()> onClubSigned) const {
  return acceptFlow(gateway_, QPointer<QWidget>(view), std::move(offer), std::move(onClubSigned));
}

QCoro::Task<bool> OfferActions::counter(QWidget* view, TransferOffer offer) const {
  return counterFlow(gateway_, QPointer<QWidget>(view), std::move(offer));
}

}  // namespace qor
