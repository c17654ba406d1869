#pragma once

#include "app/features/mail_compose/services/compose_api.h"

namespace qor {

// The compose calls over the backend: one procedure a send, the transfer
// service for the price, the offers and the hub, and the direct-message
// calls for a message. Holds no state; calls may overlap.
class SupabaseMailComposeApi : public MailComposeApi {
 public:
  QCoro::Task<ComposeQuote> quote(QString riderId, int seasons) override;
  QCoro::Task<ComposeSent> offer(QString riderId, OfferTerms terms, QString letter, bool fullTerms) override;
  QCoro::Task<ComposeSent> renewal(QString contractId, OfferTerms terms, QString letter, bool fullTerms) override;
  QCoro::Task<ComposeSent> invite(QString teamId, QString riderId, QString letter) override;
  QCoro::Task<ComposeSent> teamMessage(QString teamId, QString audience, QString text) override;
  QCoro::Task<ComposeSent> staffNote(QString teamId, std::optional<QStringList> riderIds, QString kind,
                                     QString text) override;
  QCoro::Task<ComposeSent> leagueOffice(QString audience, std::optional<QString> division, QString subject,
                                        QString body) override;
  QCoro::Task<ComposeSent> forward(QString caseKey, QStringList riderIds, QString note) override;
  QCoro::Task<ComposeSent> message(QString riderId, QString text) override;
  QCoro::Task<std::optional<QString>> contractFor(QString riderId) override;
  QCoro::Task<bool> offerStands(QString riderId) override;
  QCoro::Task<bool> renewalStands(QString contractId) override;
};

// "Sent to 1 person" / "Sent to <n> people" of a send's answer ("sent", absent: 0).
QString composePeopleLine(const QJsonObject& answer);
// "Forwarded to 1 teammate" / "Forwarded to <n> teammates" ("sent", absent: how many were asked).
QString composeForwardLine(const QJsonObject& answer, qsizetype asked);

}  // namespace qor
