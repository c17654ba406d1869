/*
 * Simulates the start of a rider's account over the shared "riders" table. With sign-ups
 * installed, a signed-in caller's first read of that table adds a placeholder row with onboarding
 * not done. The onboarding procedure later finds that row by the caller's id and completes it, or
 * appends one if there is none. The two installers are independent, and both work on the table as
 * it stands at the time of each request.
 */
#include "tests/support/fake_backend/fake_onboarding.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

FakeReply refuse(const QString& message) {
  return FakeReply::restError(400, QStringLiteral("P0001"), message);
}

FakeReply completeOnboarding(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty())
    return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QString name = args.value(QStringLiteral("p_display_name")).toString().trimmed();
  const QJsonValue zwiftId = args.value(QStringLiteral("p_zwift_id"));
  // Counts code points, not UTF-16 units, so an emoji stored as a surrogate pair counts as one
  // character. The count follows trimming: " A " has length 1 and is refused.
  const qsizetype length = name.toUcs4().size();
  if (length < 2 || length > 32) return refuse(QStringLiteral("Your rider name needs 2 to 32 characters"));

  QJsonArray riders = backend.table(QStringLiteral("riders"));
  qsizetype own = -1;
  for (qsizetype i = 0; i < riders.size(); ++i) {
    const QJsonObject row = riders[i].toObject();
    if (row.value(QStringLiteral("id")).toString() == request.userId) {
      // The caller's own row is left out of the clash checks, so onboarding can be repeated with
      // the same name and Zwift ID.
      own = i;
      continue;
    }
    // Case is ignored, so "anna" clashes with another rider's "Anna".
    if (row.value(QStringLiteral("display_name")).toString().compare(name, Qt::CaseInsensitive) == 0)
      return refuse(QStringLiteral("That rider name is already taken. Pick another one."));
    if (zwiftId.isDouble() && row.value(QStringLiteral("zwift_id")).toDouble() == zwiftId.toDouble())
      return refuse(QStringLiteral("That Zwift ID is already linked to another rider"));
  }
  // Starting from the existing row keeps its other columns; only the three set below change.
  QJsonObject row = own >= 0 ? riders[own].toObject() : QJsonObject{{QStringLiteral("id"), request.userId}};
  row.insert(QStringLiteral("display_name"), name);
  // Anything but a number, including a missing argument, is stored as null.
  row.insert(QStringLiteral("zwift_id"), zwiftId.isDouble() ? zwiftId : QJsonValue(QJsonValue::Null));
  row.insert(QStringLiteral("onboarding_completed"), true);
  if (own >= 0)
    riders[own] = row;
  else
    riders.append(row);
  // "riders" is a local copy, so nothing is stored until here and a refusal above leaves the table
  // untouched.
  backend.setTable(QStringLiteral("riders"), riders);
  return FakeReply::json(QJsonValue::Null);
}

std::optional<FakeReply> addMissingRider(FakeBackend& backend, const FakeRequest& request) {
  if (request.userId.isEmpty() || request.path != u"/rest/v1/riders") return std::nullopt;
  QJsonArray riders = backend.table(QStringLiteral("riders"));
  for (const QJsonValue& row : std::as_const(riders))
    if (row.toObject().value(QStringLiteral("id")).toString() == request.userId) return std::nullopt;
  // The placeholder name is derived from the user id, so the same account gets the same name in
  // every run.
  const QByteArray digest = QCryptographicHash::hash(request.userId.toUtf8(), QCryptographicHash::Sha1).toHex();
  riders.append(QJsonObject{
      {QStringLiteral("id"), request.userId},
      {QStringLiteral("display_name"),
       QString(QStringLiteral("Rider-") + QString::fromLatin1(digest.left(6)).toUpper())},
      {QStringLiteral("zwift_id"), QJsonValue::Null},
      {QStringLiteral("onboarding_completed"), false},
  });
  backend.setTable(QStringLiteral("riders"), riders);
  // Returning no reply lets the request go on to the table, which now includes the new row.
  return std::nullopt;  // the table answers as usual
}

}  // namespace

void installFakeRiderSignUps(FakeBackend& backend) {
  backend.onRoute("GET", QStringLiteral("/rest/v1/riders"),
                  [&backend](const FakeRequest& request) { return addMissingRider(backend, request); });
}

void installFakeOnboarding(FakeBackend& backend) {
  // A self-declared specialty asks the backend to recompute the rider's attributes.
  backend.rest().declareColumns(QStringLiteral("rider_attribute_recompute_queue"),
                                {QStringLiteral("rider_id"), QStringLiteral("reason"), QStringLiteral("enqueued_at"),
                                 QStringLiteral("attempts"), QStringLiteral("last_error")});
  backend.rest().setPrimaryKey(QStringLiteral("rider_attribute_recompute_queue"), {QStringLiteral("rider_id")});
  // The check makes order matter: a procedure programmed before this call stays in place.
  if (!backend.rpc().has(QStringLiteral("fn_complete_onboarding")))
    backend.onRpc(QStringLiteral("fn_complete_onboarding"),
                  [&backend](const QJsonObject& args, const FakeRequest& request) {
                    return completeOnboarding(backend, args, request);
                  });
  if (!backend.rpc().has(QStringLiteral("fn_set_zwift_data_prefs")))
    backend.setRpcResult(QStringLiteral("fn_set_zwift_data_prefs"), QJsonValue::Null);
}

}  // namespace qor::test
