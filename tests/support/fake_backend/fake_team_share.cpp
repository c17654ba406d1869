#include "tests/support/fake_backend/fake_team_share.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"
#include "tests/support/fake_backend/fake_team_site.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace qor::test {

namespace {

const QString kPages = QStringLiteral("team_public_pages");
const QString kListings = QStringLiteral("rider_public_listings");
const QString kBucket = QStringLiteral("team-assets");

FakeReply notSignedIn() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

FakeReply notStaff() {
  return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("Only the team's staff change its sharing"));
}

std::optional<QJsonObject> rowWhere(const FakeBackend& backend, const QString& table, const QString& key,
                                    const QString& value) {
  for (const QJsonValue& v : backend.table(table))
    if (v.toObject().value(key).toString() == value) return v.toObject();
  return std::nullopt;
}

void putRow(FakeBackend& backend, const QString& table, const QString& key, const QJsonObject& row) {
  QJsonArray rows;
  for (const QJsonValue& v : backend.table(table))
    if (v.toObject().value(key).toString() != row.value(key).toString()) rows.append(v);
  rows.append(row);
  backend.setTable(table, rows);
}

bool isTrue(const QJsonValue& v) {
  return v.isBool() && v.toBool();
}

QString slugOf(const QString& name) {
  QString slug = name.toLower();
  slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
  static const QRegularExpression edges(QStringLiteral("^-+|-+$"));
  return slug.remove(edges);
}

// The team's live invite code: its newest code row that has not expired.
std::optional<QString> liveCodeOf(const FakeBackend& backend, const QString& team) {
  const QDateTime now = qor::clock().nowDateTime();
  std::optional<QString> code;
  QDateTime newest;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_invites"))) {
    const QJsonObject row = v.toObject();
    if (row.value(u"team_id").toString() != team) continue;
    const QDateTime expires = QDateTime::fromString(row.value(u"expires_at").toString(), Qt::ISODateWithMs);
    if (expires.isValid() && expires <= now) continue;
    const QDateTime created = QDateTime::fromString(row.value(u"created_at").toString(), Qt::ISODateWithMs);
    if (code && created < newest) continue;
    code = row.value(u"code").toString();
    newest = created;
  }
  return code;
}

QStringList activeRiders(const FakeBackend& backend, const QString& team) {
  QStringList out;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    if (row.value(u"team_id").toString() == team && row.value(u"status").toString() == u"active" &&
        !out.contains(row.value(u"rider_id").toString()))
      out << row.value(u"rider_id").toString();
  }
  return out;
}

bool listsOn(const FakeBackend& backend, const QString& rider) {
  const auto row = rowWhere(backend, kListings, QStringLiteral("rider_id"), rider);
  return row && isTrue(row->value(u"on"));
}

QJsonObject statusOf(FakeBackend& backend, const QJsonObject& team, const QString& user) {
  const QString id = team.value(u"id").toString();
  const QJsonObject page = rowWhere(backend, kPages, QStringLiteral("team_id"), id).value_or(QJsonObject());
  const bool enabled = isTrue(page.value(u"enabled"));
  const bool showCode = isTrue(page.value(u"show_code"));
  const bool recruiting = isTrue(team.value(u"is_recruiting"));
  const std::optional<QString> code = liveCodeOf(backend, id);
  QJsonValue division = QJsonValue::Null;
  if (const auto row = rowWhere(backend, QStringLiteral("divisions"), QStringLiteral("id"),
                                team.value(u"division_id").toString()))
    division = row->value(u"name");
  const QStringList riders = activeRiders(backend, id);
  int optedIn = 0;
  for (const QString& rider : riders)
    if (listsOn(backend, rider)) ++optedIn;
  QJsonObject out;
  out.insert(QStringLiteral("slug"), page.value(u"slug").isString() ? page.value(u"slug") : QJsonValue::Null);
  out.insert(QStringLiteral("url"), QJsonValue::Null);
  out.insert(QStringLiteral("enabled"), enabled);
  out.insert(QStringLiteral("show_code"), showCode);
  out.insert(QStringLiteral("list_riders"), isTrue(page.value(u"list_riders")));
  out.insert(QStringLiteral("recruiting"), recruiting);
  out.insert(QStringLiteral("league_status"), team.value(u"league_status"));
  out.insert(QStringLiteral("division_name"), division);
  out.insert(QStringLiteral("has_live_code"), code.has_value());
  out.insert(QStringLiteral("code"), enabled && showCode && recruiting && code ? QJsonValue(*code) : QJsonValue::Null);
  out.insert(QStringLiteral("opted_in"), optedIn);
  out.insert(QStringLiteral("roster"), static_cast<int>(riders.size()));
  out.insert(QStringLiteral("share_card_url"),
             page.value(u"share_card_url").isString() ? page.value(u"share_card_url") : QJsonValue::Null);
  out.insert(QStringLiteral("card_at"), page.value(u"card_at").isString() ? page.value(u"card_at") : QJsonValue::Null);
  out.insert(QStringLiteral("can_edit"), fakeEditsTeamIdentity(backend, user, id));
  return out;
}

std::optional<QJsonObject> teamRow(const FakeBackend& backend, const QJsonObject& args) {
  return rowWhere(backend, QStringLiteral("teams"), QStringLiteral("id"), args.value(u"p_team").toString());
}

FakeReply noTeam() {
  return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("team_not_found"));
}

FakeReply publicStatus(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_team_public_status"), args, {"p_team"})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const auto team = teamRow(backend, args);
  if (!team) return noTeam();
  return FakeReply::json(statusOf(backend, *team, request.userId));
}

FakeReply setPublic(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_team_set_public"), args,
                                      {"p_team", "p_enabled", "p_show_code", "p_list_riders"}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const auto team = teamRow(backend, args);
  if (!team) return noTeam();
  const QString id = team->value(u"id").toString();
  if (!fakeEditsTeamIdentity(backend, request.userId, id)) return notStaff();
  for (const char* key : {"p_enabled", "p_show_code", "p_list_riders"})
    if (!args.value(QLatin1String(key)).isBool())
      return FakeReply::restError(400, QStringLiteral("22023"), QString::fromLatin1(key) + QStringLiteral(" must be a boolean"));
  QJsonObject page = rowWhere(backend, kPages, QStringLiteral("team_id"), id).value_or(QJsonObject{{"team_id", id}});
  page.insert(QStringLiteral("enabled"), args.value(u"p_enabled"));
  page.insert(QStringLiteral("show_code"), args.value(u"p_show_code"));
  page.insert(QStringLiteral("list_riders"), args.value(u"p_list_riders"));
  if (!page.value(u"slug").isString()) page.insert(QStringLiteral("slug"), slugOf(team->value(u"name").toString()));
  putRow(backend, kPages, QStringLiteral("team_id"), page);
  return FakeReply::json(statusOf(backend, *team, request.userId));
}

FakeReply setMyListing(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_set_my_public_listing"), args, {"p_on"})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const QJsonValue on = args.value(u"p_on");
  if (!on.isNull() && !on.isBool())
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("p_on must be a boolean or null"));
  if (on.isBool())
    putRow(backend, kListings, QStringLiteral("rider_id"),
           QJsonObject{{QStringLiteral("rider_id"), request.userId}, {QStringLiteral("on"), on}});
  bool teamLists = false;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    if (row.value(u"rider_id").toString() != request.userId || row.value(u"status").toString() != u"active") continue;
    const auto page = rowWhere(backend, kPages, QStringLiteral("team_id"), row.value(u"team_id").toString());
    teamLists = teamLists || (page && isTrue(page->value(u"enabled")) && isTrue(page->value(u"list_riders")));
  }
  return FakeReply::json(QJsonObject{{QStringLiteral("on"), listsOn(backend, request.userId)},
                                     {QStringLiteral("team_lists"), teamLists}});
}

FakeReply setShareCard(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_team_set_share_card"), args, {"p_team", "p_url"})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const auto team = teamRow(backend, args);
  if (!team) return noTeam();
  const QString id = team->value(u"id").toString();
  if (!fakeEditsTeamIdentity(backend, request.userId, id)) return notStaff();
  const QString url = args.value(u"p_url").toString();
  const QString prefix = backend.url().toString() + QStringLiteral("/storage/v1/object/public/") + kBucket + u'/';
  const QString path = url.startsWith(prefix) ? QUrl::fromPercentEncoding(url.mid(prefix.size()).toUtf8()) : QString();
  static const QRegularExpression card(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+\\.png")));
  const QString folder = id + QStringLiteral("/share/");
  if (!path.startsWith(folder) || !card.match(path.mid(folder.size())).hasMatch() ||
      !backend.storage().object(kBucket, path))
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("not a share card of this team"));
  QJsonObject page = rowWhere(backend, kPages, QStringLiteral("team_id"), id).value_or(QJsonObject{{"team_id", id}});
  const QJsonValue previous = page.value(u"share_card_path").isString() ? page.value(u"share_card_path")
                                                                          : QJsonValue(QJsonValue::Null);
  page.insert(QStringLiteral("share_card_path"), path);
  page.insert(QStringLiteral("share_card_url"), url);
  page.insert(QStringLiteral("card_at"), qor::clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs));
  putRow(backend, kPages, QStringLiteral("team_id"), page);
  return FakeReply::json(QJsonObject{{QStringLiteral("previous_share_card"), previous}});
}

}  // namespace

void installFakeTeamShare(FakeBackend& backend) {
  backend.rest().closeToClients(kPages);
  backend.rest().closeToClients(kListings);
  if (!backend.storage().hasBucket(kBucket)) backend.storage().addBucket(kBucket, true);
  backend.installProcedure("fn_team_public_status", &publicStatus);
  backend.installProcedure("fn_team_set_public", &setPublic);
  backend.installProcedure("fn_set_my_public_listing", &setMyListing);
  backend.installProcedure("fn_team_set_share_card", &setShareCard);
}

}  // namespace qor::test
