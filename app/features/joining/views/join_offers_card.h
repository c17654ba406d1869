#pragma once

#include "app/features/joining/models/join_records.h"
#include "app/features/joining/views/join_box.h"

#include <QList>

#include <functional>

namespace qor {

// The rider's open transfer offers, answered in the transfers area.
// View key "join-offers"; one line per offer ("join-offer-" + id); the
// button "join-open-offers".
class JoinOffersCard : public JoinBox {
  Q_OBJECT
 public:
  JoinOffersCard(const QList<JoinOffer>& offers, std::function<void()> onOpen, QWidget* parent = nullptr);

  // "A team wants you", or the count and " teams want you".
  static QString heading(int offers);
  static QString line(const JoinOffer& offer);
};

// The application still waiting for the team, with "Withdraw".
// View keys "my-application" and "withdraw-application".
class JoinApplicationCard : public JoinBox {
  Q_OBJECT
 public:
  JoinApplicationCard(const MyApplication& application, std::function<void()> onWithdraw, QWidget* parent = nullptr);
};

}  // namespace qor
