/*
 * Answers the league admins' procedures for checking who owns a Zwift ID, over tables kept in the
 * fake backend. installFakeZwiftChecks registers the handlers; each one checks the call's
 * arguments, then the caller's admin role, and only then reads or changes rows. Rulings go through
 * setClaim, which keeps a claim and the rider's own row in step, and are then logged. The queue is
 * computed afresh from the tables on each call, so it reflects earlier rulings at once. The
 * waiting count and an ID's standing are read from the same tables, without any admin check.
 */
#include "tests/support/fake_backend/fake_zwift_checks.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qor::test {

namespace {

// A claim row is keyed by rider and Zwift ID together, so several riders can hold claims on one
// ID. The decisions table is only appended to here.
const QString kClaims = QStringLiteral("zwift_id_claims");
const QString kDisputes = QStringLiteral("zwift_id_disputes");
const QString kDecisions = QStringLiteral("zwift_id_decisions");

QString s(const char* text) {
  return QString::fromUtf8(text);
}

// A missing, null or non-text field reads as an empty string, so two absent fields compare equal;
// callers that match on an ID must rule out empty first where that matters.
QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

// Takes the time from the app's clock, not straight from the system, and writes it in UTC with
// milliseconds.
QString nowText() {
  return qor::clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

bool isLeagueAdmin(const FakeBackend& b, const QString& userId) {
  // Without this, a role row lacking "rider_id" would read as empty and match a caller who is not
  // signed in.
  if (userId.isEmpty()) return false;
  for (const QJsonValue& v : b.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league" && text(r, "role") == u"admin") return true;
  }
  return false;
}

// An unknown rider gives an empty object, from which the callers read an empty name.
QJsonObject riderRow(const FakeBackend& b, const QString& id) {
  for (const QJsonValue& v : b.table(s("riders")))
    if (text(v.toObject(), "id") == id) return v.toObject();
  return {};
}

// The mere presence of a row counts; nothing else in it is looked at.
bool banned(const FakeBackend& b, const QString& id) {
  for (const QJsonValue& v : b.table(s("rider_bans")))
    if (text(v.toObject(), "rider_id") == id) return true;
  return false;
}

// Answers an explicit null for an unknown rider or a missing name: inserting an undefined value
// into a QJsonObject would drop the key from the reply.
QJsonValue nameOf(const FakeBackend& b, const QString& id) {
  const QJsonValue n = riderRow(b, id).value(u"display_name");
  return n.isString() ? n : QJsonValue(QJsonValue::Null);
}

// Declared ahead because claimOut needs it before its definition.
QJsonValue evidenceOf(const FakeBackend& b, const QJsonValue& stored, qint64 zwiftId);

// Whether the rider's name in the league is one of the ZwiftPower names the
// evidence shows, as the check compares them (blanks and letter case aside):
// read from the evidence shown beside it, so the two never disagree.
bool namesMatch(const FakeBackend& b, const QString& rider, const QJsonValue& evidence) {
  // Only blanks at the ends are dropped: " Rider One" matches "rider one", but two blanks between
  // the words would not. A rider without a name matches nothing, not even an evidence entry with a
  // blank name.
  const QString name = nameOf(b, rider).toString().trimmed();
  if (name.isEmpty()) return false;
  for (const QJsonValue& v : evidence.toObject().value(u"names").toArray())
    if (text(v.toObject(), "name").trimmed().compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Starts from the whole stored row, so its other fields reach the reply unchanged, and replaces
// the stored evidence with what evidenceOf makes of it.
QJsonObject claimOut(const FakeBackend& b, const QJsonObject& c) {
  QJsonObject out = c;
  const QJsonValue evidence = evidenceOf(b, c.value(u"evidence"), c.value(u"zwift_id").toInteger());
  out.insert(s("evidence"), evidence);
  out.insert(s("names_match"), namesMatch(b, text(c, "rider_id"), evidence));
  out.insert(s("name"), nameOf(b, text(c, "rider_id")));
  out.insert(s("banned"), banned(b, text(c, "rider_id")));
  return out;
}

// The claim of `rider` for `zwiftId` (any status), or none.
std::optional<QJsonObject> claimOf(const FakeBackend& b, const QString& rider, qint64 zwiftId) {
  for (const QJsonValue& v : b.table(kClaims)) {
    const QJsonObject c = v.toObject();
    if (text(c, "rider_id") == rider && c.value(u"zwift_id").toInteger() == zwiftId) return c;
  }
  return std::nullopt;
}

// Gives "verified", "pending" or "none"; a rejected claim shows as "none".
QString claimStatus(const FakeBackend& b, const QString& rider, qint64 zwiftId) {
  return fakeZwiftIdStanding(b, rider, zwiftId);
}

// What the queue shows of an ID's races: the ZwiftPower names its evidence
// holds, else the races the league counts for the rider who holds the ID now
// (his "race_results" rows, as his career page counts them).
QJsonValue evidenceOf(const FakeBackend& b, const QJsonValue& stored, qint64 zwiftId) {
  // Evidence that is null or not an object becomes an empty object here, and so takes the path
  // through the race results.
  QJsonObject evidence = stored.toObject();
  if (!evidence.value(u"names").toArray().isEmpty()) return stored;
  // Riders without an ID read as 0, so an ID of 0 must never find a holder. Should two rows carry
  // the same ID, the later one wins.
  QString holder;
  for (const QJsonValue& v : b.table(s("riders")))
    if (v.toObject().value(u"zwift_id").toInteger() == zwiftId && zwiftId != 0) holder = text(v.toObject(), "id");
  if (holder.isEmpty()) return stored;
  int results = 0;
  QString last;
  for (const QJsonValue& v : b.table(s("race_results"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") != holder) continue;
    ++results;
    // Compares the times as text, which gives the latest race only while "recorded_at" keeps one
    // sortable format throughout.
    last = std::max(last, text(r, "recorded_at"));
  }
  // With nothing to add, the stored value goes back untouched, so null evidence stays null.
  if (results == 0) return stored;
  evidence.insert(s("names"), QJsonArray{QJsonObject{{s("name"), nameOf(b, holder)},
                                                     {s("results"), results},
                                                     {s("last_race"), last.isEmpty() ? QJsonValue() : QJsonValue(last)}}});
  // Overwrites any stored count, while the counts below are filled in only when absent. A holder
  // with 3 results gets one name with "results" 3, "linked" 3, and 0 for each count not stored.
  evidence.insert(s("linked"), results);
  for (const char* key : {"linked_other", "held", "unassigned"})
    if (!evidence.contains(QLatin1StringView(key))) evidence.insert(QLatin1StringView(key), 0);
  return evidence;
}

// The caller passes the evidence in, so both sides of a dispute are judged against the same names.
// The status is looked up now, not taken from the dispute row.
QJsonObject riderOut(const FakeBackend& b, const QString& id, qint64 zwiftId, bool sameAsWhenOpened,
                     const QJsonValue& evidence) {
  return QJsonObject{{s("rider_id"), id},
                     {s("name"), nameOf(b, id)},
                     {s("status"), claimStatus(b, id, zwiftId)},
                     {s("names_match"), namesMatch(b, id, evidence)},
                     {s("same_as_when_opened"), sameAsWhenOpened},
                     {s("banned"), banned(b, id)}};
}

// Sets the status of `rider`'s claim of `zwiftId` (adding one when absent) and their Zwift ID.
void setClaim(FakeBackend& b, const QString& rider, qint64 zwiftId, const QString& status) {
  QJsonArray claims = b.table(kClaims);
  bool found = false;
  for (qsizetype i = 0; i < claims.size(); ++i) {
    QJsonObject c = claims.at(i).toObject();
    // There is no early exit: should the pair appear twice, both rows are updated.
    if (text(c, "rider_id") != rider || c.value(u"zwift_id").toInteger() != zwiftId) continue;
    c.insert(s("status"), status);
    c.insert(s("admin_ruled"), true);
    c.insert(s("disputed"), false);
    // A verification moves the claim to method "admin", which takes it off the queue's list of
    // automatic ones. A rejection leaves the earlier method and time as they were.
    if (status == u"verified") {
      c.insert(s("method"), s("admin"));
      c.insert(s("verified_at"), nowText());
    }
    claims.replace(i, c);
    found = true;
  }
  if (!found)
    claims.append(QJsonObject{{s("rider_id"), rider}, {s("zwift_id"), zwiftId}, {s("status"), status},
                              {s("method"), s("admin")}, {s("admin_ruled"), true}});
  b.setTable(kClaims, claims);
  QJsonArray riders = b.table(s("riders"));
  for (qsizetype i = 0; i < riders.size(); ++i) {
    QJsonObject r = riders.at(i).toObject();
    if (text(r, "id") != rider) continue;
    // Verifying replaces whatever ID the rider had; rejecting clears it only if it is this one, so
    // a rider on 200 whose claim of 100 is rejected keeps 200. Other riders' rows are not touched:
    // taking the ID from a previous holder needs a call of its own, as in resolve.
    if (status == u"verified")
      r.insert(s("zwift_id"), zwiftId);
    else if (r.value(u"zwift_id").toInteger() == zwiftId)
      r.insert(s("zwift_id"), QJsonValue::Null);
    riders.replace(i, r);
  }
  b.setTable(s("riders"), riders);
}

// Called after the change is made, so a refused call leaves no entry.
void logDecision(FakeBackend& b, const FakeRequest& request, const QString& action, const QJsonValue& note) {
  QJsonArray log = b.table(kDecisions);
  log.append(QJsonObject{{s("admin_id"), request.userId}, {s("action"), action}, {s("note"), note},
                         {s("at"), nowText()}});
  b.setTable(kDecisions, log);
}

FakeReply refused() {
  return FakeReply::restError(403, s("42501"), s("league admins only"));
}

FakeReply queue(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(s("fn_admin_zwift_queue"), args, {})) return *wrong;
  if (!isLeagueAdmin(b, request.userId)) return refused();
  // The "disputed" flag is not looked at here: a pending claim under dispute is listed under
  // "pending" and its open dispute under "disputes", whereas fakeZwiftChecksWaiting counts the two
  // as one.
  QJsonArray pending, autoVerified, disputes;
  for (const QJsonValue& v : b.table(kClaims)) {
    const QJsonObject c = v.toObject();
    if (text(c, "status") == u"pending") pending.append(claimOut(b, c));
    if (text(c, "status") == u"verified" && text(c, "method") == u"auto") autoVerified.append(claimOut(b, c));
  }
  for (const QJsonValue& v : b.table(kDisputes)) {
    const QJsonObject d = v.toObject();
    if (d.value(u"resolved").toBool()) continue;
    const qint64 id = d.value(u"zwift_id").toInteger();
    const QString holder = text(d, "holder_id");
    const QJsonValue evidence = evidenceOf(b, d.value(u"evidence"), id);
    // The claimant is passed as unchanged by definition; only the holder can differ from the one
    // recorded when the dispute was opened. A dispute without a holder shows null there.
    QJsonObject out{{s("dispute_id"), d.value(u"dispute_id")}, {s("zwift_id"), id},
                    {s("claimant"), riderOut(b, text(d, "claimant_id"), id, true, evidence)},
                    {s("holder"), holder.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                   : QJsonValue(riderOut(b, holder, id,
                                                                         holder == text(d, "holder_when_opened"),
                                                                         evidence))},
                    {s("kind"), d.value(u"kind")}, {s("note"), d.value(u"note")},
                    {s("opened_at"), d.value(u"opened_at")}, {s("evidence"), evidence},
                    {s("admin_ruled"), d.value(u"admin_ruled").toBool()}};
    disputes.append(out);
  }
  return FakeReply::json(QJsonObject{{s("pending"), pending}, {s("auto_verified"), autoVerified}, {s("disputes"), disputes}});
}

// Shared by verify and reject: `name` serves the argument check only, and `status` is what the
// claim becomes.
FakeReply decideClaim(FakeBackend& b, const char* name, const QString& status, const QJsonObject& args,
                      const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(s(name), args, {s("p_rider"), s("p_zwift_id"), s("p_note")})) return *wrong;
  if (!isLeagueAdmin(b, request.userId)) return refused();
  const QString rider = args.value(u"p_rider").toString();
  const qint64 id = args.value(u"p_zwift_id").toInteger();
  // setClaim would add a missing claim, so its existence is settled first. A rejected claim counts
  // as missing and cannot be revived here, while a verified one can be confirmed or rejected.
  const std::optional<QJsonObject> claim = claimOf(b, rider, id);
  if (!claim || (text(*claim, "status") != u"pending" && text(*claim, "status") != u"verified"))
    return FakeReply::restError(404, s("P0002"), s("no such claim"));
  setClaim(b, rider, id, status);
  logDecision(b, request, status == u"verified" ? s("verify") : s("reject"), args.value(u"p_note"));
  return FakeReply::json(QJsonValue::Null);
}

FakeReply resolve(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(s("fn_admin_resolve_zwift_dispute"), args,
                                        {s("p_dispute"), s("p_outcome"), s("p_holder"), s("p_note")}))
    return *wrong;
  if (!isLeagueAdmin(b, request.userId)) return refused();
  const QString outcome = args.value(u"p_outcome").toString();
  // Checked before the search, so a bad outcome gets "22023" even when the dispute does not exist.
  if (outcome != u"claimant" && outcome != u"holder" && outcome != u"neither")
    return FakeReply::restError(400, s("22023"), s("unknown outcome"));
  // This copy stays valid across the setClaim calls, which write the claims and riders but not the
  // disputes.
  QJsonArray disputes = b.table(kDisputes);
  for (qsizetype i = 0; i < disputes.size(); ++i) {
    QJsonObject d = disputes.at(i).toObject();
    // A dispute already resolved is passed over, so ruling on it again ends in "P0002" and changes
    // nothing.
    if (text(d, "dispute_id") != args.value(u"p_dispute").toString() || d.value(u"resolved").toBool()) continue;
    const qint64 id = d.value(u"zwift_id").toInteger();
    const QString claimant = text(d, "claimant_id");
    const QString holder = text(d, "holder_id");
    // With claimant A and holder B on ID 100, B's claim is rejected and the ID cleared from B's
    // row, then A's row gets 100.
    if (outcome == u"claimant") {
      if (!holder.isEmpty() && holder != claimant) setClaim(b, holder, id, s("rejected"));
      setClaim(b, claimant, id, s("verified"));
    } else if (outcome == u"holder") {
      // When claimant and holder are the same rider, the rejection must be skipped or it would
      // undo the verification just made.
      if (!holder.isEmpty()) setClaim(b, holder, id, s("verified"));
      if (claimant != holder) setClaim(b, claimant, id, s("rejected"));
    } else {
      // The present holder loses the ID only if they are the claimant or already held it when the
      // dispute was opened; someone who came to hold it since keeps it.
      setClaim(b, claimant, id, s("rejected"));
      if (!holder.isEmpty() && (holder == claimant || holder == text(d, "holder_when_opened")))
        setClaim(b, holder, id, s("rejected"));
    }
    // The row stays in the table with its outcome; the flag alone takes it out of the queue and
    // the waiting count.
    d.insert(s("resolved"), true);
    d.insert(s("outcome"), outcome);
    disputes.replace(i, d);
    b.setTable(kDisputes, disputes);
    logDecision(b, request, s("resolve:") + outcome, args.value(u"p_note"));
    return FakeReply::json(QJsonValue::Null);
  }
  return FakeReply::restError(404, s("P0002"), s("no such check"));
}

}  // namespace

// A pending claim under dispute is left to its dispute, so it is not counted twice: two pending
// claims, one of them disputed with its dispute open, make 1 + 1 = 2.
int fakeZwiftChecksWaiting(const FakeBackend& b) {
  int n = 0;
  for (const QJsonValue& v : b.table(kClaims)) {
    const QJsonObject c = v.toObject();
    if (text(c, "status") == u"pending" && !c.value(u"disputed").toBool()) ++n;
  }
  for (const QJsonValue& v : b.table(kDisputes))
    if (!v.toObject().value(u"resolved").toBool()) ++n;
  return n;
}

QString fakeZwiftIdStanding(const FakeBackend& b, const QString& rider, qint64 zwiftId) {
  if (const std::optional<QJsonObject> c = claimOf(b, rider, zwiftId)) {
    const QString st = text(*c, "status");
    if (st == u"verified" || st == u"pending") return st;
  }
  // An ID on the rider's row with no claim kept was linked before claims were kept: his.
  for (const QJsonValue& v : b.table(s("riders"))) {
    const QJsonObject r = v.toObject();
    // The claim lookup keeps a rejected claim from passing as verified merely because the rider's
    // row still carries the ID.
    if (text(r, "id") == rider && r.value(u"zwift_id").toInteger() == zwiftId && zwiftId != 0 &&
        !claimOf(b, rider, zwiftId))
      return s("verified");
  }
  return s("none");
}

void installFakeZwiftChecks(FakeBackend& backend) {
  // The handlers outlive this call, so they capture the pointer by value; the backend must still
  // exist whenever one runs.
  FakeBackend* b = &backend;
  for (const QString& t : {kClaims, kDisputes, kDecisions}) {
    // Rows seeded before the install are kept; only an absent table is created empty.
    if (!backend.rest().hasTable(t)) backend.setTable(t, {});
    backend.rest().closeToClients(t);
  }
  backend.onRpc(s("fn_admin_zwift_queue"),
                [b](const QJsonObject& args, const FakeRequest& request) { return queue(*b, args, request); });
  backend.onRpc(s("fn_admin_verify_zwift_claim"), [b](const QJsonObject& args, const FakeRequest& request) {
    return decideClaim(*b, "fn_admin_verify_zwift_claim", s("verified"), args, request);
  });
  backend.onRpc(s("fn_admin_reject_zwift_claim"), [b](const QJsonObject& args, const FakeRequest& request) {
    return decideClaim(*b, "fn_admin_reject_zwift_claim", s("rejected"), args, request);
  });
  backend.onRpc(s("fn_admin_resolve_zwift_dispute"),
                [b](const QJsonObject& args, const FakeRequest& request) { return resolve(*b, args, request); });
}

}  // namespace qor::test
