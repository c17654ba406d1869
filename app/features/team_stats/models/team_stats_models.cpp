/*
 * Reads the JSON of the team stats screens into plain records and answers a few questions on them,
 * such as labels, lookups and averages. Each fromJson takes its fields through the small readers
 * at the top, which set how forgiving a key is: numbers are lenient, ids take any value, and text,
 * some lists and some booleans reject a wrong type. A record that means nothing without its id,
 * code or role comes back as none and is dropped from its list; the others fall back to defaults.
 * A RecordFormatError is not caught here, so one bad field ends the whole read, not just its own
 * record.
 */
#include "app/features/team_stats/models/team_stats_models.h"

#include "app/core/calendar/zwift_route_catalogue.h"
#include "app/core/utils/json_text.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

namespace qor {

namespace {

// A value that is no object becomes an empty one, so each key then reads as absent and the caller
// needs no branch of its own.
QJsonObject objectOf(const QJsonValue& value) {
  return value.isObject() ? value.toObject() : QJsonObject();
}

// A missing key reads as undefined and an explicit null as null; both count as absent throughout
// these readers.
bool isNothing(const QJsonValue& value) {
  return value.isNull() || value.isUndefined();
}

// Integer keys are lenient: a number truncated, a numeric text parsed, anything else absent.
std::optional<int> optInt(const QJsonObject& row, QStringView key) {
  if (const std::optional<qint64> v = readIntLoose(row.value(key))) return strict::saturatedInt(*v);
  return std::nullopt;
}

int intOr(const QJsonObject& row, QStringView key, int fallback = 0) {
  return optInt(row, key).value_or(fallback);
}

std::optional<double> optReal(const QJsonObject& row, QStringView key) {
  return readDouble(row.value(key));
}

// Gives a plain bool, so a caller cannot tell a missing key from false; strictBool is the reader
// for keys where that difference counts.
bool flag(const QJsonObject& row, QStringView key) {
  return readStrictBool(row.value(key));
}

// Text keys are strict: text or nothing, another type fails the read.
std::optional<QString> optText(const QJsonObject& row, QStringView key) {
  return strict::optText(row, key);
}

QString textOr(const QJsonObject& row, QStringView key, const QString& fallback) {
  return strict::text(row, key, fallback);
}

// Id keys take any value in its text form (7 reads as "7").
std::optional<QString> optId(const QJsonObject& row, QStringView key) {
  const QJsonValue value = row.value(key);
  if (isNothing(value)) return std::nullopt;
  return jsonTextForm(value);
}

QString idOr(const QJsonObject& row, QStringView key, const QString& fallback = {}) {
  return optId(row, key).value_or(fallback);
}

// A list key that must be an array when it is there at all.
QJsonArray strictList(const QJsonObject& row, QStringView key) {
  // Stricter than readMapList, which answers a wrong type with an empty list. Here absent or null
  // is still empty, but any other type throws with the key's name in the message.
  const QJsonValue value = row.value(key);
  if (isNothing(value)) return {};
  if (!value.isArray()) throw RecordFormatError(key.toString() + QStringLiteral(": expected a list"));
  return value.toArray();
}

// A true/false key that must be a boolean when it is there at all.
std::optional<bool> strictBool(const QJsonObject& row, QStringView key) {
  // Three results are possible: true, false and unknown. The last must stay apart from false, for
  // instance where nobody has said whether a rider signed up.
  const QJsonValue value = row.value(key);
  if (isNothing(value)) return std::nullopt;
  if (!value.isBool()) throw RecordFormatError(key.toString() + QStringLiteral(": expected true or false"));
  return value.toBool();
}

std::optional<RiderAttributes> attributesOf(const QJsonValue& value) {
  if (const std::optional<QJsonObject> map = readStringMap(value)) return RiderAttributes::fromMap(*map);
  return std::nullopt;
}

template <class T>
QList<T> recordsOf(const QJsonValue& value) {
  // Elements that are no object are dropped before T sees them, so the result can be shorter than
  // the array and its positions need not match. Use it only where position carries no meaning.
  QList<T> out;
  for (const QJsonObject& element : readMapList(value)) out.append(T::fromJson(element));
  return out;
}

// For the readers that give nothing for an element that is no record.
template <class T>
QList<T> presentRecordsOf(const QJsonValue& value) {
  // Works like recordsOf for types whose fromJson returns an optional. A refused element
  // disappears without an error, but an exception thrown while reading one still ends the whole
  // list.
  QList<T> out;
  for (const QJsonObject& element : readMapList(value))
    if (std::optional<T> record = T::fromJson(element)) out.append(std::move(*record));
  return out;
}

std::optional<StandingsZone> zoneFrom(const std::optional<QString>& word) {
  // An empty optional equals none of the words, so a missing zone needs no test of its own and
  // ends as none, like an unknown word.
  if (word == u"promotion") return StandingsZone::promotion;
  if (word == u"clear") return StandingsZone::clear;
  if (word == u"drop") return StandingsZone::drop;
  return std::nullopt;
}

WtrlLinkStatus linkStatusFrom(const std::optional<QString>& word) {
  // An unknown status word counts as no link instead of failing the read.
  if (word == u"typed") return WtrlLinkStatus::typed;
  if (word == u"captain_confirmed") return WtrlLinkStatus::captainConfirmed;
  if (word == u"verified") return WtrlLinkStatus::verified;
  return WtrlLinkStatus::none;
}

QString countOrUnknown(const std::optional<int>& count) {
  return count ? QString::number(*count) : QStringLiteral("?");
}

}  // namespace

// ---- enumerations ----

const QList<SquadRole>& allSquadRoles() {
  // Built once and handed out by reference. squadRoleFromKey searches this list, so a new role
  // that is not added here could not be read back from its key.
  static const QList<SquadRole> roles{SquadRole::climber, SquadRole::sprinter, SquadRole::timeTrial,
                                      SquadRole::puncheur, SquadRole::rouleur, SquadRole::domestique};
  return roles;
}

QString squadRoleKey(SquadRole role) {
  switch (role) {
    case SquadRole::climber: return QStringLiteral("climber");
    case SquadRole::sprinter: return QStringLiteral("sprinter");
    case SquadRole::timeTrial: return QStringLiteral("time_trial");
    case SquadRole::puncheur: return QStringLiteral("puncheur");
    case SquadRole::rouleur: return QStringLiteral("rouleur");
    case SquadRole::domestique: return QStringLiteral("domestique");
  }
  return {};
}

QString squadRoleLabel(SquadRole role) {
  switch (role) {
    case SquadRole::climber: return QStringLiteral("Climber");
    case SquadRole::sprinter: return QStringLiteral("Sprinter");
    case SquadRole::timeTrial: return QStringLiteral("Time trial");
    case SquadRole::puncheur: return QStringLiteral("Puncheur");
    case SquadRole::rouleur: return QStringLiteral("Rouleur");
    case SquadRole::domestique: return QStringLiteral("Domestique");
  }
  return {};
}

// Searches by squadRoleKey instead of keeping a second table, so writing and reading a key cannot
// drift apart. The match is exact: "time_trial" is found, the label "Time trial" is not.
std::optional<SquadRole> squadRoleFromKey(const QString& key) {
  for (SquadRole role : allSquadRoles())
    if (squadRoleKey(role) == key) return role;
  return std::nullopt;
}

QString roleVerdictLabel(RoleVerdict verdict) {
  switch (verdict) {
    case RoleVerdict::strong: return QStringLiteral("Strong");
    case RoleVerdict::covered: return QStringLiteral("Covered");
    case RoleVerdict::thin: return QStringLiteral("Thin");
    case RoleVerdict::gap: return QStringLiteral("Gap");
  }
  return {};
}

// Codes are compared with their case, and an unknown one counts as not asked, just like a missing
// one.
AttendanceMark markFrom(const std::optional<QString>& code) {
  if (!code) return AttendanceMark::notAsked;
  if (*code == u"R") return AttendanceMark::rode;
  if (*code == u"Y") return AttendanceMark::bench;
  if (*code == u"X") return AttendanceMark::noShow;
  if (*code == u"P") return AttendanceMark::pending;
  if (*code == u"N") return AttendanceMark::no;
  if (*code == u"Q") return AttendanceMark::noAnswer;
  return AttendanceMark::notAsked;
}

QString moveKindKey(MoveKind kind) {
  switch (kind) {
    case MoveKind::move: return QStringLiteral("move");
    case MoveKind::loan: return QStringLiteral("loan");
    case MoveKind::swap: return QStringLiteral("swap");
  }
  return {};
}

QString clubGroupingLabel(ClubGrouping grouping) {
  switch (grouping) {
    case ClubGrouping::league: return QStringLiteral("By league");
    case ClubGrouping::category: return QStringLiteral("By category");
    case ClubGrouping::division: return QStringLiteral("By division");
  }
  return {};
}

QString attendanceWindowKey(AttendanceWindow window) {
  switch (window) {
    case AttendanceWindow::last5: return QStringLiteral("5");
    case AttendanceWindow::last10: return QStringLiteral("10");
    case AttendanceWindow::season: return QStringLiteral("season");
  }
  return {};
}

QString moveRuleEarliestKey(MoveRuleEarliest earliest) {
  return earliest == MoveRuleEarliest::nextRace ? QStringLiteral("next_race") : QStringLiteral("next_round");
}

// Never throws: a value that is no array gives an empty list, and elements of other types are
// skipped. The order of the remaining objects is kept, duplicates included.
QList<QJsonObject> readMapList(const QJsonValue& value) {
  QList<QJsonObject> out;
  if (!value.isArray()) return out;
  for (const QJsonValue& element : value.toArray())
    if (element.isObject()) out.append(element.toObject());
  return out;
}

// ---- squads ----

SquadMember SquadMember::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  SquadMember m;
  m.riderId = idOr(row, u"rider_id");
  // The member's own initial value is passed as the fallback, so the default text is defined in
  // the struct and not repeated here.
  m.name = textOr(row, u"name", m.name);
  m.kind = textOr(row, u"kind", m.kind);
  return m;
}

std::optional<Squad> Squad::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject row = value.toObject();
  // The id is read before anything else because byId finds squads by it. Without one the squad is
  // refused, and presentRecordsOf then leaves it out of its list.
  const std::optional<QString> id = optId(row, u"id");
  if (!id) return std::nullopt;
  Squad s;
  s.id = *id;
  s.name = textOr(row, u"name", s.name);
  s.shortName = textOr(row, u"short", s.shortName);
  s.gender = intOr(row, u"gender", 2);
  s.leagueCode = optInt(row, u"league_code");
  s.shade = optText(row, u"shade");
  s.hex = optText(row, u"hex");
  s.category = optText(row, u"category");
  s.isDev = flag(row, u"is_dev");
  s.divisionNo = optInt(row, u"division_no");
  s.wtrlUrl = optText(row, u"wtrl_url");
  s.wtrlTeamId = optText(row, u"wtrl_team_id");
  s.linkStatus = linkStatusFrom(optText(row, u"link_status"));
  s.size = intOr(row, u"size");
  s.members = recordsOf<SquadMember>(row.value(u"members"));
  return s;
}

QString Squad::divisionLabel() const {
  QString division = category.value_or(QString());
  if (isDev) division += QStringLiteral(" Dev");
  // Division number 99 is never printed. Shade "Blue", category "B", a dev squad and number 2 give
  // "B Dev2" here and "Blue B Dev2" in the end.
  if (divisionNo && *divisionNo != 99) division += QString::number(*divisionNo);
  QStringList parts;
  if (shade) parts.append(*shade);
  if (!division.isEmpty()) parts.append(division);
  return parts.join(u' ');
}

QString Squad::badge(bool withLeagueCode) const {
  QStringList detail;
  // The league code shows only when the caller asks for it and the squad has one. An open squad
  // with code 12 and label "Blue B2" reads "ZRL · Open · 12 Blue B2"; with neither code nor label
  // it is just "ZRL · Open".
  if (withLeagueCode && leagueCode) detail.append(QString::number(*leagueCode));
  const QString label = divisionLabel();
  if (!label.isEmpty()) detail.append(label);
  QStringList parts{QStringLiteral("ZRL"), isOpen() ? QStringLiteral("Open") : QStringLiteral("Womens")};
  if (!detail.isEmpty()) parts.append(detail.join(u' '));
  return parts.join(QStringLiteral(" · "));
}

std::optional<ZrlSquadLeague> ZrlSquadLeague::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  const std::optional<int> code = optInt(row, u"code");
  if (!code) return std::nullopt;
  ZrlSquadLeague league;
  league.code = *code;
  // A league without a shade is named by its number, so code 12 shows as "12".
  league.shade = textOr(row, u"shade", QString::number(*code));
  league.hex = optText(row, u"hex");
  return league;
}

TeamSquads TeamSquads::fromJson(const QString& teamId, const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  TeamSquads t;
  // The team id comes from the caller, not from the payload, so it is set even when the payload is
  // empty or no object.
  t.teamId = teamId;
  t.teamName = optText(row, u"team_name");
  t.squads = presentRecordsOf<Squad>(row.value(u"squads"));
  t.notOnSquad = recordsOf<SquadMember>(row.value(u"not_on_squad"));
  t.leagues = presentRecordsOf<ZrlSquadLeague>(row.value(u"leagues"));
  t.canManage = flag(row, u"can_manage");
  t.canLink = flag(row, u"can_link");
  t.mySquadId = optId(row, u"my_squad_id");
  return t;
}

// Returns a copy, which stays valid after this object is gone but does not follow later changes to
// it. If two squads share an id, the first one is found.
std::optional<Squad> TeamSquads::byId(const std::optional<QString>& id) const {
  if (!id) return std::nullopt;
  for (const Squad& squad : squads)
    if (squad.id == *id) return squad;
  return std::nullopt;
}

// ---- riders, club page, compare ----

CoverageRider CoverageRider::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  CoverageRider r;
  r.riderId = idOr(row, u"rider_id");
  // Trimming comes before the test, so a name of nothing but spaces keeps the struct's default as
  // a missing one does.
  const QString name = textOr(row, u"name", {}).trimmed();
  if (!name.isEmpty()) r.name = name;
  r.specialty = optText(row, u"specialty");
  // The qualifier matters: this calls strict::optInt and not the lenient local optInt of the same
  // name.
  r.birthYear = strict::optInt(row, u"birth_year");
  r.category = optText(row, u"category");
  r.attrs = attributesOf(row.value(u"attrs"));
  r.teamRole = optText(row, u"team_role");
  const QJsonObject roles = objectOf(row.value(u"race_roles"));
  // Only real JSON numbers are taken, so a count sent as the text "3" is skipped, though intOr
  // would have read it. A skipped role then counts as 0 races when roleCoverage looks it up.
  for (auto it = roles.begin(); it != roles.end(); ++it)
    if (it.value().isDouble()) r.raceRoles.insert(it.key(), strict::saturatedInt(strict::truncatedInteger(it.value())));
  return r;
}

StaffEntry StaffEntry::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  StaffEntry s;
  s.riderId = idOr(row, u"rider_id");
  s.name = textOr(row, u"name", s.name);
  s.label = textOr(row, u"label", s.label);
  s.squadShort = optText(row, u"squad_short");
  return s;
}

std::optional<ClubSquad> ClubSquad::fromJson(const QJsonValue& value) {
  // The squad's own fields lie in the same object as its standings, attendance and riders, so the
  // value is read once as a Squad and then again for the rest.
  std::optional<Squad> squad = Squad::fromJson(value);
  if (!squad) return std::nullopt;
  const QJsonObject row = value.toObject();
  ClubSquad c;
  c.squad = std::move(*squad);
  const SquadStandings standings = SquadStandings::fromJson(row.value(u"standings"));
  c.place = standings.place;
  c.of = standings.of;
  c.points = standings.points;
  c.zone = standings.zone;
  c.leagueTime = standings.leagueTime;
  // The label has to be taken while the full standings are at hand: it depends on the rule's up,
  // down and top-division values, which are not copied into the club squad.
  c.zoneLabel = standings.zoneLabel();
  const QJsonObject attendance = objectOf(row.value(u"attendance"));
  c.rodeWhenPicked = optInt(attendance, u"rode_when_picked");
  c.answered = optInt(attendance, u"answered");
  c.riders = recordsOf<CoverageRider>(row.value(u"riders"));
  c.radar = attributesOf(row.value(u"radar"));
  const QJsonValue power = row.value(u"power");
  // Null and absent leave the power empty, which keeps "no profile" apart from a profile that has
  // no durations.
  if (!isNothing(power)) c.power = PowerProfile::fromJson(power);
  return c;
}

ClubOverview ClubOverview::fromJson(const QString& teamId, const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  ClubOverview o;
  o.teamId = teamId;
  o.teamName = optText(row, u"team_name");
  o.squads = presentRecordsOf<ClubSquad>(row.value(u"squads"));
  o.notOnSquad = recordsOf<SquadMember>(row.value(u"not_on_squad"));
  // This count and the open places are taken as sent and not worked out from the squads read
  // above, so a squad dropped for lack of an id does not change them.
  o.riders = intOr(row, u"riders");
  o.openPlaces = intOr(row, u"open_places");
  o.staff = recordsOf<StaffEntry>(row.value(u"staff"));
  o.ownerName = optText(row, u"owner_name");
  const QJsonObject caps = objectOf(row.value(u"caps"));
  o.caps.staff = flag(caps, u"staff");
  o.caps.manage = flag(caps, u"manage");
  return o;
}

std::optional<SquadCompare> SquadCompare::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  std::optional<ClubSquad> a = ClubSquad::fromJson(row.value(u"a"));
  std::optional<ClubSquad> b = ClubSquad::fromJson(row.value(u"b"));
  // A comparison needs both sides, so one squad without an id is enough to give none.
  if (!a || !b) return std::nullopt;
  return SquadCompare{std::move(*a), std::move(*b), flag(row, u"can_manage")};
}

// ---- standings ----

StandingsRace StandingsRace::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  StandingsRace r;
  r.eventId = idOr(row, u"event_id");
  r.at = readLocalDateTime(row.value(u"at"));
  r.raceNumber = optInt(row, u"race_number");
  r.format = optText(row, u"format");
  r.racePlace = optInt(row, u"race_place");
  // Points are read as reals and keep their fraction, while places are whole numbers.
  r.racePoints = optReal(row, u"race_points");
  r.placeAfter = optInt(row, u"place_after");
  r.of = optInt(row, u"of");
  r.pointsTotal = optReal(row, u"points_total");
  r.started = flag(row, u"started");
  return r;
}

PastRound PastRound::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  PastRound p;
  p.season = optText(row, u"season");
  p.round = optInt(row, u"round");
  p.shade = optText(row, u"shade");
  p.category = optText(row, u"category");
  p.divisionNo = optInt(row, u"division_no");
  p.place = optInt(row, u"place");
  p.of = optInt(row, u"of");
  p.move = optText(row, u"move");
  return p;
}

SquadStandings SquadStandings::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  SquadStandings s;
  s.squad = Squad::fromJson(row.value(u"squad"));
  s.round = optInt(row, u"round");
  s.place = optInt(row, u"place");
  s.of = optInt(row, u"of");
  s.points = optReal(row, u"points");
  s.zone = zoneFrom(optText(row, u"zone"));
  // zoneLabel works from these three values. Without a rule object the counts stay unknown and are
  // not taken as 0.
  const QJsonObject rule = objectOf(row.value(u"rule"));
  s.up = optInt(rule, u"up");
  s.down = optInt(rule, u"down");
  s.topDivision = flag(rule, u"top_division");
  s.races = recordsOf<StandingsRace>(row.value(u"races"));
  s.pastRounds = recordsOf<PastRound>(row.value(u"past_rounds"));
  s.leagueTime = optText(row, u"league_time");
  s.canEnter = flag(row, u"can_enter");
  return s;
}

std::optional<QString> SquadStandings::zoneLabel() const {
  if (!zone) return std::nullopt;
  switch (*zone) {
    case StandingsZone::promotion:
      // An unknown count still gives a sentence: "top ? go up".
      return QStringLiteral("Promotion zone · top %1 go up").arg(countOrUnknown(up));
    case StandingsZone::clear:
      // The drop is tested first, so a top-division squad with 2 places going down reads "Clear of
      // the drop zone". Only when nothing is known to go down does the top division or mid-table
      // text appear.
      if (down && *down > 0) return QStringLiteral("Clear of the drop zone");
      if (topDivision) return QStringLiteral("Top division: no promotion");
      return QStringLiteral("Mid-table");
    case StandingsZone::drop:
      return QStringLiteral("Bottom %1 · drop zone").arg(countOrUnknown(down));
  }
  return std::nullopt;
}

// ---- moves ----

std::optional<SquadMove> SquadMove::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject row = value.toObject();
  const std::optional<QString> id = optId(row, u"id");
  if (!id) return std::nullopt;
  SquadMove m;
  m.id = *id;
  const std::optional<QString> kind = optText(row, u"kind");
  // A missing or unknown kind becomes a plain move, so the record is kept.
  m.kind = kind == u"loan" ? MoveKind::loan : kind == u"swap" ? MoveKind::swap : MoveKind::move;
  m.status = textOr(row, u"status", m.status);
  m.teamName = optText(row, u"team_name");
  m.riderId = optId(row, u"rider_id");
  m.riderName = optText(row, u"rider_name");
  m.fromName = optText(row, u"from_name");
  m.toName = optText(row, u"to_name");
  m.fromRound = optInt(row, u"from_round");
  // The key must hold a list when present, but single entries are lenient: "3", "x" and 4 give
  // rounds 3 and 4.
  for (const QJsonValue& round : strictList(row, u"rounds"))
    if (const std::optional<qint64> n = readIntLoose(round)) m.rounds.append(strict::saturatedInt(*n));
  m.swapRiderName = optText(row, u"swap_rider_name");
  m.note = optText(row, u"note");
  m.proposedByName = optText(row, u"proposed_by_name");
  m.wtrlUrl = optText(row, u"wtrl_url");
  // Any value other than null marks the move as applied; the time itself is neither checked nor
  // kept.
  m.applied = !isNothing(row.value(u"applied_at"));
  return m;
}

TeamSquadMoves TeamSquadMoves::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  TeamSquadMoves t;
  t.canManage = flag(row, u"can_manage");
  t.fromRound = optInt(objectOf(row.value(u"next")), u"from_round");
  t.moves = presentRecordsOf<SquadMove>(row.value(u"moves"));
  // SquadLoan is filled by position, so these three values must follow the order of its fields.
  // All three are text, and a swap would compile unnoticed.
  for (const QJsonObject& loan : readMapList(row.value(u"loans")))
    t.loans.append(SquadLoan{idOr(loan, u"rider_id"), textOr(loan, u"name", {}), textOr(loan, u"squad_name", {})});
  return t;
}

// ---- attendance ----

AttendanceRace AttendanceRace::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  AttendanceRace r;
  r.kind = textOr(row, u"kind", r.kind);
  r.round = optInt(row, u"round");
  r.raceNumber = optInt(row, u"race_number");
  r.picked = intOr(row, u"picked");
  r.rode = intOr(row, u"rode");
  r.resultsIn = flag(row, u"results_in");
  // Stays empty when the key is missing, unlike the picked and rode counts, which become 0; a
  // sign-up count of 0 is therefore a real answer.
  r.signedUp = optInt(row, u"signed");
  return r;
}

AttendanceRow AttendanceRow::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  AttendanceRow a;
  a.riderId = idOr(row, u"rider_id");
  a.name = textOr(row, u"name", a.name);
  // Each entry gives exactly one mark, with null and unknown codes as not asked. Dropping them
  // would shift later marks and break any match by position.
  for (const QJsonValue& mark : strictList(row, u"marks"))
    a.marks.append(markFrom(isNothing(mark) ? std::nullopt : std::optional<QString>(jsonTextForm(mark))));
  a.asked = intOr(row, u"asked");
  a.answered = intOr(row, u"answered");
  a.picked = intOr(row, u"picked");
  a.rode = intOr(row, u"rode");
  a.noShows = intOr(row, u"no_shows");
  return a;
}

SquadAttendance SquadAttendance::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  SquadAttendance s;
  s.full = flag(row, u"full");
  s.races = recordsOf<AttendanceRace>(row.value(u"races"));
  s.riders = recordsOf<AttendanceRow>(row.value(u"riders"));
  const QJsonObject summary = objectOf(row.value(u"summary"));
  s.summary.races = intOr(summary, u"races");
  s.summary.starts = intOr(summary, u"starts");
  // The rates stay empty when they are missing, so "nothing to measure yet" can be told from 0;
  // the plain counts around them become 0.
  s.summary.rodeWhenPicked = optInt(summary, u"rode_when_picked");
  s.summary.previousRodeWhenPicked = optInt(summary, u"previous_rode_when_picked");
  s.summary.answered = optInt(summary, u"answered");
  s.summary.noShows = intOr(summary, u"no_shows");
  s.summary.resultsPending = intOr(summary, u"results_pending");
  const QJsonObject next = objectOf(row.value(u"next"));
  s.next.yes = optInt(next, u"yes");
  s.next.picked = optInt(next, u"picked");
  return s;
}

std::optional<AttendanceRow> SquadAttendance::talkTo() const {
  const AttendanceRow* most = nullptr;
  // The strict comparison keeps the earlier rider on a tie: no-shows of 0, 2 and 2 pick the second
  // rider. When nobody has a no-show, the pointer stays null and the result is none.
  for (const AttendanceRow& row : riders)
    if (row.noShows > 0 && (!most || row.noShows > most->noShows)) most = &row;
  if (!most) return std::nullopt;
  return *most;
}

MyAttendance MyAttendance::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  MyAttendance m;
  const QJsonValue own = row.value(u"row");
  // The test is needed because AttendanceRow::fromJson would turn a missing row into one full of
  // defaults, hiding that the rider has none.
  if (own.isObject()) m.row = AttendanceRow::fromJson(own);
  m.races = recordsOf<AttendanceRace>(row.value(u"races"));
  return m;
}

// ---- overview and recruiting ----

StatsCaps StatsCaps::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  // Filled by position from five booleans, so this order must match the struct's fields; two
  // swapped rights would compile and be granted wrongly.
  return StatsCaps{flag(row, u"staff"), flag(row, u"attendance"), flag(row, u"manage"), flag(row, u"zrl_lineup"),
                   flag(row, u"offer")};
}

std::optional<NextRoundShape> NextRoundShape::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  const QJsonValue racesValue = row.value(u"races");
  // No races gives none instead of a shape full of zeros. gapRoles then scores on verdicts alone,
  // and squadVerdict leaves out its detail.
  if (!racesValue.isArray() || racesValue.toArray().isEmpty()) return std::nullopt;
  const QJsonArray races = racesValue.toArray();
  NextRoundShape shape;
  // Counts every element, even one that is no object or whose route is not found, so it can exceed
  // the terrain counts added together.
  shape.races = int(races.size());
  for (const QJsonValue& element : races) {
    if (!element.isObject()) continue;
    const QJsonObject race = element.toObject();
    // The format is tested before the route lookup, so a TTT on an unknown route still counts. A
    // TTT on a known flat route raises both the TTT and the flat count.
    if (optText(race, u"format") == u"ttt") ++shape.tttRaces;
    const std::optional<ZwiftRoute> route = findRoute(optText(race, u"world"), optText(race, u"route"));
    if (!route) continue;
    switch (route->routeType()) {
      case RouteType::hilly:
      case RouteType::mountain:
        ++shape.hillyRaces;
        break;
      case RouteType::puncheur:
        ++shape.punchyRaces;
        break;
      case RouteType::flat:
      case RouteType::rouleur: {
        ++shape.flatRaces;
        const QJsonValue startsAt = race.value(u"starts_at");
        // A start that is missing or cannot be read adds no date, but the race has already been
        // counted as flat. The list may therefore be shorter than flatRaces.
        if (!isNothing(startsAt))
          if (const std::optional<QDateTime> at = readLocalDateTime(QJsonValue(jsonTextForm(startsAt))))
            shape.flatStarts.append(*at);
        break;
      }
    }
  }
  shape.round = strict::optInt(row, u"round");
  return shape;
}

TeamStatsOverview TeamStatsOverview::fromJson(const QString& teamId, const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  TeamStatsOverview o;
  o.teamId = teamId;
  o.teamName = optText(row, u"team_name");
  o.squad = Squad::fromJson(row.value(u"squad"));
  o.rosterCount = intOr(row, u"roster_count");
  // One object serves twice: the attributes and the number of riders behind them. When it is
  // missing, the radar is none and the count 0.
  const QJsonValue radar = row.value(u"radar");
  o.radar = attributesOf(radar);
  o.riderCount = intOr(objectOf(radar), u"rider_count");
  o.riders = recordsOf<CoverageRider>(row.value(u"riders"));
  o.nextRound = NextRoundShape::fromJson(row.value(u"next_round"));
  o.watchlistCount = optInt(row, u"watchlist_count");
  o.caps = StatsCaps::fromJson(row.value(u"caps"));
  return o;
}

std::optional<double> TeamStatsOverview::averageAge(int year) const {
  double sum = 0;
  int count = 0;
  for (const CoverageRider& rider : riders) {
    // Riders without a birth year stay out of both the sum and the count. In 2026, birth years
    // 1996 and 2000 plus one unknown give (30 + 26) / 2 = 28; birthdays within the year are not
    // considered.
    if (!rider.birthYear) continue;
    sum += double(year) - double(*rider.birthYear);
    ++count;
  }
  // With no known birth year there is no average, which also avoids dividing zero by zero.
  if (count == 0) return std::nullopt;
  return sum / count;
}

RecruitCandidate RecruitCandidate::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  RecruitCandidate c;
  c.riderId = idOr(row, u"rider_id");
  c.name = textOr(row, u"name", c.name);
  c.specialty = optText(row, u"specialty");
  c.category = optText(row, u"category");
  c.catFit = optText(row, u"cat_fit");
  c.timeZone = optText(row, u"time_zone");
  // Empty means it is not known whether the league time suits the rider, which is not the same as
  // false.
  c.fitsTime = strictBool(row, u"fits_time");
  c.pool = textOr(row, u"pool", c.pool);
  c.onWatchlist = flag(row, u"on_watchlist");
  return c;
}

std::optional<RecruitIdea> RecruitIdea::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  const std::optional<QString> key = optText(row, u"role");
  const std::optional<SquadRole> role = key ? squadRoleFromKey(*key) : std::nullopt;
  // An idea for a missing or unknown role is dropped, since nothing could name or match it; a role
  // that is not text throws instead.
  if (!role) return std::nullopt;
  RecruitIdea idea;
  idea.role = *role;
  idea.matches = intOr(row, u"matches");
  idea.inClub = intOr(row, u"in_club");
  idea.candidates = recordsOf<RecruitCandidate>(row.value(u"candidates"));
  return idea;
}

RecruitIdeas RecruitIdeas::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  RecruitIdeas r;
  r.squad = Squad::fromJson(row.value(u"squad"));
  r.leagueTime = optText(row, u"league_time");
  r.openPlaces = optInt(row, u"open_places");
  r.canOffer = flag(row, u"can_offer");
  r.ideas = presentRecordsOf<RecruitIdea>(row.value(u"ideas"));
  return r;
}

int RecruitIdeas::matches() const {
  // Summed in 64 bits and then clamped: two ideas with 2000000000 matches each add up to
  // 4000000000 and come back as 2147483647. A negative total becomes 0.
  qint64 sum = 0;
  for (const RecruitIdea& idea : ideas) sum += idea.matches;
  return int(std::clamp<qint64>(sum, 0, std::numeric_limits<int>::max()));
}

// ---- settings, sign-ups, preferences ----

CompetitionConfig CompetitionConfig::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  CompetitionConfig config{flag(row, u"can_edit"), readMapList(row.value(u"league_times")),
                           readMapList(row.value(u"division_rules")), std::nullopt};
  const QJsonValue rule = row.value(u"move_rule");
  // The values are compared as JSON, so a rule of another type does not throw as optText would.
  // Anything but the two known words leaves the rule unset.
  if (rule == QJsonValue(QStringLiteral("next_round"))) config.moveRule = MoveRuleEarliest::nextRound;
  else if (rule == QJsonValue(QStringLiteral("next_race"))) config.moveRule = MoveRuleEarliest::nextRace;
  return config;
}

SignupTick SignupTick::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  SignupTick t;
  t.riderId = idOr(row, u"rider_id");
  t.name = textOr(row, u"name", t.name);
  t.picked = flag(row, u"picked");
  t.signedUp = strictBool(row, u"signed_up");
  return t;
}

SignupTicks SignupTicks::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  return SignupTicks{flag(row, u"can_edit"), recordsOf<SignupTick>(row.value(u"riders"))};
}

RacePrefs RacePrefs::fromJson(const QJsonValue& value) {
  const QJsonObject row = objectOf(value);
  // Filled by position: the two UTC bounds are both optional integers, so swapping them would
  // compile and turn the time window round.
  return RacePrefs{optText(row, u"time_zone"), optInt(row, u"from_utc"), optInt(row, u"to_utc")};
}

}  // namespace qor
