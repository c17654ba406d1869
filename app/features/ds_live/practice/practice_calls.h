#pragma once

#include "app/features/ds_live/models/live_roster.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/base/clock.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace qor {

class PracticeCalls;

// The race-call requests of a practice race, answered on this computer.
class PracticeCallApi : public RaceCallApi {
 public:
  explicit PracticeCallApi(PracticeCalls& owner) : owner_(owner) {}

  QCoro::Task<std::optional<RaceCallContext>> context(RaceDayKind kind, QString raceId) override;
  // The viewer's call, acknowledged in turn by the demo riders it names.
  QCoro::Task<RaceCallResult> send(RaceDayKind kind, QString raceId, QString call, QJsonObject target) override;
  QCoro::Task<RaceCallResult> answer(QString callId, RaceCallAnswer answer) override;

 private:
  PracticeCalls& owner_;
};

// The call feed of a practice race: what the practice pushes, handed on at once.
class PracticeCallFeed : public RaceCallFeed {
 public:
  void join(EventCallback onEvent, StatusCallback onStatus, QDateTime since, QString topic) override;
  QCoro::Task<> leave() override;
  void push(const QString& event, const QJsonObject& payload);

 private:
  EventCallback onEvent_;
};

// The race-call backend of the practice race: the scripted directeur
// sportif "Lars Brenner" and the demo riders, who answer every call meant
// for them with "roger", the first after 1.2 s and each next one 0.4 s
// later, on the app's clock. The race-call controller runs over `api()`
// and `feed()` exactly as over the backend's.
class PracticeCalls {
 public:
  static constexpr Millis kAckDelay{1200};
  static constexpr Millis kAckStep{400};

  // `now`: the practice race's clock, which stamps every call and answer;
  // `meRk`: the viewer's rider in a rider's practice, none for the
  // directeur sportif's.
  PracticeCalls(std::function<QDateTime()> now, LiveRoster roster, std::optional<QString> meRk = std::nullopt);
  ~PracticeCalls();
  PracticeCalls(const PracticeCalls&) = delete;
  PracticeCalls& operator=(const PracticeCalls&) = delete;

  const LiveRoster& roster() const { return roster_; }
  const std::optional<QString>& meRk() const { return meRk_; }
  static QString dsName();

  RaceCallApi& api() { return api_; }
  // A feed for the race-call controller to own; every one hears the practice's pushes.
  std::unique_ptr<RaceCallFeed> feed();

  RaceCallContext context() const;
  QList<RaceCallRider> targets() const;
  // The scripted directeur sportif calls `call` to the rider `rk`, or to everybody without one.
  void dsSends(const QString& call, const std::optional<QString>& rk);
  // Acknowledgements still to come.
  int pendingAcks() const { return int(timers_.size()); }
  // Cancels every acknowledgement still to come.
  void dispose();

 private:
  friend class PracticeCallApi;

  QJsonObject payload(const QString& call, const QJsonObject& target, bool fromViewer);
  QList<LiveRosterRider> answerers(const QJsonObject& target) const;
  void scheduleAcks(const QString& callId, const QJsonObject& target);
  QJsonObject ownAck(const QString& callId, RaceCallAnswer answer) const;
  QString at() const;

  std::function<QDateTime()> now_;
  LiveRoster roster_;
  std::optional<QString> meRk_;
  qint64 seq_ = 0;
  struct PendingAck {
    int id = 0;
    TimerHandle timer;
  };
  std::list<PendingAck> timers_;
  int nextTimerId_ = 0;
  PracticeCallApi api_{*this};
  std::shared_ptr<PracticeCallFeed> feed_ = std::make_shared<PracticeCallFeed>();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qor
