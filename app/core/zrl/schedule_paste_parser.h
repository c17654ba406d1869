#pragma once

#include "app/core/calendar/zwift_route.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace qor {

// One race read from one pasted line.
struct ParsedRace {
  int line = 0;   // 1-based; blank lines count
  int round = 1;  // as written, else the race's running number in the paste
  std::optional<int> raceNumber;
  QDateTime startsAt;  // local
  std::optional<QString> world;  // as the route table writes it
  // As the table writes it when routeKnown, else the first unread part as typed.
  std::optional<QString> route;
  bool routeKnown = false;
  // "ttt", "points", "scratch", "race_of_truth" or "other".
  std::optional<QString> format;

  bool operator==(const ParsedRace&) const = default;
};

// What a pasted schedule reads as: the races in line order and the
// warnings in the order found. The empty result is the state before
// anything is pasted.
struct SchedulePasteResult {
  // One paste plans one squad's season: more races than this are shown
  // and warned about, and the sheet refuses to create them.
  static constexpr int kMaxRaces = 30;

  QList<ParsedRace> races;
  QStringList warnings;

  bool tooMany() const { return races.size() > kMaxRaces; }
  bool isEmpty() const { return races.isEmpty() && warnings.isEmpty(); }
  bool operator==(const SchedulePasteResult&) const = default;
};

// The paste field parses once typing has paused this long, not on every key.
inline constexpr std::chrono::milliseconds kSchedulePasteSettle{200};

// Reads a pasted schedule, one race a line: round and race numbers, a date
// (2026-11-04, 4/11/2026, "Tue 4 Nov"), a time, a format, a world and a
// route, split at tabs, commas, "·", "|", ";" or " - ". Never fails: what
// it cannot read becomes a warning or is dropped. "Now" (for dates without
// a year) is the app clock's, in local time.
SchedulePasteResult parseSchedulePaste(const QString& text);

// The first route of the table whose name equals `text` (compared by
// normRouteText), among the given world's routes when there is one; none
// for a text that normalises to nothing.
std::optional<ZwiftRoute> matchRoute(const QString& text, const std::optional<QString>& world);

// The WTRL registration deadline of a race: the latest `hour`:00 on
// `weekday` (1 Monday ... 7 Sunday) strictly before the start, in local
// time. None for a weekday outside 1-7, an hour outside 0-23 or an invalid
// start.
std::optional<QDateTime> wtrlDeadlineFor(const QDateTime& start, int hour, int weekday);

}  // namespace qor
