/*
 * Builds the short English sentences of the home's to-do lists from single board values. The count
 * lines share one pattern: a missing count or one below 1 gives nothing, otherwise the number is
 * joined with words that pick chooses to agree with it. Lines about a stage take its name from
 * BoardStage::label, and lineupLine adds the due time through boardWhen. Nothing is stored between
 * calls; the current time is passed in.
 */
#include "app/features/home/models/home_board_texts.h"

#include "app/core/utils/formatters.h"
#include "lib/routing/route_location.h"

namespace qor {

namespace {

QString n(qint64 value) {
  return QString::number(value);
}

// Exactly 1 takes the first word and any other count the second. For verbs the first word is the
// one with the "s": "1 offer waits", "2 offers wait".
QString pick(qint64 count, const char* one, const char* many) {
  return QString::fromLatin1(count == 1 ? one : many);
}

// Two is the least width, filled with zeros on the left: 5 gives "05" and 12 stays "12".
QString twoDigits(int value) {
  return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The date must be valid: dayOfWeek() runs from 1 for Monday to 7 for Sunday, hence the minus 1
// for the table. The names stay English whatever the system language.
QString weekdayShort(const QDate& date) {
  static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

}  // namespace

// Speaks up for a debt alone; an unknown amount, zero and a positive balance all give nothing.
std::optional<QString> treasuryLine(std::optional<qint64> amount) {
  if (!amount || *amount >= 0) return std::nullopt;
  return QStringLiteral("Treasury below zero: ") + formatCredits(static_cast<double>(*amount));
}

std::optional<QString> expiringLine(std::optional<qint64> count) {
  if (!count || *count < 1) return std::nullopt;
  return n(*count) + QLatin1Char(' ') + pick(*count, "contract", "contracts") + QLatin1Char(' ') +
         pick(*count, "ends", "end") + QStringLiteral(" this season");
}

std::optional<QString> offersWaitingLine(std::optional<qint64> count) {
  if (!count || *count < 1) return std::nullopt;
  return n(*count) + QStringLiteral(" transfer ") + pick(*count, "offer", "offers") + QLatin1Char(' ') +
         pick(*count, "waits", "wait") + QStringLiteral(" for your answer");
}

std::optional<QString> sponsorsEndingLine(std::optional<qint64> count) {
  if (!count || *count < 1) return std::nullopt;
  return n(*count) + QStringLiteral(" sponsor ") + pick(*count, "deal", "deals") + QLatin1Char(' ') +
         pick(*count, "ends", "end") + QStringLiteral(" this season");
}

std::optional<QString> unansweredLine(std::optional<qint64> count) {
  if (!count || *count < 1) return std::nullopt;
  // The singular is written out because "hasn't" and "haven't" change along with the noun.
  if (*count == 1) return QStringLiteral("1 rider hasn't answered");
  return n(*count) + QStringLiteral(" riders haven't answered");
}

QString lineupLine(const BoardStage& stage, const QDateTime& now) {
  // Without a deadline there is no time to name, so the line says the line-up is open, as in
  // "Stage 4 line-up is open".
  if (!stage.lineupDeadline) return stage.label() + QStringLiteral(" line-up is open");
  return stage.label() + QStringLiteral(" line-up due ") + boardWhen(*stage.lineupDeadline, now);
}

std::optional<QString> myOffersLine(qint64 count) {
  if (count < 1) return std::nullopt;
  return n(count) + QStringLiteral(" transfer ") + pick(count, "offer", "offers") + QLatin1Char(' ') +
         pick(count, "waits", "wait") + QStringLiteral(" for you");
}

std::optional<QString> myRenewalsLine(qint64 count) {
  if (count < 1) return std::nullopt;
  return n(count) + QStringLiteral(" contract ") + pick(count, "renewal", "renewals") + QLatin1Char(' ') +
         pick(count, "waits", "wait") + QStringLiteral(" for you");
}

QString myAvailabilityLine(const BoardStage& stage) {
  return QStringLiteral("Answer your availability for ") + stage.label();
}

std::optional<QString> unreadMailLine(qint64 count) {
  if (count < 1) return std::nullopt;
  return n(count) + QStringLiteral(" unread official ") + pick(count, "mail", "mails");
}

QString boardWhen(const QDateTime& time, const QDateTime& now) {
  const QDateTime local = time.toLocalTime();
  // Both times are made local first so that their calendar dates compare. With now at 23:30 and
  // the item at 00:15 that night, days is 1 and the label is "tomorrow 00:15", although only 45
  // minutes lie between.
  const qint64 days = now.toLocalTime().date().daysTo(local.date());
  const QString hhmm = twoDigits(local.time().hour()) + QLatin1Char(':') + twoDigits(local.time().minute());
  if (days == 0) return QStringLiteral("today ") + hhmm;
  if (days == 1) return QStringLiteral("tomorrow ") + hhmm;
  const QString weekday = weekdayShort(local.date());
  // Six days is the limit for a bare weekday, since day 7 has the same name as today. Past items
  // have negative days, so yesterday's (-1) also gets the form with day and month.
  if (days >= 2 && days <= 6) return weekday + QLatin1Char(' ') + hhmm;
  return weekday + QLatin1Char(' ') + twoDigits(local.date().day()) + QLatin1Char('/') +
         twoDigits(local.date().month()) + QLatin1Char(' ') + hhmm;
}

QString routeId(const QString& id) {
  return routing::RouteLocation::encodePathSegment(id);
}

}  // namespace qor
