/*
 * Turns the "fn_team_week" answer into records and words the rows that the week card shows.
 * fromResponse unwraps the answer and hands it to TeamWeek::fromJson, which parses the deadlines
 * and the readiness in turn. A list of the wrong type fails the whole answer, while a single
 * element of the wrong type is skipped. Whatever depends on the time takes `now` from the caller,
 * so that one card can judge its rows at the same moment.
 */
#include "app/features/team_week/models/team_week.h"

#include "app/core/navigation/deep_links.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/features/stage_lineups/stage_lineups_api.h"

#include <QJsonArray>
#include <QLocale>

#include <array>

namespace qor {

namespace {

// Ties a kind to the word in the answer (`text`), the member name used in row keys (`name`) and
// the start of the row's first line (`prefix`).
struct KindText {
  WeekKind kind;
  const char16_t* text;
  const char16_t* name;
  const char16_t* prefix;
};

// `other` has to stay last, because entryOf falls back on back(). Its null text keeps weekKindFrom
// from matching it by a word.
constexpr std::array<KindText, 7> kKinds{{
    {WeekKind::zrlAnswers, u"zrl_answers", u"zrlAnswers", u"Answers due \u2014 "},
    {WeekKind::zrlWtrl, u"zrl_wtrl", u"zrlWtrl", u"Register on WTRL \u2014 "},
    {WeekKind::zrlLineup, u"zrl_lineup", u"zrlLineup", u"Publish the line-up \u2014 "},
    {WeekKind::zrlResult, u"zrl_result", u"zrlResult", u"Note the result \u2014 "},
    {WeekKind::eventRsvp, u"event_rsvp", u"eventRsvp", u"RSVPs \u2014 "},
    {WeekKind::stageLineup, u"stage_lineup", u"stageLineup", u"Line-up deadline \u2014 "},
    {WeekKind::other, nullptr, u"other", u""},
}};

const KindText& entryOf(WeekKind kind) {
  for (const KindText& k : kKinds)
    if (k.kind == kind) return k;
  return kKinds.back();
}

// A list the record needs: absent or null is empty, another type fails the answer.
QJsonArray strictList(const QJsonObject& json, QStringView key) {
  const QJsonValue v = json.value(key);
  if (v.isUndefined() || v.isNull()) return {};
  if (!v.isArray()) throw RecordFormatError(QStringLiteral("fn_team_week: ") + key.toString() + u" is not a list");
  return v.toArray();
}

// Collects the strings of a list in order. An element that is no string is left out, but a value
// that is no list throws in strictList.
QStringList names(const QJsonObject& json, QStringView key) {
  QStringList out;
  for (const QJsonValue& v : strictList(json, key))
    if (v.isString()) out.append(v.toString());
  return out;
}

// The time label of a row: a countdown while the time lies ahead, else how long ago.
QString timeLabel(const QDateTime& at, const QDateTime& now) {
  // A time equal to `now` is no longer ahead, so it goes to agoLabel and reads "now".
  return at > now ? countdownLabel(at, now) : agoLabel(at, now);
}

// " · " + label, or nothing for an unknown time.
QString withTime(const QString& head, const std::optional<QDateTime>& at, const QDateTime& now) {
  // The head has to bring its own separator, which callers add only when there is a time: "Not
  // started · race " plus the label with one, plain "Not started" without.
  if (!at) return head;
  return head + timeLabel(*at, now);
}

}  // namespace

WeekKind weekKindFrom(const std::optional<QString>& text) {
  // The comparison is exact, so "zrl_wtrl" gives zrlWtrl and "ZRL_WTRL" gives `other`.
  if (text)
    for (const KindText& k : kKinds)
      if (k.text && *text == QStringView(k.text)) return k.kind;
  return WeekKind::other;
}

QString weekKindName(WeekKind kind) {
  return QString::fromUtf16(entryOf(kind).name);
}

QString weekRoute(const std::optional<QString>& route) {
  if (!route) return QStringLiteral("/ds");
  const QString safe = allowedRoute(route);
  // The allow-list answers "/" for what it refuses; a week task then opens the desk.
  return safe == u"/" ? QStringLiteral("/ds") : safe;
}

WeekDeadline WeekDeadline::fromJson(const QJsonObject& json) {
  WeekDeadline d;
  d.kind = weekKindFrom(strict::optText(json, u"kind"));
  d.id = strict::text(json, u"id", QString());
  d.title = strict::text(json, u"title", QString());
  // A missing or unreadable time leaves dueAt empty instead of failing the record. A readable one
  // is held in UTC, and detail() turns it back to local time where it prints a date.
  if (const auto due = strict::optText(json, u"due_at")) d.dueAt = parseIsoTimestamp(*due);
  if (d.dueAt) d.dueAt = d.dueAt->toUTC();
  // Filtering here means that a parsed deadline never carries a refused route, so the row can pass
  // it on as it is.
  d.route = weekRoute(strict::optText(json, u"route"));
  d.state = strict::text(json, u"state", QStringLiteral("due"));
  d.count = strict::optInt(json, u"count");
  d.squad = strict::optText(json, u"squad");
  return d;
}

QString WeekDeadline::name() const {
  return squad ? title + QStringLiteral(" \u00b7 squad ") + *squad : title;
}

QString WeekDeadline::line() const {
  return QString::fromUtf16(entryOf(kind).prefix) + name();
}

QString WeekDeadline::detail(const QDateTime& now) const {
  // A missing count reads as 0, so the RSVP row then says "0 not answered".
  const int n = count.value_or(0);
  switch (kind) {
    case WeekKind::zrlAnswers:
      return withTime(notAnsweredWords(n) + (dueAt ? QStringLiteral(" \u00b7 due ") : QString()), dueAt, now);
    case WeekKind::zrlWtrl:
      // Either the state of the answer or the clock makes the row overdue, so a deadline that
      // passes after the answer was fetched still turns overdue at the next build of the card.
      if (state == u"overdue" || (dueAt && !(*dueAt > now)))
        return dueAt ? QStringLiteral("Overdue \u2014 the deadline was ") + timeLabel(*dueAt, now)
                     : QStringLiteral("Overdue");
      return dueAt ? QStringLiteral("due ") + timeLabel(*dueAt, now) : QStringLiteral("due");
    case WeekKind::zrlLineup: {
      const QString head =
          state == u"draft" ? QStringLiteral("Draft \u2014 not published") : QStringLiteral("Not started");
      return withTime(head + (dueAt ? QStringLiteral(" \u00b7 race ") : QString()), dueAt, now);
    }
    case WeekKind::zrlResult: {
      const QString tail = QStringLiteral("add the position and the WTRL result link");
      if (!dueAt) return QStringLiteral("Raced \u2014 ") + tail;
      // The day is that of the local time zone, with English names whatever the system's language,
      // in the form "Tue 4 Mar".
      return QStringLiteral("Raced ") +
             QLocale(QLocale::English).toString(dueAt->toLocalTime(), QStringLiteral("ddd d MMM")) +
             QStringLiteral(" \u2014 ") + tail;
    }
    case WeekKind::eventRsvp:
      return withTime(notAnsweredWords(n) + (dueAt ? QStringLiteral(" \u00b7 ") : QString()), dueAt, now);
    case WeekKind::stageLineup: {
      // A state other than "submitted" or "draft", the default "due" included, reads as "Not
      // started".
      const QString head = state == u"submitted" ? QStringLiteral("Submitted")
                           : state == u"draft"   ? QStringLiteral("Draft \u2014 not submitted")
                                                 : QStringLiteral("Not started");
      return withTime(head + (dueAt ? QStringLiteral(" \u00b7 locks ") : QString()), dueAt, now);
    }
    case WeekKind::other:
      break;
  }
  return dueAt ? timeLabel(*dueAt, now) : QString();
}

bool WeekDeadline::urgent(const QDateTime& now) const {
  // The two rules by kind come before the date is looked at: a result to note is urgent even
  // without a time, and a submitted line-up stays calm even after its lock time.
  if (kind == WeekKind::zrlResult) return true;
  if (kind == WeekKind::stageLineup && state == u"submitted") return false;
  // An unknown time is no reason to alarm anyone.
  if (!dueAt) return false;
  if (!(*dueAt > now)) return true;
  // The division drops the started hour: 11 h 59 min is 43140 s and gives 11, so it is urgent,
  // while exactly 12 h gives 12 and is not.
  return now.secsTo(*dueAt) / 3600 < 12;
}

WeekReadiness WeekReadiness::fromJson(const QJsonObject& json) {
  WeekReadiness r;
  r.riders = strict::int32(json, u"riders", 0);
  r.notAnswered = names(json, u"not_answered");
  r.unavailable = names(json, u"unavailable");
  r.noZwiftId = strict::int32(json, u"no_zwift_id", 0);
  r.noDiscord = strict::int32(json, u"no_discord", 0);
  return r;
}

TeamWeek TeamWeek::fromJson(const QJsonObject& json) {
  TeamWeek w;
  w.teamId = strict::text(json, u"team_id", QString());
  w.teamName = strict::text(json, u"team_name", QString());
  for (const QJsonValue& v : strictList(json, u"deadlines"))
    if (v.isObject()) w.deadlines.append(WeekDeadline::fromJson(v.toObject()));
  if (const auto readiness = strict::object(json, u"readiness")) w.readiness = WeekReadiness::fromJson(*readiness);
  return w;
}

TeamWeek TeamWeek::fromResponse(const QJsonValue& answer) {
  // An empty list becomes a null value here, so it fails the object test below just as a null
  // answer does.
  QJsonValue value = answer;
  if (value.isArray()) {
    const QJsonArray list = value.toArray();
    value = list.isEmpty() ? QJsonValue() : list.first();
  }
  if (!value.isObject()) throw RecordFormatError(QStringLiteral("fn_team_week: no answer"));
  return fromJson(value.toObject());
}

QString notAnsweredWords(int count) {
  return QString::number(count) + QStringLiteral(" not answered");
}

QString agoLabel(const QDateTime& at, const QDateTime& now) {
  // A time ahead of `now` gives negative seconds and reads "now". Larger units are cut, not
  // rounded: 59 s is "now", 90 s is "1 min ago", 7199 s is "1 h ago" and 86400 s is "1 d ago".
  const qint64 secs = at.secsTo(now);
  if (secs < 60) return QStringLiteral("now");
  if (secs >= 24 * 3600) return QString::number(secs / (24 * 3600)) + QStringLiteral(" d ago");
  if (secs < 3600) return QString::number(secs / 60) + QStringLiteral(" min ago");
  return QString::number(secs / 3600) + QStringLiteral(" h ago");
}

}  // namespace qor
