/*
 * Answers calls about a rider's link to the training service from the backend's tables, so a call
 * sees what earlier ones wrote. The edge function picks connect or sync by the body's "action";
 * the procedures check their arguments first, then that a user is signed in, and only then touch
 * rows. A link is changed by taking a copy with linkOf, editing it and handing it to putLink.
 * Reads of training go through daysOf, which picks and orders the days, after a check of sharing.
 * Installing merges the demo links first, so the tables must be seeded by then.
 */
#include "tests/support/fake_backend/fake_intervals.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <cmath>

namespace qor::test {

namespace {

const QString kLinks = QStringLiteral("intervals_connections");
const QString kDays = QStringLiteral("rider_training_days");
const QString kProfiles = QStringLiteral("rider_power_profile");
const QString kDemoKey = QStringLiteral("demo-intervals-key");

// A missing or non-text field reads as an empty string. An empty rider id would therefore match a
// row without one, so callers rule that out before they look up.
QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

// Taken from clock(), as the "today" of daysOf is, so stamps and day windows follow the same time.
QString nowText() {
  return clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

// Gives a copy of the first matching row; edits to it reach the table only through putLink.
std::optional<QJsonObject> linkOf(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(kLinks))
    if (text(v.toObject(), "rider_id") == riderId) return v.toObject();
  return std::nullopt;
}

// Replaces, adds or, with nullopt, deletes the rider's link. All rows of the rider are left out
// before the new one is appended, so at most one remains and it moves to the end. The link must
// carry its own "rider_id", or linkOf will not find it again.
void putLink(FakeBackend& backend, const QString& riderId, const std::optional<QJsonObject>& link) {
  QJsonArray rows;
  for (const QJsonValue& v : backend.table(kLinks))
    if (text(v.toObject(), "rider_id") != riderId) rows.append(v);
  if (link) rows.append(*link);
  backend.setTable(kLinks, rows);
}

void dropRowsOf(FakeBackend& backend, const QString& table, const QString& riderId) {
  QJsonArray rows;
  for (const QJsonValue& v : backend.table(table))
    if (text(v.toObject(), "rider_id") != riderId) rows.append(v);
  backend.setTable(table, rows);
}

int countOf(const FakeBackend& backend, const QString& table, const QString& riderId) {
  int n = 0;
  for (const QJsonValue& v : backend.table(table))
    if (text(v.toObject(), "rider_id") == riderId) ++n;
  return n;
}

// Empty both for an unknown rider and for one without a name; connect turns either into null.
QString displayName(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("riders")))
    if (text(v.toObject(), "id") == riderId) return text(v.toObject(), "display_name");
  return {};
}

// The edge function's refusals: a JSON body {"ok": false, "error", "reason"}.
FakeReply refusal(int status, const QString& error, const QString& reason = {}) {
  QJsonObject body{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
  // The field is left out when there is no reason, not sent as an empty string.
  if (!reason.isEmpty()) body.insert(QStringLiteral("reason"), reason);
  return FakeReply::json(body, status);
}

// Checks run in a fixed order: key shape, consent, known key, athlete already taken. The first
// that fails gives the answer, and nothing is written until all have passed.
FakeReply connect(FakeBackend& backend, const QString& riderId, const QJsonObject& body) {
  const QJsonValue keyValue = body.value(QStringLiteral("api_key"));
  // A key that is not text becomes empty and so fails the shape check like a missing one.
  const QString key = keyValue.isString() ? keyValue.toString().trimmed() : QString();
  // Anchored, so the whole key must fit: "abc-1234" passes, "abc-123" is one character short and
  // "abc 1234" fails on the space.
  static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{8,128}")));
  if (!shape.match(key).hasMatch()) return refusal(400, QStringLiteral("bad_request"), QStringLiteral("key_shape"));
  const std::optional<QJsonObject> existing = linkOf(backend, riderId);
  // Only the JSON value true is consent; the text "true" or the number 1 is not.
  const bool consent = body.value(QStringLiteral("consent")) == QJsonValue(true);
  // Consent is asked for the first link only; a linked rider may connect again without it.
  if (!consent && !existing) return refusal(400, QStringLiteral("bad_request"), QStringLiteral("consent"));
  // The training service answers a key it does not know with 401.
  if (key != kDemoKey) return refusal(400, QStringLiteral("invalid_key"));
  // The service's athlete of this key: one a rider, the same on every run.
  const QString athleteId = QStringLiteral("i9") + riderId.right(5);
  // A rider id ending in "00042" gives athlete "i900042". The rider's own row is passed over, so
  // connecting again is no conflict.
  for (const QJsonValue& v : backend.table(kLinks)) {
    const QJsonObject row = v.toObject();
    if (text(row, "athlete_id") == athleteId && text(row, "rider_id") != riderId)
      return refusal(409, QStringLiteral("already_linked"));
  }
  // Connecting again builds on the stored row, so "connected_at" and the sharing choice survive. A
  // new link starts unshared.
  QJsonObject link = existing.value_or(QJsonObject{{QStringLiteral("rider_id"), riderId},
                                                   {QStringLiteral("connected_at"), nowText()},
                                                   {QStringLiteral("share_fitness"), false}});
  const QString name = displayName(backend, riderId);
  link.insert(QStringLiteral("athlete_id"), athleteId);
  link.insert(QStringLiteral("athlete_name"), name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name));
  link.insert(QStringLiteral("status"), QStringLiteral("active"));
  link.insert(QStringLiteral("last_error"), QJsonValue(QJsonValue::Null));
  link.insert(QStringLiteral("last_sync_at"), nowText());
  // Days are counted afresh from the training table, while "activities" keeps its stored number,
  // or 0 when there is none.
  link.insert(QStringLiteral("days"), countOf(backend, kDays, riderId));
  link.insert(QStringLiteral("activities"), link.value(QStringLiteral("activities")).toInt(0));
  putLink(backend, riderId, link);
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true},
                                     {QStringLiteral("athlete_id"), athleteId},
                                     {QStringLiteral("athlete_name"), link.value(QStringLiteral("athlete_name"))},
                                     {QStringLiteral("days"), link.value(QStringLiteral("days"))},
                                     {QStringLiteral("activities"), link.value(QStringLiteral("activities"))},
                                     {QStringLiteral("sync"), QStringLiteral("synced")}});
}

// Moves only "last_sync_at"; the counts in the answer are those stored by the link, not counted
// again.
FakeReply sync(FakeBackend& backend, const QString& riderId) {
  std::optional<QJsonObject> link = linkOf(backend, riderId);
  if (!link) return refusal(400, QStringLiteral("not_connected"));
  link->insert(QStringLiteral("last_sync_at"), nowText());
  putLink(backend, riderId, link);
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true},
                                     {QStringLiteral("days"), link->value(QStringLiteral("days"))},
                                     {QStringLiteral("activities"), link->value(QStringLiteral("activities"))},
                                     {QStringLiteral("sync"), QStringLiteral("synced")}});
}

FakeReply intervalsLink(FakeBackend& backend, const FakeRequest& request) {
  if (request.userId.isEmpty()) return FakeReply::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("forbidden")}}, 401);
  // A body that is no object reads as an empty one, so its action is empty and ends in
  // bad_request. The rider comes from the request's user, not from the body, so callers change
  // only their own link.
  const QJsonObject body = request.json().toObject();
  const QString action = body.value(QStringLiteral("action")).toString();
  if (action == u"connect") return connect(backend, request.userId, body);
  if (action == u"sync") return sync(backend, request.userId);
  return refusal(400, QStringLiteral("bad_request"));
}

FakeReply notSignedIn() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

FakeReply myStatus(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_intervals_my_status"), args, {})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const std::optional<QJsonObject> link = linkOf(backend, request.userId);
  // Not being linked is a normal answer here, a JSON null, where setSharing refuses with an error.
  if (!link) return FakeReply::json(QJsonValue(QJsonValue::Null));
  QJsonObject out = *link;
  out.remove(QStringLiteral("rider_id"));
  return FakeReply::json(out);
}

FakeReply setSharing(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_intervals_set_sharing"), args, {"p_share"})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  std::optional<QJsonObject> link = linkOf(backend, request.userId);
  if (!link) return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("not_connected"));
  // Anything but true turns sharing off.
  const bool share = args.value(QStringLiteral("p_share")) == QJsonValue(true);
  link->insert(QStringLiteral("share_fitness"), share);
  // Stamped each time sharing is turned on; turning it off leaves the last consent time in place.
  if (share) link->insert(QStringLiteral("share_consented_at"), nowText());
  // Either choice ends a pause.
  link->insert(QStringLiteral("share_paused_at"), QJsonValue(QJsonValue::Null));
  putLink(backend, request.userId, link);
  return FakeReply::json(QJsonObject{{QStringLiteral("sharing"), share}});
}

FakeReply disconnect(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_intervals_disconnect"), args, {})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  // Succeeds without a link too. As the whole row goes, the sharing choice goes with it, and a
  // later connect needs consent again and starts unshared.
  putLink(backend, request.userId, std::nullopt);
  dropRowsOf(backend, kDays, request.userId);
  dropRowsOf(backend, kProfiles, request.userId);
  return FakeReply::json(QJsonObject{{QStringLiteral("disconnected"), true}});
}

// Whose training a caller may read: their own, or a rider who shares.
bool maySee(const FakeBackend& backend, const QString& caller, const QString& riderId) {
  // One's own training needs neither a link nor sharing.
  if (caller == riderId) return true;
  const std::optional<QJsonObject> link = linkOf(backend, riderId);
  return link && link->value(QStringLiteral("share_fitness")) == QJsonValue(true);
}

// Gives the rider's days inside the window, oldest first; fitnessHistory relies on that order.
QList<QJsonObject> daysOf(const FakeBackend& backend, const QString& riderId, int lastDays) {
  const QDate today = clock().nowDateTime().toUTC().date();
  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(kDays)) {
    const QJsonObject row = v.toObject();
    if (text(row, "rider_id") != riderId) continue;
    const QDate day = QDateTime::fromString(text(row, "day"), Qt::ISODate).toUTC().date();
    // Today counts as the first day of the window. With lastDays 7 on the 10th, the 4th (6 days
    // back) stays and the 3rd (7 days back) drops out, as do later days and unreadable dates.
    if (!day.isValid() || day.daysTo(today) >= lastDays || day > today) continue;
    rows << row;
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const QJsonObject& a, const QJsonObject& b) { return text(a, "day") < text(b, "day"); });
  return rows;
}

FakeReply trainingDays(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_rider_training_days"), args, {"p_rider", "p_days"})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const QString riderId = args.value(QStringLiteral("p_rider")).toString();
  QJsonArray out;
  // A rider who does not share gives the same empty list as one without days, so the caller cannot
  // tell the two apart.
  if (!maySee(backend, request.userId, riderId)) return FakeReply::json(out);
  // A missing or non-integer p_days means 90; 0 becomes 1 and 1000 becomes 365.
  for (const QJsonObject& row : daysOf(backend, riderId, std::clamp(args.value(QStringLiteral("p_days")).toInt(90), 1, 365))) {
    QJsonObject day = row;
    day.remove(QStringLiteral("rider_id"));
    out.append(day);
  }
  return FakeReply::json(out);
}

FakeReply fitnessHistory(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_rider_fitness_history"), args, {"p_rider", "p_weeks"})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const QString riderId = args.value(QStringLiteral("p_rider")).toString();
  const int weeks = std::clamp(args.value(QStringLiteral("p_weeks")).toInt(12), 1, 52);
  QJsonArray out;
  // Training counts for the league only while the rider shares it.
  const std::optional<QJsonObject> link = linkOf(backend, riderId);
  // Stricter than trainingDays: riders who do not share get an empty history even of themselves.
  if (!link || link->value(QStringLiteral("share_fitness")) != QJsonValue(true)) return FakeReply::json(out);
  // The week's last day stands for the week (weeks start on Monday).
  QMap<QDate, QJsonObject> byWeek;
  // The window counts back from today, not from a Monday. One week asked on a Wednesday runs from
  // the Thursday before, so it touches two calendar weeks.
  for (const QJsonObject& row : daysOf(backend, riderId, weeks * 7)) {
    const QDate day = QDateTime::fromString(text(row, "day"), Qt::ISODate).toUTC().date();
    // dayOfWeek runs from 1 (Monday) to 7: a Thursday goes back 3 days, a Sunday 6. Rows come in
    // day order and insert replaces, so the latest day of the week remains.
    byWeek.insert(day.addDays(1 - day.dayOfWeek()), row);
  }
  // QMap iterates by key, so the weeks come out oldest first.
  for (auto it = byWeek.constBegin(); it != byWeek.constEnd(); ++it) {
    const double fitness = it.value().value(QStringLiteral("ctl")).toDouble();
    const double fatigue = it.value().value(QStringLiteral("atl")).toDouble();
    // Form is rounded from the unrounded difference, so it can be one off the rounded pair: 50.4
    // and 40.6 give 50, 41 and a form of 10.
    out.append(QJsonObject{{QStringLiteral("week_start"), it.key().startOfDay(Qt::UTC).toString(Qt::ISODate)},
                           {QStringLiteral("fitness"), std::round(fitness)},
                           {QStringLiteral("fatigue"), std::round(fatigue)},
                           {QStringLiteral("form"), std::round(fitness - fatigue)},
                           {QStringLiteral("source"), QStringLiteral("intervals")}});
  }
  return FakeReply::json(out);
}

// The seed's demo links merged into the connections by rider.
void mergeDemoLinks(FakeBackend& backend) {
  const QString demo = QStringLiteral("intervals_demo_links");
  backend.rest().closeToClients(demo);
  for (const QJsonValue& v : backend.table(demo)) {
    const QJsonObject row = v.toObject();
    const QString riderId = text(row, "rider_id");
    // An empty id could match a connection that has none.
    if (riderId.isEmpty()) continue;
    QJsonObject link = linkOf(backend, riderId).value_or(QJsonObject());
    // The demo row's fields win over stored ones of the same name; the other stored fields stay.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) link.insert(it.key(), it.value());
    putLink(backend, riderId, link);
  }
}

}  // namespace

void installFakeIntervals(FakeBackend& backend) {
  mergeDemoLinks(backend);
  backend.rest().closeToClients(kDays);
  // A handler registered before this call is kept. The lambda holds a reference, so the backend
  // must outlive its use.
  if (!backend.functions().has(QStringLiteral("intervals-link")))
    backend.onFunction(QStringLiteral("intervals-link"), [&backend](const FakeRequest& r) { return intervalsLink(backend, r); });
  backend.installProcedure("fn_intervals_my_status", &myStatus);
  backend.installProcedure("fn_intervals_set_sharing", &setSharing);
  backend.installProcedure("fn_intervals_disconnect", &disconnect);
  backend.installProcedure("fn_rider_training_days", &trainingDays);
  backend.installProcedure("fn_rider_fitness_history", &fitnessHistory);
}

}  // namespace qor::test
