/*
 * Serves reads of one table so that a caller sees only their own rows: the route filters the
 * stored rows by the request's user id, then hands them to the backend's REST reader, which builds
 * the reply.
 */
#include "tests/support/fake_backend/fake_recipients.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonObject>

namespace qor::test {

void installFakeRecipients(FakeBackend& backend) {
  backend.onRoute("GET", QStringLiteral("/rest/v1/rider_blocks"),
                  [&backend](const FakeRequest& request) -> std::optional<FakeReply> {
                    if (request.path != u"/rest/v1/rider_blocks") return std::nullopt;
                    QList<QJsonObject> mine;
                    // Without this guard, an empty user id would equal the empty text of a missing
                    // blocker_id.
                    if (!request.userId.isEmpty())
                      for (const QJsonValue& v : backend.table(QStringLiteral("rider_blocks")))
                        if (v.toObject().value(u"blocker_id").toString() == request.userId) mine.append(v.toObject());
                    return backend.rest().read(request, QStringLiteral("rider_blocks"), mine);
                  });
}

}  // namespace qor::test
