#pragma once

#include "app/features/renewals/models/renewal_offer.h"
#include "lib/base/clock.h"

#include <QWidget>

#include <functional>

namespace qor {

// A newly arrived pending offer plays "renewal_offered" once per offer
// around its card; any other offer shows the card alone.
QWidget* renewalArrival(const RenewalOffer& offer, QWidget* card);

// The signed offer's card inside the "renewal_signed" moment. 2500 ms after
// it is first shown, or at a tap, it calls `done` once; the wait ends with it.
class RenewalSignedCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kShownFor{2500};

  RenewalSignedCard(const RenewalOffer& offer, std::function<void()> done, QWidget* card, QWidget* parent = nullptr);

  void finish();
  bool isDone() const { return done_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onDone_;
  bool done_ = false;
  TimerHandle timer_;
};

}  // namespace qor
