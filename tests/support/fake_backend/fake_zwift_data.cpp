#include "tests/support/fake_backend/fake_zwift_data.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromLatin1(text);
}

QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

FakeReply refuse(const char* code, const QString& message) {
  const QString c = s(code);
  return FakeReply::restError(c == u"42501" ? 403 : c == u"P0002" ? 404 : 400, c, message);
}

// The one signature and the signed-in caller every procedure here needs.
std::optional<FakeReply> gate(const char* name, const QJsonObject& args, const FakeRequest& request,
                              const QStringList& parameters) {
  if (auto wrong = fakeUnlessCalledWith(s(name), args, parameters)) return wrong;
  if (request.userId.isEmpty()) return refuse("42501", s("not signed in"));
  return std::nullopt;
}

QString nowText() {
  return clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QJsonObject> rowOf(const FakeBackend& backend, const char* table, const QString& riderId) {
  for (const QJsonValue& v : backend.table(s(table)))
    if (text(v.toObject(), "rider_id") == riderId) return v.toObject();
  return std::nullopt;
}

void putRow(FakeBackend& backend, const char* table, const QJsonObject& row) {
  QJsonArray rows = backend.table(s(table));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (text(rows[i].toObject(), "rider_id") == text(row, "rider_id")) {
      rows[i] = row;
      backend.setTable(s(table), rows);
      return;
    }
  }
  rows.append(row);
  backend.setTable(s(table), rows);
}

void removeRow(FakeBackend& backend, const char* table, const QString& riderId) {
  QJsonArray kept;
  for (const QJsonValue& v : backend.table(s(table)))
    if (text(v.toObject(), "rider_id") != riderId) kept.append(v);
  backend.setTable(s(table), kept);
}

bool isLeagueAdmin(const FakeBackend& backend, const QString& userId) {
  for (const QJsonValue& v : backend.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league" &&
        (text(r, "role") == u"admin" || text(r, "role") == u"executive_staff"))
      return true;
  }
  return false;
}

QString teamOf(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(s("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == riderId && text(r, "status") == u"active") return text(r, "team_id");
  }
  return {};
}

bool isTeamStaff(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  if (teamId.isEmpty()) return false;
  for (const QJsonValue& v : backend.table(s("teams")))
    if (text(v.toObject(), "id") == teamId && text(v.toObject(), "owner_id") == userId) return true;
  for (const QJsonValue& v : backend.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"team" && text(r, "scope_id") == teamId)
      return true;
  }
  return false;
}

// The rider's switches; a rider without a row of them shows what is stored.
QJsonObject prefsOf(const FakeBackend& backend, const QString& riderId) {
  return rowOf(backend, "zwift_data_prefs", riderId)
      .value_or(QJsonObject{{s("rider_id"), riderId},
                            {s("data_enabled"), true},
                            {s("share_power"), false},
                            {s("show_league"), true},
                            {s("queued"), false}});
}

QJsonObject dataOf(const QJsonObject& row, bool withPower) {
  QJsonObject out = row;
  out.remove(s("rider_id"));
  if (!withPower) {
    out.remove(s("ftp_w"));
    out.remove(s("weight_kg"));
  }
  return out;
}

// What `viewer` may see of the rider's stored data; null when nothing.
QJsonValue visibleData(const FakeBackend& backend, const QString& viewer, const QString& riderId) {
  const std::optional<QJsonObject> row = rowOf(backend, "rider_zwift", riderId);
  if (!row) return QJsonValue::Null;
  const QJsonObject prefs = prefsOf(backend, riderId);
  if (!prefs.value(u"data_enabled").toBool()) return QJsonValue::Null;
  const QString team = teamOf(backend, riderId);
  const bool own = viewer == riderId;
  const bool teammate = !team.isEmpty() && teamOf(backend, viewer) == team;
  if (!own && !teammate && !isLeagueAdmin(backend, viewer) && !prefs.value(u"show_league").toBool())
    return QJsonValue::Null;
  const bool power = prefs.value(u"share_power").toBool() && (own || isTeamStaff(backend, viewer, team));
  return dataOf(*row, power);
}

// The caller's Zwift ID status as "fn_my_zwift_status" answers it.
QJsonValue zwiftStatusOf(FakeBackend& backend, const FakeRequest& request) {
  const FakeRpcHandler status = backend.rpc().handler(s("fn_my_zwift_status"));
  if (!status) return QJsonValue::Null;
  const FakeReply reply = status(QJsonObject{}, request);
  return reply.status == 200 ? fakeParseJson(reply.body) : QJsonValue(QJsonValue::Null);
}

QJsonObject myPage(FakeBackend& backend, const FakeRequest& request) {
  const std::optional<QJsonObject> prefs = rowOf(backend, "zwift_data_prefs", request.userId);
  const std::optional<QJsonObject> row = rowOf(backend, "rider_zwift", request.userId);
  QJsonObject page{{s("prefs"), prefs ? QJsonValue(*prefs) : QJsonValue(QJsonValue::Null)},
                   {s("profile"), row ? QJsonValue(dataOf(*row, true)) : QJsonValue(QJsonValue::Null)},
                   {s("imports"), QJsonArray{}},
                   {s("queued"), prefs ? prefs->value(u"queued").toBool() : false},
                   {s("zwift_status"), zwiftStatusOf(backend, request)}};
  if (prefs) {
    QJsonObject shown = *prefs;
    shown.remove(s("rider_id"));
    shown.remove(s("queued"));
    page.insert(s("prefs"), shown);
  }
  return page;
}

FakeReply riderZwift(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_rider_zwift", args, request, {s("p_rider")})) return *refused;
  return FakeReply::json(visibleData(backend, request.userId, args.value(u"p_rider").toString()));
}

FakeReply riderZwiftMany(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_rider_zwift_many", args, request, {s("p_riders")})) return *refused;
  const QJsonValue ids = args.value(u"p_riders");
  if (!ids.isArray()) return refuse("22023", s("p_riders must be a list"));
  QJsonObject out;
  for (const QJsonValue& v : ids.toArray()) {
    const QJsonValue data = visibleData(backend, request.userId, v.toString());
    if (data.isObject()) out.insert(v.toString(), data);
  }
  return FakeReply::json(out);
}

FakeReply myZwiftData(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_my_zwift_data", args, request, {})) return *refused;
  return FakeReply::json(myPage(backend, request));
}

FakeReply setPrefs(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  QStringList parameters{s("p_data_enabled"), s("p_share_power"), s("p_consent_version")};
  if (args.contains(u"p_show_league")) parameters << s("p_show_league");
  if (auto refused = gate("fn_set_zwift_data_prefs", args, request, parameters)) return *refused;
  const QString consent = args.value(u"p_consent_version").toString();
  if (consent.trimmed().isEmpty()) return refuse("22023", s("a consent version is required"));
  QJsonObject prefs = rowOf(backend, "zwift_data_prefs", request.userId)
                          .value_or(QJsonObject{{s("rider_id"), request.userId},
                                                {s("data_enabled"), true},
                                                {s("share_power"), false},
                                                {s("show_league"), false},
                                                {s("queued"), false}});
  prefs.insert(s("consent_version"), consent);
  for (const char* key : {"data_enabled", "share_power", "show_league"}) {
    const QJsonValue given = args.value(QStringLiteral("p_") + s(key));
    if (given.isBool()) prefs.insert(s(key), given);
  }
  if (!prefs.value(u"data_enabled").toBool()) {
    // Withdrawn: what was read goes now, and nothing is read again.
    prefs.insert(s("share_power"), false);
    prefs.insert(s("queued"), false);
    removeRow(backend, "rider_zwift", request.userId);
  }
  putRow(backend, "zwift_data_prefs", prefs);
  return FakeReply::json(myPage(backend, request));
}

FakeReply refreshMine(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_refresh_my_zwift_data", args, request, {})) return *refused;
  const QJsonObject status = zwiftStatusOf(backend, request).toObject();
  QJsonObject prefs = prefsOf(backend, request.userId);
  if (text(status, "status") != u"verified" || !prefs.value(u"data_enabled").toBool())
    return refuse("P0001", s("link and verify a Zwift ID and switch reading on first"));
  prefs.insert(s("queued"), true);
  putRow(backend, "zwift_data_prefs", prefs);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply requestLookup(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_request_zwift_lookup", args, request, {s("p_name")})) return *refused;
  const QString name = args.value(u"p_name").toString().trimmed();
  if (name.isEmpty() || name.size() > 80) return refuse("22023", s("type the name you use on Zwift"));
  QJsonArray rows = backend.table(s("zwift_lookups"));
  rows.append(QJsonObject{{s("request_id"), QStringLiteral("lookup-%1").arg(rows.size() + 1)},
                          {s("rider_id"), request.userId},
                          {s("status"), s("pending")},
                          {s("query_name"), name},
                          {s("requested_at"), nowText()},
                          {s("candidates"), QJsonArray{}}});
  backend.setTable(s("zwift_lookups"), rows);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply myLookup(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_my_zwift_lookup", args, request, {})) return *refused;
  QJsonValue newest = QJsonValue::Null;
  for (const QJsonValue& v : backend.table(s("zwift_lookups")))
    if (text(v.toObject(), "rider_id") == request.userId && text(v.toObject(), "status") != u"answered") newest = v;
  if (newest.isObject()) {
    QJsonObject shown = newest.toObject();
    shown.remove(s("rider_id"));
    newest = shown;
  }
  return FakeReply::json(newest);
}

FakeReply answerLookup(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_answer_zwift_lookup", args, request, {s("p_request"), s("p_zwift_id")})) return *refused;
  QJsonArray rows = backend.table(s("zwift_lookups"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject lookup = rows[i].toObject();
    if (text(lookup, "request_id") != args.value(u"p_request").toString() || text(lookup, "rider_id") != request.userId)
      continue;
    if (text(lookup, "status") == u"pending") return refuse("P0001", s("the lookup is still running"));
    if (text(lookup, "status") == u"answered") return refuse("P0002", s("no such lookup"));
    const QJsonValue chosen = args.value(u"p_zwift_id");
    if (!chosen.isNull()) {
      bool offered = false;
      for (const QJsonValue& c : lookup.value(u"candidates").toArray())
        offered = offered || c.toObject().value(u"zwift_id").toDouble() == chosen.toDouble();
      if (!offered) return refuse("22023", s("that Zwift ID was not among the riders found"));
    }
    lookup.insert(s("status"), s("answered"));
    rows[i] = lookup;
    backend.setTable(s("zwift_lookups"), rows);
    if (chosen.isNull()) return FakeReply::json(QJsonObject{{s("claim"), QJsonValue::Null}});
    QJsonArray riders = backend.table(s("riders"));
    for (qsizetype r = 0; r < riders.size(); ++r) {
      QJsonObject rider = riders[r].toObject();
      if (text(rider, "id") != request.userId) continue;
      rider.insert(s("zwift_id"), chosen);
      riders[r] = rider;
    }
    backend.setTable(s("riders"), riders);
    return FakeReply::json(QJsonObject{{s("claim"), QJsonObject{{s("status"), s("linked")}}}});
  }
  return refuse("P0002", s("no such lookup"));
}

const QStringList kCategories{s("A+"), s("A"), s("B"), s("C"), s("D"), s("E")};

FakeReply adminSet(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_admin_set_rider_zwift", args, request,
                          {s("p_rider"), s("p_zp_category"), s("p_velo"), s("p_reason")}))
    return *refused;
  if (!isLeagueAdmin(backend, request.userId)) return refuse("42501", s("league admins only"));
  const QString rider = args.value(u"p_rider").toString();
  const QJsonValue category = args.value(u"p_zp_category");
  const QJsonValue velo = args.value(u"p_velo");
  if (!category.isNull() && !kCategories.contains(category.toString()))
    return refuse("22023", s("the category is A+, A, B, C, D or E"));
  if (!velo.isNull() && (!velo.isDouble() || !std::isfinite(velo.toDouble()) || velo.toDouble() < 0 ||
                         velo.toDouble() > 4000))
    return refuse("22023", s("the vELO rating is from 0 to 4000"));
  QJsonObject row = rowOf(backend, "rider_zwift", rider).value_or(QJsonObject{{s("rider_id"), rider}});
  if (!category.isNull()) row.insert(s("zp_category"), category);
  if (!velo.isNull()) row.insert(s("velo"), velo);
  row.insert(s("source"), s("admin"));
  row.insert(s("fetched_at"), nowText());
  putRow(backend, "rider_zwift", row);
  QJsonArray log = backend.table(s("zwift_admin_log"));
  log.append(QJsonObject{{s("rider_id"), rider},
                         {s("by"), request.userId},
                         {s("zp_category"), category},
                         {s("velo"), velo},
                         {s("reason"), args.value(u"p_reason")}});
  backend.setTable(s("zwift_admin_log"), log);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply adminRefresh(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_admin_refresh_rider_zwift", args, request, {s("p_rider")})) return *refused;
  if (!isLeagueAdmin(backend, request.userId)) return refuse("42501", s("league admins only"));
  QJsonObject prefs = prefsOf(backend, args.value(u"p_rider").toString());
  prefs.insert(s("queued"), true);
  putRow(backend, "zwift_data_prefs", prefs);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply zrlHistory(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_rider_zrl_history", args, request, {s("p_rider")})) return *refused;
  QList<QJsonObject> entries;
  for (const QJsonValue& v : backend.table(s("zrl_rider_history")))
    if (text(v.toObject(), "rider_id") == args.value(u"p_rider").toString()) entries << v.toObject();
  std::stable_sort(entries.begin(), entries.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return text(a, "starts_at") > text(b, "starts_at");
  });
  QJsonArray out;
  for (QJsonObject e : entries) {
    e.remove(s("rider_id"));
    out.append(e);
  }
  return FakeReply::json(out);
}

// The "zrl_boards" row holding the event, or none.
std::optional<QJsonObject> boardOf(const FakeBackend& backend, const QString& eventId) {
  for (const QJsonValue& b : backend.table(s("zrl_boards")))
    for (const QJsonValue& r : b.toObject().value(u"rounds").toArray())
      if (text(r.toObject(), "event_id") == eventId) return b.toObject();
  return std::nullopt;
}

bool listed(const QJsonObject& board, const char* key, const QString& userId) {
  return board.value(QLatin1StringView(key)).toArray().contains(QJsonValue(userId));
}

QJsonObject storedResults(const FakeBackend& backend, const QString& eventId) {
  for (const QJsonValue& v : backend.table(s("zrl_round_results")))
    if (text(v.toObject(), "event_id") == eventId) return v.toObject();
  return QJsonObject{{s("event_id"), eventId}, {s("rows"), QJsonArray{}}};
}

// The places of the signed-in user's team's riders in its ZRL races of a
// season (every season for a null label): {"events": {event: {rider: place}}}.
FakeReply seasonRiderResults(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_zrl_season_rider_results", args, request, {s("p_team"), s("p_label")})) return *refused;
  const QJsonValue label = args.value(u"p_label");
  QJsonObject events;
  for (const QJsonValue& b : backend.table(s("zrl_boards"))) {
    const QJsonObject board = b.toObject();
    if (!listed(board, "member_ids", request.userId) && !listed(board, "staff_ids", request.userId)) continue;
    for (const QJsonValue& r : board.value(u"rounds").toArray()) {
      const QJsonObject round = r.toObject();
      if (label.isString() && round.value(u"season").toString(s("ZRL")) != label.toString()) continue;
      const QString eventId = text(round, "event_id");
      QJsonObject places;
      for (const QJsonValue& v : storedResults(backend, eventId).value(u"rows").toArray()) {
        const QJsonObject row = v.toObject();
        const QString rider = text(row, "rider_id");
        if (rider.isEmpty() || !(listed(board, "member_ids", rider) || listed(board, "staff_ids", rider))) continue;
        places.insert(rider, QJsonObject{{s("position"), row.value(u"position")}, {s("category"), row.value(u"category")}});
      }
      if (!places.isEmpty()) events.insert(eventId, places);
    }
    break;
  }
  return FakeReply::json(QJsonObject{{s("events"), events}});
}

FakeReply roundResults(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_zrl_round_results", args, request, {s("p_event")})) return *refused;
  const QString eventId = args.value(u"p_event").toString();
  const std::optional<QJsonObject> board = boardOf(backend, eventId);
  if (!board) return refuse("P0002", s("no such ZRL round"));
  QJsonObject out = storedResults(backend, eventId);
  const bool staff = listed(*board, "staff_ids", request.userId);
  QJsonArray rows;
  qint64 matched = 0;
  qint64 outside = 0;
  for (const QJsonValue& v : out.value(u"rows").toArray()) {
    QJsonObject row = v.toObject();
    const QString rider = text(row, "rider_id");
    (rider.isEmpty() ? outside : matched) += 1;
    row.insert(s("own_team"), !rider.isEmpty() && (listed(*board, "member_ids", rider) || listed(*board, "staff_ids", rider)));
    rows.append(row);
  }
  out.insert(s("rows"), rows);
  out.insert(s("matched"), matched);
  out.insert(s("not_on_qor"), outside);
  out.insert(s("can_set"), staff);
  out.insert(s("can_force"), staff);
  return FakeReply::json(out);
}

FakeReply setZrlEventId(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate("fn_set_zrl_event_id", args, request, {s("p_event"), s("p_text"), s("p_force")}))
    return *refused;
  const QString eventId = args.value(u"p_event").toString();
  const std::optional<QJsonObject> board = boardOf(backend, eventId);
  if (!board) return refuse("P0002", s("no such ZRL round"));
  if (!listed(*board, "staff_ids", request.userId)) return refuse("42501", s("only the team's staff"));
  static const QRegularExpression id(QRegularExpression::anchoredPattern(s("(?:.*[?&]zid=)?([0-9]{1,12})")));
  const QRegularExpressionMatch m = id.match(args.value(u"p_text").toString().trimmed());
  if (!m.hasMatch()) return refuse("22023", s("paste the ZwiftPower event link or its id"));
  QJsonObject stored = storedResults(backend, eventId);
  const QString zid = m.captured(1);
  const bool fetched = stored.value(u"fetched_at").isString();
  if (fetched && text(stored, "zp_event_id") != zid) {
    if (!args.value(u"p_force").toBool()) return refuse("P0001", s("results already fetched for this event"));
    stored.insert(s("rows"), QJsonArray{});
    stored.remove(s("fetched_at"));
  }
  stored.insert(s("zp_event_id"), zid);
  QJsonArray all;
  for (const QJsonValue& v : backend.table(s("zrl_round_results")))
    if (text(v.toObject(), "event_id") != eventId) all.append(v);
  all.append(stored);
  backend.setTable(s("zrl_round_results"), all);
  return FakeReply::json(QJsonValue::Null);
}

}  // namespace

void installFakeZwiftData(FakeBackend& backend) {
  backend.installProcedure("fn_rider_zwift", riderZwift);
  backend.installProcedure("fn_rider_zwift_many", riderZwiftMany);
  backend.installProcedure("fn_my_zwift_data", myZwiftData);
  backend.installProcedure("fn_set_zwift_data_prefs", setPrefs);
  backend.installProcedure("fn_refresh_my_zwift_data", refreshMine);
  backend.installProcedure("fn_request_zwift_lookup", requestLookup);
  backend.installProcedure("fn_my_zwift_lookup", myLookup);
  backend.installProcedure("fn_answer_zwift_lookup", answerLookup);
  backend.installProcedure("fn_admin_set_rider_zwift", adminSet);
  backend.installProcedure("fn_admin_refresh_rider_zwift", adminRefresh);
  backend.installProcedure("fn_rider_zrl_history", zrlHistory);
  backend.installProcedure("fn_zrl_round_results", roundResults);
  backend.installProcedure("fn_zrl_season_rider_results", seasonRiderResults);
  backend.installProcedure("fn_set_zrl_event_id", setZrlEventId);
}

}  // namespace qor::test
