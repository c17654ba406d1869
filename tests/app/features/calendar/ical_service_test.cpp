/*
 * Tests the calendar export, the share links and the subscription feed token of ICalService. The
 * export tests write events to iCalendar text and read it back with readIcs, a strict parser that
 * reports faults itself and returns the properties in file order, so tests can address them by
 * index. The link tests check the route chosen for an event and that it survives being wrapped in
 * an app link. The token tests run against a fake backend whose calendar_tokens table shows which
 * rows a call revoked or added.
 */
#include "app/features/calendar/services/ical_service.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_calendar_feed.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// A strict reader of the calendar text: every line ends in a single line
// feed (no carriage return anywhere), no line is folded (none starts with a
// blank); properties are NAME:VALUE with TEXT values unescaped.
struct IcsProperty {
  // Holds everything before the first colon, so a parameter on a property would stay in the name
  // and fail the comparisons.
  QString name;
  QString value;
};

// Uses EXPECT checks because a GoogleTest ASSERT needs a function that returns void. Reading
// therefore goes on after a fault, and callers must check the names before they index into the
// result.
std::vector<IcsProperty> readIcs(const QByteArray& bytes) {
  std::vector<IcsProperty> props;
  EXPECT_TRUE(bytes.endsWith("\n"));
  EXPECT_FALSE(bytes.contains('\r')) << "a carriage return in the text";
  // Splitting text that ends in a line feed leaves one empty part at the end, which is checked and
  // removed so that it is not read as a property.
  QList<QByteArray> logical = bytes.split('\n');
  EXPECT_TRUE(logical.last().isEmpty());
  logical.removeLast();
  for (const QByteArray& line : logical) EXPECT_FALSE(line.startsWith(' ')) << "a folded line: " << line.toStdString();
  for (const QByteArray& line : logical) {
    const QString text = QString::fromUtf8(line);
    // Decoding turns invalid UTF-8 into the replacement character, so a multibyte character cut
    // apart shows up here.
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << line.toStdString();
    // The first colon alone separates name and value; later ones belong to the text, as in "Stage
    // 4: Col Loop".
    const qsizetype colon = text.indexOf(u':');
    EXPECT_GT(colon, 0) << line.toStdString();
    IcsProperty p{text.left(colon), QString()};
    const QString raw = text.mid(colon + 1);
    for (qsizetype i = 0; i < raw.size(); ++i) {
      const QChar c = raw[i];
      if (c == u'\\') {
        EXPECT_LT(i + 1, raw.size()) << "a dangling backslash";
        // The index moves past the escaped character, so an escaped backslash cannot start a
        // second escape. A backslash at the very end yields a null character, which fails the
        // check below as well.
        const QChar next = i + 1 < raw.size() ? raw[++i] : QChar();
        if (next == u'n' || next == u'N') p.value += u'\n';
        else {
          EXPECT_TRUE(next == u'\\' || next == u';' || next == u',') << "unknown escape";
          p.value += next;
        }
      } else {
        EXPECT_TRUE(c != u';' && c != u',') << "an unescaped separator in " << line.toStdString();
        p.value += c;
      }
    }
    props.push_back(p);
  }
  return props;
}

CalendarEvent event(const QString& id, const QString& title) {
  CalendarEvent e;
  e.id = id;
  e.title = title;
  e.kind = QStringLiteral("training");
  // The start is given as local time with half a second on top. The export must turn it back to
  // UTC and drop the fraction, giving 20250301T183015Z in any local time zone.
  e.startsAt = QDateTime(QDate(2025, 3, 1), QTime(18, 30, 15, 500), Qt::UTC).toLocalTime();
  return e;
}

TEST(ICalText, HeaderLinesAndDates) {
  EXPECT_EQ(ICalService::generateIcs({}),
            QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//QOR//Calendar//EN\nCALSCALE:GREGORIAN\n"
                           "METHOD:PUBLISH\nX-WR-CALNAME:Qorvane Dizuro Calendar\nEND:VCALENDAR\n"));
  // Milliseconds are cut, not rounded: 18:30:59.999 stays at second 59.
  EXPECT_EQ(ICalService::formatDt(QDateTime(QDate(2025, 3, 1), QTime(18, 30, 59, 999), Qt::UTC)),
            QStringLiteral("20250301T183059Z"));
  // At one hour ahead of UTC, 00:30 on 2 March is 23:30 on 1 March, so the date changes along with
  // the hour.
  EXPECT_EQ(ICalService::formatDt(QDateTime(QDate(2025, 3, 2), QTime(0, 30), QTimeZone(3600))),
            QStringLiteral("20250301T233000Z"));
  // A year below 1000 is written without a leading zero, as 987.
  EXPECT_EQ(ICalService::formatDt(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5), Qt::UTC)),
            QStringLiteral("9870102T030405Z"));

  CalendarEvent teamEvent = event("t1", "Ride");
  CalendarEvent deadline = event("deadline_s1", "Line-ups close · Stage 1");
  deadline.endsAt = deadline.startsAt.addSecs(900);
  // This sets the location to an empty text, which differs from leaving it unset: the first event
  // has none and gets no LOCATION line, this one gets an empty line.
  deadline.location = QString();
  const std::vector<IcsProperty> props = readIcs(ICalService::exportBytes({teamEvent, deadline}));
  QStringList names;
  for (const IcsProperty& p : props) names << p.name;
  EXPECT_EQ(names, (QStringList{"BEGIN", "VERSION", "PRODID", "CALSCALE", "METHOD", "X-WR-CALNAME",
                                "BEGIN", "UID", "DTSTART", "SUMMARY", "END",
                                "BEGIN", "UID", "DTSTART", "DTEND", "SUMMARY", "LOCATION", "END", "END"}));
  // Six header lines and the BEGIN of the first event come before it, so its UID is at index 7.
  // The second event begins at 11, with its start at 13 and its end at 14.
  EXPECT_TRUE(props[7].value.startsWith(QStringLiteral("t1@")));
  EXPECT_EQ(props[13].value, QStringLiteral("20250301T183015Z"));
  EXPECT_EQ(props[14].value, QStringLiteral("20250301T184515Z"));
  EXPECT_EQ(props[16].value, QString()) << "the empty location is still written";
}

// Outside texts never end a value or a line: the file reads back with the
// same properties and the original texts, however long a line grows.
TEST(ICalText, HostileTextsReadBackUnchanged) {
  const QString longMultibyte = QString::fromUtf8("Ærø → Ventoux 🚴‍♀️ ").repeated(12);
  // The texts try to add lines, to end a value early with separators, to pass off a literal
  // backslash and n as a line break, and to grow a line far past 75 bytes. Sixty euro signs alone
  // take 180 bytes in UTF-8.
  const struct {
    QString title;
    std::optional<QString> location;
    std::optional<QString> description;
  } cases[] = {
      {QStringLiteral("Ride\r\nBEGIN:VEVENT\r\nSUMMARY:pwned"), QStringLiteral("a;b,c\\d"), QStringLiteral("x\ny\rz")},
      {QStringLiteral("Stage 4: Col Loop"), QStringLiteral(";;;"), QStringLiteral("\\n is not a line break")},
      {QStringLiteral("a,b;c\\"), std::nullopt, QStringLiteral("END:VCALENDAR\nBEGIN:VEVENT")},
      {longMultibyte, longMultibyte, QString(200, u'x') + QString::fromUtf8("é") + QString(73, u'y')},
      {QString::fromUtf8("€").repeated(60), QString::fromUtf8("日本").repeated(40), std::nullopt},
  };
  for (const auto& c : cases) {
    // The id holds separators and a backslash too, since the UID needs the same escaping as the
    // other texts.
    CalendarEvent e = event(QStringLiteral("ev;1,\\"), c.title);
    e.location = c.location;
    e.description = c.description;
    const std::vector<IcsProperty> props = readIcs(ICalService::generateIcs({e}).toUtf8());
    QStringList names;
    for (const IcsProperty& p : props) names << p.name;
    QStringList expected{"BEGIN", "VERSION", "PRODID", "CALSCALE", "METHOD", "X-WR-CALNAME",
                         "BEGIN", "UID",     "DTSTART", "SUMMARY"};
    if (c.location) expected << "LOCATION";
    if (c.description) expected << "DESCRIPTION";
    expected << "END" << "END";
    // An injected BEGIN or SUMMARY line would add a name to this list. The check stops the test
    // because the fixed indexes below depend on it.
    ASSERT_EQ(names, expected) << c.title.toStdString();
    EXPECT_TRUE(props[7].value.startsWith(QStringLiteral("ev;1,\\@")));
    EXPECT_EQ(props[8].value, QStringLiteral("20250301T183015Z"));
    // A CR LF pair or a lone CR comes back as one line feed.
    auto lf = [](QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); };
    EXPECT_EQ(props[9].value, lf(c.title));
    // The optional properties start at index 10, so a description is at 11 after a location and at
    // 10 without one.
    qsizetype i = 10;
    if (c.location) {
      EXPECT_EQ(props[i++].value, lf(*c.location));
    }
    if (c.description) {
      EXPECT_EQ(props[i++].value, lf(*c.description));
    }
  }
}

TEST(ICalShare, RoutesAndAppLinks) {
  CalendarEvent stage = event("stage_s 1", "Stage");
  stage.source = EventSource::stage;
  // The blank and the slash must both be escaped in the route, or the id would split into two path
  // segments.
  stage.stageId = QStringLiteral("s 1/x");
  CalendarEvent deadline = stage;
  deadline.kind = QStringLiteral("deadline");
  deadline.isDeadline = true;
  CalendarEvent race = event("race_r1", "Race");
  race.source = EventSource::stage;
  race.raceId = QStringLiteral("r1");
  CalendarEvent zrl = event("z&1", "ZRL");
  zrl.kind = QStringLiteral("zrl");
  // The kind decides before the stage id does: this event carries one and still gets the zrl
  // route.
  zrl.stageId = QStringLiteral("s1");
  CalendarEvent team = event("t&1", "Team");
  // A stage id alone does not lead to the stage page; without the stage source the event opens in
  // the calendar.
  team.stageId = QStringLiteral("s1");
  // 00:30 on 2 March in Copenhagen is still 1 March in UTC.
  team.startsAt = QDateTime(QDate(2026, 3, 1), QTime(23, 30), Qt::UTC).toLocalTime();
  const struct {
    const CalendarEvent& e;
    const char* route;
  } cases[] = {{stage, "/stage/s%201%2Fx"},
               {deadline, "/stage/s%201%2Fx"},
               {race, "/race/r1"},
               {zrl, "/zrl/z&1"},
               {team, "/calendar?date=2026-03-02&event=t%261"}};
  for (const auto& c : cases) {
    EXPECT_EQ(calendarShareRoute(c.e), QString::fromUtf8(c.route));
    const QUrl link(calendarShareLink(c.e));
    EXPECT_EQ(link.scheme(), QStringLiteral("qor"));
    EXPECT_EQ(link.host(), QStringLiteral("open"));
    const QList<QPair<QString, QString>> items = QUrlQuery(link).queryItems(QUrl::FullyDecoded);
    // The route holds its own "&" and percent escapes. Unless they are escaped again in the link,
    // the query would split into two items or decode too far: "t%261" has to come back as it was,
    // not as "t&1".
    ASSERT_EQ(items.size(), 1) << c.route;
    EXPECT_EQ(items[0].first, QStringLiteral("route"));
    EXPECT_EQ(items[0].second, QString::fromUtf8(c.route)) << "the route survives the link";
  }
  EXPECT_EQ(calendarShareLink(race), QStringLiteral("qor://open?route=%2Frace%2Fr1"));
  // The event's own zone now sets the date: 23:30 UTC is 18:30 in New York, still on 1 March.
  team.timezone = QStringLiteral("America/New_York");
  EXPECT_EQ(calendarShareRoute(team), QStringLiteral("/calendar?date=2026-03-01&event=t%261"));
}

class FeedTokenTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    installFakeCalendarFeed(backend);
  }
  // A row counts as valid when revoked_at is an explicit JSON null. A missing field reads as
  // undefined, not null, and is left out.
  QJsonArray valid(const QString& rider) const {
    QJsonArray out;
    for (const QJsonValue& v : backend.table("calendar_tokens"))
      if (v.toObject().value("rider_id") == rider && v.toObject().value("revoked_at").isNull()) out.append(v);
    return out;
  }
};

TEST_F(FeedTokenTest, TheValidTokenIsReusedAndRegeneratingLeavesOne) {
  EXPECT_ANY_THROW(await(ICalService::instance().getSubscriptionToken())) << "signed out";
  const QString rider = signIn();
  // The revoked row is the newer of the two, so choosing by date without looking at revoked_at
  // would return "gone".
  backend.setTable("calendar_tokens",
                   QJsonArray{QJsonObject{{"token", "gone"}, {"rider_id", rider}, {"revoked_at", "2026-03-01T00:00:00Z"},
                                          {"created_at", "2026-03-01T00:00:00Z"}},
                              QJsonObject{{"token", "valid-tok"}, {"rider_id", rider}, {"revoked_at", QJsonValue()},
                                          {"created_at", "2026-02-01T00:00:00Z"}}});
  const QString url = await(ICalService::instance().getSubscriptionUrl());
  // A trailing slash on the backend address is dropped first, so the path does not begin with two.
  EXPECT_EQ(url, backend.url().toString().chopped(backend.url().toString().endsWith(u'/') ? 1 : 0) +
                     QStringLiteral("/functions/v1/calendar-feed?token=valid-tok"));
  // At most one valid row, in no order of its own.
  const FakeRequest read = tableRequests("calendar_tokens").first();
  EXPECT_EQ(read.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("1"));
  EXPECT_FALSE(read.query.hasQueryItem(QStringLiteral("order")));
  // The backend's token goes into the address as it came.
  EXPECT_EQ(ICalService::subscriptionUrlFor(QStringLiteral("a/+b")).section(u'=', 1), QStringLiteral("a/+b"));

  // Two renewals in a row show that the second also revokes the token the first one made.
  const QString first = await(ICalService::instance().regenerateToken());
  const QString second = await(ICalService::instance().regenerateToken());
  EXPECT_NE(first, second);
  ASSERT_EQ(valid(rider).size(), 1);
  EXPECT_EQ(valid(rider)[0].toObject().value("token").toString(), second);
  for (const QJsonValue& v : backend.table("calendar_tokens")) {
    const QJsonValue revoked = v.toObject().value("revoked_at");
    if (revoked.isString()) {
      EXPECT_TRUE(revoked.toString().endsWith(u'Z')) << revoked.toString().toStdString();
    }
  }
  EXPECT_EQ(await(ICalService::instance().getSubscriptionToken()), second);
}

TEST_F(FeedTokenTest, AUserWithoutATokenGetsOneMadeByTheBackend) {
  const QString rider = signIn();
  const QString token = await(ICalService::instance().getSubscriptionToken());
  EXPECT_FALSE(token.isEmpty());
  EXPECT_EQ(await(ICalService::instance().getSubscriptionToken()), token);
  ASSERT_EQ(valid(rider).size(), 1);
  // Request 0 is the read that finds no token and request 1 the insert. Its body may be one object
  // or an array of rows, but the row must hold the rider id and nothing else.
  const QJsonValue inserted = fakeParseJson(tableRequests("calendar_tokens")[1].body);
  EXPECT_EQ(inserted.isArray() ? inserted.toArray().first() : inserted, (QJsonObject{{"rider_id", rider}}))
      << "the client never makes a token";
}

TEST_F(FeedTokenTest, AFailureAfterTheRevokeIsARevokedFeedAndAFailedRevokeChangesNothing) {
  const QString rider = signIn();
  const QString kept = await(ICalService::instance().getSubscriptionToken());
  bool failInserts = false;
  // Returning nullopt passes the request on to the fake's normal handling. The flag is captured by
  // reference, so inserts can be made to fail later without installing another route.
  backend.onRoute("POST", QStringLiteral("/rest/v1/calendar_tokens"),
                  [&](const FakeRequest&) -> std::optional<FakeReply> {
                    if (!failInserts) return std::nullopt;
                    FakeReply reply;
                    reply.status = 500;
                    reply.body = R"({"code":"XX000","message":"boom","details":null,"hint":null})";
                    return reply;
                  });
  // The revoke fails: the old address still works, the failure is a plain one.
  backend.failWith(QStringLiteral("/rest/v1/calendar_tokens"), 500, R"({"message":"boom"})", 1);
  bool plain = false;
  // The flag stays false both when nothing is thrown and when FeedRevokedError is, so it becomes
  // true just for another kind of error.
  try {
    (void)await(ICalService::instance().regenerateToken());
  } catch (const FeedRevokedError&) {
  } catch (...) {
    plain = true;
  }
  EXPECT_TRUE(plain);
  ASSERT_EQ(valid(rider).size(), 1);
  EXPECT_EQ(valid(rider)[0].toObject().value("token").toString(), kept);

  // The capture has to exist before the failing call, or its log line would be missed.
  LogCapture logs;
  failInserts = true;
  // The revoke now succeeds and the insert fails. The caller must be able to tell this from the
  // plain failure above, because the old address no longer works.
  EXPECT_THROW((void)await(ICalService::instance().regenerateToken()), FeedRevokedError);
  EXPECT_TRUE(valid(rider).isEmpty()) << "revoked, and nothing new";
  EXPECT_TRUE(logs.contains(u"regenerateToken failed: "));
}

}  // namespace
}  // namespace qor::test
