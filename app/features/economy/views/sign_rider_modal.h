#pragma once

#include "app/features/transfers/transfers_api.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QSlider;

namespace qor {

class QorModal;
class QorStateText;
class QorTextLine;

// The bottom sheet in which a club owner offers a contract to a free agent:
// the length in seasons (1 to 4, 3 at first), the signing cost the league
// quotes, the club's balance, and "Send offer". Only the quote for the
// length still chosen counts: an answer or a failure for a length the user
// has left is dropped. The rider joins only when they accept; the sheet says
// so before and after sending. Prices and refusals come from the offer
// quote; sending goes through the offer sender.
// View keys "sign-rider-modal", "offer-consent-note", "sign-seasons",
// "sign-seasons-slider", "sign-cost", "sign-balance", "sign-quote-error",
// "signing-window-closed-banner", "sign-block-reason" and "send-offer-btn".
class SignRiderModal : public QWidget {
  Q_OBJECT
 public:
  // `modal` is the sheet it sits in (null: a sheet of its own is not closed).
  SignRiderModal(QorModal* modal, QString riderId, QString displayName);

  // Opens the sheet over `context`'s window; completes when it has closed.
  // Where a free agent is offered a contract from (the scouting list, the
  // roster's free-agent search) calls this and reloads its own list after.
  static QCoro::Task<> show(QWidget* context, QString riderId, QString displayName);

  qint64 seasons() const { return seasons_; }
  const std::optional<OfferQuote>& quote() const { return quote_; }
  const std::optional<QString>& error() const { return error_; }
  bool loading() const { return loading_; }
  bool sending() const { return sending_; }
  // Why the offer cannot be sent, or none.
  std::optional<QString> blockReason() const;
  bool canSend() const;
  // The slider's step: a new length asks for a new quote.
  void choose(qint64 seasons);
  void loadQuote();
  QCoro::Task<> confirm();

 private:
  static QCoro::Task<> ask(QPointer<SignRiderModal> self, QString riderId, qint64 seasons, LoadTicket ticket);
  void refresh();

  QPointer<QorModal> modal_;
  QString riderId_;
  QString displayName_;
  qint64 seasons_ = 3;
  std::optional<OfferQuote> quote_;
  std::optional<QString> error_;
  bool loading_ = false;
  bool sending_ = false;
  LoadTickets loads_;
  QorTextLine* seasonsLine_ = nullptr;
  QSlider* slider_ = nullptr;
  QorTextLine* cost_ = nullptr;
  QorTextLine* balance_ = nullptr;
  QWidget* notice_ = nullptr;
  QPushButton* send_ = nullptr;
};

}  // namespace qor
