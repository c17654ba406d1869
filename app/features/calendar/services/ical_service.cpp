/*
 * Turns calendar events into iCalendar text, manages the rider's feed token and builds share links
 * for single events. The export path is synchronous: each event becomes a VEVENT block with UTC
 * times and escaped text, then the whole is encoded as UTF-8. The token path runs as coroutines
 * against the calendar_tokens table, where a row with a null revoked_at is the live one; reading
 * creates a row when none is live, and regenerating revokes first and inserts after. Failures on
 * that path are logged and then passed on to the caller.
 */
#include "app/features/calendar/services/ical_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/constants/build_settings.h"
#include "app/core/utils/league_time.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"
#include "lib/routing/route_location.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace qor {

namespace {

const QString kLogTag = QStringLiteral("ICalService");
const QString kTable = QStringLiteral("calendar_tokens");

// The domain that makes event UIDs unique: the league website's host.
QString uidDomain() {
  const QString host = QUrl(BuildSettings::current().websiteUrl).host();
  // A website URL without a host, such as one lacking a scheme, yields an empty string here; the
  // fallback keeps the part after "@" in a UID from being blank.
  return host.isEmpty() ? QStringLiteral("qorvane-dizuro.app") : host;
}

// One content line, ended by a single line feed and never folded.
void appendLine(QString& out, const QString& line) {
  out += line;
  out += u'\n';
}

// Pads with a zero on the left, so 7 gives "07"; a longer number is not cut.
QString twoDigits(int n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Hands back the same exception pointer, so a catch block can log and keep the error in one
// statement.
std::exception_ptr logged(const char* operation, std::exception_ptr error) {
  log(kLogTag, QLatin1StringView(operation) + QStringLiteral(" failed: ") + errorText(error));
  return error;
}

// Throws before any request is built when nobody is signed in, so the queries below have a rider
// id to filter on.
QString signedInRider() {
  const std::optional<QString> id = SupabaseService::currentUserId();
  if (!id) throw Error(QStringLiteral("AuthException"), QStringLiteral("Not signed in"));
  return *id;
}

// A value that is not an object reads as an empty one, so a malformed row ends in the same
// exception as a missing or empty token.
QString tokenOf(const QJsonValue& row) {
  const QJsonValue token = row.toObject().value(QStringLiteral("token"));
  if (!token.isString() || token.toString().isEmpty())
    throw Error(QStringLiteral("FormatException"), QStringLiteral("calendar_tokens: the row carries no token"));
  return token.toString();
}

// A new row for the rider; the backend makes its token. Exactly one row comes back.
QCoro::Task<QString> insertToken(QString rider) {
  const QJsonObject row{{QStringLiteral("rider_id"), rider}};
  auto pending = SupabaseService::client().from(kTable).insert(row).select(QStringLiteral("token")).single();
  const auto made = co_await std::move(pending);
  co_return tokenOf(made.data);
}

QCoro::Task<QString> readOrMakeToken() {
  const QString rider = signedInRider();
  auto pending = SupabaseService::client()
                         .from(kTable)
                         .select(QStringLiteral("token"))
                         .eq(QStringLiteral("rider_id"), rider)
                         .is(QStringLiteral("revoked_at"), backend::IsValue::Null)
                         .limit(1)
                         .execute();
  const auto found = co_await std::move(pending);
  const QJsonArray rows = found.rows();
  // The query skips revoked rows, so a rider whose rows are all revoked gets a new token just like
  // one with no row.
  if (!rows.isEmpty()) co_return tokenOf(rows.first());
  auto made = insertToken(rider);
  co_return co_await std::move(made);
}

}  // namespace

ICalService& ICalService::instance() {
  return Instance<ICalService>::get();
}

void ICalService::setInstanceForTesting(ICalService* service) {
  Instance<ICalService>::setForTesting(service);
}

// Converts to UTC before splitting into fields, because the closing "Z" declares UTC. For example,
// 14:30 at UTC+2 on 5 July 2025 becomes "20250705T123000Z". Milliseconds are dropped.
QString ICalService::formatDt(const QDateTime& instant) {
  const QDateTime utc = instant.toUTC();
  const QDate d = utc.date();
  const QTime t = utc.time();
  return QString::number(d.year()) + twoDigits(d.month()) + twoDigits(d.day()) + QLatin1Char('T') +
         twoDigits(t.hour()) + twoDigits(t.minute()) + twoDigits(t.second()) + QLatin1Char('Z');
}

// Escapes in a single pass over the input, so the backslashes it adds are not escaped again. The
// text "a;b", a CRLF and "c" come out as "a\;b\nc", where "\n" is a backslash and a letter; a raw
// break would end the content line early.
QString ICalService::escapeText(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\' || c == u';' || c == u',') {
      out += u'\\';
      out += c;
    } else if (c == u'\r') {
      // CRLF and a lone CR are each one line break.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += QStringLiteral("\\n");
    } else if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else {
      out += c;
    }
  }
  return out;
}

QString ICalService::generateIcs(const QList<CalendarEvent>& events) {
  QString out;
  for (const char* line : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//QOR//Calendar//EN", "CALSCALE:GREGORIAN",
                           "METHOD:PUBLISH", "X-WR-CALNAME:Qorvane Dizuro Calendar"})
    appendLine(out, QString::fromLatin1(line));
  const QString domain = uidDomain();
  for (const CalendarEvent& e : events) {
    appendLine(out, QStringLiteral("BEGIN:VEVENT"));
    appendLine(out, QStringLiteral("UID:") + escapeText(e.id) + QLatin1Char('@') + domain);
    appendLine(out, QStringLiteral("DTSTART:") + formatDt(e.startsAt));
    // End, location and description are optional, and an absent one leaves out its whole line
    // rather than writing an empty value.
    if (e.endsAt) appendLine(out, QStringLiteral("DTEND:") + formatDt(*e.endsAt));
    appendLine(out, QStringLiteral("SUMMARY:") + escapeText(e.title));
    if (e.location) appendLine(out, QStringLiteral("LOCATION:") + escapeText(*e.location));
    if (e.description) appendLine(out, QStringLiteral("DESCRIPTION:") + escapeText(*e.description));
    appendLine(out, QStringLiteral("END:VEVENT"));
  }
  appendLine(out, QStringLiteral("END:VCALENDAR"));
  return out;
}

QByteArray ICalService::exportBytes(const QList<CalendarEvent>& events) {
  return generateIcs(events).toUtf8();
}

// Cuts trailing slashes from the project URL first, so the joined path starts with exactly one
// slash.
QString ICalService::subscriptionUrlFor(const QString& token) {
  QString base = SupabaseService::client().config().projectUrl.toString();
  while (base.endsWith(u'/')) base.chop(1);
  return base + QStringLiteral("/functions/v1/calendar-feed?token=") + token;
}

QCoro::Task<QString> ICalService::getSubscriptionToken() {
  std::exception_ptr failure;
  try {
    auto token = readOrMakeToken();
    co_return co_await std::move(token);
  } catch (...) {
    failure = logged("getSubscriptionToken", std::current_exception());
  }
  std::rethrow_exception(failure);
}

QCoro::Task<QString> ICalService::getSubscriptionUrl() {
  std::exception_ptr failure;
  try {
    auto pending = getSubscriptionToken();
    const QString token = co_await std::move(pending);
    co_return subscriptionUrlFor(token);
  } catch (...) {
    failure = logged("getSubscriptionUrl", std::current_exception());
  }
  std::rethrow_exception(failure);
}

// Revokes the rider's live rows before inserting the new one, and returns the new token, not the
// URL.
QCoro::Task<QString> ICalService::regenerateToken() {
  std::exception_ptr failure;
  bool revoked = false;
  try {
    const QString rider = signedInRider();
    // Times this client writes are UTC with "Z".
    const QJsonObject change{{QStringLiteral("revoked_at"), clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    auto revoke = SupabaseService::client()
                      .from(kTable)
                      .update(change)
                      .eq(QStringLiteral("rider_id"), rider)
                      .is(QStringLiteral("revoked_at"), backend::IsValue::Null)
                      .execute();
    co_await std::move(revoke);
    // From here the old token is already revoked. If the insert then fails, the caller gets
    // FeedRevokedError wrapping the cause; a failure before this point is rethrown unchanged.
    revoked = true;
    auto made = insertToken(rider);
    co_return co_await std::move(made);
  } catch (...) {
    failure = logged("regenerateToken", std::current_exception());
  }
  if (revoked) throw FeedRevokedError(failure);
  std::rethrow_exception(failure);
}

// Picks the most specific page: a ZRL event first, then for stage events the stage id ahead of the
// race id. Everything else, including a stage event with neither id, falls through to the calendar
// deep link with date and event.
QString calendarShareRoute(const CalendarEvent& event) {
  auto segment = [](const QString& id) { return routing::RouteLocation::encodePathSegment(id); };
  if (event.isZrl()) return QStringLiteral("/zrl/") + segment(event.id);
  if (event.source == EventSource::stage && event.stageId) return QStringLiteral("/stage/") + segment(*event.stageId);
  if (event.source == EventSource::stage && event.raceId) return QStringLiteral("/race/") + segment(*event.raceId);
  // The day is taken in the event's own time zone, since an instant near midnight can fall on
  // different dates in different zones.
  const QString day = leagueDayIso(event.startsAt, event.timezone.value_or(QStringLiteral("Europe/Copenhagen")));
  return routing::RouteLocation::withQuery(QStringLiteral("/calendar"),
                                  {{QStringLiteral("date"), day}, {QStringLiteral("event"), event.id}});
}

QString calendarShareLink(const CalendarEvent& event) {
  // Form encoding: all but letters, digits and "-._~" percent-encoded, a blank as "+".
  QByteArray value = QUrl::toPercentEncoding(calendarShareRoute(event), QByteArray(" "));
  // Blanks were excluded from the encoding above so they can become "+" here; a plus in the route
  // is already "%2B" and stays distinct. The route "/stage/7" gives "%2Fstage%2F7".
  value.replace(' ', '+');
  return QStringLiteral("qor://open?route=") + QString::fromLatin1(value);
}

}  // namespace qor
