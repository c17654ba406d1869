/*
 * Answers the two wardrobe procedures from the fake's tables. Both go through itemsOf, so the
 * items a rider is shown and the items they may choose from are the same rows. Each handler checks
 * its arguments first and the sign-in second, before it reads a table. A choice is stored under
 * the request's userId, not under an argument, so callers can change only their own.
 */
#include "tests/support/fake_backend/fake_wardrobe.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qor::test {

namespace {

const QString kItems = QStringLiteral("rider_wardrobe_items");
const QString kProfiles = QStringLiteral("rider_profile_kits");

FakeReply notSignedIn() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

// A row without a numeric position reads as 0. The stable sort keeps rows of equal position in
// table order, so the answer does not vary between calls.
QList<QJsonObject> itemsOf(const FakeBackend& backend, const QString& riderId) {
  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(kItems))
    if (v.toObject().value(QStringLiteral("rider_id")).toString() == riderId) rows.append(v.toObject());
  std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return a.value(QStringLiteral("position")).toDouble() < b.value(QStringLiteral("position")).toDouble();
  });
  return rows;
}

// A rider with no row gets JSON null, so the answer still carries profile_key before a first
// choice is made.
QJsonValue profileKeyOf(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(kProfiles))
    if (v.toObject().value(QStringLiteral("rider_id")).toString() == riderId)
      return v.toObject().value(QStringLiteral("profile_key"));
  return QJsonValue(QJsonValue::Null);
}

FakeReply riderWardrobe(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_rider_wardrobe"), args, {"p_rider"})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const QString riderId = args.value(QStringLiteral("p_rider")).toString();
  QJsonArray items;
  for (const QJsonObject& row : itemsOf(backend, riderId)) items.append(row.value(QStringLiteral("item")));
  return FakeReply::json(QJsonObject{{QStringLiteral("items"), items},
                                     {QStringLiteral("profile_key"), profileKeyOf(backend, riderId)}});
}

FakeReply setMyProfileKit(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_set_my_profile_kit"), args, {"p_key"})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const QString key = args.value(QStringLiteral("p_key")).toString();
  const QList<QJsonObject> mine = itemsOf(backend, request.userId);
  // The key sits inside the nested item object, not on the row, so both levels are opened to
  // compare it.
  const bool holds = std::any_of(mine.begin(), mine.end(), [&](const QJsonObject& row) {
    return row.value(QStringLiteral("item")).toObject().value(QStringLiteral("key")).toString() == key;
  });
  if (!holds) return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("not_in_wardrobe"));
  // The table is rebuilt without the caller's old row and the new one is appended, which keeps one
  // row a rider however often they choose. With rows for riders 1 and 2, a new choice by 1 leaves
  // the order 2, 1.
  QJsonArray rows;
  for (const QJsonValue& v : backend.table(kProfiles))
    if (v.toObject().value(QStringLiteral("rider_id")).toString() != request.userId) rows.append(v);
  rows.append(QJsonObject{{QStringLiteral("rider_id"), request.userId}, {QStringLiteral("profile_key"), key}});
  backend.setTable(kProfiles, rows);
  return FakeReply::json(QJsonObject{{QStringLiteral("profile_key"), key}});
}

}  // namespace

void installFakeWardrobe(FakeBackend& backend) {
  backend.rest().closeToClients(kItems);
  backend.rest().closeToClients(kProfiles);
  backend.installProcedure("fn_rider_wardrobe", &riderWardrobe);
  backend.installProcedure("fn_set_my_profile_kit", &setMyProfileKit);
}

}  // namespace qor::test
