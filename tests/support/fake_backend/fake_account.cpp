/*
 * Sets up the presence table in the fake backend and guards writes to it: a POST handler checks
 * the rows' owner before the ordinary table handling sees them.
 */
#include "tests/support/fake_backend/fake_account.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

const QString kStatuses = QStringLiteral("rider_statuses");

FakeReply refused() {
  return FakeReply::restError(403, QStringLiteral("42501"),
                              QStringLiteral("new row violates row-level security policy for table \"rider_statuses\""));
}

}  // namespace

void installFakeAccount(FakeBackend& backend) {
  FakeRest& rest = backend.rest();
  // Rows a test has already put in the table are kept.
  if (!rest.hasTable(kStatuses)) backend.setTable(kStatuses, {});
  rest.declareColumns(kStatuses, {QStringLiteral("rider_id"), QStringLiteral("status"), QStringLiteral("updated_at")});
  rest.setPrimaryKey(kStatuses, {QStringLiteral("rider_id")});
  const QString path = QStringLiteral("/rest/v1/") + kStatuses;
  backend.onRoute("POST", path, [path](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    const QJsonValue body = request.json();
    // A single object and a list are checked alike, and one foreign row refuses the whole batch.
    // The test for an empty user comes first because a row without "rider_id" reads as "" and
    // would otherwise match a caller who is not signed in.
    const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
    for (const QJsonValue& v : rows)
      if (request.userId.isEmpty() || v.toObject().value(u"rider_id").toString() != request.userId) return refused();
    return std::nullopt;
  });
}

}  // namespace qor::test
