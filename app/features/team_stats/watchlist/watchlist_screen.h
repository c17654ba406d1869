#pragma once

#include "app/core/team/watchlist_service.h"
#include "app/core/widgets/qor_screen.h"
#include "app/features/team_stats/views/ta_kit.h"

#include <QList>

#include <functional>

namespace qor {

// One watched rider's card ("watch-row-<rider id>"): the name with the
// "Unwatch" button, his chips (specialty, form, estimate, transfer status,
// contract, value) and the staff's note. A tap opens the rider where a page
// for him is built.
class WatchEntryCard : public TaCard {
  Q_OBJECT
 public:
  WatchEntryCard(const WatchEntry& entry, std::function<void()> onUnwatch, QWidget* parent = nullptr);

  const WatchEntry& entry() const { return entry_; }
  // Where a tap leads; empty while that page is not built.
  const QString& route() const { return route_; }
  void open();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  WatchEntry entry_;
  QString route_;
};

// "/my-team/watchlist/:teamId": the team's watched riders with their form,
// contract and transfer status, newest load only (the screen base's rule).
// A refusal names who may keep the watchlist; an empty list points to
// Scouting and the Peloton. "Unwatch" takes a rider off once the backend has
// answered, with no confirmation and no busy state. Every load (Refresh
// too) shows the loading view, and a failed one the error in place of the
// list.
class WatchlistScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit WatchlistScreen(QString teamId, QWidget* parent = nullptr);

  const QString& teamId() const { return teamId_; }
  const QList<WatchEntry>& entries() const { return entries_; }
  void unwatch(const QString& riderId);

 Q_SIGNALS:
  void unwatchSettled(const QString& riderId);

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  static QCoro::Task<> refreshList(QPointer<WatchlistScreen> self);
  static QCoro::Task<> runUnwatch(QPointer<WatchlistScreen> self, QString teamId, QString riderId);
  QWidget* emptyView();
  void leave();
  void go(const QString& location, bool push);

  QString teamId_;
  QList<WatchEntry> entries_;
};

}  // namespace qor
