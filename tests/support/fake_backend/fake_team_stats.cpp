/*
 * Answers the squad, statistics, attendance, recruiting and watchlist reads of a team, and stores
 * a rider's racing hours, all from the fake backend's tables. Each handler checks the call's
 * arguments first, then the caller, then any squad or value, and returns the first refusal it
 * meets, so that order decides which error a test sees. Handlers for a team take the caller's
 * rights from teamCall and share the same builders for squads, coverage and attendance, which
 * keeps their answers in step. No result is kept between calls, so a changed table shows in the
 * next answer. The installer registers the handlers and then passes the backend to
 * team_stats::installWrites.
 */
#include "tests/support/fake_backend/fake_team_stats.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_row_fields.h"
#include "tests/support/fake_backend/fake_rpc.h"
#include "tests/support/fake_backend/fake_team_stats_club.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qor::test {

namespace {

using namespace team_stats;
using Args = QJsonObject;

const QString kTeam = QStringLiteral("p_team");
const QString kSquad = QStringLiteral("p_squad");

// A missing, null or non-string argument reads as an empty string here. Code that must tell null
// from the rest reads the QJsonValue itself, as optionalSquad does.
QString arg(const Args& args, const char* key) {
  return args.value(QLatin1String(key)).toString();
}

// The caller for the team of `p_team`, or the refusal of a caller who is not on it.
struct TeamCall {
  Caller caller;
  // The caller is filled in even when this is set, so a handler must test the refusal before it
  // uses the caller's rights.
  std::optional<FakeReply> refusal;
};

TeamCall teamCall(const FakeBackend& backend, const Args& args, const FakeRequest& request) {
  TeamCall call{callerFor(backend, request.userId, arg(args, "p_team")), std::nullopt};
  // The sign-in test comes first, so a request without a user is not reported as a non-member. An
  // empty p_team is refused on its own, whatever callerFor made of it.
  if (request.userId.isEmpty()) call.refusal = notSignedIn();
  else if (arg(args, "p_team").isEmpty() || !call.caller.member)
    call.refusal = refuse(QStringLiteral("42501"), QStringLiteral("not a member of this team"));
  return call;
}

// The squad of "p_squad" when it is a squad id, after the team's refusals.
std::optional<FakeReply> optionalSquad(const FakeBackend& backend, const Caller& caller, const Args& args,
                                       std::optional<QJsonObject>& squad) {
  // Only an explicit null stands for the whole team: squad then stays empty and nothing is
  // refused. Anything else goes through squadRefusal, where a value that is not a string arrives
  // as an empty id. The squad is written only after that check has passed.
  const QJsonValue id = args.value(kSquad);
  if (id.isNull()) return std::nullopt;
  if (auto refused = squadRefusal(backend, caller, id.toString())) return refused;
  squad = squadRow(backend, id.toString());
  return std::nullopt;
}

// A rider with several membership rows counts once, at the place of the first row. The list keeps
// the order of membersOf, and the roster count taken from it is not inflated.
QStringList memberIds(const FakeBackend& backend, const QJsonObject& squad) {
  QStringList ids;
  for (const Member& m : membersOf(backend, squad))
    if (!ids.contains(m.riderId)) ids << m.riderId;
  return ids;
}

// Gathers the riders with a primary place in any squad of the team, then lists the team's riders
// who are left over. A rider whose memberships are all of another kind is still listed here, with
// the kind "none".
QJsonArray notOnSquad(const FakeBackend& backend, const QString& teamId) {
  QSet<QString> placed;
  for (const QJsonObject& squad : squadRows(backend, teamId))
    for (const Member& m : membersOf(backend, squad))
      if (m.kind == u"primary") placed.insert(m.riderId);
  QJsonArray out;
  for (const QString& rider : teamRiders(backend, teamId))
    if (!placed.contains(rider))
      out.append(QJsonObject{{QStringLiteral("rider_id"), rider},
                             {QStringLiteral("name"), riderName(backend, rider)},
                             {QStringLiteral("kind"), QStringLiteral("none")}});
  return out;
}

QJsonArray coverage(const FakeBackend& backend, const QString& teamId, const QStringList& riders) {
  QJsonArray out;
  for (const QString& rider : riders) out.append(coverageRider(backend, teamId, rider));
  return out;
}

// A squad of the club page and of the comparison.
QJsonObject clubSquad(const FakeBackend& backend, const Caller& caller, const QJsonObject& squad) {
  // The squad's own JSON is the base and the other parts are added to it, which is why
  // clubOverview can read the size from the finished row.
  QJsonObject out = squadJson(backend, squad);
  const QStringList riders = memberIds(backend, squad);
  out.insert(QStringLiteral("standings"), standingsOf(backend, caller, squad));
  // Attendance is worked out for this one squad over the window "10". Two figures of its summary
  // go into the answer and the rest is dropped.
  const QJsonObject attendance = attendanceOf(backend, caller, {squad}, riders, QStringLiteral("10"));
  const QJsonObject summary = attendance.value(u"summary").toObject();
  out.insert(QStringLiteral("attendance"),
             QJsonObject{{QStringLiteral("rode_when_picked"), summary.value(u"rode_when_picked")},
                         {QStringLiteral("answered"), summary.value(u"answered")}});
  out.insert(QStringLiteral("riders"), coverage(backend, caller.teamId, riders));
  out.insert(QStringLiteral("radar"), radarOf(backend, riders));
  // For a caller who is not staff the key is left out altogether, not sent as null.
  if (caller.staff) out.insert(QStringLiteral("power"), powerOf(backend, riders, squad));
  return out;
}

// An empty label marks a role that is not shown as staff, and clubOverview skips such rows. A new
// staff role therefore needs a line here before it appears on the club page.
QString staffLabel(const QString& role) {
  if (role == u"manager") return QStringLiteral("Manager");
  if (role == u"directeur_sportif") return QStringLiteral("DS");
  if (role == u"coach") return QStringLiteral("Coach");
  if (role == u"captain") return QStringLiteral("Captain");
  if (role == u"vice_captain") return QStringLiteral("Vice-captain");
  return {};
}

// Any member of the team may read this. The rights travel as flags and do not trim the answer, and
// a captain who cannot manage still gets can_link.
FakeReply teamSquads(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_team_squads"), args, {kTeam})) return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  const Caller& c = call.caller;
  QJsonArray squads;
  for (const QJsonObject& squad : squadRows(backend, c.teamId)) squads.append(squadJson(backend, squad));
  // A member without a home squad gets null for my_squad_id.
  const std::optional<QJsonObject> mine = homeSquadOf(backend, c.teamId, c.userId);
  return FakeReply::json(QJsonObject{{QStringLiteral("team_name"), c.team.value(u"name")},
                                     {QStringLiteral("squads"), squads},
                                     {QStringLiteral("not_on_squad"), notOnSquad(backend, c.teamId)},
                                     {QStringLiteral("leagues"), leaguesJson(backend)},
                                     {QStringLiteral("can_manage"), c.manage},
                                     {QStringLiteral("can_link"), c.manage || c.captain},
                                     {QStringLiteral("my_squad_id"), mine ? mine->value(u"id") : QJsonValue()}});
}

// Builds a full card for each squad and adds up the free places on the way, then makes the staff
// list from the role rows. The owner is read from the team's row, not from the roles.
FakeReply clubOverview(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_club_overview"), args, {kTeam})) return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  const Caller& c = call.caller;
  QJsonArray squads;
  int open = 0;
  for (const QJsonObject& squad : squadRows(backend, c.teamId)) {
    const QJsonObject row = clubSquad(backend, c, squad);
    // A squad has ten places here: a size of 7 adds 3, while a size of 12 adds 0 and does not eat
    // into the free places of another squad.
    open += std::max(0, 10 - row.value(u"size").toInt());
    squads.append(row);
  }
  QJsonArray staff;
  // Each matching role row makes its own entry, so a rider who is both coach and captain is listed
  // twice, once under each label.
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject role = v.toObject();
    if (text(role, "scope_type") != u"team" || text(role, "scope_id") != c.teamId) continue;
    const QString label = staffLabel(text(role, "role"));
    if (label.isEmpty()) continue;
    const QString rider = text(role, "rider_id");
    const std::optional<QJsonObject> home = homeSquadOf(backend, c.teamId, rider);
    staff.append(QJsonObject{{QStringLiteral("rider_id"), rider},
                             {QStringLiteral("name"), riderName(backend, rider)},
                             {QStringLiteral("label"), label},
                             {QStringLiteral("squad_short"), home ? home->value(u"short") : QJsonValue()}});
  }
  return FakeReply::json(QJsonObject{
      {QStringLiteral("team_name"), c.team.value(u"name")},
      {QStringLiteral("squads"), squads},
      {QStringLiteral("not_on_squad"), notOnSquad(backend, c.teamId)},
      {QStringLiteral("riders"), teamRiders(backend, c.teamId).size()},
      {QStringLiteral("open_places"), open},
      {QStringLiteral("staff"), staff},
      {QStringLiteral("owner_name"), riderName(backend, text(c.team, "owner_id"))},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("staff"), c.staff}, {QStringLiteral("manage"), c.manage}}}});
}

FakeReply compareSquads(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_compare_squads"), args,
                                      {kTeam, QStringLiteral("p_a"), QStringLiteral("p_b")}))
    return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  // Both squads must pass before either is built, because the rows are dereferenced below without
  // a test of their own. With two bad ids the refusal of p_a is the one returned.
  for (const char* key : {"p_a", "p_b"})
    if (auto refused = squadRefusal(backend, call.caller, arg(args, key))) return *refused;
  return FakeReply::json(
      QJsonObject{{QStringLiteral("a"), clubSquad(backend, call.caller, *squadRow(backend, arg(args, "p_a")))},
                  {QStringLiteral("b"), clubSquad(backend, call.caller, *squadRow(backend, arg(args, "p_b")))},
                  {QStringLiteral("can_manage"), call.caller.manage}});
}

FakeReply standingsHistory(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_squad_standings_history"), args, {kTeam, kSquad})) return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  // The squad is required here, unlike in the handlers that use optionalSquad: a null p_squad
  // reads as an empty id and goes to the same check. The dereference on the next line relies on
  // that check having refused an id without a row.
  if (auto refused = squadRefusal(backend, call.caller, arg(args, "p_squad"))) return *refused;
  const QJsonObject squad = *squadRow(backend, arg(args, "p_squad"));
  QJsonObject out = standingsOf(backend, call.caller, squad);
  out.insert(QStringLiteral("squad"), squadJson(backend, squad));
  return FakeReply::json(out);
}

// The races of the next round that has not started, for the shape of the coming round.
QJsonValue nextRound(const FakeBackend& backend, const QList<QJsonObject>& squads) {
  // The first race that has not started, in the order of the squads and their races, fixes the
  // round, and races of other rounds are skipped. With coming races of rounds 4, 4 and 5 in that
  // order, the answer is round 4 with two races.
  std::optional<int> round;
  QJsonArray races;
  for (const QJsonObject& squad : squads)
    for (const QJsonObject& race : racesOf(backend, squad)) {
      if (raceStarted(race)) continue;
      // A race without a whole number as its round counts as round 1.
      const int r = race.value(u"round").toInt(1);
      if (!round) round = r;
      if (r != *round) continue;
      races.append(QJsonObject{{QStringLiteral("race_number"), race.value(u"race_number")},
                               {QStringLiteral("format"), race.value(u"format")},
                               {QStringLiteral("world"), race.value(u"world")},
                               {QStringLiteral("route"), race.value(u"route")},
                               {QStringLiteral("starts_at"), race.value(u"starts_at")}});
    }
  // When no race is still to come the answer is null, not an object with an empty list.
  if (!round) return QJsonValue();
  return QJsonObject{{QStringLiteral("round"), *round}, {QStringLiteral("races"), races}};
}

FakeReply statsOverview(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_team_stats_overview"), args, {kTeam, kSquad})) return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  const Caller& c = call.caller;
  std::optional<QJsonObject> squad;
  if (auto refused = optionalSquad(backend, c, args, squad)) return *refused;
  // A given squad narrows both lists to itself. Without one, squads holds all of the team's squads
  // and riders holds the whole team, including those who are on no squad.
  const QList<QJsonObject> squads = squad ? QList<QJsonObject>{*squad} : squadRows(backend, c.teamId);
  const QStringList riders = squad ? memberIds(backend, *squad) : teamRiders(backend, c.teamId);
  // Counted for any caller but sent to staff only. Others get null, which cannot be mistaken for
  // an empty watchlist.
  qint64 watched = 0;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_watchlist")))
    if (text(v.toObject(), "team_id") == c.teamId) ++watched;
  // The caps come from two rights: attendance and zrl_lineup follow staff, while offer follows
  // manage.
  return FakeReply::json(QJsonObject{
      {QStringLiteral("team_name"), c.team.value(u"name")},
      {QStringLiteral("squad"), squad ? QJsonValue(squadJson(backend, *squad)) : QJsonValue()},
      {QStringLiteral("roster_count"), riders.size()},
      {QStringLiteral("radar"), radarOf(backend, riders)},
      {QStringLiteral("riders"), coverage(backend, c.teamId, riders)},
      {QStringLiteral("next_round"), nextRound(backend, squads)},
      {QStringLiteral("watchlist_count"), c.staff ? QJsonValue(watched) : QJsonValue()},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("staff"), c.staff},
                                           {QStringLiteral("attendance"), c.staff},
                                           {QStringLiteral("manage"), c.manage},
                                           {QStringLiteral("zrl_lineup"), c.staff},
                                           {QStringLiteral("offer"), c.manage}}}});
}

FakeReply powerProfile(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_squad_power_profile"), args, {kTeam, kSquad})) return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  // This stands before the squad check, so a member who is not staff gets this refusal even when
  // the squad id is bad too.
  if (!call.caller.staff) return refuse(QStringLiteral("42501"), QStringLiteral("power data is for the team staff"));
  std::optional<QJsonObject> squad;
  if (auto refused = optionalSquad(backend, call.caller, args, squad)) return *refused;
  const QStringList riders = squad ? memberIds(backend, *squad) : teamRiders(backend, call.caller.teamId);
  // With no squad chosen, the riders are those of the whole team and the empty optional is passed
  // on as it is.
  return FakeReply::json(powerOf(backend, riders, squad));
}

FakeReply squadAttendance(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_squad_attendance"), args,
                                      {kTeam, kSquad, QStringLiteral("p_window")}))
    return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  const QString window = arg(args, "p_window");
  // The window is text: a JSON number 10 reads as an empty string and is refused. It is checked
  // before the squad, so a call with both wrong gets 22023 for the window.
  if (window != u"5" && window != u"10" && window != u"season")
    return refuse(QStringLiteral("22023"), QStringLiteral("the window is 5, 10 or season"));
  std::optional<QJsonObject> squad;
  if (auto refused = optionalSquad(backend, call.caller, args, squad)) return *refused;
  const QList<QJsonObject> squads = squad ? QList<QJsonObject>{*squad} : squadRows(backend, call.caller.teamId);
  const QStringList riders = squad ? memberIds(backend, *squad) : teamRiders(backend, call.caller.teamId);
  return FakeReply::json(attendanceOf(backend, call.caller, squads, riders, window));
}

FakeReply myAttendance(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_my_attendance"), args, {})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  // The procedure takes no team argument, so the team comes from callerFor.
  const Caller c = callerFor(backend, request.userId);
  const std::optional<QJsonObject> squad = c.member ? homeSquadOf(backend, c.teamId, c.userId) : std::nullopt;
  // Having no team or no home squad is not an error here: the rider gets a null row and an empty
  // list of races.
  if (!squad) return FakeReply::json(QJsonObject{{QStringLiteral("row"), QJsonValue()}, {QStringLiteral("races"), QJsonArray()}});
  QList<QJsonObject> raced;
  for (const QJsonObject& race : racesOf(backend, *squad))
    if (raceStarted(race)) raced.append(race);
  // Keeps the last ten started races in the order racesOf gives them: of 13 the cut starts at
  // index 3, and with 6 the max holds it at 0 and all of them stay. The row and the race list
  // below use the same cut, so they cover the same races.
  raced = raced.mid(std::max<qsizetype>(0, raced.size() - 10));
  return FakeReply::json(QJsonObject{{QStringLiteral("row"), attendanceRow(backend, c.teamId, raced, c.userId)},
                                     {QStringLiteral("races"), attendanceRaces(backend, c.teamId, raced)}});
}

// The team's list and the rider's own list both come from here. The predicate picks the rows,
// while the order and the shape of a move stay the same for both.
QJsonArray movesWhere(const FakeBackend& backend, const std::function<bool(const QJsonObject&)>& keep) {
  QList<QJsonObject> moves;
  for (const QJsonValue& v : backend.table(QStringLiteral("squad_moves")))
    if (keep(v.toObject())) moves.append(v.toObject());
  // Newest first.
  std::stable_sort(moves.begin(), moves.end(), [](const QJsonObject& a, const QJsonObject& b) {
    // The stamps are compared as text, which gives time order only while they share one format and
    // time zone. Equal stamps keep their table order because the sort is stable.
    return text(a, "created_at") > text(b, "created_at");
  });
  QJsonArray out;
  for (const QJsonObject& move : moves) out.append(moveJson(backend, move));
  return out;
}

FakeReply teamSquadMoves(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_team_squad_moves"), args, {kTeam})) return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  const Caller& c = call.caller;
  // Staff see the moves of the whole team; a rider without that right reads their own through
  // mySquadMoves.
  if (!c.staff) return refuse(QStringLiteral("42501"), QStringLiteral("squad moves are for the team staff"));
  QJsonArray loans;
  for (const QJsonValue& v : backend.table(QStringLiteral("squad_moves"))) {
    const QJsonObject move = v.toObject();
    // A running loan has been applied and not yet ended. One that is still waiting to be applied
    // appears among the moves below but not among the loans.
    if (text(move, "team_id") != c.teamId || text(move, "kind") != u"loan" || !isSet(move, "applied_at") ||
        isSet(move, "ended_at"))
      continue;
    // If no row has the target squad's id, the loan is still listed, with a null squad_name.
    const std::optional<QJsonObject> to = squadRow(backend, text(move, "to_squad_id"));
    loans.append(QJsonObject{{QStringLiteral("rider_id"), move.value(u"rider_id")},
                             {QStringLiteral("name"), riderName(backend, text(move, "rider_id"))},
                             {QStringLiteral("squad_name"), to ? to->value(u"name") : QJsonValue()}});
  }
  // No round from movesFromRound becomes a null from_round, so the "next" object itself is present
  // either way.
  const std::optional<int> from = movesFromRound(backend, c.teamId);
  return FakeReply::json(QJsonObject{
      {QStringLiteral("can_manage"), c.manage},
      {QStringLiteral("next"), QJsonObject{{QStringLiteral("from_round"), from ? QJsonValue(*from) : QJsonValue()}}},
      {QStringLiteral("moves"), movesWhere(backend, [&](const QJsonObject& m) { return text(m, "team_id") == c.teamId; })},
      {QStringLiteral("loans"), loans}});
}

FakeReply mySquadMoves(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_my_squad_moves"), args, {})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const QString me = request.userId;
  // A swap concerns two riders and both must see it, hence the test on rider_id and on
  // swap_rider_id. The answer is a bare array, where the team's procedure answers an object.
  return FakeReply::json(movesWhere(backend, [&](const QJsonObject& m) {
    return text(m, "rider_id") == me || text(m, "swap_rider_id") == me;
  }));
}

// ---- recruiting ----

QStringList fitWords(const QString& role) {
  // Turns a wanted role into the specialties that suit it. The word "classics" serves both
  // puncheur and rouleur, so one rider can turn up under two ideas. An empty list switches the
  // specialty filter off, so a role that is not named here matches everybody, just as a domestique
  // does.
  if (role == u"climber") return {QStringLiteral("climber"), QStringLiteral("stage_racer")};
  if (role == u"sprinter") return {QStringLiteral("sprinter")};
  if (role == u"time_trial") return {QStringLiteral("time_trialist")};
  if (role == u"puncheur") return {QStringLiteral("puncher"), QStringLiteral("classics")};
  if (role == u"rouleur") return {QStringLiteral("baroudeur"), QStringLiteral("classics")};
  return {};  // a domestique is anybody willing
}

// Compares places in "DCBA", where a later letter is the stronger category. For a squad in B (2),
// a rider in C (1) gives "ride_up", one in B "fits" and one in A (3) "above". Just the first
// letter of the rider's category counts, so "A+" is taken as A.
QString catFit(const QString& rider, const QString& squad) {
  static const QString order = QStringLiteral("DCBA");
  const qsizetype r = order.indexOf(rider.left(1)), s = order.indexOf(squad);
  // The empty strings need their own test, since indexOf finds an empty string at 0 and it would
  // pass for category D. An empty answer means the fit is unknown, and the caller then leaves
  // cat_fit out.
  if (rider.isEmpty() || squad.isEmpty() || r < 0 || s < 0) return {};
  return r == s ? QStringLiteral("fits") : r < s ? QStringLiteral("ride_up") : QStringLiteral("above");
}

// For each wanted role this walks the whole riders table, drops the riders who are already ours or
// have the wrong specialty, puts each one left into a single pool and answers the first few in
// pool order.
FakeReply recruitIdeas(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_squad_recruit_ideas"), args,
                                      {kTeam, kSquad, QStringLiteral("p_roles"), QStringLiteral("p_limit")}))
    return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  const Caller& c = call.caller;
  if (!c.staff) return refuse(QStringLiteral("42501"), QStringLiteral("recruiting ideas are for the team staff"));
  std::optional<QJsonObject> squad;
  if (auto refused = optionalSquad(backend, c, args, squad)) return *refused;
  // A null or a value that is not a whole number gives 5. The rest is held between 1 and 20, so 0
  // becomes 1 and 50 becomes 20.
  const int limit = std::clamp(args.value(u"p_limit").toInt(5), 1, 20);
  // Without a squad there are no standings and no category, so the league time is answered as null
  // and candidates carry neither cat_fit nor fits_time.
  const QJsonObject standings = squad ? standingsOf(backend, c, *squad) : QJsonObject();
  const QString leagueTime = text(standings, "league_time");
  const QString category = squad ? text(*squad, "category") : QString();
  // Riders in ours are never suggested. With a squad that leaves the rest of the club as
  // candidates; without one, ours is the whole team and nobody from the club gets through.
  const QStringList ours = squad ? memberIds(backend, *squad) : teamRiders(backend, c.teamId);
  const QStringList club = teamRiders(backend, c.teamId);
  QSet<QString> watched, looking;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_watchlist")))
    if (text(v.toObject(), "team_id") == c.teamId) watched.insert(text(v.toObject(), "rider_id"));
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_transfer_preferences"))) {
    // Just these two statuses count as looking for a team; a rider with another status can still
    // come in through a different pool.
    const QString status = text(v.toObject(), "status");
    if (status == u"wants_out" || status == u"open") looking.insert(text(v.toObject(), "rider_id"));
  }
  QJsonArray ideas;
  for (const QJsonValue& roleValue : args.value(u"p_roles").toArray()) {
    const QString role = roleValue.toString();
    const QStringList words = fitWords(role);
    // The watchlist first, then the club, riders looking for a team, free agents.
    QList<std::pair<int, QJsonObject>> found;
    // Counts club riders in whichever pool they land, the watchlist included. Like "matches", it
    // is taken before the limit cuts the list, so both can be higher than the number of candidates
    // sent.
    int inClub = 0;
    for (const QJsonValue& v : backend.table(QStringLiteral("riders"))) {
      const QJsonObject rider = v.toObject();
      const QString id = text(rider, "id");
      if (ours.contains(id) || (!words.isEmpty() && !words.contains(text(rider, "specialty")))) continue;
      const bool inTeam = club.contains(id);
      static const QStringList pools{QStringLiteral("watchlist"), QStringLiteral("club"), QStringLiteral("looking"),
                                     QStringLiteral("free_agent")};
      // The first test that holds decides, so a watched rider of the club lands in "watchlist" and
      // not in "club". The rank is the sort key and also the index into pools, so the order of
      // these tests and of that list must change together. A rider who fits no pool keeps -1 and
      // is dropped.
      int rank = -1;
      if (watched.contains(id)) rank = 0;
      else if (inTeam && squad) rank = 1;
      else if (looking.contains(id)) rank = 2;
      else if (rider.value(u"is_free_agent").toBool()) rank = 3;
      if (rank < 0) continue;
      const QString& pool = pools[rank];
      if (inTeam) ++inClub;
      QJsonObject candidate = coverageRider(backend, c.teamId, id);
      QJsonObject row{{QStringLiteral("rider_id"), id},
                      {QStringLiteral("name"), candidate.value(u"name")},
                      {QStringLiteral("specialty"), candidate.value(u"specialty")},
                      {QStringLiteral("category"), candidate.value(u"category")},
                      {QStringLiteral("pool"), pool},
                      {QStringLiteral("on_watchlist"), watched.contains(id)}};
      const QString fit = catFit(text(candidate, "category"), category);
      if (!fit.isEmpty()) row.insert(QStringLiteral("cat_fit"), fit);
      for (const QJsonValue& p : backend.table(QStringLiteral("rider_race_prefs")))
        if (text(p.toObject(), "rider_id") == id) {
          const QJsonObject prefs = p.toObject();
          row.insert(QStringLiteral("time_zone"), prefs.value(u"time_zone"));
          // The minutes are ignored and both ends of the range count: with hours 18 to 20, a
          // league time of "20:30" gives 20 and fits. When the league time or either hour is
          // unknown, fits_time is left out, which is not the same as false.
          const int hour = leagueTime.left(2).toInt();
          if (!leagueTime.isEmpty() && prefs.value(u"from_utc").isDouble() && prefs.value(u"to_utc").isDouble())
            row.insert(QStringLiteral("fits_time"),
                       prefs.value(u"from_utc").toInt() <= hour && hour <= prefs.value(u"to_utc").toInt());
        }
      found.append({rank, row});
    }
    // The stable sort orders by pool alone, so riders within one pool stay in the order of the
    // riders table.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QJsonArray candidates;
    for (const auto& entry : found)
      if (candidates.size() < limit) candidates.append(entry.second);
    ideas.append(QJsonObject{{QStringLiteral("role"), role},
                             {QStringLiteral("matches"), found.size()},
                             {QStringLiteral("in_club"), inClub},
                             {QStringLiteral("candidates"), candidates}});
  }
  // A squad of 7 gives 3 open places. Without a squad the size stays 0 but is not used, as
  // open_places is then null.
  const int size = squad ? squadJson(backend, *squad).value(u"size").toInt() : 0;
  return FakeReply::json(QJsonObject{
      {QStringLiteral("squad"), squad ? QJsonValue(squadJson(backend, *squad)) : QJsonValue()},
      {QStringLiteral("league_time"), leagueTime.isEmpty() ? QJsonValue() : QJsonValue(leagueTime)},
      {QStringLiteral("open_places"), squad ? QJsonValue(std::max(0, 10 - size)) : QJsonValue()},
      {QStringLiteral("can_offer"), c.manage},
      {QStringLiteral("ideas"), ideas}});
}

// ---- settings, sign-ups, preferences ----

QJsonArray seasonRows(const FakeBackend& backend, const char* table, const QString& season) {
  QJsonArray out;
  for (const QJsonValue& v : backend.table(QLatin1String(table)))
    if (text(v.toObject(), "season") == season) {
      // The season is removed from a copy of the row, so the table keeps it for the next call.
      QJsonObject row = v.toObject();
      row.remove(QStringLiteral("season"));
      out.append(row);
    }
  return out;
}

FakeReply competitionConfig(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_zrl_competition_config"), args, {QStringLiteral("p_season")}))
    return *bad;
  // Any signed-in user may read the settings, on a team or not; can_edit alone tells an admin from
  // the rest.
  if (request.userId.isEmpty()) return notSignedIn();
  const QString season = arg(args, "p_season").trimmed();
  // Stays null when the season has no rule. If several rows carry the season, the last one wins.
  QJsonValue moveRule;
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_move_rules")))
    if (text(v.toObject(), "season") == season) moveRule = v.toObject().value(u"earliest");
  return FakeReply::json(
      QJsonObject{{QStringLiteral("can_edit"), callerFor(backend, request.userId).admin},
                  {QStringLiteral("league_times"), seasonRows(backend, "zrl_league_times", season)},
                  {QStringLiteral("division_rules"), seasonRows(backend, "zrl_division_rules", season)},
                  {QStringLiteral("move_rule"), moveRule}});
}

FakeReply signupTicks(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_zrl_signup_ticks"), args, {QStringLiteral("p_event")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const Caller c = callerFor(backend, request.userId);
  // A caller without a team gets the same P0002 as one who asks for a race their team does not
  // have.
  const std::optional<BoardRace> race = c.member ? raceOfTeam(backend, c.teamId, arg(args, "p_event")) : std::nullopt;
  if (!race) return refuse(QStringLiteral("P0002"), QStringLiteral("no such race"));
  QJsonArray riders;
  for (const QJsonValue& v : race->race.value(u"riders").toArray()) {
    const QString id = text(v.toObject(), "rider_id");
    // Has three states for the client: null while no tick is stored for this race and rider,
    // otherwise the stored value, so "not answered" stays apart from false.
    QJsonValue ticked;
    for (const QJsonValue& t : backend.table(QStringLiteral("zrl_signup_ticks")))
      if (text(t.toObject(), "event_id") == arg(args, "p_event") && text(t.toObject(), "rider_id") == id)
        ticked = t.toObject().value(u"signed_up");
    riders.append(QJsonObject{{QStringLiteral("rider_id"), id},
                              {QStringLiteral("name"), v.toObject().value(u"name")},
                              {QStringLiteral("picked"), pickedFor(race->race, id)},
                              {QStringLiteral("signed_up"), ticked}});
  }
  // The captain named on this squad's own row may edit too, even without the captain right in the
  // caller's roles.
  const bool captain = c.captain || text(race->squad, "captain_id") == c.userId;
  return FakeReply::json(
      QJsonObject{{QStringLiteral("can_edit"), c.staff || captain}, {QStringLiteral("riders"), riders}});
}

QJsonObject prefsOf(const FakeBackend& backend, const QString& userId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_race_prefs")))
    if (text(v.toObject(), "rider_id") == userId) {
      QJsonObject row = v.toObject();
      row.remove(QStringLiteral("rider_id"));
      return row;
    }
  // A rider without a row gets the same three keys with null values, so the client never has to
  // deal with a missing key.
  return {{QStringLiteral("time_zone"), QJsonValue()}, {QStringLiteral("from_utc"), QJsonValue()},
          {QStringLiteral("to_utc"), QJsonValue()}};
}

FakeReply myRacePrefs(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_my_race_prefs"), args, {})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  return FakeReply::json(prefsOf(backend, request.userId));
}

FakeReply setMyRacePrefs(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_set_my_race_prefs"), args,
                                      {QStringLiteral("p_time_zone"), QStringLiteral("p_from_utc"),
                                       QStringLiteral("p_to_utc")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  // Null is allowed and clears the hour. The ends 0 and 23 pass, while 24, -1 and the text "8" are
  // refused. Both hours are checked before anything is written, so a refused call leaves the
  // stored row as it was.
  for (const char* key : {"p_from_utc", "p_to_utc"}) {
    const QJsonValue hour = args.value(QLatin1String(key));
    if (!hour.isNull() && (!hour.isDouble() || hour.toDouble() < 0 || hour.toDouble() > 23))
      return refuse(QStringLiteral("22023"), QStringLiteral("hours are 0 to 23"));
  }
  const QString me = request.userId;
  // The row carries all three values every time, so a null argument replaces a stored value; there
  // is no way to change one field alone.
  upsert(backend, QStringLiteral("rider_race_prefs"),
         QJsonObject{{QStringLiteral("rider_id"), me},
                     {QStringLiteral("time_zone"), args.value(u"p_time_zone")},
                     {QStringLiteral("from_utc"), args.value(u"p_from_utc")},
                     {QStringLiteral("to_utc"), args.value(u"p_to_utc")}},
         [&](const QJsonObject& row) { return text(row, "rider_id") == me; });
  // The reply is read back from the table, so it shows what was stored, in the same shape as
  // fn_my_race_prefs.
  return FakeReply::json(prefsOf(backend, me));
}

// ---- the watchlist's enriched read ----

FakeReply watchlistEnriched(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_watchlist_enriched"), args, {kTeam})) return *bad;
  const TeamCall call = teamCall(backend, args, request);
  if (call.refusal) return *call.refusal;
  if (!call.caller.staff) return refuse(QStringLiteral("42501"), QStringLiteral("the watchlist is for the team staff"));
  // Gives the first row that matches, or an empty object. Its values then fall back to defaults
  // below, so a watched rider who lacks one of these rows is still listed.
  const auto find = [&](const char* table, const char* key, const QString& id) -> QJsonObject {
    for (const QJsonValue& v : backend.table(QLatin1String(table)))
      if (text(v.toObject(), key) == id) return v.toObject();
    return {};
  };
  QJsonArray rows;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_watchlist"))) {
    const QJsonObject entry = v.toObject();
    if (text(entry, "team_id") != call.caller.teamId) continue;
    const QString id = text(entry, "rider_id");
    const QJsonObject rider = find("riders", "id", id);
    // Without an active contract the answer is 0, not null. With more than one active contract,
    // the last row decides.
    QJsonValue seasons = 0;
    for (const QJsonValue& c : backend.table(QStringLiteral("contracts")))
      if (text(c.toObject(), "rider_id") == id && text(c.toObject(), "status") == u"active")
        seasons = c.toObject().value(u"seasons_remaining");
    const QJsonObject prefs = find("rider_transfer_preferences", "rider_id", id);
    // A rider without a preference row counts as "settled". The zrs is rounded to a whole number,
    // so 412.6 is sent as 413, and a missing zrs or fitness becomes 0.
    rows.append(QJsonObject{
        {QStringLiteral("rider_id"), id},
        {QStringLiteral("display_name"), rider.value(u"display_name")},
        {QStringLiteral("specialty"), rider.value(u"specialty")},
        {QStringLiteral("rider_v"), std::round(rider.value(u"zrs").toDouble())},
        {QStringLiteral("current_form"), find("rider_attributes", "rider_id", id).value(u"fitness").toInt()},
        {QStringLiteral("transfer_status"), prefs.isEmpty() ? QJsonValue(QStringLiteral("settled")) : prefs.value(u"status")},
        {QStringLiteral("is_free_agent"), rider.value(u"is_free_agent").toBool()},
        {QStringLiteral("contract_seasons_remaining"), seasons},
        {QStringLiteral("note"), entry.value(u"note")},
        {QStringLiteral("marked_at"), entry.value(u"marked_at")}});
  }
  return FakeReply::json(rows);
}

}  // namespace

// Each name given here is repeated in the handler's own argument check, so a renamed procedure
// must be changed in both places.
void installFakeTeamStats(FakeBackend& backend) {
  backend.installProcedure("fn_team_squads", &teamSquads);
  backend.installProcedure("fn_club_overview", &clubOverview);
  backend.installProcedure("fn_compare_squads", &compareSquads);
  backend.installProcedure("fn_squad_standings_history", &standingsHistory);
  backend.installProcedure("fn_team_stats_overview", &statsOverview);
  backend.installProcedure("fn_squad_power_profile", &powerProfile);
  backend.installProcedure("fn_squad_recruit_ideas", &recruitIdeas);
  backend.installProcedure("fn_zrl_competition_config", &competitionConfig);
  backend.installProcedure("fn_zrl_signup_ticks", &signupTicks);
  backend.installProcedure("fn_squad_attendance", &squadAttendance);
  backend.installProcedure("fn_my_attendance", &myAttendance);
  backend.installProcedure("fn_team_squad_moves", &teamSquadMoves);
  backend.installProcedure("fn_my_squad_moves", &mySquadMoves);
  backend.installProcedure("fn_my_race_prefs", &myRacePrefs);
  backend.installProcedure("fn_set_my_race_prefs", &setMyRacePrefs);
  backend.installProcedure("fn_watchlist_enriched", &watchlistEnriched);
  team_stats::installWrites(backend);
}

}  // namespace qor::test
