#include "tests/support/fake_backend/fake_team_names.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_row_fields.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::test {

namespace {

QString s(const char* t) {
  return QString::fromLatin1(t);
}

// The procedures of the running league that repeat a team's look.
constexpr const char* kProcedures[] = {
    "fn_my_home_summary",  "fn_my_home_board",     "fn_standings_latest",     "fn_stage_my_status",
    "fn_home_highlights",  "fn_league_join_status", "fn_stage_briefing_facts", "fn_team_coach_view",
    "fn_team_race_desk",   "fn_league_injuries",   "fn_rider_notes",          "fn_rider_contract_terms",
};

using Teams = QHash<QString, QJsonObject>;

void copyIfHeld(QJsonObject& o, const char* key, const QJsonObject& team, const char* column) {
  if (o.contains(QLatin1StringView(key))) o.insert(s(key), team.value(QLatin1StringView(column)));
}

// `key` is the one the value sits under: a "team" object names its team by "id".
QJsonValue renamed(const QJsonValue& value, const Teams& teams, const QString& key) {
  if (value.isArray()) {
    QJsonArray out;
    for (const QJsonValue& v : value.toArray()) out.append(renamed(v, teams, key));
    return out;
  }
  if (!value.isObject()) return value;
  QJsonObject o = value.toObject();
  // A finished season's final table is what it recorded.
  const QString season = text(o.value(u"season").toObject(), "status");
  if (season == u"completed" || season == u"archived") return value;
  for (auto it = o.begin(); it != o.end(); ++it) it.value() = renamed(it.value(), teams, it.key());
  const auto team = teams.constFind(text(o, "team_id"));
  if (team != teams.cend()) {
    copyIfHeld(o, "team_name", *team, "name");
    copyIfHeld(o, "team_tag", *team, "tag");
    copyIfHeld(o, "team_logo_url", *team, "logo_url");
    copyIfHeld(o, "logo_url", *team, "logo_url");
    copyIfHeld(o, "card_design", *team, "card_design");
    copyIfHeld(o, "banner_url", *team, "banner_url");
  }
  const auto self = key == u"team" ? teams.constFind(o.contains(u"id") ? text(o, "id") : text(o, "team_id"))
                                    : teams.cend();
  if (self != teams.cend()) {
    copyIfHeld(o, "name", *self, "name");
    copyIfHeld(o, "tag", *self, "tag");
    copyIfHeld(o, "logo_url", *self, "logo_url");
    copyIfHeld(o, "card_design", *self, "card_design");
    copyIfHeld(o, "banner_url", *self, "banner_url");
  }
  return o;
}

QJsonValue withCurrentNames(const FakeBackend& b, const QJsonValue& answer) {
  Teams teams;
  for (const QJsonValue& v : b.table(s("teams"))) teams.insert(text(v.toObject(), "id"), v.toObject());
  return renamed(answer, teams, QString());
}

}  // namespace

void installFakeTeamNames(FakeBackend& backend) {
  FakeBackend* b = &backend;
  for (const char* name : kProcedures) {
    const FakeRpcHandler before = backend.rpc().handler(s(name));
    if (!before) continue;
    backend.onRpc(s(name), [b, before](const QJsonObject& args, const FakeRequest& r) {
      FakeReply reply = before(args, r);
      if (reply.status != 200) return reply;
      const QJsonDocument doc = QJsonDocument::fromJson("[" + reply.body + "]");
      if (!doc.isArray() || doc.array().isEmpty()) return reply;
      return FakeReply::json(withCurrentNames(*b, doc.array().first()));
    });
  }
}

}  // namespace qor::test
