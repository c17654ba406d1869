/*
 * Holds the rules of weekday open races as plain functions over race data, with no stored state
 * and no requests. Grouping gathers the races of one event group into an event and sorts them, and
 * the event then takes its name, start and fee from its first race, so that sort decides which
 * race speaks for it. The other functions split a prize pool, word labels and derive a race's
 * status from its timestamps.
 */
#include "app/features/open_races/models/weekday_event.h"

#include "app/core/utils/formatters.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace qor {

namespace {

// Hundredths of a percent per place; the twenty sum to 10,000.
constexpr std::array<qint64, 20> kPayoutScale{2500, 1800, 1300, 900, 700, 400, 400, 400, 400, 400,
                                              80,   80,   80,   80,  80,  80,  80,  80,  80,  80};

}  // namespace

QString WeekdayEvent::name() const {
  return baseEventName(first().name);
}

QList<Race> WeekdayEvent::liveRaces() const {
  QList<Race> live;
  for (const Race& race : races)
    if (!race.cancelledAt) live.append(race);
  return live;
}

QStringList WeekdayEvent::categories() const {
  QStringList out;
  for (const Race& race : liveRaces()) out.append(race.zpCategory.value_or(QStringLiteral("?")));
  return out;
}

qint64 WeekdayEvent::pool() const {
  qint64 sum = 0;
  for (const Race& race : races) sum += race.prizePool;
  return sum;
}

QList<WeekdayEvent> groupWeekdayEvents(const QList<Race>& races) {
  QList<WeekdayEvent> events;
  // Maps an event group to its index in events. An index stays right when the list grows and moves
  // its elements, which a pointer would not; it is no longer valid once the events are sorted
  // below.
  QHash<QString, qsizetype> bucketOf;
  for (const Race& race : races) {
    if (race.tier != u"weekday_open" || !race.eventGroup) continue;
    const auto found = bucketOf.constFind(*race.eventGroup);
    if (found == bucketOf.cend()) {
      bucketOf.insert(*race.eventGroup, events.size());
      events.append(WeekdayEvent{*race.eventGroup, {race}});
    } else {
      events[*found].races.append(race);
    }
  }
  // The races are sorted before the events because scheduledAt() reads the first race, and this
  // sort can change which one that is. A race without a category compares as an empty string and
  // goes first.
  for (WeekdayEvent& event : events)
    std::stable_sort(event.races.begin(), event.races.end(), [](const Race& a, const Race& b) {
      return a.zpCategory.value_or(QString()) < b.zpCategory.value_or(QString());
    });
  std::stable_sort(events.begin(), events.end(), [](const WeekdayEvent& a, const WeekdayEvent& b) {
    if (a.scheduledAt() != b.scheduledAt()) return a.scheduledAt() < b.scheduledAt();
    return a.eventGroup < b.eventGroup;
  });
  return events;
}

QString baseEventName(const QString& name) {
  static const QString marker = QStringLiteral(" \u2014 Cat ");
  // Searches from the end, so "Hill — Cat 1 — Cat B" loses only " — Cat B". A name without the
  // marker comes back whole.
  const qsizetype at = name.lastIndexOf(marker);
  return at < 0 ? name : name.left(at);
}

// Shares the whole pool among the places that were filled, by dividing by the sum of their weights
// instead of 10,000. With a pool of 1000 and 3 finishers the sum is 5600 and the shares are 446,
// 321 and 232, which leaves 1 credit over. An empty or negative pool gives a zero for each place.
QList<qint64> scaledPayouts(qint64 pool, qint64 finishers) {
  const qint64 n = std::clamp<qint64>(finishers, 0, 20);
  QList<qint64> out;
  out.reserve(n);
  if (pool <= 0 || n == 0) {
    out.fill(0, n);
    return out;
  }
  qint64 sum = 0;
  for (qint64 i = 0; i < n; ++i) sum += kPayoutScale[i];
  for (qint64 i = 0; i < n; ++i) {
    // weight × pool can pass 64 bits for a pool near its maximum: split the
    // pool by the sum first and carry the remainder, which stays small.
    // floor(w·p / s) = w·(p / s) + floor(w·(p % s) / s), with w·(p % s) < 2500·10000.
    const qint64 w = kPayoutScale[i];
    out.append(w * (pool / sum) + (w * (pool % sum)) / sum);
  }
  return out;
}

QString payoutRecipientLabel(const RaceResult& result, const std::optional<QDateTime>& reference) {
  if (!result.teamId)
    return result.riderId ? QStringLiteral("\u2192 pouch") : QStringLiteral("burned (rider erased)");
  if (!result.teamDissolvedAt) return QStringLiteral("\u2192 club");
  // A club dissolved after the settlement still got its money. One dissolved at that very moment
  // or before it did not, and without a reference time a dissolved club counts as burned.
  if (reference && *result.teamDissolvedAt > *reference) return QStringLiteral("\u2192 club");
  return QStringLiteral("burned (team dissolved)");
}

QString selfEntryLabel(WeekdayEntryRole role, qint64 fee) {
  if (role != WeekdayEntryRole::freeAgent) return QStringLiteral("Enter");
  if (fee < 1) return QStringLiteral("Enter \u00b7 free");
  return QStringLiteral("Enter \u00b7 ") + formatCredits(double(fee)) + QStringLiteral(" from your pouch");
}

// The first match wins, so the order matters: a cancelled race stays cancelled whatever else is
// recorded, and one with both results and a settlement reads as settled. A race scheduled for
// exactly now has started.
WeekdayRaceStatus weekdayRaceStatus(const Race& race, const QDateTime& now) {
  if (race.cancelledAt) return WeekdayRaceStatus::cancelled;
  if (race.prizePoolSettledAt) return WeekdayRaceStatus::settled;
  if (race.resultsRecordedAt) return WeekdayRaceStatus::resultsIn;
  if (race.scheduledAt > now) return WeekdayRaceStatus::open;
  return WeekdayRaceStatus::started;
}

}  // namespace qor
