#pragma once

#include "lib/base/load_ticket.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The signed-in user's club balance from the cached home summary
// ("league-credits-balance"): "Club balance" with the amount in league
// credits, and below it "LC are game credits, not money" (also its tooltip).
// Read when made and again whenever the league cache reports a change; only
// the newest read applies. It takes no space while the summary has no club,
// and, for a user whose balance has not been read yet, while reads fail;
// once one was read, a failed read keeps it. A change of the signed-in user
// clears it at once, so one user's balance never shows for another.
class LeagueCreditsBalance : public QWidget {
  Q_OBJECT
 public:
  // The treasury, none without a club.
  using Read = std::function<QCoro::Task<std::optional<qint64>>()>;

  explicit LeagueCreditsBalance(QWidget* parent = nullptr) : LeagueCreditsBalance(QMargins(), parent) {}
  explicit LeagueCreditsBalance(QMargins insets, QWidget* parent = nullptr);

  const std::optional<qint64>& balance() const { return balance_; }
  // How many times the block was built anew (tests: a change that leaves the
  // balance as it was builds nothing).
  int rebuilds() const { return rebuilds_; }

  // Tests: where the treasury comes from (the league cache by default).
  static void setReadForTesting(Read read);

 Q_SIGNALS:
  // A read ended and was applied (or dropped as stale).
  void readSettled();

 protected:
  bool event(QEvent* event) override;

 private:
  void refresh();
  void userChanged();
  void showBalance(std::optional<qint64> balance);
  static QCoro::Task<> load(QPointer<LeagueCreditsBalance> view, LoadTicket ticket);

  QMargins insets_;
  std::optional<qint64> balance_;
  std::optional<QString> user_;
  bool readForUser_ = false;  // a read for this user succeeded
  int rebuilds_ = 0;
  LoadTickets tickets_;
  QPointer<QWidget> body_;
};

}  // namespace qor
