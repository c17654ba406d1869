#include "tests/support/fake_backend/fake_team_site.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

void installFakeTeamSite(FakeBackend& backend) {
  if (backend.rpc().has(QStringLiteral("fn_team_trophy_winners"))) return;
  backend.onRpc(QStringLiteral("fn_team_trophy_winners"),
                [&backend](const QJsonObject& args, const FakeRequest& request) {
                  if (request.userId.isEmpty())
                    return FakeReply::restError(403, QStringLiteral("42501"),
                                                QStringLiteral("permission denied for function fn_team_trophy_winners"));
                  const QString team = args.value(QStringLiteral("p_team")).toString();
                  QJsonArray rows;
                  for (const QJsonValue& v : backend.table(QStringLiteral("team_trophy_winners"))) {
                    const QJsonObject row = v.toObject();
                    if (row.value(QStringLiteral("team_id")).toString() != team) continue;
                    rows.append(QJsonObject{{QStringLiteral("trophy_id"), row.value(QStringLiteral("trophy_id"))},
                                            {QStringLiteral("name"), row.value(QStringLiteral("name"))}});
                  }
                  return FakeReply::json(rows);
                });
}

}  // namespace qor::test
