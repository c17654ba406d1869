#pragma once

#include "app/features/home/models/home_board_model.h"
#include "lib/base/clock.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>

namespace qor {

// A local reminder handed to the push service.
struct RaceReminderNote {
  QString id;
  QString title;
  QString body;
  QString route;
};

// Whether the signed-in rider races a stage ("fn_stage_my_status"): nothing
// when the stage gives no status.
using RacingCheck = std::function<QCoro::Task<std::optional<bool>>(QString stageId)>;
QCoro::Task<std::optional<bool>> askStageRacing(QString stageId);

// "starts now", "starts in 12 min", "starts in 1 h".
QString startsInLabel(const QDateTime& start, const QDateTime& now);
// From one hour before the start until the start.
bool inReminderWindow(const std::optional<QDateTime>& start, const QDateTime& now);
// "/race-day/stage/<id>".
QString raceDayRoute(const QString& stageId);

// One reminder per stage of the team's next race, an hour before its start,
// for the rider who races it. The board card hands it each loaded next stage.
// Timers and the fired set belong to the signed-in user: reset() (sign-out)
// cancels and forgets them.
class RaceStartReminders {
 public:
  using Sink = std::function<QCoro::Task<>(RaceReminderNote)>;

  static RaceStartReminders& instance();

  void schedule(const BoardStage& stage);
  void reset();

  void setSink(Sink sink) { sink_ = std::move(sink); }
  void setRacingCheck(RacingCheck check) { racing_ = std::move(check); }

  bool hasTimer(const QString& stageId) const { return pending_.count(stageId) > 0; }
  bool fired(const QString& stageId) const { return fired_.contains(stageId); }
  // When a pending stage's reminder is due.
  std::optional<QDateTime> dueAt(const QString& stageId) const;

 private:
  struct Pending {
    TimerHandle timer;
    QDateTime raceDate;
    quint64 generation = 0;
  };
  QCoro::Task<> fire(BoardStage stage, quint64 generation);

  std::map<QString, Pending> pending_;  // TimerHandle moves, never copies
  QSet<QString> fired_;
  quint64 generation_ = 0;  // a reset drops the answers of reminders that were firing
  Sink sink_;
  RacingCheck racing_ = askStageRacing;
};

}  // namespace qor
