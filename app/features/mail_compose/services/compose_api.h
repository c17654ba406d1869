#pragma once

#include "app/features/mail_compose/models/compose_quote.h"
#include "app/features/mail_compose/models/offer_terms.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace qor {

// The compose screen's one way to the backend: the price of an offer and a
// send for every template. A send reduces the answer to the line the screen
// shows. A failure reaches the caller unchanged; before calling a send
// failed, the caller asks sendOutcomeUnknown, and for an offer re-reads with
// offerStands / renewalStands: a send whose answer was lost may have been
// committed, and a second send would make a second offer.
class MailComposeApi {
 public:
  virtual ~MailComposeApi() = default;

  // The shared instance (the backend one unless a test installed another).
  static MailComposeApi& instance();
  // Installs `api` (not owned); nullptr restores the backend one.
  static void setInstanceForTesting(MailComposeApi* api);

  // "quote_transfer_offer". Fails on an unreadable answer (a field of the
  // wrong type, a salary range that is inverted or too long).
  virtual QCoro::Task<ComposeQuote> quote(QString riderId, int seasons) = 0;
  // "Offer sent". With full terms the salary, role, leadership, clause and
  // expiry go too; without, the league's rule prices the offer.
  virtual QCoro::Task<ComposeSent> offer(QString riderId, OfferTerms terms, QString letter, bool fullTerms) = 0;
  // "Renewal offer sent".
  virtual QCoro::Task<ComposeSent> renewal(QString contractId, OfferTerms terms, QString letter, bool fullTerms) = 0;
  // "Invite sent".
  virtual QCoro::Task<ComposeSent> invite(QString teamId, QString riderId, QString letter) = 0;
  // Audience "team" or "staff"; "Sent to <n> people", with " · posted on the team's Discord".
  virtual QCoro::Task<ComposeSent> teamMessage(QString teamId, QString audience, QString text) = 0;
  // Kind "callup" or "training"; no riders: the whole team.
  virtual QCoro::Task<ComposeSent> staffNote(QString teamId, std::optional<QStringList> riderIds, QString kind,
                                             QString text) = 0;
  virtual QCoro::Task<ComposeSent> leagueOffice(QString audience, std::optional<QString> division, QString subject,
                                                QString body) = 0;
  // "Forwarded to <n> teammates".
  virtual QCoro::Task<ComposeSent> forward(QString caseKey, QStringList riderIds, QString note) = 0;
  // Opens (or creates) the direct conversation and sends the trimmed text
  // when there is one; "Message sent" with the conversation's id.
  virtual QCoro::Task<ComposeSent> message(QString riderId, QString text) = 0;
  // The id of the sender's club's active contract with the rider, or none.
  virtual QCoro::Task<std::optional<QString>> contractFor(QString riderId) = 0;

  // Re-reads after a send whose outcome is unknown: whether the sender's
  // club now has an open offer for the rider (pending or countered), or an
  // open renewal offer on the contract. A failed re-read reaches the caller
  // (the outcome stays unknown).
  virtual QCoro::Task<bool> offerStands(QString riderId) = 0;
  virtual QCoro::Task<bool> renewalStands(QString contractId) = 0;

  // Whether a failed send may still have been committed (its answer was
  // lost: a time-out, a connection dropped after sending). A refusal, or a
  // connection never made, is a send that did not happen.
  static bool sendOutcomeUnknown(const std::exception_ptr& error);
};

}  // namespace qor
