#include "tests/support/fake_backend/fake_suspension.h"

#include "tests/support/fake_backend/fake_backend.h"

namespace qor::test {

bool fakeAccountSuspended(const FakeBackend& backend, const QString& userId) {
  if (userId.isEmpty()) return false;
  for (const QJsonValue& v : backend.table(QStringLiteral("riders"))) {
    const QJsonObject rider = v.toObject();
    if (rider.value(u"id").toString() != userId) continue;
    const QJsonValue banned = rider.value(u"banned_at");
    if (!banned.isNull() && !banned.isUndefined()) return true;
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_bans")))
    if (v.toObject().value(u"rider_id").toString() == userId) return true;
  return false;
}

QString fakeSuspendedJoinRefusal() {
  return QStringLiteral("Your account is banned from the league, so you can't join a team.");
}

}  // namespace qor::test
