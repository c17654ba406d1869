#pragma once

#include "app/features/transfers/transfers_api.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

class QorModal;

// The dialog that prices an offer of a rider's release clause: it quotes the
// chosen length at once and after each change of it, says what the club
// pays, why an offer would be refused, and answers the fee and the length on
// "Send offer". Only the quote for the length still chosen counts: an answer
// or a failure for a length the user has left is dropped, and a matching
// quote clears an earlier error. "Send offer" is enabled only with a quote
// for the chosen length that has a fee, no block reason and no error.
// View keys "clause-offer-dialog", "clause-offer-text",
// "clause-offer-block-reason", "clause-offer-error", "clause-seasons-<n>",
// "clause-offer-cancel" and "clause-offer-send".
class ClauseOfferDialog : public QWidget {
  Q_OBJECT
 public:
  struct Result {
    qint64 fee = 0;
    qint64 seasons = 1;
  };
  using Quoter = std::function<QCoro::Task<OfferQuote>(QString riderId, qint64 seasons)>;

  ClauseOfferDialog(QorModal& modal, QString riderId, QString name, qint64 initialSeasons, Quoter quoter);

  // Opens the dialog; its answer, or none when it closed otherwise.
  static QCoro::Task<std::optional<Result>> show(QWidget* context, QString riderId, QString name, qint64 initialSeasons,
                                                 Quoter quoter);

  qint64 seasons() const { return seasons_; }
  const std::optional<OfferQuote>& quote() const { return quote_; }
  const std::optional<QString>& error() const { return error_; }
  bool canSend() const;
  void choose(qint64 seasons);

 private:
  void loadQuote();
  static QCoro::Task<> ask(QPointer<ClauseOfferDialog> self, Quoter quoter, QString riderId, qint64 seasons,
                           LoadTicket ticket);
  void rebuild();

  QorModal& modal_;
  QString riderId_;
  QString name_;
  qint64 seasons_;
  Quoter quoter_;
  std::optional<OfferQuote> quote_;
  std::optional<QString> error_;
  LoadTickets loads_;
  QWidget* content_ = nullptr;
  QPointer<QPushButton> send_;
};

}  // namespace qor

Q_DECLARE_METATYPE(qor::ClauseOfferDialog::Result)
