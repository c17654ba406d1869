/*
 * Serves a rider's calendar as iCalendar text to whoever presents that rider's token.
 * installFakeCalendarFeed() prepares the token table and registers the edge function; on a request
 * the function looks for a matching unrevoked row and passes its rider_id to feedFor(). That takes
 * both calendar answers from fakeCalendarWindow(), turns cards, deadlines and team events into
 * FeedEvent values, sorts them by start and writes them out as lines. No feed is kept between
 * requests, so each one reflects the tables as they are then.
 */
#include "tests/support/fake_backend/fake_calendar_feed.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_calendar.h"
#include "tests/support/fake_backend/fake_dm.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace qor::test {

namespace {

QString textOf(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

// Accepts timestamps with or without milliseconds. A missing or malformed value comes back as an
// invalid QDateTime, which callers must test before using it as a start or deadline.
QDateTime instantOf(const QJsonValue& value) {
  QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(value.toString(), Qt::ISODate);
  return at.toUTC();
}

// RFC 5545 text: backslash, comma, semicolon and line feeds escaped.
QString escaped(QString text) {
  // The backslash has to go first: escaping "a,b" gives "a\,b", and a later backslash pass would
  // double the one just added.
  text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  text.replace(QLatin1Char(','), QStringLiteral("\\,"));
  text.replace(QLatin1Char(';'), QStringLiteral("\\;"));
  // CRLF goes before the lone line feed, or its carriage return would be left in the text.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
  text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  return text;
}

// One VEVENT before it is written. An invalid end leaves out DTEND and an unset optional leaves
// out its line, while an optional holding empty text still writes the property.
struct FeedEvent {
  QDateTime start;
  QDateTime end;
  QString uid;
  QString summary;
  std::optional<QString> location;
  std::optional<QString> description;
};

std::optional<QString> optText(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1StringView(key));
  return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// A race's length on the calendar: 45 minutes, or its distance at 40 km/h
// rounded up to a quarter hour when that is longer.
qint64 raceSeconds(const QJsonValue& distanceKm) {
  constexpr qint64 least = 45 * 60;
  const double km = distanceKm.toDouble();
  // A missing, non-numeric, zero or negative distance falls back to the minimum, which also keeps
  // non-finite values away from the integer cast below.
  if (!distanceKm.isDouble() || !std::isfinite(km) || km <= 0) return least;
  // 31 km takes 46.5 minutes, or 3.1 quarters, so it becomes 4 quarters and 3600 seconds; 30 km is
  // exactly 3 quarters and stays at 2700.
  return std::max(least, qint64(std::ceil(km / 40.0 * 60.0 / 15.0)) * 15 * 60);
}

// With the name "Hill", a stage numbered 4 reads "Stage 4 · Hill", an unnumbered stage just
// "Hill", and any other kind "Weekday race · Hill". A blank name is replaced by "Stage".
QString cardTitle(const QJsonObject& card) {
  const QString name = textOf(card, "name").trimmed().isEmpty() ? QStringLiteral("Stage") : textOf(card, "name").trimmed();
  if (textOf(card, "kind") != u"stage") return QStringLiteral("Weekday race \u00b7 ") + name;
  if (!card.value(QStringLiteral("stage_number")).isDouble()) return name;
  return QStringLiteral("Stage ") + QString::number(card.value(QStringLiteral("stage_number")).toInteger()) +
         QStringLiteral(" \u00b7 ") + name;
}

// The feed of the token's owner, for the window a calendar program keeps
// (the last 30 days and the next six months), as a calendar program reads it
// (CRLF lines). Its events are the ones the app's calendar shows and its
// export writes, from the same answers: every stage card (a stage called off
// marked so), the line-up deadline of each of his own stages still taking
// line-ups, and his team's events and ZRL rounds.
QByteArray feedFor(FakeBackend& backend, const QString& riderId) {
  const QDateTime now = instantOf(fakeDatabaseTimeNow());
  // The window opens at midnight UTC but closes at the current time of day: at 10:20 on 31 July it
  // runs from 1 July 00:00 to 30 January 10:20.
  const QDateTime from = QDateTime(now.date().addDays(-30), QTime(0, 0), Qt::UTC);
  const QDateTime to = now.addDays(183);
  const FakeCalendarWindow window = fakeCalendarWindow(backend, riderId, from, to);
  std::vector<FeedEvent> events;
  const QJsonArray cards = window.stageCards.value(QStringLiteral("cards")).toArray();
  for (const QJsonValue& v : cards) {
    const QJsonObject card = v.toObject();
    const QDateTime start = instantOf(card.value(QStringLiteral("starts_at")));
    if (!card.value(QStringLiteral("id")).isString() || !start.isValid()) continue;
    const bool stage = textOf(card, "kind") == u"stage";
    const bool cancelled = textOf(card, "state") == u"cancelled";
    QStringList where;
    for (const char* key : {"world", "route_name"})
      if (!textOf(card, key).trimmed().isEmpty()) where << textOf(card, key);
    // The UID is built from the card's id so that it stays the same from one fetch to the next,
    // letting a calendar program update the entry instead of adding another. The prefix keeps a
    // stage's own entry apart from its "deadline_" entry, which uses the same id.
    FeedEvent e{start, start.addSecs(raceSeconds(card.value(QStringLiteral("distance_km")))),
                (stage ? QStringLiteral("stage_") : QStringLiteral("race_")) + textOf(card, "id"),
                (cancelled ? QStringLiteral("Cancelled: ") : QString()) + cardTitle(card),
                where.join(QStringLiteral(" \u00b7 ")), std::nullopt};
    if (cancelled && !textOf(card, "cancel_reason").trimmed().isEmpty())
      e.description = textOf(card, "cancel_reason").trimmed();
    events.push_back(e);
  }
  for (const QJsonValue& v : cards) {
    const QJsonObject card = v.toObject();
    const QDateTime deadline = instantOf(card.value(QStringLiteral("lineup_deadline")));
    const QString state = textOf(card, "state");
    // A card without a state counts as open. A cancelled stage does not, so it keeps its marked
    // entry from the first pass but gets no deadline.
    const bool open = state.isEmpty() || state == u"upcoming" || state == u"lineup_open";
    // The deadline is tested against the window itself, because a card chosen by its start can
    // have a deadline outside it. One equal to "from" is kept and one equal to "to" is dropped.
    if (textOf(card, "kind") != u"stage" || card.value(QStringLiteral("mine")) != QJsonValue(true) || !open ||
        !deadline.isValid() || deadline < from || deadline >= to || !card.value(QStringLiteral("id")).isString())
      continue;
    const QJsonValue number = card.value(QStringLiteral("stage_number"));
    // A deadline is a moment, so it is given 15 minutes to show as a block: 18:00 to 18:15.
    events.push_back(FeedEvent{deadline, deadline.addSecs(900), QStringLiteral("deadline_") + textOf(card, "id"),
                               QStringLiteral("Line-ups close \u00b7 ") +
                                   (number.isDouble() ? QStringLiteral("Stage ") + QString::number(number.toInteger())
                                                      : textOf(card, "name")),
                               std::nullopt, std::nullopt});
  }
  for (const QJsonValue& v : window.teamCalendar.value(QStringLiteral("events")).toArray()) {
    const QJsonObject event = v.toObject();
    const QDateTime start = instantOf(event.value(QStringLiteral("starts_at")));
    if (!event.value(QStringLiteral("id")).isString() || !start.isValid()) continue;
    const QString title = textOf(event, "title").trimmed();
    // A team event without a usable "ends_at" passes an invalid end on, and is then written
    // without DTEND.
    events.push_back(FeedEvent{start, instantOf(event.value(QStringLiteral("ends_at"))), textOf(event, "id"),
                               title.isEmpty() ? QStringLiteral("Team event") : title, optText(event, "location"),
                               optText(event, "description")});
  }
  // Entries with the same start keep the order they were added in: cards, then deadlines, then
  // team events. This keeps the output repeatable.
  std::stable_sort(events.begin(), events.end(), [](const FeedEvent& a, const FeedEvent& b) { return a.start < b.start; });
  const auto stamp = [](const QDateTime& at) -> QString {
    // The trailing Z declares UTC, so the conversion must come before it.
    return at.toUTC().toString(QStringLiteral("yyyyMMddTHHmmss")) + QLatin1Char('Z');
  };
  QStringList lines = {QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                       QStringLiteral("PRODID:-//QOR//Calendar feed//EN"), QStringLiteral("CALSCALE:GREGORIAN"),
                       QStringLiteral("METHOD:PUBLISH"), QStringLiteral("X-WR-CALNAME:Qorvane Dizuro")};
  for (const FeedEvent& e : events) {
    lines << QStringLiteral("BEGIN:VEVENT") << QStringLiteral("UID:") + e.uid + QStringLiteral("@qorvane.test")
          << QStringLiteral("DTSTAMP:") + stamp(now)
          << QStringLiteral("DTSTART:") + stamp(e.start);
    if (e.end.isValid()) lines << QStringLiteral("DTEND:") + stamp(e.end);
    lines << QStringLiteral("SUMMARY:") + escaped(e.summary);
    if (e.location) lines << QStringLiteral("LOCATION:") + escaped(*e.location);
    if (e.description) lines << QStringLiteral("DESCRIPTION:") + escaped(*e.description);
    lines << QStringLiteral("END:VEVENT");
  }
  lines << QStringLiteral("END:VCALENDAR");
  // join() puts CRLF only between lines; the last line needs its own.
  return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

}  // namespace

void installFakeCalendarFeed(FakeBackend& backend) {
  FakeRest& rest = backend.rest();
  const QString table = QStringLiteral("calendar_tokens");
  // A table that is already there keeps its rows.
  if (!rest.hasTable(table)) rest.setTable(table, {});
  rest.setPrimaryKey(table, {QStringLiteral("token")});
  // Declared so the columns exist before the first row does; the insert
  // defaults below fill a fresh token first.
  rest.setColumnDefaults(table, QJsonObject{{QStringLiteral("token"), QJsonValue::Null},
                                            {QStringLiteral("revoked_at"), QJsonValue::Null},
                                            {QStringLiteral("created_at"), QStringLiteral("now()")}});
  rest.setInsertDefaults(table, [](QJsonObject& row) {
    // isString() also catches an explicit null, so such a row still gets a token of 32 hex digits.
    // The two fields below are filled only when absent.
    if (!row.value(QStringLiteral("token")).isString())
      row.insert(QStringLiteral("token"), QUuid::createUuid().toString(QUuid::Id128));
    if (!row.contains(QStringLiteral("created_at"))) row.insert(QStringLiteral("created_at"), fakeDatabaseTimeNow());
    if (!row.contains(QStringLiteral("revoked_at"))) row.insert(QStringLiteral("revoked_at"), QJsonValue::Null);
  });
  // The feed itself: calendar programs call it with the token alone (no
  // session, no key), so the token is the only credential and a revoked or
  // unknown one is refused.
  if (backend.functions().has(QStringLiteral("calendar-feed"))) return;
  // The handler holds the backend by reference, so the backend must outlive it; the table name is
  // a local and is captured by copy.
  backend.functions().on(QStringLiteral("calendar-feed"), [&backend, table](const FakeRequest& request) {
    if (request.method != "GET" && request.method != "HEAD") return FakeReply::text("Method Not Allowed", 405);
    const QString token = request.queryValue(u"token");
    // textOf() reads a missing token as empty text, so without this test a request with no token
    // could match a row that has none.
    if (!token.isEmpty()) {
      for (const QJsonValue& v : backend.table(table)) {
        const QJsonObject row = v.toObject();
        // isNull() is false for a missing field, so a row must carry "revoked_at" as an explicit
        // null to be served.
        if (textOf(row, "token") != token || !row.value(QStringLiteral("revoked_at")).isNull()) continue;
        return FakeReply::text(feedFor(backend, textOf(row, "rider_id")), 200, "text/calendar; charset=utf-8");
      }
    }
    return FakeReply::text("Unknown or revoked calendar feed token", 404);
  });
}

}  // namespace qor::test
