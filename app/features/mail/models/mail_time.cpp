/*
 * Writes the times of mail as short English texts: row times, day groups, long times, expiry
 * labels and the status chip. mailTime and mailLongTime share spanOf, which sorts a moment into
 * today, the past week or older and hands back its local time; mailDayGroup draws the same borders
 * from kept bounds. expiresLabel is given its now, the other public functions read the app clock.
 */
#include "app/features/mail/models/mail_time.h"

#include "lib/base/clock.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace qor {

namespace {

// Fixed English names: never the system locale's.
QString weekday(const QDate& d) {
  static const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // QDate counts from 1 (Monday) to 7 (Sunday), hence the shift by one. The date must be valid.
  return QString::fromLatin1(names[d.dayOfWeek() - 1]);
}

QString month(const QDate& d) {
  static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return QString::fromLatin1(names[d.month() - 1]);
}

QString hm(const QDateTime& t) {
  return t.time().toString(QStringLiteral("HH:mm"));
}

enum class Span { today, week, older };

// Calendar days between the local dates; the future (another day) is older.
Span spanOf(const QDateTime& time, QDateTime* local) {
  const QDateTime now = clock().nowDateTime().toLocalTime();
  *local = time.toLocalTime();
  if (local->date() == now.date()) return Span::today;
  const qint64 days = local->date().daysTo(now.date());
  // On the 10th, the 4th (6 days back) is still in the week and the 3rd (7 days back) is older.
  if (*local < now && days >= 0 && days < 7) return Span::week;
  return Span::older;
}

}  // namespace

QString mailTime(const QDateTime& time) {
  QDateTime local;
  switch (spanOf(time, &local)) {
    case Span::today: return hm(local);
    case Span::week: return weekday(local.date());
    case Span::older: return QString::number(local.date().day()) + u' ' + month(local.date());
  }
  return {};
}

QString mailDayGroup(const QDateTime& time) {
  // A list groups thousands of rows: the local midnights around now are
  // found once a minute, and each row only compares its moment with them
  // (a local-time conversion per row costs the system's zone lookup).
  struct Bounds {
    // No real minute equals the lowest value, so the first call fills the bounds.
    qint64 minute = std::numeric_limits<qint64>::min();
    std::string zone;
    QDateTime weekStart, todayStart, tomorrowStart;
  };
  static Bounds bounds;
  const QDateTime now = clock().nowDateTime();
  const qint64 minute = now.toSecsSinceEpoch() / 60;
  // The zone setting too: a process that changes it sees the new midnights.
  const char* tz = std::getenv("TZ");
  const std::string zone = tz ? tz : "";
  if (minute != bounds.minute || zone != bounds.zone) {
    const QDate today = now.toLocalTime().date();
    bounds.minute = minute;
    bounds.zone = zone;
    // Each midnight is built from a date, not by adding 24 hours, so days of 23 or 25 hours keep
    // their right borders.
    bounds.todayStart = QDateTime(today, QTime(0, 0)).toUTC();
    bounds.tomorrowStart = QDateTime(today.addDays(1), QTime(0, 0)).toUTC();
    bounds.weekStart = QDateTime(today.addDays(-6), QTime(0, 0)).toUTC();
  }
  if (time >= bounds.todayStart && time < bounds.tomorrowStart) return QStringLiteral("Today");
  // Today's moments have already returned, and tomorrow's fail the second test, so they land in
  // Earlier.
  if (time >= bounds.weekStart && time < now) return QStringLiteral("This week");
  return QStringLiteral("Earlier");
}

QString mailLongTime(const QDateTime& time) {
  QDateTime local;
  switch (spanOf(time, &local)) {
    case Span::today: return QStringLiteral("Today ") + hm(local);
    case Span::week: return weekday(local.date()) + u' ' + hm(local);
    case Span::older:
      return QString::number(local.date().day()) + u' ' + month(local.date()) + u' ' +
             QString::number(local.date().year()) + QStringLiteral(" · ") + hm(local);
  }
  return {};
}

QString expiresLabel(const QDateTime& expiry, const QDateTime& now) {
  // Both divisions round down: 47 hours read as 1 day, 48 as 2 days, and 59 minutes as under 1h. A
  // past expiry reads as under 1h too, so mailStatusText asks only for one still ahead.
  const qint64 hours = now.secsTo(expiry) / 3600;
  if (hours < 24) {
    if (hours <= 0) return QStringLiteral("Expires in under 1h");
    return QStringLiteral("Expires in ") + QString::number(hours) + u'h';
  }
  const qint64 days = hours / 24;
  return QStringLiteral("Expires in ") + QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

std::pair<QString, MailPillTone> mailStatusText(const MailCaseState& state) {
  const QDateTime now = clock().nowDateTime();
  std::optional<QString> expiry;
  if (state.expiresAt && state.status != MailCaseStatus::closed && *state.expiresAt > now) {
    QString label = expiresLabel(*state.expiresAt, now);
    // Swaps the 7 letters of "Expires" for lower case, as the label follows "Your turn · ".
    label.replace(0, 7, QStringLiteral("expires"));
    expiry = label;
  }
  const bool soon = state.expiresSoon(now);
  switch (state.status) {
    case MailCaseStatus::closed: return {QStringLiteral("Closed"), MailPillTone::closed};
    case MailCaseStatus::waiting:
      // A waiting case shows its near deadline by tone alone; the expiry text is not used.
      return {state.waitingFor ? QStringLiteral("Waiting for ") + *state.waitingFor : QStringLiteral("Waiting"),
              soon ? MailPillTone::expiresSoon : MailPillTone::waiting};
    case MailCaseStatus::yourTurn:
      return {expiry ? QStringLiteral("Your turn · ") + *expiry : QStringLiteral("Your turn"),
              soon ? MailPillTone::expiresSoon : MailPillTone::yourTurn};
  }
  return {};
}

}  // namespace qor
