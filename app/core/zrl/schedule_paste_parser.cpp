/*
 * Turns pasted schedule text into races and works out registration deadlines. parseSchedulePaste
 * cuts each line into parts and offers them to a chain of readers for round and race, date, time,
 * format and world; what none of them takes is tried as a route once the whole line is read. The
 * patterns for numbers and dates must match a whole part, so a part is not half understood. Values
 * out of range are carried into a real date by carried, and sameFields then tells whether a
 * warning is due. A line without a date gives no race.
 */
#include "app/core/zrl/schedule_paste_parser.h"

#include "app/core/calendar/zwift_route_catalogue.h"
#include "app/core/utils/league_time.h"
#include "lib/base/clock.h"

#include <QRegularExpression>

#include <array>

namespace qor {

namespace {

// The pattern must cover the whole part: "Round 3 final" does not match roundRe and stays free for
// the readers after it.
QRegularExpression whole(const QString& pattern, bool ignoreCase = false) {
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                            ignoreCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
}

const QRegularExpression& roundRaceRe() {
  static const QRegularExpression re = whole(QStringLiteral(R"((?:round|r)\s*(\d{1,2})\s+race\s*(\d{1,2}))"), true);
  return re;
}

const QRegularExpression& roundRe() {
  static const QRegularExpression re =
      whole(QStringLiteral(R"((?:round|rnd|r)\s*(\d{1,2})(?:[.\-/\x{00B7}]\s*(\d{1,2}))?)"), true);
  return re;
}

const QRegularExpression& raceRe() {
  static const QRegularExpression re = whole(QStringLiteral(R"(race\s*(\d{1,2}))"), true);
  return re;
}

const QRegularExpression& isoRe() {
  static const QRegularExpression re = whole(QStringLiteral(R"((\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2})[:.](\d{2}))?)"));
  return re;
}

// Day comes first: 4/11/2026 is 4 November. The four-digit year is required, so "4.11" falls
// through to timeRe and is read as 04:11.
const QRegularExpression& dmyRe() {
  static const QRegularExpression re =
      whole(QStringLiteral(R"((\d{1,2})[/.](\d{1,2})[/.](\d{4})(?:\s+(\d{1,2})[:.](\d{2}))?)"));
  return re;
}

// The weekday is matched but not captured, so it is not checked against the date. The year needs
// four digits in a row, which is why the 19 in "4 Nov 19:00" lands in the hour group and not in
// the year.
const QRegularExpression& textDateRe() {
  static const QRegularExpression re = whole(
      QStringLiteral(R"((?:(?:mon|tue|wed|thu|fri|sat|sun)[a-z]*\.?,?\s+)?(\d{1,2})(?:st|nd|rd|th)?\.?\s+([a-z]{3,9})\.?)"
                     R"((?:,?\s+(\d{4}))?(?:\s+(\d{1,2})[:.](\d{2}))?)"),
      true);
  return re;
}

const QRegularExpression& timeRe() {
  static const QRegularExpression re = whole(QStringLiteral(R"((\d{1,2})[:.](\d{2}))"));
  return re;
}

// The table's worlds, each under its normalised name, in table order.
const QList<std::pair<QString, QString>>& worlds() {
  static const QList<std::pair<QString, QString>> list = [] {
    QList<std::pair<QString, QString>> out;
    for (const ZwiftRoute& r : kZwiftRoutes()) {
      const QString key = normRouteText(r.world);
      bool seen = false;
      for (const auto& w : out) seen = seen || w.first == key;
      if (!seen) out.append({key, r.world});
    }
    return out;
  }();
  return list;
}

std::optional<QString> worldNamed(const QString& part) {
  const QString key = normRouteText(part);
  if (key.isEmpty()) return std::nullopt;
  for (const auto& w : worlds())
    if (w.first == key) return w.second;
  return std::nullopt;
}

// The fields of a date as written, before the calendar has looked at them.
struct DateFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

// C++ division rounds toward zero, but carried needs it rounded down: year 0 with month 0 gives -1
// months, which must become year -1, month 12, and not year 0.
int floorDiv(int a, int b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The local moment of the fields, carrying out-of-range values into the
// next unit as a normalising calendar does (31/02 is 3 March, month 13 is
// January of the next year, 25:00 is 01:00 the next day). None when the
// result lies outside the years the calendar holds (from year 1 on).
std::optional<QDateTime> carried(const DateFields& f) {
  // Counting months from zero means month 13 needs no special case: 2026 and 13 give 24324, which
  // is 2027 with remainder 0, so January. Month 0 becomes December of the year before.
  const int months = f.year * 12 + f.month - 1;
  const QDate first(floorDiv(months, 12), months - floorDiv(months, 12) * 12 + 1, 1);
  if (!first.isValid()) return std::nullopt;
  const int minutes = f.hour * 60 + f.minute;
  // Starting from the first of the month lets addDays do the carrying: 31/02/2026 is 1 February
  // plus 30 days, 3 March. Whole days in the time are added too: 25:00 is 1500 minutes, which adds
  // one day and leaves 60 minutes, 01:00.
  const QDate date = first.addDays(qint64(f.day) - 1 + minutes / (24 * 60));
  if (!date.isValid() || date.year() < 1) return std::nullopt;
  const int inDay = minutes % (24 * 60);
  const QDateTime at(date, QTime(inDay / 60, inDay % 60));
  if (!at.isValid()) return std::nullopt;
  return at;
}

bool sameFields(const QDateTime& at, const DateFields& f) {
  const QDate d = at.date();
  const QTime t = at.time();
  return d.year() == f.year && d.month() == f.month && d.day() == f.day && t.hour() == f.hour &&
         t.minute() == f.minute;
}

QString readAs(const QDateTime& at, bool withTime) {
  const QDate d = at.date();
  QString text = QStringLiteral("%1 %2 %3 %4")
                     .arg(weekdayAbbreviation(d.dayOfWeek()))
                     .arg(d.day())
                     .arg(monthAbbreviation(d.month()))
                     .arg(d.year());
  if (withTime) text += at.time().toString(QStringLiteral(" HH:mm"));
  return text;
}

// Only the first three letters count, so "Nov", "Sept" and "November" all work. 0 means no month.
int monthOfWord(const QString& word) {
  static const std::array<const char*, 12> names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                    "jul", "aug", "sep", "oct", "nov", "dec"};
  const QString lower = word.toLower();
  for (int i = 0; i < 12; ++i)
    if (lower.startsWith(QLatin1String(names[size_t(i)]))) return i + 1;
  return 0;
}

// at is midnight when no time was written; parseSchedulePaste looks for that before it applies a
// time from a separate part.
struct DateRead {
  QDateTime at;
  bool rolled = false;  // the written day or time is not on the calendar
  bool hasTime = false;
};

int group(const QRegularExpressionMatch& m, int n) {
  return m.captured(n).toInt();
}

std::optional<DateRead> parseDate(const QString& part, const QDateTime& now) {
  DateFields f;
  bool yearGiven = true;
  QRegularExpressionMatch m = isoRe().match(part);
  if (m.hasMatch()) {
    f = {group(m, 1), group(m, 2), group(m, 3)};
  } else if (m = dmyRe().match(part); m.hasMatch()) {
    f = {group(m, 3), group(m, 2), group(m, 1)};
  } else if (m = textDateRe().match(part); m.hasMatch()) {
    const int month = monthOfWord(m.captured(2));
    // Text such as "10 laps" has the shape of a day and month, so an unknown word gives the part
    // back to the caller's other readers and is not an error.
    if (month == 0) return std::nullopt;
    yearGiven = m.hasCaptured(3);
    f = {yearGiven ? group(m, 3) : now.date().year(), month, group(m, 1)};
  } else {
    return std::nullopt;
  }
  // Every pattern ends with the optional hour and minute.
  const bool hasTime = m.hasCaptured(4);
  if (hasTime) {
    f.hour = group(m, 4);
    f.minute = group(m, 5);
  }
  // At noon on 4 November, "4 Nov 19:00" is still to come and keeps this year, while "4 Nov" alone
  // stands for midnight, is already past and moves to next year.
  std::optional<QDateTime> at = carried(f);
  // Without a year: the coming one, compared with the time the part itself gives.
  if (at && !yearGiven && !(*at > now)) {
    ++f.year;
    at = carried(f);
  }
  if (!at) return std::nullopt;
  // f already holds the moved year here, so choosing the next year does not count as rolled.
  return DateRead{*at, !sameFields(*at, f), hasTime};
}

std::optional<QString> formatOf(const QString& part) {
  static const QRegularExpression trailingRace(QStringLiteral(R"(\s+race\z)"));
  QString words = part.toLower();
  // "Points race" becomes "points". "Race of truth" is untouched because the word does not end it.
  words.remove(trailingRace);
  words = words.trimmed();
  static const QList<std::pair<QStringList, QString>> table = {
      {{"ttt", "tt", "team time trial"}, "ttt"},
      {{"points", "point"}, "points"},
      {{"scratch"}, "scratch"},
      {{"race of truth", "race-of-truth", "rot", "r.o.t", "r.o.t."}, "race_of_truth"},
      {{"other"}, "other"},
  };
  for (const auto& [names, key] : table)
    if (names.contains(words)) return key;
  return std::nullopt;
}

// The text goes in last, so a "%1" in a pasted part is left as typed.
QString lineWarning(int line, const QString& what) {
  return QStringLiteral("Line %1: %2").arg(line).arg(what);
}

}  // namespace

std::optional<ZwiftRoute> matchRoute(const QString& text, const std::optional<QString>& world) {
  const QString key = normRouteText(text);
  if (key.isEmpty()) return std::nullopt;
  for (const ZwiftRoute& r : routesOfWorld(world))
    if (normRouteText(r.name) == key) return r;
  return std::nullopt;
}

SchedulePasteResult parseSchedulePaste(const QString& pasted) {
  const QDateTime now = clock().nowDateTime().toLocalTime();
  SchedulePasteResult result;

  const QString& text = pasted;

  static const QRegularExpression lineBreak(QStringLiteral(R"(\r?\n)"));
  // A hyphen splits only with white space on both sides, which keeps 2026-11-04 and "R3-2" in one
  // piece.
  static const QRegularExpression splitter(QStringLiteral(R"(\s*(?:\x{00B7}|\t|,|\||\s-\s|;)\s*)"));
  static const QRegularExpression digit(QStringLiteral(R"(\d)"));
  const QStringList lines = text.isEmpty() ? QStringList() : text.split(lineBreak);
  for (int index = 0; index < lines.size(); ++index) {
    const int lineNo = index + 1;
    const QString line = lines[index].trimmed();
    if (line.isEmpty()) continue;

    std::optional<int> round;
    std::optional<int> race;
    std::optional<DateRead> date;
    std::optional<std::pair<int, int>> time;
    QString timePart;
    std::optional<QString> format;
    std::optional<QString> world;
    QStringList leftovers;
    // The first reader that takes a part ends its turn. For date, time, format and world the first
    // find is kept and a second one ends among the leftovers; a later race number replaces an
    // earlier one.
    for (QString part : line.split(splitter)) {
      part = part.trimmed();
      if (part.isEmpty()) continue;
      if (const auto both = roundRaceRe().match(part); both.hasMatch()) {
        round = group(both, 1);
        race = group(both, 2);
      } else if (const auto roundOnly = roundRe().match(part); roundOnly.hasMatch() && !round) {
        round = group(roundOnly, 1);
        if (roundOnly.hasCaptured(2)) race = group(roundOnly, 2);
      } else if (const auto raceOnly = raceRe().match(part); raceOnly.hasMatch()) {
        race = group(raceOnly, 1);
      } else if (const auto read = date ? std::nullopt : parseDate(part, now)) {
        date = read;
        if (read->rolled)
          result.warnings << lineWarning(
              lineNo, QStringLiteral("%1 is not a calendar date; read as %2").arg(part, readAs(read->at, read->hasTime)));
      } else if (const auto hm = timeRe().match(part); hm.hasMatch() && !time) {
        time = std::pair{group(hm, 1), group(hm, 2)};
        timePart = part;
      } else if (const auto key = format ? std::nullopt : formatOf(part)) {
        format = key;
      } else if (const auto named = worldNamed(part); named && !world) {
        world = named;
      } else {
        leftovers << part;
      }
    }

    ParsedRace parsed;
    parsed.line = lineNo;
    // Routes wait until all parts are read, so a world written after the route still narrows the
    // search. A route found without a world supplies it.
    for (const QString& left : leftovers)
      if (const auto route = matchRoute(left, world)) {
        parsed.route = route->name;
        if (!world) world = route->world;
        parsed.routeKnown = true;
        break;
      }
    if (!parsed.routeKnown && !leftovers.isEmpty()) parsed.route = leftovers.front();

    if (!date) {
      // A line with no digit and nothing read is passed over silently, as a heading like "Date,
      // Time, Route" would be. Any digit makes it worth a warning.
      if (!round && !race && !time && !line.contains(digit)) continue;
      result.warnings << lineWarning(lineNo,
                                     QStringLiteral("no date found (write it like 2026-11-04 19:00 or 4 Nov 19:00)"));
      continue;
    }

    QDateTime start = date->at;
    // A separate time fills in only a date at midnight: "4 Nov, 19:00" starts at 19:00, while in
    // "4 Nov 18:00, 19:00" the 18:00 stands.
    if (time && start.time().hour() == 0 && start.time().minute() == 0) {
      const QDate day = start.date();
      const DateFields f{day.year(), day.month(), day.day(), time->first, time->second};
      const std::optional<QDateTime> at = carried(f);
      if (!at) {
        result.warnings << lineWarning(lineNo, QStringLiteral("no date found (write it like 2026-11-04 19:00 or 4 Nov 19:00)"));
        continue;
      }
      if (!sameFields(*at, f))
        result.warnings << lineWarning(
            lineNo, QStringLiteral("%1 is not a clock time; read as %2").arg(timePart, readAs(*at, true)));
      start = *at;
    }

    // Counts accepted races, so a line skipped for its missing date uses up no number.
    parsed.round = round.value_or(int(result.races.size()) + 1);
    parsed.raceNumber = race;
    parsed.startsAt = start;
    parsed.world = world;
    parsed.format = format;
    result.races.append(parsed);
  }

  if (result.tooMany())
    result.warnings << QStringLiteral("That is %1 races — paste at most %2 at a time (one squad per paste)")
                           .arg(result.races.size())
                           .arg(SchedulePasteResult::kMaxRaces);
  return result;
}

std::optional<QDateTime> wtrlDeadlineFor(const QDateTime& start, int hour, int weekday) {
  if (!start.isValid() || weekday < 1 || weekday > 7 || hour < 0 || hour > 23) return std::nullopt;
  const QDate startDay = start.toLocalTime().date();
  // Walking back a calendar day at a time, the hour stays on the clock
  // whatever daylight saving does; a week and a day always suffice.
  for (int back = 0; back < 8; ++back) {
    const QDate day = startDay.addDays(-back);
    // For a Tuesday start at 19:45, weekday 2 and hour 12 give noon the same day. Hour 20 is not
    // before the start, so the walk goes on to back = 7, the Tuesday before; that is why the loop
    // needs eight days and not seven.
    if (day.dayOfWeek() != weekday) continue;
    const QDateTime candidate(day, QTime(hour, 0));
    if (candidate.isValid() && candidate < start) return candidate;
  }
  return std::nullopt;
}

}  // namespace qor
