/*
 * Answers a team's League entry questions from the fake backend's tables and files or withdraws
 * its join requests there. The two reading procedures first try a handler seeded under their name
 * and fall back to the computed answer, while the two writing ones go straight to the tables. The
 * shared state is "league_join_requests": requestJoin() appends a row, withdrawRequest() changes
 * its status, and joinStatus() reports the last one, so table order stands for time. Seeded
 * handlers have to be registered before installFakeLeagueEntry() runs, as that is when they are
 * picked up.
 */
#include "tests/support/fake_backend/fake_league_entry.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_row_fields.h"
#include "tests/support/fake_backend/fake_suspension.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <optional>

namespace qor::test {

namespace {

// Both ends count as allowed: 5 and 12 riders pass, 4 and 13 do not. The entry division reports
// these two numbers as well, whatever its own row holds.
constexpr int kEntryMin = 5;
constexpr int kEntryMax = 12;

QString s(const char* t) {
  return QString::fromLatin1(t);
}

FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(400, code, message);
}

std::optional<QJsonObject> rowById(const FakeBackend& b, const char* table, const QString& id) {
  for (const QJsonValue& v : b.table(s(table)))
    if (text(v.toObject(), "id") == id) return v.toObject();
  return std::nullopt;
}

QStringList roster(const FakeBackend& b, const QString& team) {
  QStringList out;
  for (const QJsonValue& v : b.table(s("team_riders"))) {
    const QJsonObject r = v.toObject();
    const QString status = text(r, "status");
    // A row without a status counts as active, and a rider listed twice is taken once, so a
    // duplicate row cannot lift a team over the minimum.
    if (text(r, "team_id") == team && (status.isEmpty() || status == u"active") && !out.contains(text(r, "rider_id")))
      out.append(text(r, "rider_id"));
  }
  return out;
}

bool hasZwiftId(const FakeBackend& b, const QString& rider) {
  const std::optional<QJsonObject> row = rowById(b, "riders", rider);
  return row && isSet(*row, "zwift_id");
}

// The season a team enters: the latest one not finished.
std::optional<QJsonObject> entrySeason(const FakeBackend& b) {
  std::optional<QJsonObject> found;
  for (const QJsonValue& v : b.table(s("seasons"))) {
    const QJsonObject season = v.toObject();
    // Each match replaces the one before, so the last unfinished row in table order wins, whatever
    // its dates say; a season without a status counts as unfinished.
    if (text(season, "status") != u"completed" && text(season, "status") != u"archived") found = season;
  }
  return found;
}

// The division a new team starts in: the lowest of the entry season.
std::optional<QJsonObject> entryDivision(const FakeBackend& b, const QString& season) {
  std::optional<QJsonObject> found;
  for (const QJsonValue& v : b.table(s("divisions"))) {
    const QJsonObject d = v.toObject();
    // A division without a season fits each season, and with no entry season known the filter is
    // off.
    if (!season.isEmpty() && isSet(d, "season_id") && text(d, "season_id") != season) continue;
    // The highest tier number is the lowest division: tiers 1, 3 and 2 give 3. On a tie the
    // earlier row stays.
    if (!found || d.value(u"tier").toDouble() > found->value(u"tier").toDouble()) found = d;
  }
  return found;
}

std::optional<QJsonObject> latestJoinRequest(const FakeBackend& b, const QString& team) {
  std::optional<QJsonObject> found;
  for (const QJsonValue& v : b.table(s("league_join_requests"))) {
    const QJsonObject r = v.toObject();
    // No early return: requestJoin() appends, so the last match is the newest request.
    if (text(r, "team_id") == team && text(r, "kind") == u"join") found = r;
  }
  return found;
}

// An approved request counts as open too: it blocks a second request, and the team's owner can
// still withdraw it.
bool isOpen(const QJsonObject& request) {
  return text(request, "status") == u"pending" || text(request, "status") == u"approved";
}

// The seeded answer for this very team, when the seed holds one.
std::optional<FakeReply> seededFor(const FakeRpcHandler& seeded, const QJsonObject& args, const FakeRequest& r) {
  if (!seeded) return std::nullopt;
  FakeReply reply = seeded(args, r);
  // A seeded refusal is an answer in its own right and is passed on rather than replaced by a
  // computed one.
  if (reply.status != 200) return reply;
  // The brackets turn a bare value into an array element, so a body of null parses as [null] and
  // is told apart as "no case for this team". A body that does not parse falls back to the
  // computed answer as well.
  const QJsonDocument doc = QJsonDocument::fromJson("[" + reply.body + "]");
  if (!doc.isArray() || doc.array().first().isNull()) return std::nullopt;
  return reply;
}

QJsonObject check(const char* key, bool ok, const QString& label, const QString& detail = {}) {
  QJsonObject line{{"key", key}, {"ok", ok}, {"label", label}};
  if (!detail.isEmpty()) line.insert("detail", detail);
  return line;
}

FakeReply joinStatus(const FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  const QString team = text(args, "p_team");
  const std::optional<QJsonObject> row = rowById(b, "teams", team);
  if (!row || isSet(*row, "dissolved_at")) return refuse(s("P0002"), s("team not found"));
  const bool owner = !r.userId.isEmpty() && text(*row, "owner_id") == r.userId;
  // A team row without a league_status is treated as in the League, which matches the "league"
  // reported for it below; it gets an empty checklist and cannot request.
  const bool inLeague = racesTheLeague(*row) || !isSet(*row, "league_status");
  const QStringList riders = roster(b, team);
  bool banned = false;
  for (const QString& rider : riders) banned = banned || fakeAccountSuspended(b, rider);
  const std::optional<QJsonObject> season = entrySeason(b);
  const std::optional<QJsonObject> division = entryDivision(b, season ? text(*season, "id") : QString());
  const QString count = QString::number(riders.size()) + (riders.size() == 1 ? s(" rider") : s(" riders")) +
                        s(" on the roster");
  // The checklist informs only: can_request below does not look at it, so a team of 4 shows a
  // failed roster_min and may still ask.
  QJsonArray checklist{
      check("owner_zwift", hasZwiftId(b, text(*row, "owner_id")), s("Your Zwift ID is linked")),
      check("roster_min", riders.size() >= kEntryMin, s("At least %1 riders").arg(kEntryMin), count),
      check("roster_max", riders.size() <= kEntryMax, s("At most %1 riders").arg(kEntryMax)),
      check("no_banned", !banned, s("No banned riders")),
      season ? check("season_open", true, s("A season is open for entries"), text(*season, "name"))
             : check("season_open", false, s("A season is open for entries")),
  };
  // The latest request is shown even when it is closed, for its status and note, but only an open
  // one holds can_request back.
  const std::optional<QJsonObject> request = latestJoinRequest(b, team);
  QJsonObject answer{{"team_id", team},
                     {"team_name", row->value(u"name")},
                     {"league_status", isSet(*row, "league_status") ? row->value(u"league_status") : QJsonValue("league")},
                     {"is_owner", owner},
                     {"can_request", owner && !inLeague && !(request && isOpen(*request))},
                     {"can_leave", false},
                     {"checklist", inLeague ? QJsonArray() : checklist},
                     {"target_season", season ? QJsonValue(QJsonObject{{"name", season->value(u"name")}}) : QJsonValue()},
                     {"entry_division", division ? QJsonValue(QJsonObject{{"name", division->value(u"name")},
                                                                          {"min", kEntryMin},
                                                                          {"max", kEntryMax}})
                                                 : QJsonValue()},
                     {"request", QJsonValue()},
                     {"confirmations", QJsonValue()}};
  if (request)
    answer.insert("request", QJsonObject{{"id", request->value(u"request_id")},
                                         {"kind", "join"},
                                         {"status", request->value(u"status")},
                                         {"decision_note", isSet(*request, "admin_note") ? request->value(u"admin_note")
                                                                                         : QJsonValue()},
                                         {"deferred", request->value(u"deferred").toBool()}});
  return FakeReply::json(answer);
}

FakeReply readiness(const FakeBackend& b, const QJsonObject& args, const FakeRequest&) {
  const QString team = text(args, "p_team");
  const std::optional<QJsonObject> row = rowById(b, "teams", team);
  if (!row || isSet(*row, "dissolved_at")) return refuse(s("P0002"), s("team not found"));
  const QStringList riders = roster(b, team);
  // Collected once up front, so each rider below is a set lookup and several links of one rider
  // count once.
  QSet<QString> linked;
  for (const QJsonValue& v : b.table(s("discord_links"))) linked.insert(text(v.toObject(), "rider_id"));
  int verified = 0, discord = 0;
  for (const QString& rider : riders) {
    verified += hasZwiftId(b, rider) ? 1 : 0;
    discord += linked.contains(rider) ? 1 : 0;
  }
  const int n = int(riders.size());
  // The n > 0 test keeps an empty roster from reading as "All 0 riders"; it gets "0 of 0 riders"
  // instead.
  const QString ids = verified == n && n > 0 ? s("All %1 riders have a verified Zwift ID").arg(n)
                                             : s("%1 of %2 riders have a verified Zwift ID").arg(verified).arg(n);
  return FakeReply::json(QJsonObject{
      {"team_id", team},
      {"league_status", isSet(*row, "league_status") ? row->value(u"league_status") : QJsonValue("manager")},
      {"riders", n},
      {"verified", verified},
      {"discord", discord},
      {"zrl_rounds", 0},
      {"events", 0},
      {"lines", QJsonArray{ids, s("%1 of %2 riders linked Discord, where League race calls go out").arg(discord).arg(n),
                           s("No ZRL rounds or events raced together yet")}}});
}

FakeReply requestJoin(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  const QString team = text(args, "p_team");
  const std::optional<QJsonObject> row = rowById(b, "teams", team);
  if (!row || isSet(*row, "dissolved_at")) return refuse(s("P0002"), s("team not found"));
  if (r.userId.isEmpty() || text(*row, "owner_id") != r.userId)
    return FakeReply::restError(403, s("42501"), s("not_owner: Only the team's owner can ask to join the League."));
  if (racesTheLeague(*row)) return refuse(s("P0001"), s("in_league: Your team is already in the League."));
  // Only a JSON true is accepted: a missing argument, 1 or the text "true" is refused.
  if (args.value(u"p_accept_rules") != QJsonValue(true))
    return refuse(s("P0001"), s("rules_not_accepted: Accept the League rules to ask to join."));
  const std::optional<QJsonObject> open = latestJoinRequest(b, team);
  if (open && isOpen(*open)) return refuse(s("P0001"), s("already_requested: Your team has already asked to join."));
  const std::optional<QJsonObject> season = entrySeason(b);
  const std::optional<QJsonObject> owner = rowById(b, "riders", r.userId);
  QJsonArray rows = b.table(s("league_join_requests"));
  // The row goes at the end because latestJoinRequest() takes the last match. The rider count is
  // that of the moment of filing and does not follow later roster changes.
  rows.append(QJsonObject{{"request_id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                          {"team_id", team},
                          {"team_name", row->value(u"name")},
                          {"kind", "join"},
                          {"status", "pending"},
                          {"owner_name", owner ? owner->value(u"display_name") : QJsonValue()},
                          {"season_name", season ? season->value(u"name") : QJsonValue()},
                          {"note", args.value(u"p_note").isString() ? args.value(u"p_note") : QJsonValue()},
                          {"deferred", false},
                          {"riders", int(roster(b, team).size())},
                          {"confirmed", 0},
                          {"checklist", QJsonArray()},
                          {"created_at", clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)}});
  b.setTable(s("league_join_requests"), rows);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply withdrawRequest(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  const QString id = text(args, "p_request");
  QJsonArray rows = b.table(s("league_join_requests"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows[i].toObject();
    if (text(row, "request_id") != id) continue;
    // Ownership goes through the request's team and is tested before the status, so another user
    // gets not_owner whatever state the request is in.
    const std::optional<QJsonObject> team = rowById(b, "teams", text(row, "team_id"));
    if (!team || r.userId.isEmpty() || text(*team, "owner_id") != r.userId)
      return FakeReply::restError(403, s("42501"), s("not_owner: Only the team's owner can withdraw its request."));
    if (!isOpen(row)) return refuse(s("P0001"), s("already_decided: That request was already decided."));
    row.insert("status", "withdrawn");
    // The row is a copy, so the change has to go back into the array and the array back into the
    // table.
    rows[i] = row;
    b.setTable(s("league_join_requests"), rows);
    return FakeReply::json(QJsonValue::Null);
  }
  return refuse(s("P0002"), s("request not found"));
}

using Computed = FakeReply (*)(FakeBackend&, const QJsonObject&, const FakeRequest&);

// The seeded answer for a team the seed names, the computed one otherwise.
void teamAnswer(FakeBackend& backend, const char* name, Computed computed) {
  FakeBackend* b = &backend;
  // Taken before onRpc() registers the new handler under the same name, since the wrapper has to
  // call the earlier one.
  const FakeRpcHandler seeded = backend.rpc().handler(s(name));
  backend.onRpc(s(name), [b, seeded, computed](const QJsonObject& args, const FakeRequest& r) {
    if (std::optional<FakeReply> own = seededFor(seeded, args, r)) return *own;
    return computed(*b, args, r);
  });
}

}  // namespace

void installFakeLeagueEntry(FakeBackend& backend) {
  teamAnswer(backend, "fn_league_join_status",
             [](FakeBackend& b, const QJsonObject& a, const FakeRequest& r) { return joinStatus(b, a, r); });
  teamAnswer(backend, "fn_league_readiness_lines",
             [](FakeBackend& b, const QJsonObject& a, const FakeRequest& r) { return readiness(b, a, r); });
  FakeBackend* b = &backend;
  // These two are registered without a look at a seeded handler of the same name, because their
  // effect has to land in the table joinStatus() reads.
  backend.onRpc(s("fn_request_league_join"),
                [b](const QJsonObject& a, const FakeRequest& r) { return requestJoin(*b, a, r); });
  backend.onRpc(s("fn_withdraw_league_request"),
                [b](const QJsonObject& a, const FakeRequest& r) { return withdrawRequest(*b, a, r); });
}

}  // namespace qor::test
