#include "tests/support/fake_backend/fake_team_look.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"
#include "tests/support/fake_backend/fake_team_site.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromUtf8(text);
}

FakeReply denied(const char* name) {
  return FakeReply::restError(403, s("42501"), s("permission denied for function %1").arg(s(name)));
}

std::optional<QJsonObject> teamRow(const FakeBackend& b, const QString& team) {
  for (const QJsonValue& v : b.table(s("teams")))
    if (v.toObject().value(s("id")).toString() == team) return v.toObject();
  return std::nullopt;
}

// The away look becomes the current one; the one before ends now.
void recordAwayLook(FakeBackend& b, const QJsonObject& team, const QJsonValue& kit) {
  const QString now = clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
  QJsonArray rows = b.table(s("team_kit_history"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (r.value(s("team_id")) == team.value(s("id")) && r.value(s("variant")) == s("away") &&
        r.value(s("valid_to")).isNull()) {
      r.insert(s("valid_to"), now);
      rows[i] = r;
    }
  }
  if (kit.isObject()) {
    QJsonObject identity = team.value(s("card_design")).toObject();
    identity.insert(s("kit"), kit);
    rows.append(QJsonObject{{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {s("team_id"), team.value(s("id"))},
                            {s("variant"), s("away")},
                            {s("identity"), identity},
                            {s("valid_from"), now},
                            {s("valid_to"), QJsonValue()}});
  }
  b.setTable(s("team_kit_history"), rows);
}

FakeReply setAwayKit(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!args.contains(s("p_team")) || !args.contains(s("p_kit")) || args.size() != 2)
    return fakeUnknownFunction(s("fn_set_team_away_kit"), args);
  const QString team = args.value(s("p_team")).toString();
  if (request.userId.isEmpty() || !fakeEditsTeamIdentity(b, request.userId, team))
    return denied("fn_set_team_away_kit");
  const QJsonValue kit = args.value(s("p_kit"));
  if (!kit.isNull() && !kit.isObject())
    return FakeReply::restError(400, s("22023"), s("p_kit must be a kit object or null"));
  QJsonArray teams = b.table(s("teams"));
  QJsonObject stored;
  for (qsizetype i = 0; i < teams.size(); ++i) {
    QJsonObject r = teams[i].toObject();
    if (r.value(s("id")).toString() != team) continue;
    r.insert(s("kit_away"), kit);
    teams[i] = r;
    stored = r;
  }
  b.setTable(s("teams"), teams);
  recordAwayLook(b, stored, kit);
  return FakeReply::json(QJsonObject{{s("kit_away"), kit}});
}

FakeReply kitHistory(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!args.contains(s("p_team")) || args.size() != 1) return fakeUnknownFunction(s("fn_team_kit_history"), args);
  if (request.userId.isEmpty()) return denied("fn_team_kit_history");
  const QString team = args.value(s("p_team")).toString();
  const std::optional<QJsonObject> row = teamRow(b, team);
  QList<QJsonObject> looks;
  for (const QJsonValue& v : b.table(s("team_kit_history")))
    if (v.toObject().value(s("team_id")).toString() == team) looks.append(v.toObject());
  std::stable_sort(looks.begin(), looks.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return a.value(QStringLiteral("valid_from")).toString() > b.value(QStringLiteral("valid_from")).toString();
  });
  QJsonArray out;
  for (const QJsonObject& l : looks) {
    out.append(QJsonObject{{s("id"), l.value(s("id"))},
                           {s("variant"), l.value(s("variant"))},
                           {s("identity"), l.value(s("identity"))},
                           {s("team_name"), row ? row->value(s("name")) : QJsonValue()},
                           {s("team_tag"), row ? row->value(s("tag")) : QJsonValue()},
                           {s("valid_from"), l.value(s("valid_from"))},
                           {s("valid_to"), l.value(s("valid_to"))}});
  }
  return FakeReply::json(out);
}

}  // namespace

void installFakeTeamLook(FakeBackend& backend) {
  backend.installProcedure("fn_set_team_away_kit", setAwayKit);
  backend.installProcedure("fn_team_kit_history", kitHistory);
}

}  // namespace qor::test
