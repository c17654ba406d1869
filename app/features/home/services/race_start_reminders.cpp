/*
 * Turns a stage's start into a one-shot timer an hour ahead of it, then asks whether the rider
 * races and hands a note to the sink. When its timer runs, a stage moves from the pending map to
 * the fired set, and schedule() consults both before it arms another. The generation number ties
 * waiting coroutines to the user they were started for.
 */
#include "app/features/home/services/race_start_reminders.h"

#include "app/core/lineups/stage_lineup_api.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"

#include <QStringList>

#include <chrono>

namespace qor {

namespace {

constexpr qint64 kHourSecs = 3600;
constexpr qint64 kAheadSecs = 24 * kHourSecs;

}  // namespace

QCoro::Task<std::optional<bool>> askStageRacing(QString stageId) {
  const std::optional<MyStageStatus> status = co_await SupabaseStageLineupApi::myStatus(std::move(stageId));
  if (!status) co_return std::nullopt;
  co_return status->racing;
}

QString startsInLabel(const QDateTime& start, const QDateTime& now) {
  // With 90 s left this is 1; with 59 s left, or after the start, it is below 1 and reads "starts
  // now".
  const qint64 minutes = now.msecsTo(start) / 60000;  // cut toward zero
  if (minutes < 1) return QStringLiteral("starts now");
  if (minutes < 60) return QStringLiteral("starts in ") + QString::number(minutes) + QStringLiteral(" min");
  return QStringLiteral("starts in 1 h");
}

bool inReminderWindow(const std::optional<QDateTime>& start, const QDateTime& now) {
  if (!start) return false;
  return now < *start && now >= start->addSecs(-kHourSecs);
}

QString raceDayRoute(const QString& stageId) {
  return QStringLiteral("/race-day/stage/") + routing::RouteLocation::encodePathSegment(stageId);
}

RaceStartReminders& RaceStartReminders::instance() {
  static RaceStartReminders reminders;
  return reminders;
}

std::optional<QDateTime> RaceStartReminders::dueAt(const QString& stageId) const {
  auto it = pending_.find(stageId);
  if (it == pending_.end()) return std::nullopt;
  return it->second.raceDate.addSecs(-kHourSecs);
}

void RaceStartReminders::schedule(const BoardStage& stage) {
  if (!stage.raceDate || fired_.contains(stage.stageId)) return;
  // A postponed (or advanced) stage moves its pending reminder.
  if (auto it = pending_.find(stage.stageId); it != pending_.end()) {
    if (it->second.raceDate == *stage.raceDate) return;
    pending_.erase(it);
  }
  const QDateTime now = clock().nowDateTime();
  const qint64 ahead = now.secsTo(*stage.raceDate);
  // The start is compared directly because secsTo() drops milliseconds: 0.4 s ahead gives 0. A
  // stage postponed past 24 hours has lost its old timer above and gets a new one only from a
  // later call.
  if (!(now < *stage.raceDate) || ahead > kAheadSecs) return;
  // Three hours ahead waits two hours; 40 minutes ahead would be negative, so 0 fires at once.
  const qint64 delayMs = std::max<qint64>(0, now.msecsTo(stage.raceDate->addSecs(-kHourSecs)));
  const quint64 generation = generation_;
  Pending entry;
  entry.raceDate = *stage.raceDate;
  entry.generation = generation;
  entry.timer = clock().singleShot(std::chrono::milliseconds(delayMs), [this, stage, generation] {
    startDetached(fire(stage, generation));
  });
  pending_.insert_or_assign(stage.stageId, std::move(entry));
}

void RaceStartReminders::reset() {
  ++generation_;
  pending_.clear();  // the handles cancel their timers
  fired_.clear();
}

QCoro::Task<> RaceStartReminders::fire(BoardStage stage, quint64 generation) {
  pending_.erase(stage.stageId);  // the clock has let go of the callback it runs
  if (fired_.contains(stage.stageId)) co_return;
  // Marked before the await, so a schedule() during the check cannot arm the stage again. It stays
  // marked when the check fails or the rider does not race.
  fired_.insert(stage.stageId);
  std::optional<bool> racing;
  try {
    racing = co_await racing_(stage.stageId);
  } catch (...) {
    co_return;
  }
  // A reset() during the await has raised generation_, so the answer is dropped. No answer counts
  // as not racing.
  if (generation != generation_ || racing != true || !sink_) co_return;
  const QDateTime now = clock().nowDateTime();
  QStringList body;
  if (stage.name) body << *stage.name;
  if (stage.world) body << *stage.world;
  RaceReminderNote note{QStringLiteral("race-reminder:") + stage.stageId,
                        stage.label() + QLatin1Char(' ') + startsInLabel(*stage.raceDate, now),
                        body.join(QStringLiteral(" · ")), raceDayRoute(stage.stageId)};
  co_await sink_(std::move(note));
}

}  // namespace qor
