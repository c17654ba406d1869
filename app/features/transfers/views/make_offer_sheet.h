#pragma once

#include "app/features/transfers/models/offer_quote.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorModal;

// The bottom sheet in which a club owner makes a transfer offer for one
// rider: a length of 1 to 4 seasons (chips "offer-seasons-{n}"), the league's
// price for it with what the club can afford, an optional message, and
// "Send offer" ("offer-submit-btn"). The offer carries the quote's fee; only
// the quote for the length still chosen counts. Users who own no club see
// "offer-not-owner" and nothing is quoted. While the offer is being sent the
// sheet is held (barrier, drag, Escape and Back do nothing) and it always
// ends with the outcome: closed with true and the "offer_sent" line, or open
// with the failure under the form.
class MakeOfferSheet : public QWidget {
  Q_OBJECT
 public:
  struct Rider {
    QString riderId;
    QString displayName;
    std::optional<QString> specialtyLabel;
    std::optional<QString> currentTeamName;
    std::optional<QString> avatarUrl;
    std::optional<double> zrs;
  };

  MakeOfferSheet(QorModal* modal, Rider rider);

  // True when an offer was sent, none when closed without sending.
  static QCoro::Task<std::optional<bool>> show(QWidget* context, Rider rider);

  qint64 seasons() const { return seasons_; }
  bool checkingOwner() const { return checkingOwner_; }
  bool isOwner() const { return isOwner_; }
  bool sending() const { return sending_; }
  bool quoteLoading() const { return quoteLoading_; }
  const std::optional<OfferQuote>& quote() const { return quote_; }
  bool canSend() const;
  void choose(qint64 seasons);
  QCoro::Task<> send();
  // The muted line under the rider's name.
  static QString riderFacts(const Rider& rider);

 private:
  static QCoro::Task<> checkOwner(QPointer<MakeOfferSheet> self);
  static QCoro::Task<> ask(QPointer<MakeOfferSheet> self, QString riderId, qint64 seasons, LoadTicket ticket);
  void loadQuote();
  void refresh();

  QPointer<QorModal> modal_;
  Rider rider_;
  qint64 seasons_ = 1;
  bool sending_ = false;
  std::optional<QString> sendError_;
  bool checkingOwner_ = true;
  bool isOwner_ = false;
  std::optional<OfferQuote> quote_;
  bool quoteLoading_ = false;
  std::optional<QString> quoteError_;
  LoadTickets loads_;
  QWidget* body_ = nullptr;
  QList<QPushButton*> chips_;
  QPlainTextEdit* message_ = nullptr;
  QPushButton* submit_ = nullptr;
};

}  // namespace qor
