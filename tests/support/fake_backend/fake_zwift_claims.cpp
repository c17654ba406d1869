#include "tests/support/fake_backend/fake_zwift_claims.h"

#include "lib/base/checked_number.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_roster.h"
#include "tests/support/fake_backend/fake_rpc.h"
#include "tests/support/fake_backend/fake_suspension.h"
#include "tests/support/fake_backend/fake_zwift_checks.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

#include <memory>
#include <optional>
#include <variant>

namespace qor::test {

namespace {

const QString kClaims = QStringLiteral("zwift_id_claims");
const QString kDisputes = QStringLiteral("zwift_id_disputes");
const QString kRiders = QStringLiteral("riders");

QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

std::optional<qint64> zwiftIdOf(const QJsonObject& row) {
  return jsonWholeInteger<qint64>(row.value(u"zwift_id"), OutOfRange::refuse);
}

FakeReply refuse(const QString& message) {
  return FakeReply::restError(400, QStringLiteral("P0001"), message);
}

FakeReply signedOut() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("permission denied: sign in first"));
}

// The rider who holds `zwiftId` on their row, other than `except`; empty when none.
QString holderOf(const FakeBackend& b, qint64 zwiftId, const QString& except) {
  for (const QJsonValue& v : b.table(kRiders)) {
    const QJsonObject r = v.toObject();
    if (text(r, "id") != except && zwiftIdOf(r) == zwiftId) return text(r, "id");
  }
  return {};
}

std::optional<qint64> ownZwiftId(const FakeBackend& b, const QString& rider) {
  for (const QJsonValue& v : b.table(kRiders))
    if (text(v.toObject(), "id") == rider) return zwiftIdOf(v.toObject());
  return std::nullopt;
}

bool hasOpenCheck(const FakeBackend& b, const QString& rider) {
  for (const QJsonValue& v : b.table(kDisputes)) {
    const QJsonObject d = v.toObject();
    if (text(d, "claimant_id") == rider && !d.value(u"resolved").toBool()) return true;
  }
  return false;
}

void setOwnZwiftId(FakeBackend& b, const QString& rider, const QJsonValue& zwiftId) {
  QJsonArray riders = b.table(kRiders);
  for (qsizetype i = 0; i < riders.size(); ++i) {
    QJsonObject r = riders.at(i).toObject();
    if (text(r, "id") != rider) continue;
    r.insert(QStringLiteral("zwift_id"), zwiftId);
    r.insert(QStringLiteral("updated_at"), fakeNowText());
    riders.replace(i, r);
  }
  b.setTable(kRiders, riders);
}

// The rider's claims, the pending ones replaced by `claim` (none: only dropped).
void replacePendingClaims(FakeBackend& b, const QString& rider, const std::optional<QJsonObject>& claim) {
  QJsonArray kept;
  for (const QJsonValue& v : b.table(kClaims)) {
    const QJsonObject c = v.toObject();
    if (text(c, "rider_id") == rider && text(c, "status") == u"pending" && !c.value(u"disputed").toBool()) continue;
    kept.append(c);
  }
  if (claim) kept.append(*claim);
  b.setTable(kClaims, kept);
}

QJsonObject newClaim(const QString& rider, qint64 zwiftId, bool disputed) {
  return QJsonObject{{QStringLiteral("rider_id"), rider},
                     {QStringLiteral("zwift_id"), zwiftId},
                     {QStringLiteral("status"), QStringLiteral("pending")},
                     {QStringLiteral("method"), QJsonValue::Null},
                     {QStringLiteral("claimed_at"), fakeNowText()},
                     {QStringLiteral("verified_at"), QJsonValue::Null},
                     {QStringLiteral("names_match"), false},
                     {QStringLiteral("disputed"), disputed},
                     {QStringLiteral("admin_ruled"), false},
                     {QStringLiteral("evidence"), QJsonObject{{QStringLiteral("names"), QJsonArray{}},
                                                              {QStringLiteral("linked"), 0},
                                                              {QStringLiteral("linked_other"), 0},
                                                              {QStringLiteral("held"), 0},
                                                              {QStringLiteral("unassigned"), 0}}}};
}

QString openDispute(FakeBackend& b, const QString& claimant, const QString& holder, qint64 zwiftId,
                    const QString& kind, const QJsonValue& note) {
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QJsonArray disputes = b.table(kDisputes);
  disputes.append(QJsonObject{{QStringLiteral("dispute_id"), id},
                              {QStringLiteral("zwift_id"), zwiftId},
                              {QStringLiteral("claimant_id"), claimant},
                              {QStringLiteral("holder_id"), holder},
                              {QStringLiteral("holder_when_opened"), holder},
                              {QStringLiteral("kind"), kind},
                              {QStringLiteral("note"), note},
                              {QStringLiteral("opened_at"), fakeNowText()},
                              {QStringLiteral("evidence"), QJsonObject{}},
                              {QStringLiteral("admin_ruled"), false},
                              {QStringLiteral("resolved"), false}});
  b.setTable(kDisputes, disputes);
  replacePendingClaims(b, claimant, newClaim(claimant, zwiftId, true));
  return id;
}

// A Zwift ID invite sent before the rider had linked the ID now reaches them.
void matchZwiftInvites(FakeBackend& b, const QString& rider, qint64 zwiftId) {
  QJsonArray expected = b.table(QStringLiteral("team_expected"));
  for (qsizetype i = 0; i < expected.size(); ++i) {
    QJsonObject row = expected.at(i).toObject();
    if (text(row, "kind") != u"zwift" || zwiftIdOf(row) != zwiftId || !text(row, "rider_id").isEmpty()) continue;
    row.insert(QStringLiteral("rider_id"), rider);
    expected.replace(i, row);
  }
  b.setTable(QStringLiteral("team_expected"), expected);
}

// The caller's status object, as "fn_my_zwift_status" answers it.
QJsonObject statusOf(const FakeBackend& b, const QString& rider) {
  const std::optional<qint64> own = ownZwiftId(b, rider);
  QString status = QStringLiteral("none");
  QJsonValue method, verifiedAt, claimedAt;
  int held = 0;
  for (const QJsonValue& v : b.table(kClaims)) {
    const QJsonObject c = v.toObject();
    if (text(c, "rider_id") != rider || !own || zwiftIdOf(c) != own) continue;
    method = c.value(u"method");
    verifiedAt = c.value(u"verified_at");
    claimedAt = c.value(u"claimed_at");
    held = c.value(u"evidence").toObject().value(u"held").toInt();
  }
  if (own) status = fakeZwiftIdStanding(b, rider, *own);  // as the admins' queue reads it
  QJsonArray checks;
  for (const QJsonValue& v : b.table(kDisputes)) {
    const QJsonObject d = v.toObject();
    if (text(d, "claimant_id") != rider || d.value(u"resolved").toBool()) continue;
    checks.append(QJsonObject{{QStringLiteral("dispute_id"), d.value(u"dispute_id")},
                              {QStringLiteral("zwift_id"), d.value(u"zwift_id")},
                              {QStringLiteral("kind"), d.value(u"kind")},
                              {QStringLiteral("opened_at"), d.value(u"opened_at")}});
  }
  return QJsonObject{{QStringLiteral("status"), status},
                     {QStringLiteral("zwift_id"), own ? QJsonValue(*own) : QJsonValue()},
                     {QStringLiteral("held_results"), held},
                     {QStringLiteral("disputed"), !checks.isEmpty()},
                     {QStringLiteral("checks"), checks},
                     {QStringLiteral("method"), method.isUndefined() ? QJsonValue() : method},
                     {QStringLiteral("verified_at"), verifiedAt.isUndefined() ? QJsonValue() : verifiedAt},
                     {QStringLiteral("claimed_at"), claimedAt.isUndefined() ? QJsonValue() : claimedAt}};
}

QJsonObject answerOf(const FakeBackend& b, const QString& rider, const QString& result, const QString& message,
                     const QJsonValue& claimed, const QJsonValue& disputeId) {
  QJsonObject answer = statusOf(b, rider);
  answer.insert(QStringLiteral("result"), result);
  answer.insert(QStringLiteral("message"), message);
  answer.insert(QStringLiteral("claimed_zwift_id"), claimed);
  answer.insert(QStringLiteral("dispute_id"), disputeId);
  return answer;
}

// Who claims what: the checks every procedure of a rider's own Zwift ID makes
// first. A refusal to answer, else the Zwift ID asked for (none to remove it).
std::variant<FakeReply, std::optional<qint64>> askedId(const FakeBackend& b, const FakeRequest& request,
                                                       const QJsonValue& value, bool mayRemove) {
  if (request.userId.isEmpty()) return signedOut();
  if (fakeAccountSuspended(b, request.userId))
    return refuse(QStringLiteral("Your account is banned, so you can't change your Zwift ID."));
  if (value.isNull() && mayRemove) return std::optional<qint64>();
  const std::optional<qint64> id = jsonWholeInteger<qint64>(value, OutOfRange::refuse);
  if (!id || *id <= 0)
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("A Zwift ID is a positive number."));
  if (ownZwiftId(b, request.userId) == id) return refuse(QStringLiteral("That is already your Zwift ID."));
  if (hasOpenCheck(b, request.userId))
    return refuse(QStringLiteral("You have Zwift ID checks waiting. Wait for the league's answer first."));
  return id;
}

// Links, removes or (with `checks`) opens a check; the answer object.
std::variant<FakeReply, QJsonObject> claim(FakeBackend& b, const FakeRequest& request, const QJsonValue& value,
                                           bool checks) {
  auto asked = askedId(b, request, value, true);
  if (auto* refused = std::get_if<FakeReply>(&asked)) return *refused;
  const std::optional<qint64> id = std::get<std::optional<qint64>>(asked);
  const QString rider = request.userId;
  if (!id) {
    setOwnZwiftId(b, rider, QJsonValue::Null);
    replacePendingClaims(b, rider, std::nullopt);
    return answerOf(b, rider, QStringLiteral("cleared"), QStringLiteral("Zwift ID removed."), QJsonValue::Null,
                    QJsonValue::Null);
  }
  if (const QString holder = holderOf(b, *id, rider); !holder.isEmpty()) {
    if (!checks) return refuse(QStringLiteral("That Zwift ID is already linked to another rider."));
    const QString dispute = openDispute(b, rider, holder, *id, QStringLiteral("claim"), QJsonValue::Null);
    return answerOf(b, rider, QStringLiteral("disputed"),
                    QStringLiteral("That Zwift ID is linked to another rider. A league admin will check who it "
                                   "belongs to and tell you."),
                    *id, dispute);
  }
  setOwnZwiftId(b, rider, *id);
  replacePendingClaims(b, rider, newClaim(rider, *id, false));
  matchZwiftInvites(b, rider, *id);
  return answerOf(b, rider, QStringLiteral("claimed"), QStringLiteral("Zwift ID linked."), *id, QJsonValue::Null);
}

FakeReply report(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  auto asked = askedId(b, request, args.value(u"p_zwift_id"), false);
  if (auto* refused = std::get_if<FakeReply>(&asked)) return *refused;
  const qint64 id = *std::get<std::optional<qint64>>(asked);
  const QJsonValue note = args.value(u"p_note");
  if (!note.isNull() && !note.isString())
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("The note is a text."));
  if (note.toString().size() >= 500) return refuse(QStringLiteral("Keep the note under 500 characters."));
  const QString holder = holderOf(b, id, request.userId);
  if (holder.isEmpty()) return refuse(QStringLiteral("Nobody has entered that Zwift ID. Link it as your own instead."));
  const QString dispute = openDispute(b, request.userId, holder, id, QStringLiteral("report"),
                                      note.toString().trimmed().isEmpty() ? QJsonValue() : QJsonValue(note));
  return FakeReply::json(answerOf(b, request.userId, QStringLiteral("reported"),
                                  QStringLiteral("Thanks. A league admin will check who this Zwift ID belongs to."),
                                  id, dispute));
}

}  // namespace

void installFakeZwiftClaims(FakeBackend& backend) {
  FakeBackend* b = &backend;
  for (const QString& t : {kClaims, kDisputes}) {
    if (!backend.rest().hasTable(t)) backend.setTable(t, {});
    backend.rest().closeToClients(t);
  }
  // The riders whose status these procedures changed: theirs is read from the
  // tables; anyone else's stays as the seed or a test gave it.
  auto changed = std::make_shared<QSet<QString>>();
  const FakeRpcHandler seeded = backend.rpc().handler(QStringLiteral("fn_my_zwift_status"));
  backend.onRpc(QStringLiteral("fn_my_zwift_status"),
                [b, changed, seeded](const QJsonObject& args, const FakeRequest& request) {
                  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_my_zwift_status"), args, {})) return *wrong;
                  if (request.userId.isEmpty()) return signedOut();
                  if (seeded && !changed->contains(request.userId)) {
                    const FakeReply answer = seeded(args, request);
                    if (answer.status != 200 || fakeParseJson(answer.body).isObject()) return answer;
                  }
                  return FakeReply::json(statusOf(*b, request.userId));
                });
  const auto claimWith = [b, changed](const QString& name, bool checks) {
    return [b, changed, name, checks](const QJsonObject& args, const FakeRequest& request) {
      if (auto wrong = fakeUnlessCalledWith(name, args, {QStringLiteral("p_zwift_id")})) return *wrong;
      auto outcome = claim(*b, request, args.value(u"p_zwift_id"), checks);
      if (auto* refused = std::get_if<FakeReply>(&outcome)) return *refused;
      changed->insert(request.userId);
      return checks ? FakeReply::json(std::get<QJsonObject>(outcome)) : FakeReply::json(QJsonValue::Null);
    };
  };
  if (!backend.rpc().has(QStringLiteral("fn_claim_my_zwift_id")))
    backend.onRpc(QStringLiteral("fn_claim_my_zwift_id"), claimWith(QStringLiteral("fn_claim_my_zwift_id"), true));
  if (!backend.rpc().has(QStringLiteral("fn_set_my_zwift_id")))
    backend.onRpc(QStringLiteral("fn_set_my_zwift_id"), claimWith(QStringLiteral("fn_set_my_zwift_id"), false));
  if (!backend.rpc().has(QStringLiteral("fn_report_zwift_id")))
    backend.onRpc(QStringLiteral("fn_report_zwift_id"), [b, changed](const QJsonObject& args, const FakeRequest& request) {
      if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_report_zwift_id"), args,
                                            {QStringLiteral("p_zwift_id"), QStringLiteral("p_note")}))
        return *wrong;
      const FakeReply answer = report(*b, args, request);
      if (answer.status == 200) changed->insert(request.userId);
      return answer;
    });
}

}  // namespace qor::test
