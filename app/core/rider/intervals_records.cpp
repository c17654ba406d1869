/*
 * Turns the training service's JSON into records, its failures into an exception with a text for
 * the user, and timestamps into short "ago" phrases. Fields a record can't do without, such as a
 * training day's date or a profile's lists, throw when malformed, while optional times and
 * measurements become none. The small helpers at the top hold those lenient rules, and the
 * strict:: readers cover the typed fields.
 */
#include "app/core/rider/intervals_records.h"

#include "app/core/rider/intervals_site.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/json_text.h"
#include "lib/base/clock.h"
#include "app/core/utils/strict_fields.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The athlete id as text whatever JSON type it came in; none reads as empty.
QString idText(const QJsonValue& v) {
  return v.isNull() ? QString() : jsonTextForm(v);
}

// An absent count reads as 0.
int count(const QJsonObject& row, QStringView key) {
  return strict::int32(row, key, 0);
}

// A non-empty text parsed leniently; anything else none.
std::optional<QDateTime> lenientTime(const QJsonValue& v) {
  if (!v.isString() || v.toString().trimmed().isEmpty()) return std::nullopt;
  return readDateTime(v);
}

// Gives none and not 0 for a missing value, so "no measurement" stays distinct from a measured
// zero. A number sent as text is none as well.
std::optional<double> finiteNumber(const QJsonValue& v) {
  if (!v.isDouble() || !std::isfinite(v.toDouble())) return std::nullopt;
  return v.toDouble();
}

}  // namespace

IntervalsStatus IntervalsStatus::fromJson(const QJsonObject& row) {
  IntervalsStatus s;
  s.athleteId = idText(row.value(QStringLiteral("athlete_id")));
  if (const std::optional<QString> name = strict::optText(row, u"athlete_name")) {
    const QString trimmed = name->trimmed();
    // A name of nothing but spaces counts as no name, and athleteName keeps its default.
    if (!trimmed.isEmpty()) s.athleteName = trimmed;
  }
  if (const std::optional<QString> status = strict::optText(row, u"status")) s.status = *status;
  // Two stages: the field is first read as optional text, then parsed as a time, so an empty text
  // leaves no sync time.
  if (const std::optional<QString> lastSync = strict::optText(row, u"last_sync_at")) s.lastSyncAt = lenientTime(*lastSync);
  s.lastError = strict::optText(row, u"last_error");
  s.shareFitness = readStrictBool(row.value(QStringLiteral("share_fitness")));
  if (const std::optional<QString> paused = strict::optText(row, u"share_paused_at")) s.sharePausedAt = lenientTime(*paused);
  s.days = count(row, u"days");
  s.activities = count(row, u"activities");
  return s;
}

IntervalsConnectResult IntervalsConnectResult::fromJson(const QJsonObject& row) {
  IntervalsConnectResult r;
  r.athleteId = idText(row.value(QStringLiteral("athlete_id")));
  r.athleteName = strict::optText(row, u"athlete_name");
  // These three fields are checked for their type but not carried into the result.
  strict::expectNumber(row, u"days");
  strict::expectNumber(row, u"activities");
  strict::expectText(row, u"sync");
  return r;
}

IntervalsSyncResult IntervalsSyncResult::fromJson(const QJsonObject& row) {
  IntervalsSyncResult r;
  r.days = count(row, u"days");
  r.activities = count(row, u"activities");
  r.sync = strict::text(row, u"sync", QString());
  return r;
}

// The base class is initialised before the members, so the message is built from error and reason
// before they are moved from.
IntervalsException::IntervalsException(QString error, std::optional<QString> reason)
    : Error(QStringLiteral("IntervalsException"), messageFor(error, reason), error),
      error_(std::move(error)),
      reason_(std::move(reason)) {}

// Accepts the error body as an object or as text that holds one. Whatever can't be read as an
// object, such as a plain "Bad gateway", ends up as intervals_unavailable with no reason.
IntervalsException IntervalsException::fromResponse(const QJsonValue& value) {
  std::optional<QJsonObject> object;
  if (value.isObject()) {
    object = value.toObject();
  } else if (value.isString() && value.toString().trimmed().startsWith(u'{')) {
    // Text that starts with a brace but doesn't parse leaves the object unset, so the defaults
    // below stand.
    const QJsonDocument doc = QJsonDocument::fromJson(value.toString().trimmed().toUtf8());
    if (doc.isObject()) object = doc.object();
  }
  QString error = QStringLiteral("intervals_unavailable");
  std::optional<QString> reason;
  if (object) {
    const QJsonValue e = object->value(QStringLiteral("error"));
    // A missing, empty or non-text code keeps the default, so the exception has a code to choose
    // its message by.
    if (e.isString() && !e.toString().isEmpty()) error = e.toString();
    const QJsonValue r = object->value(QStringLiteral("reason"));
    if (r.isString()) reason = r.toString();
  }
  return IntervalsException(error, reason);
}

// Maps a code to the sentence shown to the user. The reason matters for bad_request alone:
// "consent" asks for the tick box, and a missing or unknown reason gets the general line.
QString IntervalsException::messageFor(const QString& error, const std::optional<QString>& reason) {
  const QString service = intervalsServiceName();
  if (error == u"invalid_key")
    return service + QStringLiteral(" didn't accept that key. Copy it again from Settings → Developer settings.");
  if (error == u"already_linked")
    return QStringLiteral("That Intervals account is already connected to another Qorvane Dizuro rider.");
  if (error == u"rate_limited") return QStringLiteral("Too many tries — wait an hour and try again.");
  if (error == u"intervals_busy") return service + QStringLiteral(" is busy right now. Try again in a minute.");
  if (error == u"intervals_unavailable") return QStringLiteral("Couldn't reach ") + service + QStringLiteral(". Try again later.");
  if (error == u"not_configured") return QStringLiteral("Connecting Intervals is not switched on yet on our side.");
  if (error == u"not_connected") return QStringLiteral("Connect ") + service + QStringLiteral(" first.");
  if (error == u"forbidden") return QStringLiteral("Your Qorvane Dizuro account is suspended.");
  if (error == u"bad_request") {
    if (reason == u"key_shape") return QStringLiteral("That doesn't look like an Intervals API key.");
    if (reason == u"consent") return QStringLiteral("Tick the consent box first.");
    return QStringLiteral("Something was missing in the request.");
  }
  // A code without its own sentence is shown in brackets, so a new backend code still gives a
  // readable message.
  return QStringLiteral("Something went wrong (") + error + QStringLiteral(").");
}

TrainingDay TrainingDay::fromJson(const QJsonObject& row) {
  const QJsonValue day = row.value(QStringLiteral("day"));
  const std::optional<QDateTime> parsed = day.isString() ? readDateTime(day) : std::nullopt;
  // The date is the one required field; a day without ctl or atl is kept with those left empty.
  if (!parsed || !parsed->isValid()) throw RecordFormatError(QStringLiteral("TrainingDay: \"day\" is not a date"));
  TrainingDay d;
  d.day = *parsed;
  d.ctl = finiteNumber(row.value(QStringLiteral("ctl")));
  d.atl = finiteNumber(row.value(QStringLiteral("atl")));
  d.syncedAt = lenientTime(row.value(QStringLiteral("synced_at")));
  return d;
}

namespace training {

double PowerProfile::maxWatts() const {
  double best = 0;
  bool any = false;
  for (qsizetype i = 0; i < size(); ++i)
    if (watts[i] && (!any || *watts[i] > best)) {
      best = *watts[i];
      any = true;
    }
  return any ? best : 0;
}

// Tests whether a value is present, not its size: a recorded 0 watts makes the profile non-empty.
bool PowerProfile::isEmpty() const {
  for (qsizetype i = 0; i < size(); ++i)
    if (watts[i]) return false;
  return true;
}

PowerProfile PowerProfile::fromJson(const QJsonObject& row) {
  const QJsonValue window = row.value(QStringLiteral("window"));
  if (!window.isString()) throw RecordFormatError(QStringLiteral("PowerProfile: \"window\" is missing"));
  const QJsonValue secs = row.value(QStringLiteral("secs"));
  const QJsonValue watts = row.value(QStringLiteral("watts"));
  if (!secs.isArray() || !watts.isArray())
    throw RecordFormatError(QStringLiteral("PowerProfile: \"secs\" and \"watts\" must be lists"));
  PowerProfile p;
  p.window = window.toString();
  for (const QJsonValue& v : secs.toArray()) {
    const double d = v.toDouble(0);
    // Clamped before the conversion so the result fits an int: 60.9 gives 60 and -5 gives 0. A bad
    // entry becomes 0 instead of being skipped, because skipping it would pair later durations
    // with the wrong watts.
    p.secs.append(std::isfinite(d) ? int(std::clamp(std::trunc(d), 0.0, 1e9)) : 0);
  }
  // Unreadable watts stay in the list as none, which keeps the positions lined up with secs.
  for (const QJsonValue& v : watts.toArray()) p.watts.append(finiteNumber(v));
  if (p.secs.size() != p.watts.size()) {
    // The lists are parallel; a row that breaks that keeps the points both hold.
    log(u"Intervals", QStringLiteral("power profile \"%1\": %2 durations but %3 watts; using %4")
                          .arg(p.window)
                          .arg(p.secs.size())
                          .arg(p.watts.size())
                          .arg(p.size()));
    // One length, taken before the cuts, is applied to both lists: 5 durations with 3 watts leave
    // 3 of each.
    const qsizetype n = p.size();
    p.secs.resize(n);
    p.watts.resize(n);
  }
  p.sampledAt = lenientTime(row.value(QStringLiteral("sampled_at")));
  return p;
}

}  // namespace training

namespace training {

QString agoText(const QDateTime& time) {
  const qint64 secs = time.secsTo(clock().nowDateTime());
  // A time in the future gives a negative difference and lands here too, so a clock slightly
  // behind still reads sensibly.
  if (secs < 60) return QStringLiteral("just now");
  // Divisions drop the remainder: 119 seconds read as "1 min ago".
  const qint64 minutes = secs / 60;
  if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min ago");
  const qint64 hours = minutes / 60;
  // Hours run up to 47, so the day count starts at 2 and needs no singular form: 47 hours stay "47
  // h ago", while 48 and 71 both give "2 days ago".
  if (hours < 48) return QString::number(hours) + QStringLiteral(" h ago");
  return QString::number(hours / 24) + QStringLiteral(" days ago");
}

}  // namespace training

// Puts the phrase in a sentence, as in "last synced 5 min ago"; the text is fixed when built, so a
// view must ask again to keep it current.
QString lastSyncedText(const QDateTime& time) {
  return QStringLiteral("last synced ") + training::agoText(time);
}

}  // namespace qor
