#include "tests/support/fake_backend/fake_calendar_feed.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_calendar.h"
#include "tests/support/fake_backend/fake_dm.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace qor::test {

namespace {

QString textOf(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

QDateTime instantOf(const QJsonValue& value) {
  QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(value.toString(), Qt::ISODate);
  return at.toUTC();
}

// RFC 5545 text: backslash, comma, semicolon and line feeds escaped.
QString escaped(QString text) {
  text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  text.replace(QLatin1Char(','), QStringLiteral("\\,"));
  text.replace(QLatin1Char(';'), QStringLiteral("\\;"));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
  text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  return text;
}

struct FeedEvent {
  QDateTime start;
  QDateTime end;
  QString uid;
  QString summary;
  QString location;
  QString description;
};

// The feed of the token's owner: the league's published stages that are not
// cancelled and the events of the owner's team, as a calendar program reads
// it (CRLF lines).
QByteArray feedFor(const FakeBackend& backend, const QString& riderId) {
  std::vector<FeedEvent> events;
  for (const QJsonValue& v : backend.table(QStringLiteral("stages"))) {
    const QJsonObject stage = v.toObject();
    const QDateTime start = instantOf(stage.value(QStringLiteral("race_date")));
    if (!start.isValid() || !stage.value(QStringLiteral("cancelled_at")).isNull() ||
        stage.value(QStringLiteral("published_at")).isNull())
      continue;
    const QString number = QString::number(stage.value(QStringLiteral("stage_number")).toInt());
    events.push_back(FeedEvent{start, start.addSecs(3600), textOf(stage, "id"),
                               QStringLiteral("Stage ") + number + QStringLiteral(": ") + textOf(stage, "name"),
                               textOf(stage, "world"), {}});
  }
  if (const std::optional<QJsonObject> team = fakeTeamOf(backend, riderId)) {
    const QString teamId = textOf(*team, "id");
    for (const QJsonValue& v : backend.table(QStringLiteral("team_events"))) {
      const QJsonObject event = v.toObject();
      if (textOf(event, "team_id") != teamId) continue;
      const QDateTime start = instantOf(event.value(QStringLiteral("starts_at")));
      if (!start.isValid()) continue;
      events.push_back(FeedEvent{start, instantOf(event.value(QStringLiteral("ends_at"))), textOf(event, "id"),
                                 textOf(event, "title"), textOf(event, "location"), textOf(event, "description")});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const FeedEvent& a, const FeedEvent& b) { return a.start < b.start; });
  const auto stamp = [](const QDateTime& at) -> QString {
    return at.toUTC().toString(QStringLiteral("yyyyMMddTHHmmss")) + QLatin1Char('Z');
  };
  const QDateTime now = instantOf(fakeDatabaseTimeNow());
  QStringList lines = {QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                       QStringLiteral("PRODID:-//QOR//Calendar feed//EN"), QStringLiteral("CALSCALE:GREGORIAN"),
                       QStringLiteral("METHOD:PUBLISH"), QStringLiteral("X-WR-CALNAME:Qorvane Dizuro")};
  for (const FeedEvent& e : events) {
    lines << QStringLiteral("BEGIN:VEVENT") << QStringLiteral("UID:") + e.uid + QStringLiteral("@qorvane.test")
          << QStringLiteral("DTSTAMP:") + stamp(now)
          << QStringLiteral("DTSTART:") + stamp(e.start);
    if (e.end.isValid()) lines << QStringLiteral("DTEND:") + stamp(e.end);
    lines << QStringLiteral("SUMMARY:") + escaped(e.summary);
    if (!e.location.isEmpty()) lines << QStringLiteral("LOCATION:") + escaped(e.location);
    if (!e.description.isEmpty()) lines << QStringLiteral("DESCRIPTION:") + escaped(e.description);
    lines << QStringLiteral("END:VEVENT");
  }
  lines << QStringLiteral("END:VCALENDAR");
  return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

}  // namespace

void installFakeCalendarFeed(FakeBackend& backend) {
  FakeRest& rest = backend.rest();
  const QString table = QStringLiteral("calendar_tokens");
  if (!rest.hasTable(table)) rest.setTable(table, {});
  rest.setPrimaryKey(table, {QStringLiteral("token")});
  // Declared so the columns exist before the first row does; the insert
  // defaults below fill a fresh token first.
  rest.setColumnDefaults(table, QJsonObject{{QStringLiteral("token"), QJsonValue::Null},
                                            {QStringLiteral("revoked_at"), QJsonValue::Null},
                                            {QStringLiteral("created_at"), QStringLiteral("now()")}});
  rest.setInsertDefaults(table, [](QJsonObject& row) {
    if (!row.value(QStringLiteral("token")).isString())
      row.insert(QStringLiteral("token"), QUuid::createUuid().toString(QUuid::Id128));
    if (!row.contains(QStringLiteral("created_at"))) row.insert(QStringLiteral("created_at"), fakeDatabaseTimeNow());
    if (!row.contains(QStringLiteral("revoked_at"))) row.insert(QStringLiteral("revoked_at"), QJsonValue::Null);
  });
  // The feed itself: calendar programs call it with the token alone (no
  // session, no key), so the token is the only credential and a revoked or
  // unknown one is refused.
  if (backend.functions().has(QStringLiteral("calendar-feed"))) return;
  backend.functions().on(QStringLiteral("calendar-feed"), [&backend, table](const FakeRequest& request) {
    if (request.method != "GET" && request.method != "HEAD") return FakeReply::text("Method Not Allowed", 405);
    const QString token = request.queryValue(u"token");
    if (!token.isEmpty()) {
      for (const QJsonValue& v : backend.table(table)) {
        const QJsonObject row = v.toObject();
        if (textOf(row, "token") != token || !row.value(QStringLiteral("revoked_at")).isNull()) continue;
        return FakeReply::text(feedFor(backend, textOf(row, "rider_id")), 200, "text/calendar; charset=utf-8");
      }
    }
    return FakeReply::text("Unknown or revoked calendar feed token", 404);
  });
}

}  // namespace qor::test
