#include "tests/support/fake_backend/fake_calendar_feed.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_dm.h"

#include <QJsonObject>
#include <QUuid>

namespace qor::test {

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
}

}  // namespace qor::test
