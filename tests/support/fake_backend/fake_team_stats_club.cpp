/*
 * Answers questions about a team's squads, races, attendance, power and squad moves by scanning
 * the fake backend's JSON tables afresh on each call, with no cache or state of its own. Work
 * usually starts with callerFor, which turns a user and team into rights; the refusal helpers turn
 * those rights into error replies, and the JSON builders then shape the answer. Races come from
 * the team's board through racesOf, which assigns them to a squad and sorts them by start time;
 * the current round, standings and attendance all lean on that order. A race counts as having its
 * results in as soon as resultOf finds a row for it. Writes go through upsert, which stores a
 * whole table back.
 */
#include "tests/support/fake_backend/fake_team_stats_club.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_calendar.h"
#include "tests/support/fake_backend/fake_row_fields.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace qor::test::team_stats {

namespace {

// callerFor matches the caller's team roles against this list. The owner needs no role here,
// because managing a squad already implies being staff.
const QStringList kStaffRoles{QStringLiteral("manager"), QStringLiteral("directeur_sportif"), QStringLiteral("coach")};
// Each key serves both as the column name in "rider_attributes" and as the name in the reply, so
// coverageRider and radarOf change together when one is edited.
const QStringList kRatingKeys{QStringLiteral("sprint"),       QStringLiteral("climbing"),
                              QStringLiteral("time_trial"),   QStringLiteral("endurance"),
                              QStringLiteral("acceleration"), QStringLiteral("recovery"),
                              QStringLiteral("technical_descent"), QStringLiteral("long_tt_ability"),
                              QStringLiteral("resistance")};

// A value that is not a string, or not an ISO date, gives an invalid QDateTime. raceStarted checks
// for that before it compares.
QDateTime timeOf(const QJsonValue& value) {
  return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// The first match in table order wins. The comparison is on text, so the key has to be a column
// that holds strings, such as an id.
std::optional<QJsonObject> rowWhere(const FakeBackend& backend, const QString& table, const char* key,
                                    const QString& value) {
  for (const QJsonValue& v : backend.table(table))
    if (text(v.toObject(), key) == value) return v.toObject();
  return std::nullopt;
}

// Roles keep their table order, which matters to coverageRider: it shows only the first one.
QStringList teamRoles(const FakeBackend& backend, const QString& teamId, const QString& userId) {
  QStringList roles;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject role = v.toObject();
    if (text(role, "rider_id") == userId && text(role, "scope_type") == u"team" && text(role, "scope_id") == teamId)
      roles << text(role, "role");
  }
  return roles;
}

// The scope's id is not compared, so an admin of any league passes.
bool isLeagueAdmin(const FakeBackend& backend, const QString& userId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject role = v.toObject();
    if (text(role, "rider_id") == userId && text(role, "scope_type") == u"league" && text(role, "role") == u"admin")
      return true;
  }
  return false;
}

// The first board of the team supplies the rounds, in stored order and for all squads together.
// racesOf does the splitting and sorting. A team without a board gets an empty array.
QJsonArray roundsOfBoard(const FakeBackend& backend, const QString& teamId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_boards")))
    if (text(v.toObject(), "team_id") == teamId) return v.toObject().value(u"rounds").toArray();
  return {};
}

// The whole must not be zero; percentOrNull is the guarded way in. Halves round away from zero: 2
// of 3 gives 67, and 1 of 8 (12.5) gives 13.
int percent(qint64 part, qint64 whole) {
  return static_cast<int>(std::lround(100.0 * static_cast<double>(part) / static_cast<double>(whole)));
}

// Null tells "nothing to measure" apart from a true 0 percent.
QJsonValue percentOrNull(qint64 part, qint64 whole) {
  return whole > 0 ? QJsonValue(percent(part, whole)) : QJsonValue();
}

// The row's mere presence is the no-show. Callers check that results are in first, since before
// that a missing row says nothing about who rode.
bool noShow(const FakeBackend& backend, const QString& eventId, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_no_shows")))
    if (text(v.toObject(), "event_id") == eventId && text(v.toObject(), "rider_id") == riderId) return true;
  return false;
}

// The roster ("riders", everyone asked) is separate from the line-up's starters, which pickedFor
// reads.
std::optional<QJsonObject> rosterEntry(const QJsonObject& race, const QString& riderId) {
  for (const QJsonValue& v : race.value(u"riders").toArray())
    if (text(v.toObject(), "rider_id") == riderId) return v.toObject();
  return std::nullopt;
}

// A rider's mark for one race: R rode, X picked and did not start, P picked
// with results not in, Y said yes (or maybe) and was not picked, N said no or
// was out, Q asked without an answer, null not on the race's roster.
QJsonValue markOf(const FakeBackend& backend, const QString& teamId, const QJsonObject& race, const QString& riderId) {
  // The roster is checked before the line-up, so a starter who is missing from the roster still
  // gets null here.
  const std::optional<QJsonObject> entry = rosterEntry(race, riderId);
  if (!entry) return QJsonValue();
  const QString eventId = text(race, "event_id");
  // Being picked outranks the rider's answer: a picked rider who never replied is P, R or X, not
  // Q. The results must be in before a missing no-show row can be read as having ridden.
  if (pickedFor(race, riderId)) {
    if (!resultOf(backend, eventId, teamId)) return QStringLiteral("P");
    return noShow(backend, eventId, riderId) ? QStringLiteral("X") : QStringLiteral("R");
  }
  const QString answer = text(*entry, "availability");
  if (answer == u"yes" || answer == u"maybe") return QStringLiteral("Y");
  if (answer.isEmpty() || answer == u"unknown") return QStringLiteral("Q");
  // Any other answer ends up here, so a new availability value would count as a no until it gets a
  // branch above.
  return QStringLiteral("N");
}

// The list must not be empty, or the even branch would index before its start; powerOf checks
// this. It is taken by value because sorting reorders it. For 3.0, 4.0, 5.0, 6.0 the middle pair
// is at indexes 1 and 2, giving 4.5.
double median(QList<double> values) {
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

// The status follows from the code alone: P0002 is 404, 42501 is 403 and everything else, such as
// P0001 or 22023, is 400.
FakeReply refuse(const QString& code, const QString& message) {
  const int status = code == u"P0002" ? 404 : (code == u"42501" ? 403 : 400);
  return FakeReply::restError(status, code, message);
}

// Built without refuse, because 42501 would become 403 there and a missing sign-in has to be 401.
FakeReply notSignedIn() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

// An empty team id means the caller's own team. Rights are filled in only when the team asked for
// is that own team.
Caller callerFor(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  Caller c;
  c.userId = userId;
  // Set before the membership check, so a league admin keeps this flag when asking about a team
  // they do not belong to.
  c.admin = !userId.isEmpty() && isLeagueAdmin(backend, userId);
  const std::optional<QJsonObject> own = fakeTeamOf(backend, userId);
  c.teamId = teamId.isEmpty() && own ? text(*own, "id") : teamId;
  // Leaving here keeps the member, manage, staff and captain flags at their defaults, and roles
  // held in the other team are not even read.
  if (!own || text(*own, "id") != c.teamId) return c;
  c.team = *own;
  c.member = true;
  const QStringList roles = teamRoles(backend, c.teamId, userId);
  const bool owner = text(c.team, "owner_id") == userId;
  c.manage = owner || roles.contains(u"manager");
  // Starting from manage makes an owner without any role row staff as well.
  c.staff = c.manage || std::any_of(roles.begin(), roles.end(), [](const QString& r) { return kStaffRoles.contains(r); });
  c.captain = roles.contains(u"captain") || roles.contains(u"vice_captain");
  return c;
}

// An empty optional means the call may go on. The sign-in test has to come first, or a signed-out
// caller would be told 403 instead of 401.
std::optional<FakeReply> unlessMember(const Caller& caller) {
  if (caller.userId.isEmpty()) return notSignedIn();
  if (!caller.member) return refuse(QStringLiteral("42501"), QStringLiteral("not a member of this team"));
  return std::nullopt;
}

// The placeholder covers an id with no row in "riders", so replies about departed riders still
// carry a name.
QString riderName(const FakeBackend& backend, const QString& riderId) {
  if (const auto rider = rowWhere(backend, QStringLiteral("riders"), "id", riderId)) return text(*rider, "display_name");
  return QStringLiteral("Rider");
}

// Rows keep their table order, and racesOf takes the first as the team's oldest squad, so the
// table has to list squads oldest first. Archived squads drop out here for every function that
// starts from this list.
QList<QJsonObject> squadRows(const FakeBackend& backend, const QString& teamId) {
  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_squads"))) {
    const QJsonObject row = v.toObject();
    if (text(row, "team_id") == teamId && !isSet(row, "archived_at")) rows.append(row);
  }
  return rows;
}

// An archived squad is treated as absent, which makes squadRefusal answer 404 for it. Code that
// still needs an archived squad's name, such as moveJson, reads the table directly.
std::optional<QJsonObject> squadRow(const FakeBackend& backend, const QString& squadId) {
  const std::optional<QJsonObject> row = rowWhere(backend, QStringLiteral("team_squads"), "id", squadId);
  if (!row || isSet(*row, "archived_at")) return std::nullopt;
  return row;
}

// An unknown squad is reported before a foreign one, so 404 wins over 403. This check has no 401
// of its own; a call that must tell signed-out users apart runs unlessMember first.
std::optional<FakeReply> squadRefusal(const FakeBackend& backend, const Caller& caller, const QString& squadId) {
  const std::optional<QJsonObject> row = squadRow(backend, squadId);
  if (!row) return refuse(QStringLiteral("P0002"), QStringLiteral("no such squad"));
  if (text(*row, "team_id") != caller.teamId || !caller.member)
    return refuse(QStringLiteral("42501"), QStringLiteral("not a squad of your team"));
  return std::nullopt;
}

// Primary members come first, then loans. A rider on loan appears twice across the team: as
// "primary" on the home squad, whose row stays, and as "loan" on the target squad.
QList<Member> membersOf(const FakeBackend& backend, const QJsonObject& squad) {
  QList<Member> members;
  const QString id = text(squad, "id");
  for (const QJsonValue& v : backend.table(QStringLiteral("team_squad_members")))
    if (text(v.toObject(), "squad_id") == id) members.append({text(v.toObject(), "rider_id"), QStringLiteral("primary")});
  for (const QJsonValue& v : backend.table(QStringLiteral("squad_moves"))) {
    const QJsonObject move = v.toObject();
    // The two timestamps decide whether a loan is running; the move's status is not consulted.
    // Ending a loan therefore means setting "ended_at".
    if (text(move, "kind") == u"loan" && text(move, "to_squad_id") == id && isSet(move, "applied_at") &&
        !isSet(move, "ended_at"))
      members.append({text(move, "rider_id"), QStringLiteral("loan")});
  }
  return members;
}

// Loans are skipped, so a lent rider still resolves to the squad they came from. With several
// primary rows, the first squad in table order wins.
std::optional<QJsonObject> homeSquadOf(const FakeBackend& backend, const QString& teamId, const QString& riderId) {
  for (const QJsonObject& squad : squadRows(backend, teamId))
    for (const Member& m : membersOf(backend, squad))
      if (m.riderId == riderId && m.kind == u"primary") return squad;
  return std::nullopt;
}

// A column that is absent from the row is left out of the reply, since QJsonObject drops undefined
// values, while a stored null is passed on as null.
QJsonObject squadJson(const FakeBackend& backend, const QJsonObject& squad) {
  QJsonObject out;
  for (const char* key : {"id", "name", "short", "gender", "league_code", "category", "is_dev", "division_no",
                          "wtrl_url", "wtrl_team_id", "link_status"})
    out.insert(QLatin1String(key), squad.value(QLatin1String(key)));
  // A squad whose league code has no row in "zrl_leagues" gets neither a shade nor a hex key.
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_leagues")))
    if (v.toObject().value(u"code") == squad.value(u"league_code")) {
      out.insert(QStringLiteral("shade"), v.toObject().value(u"shade"));
      out.insert(QStringLiteral("hex"), v.toObject().value(u"hex"));
    }
  QJsonArray members;
  for (const Member& m : membersOf(backend, squad))
    members.append(QJsonObject{{QStringLiteral("rider_id"), m.riderId},
                               {QStringLiteral("name"), riderName(backend, m.riderId)},
                               {QStringLiteral("kind"), m.kind}});
  // The size includes riders on loan, so it is the number to hold against the roster limit, not
  // the count of primary rows.
  out.insert(QStringLiteral("size"), members.size());
  out.insert(QStringLiteral("members"), members);
  return out;
}

QJsonArray leaguesJson(const FakeBackend& backend) {
  return backend.table(QStringLiteral("zrl_leagues"));
}

// Returns the squad's races from every round and season on the board, earliest first.
// currentRound, movesFromRound and standingsOf depend on that order.
QList<QJsonObject> racesOf(const FakeBackend& backend, const QJsonObject& squad) {
  const QString teamId = text(squad, "team_id");
  const QList<QJsonObject> squads = squadRows(backend, teamId);
  // Only live squads count, so when the oldest squad is archived its unlabelled rounds pass to the
  // next one in the table.
  const bool oldest = !squads.isEmpty() && text(squads.first(), "id") == text(squad, "id");
  QList<QJsonObject> races;
  for (const QJsonValue& v : roundsOfBoard(backend, teamId)) {
    const QJsonObject race = v.toObject();
    const QString tag = text(race, "squad");
    // A labelled race needs an exact match with the squad's short label; an unlabelled one goes to
    // the oldest squad alone. Renaming a label without updating the board would therefore detach
    // the squad's races.
    if (tag.isEmpty() ? oldest : tag == text(squad, "short")) races.append(race);
  }
  // The stable sort keeps board order for races that start at the same moment, so repeated calls
  // give the same sequence.
  std::stable_sort(races.begin(), races.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return timeOf(a.value(u"starts_at")) < timeOf(b.value(u"starts_at"));
  });
  return races;
}

// A race without a readable start time never counts as started. One that starts exactly now does.
bool raceStarted(const QJsonObject& race) {
  const QDateTime start = timeOf(race.value(u"starts_at"));
  return start.isValid() && start <= clock().nowDateTime();
}

// Expects races sorted by start. The last started race sets the round, so with rounds 1, 1, 2 the
// answer stays 1 until the third race starts, then becomes 2. Before any start it is the first
// race's round, and a race without a round number counts as round 1.
std::optional<int> currentRound(const QList<QJsonObject>& races) {
  if (races.isEmpty()) return std::nullopt;
  std::optional<int> round;
  for (const QJsonObject& race : races)
    if (raceStarted(race)) round = race.value(u"round").toInt(1);
  return round ? round : std::optional<int>(races.first().value(u"round").toInt(1));
}

// Finds the earliest round a squad move may take effect. The furthest squad sets the pace: with
// squads in rounds 2 and 3 the base is 3, so the result is 3 under "next_race" and 4 otherwise. It
// is empty when no squad has races.
std::optional<int> movesFromRound(const FakeBackend& backend, const QString& teamId) {
  std::optional<int> round;
  QString season;
  for (const QJsonObject& squad : squadRows(backend, teamId)) {
    const QList<QJsonObject> races = racesOf(backend, squad);
    const std::optional<int> current = currentRound(races);
    if (current && (!round || *current > *round)) round = current;
    // The rule is looked up by one season for the whole team, taken from the latest race of the
    // last squad that has any.
    if (!races.isEmpty()) season = text(races.last(), "season");
  }
  if (!round) return std::nullopt;
  // This default applies when the season has no rule row. Any value other than "next_race" is also
  // treated as the next round.
  QString earliest = QStringLiteral("next_round");
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_move_rules")))
    if (text(v.toObject(), "season") == season) earliest = text(v.toObject(), "earliest");
  return earliest == u"next_race" ? *round : *round + 1;
}

// Searching through the squads yields the race together with the squad it belongs to. A race
// labelled for no live squad is therefore not found, even though it is on the board.
std::optional<BoardRace> raceOfTeam(const FakeBackend& backend, const QString& teamId, const QString& eventId) {
  for (const QJsonObject& squad : squadRows(backend, teamId))
    for (const QJsonObject& race : racesOf(backend, squad))
      if (text(race, "event_id") == eventId) return BoardRace{race, squad};
  return std::nullopt;
}

// A race without a line-up reads as an empty list of starters, so nobody is picked.
bool pickedFor(const QJsonObject& race, const QString& riderId) {
  for (const QJsonValue& v : race.value(u"lineup").toObject().value(u"starters").toArray())
    if (text(v.toObject(), "rider_id") == riderId) return true;
  return false;
}

// Whether this row exists is the file's test for "results are in", which switches P marks to R or
// X and lets a race count towards the ride shares.
std::optional<QJsonObject> resultOf(const FakeBackend& backend, const QString& eventId, const QString& teamId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_results")))
    if (text(v.toObject(), "event_id") == eventId && text(v.toObject(), "team_id") == teamId) return v.toObject();
  return std::nullopt;
}

// Builds the squad's division view for its current round: race rows, latest typed place, promotion
// or drop zone, start time and earlier rounds.
QJsonObject standingsOf(const FakeBackend& backend, const Caller& caller, const QJsonObject& squad) {
  const QString teamId = text(squad, "team_id");
  const QList<QJsonObject> races = racesOf(backend, squad);
  const std::optional<int> round = currentRound(races);
  QJsonObject out{{QStringLiteral("round"), round ? QJsonValue(*round) : QJsonValue()}};
  QJsonArray raceRows;
  QString season;
  // These start as null and are sent as null until a captain types a place, so the keys are
  // present either way.
  QJsonValue place, of, points;
  for (const QJsonObject& race : races) {
    if (!round || race.value(u"round").toInt(1) != *round) continue;
    season = text(race, "season");
    const QString eventId = text(race, "event_id");
    QJsonObject row{{QStringLiteral("event_id"), eventId},
                    {QStringLiteral("at"), race.value(u"starts_at")},
                    {QStringLiteral("race_number"), race.value(u"race_number")},
                    {QStringLiteral("format"), race.value(u"format")},
                    {QStringLiteral("started"), raceStarted(race)}};
    // The race keys are missing, not null, until the result exists.
    if (const auto result = resultOf(backend, eventId, teamId)) {
      row.insert(QStringLiteral("race_place"), result->value(u"team_position"));
      row.insert(QStringLiteral("race_points"), result->value(u"team_points"));
    }
    for (const QJsonValue& v : backend.table(QStringLiteral("zrl_division_places"))) {
      const QJsonObject typed = v.toObject();
      if (text(typed, "event_id") != eventId || text(typed, "squad_id") != text(squad, "id")) continue;
      row.insert(QStringLiteral("place_after"), typed.value(u"place"));
      row.insert(QStringLiteral("of"), typed.value(u"of"));
      row.insert(QStringLiteral("points_total"), typed.value(u"points"));
      // Races run in start order, so each later typed place overwrites the earlier one. With place
      // 3 after race 1, place 2 after race 2 and nothing typed for race 3, the squad's place is 2.
      place = typed.value(u"place");
      of = typed.value(u"of");
      points = typed.value(u"points");
    }
    raceRows.append(row);
  }
  out.insert(QStringLiteral("races"), raceRows);
  out.insert(QStringLiteral("place"), place);
  out.insert(QStringLiteral("of"), of);
  out.insert(QStringLiteral("points"), points);
  // The division's zones as the league admins entered them for the season.
  std::optional<QJsonObject> rule;
  // A null round or league code in a rule fits any squad, but the null has to be stored: an absent
  // key is undefined, which isNull does not accept. The last matching row wins, so table order
  // decides between a general rule and a specific one.
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_division_rules"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "season") == season && r.value(u"gender") == squad.value(u"gender") &&
        r.value(u"category") == squad.value(u"category") && r.value(u"division_no") == squad.value(u"division_no") &&
        (r.value(u"round").isNull() || (round && r.value(u"round").toInt() == *round)) &&
        (r.value(u"league_code").isNull() || r.value(u"league_code") == squad.value(u"league_code")))
      rule = r;
  }
  if (rule) {
    const int up = rule->value(u"up_count").toInt();
    const int down = rule->value(u"down_count").toInt();
    // Division 1 has nothing above it, so promotion is ruled out there whatever the up count says.
    const bool top = squad.value(u"division_no").toInt() == 1;
    out.insert(QStringLiteral("rule"), QJsonObject{{QStringLiteral("up"), up},
                                                   {QStringLiteral("down"), down},
                                                   {QStringLiteral("top_division"), top}});
    if (place.isDouble()) {
      const int p = place.toInt();
      // The typed team count is preferred, then the rule's, then 8. With 8 teams, 2 up and 2 down
      // in division 2, place 2 is promotion, 6 is clear (6 > 6 fails) and 7 is drop. Promotion is
      // tested first, so it wins if the zones overlap in a small division.
      const int n = of.isDouble() ? of.toInt() : rule->value(u"teams_in_division").toInt(8);
      const QString zone = (!top && p <= up)  ? QStringLiteral("promotion")
                           : (p > n - down) ? QStringLiteral("drop")
                                            : QStringLiteral("clear");
      out.insert(QStringLiteral("zone"), zone);
    }
  }
  // The league's start time for the current round, else the one of another round.
  bool exact = false;
  // Rows of other rounds overwrite one another until the current round's row is found; after that
  // "exact" skips the rest. In round 2, with rows for rounds 1, 2 and 3, the time from row 1 is
  // replaced by row 2 and row 3 is ignored.
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_league_times"))) {
    const QJsonObject t = v.toObject();
    if (text(t, "season") != season || t.value(u"code") != squad.value(u"league_code") ||
        t.value(u"gender") != squad.value(u"gender") ||
        t.value(u"is_dev").toBool(false) != squad.value(u"is_dev").toBool(false) || exact)
      continue;
    exact = round && t.value(u"round").toInt() == *round;
    out.insert(QStringLiteral("league_time"), t.value(u"starts_utc"));
  }
  QJsonArray past;
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_past_rounds")))
    if (text(v.toObject(), "squad_id") == text(squad, "id")) {
      QJsonObject row = v.toObject();
      row.remove(QStringLiteral("squad_id"));
      past.append(row);
    }
  out.insert(QStringLiteral("past_rounds"), past);
  const bool squadCaptain = text(squad, "captain_id") == caller.userId;
  // Membership is required on top of the role, so a squad's "captain_id" that names someone
  // outside the team gives no right. Being a league admin alone does not give it either.
  out.insert(QStringLiteral("can_enter"), caller.member && (caller.staff || caller.captain || squadCaptain));
  return out;
}

// Marks R, X, Q, null, P count as asked 4, answered 3, picked 3, rode 1 and no-shows 1: null is
// not asked, and a picked rider counts as having answered.
QJsonObject attendanceRow(const FakeBackend& backend, const QString& teamId, const QList<QJsonObject>& races,
                          const QString& riderId) {
  QJsonArray marks;
  qint64 asked = 0, answered = 0, picked = 0, rode = 0, noShows = 0;
  for (const QJsonObject& race : races) {
    const QJsonValue mark = markOf(backend, teamId, race, riderId);
    // Nulls are kept in the list so that each mark lines up with the race at the same position in
    // attendanceRaces.
    marks.append(mark);
    if (mark.isNull()) continue;
    ++asked;
    if (mark != QJsonValue(QStringLiteral("Q"))) ++answered;
    if (pickedFor(race, riderId)) ++picked;
    if (mark == QJsonValue(QStringLiteral("R"))) ++rode;
    if (mark == QJsonValue(QStringLiteral("X"))) ++noShows;
  }
  return {{QStringLiteral("rider_id"), riderId}, {QStringLiteral("name"), riderName(backend, riderId)},
          {QStringLiteral("marks"), marks},      {QStringLiteral("asked"), asked},
          {QStringLiteral("answered"), answered}, {QStringLiteral("picked"), picked},
          {QStringLiteral("rode"), rode},        {QStringLiteral("no_shows"), noShows}};
}

// One entry per race, in the order given; pass the same list as to attendanceRow or the columns no
// longer match the marks.
QJsonArray attendanceRaces(const FakeBackend& backend, const QString& teamId, const QList<QJsonObject>& races) {
  QJsonArray out;
  for (const QJsonObject& race : races) {
    const QString eventId = text(race, "event_id");
    const QJsonArray starters = race.value(u"lineup").toObject().value(u"starters").toArray();
    const bool resultsIn = resultOf(backend, eventId, teamId).has_value();
    qint64 rode = 0;
    // Every starter of the line-up counts, whether or not they are among the riders being reported
    // on. The count stays 0 until results are in, which "results_in" lets the reader tell from
    // nobody riding.
    for (const QJsonValue& s : starters)
      if (resultsIn && !noShow(backend, eventId, text(s.toObject(), "rider_id"))) ++rode;
    QJsonValue signedUp;
    for (const QJsonValue& v : backend.table(QStringLiteral("zrl_signup_ticks")))
      if (text(v.toObject(), "event_id") == eventId)
        signedUp = signedUp.toInt() + (v.toObject().value(u"signed_up").toBool() ? 1 : 0);
    out.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("zrl")},
                           {QStringLiteral("round"), race.value(u"round")},
                           {QStringLiteral("race_number"), race.value(u"race_number")},
                           {QStringLiteral("picked"), starters.size()},
                           {QStringLiteral("rode"), rode},
                           {QStringLiteral("results_in"), resultsIn},
                           {QStringLiteral("signed"), signedUp}});
  }
  return out;
}

// Merges the races of the given squads, splits off the next one, cuts the rest to the window and
// reports per rider and in total. The squads and riders are the caller's choice, so a single squad
// or the whole team works the same way.
QJsonObject attendanceOf(const FakeBackend& backend, const Caller& caller, const QList<QJsonObject>& squads,
                         const QStringList& riders, const QString& window) {
  QList<QJsonObject> raced;
  std::optional<QJsonObject> next;
  for (const QJsonObject& squad : squads)
    for (const QJsonObject& race : racesOf(backend, squad)) {
      if (raceStarted(race)) raced.append(race);
      else if (!next || timeOf(race.value(u"starts_at")) < timeOf(next->value(u"starts_at"))) next = race;
    }
  // racesOf sorts within one squad only, so the merged list has to be sorted again before the
  // window takes its last races.
  std::stable_sort(raced.begin(), raced.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return timeOf(a.value(u"starts_at")) < timeOf(b.value(u"starts_at"));
  });
  // Any window other than "5" or "10" shows everything. With 12 raced and window "5", the first 7
  // become "before" and the last 5 are shown; with only 3 raced, the lower bound of 0 leaves
  // "before" empty.
  const qsizetype keep = window == u"5" ? 5 : window == u"10" ? 10 : raced.size();
  const QList<QJsonObject> before = raced.mid(0, std::max<qsizetype>(0, raced.size() - keep));
  const QList<QJsonObject> shown = raced.mid(before.size());
  // Counts picks of the given riders in races with results, so an unfinished race does not lower
  // the share. 9 ridden of 10 picked gives 90; no picks gives null.
  const auto rodeShare = [&](const QList<QJsonObject>& races) {
    qint64 picked = 0, rode = 0;
    for (const QJsonObject& race : races) {
      if (!resultOf(backend, text(race, "event_id"), caller.teamId)) continue;
      for (const QString& rider : riders)
        if (pickedFor(race, rider)) {
          ++picked;
          if (!noShow(backend, text(race, "event_id"), rider)) ++rode;
        }
    }
    return percentOrNull(rode, picked);
  };
  QJsonArray rows;
  qint64 starts = 0, asked = 0, answered = 0, noShows = 0;
  for (const QString& rider : riders) {
    const QJsonObject row = attendanceRow(backend, caller.teamId, shown, rider);
    // A start is a place in a line-up whose results are in, ridden or not:
    // the no-shows are counted among them.
    starts += row.value(u"rode").toInteger() + row.value(u"no_shows").toInteger();
    asked += row.value(u"asked").toInteger();
    answered += row.value(u"answered").toInteger();
    noShows += row.value(u"no_shows").toInteger();
    rows.append(row);
  }
  qint64 pending = 0;
  // These races show P marks and are left out of the ride share, which explains why starts can be
  // fewer than picks.
  for (const QJsonObject& race : shown)
    if (!resultOf(backend, text(race, "event_id"), caller.teamId)) ++pending;
  // Stays an empty object, not null, when no race is coming.
  QJsonObject nextRace;
  if (next) {
    qint64 yes = 0;
    // Only a firm "yes" from the given riders counts here, unlike the Y mark, which also takes
    // "maybe". The picked count beside it covers the whole line-up.
    for (const QJsonValue& v : next->value(u"riders").toArray())
      if (riders.contains(text(v.toObject(), "rider_id")) && text(v.toObject(), "availability") == u"yes") ++yes;
    nextRace = {{QStringLiteral("yes"), yes},
                {QStringLiteral("picked"), next->value(u"lineup").toObject().value(u"starters").toArray().size()}};
  }
  // Only staff receive the rows by name. The summary is still worked out over all the given
  // riders, so other members see the same totals.
  const bool full = caller.staff;
  return {{QStringLiteral("full"), full},
          {QStringLiteral("races"), attendanceRaces(backend, caller.teamId, shown)},
          {QStringLiteral("riders"), full ? rows : QJsonArray()},
          {QStringLiteral("summary"),
           QJsonObject{{QStringLiteral("races"), shown.size()},
                       {QStringLiteral("starts"), starts},
                       {QStringLiteral("rode_when_picked"), rodeShare(shown)},
                       {QStringLiteral("previous_rode_when_picked"), before.isEmpty() ? QJsonValue() : rodeShare(before)},
                       {QStringLiteral("answered"), percentOrNull(answered, asked)},
                       {QStringLiteral("no_shows"), noShows},
                       {QStringLiteral("results_pending"), pending}}},
          {QStringLiteral("next"), nextRace}};
}

// A row without a status counts as active. Repeated rows are collapsed, because attendanceOf and
// radarOf would otherwise count the rider twice.
QStringList teamRiders(const FakeBackend& backend, const QString& teamId) {
  QStringList riders;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    if (text(row, "team_id") == teamId && (!isSet(row, "status") || text(row, "status") == u"active") &&
        !riders.contains(text(row, "rider_id")))
      riders << text(row, "rider_id");
  }
  return riders;
}

// Optional facts are left out when their source has none, so a reader has to expect missing keys.
// Only the id, name and race roles are certain to be there.
QJsonObject coverageRider(const FakeBackend& backend, const QString& teamId, const QString& riderId) {
  QJsonObject out{{QStringLiteral("rider_id"), riderId}, {QStringLiteral("name"), riderName(backend, riderId)}};
  if (const auto rider = rowWhere(backend, QStringLiteral("riders"), "id", riderId)) {
    out.insert(QStringLiteral("specialty"), rider->value(u"specialty"));
    // The seeded figure is a fallback for a profile without a numeric birth year; a year on the
    // profile wins.
    QJsonValue born = rider->value(u"birth_year");
    if (!born.isDouble())
      if (const auto seed = rowWhere(backend, QStringLiteral("peloton_seed_figures"), "rider_id", riderId))
        born = seed->value(u"birth_year");
    if (born.isDouble()) out.insert(QStringLiteral("birth_year"), born);
  }
  if (const auto zwift = rowWhere(backend, QStringLiteral("rider_zwift"), "rider_id", riderId))
    if (zwift->value(u"zp_category").isString()) out.insert(QStringLiteral("category"), zwift->value(u"zp_category"));
  if (const auto attrs = rowWhere(backend, QStringLiteral("rider_attributes"), "rider_id", riderId)) {
    QJsonObject ratings;
    for (const QString& key : kRatingKeys)
      if (attrs->value(key).isDouble()) ratings.insert(key, attrs->value(key));
    out.insert(QStringLiteral("attrs"), ratings);
  }
  const QStringList roles = teamRoles(backend, teamId, riderId);
  // One role is shown even if the rider holds several: the first in table order.
  if (!roles.isEmpty()) out.insert(QStringLiteral("team_role"), roles.first());
  QJsonObject raceRoles;
  // Covers the whole team's board, not one squad, and needs only a started race, not a result. A
  // role assigned in three started races therefore counts 3, no-shows included.
  for (const QJsonValue& v : roundsOfBoard(backend, teamId)) {
    const QJsonObject race = v.toObject();
    if (!raceStarted(race)) continue;
    for (const QJsonValue& s : race.value(u"lineup").toObject().value(u"starters").toArray())
      if (text(s.toObject(), "rider_id") == riderId && s.toObject().value(u"race_role").isString()) {
        const QString role = text(s.toObject(), "race_role");
        raceRoles.insert(role, raceRoles.value(role).toInt() + 1);
      }
  }
  out.insert(QStringLiteral("race_roles"), raceRoles);
  return out;
}

// Averages each rating over the riders who have a "rider_attributes" row; the others affect
// neither sum nor count. Sprint 80 and 71 average 75.5 and become 76.
QJsonValue radarOf(const FakeBackend& backend, const QStringList& riders) {
  QHash<QString, double> sums;
  int counted = 0;
  for (const QString& rider : riders) {
    const auto attrs = rowWhere(backend, QStringLiteral("rider_attributes"), "rider_id", rider);
    if (!attrs) continue;
    ++counted;
    for (const QString& key : kRatingKeys) sums[key] += attrs->value(key).toDouble();
  }
  // Returning null here also keeps the average below from dividing by zero.
  if (counted == 0) return QJsonValue();
  QJsonObject radar{{QStringLiteral("rider_count"), counted}};
  for (const QString& key : kRatingKeys) radar.insert(key, static_cast<int>(std::lround(sums[key] / counted)));
  return radar;
}

// Compares the sharing riders' median with the division's at four durations. Without a squad there
// is no division to compare with, and its values are null.
QJsonObject powerOf(const FakeBackend& backend, const QStringList& riders, const std::optional<QJsonObject>& squad) {
  static const QList<std::pair<int, const char*>> durations{{5, "5 s"}, {60, "1 min"}, {300, "5 min"}, {1200, "20 min"}};
  QList<QJsonObject> curves;
  for (const QString& rider : riders) {
    const auto prefs = rowWhere(backend, QStringLiteral("zwift_data_prefs"), "rider_id", rider);
    // Both switches are needed, and a rider without a preferences row counts as not sharing. Every
    // value in the reply rests on this check, as no other line here reads the preference.
    if (!prefs || !prefs->value(u"data_enabled").toBool() || !prefs->value(u"share_power").toBool()) continue;
    if (const auto curve = rowWhere(backend, QStringLiteral("rider_power_curves"), "rider_id", rider))
      curves.append(curve->value(u"w_per_kg").toObject());
  }
  std::optional<QJsonObject> division;
  if (squad)
    for (const QJsonValue& v : backend.table(QStringLiteral("zrl_division_power"))) {
      const QJsonObject d = v.toObject();
      if (d.value(u"gender") == squad->value(u"gender") && d.value(u"category") == squad->value(u"category") &&
          d.value(u"sample").toInt() >= 5)
        division = d;
    }
  QJsonArray rows;
  for (const auto& [secs, label] : durations) {
    // Curves are keyed by seconds written as text, so 300 is looked up as "300".
    const QString key = QString::number(secs);
    QList<double> values;
    for (const QJsonObject& curve : curves)
      if (curve.value(key).isDouble()) values.append(curve.value(key).toDouble());
    rows.append(QJsonObject{
        {QStringLiteral("label"), QString::fromLatin1(label)},
        {QStringLiteral("secs"), secs},
        {QStringLiteral("ours"), values.isEmpty() ? QJsonValue() : QJsonValue(median(values))},
        {QStringLiteral("division"), division ? division->value(u"w_per_kg").toObject().value(key) : QJsonValue()}});
  }
  // "sharing" counts riders who share and also have a curve row; "of" counts everyone passed in.
  return {{QStringLiteral("sharing"), curves.size()},
          {QStringLiteral("of"), riders.size()},
          {QStringLiteral("division_sample"), division ? division->value(u"sample") : QJsonValue(0)},
          {QStringLiteral("durations"), rows}};
}

// Turns a stored move into its display form, with ids resolved to names at the time of the call,
// so a renamed squad shows its new name on old moves.
QJsonObject moveJson(const FakeBackend& backend, const QJsonObject& move) {
  const auto squadName = [&](const char* key) -> QJsonValue {
    // Reads the table directly instead of through squadRow, so a move still names a squad that has
    // since been archived. A move without that squad gets null.
    const auto row = rowWhere(backend, QStringLiteral("team_squads"), "id", text(move, key));
    return row ? row->value(u"name") : QJsonValue();
  };
  QJsonObject out{{QStringLiteral("id"), move.value(u"id")},
                  {QStringLiteral("kind"), move.value(u"kind")},
                  {QStringLiteral("status"), move.value(u"status")},
                  {QStringLiteral("rider_id"), move.value(u"rider_id")},
                  {QStringLiteral("rider_name"), riderName(backend, text(move, "rider_id"))},
                  {QStringLiteral("from_name"), squadName("from_squad_id")},
                  {QStringLiteral("to_name"), squadName("to_squad_id")},
                  {QStringLiteral("from_round"), move.value(u"from_round")},
                  {QStringLiteral("rounds"), move.value(u"rounds")},
                  {QStringLiteral("note"), move.value(u"note")},
                  {QStringLiteral("proposed_by_name"), riderName(backend, text(move, "proposed_by"))},
                  {QStringLiteral("applied_at"), move.value(u"applied_at")}};
  if (const auto team = rowWhere(backend, QStringLiteral("teams"), "id", text(move, "team_id")))
    out.insert(QStringLiteral("team_name"), team->value(u"name"));
  if (isSet(move, "swap_rider_id"))
    out.insert(QStringLiteral("swap_rider_name"), riderName(backend, text(move, "swap_rider_id")));
  // The target squad's WTRL link appears only once the move has been applied, so an open proposal
  // carries no such key.
  if (isSet(move, "applied_at"))
    if (const auto to = rowWhere(backend, QStringLiteral("team_squads"), "id", text(move, "to_squad_id")))
      out.insert(QStringLiteral("wtrl_url"), to->value(u"wtrl_url"));
  return out;
}

// The new row replaces a match entirely, it is not merged, so callers must pass every field they
// want to keep. If several rows match, each is overwritten; if none does, the row is appended. The
// table changes only at the final setTable.
void upsert(FakeBackend& backend, const QString& table, const QJsonObject& row,
            const std::function<bool(const QJsonObject&)>& match) {
  QJsonArray rows = backend.table(table);
  bool found = false;
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (match(rows[i].toObject())) {
      rows[i] = row;
      found = true;
    }
  if (!found) rows.append(row);
  backend.setTable(table, rows);
}

// UTC with milliseconds is a form timeOf can read back, and it follows the same clock that
// raceStarted uses.
QString nowText() {
  return clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

// Random ids in the plain hyphenated form without braces, to be compared as text like the other
// ids.
QString newId() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace qor::test::team_stats
