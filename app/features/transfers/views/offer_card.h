#pragma once

#include "app/features/transfers/models/transfer_offer.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

// One transfer offer seen from one side: who wants whom, the live terms, the
// status and time left, the messages, how an ended offer ended, and one
// button per action handler the caller gives (it decides the rights). With
// a signed content it shows its signed form. It keeps no state of its own
// and shows no progress: its buttons stay enabled while an answer runs.
// Keys: "offer-live-fee", "offer-live-seasons", "offer-ended-line",
// "offer-waiting", "offer-signed-row", "offer-signed-chip", "offer-status",
// "offer-accept-btn", "offer-counter-btn", "offer-reject-btn", "offer-withdraw-btn".
class OfferCard : public QWidget {
  Q_OBJECT
 public:
  struct Handlers {
    std::function<void()> accept;
    std::function<void()> reject;
    std::function<void()> counter;
    std::function<void()> withdraw;
  };

  OfferCard(TransferOffer offer, bool outgoing, Handlers handlers = {}, QWidget* signedContent = nullptr,
            QWidget* parent = nullptr);

  static QColor statusColor(const QString& status);
  static QString statusLabel(const QString& status);
  // The tag, else the name, else "?", cut to 4 characters, upper-cased.
  static QString clubBadgeText(const std::optional<QString>& name, const std::optional<QString>& tag);
  // The ended line for a status, empty for none.
  static QString endedLine(const QString& status);

  const TransferOffer& offer() const { return offer_; }
  QColor accent() const;
  bool isSigned() const { return signed_; }
  bool looksExpired() const;
  QList<QPushButton*> buttons() const { return buttons_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TransferOffer offer_;
  bool outgoing_;
  bool signed_;
  QList<QPushButton*> buttons_;
};

}  // namespace qor
