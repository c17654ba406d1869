#pragma once

#include "app/core/economy/race.h"
#include "app/core/economy/race_result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// Where a weekday race stands. The race builder lists them in this order.
enum class WeekdayRaceStatus { open, started, resultsIn, settled, cancelled };

// The viewer's way into a weekday race (chosen by the race page).
enum class WeekdayEntryRole { signedOut, owner, managerEnters, selfFree, freeAgent };

// One weekday open event: the races of one event group, one per Zwift
// category, lowest category first. Never empty.
struct WeekdayEvent {
  QString eventGroup;
  QList<Race> races;

  const Race& first() const { return races.front(); }
  QString name() const;
  QDateTime scheduledAt() const { return first().scheduledAt; }
  QList<Race> liveRaces() const;
  // The live races' categories, "?" for one without.
  QStringList categories() const;
  // Every race's pool, cancelled ones included.
  qint64 pool() const;
  qint64 fee() const { return first().entryFee; }
};

// The weekday open races with an event group, grouped by it, soonest event
// first (ties by event group).
QList<WeekdayEvent> groupWeekdayEvents(const QList<Race>& races);

// The name without its last " — Cat " suffix.
QString baseEventName(const QString& name);

// The league's split of a pool over the first `finishers` places (at most
// 20), place 1 first; truncated, so a few credits stay unassigned.
QList<qint64> scaledPayouts(qint64 pool, qint64 finishers);

// Where a result's payout went; `reference` is the settlement time.
QString payoutRecipientLabel(const RaceResult& result, const std::optional<QDateTime>& reference);

QString selfEntryLabel(WeekdayEntryRole role, qint64 fee);

WeekdayRaceStatus weekdayRaceStatus(const Race& race, const QDateTime& now);

}  // namespace qor
