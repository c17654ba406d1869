#pragma once

#include "app/features/transfers/models/transfer_offer.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;

// The terms of a counter: a length of 1 to 4 seasons and a message or none.
struct CounterTerms {
  qint64 seasons = 1;
  std::optional<QString> message;
  bool operator==(const CounterTerms&) const = default;
};

// The dialog in which the rider answers an offer with other terms: the
// length (chips "counter-seasons-{n}", at first the offer's live length held
// to 1..4), a note on how the league sets the price ("counter-price-note")
// and an optional message ("counter-message-input"). "Send counter"
// ("counter-send-btn") answers the terms, the message trimmed (none when
// empty); "Cancel" and a dismissal answer none.
class CounterOfferDialog : public QWidget {
  Q_OBJECT
 public:
  CounterOfferDialog(QorModal* modal, const TransferOffer& offer);

  static QCoro::Task<std::optional<CounterTerms>> show(QWidget* context, TransferOffer offer);

  qint64 seasons() const { return seasons_; }
  void choose(qint64 seasons);
  CounterTerms terms() const;
  // The price note for an offer.
  static QString priceNote(const TransferOffer& offer);

 private:
  void refresh();

  QorModal* modal_;
  qint64 seasons_;
  QList<QPushButton*> chips_;
  QLineEdit* message_ = nullptr;
};

}  // namespace qor

Q_DECLARE_METATYPE(qor::CounterTerms)
