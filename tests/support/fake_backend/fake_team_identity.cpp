#include "tests/support/fake_backend/fake_team_identity.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_team_site.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace qor::test {

namespace {

const QString kRowColumns[] = {QStringLiteral("logo_url"), QStringLiteral("banner_url"),
                               QStringLiteral("founded_year")};

// The object path of a public URL of the team assets bucket, or empty.
QString teamAssetPath(const QJsonValue& url) {
  if (!url.isString()) return {};
  const QString marker = QStringLiteral("/storage/v1/object/public/team-assets/");
  const QString decoded = QUrl::fromPercentEncoding(url.toString().toUtf8());
  const qsizetype at = decoded.indexOf(marker);
  return at < 0 ? QString() : decoded.mid(at + marker.size());
}

FakeReply refuse(const QString& message) {
  return FakeReply::restError(403, QStringLiteral("42501"), message);
}

}  // namespace

void installFakeTeamIdentity(FakeBackend& backend) {
  const QString name = QStringLiteral("fn_set_team_identity");
  if (backend.rpc().has(name)) return;
  backend.onRpc(name, [&backend](const QJsonObject& args, const FakeRequest& request) {
    const QString denied = QStringLiteral("permission denied for function fn_set_team_identity");
    if (request.userId.isEmpty()) return refuse(denied);
    const QString team = args.value(QStringLiteral("p_team")).toString();
    if (!fakeEditsTeamIdentity(backend, request.userId, team)) return refuse(QStringLiteral("not allowed"));
    const QJsonValue identityValue = args.value(QStringLiteral("p_identity"));
    if (!identityValue.isObject())
      return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("p_identity must be an object"));
    QJsonObject given = identityValue.toObject();
    QJsonObject columns;
    for (const QString& column : kRowColumns) {
      if (given.contains(column)) columns.insert(column, given.value(column));
      given.remove(column);
    }
    // A whole identity (it carries its version) replaces the stored design;
    // a map of a few keys ({"logo_url": …}, {"kit_card": …}) changes only those.
    const bool whole = given.contains(QStringLiteral("version"));
    QJsonObject design;

    QJsonObject answer;
    QJsonArray teams = backend.table(QStringLiteral("teams"));
    QJsonObject stored;
    for (qsizetype i = 0; i < teams.size(); ++i) {
      QJsonObject row = teams[i].toObject();
      if (row.value(QStringLiteral("id")).toString() != team) continue;
      for (const auto& [column, key] : {std::pair{QStringLiteral("logo_url"), QStringLiteral("previous_logo_path")},
                                         std::pair{QStringLiteral("banner_url"), QStringLiteral("previous_banner_path")}}) {
        if (!columns.contains(column) || row.value(column) == columns.value(column)) continue;
        if (const QString old = teamAssetPath(row.value(column)); !old.isEmpty()) answer.insert(key, old);
      }
      design = whole ? given : row.value(QStringLiteral("card_design")).toObject();
      if (!whole)
        for (auto it = given.begin(); it != given.end(); ++it) design.insert(it.key(), it.value());
      row.insert(QStringLiteral("card_design"), design);
      for (auto it = columns.begin(); it != columns.end(); ++it) row.insert(it.key(), it.value());
      teams[i] = row;
      stored = row;
    }
    backend.setTable(QStringLiteral("teams"), teams);

    // The badge view follows the team row.
    QJsonArray badges = backend.table(QStringLiteral("team_badges"));
    bool found = false;
    for (qsizetype i = 0; i < badges.size(); ++i) {
      QJsonObject row = badges[i].toObject();
      if (row.value(QStringLiteral("id")).toString() != team) continue;
      row.insert(QStringLiteral("card_design"), design);
      row.insert(QStringLiteral("logo_url"), stored.value(QStringLiteral("logo_url")));
      badges[i] = row;
      found = true;
    }
    if (!found)
      badges.append(QJsonObject{{QStringLiteral("id"), team},
                                {QStringLiteral("name"), stored.value(QStringLiteral("name"))},
                                {QStringLiteral("tag"), stored.value(QStringLiteral("tag"))},
                                {QStringLiteral("logo_url"), stored.value(QStringLiteral("logo_url"))},
                                {QStringLiteral("card_design"), design}});
    backend.setTable(QStringLiteral("team_badges"), badges);
    // The stored card settings come back, as the procedure answers the
    // stored identity.
    if (given.contains(QStringLiteral("kit_card")) && design.value(QStringLiteral("kit_card")).isObject())
      answer.insert(QStringLiteral("kit_card"), design.value(QStringLiteral("kit_card")));
    return FakeReply::json(answer);
  });
}

}  // namespace qor::test
