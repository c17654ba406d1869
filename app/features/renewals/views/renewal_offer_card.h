#pragma once

#include "app/features/renewals/models/renewal_offer.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

// One renewal offer as a card: title and time left, the offered line (rising
// in a running moment), the terms, the club's message, and either the
// "Renewed" row (signed) or "Decline" and "Accept" (keys "decline-{id}",
// "accept-{id}"), which stay enabled while an answer is under way.
class RenewalOfferCard : public QWidget {
  Q_OBJECT
 public:
  using Answer = std::function<void(const RenewalOffer& offer, const QString& action)>;

  RenewalOfferCard(RenewalOffer offer, Answer answer, bool signedMode, QWidget* parent = nullptr);

  const RenewalOffer& offer() const { return offer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RenewalOffer offer_;
  bool signed_;
  QPushButton* decline_ = nullptr;
  QPushButton* accept_ = nullptr;
};

// The "Renewed" row of a signed offer (key "renewal-signed"): a drawn check
// ring, "Renewed", and the seasons left counting up inside a running moment
// (key "renewal-seasons-left") with the caption "seasons left".
class RenewalSignedRow : public QWidget {
  Q_OBJECT
 public:
  explicit RenewalSignedRow(const RenewalOffer& offer, QWidget* parent = nullptr);
};

}  // namespace qor
