/*
 * Answers the calls for a team's tactics, season numbers and training board, computing each reply
 * from the fake backend's tables. install() wraps each handler with a sign-in check; the handler
 * then works out the caller's membership, which decides both whether to refuse and how much to
 * show. Saving tactics is the one call that writes: it compares the stamp the client last saw with
 * the stored one, replaces the team's rows in three tables and answers with the same view as
 * reading. Apart from those tables, the only state kept between calls is the last stamp handed
 * out.
 */
#include "tests/support/fake_backend/fake_team_views.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace qor::test {

namespace {

FakeReply denied() { return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("permission denied")); }

// A missing or non-string value becomes an empty string, so an absent column compares like an
// empty one.
QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

// Wherever staff is set, member is set too, so a check for staff alone is enough.
struct Membership {
  bool member = false;
  bool staff = false;
};

// Rights are the union of three sources: the roster, the team's owner and the id lists in
// "team_tactics". No source takes away what another gave, so a rider who has left the roster can
// still be a member through the other two.
Membership membership(const FakeBackend& backend, const QString& teamId, const QString& userId) {
  Membership m;
  if (userId.isEmpty() || teamId.isEmpty()) return m;
  for (const QJsonValue& row : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = row.toObject();
    // A roster row without a status counts as current; only "left" excludes it.
    if (text(r, "team_id") != teamId || text(r, "rider_id") != userId || text(r, "status") == u"left") continue;
    m.member = true;
    const QString role = text(r, "role");
    if (role == u"manager" || role == u"ds" || role == u"coach" || role == u"owner") m.staff = true;
  }
  for (const QJsonValue& row : backend.table(QStringLiteral("teams")))
    if (text(row.toObject(), "id") == teamId && text(row.toObject(), "owner_id") == userId) m.member = m.staff = true;
  for (const QJsonValue& row : backend.table(QStringLiteral("team_tactics"))) {
    const QJsonObject r = row.toObject();
    if (text(r, "team_id") != teamId) continue;
    if (r.value("staff_ids").toArray().contains(QJsonValue(userId))) m.member = m.staff = true;
    if (r.value("member_ids").toArray().contains(QJsonValue(userId))) m.member = true;
  }
  return m;
}

// The first match wins, and no match gives an empty object, whose values then read as undefined or
// empty.
QJsonObject rowWhere(const FakeBackend& backend, const QString& table, const char* key, const QString& value) {
  for (const QJsonValue& row : backend.table(table))
    if (text(row.toObject(), key) == value) return row.toObject();
  return {};
}

// Current riders in table order, each id once. An owner or staff member without a "team_riders"
// row is not among them.
QStringList rosterIds(const FakeBackend& backend, const QString& teamId) {
  QStringList ids;
  for (const QJsonValue& row : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = row.toObject();
    if (text(r, "team_id") == teamId && text(r, "status") != u"left" && !ids.contains(text(r, "rider_id")))
      ids.append(text(r, "rider_id"));
  }
  return ids;
}

QJsonObject rider(const FakeBackend& backend, const QString& id) {
  return rowWhere(backend, QStringLiteral("riders"), "id", id);
}

// "2026-12-27T10:00:00.123456+00:00" to microseconds since the epoch.
std::optional<qint64> micros(const QString& value) {
  // The pattern must match the whole text, so a stamp without an offset or with more than six
  // decimals is refused. Static, so it is compiled once.
  static const QRegularExpression re(QRegularExpression::anchoredPattern(
      QStringLiteral(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)(?:\.(\d{1,6}))?(Z|[+-]\d\d:\d\d))")));
  const QRegularExpressionMatch m = re.match(value);
  if (!m.hasMatch()) return std::nullopt;
  // The fraction is left out here and added below, since QDateTime holds no more than
  // milliseconds.
  const QDateTime whole = QDateTime::fromString(m.captured(1) + m.captured(3), Qt::ISODate);
  if (!whole.isValid()) return std::nullopt;
  // Padding on the right keeps the fraction's value: ".5" becomes "500000", half a second, not 5
  // microseconds. The offset is already applied, so 12:00+02:00 and 10:00Z give the same number.
  return whole.toSecsSinceEpoch() * 1000000 + m.captured(2).leftJustified(6, QLatin1Char('0')).toLongLong();
}

// Now on the test's clock, with microseconds, later than every stamp handed out before.
QString stampNow() {
  // Shared by all backends in the process, so stamps keep rising from one test to the next.
  static qint64 last = 0;
  qint64 now = clock().nowDateTime().toMSecsSinceEpoch() * 1000 + 417;
  // With a clock standing still, a stamp ending in .000417 is followed by .000418. Without this,
  // two saves in the same millisecond would get equal stamps and a stale save would go unnoticed.
  if (now <= last) now = last + 1;
  last = now;
  const QDateTime at = QDateTime::fromSecsSinceEpoch(now / 1000000, Qt::UTC);
  // Padded on the left because this is a count: 417 microseconds must be written "000417".
  return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('.') +
         QString::number(now % 1000000).rightJustified(6, QLatin1Char('0')) + QStringLiteral("+00:00");
}

// Builds the reply for both reading and saving. Members who are not staff get null for the plan
// and the roster, but still see the stamp and their own role.
QJsonObject tacticsOf(const FakeBackend& backend, const QString& teamId, const QString& userId, const Membership& m) {
  const QJsonObject plan = rowWhere(backend, QStringLiteral("team_tactics"), "team_id", teamId);
  const QJsonObject state = rowWhere(backend, QStringLiteral("team_tactics_state"), "team_id", teamId);
  QHash<QString, QString> roles;
  // If a rider has several rows, the last one in the table wins.
  for (const QJsonValue& row : backend.table(QStringLiteral("team_default_roles")))
    if (text(row.toObject(), "team_id") == teamId)
      roles.insert(text(row.toObject(), "rider_id"), text(row.toObject(), "race_role"));
  QJsonArray roster;
  if (m.staff)
    for (const QString& id : rosterIds(backend, teamId)) {
      const QJsonObject r = rider(backend, id);
      roster.append(QJsonObject{{QStringLiteral("rider_id"), id},
                                {QStringLiteral("name"), r.value("display_name")},
                                {QStringLiteral("specialty"), r.value("specialty")},
                                {QStringLiteral("race_role"), roles.contains(id) ? QJsonValue(roles.value(id)) : QJsonValue()}});
    }
  // Before the first save there is no state row; its values are then undefined, and QJsonObject
  // leaves out such keys instead of writing null.
  return QJsonObject{
      {QStringLiteral("team_id"), teamId},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("read"), m.staff}, {QStringLiteral("edit"), m.staff}}},
      {QStringLiteral("defaults"), m.staff && plan.value("plan").isObject() ? plan.value("plan") : QJsonValue()},
      {QStringLiteral("updated_at"), state.value("updated_at")},
      {QStringLiteral("updated_by"), state.value("updated_by")},
      {QStringLiteral("my_role"), roles.contains(userId) ? QJsonValue(roles.value(userId)) : QJsonValue()},
      {QStringLiteral("roster"), m.staff ? QJsonValue(roster) : QJsonValue()},
  };
}

FakeReply teamTactics(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString teamId = args.value("p_team").toString();
  const Membership m = membership(backend, teamId, request.userId);
  if (!m.member) return denied();
  return FakeReply::json(tacticsOf(backend, teamId, request.userId, m));
}

// Swaps the given team's rows for the fresh ones and keeps the other teams' rows. An empty array
// simply clears the team.
void replaceRows(FakeBackend& backend, const QString& table, const QString& teamId, const QJsonArray& fresh) {
  QJsonArray rows;
  for (const QJsonValue& row : backend.table(table))
    if (text(row.toObject(), "team_id") != teamId) rows.append(row);
  for (const QJsonValue& row : fresh) rows.append(row);
  backend.setTable(table, rows);
}

// All checks come before the first write, so a refused save leaves the three tables as they were.
FakeReply saveTactics(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString teamId = args.value("p_team").toString();
  const Membership m = membership(backend, teamId, request.userId);
  if (!m.staff) return denied();
  QJsonObject body = args.value("p_tactics").toObject();
  // Taken out of the body, like the rider roles below, because what remains of the body is stored
  // as the plan.
  const QJsonValue base = body.take(QStringLiteral("base_updated_at"));
  const QJsonObject state = rowWhere(backend, QStringLiteral("team_tactics_state"), "team_id", teamId);
  const std::optional<qint64> stored = micros(text(state, "updated_at"));
  const std::optional<qint64> sent = base.isString() ? micros(base.toString()) : std::nullopt;
  // Two missing stamps are equal, so a first save passes without a base. If a stamp is stored, a
  // missing or different base is a conflict. Comparing instants rather than text lets the client
  // write the same moment in another form.
  if (stored != sent)
    return FakeReply::restError(409, QStringLiteral("40001"),
                                QStringLiteral("The tactics were saved by someone else in the meantime"));
  const QStringList roster = rosterIds(backend, teamId);
  const QJsonObject riderRoles = body.take(QStringLiteral("rider_roles")).toObject();
  QJsonArray roles;
  // These rows replace all the team's default roles, so a rider left out of the map loses the role
  // held before.
  for (auto it = riderRoles.begin(); it != riderRoles.end(); ++it) {
    if (!roster.contains(it.key()))
      return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("A rider is not on the roster"));
    roles.append(QJsonObject{{QStringLiteral("team_id"), teamId},
                             {QStringLiteral("rider_id"), it.key()},
                             {QStringLiteral("race_role"), it.value()}});
  }
  // Starts from the existing row so that its other columns survive, such as the "staff_ids" and
  // "member_ids" that membership() reads.
  QJsonObject planRow = rowWhere(backend, QStringLiteral("team_tactics"), "team_id", teamId);
  planRow.insert(QStringLiteral("team_id"), teamId);
  planRow.insert(QStringLiteral("plan"), body);
  replaceRows(backend, QStringLiteral("team_tactics"), teamId, QJsonArray{planRow});
  replaceRows(backend, QStringLiteral("team_default_roles"), teamId, roles);
  const QString by = text(rider(backend, request.userId), "display_name");
  replaceRows(backend, QStringLiteral("team_tactics_state"), teamId,
              QJsonArray{QJsonObject{{QStringLiteral("team_id"), teamId},
                                     {QStringLiteral("updated_at"), stampNow()},
                                     {QStringLiteral("updated_by"), by.isEmpty() ? QStringLiteral("Staff") : by}}});
  // Reads the tables again, so the reply carries the new stamp, which the client needs as the base
  // of its next save.
  return FakeReply::json(tacticsOf(backend, teamId, request.userId, m));
}

// Goes through the results once for team and rider totals, then through the stages for ranks and
// standings.
FakeReply teamNumbers(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString teamId = args.value("p_team").toString();
  if (!membership(backend, teamId, request.userId).member) return denied();
  QJsonArray seasons;
  QString seasonId = args.value("p_season").toString();
  QJsonObject season;
  // The seasons to switch between, newest first (by start date; undated ones last).
  QList<QJsonObject> rows;
  for (const QJsonValue& row : backend.table(QStringLiteral("seasons"))) rows.append(row.toObject());
  std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
    const QString x = a.value("start_date").toString(), y = b.value("start_date").toString();
    // Exactly one of the two is undated here, and the dated one goes first. Dates are compared as
    // text, which orders them correctly as long as they are written year first.
    if (x.isEmpty() != y.isEmpty()) return y.isEmpty();
    return x > y;
  });
  for (const QJsonObject& s : rows) {
    seasons.append(QJsonObject{{QStringLiteral("season_id"), s.value("id")},
                               {QStringLiteral("name"), s.value("name")},
                               {QStringLiteral("status"), s.value("status")}});
    // Without a requested season the active one is taken; with one, only the id decides.
    if ((seasonId.isEmpty() && text(s, "status") == u"active") || text(s, "id") == seasonId) season = s;
  }
  // Read back from the season found, so an unknown id becomes empty and the reply's "season" is
  // null.
  seasonId = text(season, "id");
  // Stage scores of every team: the team's rank on a stage is among them.
  QHash<QString, QHash<QString, qint64>> scores;  // stage -> team -> points
  // A best of 0 means no result yet, as places start at 1.
  struct RiderLine { qint64 races = 0, points = 0, sum = 0, best = 0; };
  QHash<QString, RiderLine> riders;
  // QHash has no fixed order, so this list keeps the riders in the order of their first result.
  QStringList riderOrder;
  qint64 wins = 0, podiums = 0;
  for (const QJsonValue& row : backend.table(QStringLiteral("stage_results"))) {
    const QJsonObject r = row.toObject();
    if (text(r, "season_id") != seasonId) continue;
    // Must stay above the team check below: the rank needs the other teams' sums, and without them
    // the team would be first everywhere. Two riders with 10 and 7 points give their team 17.
    scores[text(r, "stage_id")][text(r, "team_id")] += r.value("points").toInteger();
    if (text(r, "team_id") != teamId) continue;
    const qint64 place = r.value("position").toInteger();
    if (place == 1) ++wins;
    if (place >= 1 && place <= 3) ++podiums;
    RiderLine& line = riders[text(r, "rider_id")];
    if (!riderOrder.contains(text(r, "rider_id"))) riderOrder.append(text(r, "rider_id"));
    ++line.races;
    line.points += r.value("points").toInteger();
    line.sum += place;
    line.best = line.best == 0 ? place : std::min(line.best, place);
  }
  QHash<QString, QJsonObject> standings;  // stage -> the team's row after it
  for (const QJsonValue& row : backend.table(QStringLiteral("team_standings")))
    if (text(row.toObject(), "team_id") == teamId && text(row.toObject(), "season_id") == seasonId)
      standings.insert(text(row.toObject(), "after_stage_id"), row.toObject());
  QJsonArray stages;
  // For the best rank and the positions 0 means none yet; standingPoints uses -1, because 0 is a
  // real total.
  qint64 total = 0, rankSum = 0, best = 0, lastPosition = 0, previous = 0, standingPoints = -1;
  QString division;
  for (const QJsonValue& row : backend.table(QStringLiteral("stages"))) {
    const QJsonObject s = row.toObject();
    const QString id = text(s, "id");
    // A stage counts once the team has a result row there, even one worth 0 points.
    if (text(s, "season_id") != seasonId || !scores.value(id).contains(teamId)) continue;
    const QHash<QString, qint64> stage = scores.value(id);
    const qint64 mine = stage.value(teamId);
    // One more than the number of teams with a higher score, so ties share a rank: scores of 30,
    // 20, 20 and 10 rank 1, 2, 2 and 4.
    qint64 rank = 1;
    for (qint64 other : stage)
      if (other > mine) ++rank;
    const QJsonObject after = standings.value(id);
    const qint64 position = after.value("position").toInteger();
    // The change is previous minus current, so moving from 5th to 3rd gives 2 and a drop is
    // negative. It is null for the first stage that has a standing.
    QJsonObject entry{{QStringLiteral("stage_id"), id},
                      {QStringLiteral("stage_number"), s.value("stage_number")},
                      {QStringLiteral("name"), s.value("name")},
                      {QStringLiteral("team_score"), mine},
                      {QStringLiteral("stage_rank"), rank},
                      {QStringLiteral("teams_ranked"), stage.size()},
                      {QStringLiteral("position"), after.isEmpty() ? QJsonValue() : QJsonValue(position)},
                      {QStringLiteral("position_change"),
                       after.isEmpty() || previous == 0 ? QJsonValue() : QJsonValue(previous - position)}};
    stages.append(entry);
    // A stage without a standing leaves these alone, so the next change is measured from the last
    // known position. The stages run in table order, and the last standing met supplies the
    // summary's position, points and division.
    if (!after.isEmpty()) {
      previous = lastPosition = position;
      standingPoints = after.value("total_points").toInteger();
      division = text(rowWhere(backend, QStringLiteral("divisions"), "id", text(after, "division_id")), "name");
    }
    total += mine;
    rankSum += rank;
    best = best == 0 ? rank : std::min(best, rank);
  }
  QJsonArray riderRows;
  for (const QString& id : riderOrder) {
    // The division below is by at least 1, since a rider enters the list along with a first
    // counted race.
    const RiderLine& line = riders.value(id);
    riderRows.append(QJsonObject{{QStringLiteral("rider_id"), id},
                                 {QStringLiteral("name"), rider(backend, id).value("display_name")},
                                 {QStringLiteral("races"), line.races},
                                 {QStringLiteral("points"), line.points},
                                 {QStringLiteral("avg_position"), double(line.sum) / double(line.races)},
                                 {QStringLiteral("best_position"), line.best}});
  }
  const qint64 count = stages.size();
  // The points prefer the total from the standings: with 120 there and 95 summed from the stages,
  // 120 is reported. Without a standing the sum is used, and with no stages raced the value is
  // null, as the averages are.
  QJsonObject summary{{QStringLiteral("stages_raced"), count},
                      {QStringLiteral("points"), standingPoints >= 0 ? QJsonValue(standingPoints) : count ? QJsonValue(total) : QJsonValue()},
                      {QStringLiteral("position"), lastPosition ? QJsonValue(lastPosition) : QJsonValue()},
                      {QStringLiteral("division_name"), division.isEmpty() ? QJsonValue() : QJsonValue(division)},
                      {QStringLiteral("avg_points"), count ? QJsonValue(double(total) / double(count)) : QJsonValue()},
                      {QStringLiteral("avg_rank"), count ? QJsonValue(double(rankSum) / double(count)) : QJsonValue()},
                      {QStringLiteral("best_rank"), best ? QJsonValue(best) : QJsonValue()},
                      {QStringLiteral("wins"), wins},
                      {QStringLiteral("podiums"), podiums},
                      {QStringLiteral("riders_used"), riderRows.size()}};
  const QJsonObject team = rowWhere(backend, QStringLiteral("teams"), "id", teamId);
  return FakeReply::json(QJsonObject{
      {QStringLiteral("team_id"), teamId},
      {QStringLiteral("team_name"), team.value("name")},
      {QStringLiteral("season"), season.isEmpty() ? QJsonValue()
                                                  : QJsonValue(QJsonObject{{QStringLiteral("season_id"), seasonId},
                                                                           {QStringLiteral("name"), season.value("name")}})},
      {QStringLiteral("seasons"), seasons},
      {QStringLiteral("summary"), summary},
      {QStringLiteral("stages"), stages},
      {QStringLiteral("riders"), riderRows}});
}

// Staff see the whole roster, other members just their own row. Training figures appear if the
// rider shares them or is the caller.
FakeReply trainingBoard(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString teamId = args.value("p_team").toString();
  const Membership m = membership(backend, teamId, request.userId);
  if (!m.member) return denied();
  QJsonArray riders;
  double ctl = 0, atl = 0, form = 0;
  qint64 sharing = 0, load = 0, counted = 0;
  const QStringList roster = rosterIds(backend, teamId);
  for (const QString& id : roster) {
    // A rider without a load row counts as not sharing and has no training.
    const QJsonObject load7 = rowWhere(backend, QStringLiteral("rider_training_load"), "rider_id", id);
    const bool shared = load7.value("shared").toBool();
    const bool me = id == request.userId;
    if (!m.staff && !me) continue;
    const QJsonObject t = load7.value("training").toObject();
    // Only shared, non-empty figures enter the squad totals. The caller's own unshared figures are
    // shown in the row but not counted.
    if (shared && !t.isEmpty()) {
      ++sharing;
      ++counted;
      ctl += t.value("ctl").toDouble();
      atl += t.value("atl").toDouble();
      form += t.value("form").toDouble();
      load += t.value("load_7d").toInteger();
    }
    const QJsonObject r = rider(backend, id);
    riders.append(QJsonObject{{QStringLiteral("rider_id"), id},
                              {QStringLiteral("name"), r.value("display_name")},
                              {QStringLiteral("specialty"), r.value("specialty")},
                              {QStringLiteral("is_me"), me},
                              {QStringLiteral("shared"), shared},
                              {QStringLiteral("training"), (shared || me) && !t.isEmpty() ? QJsonValue(t) : QJsonValue()}});
  }
  QJsonObject answer{{QStringLiteral("team_id"), teamId},
                     {QStringLiteral("team_name"), rowWhere(backend, QStringLiteral("teams"), "id", teamId).value("name")},
                     {QStringLiteral("caps"), QJsonObject{{QStringLiteral("training_view"), m.staff}}},
                     {QStringLiteral("riders"), riders}};
  // Left out for other members, because the loop skipped the other riders and the totals would
  // cover the caller alone.
  if (m.staff)
    answer.insert(QStringLiteral("squad"),
                  QJsonObject{{QStringLiteral("riders"), roster.size()},
                              {QStringLiteral("sharing"), sharing},
                              {QStringLiteral("avg_ctl"), counted ? QJsonValue(ctl / counted) : QJsonValue()},
                              {QStringLiteral("avg_atl"), counted ? QJsonValue(atl / counted) : QJsonValue()},
                              {QStringLiteral("avg_form"), counted ? QJsonValue(form / counted) : QJsonValue()},
                              {QStringLiteral("load_7d"), load}});
  return FakeReply::json(answer);
}

void install(FakeBackend& backend, const char* name,
             FakeReply (*handler)(FakeBackend&, const QJsonObject&, const FakeRequest&)) {
  const QString procedure = QString::fromLatin1(name);
  // A procedure registered earlier keeps its handler, so a test's own answer must be set before
  // this runs.
  if (backend.rpc().has(procedure)) return;
  backend.onRpc(procedure, [&backend, handler](const QJsonObject& args, const FakeRequest& request) {
    // Answers 401 to a caller who is not signed in, before the handler runs; a signed-in caller
    // without rights gets 403 from the handler.
    if (request.userId.isEmpty())
      return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
    return handler(backend, args, request);
  });
}

}  // namespace

void installFakeTeamViews(FakeBackend& backend) {
  install(backend, "fn_team_tactics", teamTactics);
  install(backend, "fn_team_save_tactics", saveTactics);
  install(backend, "fn_team_numbers", teamNumbers);
  install(backend, "fn_team_training_board", trainingBoard);
}

}  // namespace qor::test
