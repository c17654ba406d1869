#pragma once

#include "app/core/economy/rider_stub.h"
#include "lib/base/clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qor {

// The wizard's free-agent search: each query waits 250 ms for the next
// keystroke, then asks the economy service for at most 30 free agents
// (an empty query lists the best by ZRS). Searches may overlap; only the
// newest query's answer is applied and only it ends `searching`, so a slow
// answer for an older query never replaces a newer list. A failed newest
// search gives an empty list. Destroying the search cancels the pending
// timer and drops every answer still on its way.
class CreateTeamFounderSearch : public QObject {
  Q_OBJECT
 public:
  static constexpr int kLimit = 30;
  static constexpr std::chrono::milliseconds kDebounce{250};

  explicit CreateTeamFounderSearch(QObject* parent = nullptr);
  ~CreateTeamFounderSearch() override;

  // Starts the debounce anew for `query`.
  void search(const QString& query);
  bool searching() const { return searching_; }
  bool pending() const { return timer_.isActive(); }
  const QList<RiderStub>& results() const { return results_; }

 Q_SIGNALS:
  void changed();

 private:
  void fire(QString query);
  static QCoro::Task<> run(std::shared_ptr<bool> alive, CreateTeamFounderSearch* self, QString query,
                           quint64 generation);

  TimerHandle timer_;
  QList<RiderStub> results_;
  bool searching_ = false;
  quint64 generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qor
