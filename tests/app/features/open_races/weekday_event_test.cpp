/*
 * Checks the plain functions behind the weekday race pages: grouping races into events, cutting
 * event names, splitting a prize pool, and choosing labels and a race status. There is no backend
 * and no clock; instants are passed in as arguments, which lets the tests stand exactly on a
 * boundary. Small helpers build races with fixed defaults, and most checks run over tables of
 * input and expected result. The tests share no mutable state and can run in any order.
 */
#include "app/features/open_races/models/weekday_event.h"

#include <gtest/gtest.h>

#include <limits>

namespace qor {
namespace {

// The minute must lie in 0 to 59, or QTime is invalid.
QDateTime at(int minute) {
  return QDateTime(QDate(2026, 12, 19), QTime(19, minute), Qt::UTC);
}

// The name gets the " — Cat X" ending that the event name is later cut from, with "?" for a
// missing category. Each race brings a pool of 100, which the pool check relies on.
Race race(QString id, QString tier, std::optional<QString> group, std::optional<QString> cat, int minute = 0) {
  Race r;
  r.id = id;
  r.name = QStringLiteral("Tuesday Tempo \u2014 Cat ") + cat.value_or(QStringLiteral("?"));
  r.tier = tier;
  r.eventGroup = group;
  r.zpCategory = cat;
  r.scheduledAt = at(minute);
  r.prizePool = 100;
  return r;
}

QStringList ids(const WeekdayEvent& e) {
  QStringList out;
  for (const Race& r : e.races) out << r.id;
  return out;
}

// Seven races give three events: "league" drops out by its tier and "loose" for want of a group.
// Groups a and b both start at 19:00 and so follow their group name; z starts at 19:30 and comes
// last.
TEST(WeekdayEvents, GroupsOnlyWeekdayRacesWithAGroupSortedByCategoryThenStart) {
  const QString w = QStringLiteral("weekday_open");
  const QList<Race> input{race("b-C", w, "b", "C"),
                          race("league", "league", "a", "A"),
                          race("loose", w, std::nullopt, "A"),
                          race("b-A", w, "b", "A"),
                          race("a-none", w, "a", std::nullopt),
                          race("a-B", w, "a", "B"),
                          race("late", w, "z", "A", 30)};
  const QList<WeekdayEvent> events = groupWeekdayEvents(input);
  ASSERT_EQ(events.size(), 3);
  // Same start: by event group; the uncategorised race sorts first.
  EXPECT_EQ(events[0].eventGroup, "a");
  EXPECT_EQ(ids(events[0]), (QStringList{"a-none", "a-B"}));
  EXPECT_EQ(events[0].categories(), (QStringList{"?", "B"}));
  EXPECT_EQ(ids(events[1]), (QStringList{"b-A", "b-C"}));
  EXPECT_EQ(events[2].eventGroup, "z");
  EXPECT_EQ(events[1].name(), "Tuesday Tempo");
  // This race has a group, so it is the tier that excludes it.
  EXPECT_TRUE(groupWeekdayEvents({race("l", "league", "g", "A")}).isEmpty());
}

TEST(WeekdayEvents, AllCancelledEventKeepsItsPoolButNoLiveRaces) {
  Race a = race("a", "weekday_open", "g", "A");
  Race b = race("b", "weekday_open", "g", "B");
  a.cancelledAt = b.cancelledAt = at(1);
  const QList<WeekdayEvent> events = groupWeekdayEvents({a, b});
  ASSERT_EQ(events.size(), 1);
  EXPECT_TRUE(events[0].liveRaces().isEmpty());
  EXPECT_TRUE(events[0].categories().isEmpty());
  // Two cancelled races of 100 each still count towards the pool.
  EXPECT_EQ(events[0].pool(), 200);
}

// The name is cut at the last em dash ending, so a doubled ending loses one part. A plain hyphen
// is not a separator.
TEST(WeekdayEvents, BaseEventName) {
  const struct {
    QString name, base;
  } cases[] = {
      {"Tempo \u2014 Cat A", "Tempo"},
      {"Tempo \u2014 Cat A \u2014 Cat B", "Tempo \u2014 Cat A"},
      {"Tempo - Cat A", "Tempo - Cat A"},
      {"Tempo", "Tempo"},
  };
  for (const auto& c : cases) EXPECT_EQ(baseEventName(c.name), c.base) << c.name.toStdString();
}

// Shares are scaled to the weights of the places taken and rounded down. For 1000 and three
// finishers the weights 2500, 1800 and 1300 add up to 5600, so first place gets 1000 × 2500 / 5600
// = 446. The payouts then total 999: the remainder is not handed out.
TEST(WeekdayEvents, ScaledPayouts) {
  const struct {
    qint64 pool, finishers;
    QList<qint64> payouts;
  } cases[] = {
      {1000, 3, {446, 321, 232}},
      {1000, 1, {1000}},
      {999, 2, {580, 418}},
      {0, 5, {0, 0, 0, 0, 0}},
      {500, 0, {}},
      {500, -3, {}},
      {-10, 2, {0, 0}},
      {10000, 20, {2500, 1800, 1300, 900, 700, 400, 400, 400, 400, 400, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80}},
  };
  for (const auto& c : cases) EXPECT_EQ(scaledPayouts(c.pool, c.finishers), c.payouts) << c.pool << "/" << c.finishers;
  // Places after the twentieth get no item in the list.
  EXPECT_EQ(scaledPayouts(10000, 25).size(), 20);
}

TEST(WeekdayEvents, ScaledPayoutsOfAHugePoolDoNotOverflow) {
  // weight × pool would pass 64 bits here.
  const qint64 pool = std::numeric_limits<qint64>::max();
  const QList<qint64> one = scaledPayouts(pool, 1);
  EXPECT_EQ(one, (QList<qint64>{pool}));
  const QList<qint64> three = scaledPayouts(pool, 3);
  ASSERT_EQ(three.size(), 3);
  // Exact floor(w·p / 5600), worked out in 128 bits.
  for (int i = 0; i < 3; ++i) {
    const qint64 w = QList<qint64>{2500, 1800, 1300}[i];
    // The weight is widened before the multiplication; widening the product would come too late.
    // The quotient fits 64 bits again because each weight is below 5600.
    EXPECT_EQ(three[i], qint64((__int128(w) * pool) / 5600));
  }
}

// A team dissolved at or before the reference instant burns the payout, and one dissolved a second
// later still receives it. Without a reference, any dissolution burns it.
TEST(WeekdayEvents, PayoutRecipient) {
  const QDateTime settled = at(0);
  RaceResult pouch;
  pouch.riderId = QStringLiteral("r");
  RaceResult erased;
  RaceResult club;
  club.teamId = QStringLiteral("t");
  RaceResult dissolvedAt = club;
  dissolvedAt.teamDissolvedAt = settled;
  RaceResult dissolvedAfter = club;
  dissolvedAfter.teamDissolvedAt = settled.addSecs(1);
  const struct {
    RaceResult result;
    std::optional<QDateTime> reference;
    QString label;
  } cases[] = {
      {pouch, settled, "\u2192 pouch"},
      {erased, settled, "burned (rider erased)"},
      {club, std::nullopt, "\u2192 club"},
      {dissolvedAt, settled, "burned (team dissolved)"},
      {dissolvedAfter, settled, "\u2192 club"},
      {dissolvedAfter, std::nullopt, "burned (team dissolved)"},
  };
  for (const auto& c : cases) EXPECT_EQ(payoutRecipientLabel(c.result, c.reference), c.label);
}

// The fee matters for a free agent alone: the other two roles get the bare label, even with a fee
// of 50.
TEST(WeekdayEvents, SelfEntryLabel) {
  EXPECT_EQ(selfEntryLabel(WeekdayEntryRole::freeAgent, 0), "Enter \u00b7 free");
  EXPECT_EQ(selfEntryLabel(WeekdayEntryRole::freeAgent, 1500), "Enter \u00b7 1,500 LC from your pouch");
  EXPECT_EQ(selfEntryLabel(WeekdayEntryRole::selfFree, 50), "Enter");
  EXPECT_EQ(selfEntryLabel(WeekdayEntryRole::owner, 0), "Enter");
}

// Each race is copied from one with more basic marks, so several states apply at once and the
// order of the checks decides. The cancelled race has results and is seen a minute before its
// start, yet reads as cancelled. The start instant itself counts as started.
TEST(WeekdayEvents, RaceStatusFirstMatchWins) {
  Race base = race("r", "weekday_open", "g", "A");
  const QDateTime start = base.scheduledAt;
  Race results = base;
  results.resultsRecordedAt = start;
  Race settled = results;
  settled.prizePoolSettledAt = start;
  Race cancelled = results;
  cancelled.cancelledAt = start;
  const struct {
    Race race;
    QDateTime now;
    WeekdayRaceStatus status;
  } cases[] = {
      {base, start.addSecs(-1), WeekdayRaceStatus::open},
      {base, start, WeekdayRaceStatus::started},
      {results, start, WeekdayRaceStatus::resultsIn},
      {settled, start, WeekdayRaceStatus::settled},
      {cancelled, start.addSecs(-60), WeekdayRaceStatus::cancelled},
  };
  for (const auto& c : cases) EXPECT_EQ(weekdayRaceStatus(c.race, c.now), c.status);
}

}  // namespace
}  // namespace qor
