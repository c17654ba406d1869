/*
 * Reads the season JSON into plain values and answers the questions the views ask of them.
 * ZrlSeasonBoard::fromResponse works downwards: it reads the riders and races, and each race reads
 * its own members, answers and result. An entry without its required keys is dropped while its
 * neighbours stay, and optional fields fall back to the defaults set in the structs. Nothing is
 * sorted, so the server's order carries through to the lookups, which hand out copies.
 */
#include "app/core/zrl/zrl_season_board.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// A missing key reads as an undefined value. Whatever the reader refuses comes back as nothing,
// which lets callers keep a default through value_or.
std::optional<QString> text(const QJsonObject& o, const char* key) {
  return readNonBlankString(o.value(QLatin1String(key)));
}

std::optional<qint64> integer(const QJsonObject& o, const char* key) {
  return readIntOrNull(o.value(QLatin1String(key)));
}

bool flag(const QJsonObject& o, const char* key) {
  return readStrictBool(o.value(QLatin1String(key)));
}

// Entries that are not strings are skipped, while order, duplicates and empty strings stay: ["A",
// 3, "", "A"] gives "A", "", "A".
QStringList texts(const QJsonObject& o, const char* key) {
  QStringList out;
  for (const QJsonValue& v : zrlListField(o, key))
    if (v.isString()) out.append(v.toString());
  return out;
}

}  // namespace

std::optional<ZrlSeasonAnswer> ZrlSeasonAnswer::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  ZrlSeasonAnswer a;
  // Null or a missing key leaves the status empty, so "no stored answer" stays distinct from the
  // effective value, which is always set.
  if (o.value(u"status").isString()) a.status = stageAvailabilityFromWire(o.value(u"status").toString());
  a.effective = parseStageAvailability(o.value(u"effective"));
  a.setByName = text(o, "set_by_name");
  a.setReason = text(o, "set_reason");
  a.inLineup = flag(o, "in_lineup");
  a.isReserve = flag(o, "is_reserve");
  a.lineupShown = flag(o, "lineup_shown");
  return a;
}

// A reason without a name is not shown, because the line needs someone to attribute it to.
std::optional<QString> ZrlSeasonAnswer::setByLine() const {
  if (!setByName) return std::nullopt;
  QString line = QStringLiteral("set by ") + *setByName;
  if (setReason) line += QStringLiteral(" · ") + *setReason;
  return line;
}

std::optional<ZrlSeasonMember> ZrlSeasonMember::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  // The id is what member() and the season grid match on, so a row without a text id is useless
  // and is dropped.
  if (!o.value(u"rider_id").isString()) return std::nullopt;
  ZrlSeasonMember m;
  m.riderId = o.value(u"rider_id").toString();
  // Falls back to the name the struct initialises, so that the default text is written in one
  // place.
  m.name = text(o, "name").value_or(m.name);
  // The comparison covers the type as well as the value: a missing key, null or even 0 counts as
  // having an id.
  m.hasZwiftId = o.value(u"has_zwift_id") != QJsonValue(false);
  // The whole row is passed on. It is known to be an object by now, so a member always gets an
  // answer, with defaults for missing keys.
  m.answer = ZrlSeasonAnswer::fromJson(o).value_or(ZrlSeasonAnswer{});
  return m;
}

std::optional<ZrlSeasonRider> ZrlSeasonRider::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value(u"rider_id").isString()) return std::nullopt;
  ZrlSeasonRider r;
  r.riderId = o.value(u"rider_id").toString();
  r.name = text(o, "name").value_or(r.name);
  r.hasZwiftId = o.value(u"has_zwift_id") != QJsonValue(false);
  return r;
}

std::optional<ZrlSeasonRace> ZrlSeasonRace::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value(u"event_id").isString()) return std::nullopt;
  // The start is required because upcoming() and nextRace() compare it; a race without a readable
  // one is left out of the board.
  const std::optional<QDateTime> start = readLocalDateTime(o.value(u"starts_at"));
  if (!start) return std::nullopt;
  ZrlSeasonRace r;
  r.eventId = o.value(u"event_id").toString();
  r.title = text(o, "title").value_or(r.title);
  r.startsAt = *start;
  r.startsAtLeague = text(o, "starts_at_league");
  r.season = text(o, "season").value_or(r.season);
  // A missing round becomes 1, while a missing race number stays empty so that the labels can
  // leave that part off.
  r.round = integer(o, "round").value_or(1);
  r.raceNumber = integer(o, "race_number");
  r.category = text(o, "category");
  r.division = text(o, "division");
  r.route = text(o, "route");
  r.squad = text(o, "squad");
  r.wtrlUrl = text(o, "wtrl_url");
  r.wtrlDeadline = readLocalDateTime(o.value(u"wtrl_deadline"));
  r.wtrlRegistered = flag(o, "wtrl_registered");
  r.published = flag(o, "published");
  r.starters = integer(o, "starters").value_or(0);
  r.started = flag(o, "started");
  r.canAnswer = flag(o, "can_answer");
  // Unlike a member's answer, this stays empty when the server sends no object.
  r.my = ZrlSeasonAnswer::fromJson(o.value(u"my"));
  // A single bad member is skipped, but a "members" field that is present and not a list throws,
  // and that fails the whole board, not just this race.
  for (const QJsonValue& v : zrlListField(o, "members"))
    if (auto m = ZrlSeasonMember::fromJson(v)) r.members.append(*m);
  r.result = ZrlResult::fromJson(o.value(u"result"));
  r.league = tryParseZrlLeague(o.value(u"league"));
  r.region = tryParseZrlRegion(o.value(u"region"));
  r.divisionNo = integer(o, "division_no");
  r.format = text(o, "format");
  r.world = text(o, "world");
  r.answerByLeague = text(o, "answer_by_league");
  r.wtrlDeadlineLeague = text(o, "wtrl_deadline_league");
  r.wtrlRegisteredByName = text(o, "wtrl_registered_by_name");
  r.startersWanted = integer(o, "starters_wanted");
  r.reservesMax = integer(o, "reserves_max");
  r.answerBy = readLocalDateTime(o.value(u"answer_by"));
  return r;
}

QString ZrlSeasonRace::columnLabel() const {
  QString label = QStringLiteral("R") + QString::number(round);
  // Tests for presence, not for zero: race number 0 in round 3 would print "R3·0".
  if (raceNumber) label += QStringLiteral("·") + QString::number(*raceNumber);
  return label;
}

QString ZrlSeasonRace::roundLabel() const {
  QString label = QStringLiteral("Round ") + QString::number(round);
  if (raceNumber) label += QStringLiteral(" · Race ") + QString::number(*raceNumber);
  return label;
}

QString ZrlSeasonRace::whenShort() const {
  return startsAtLeague.value_or(zrlShortLocal(startsAt));
}

// Returns a copy of the first match, so changing it does not change the race.
std::optional<ZrlSeasonMember> ZrlSeasonRace::member(const QString& riderId) const {
  for (const ZrlSeasonMember& m : members)
    if (m.riderId == riderId) return m;
  return std::nullopt;
}

QString ZrlSeasonRace::leagueLine() const {
  return zrlLeagueLine(category, divisionNo, league, region, division);
}

ZrlSeasonBoard ZrlSeasonBoard::fromResponse(const QJsonValue& answer) {
  ZrlSeasonBoard board;
  if (!answer.isObject()) return board;
  const QJsonObject o = answer.toObject();
  board.teamId = text(o, "team_id");
  board.teamName = text(o, "team_name");
  board.teamTag = text(o, "team_tag");
  board.timezone = zrlTimezone(o.value(u"timezone"));
  board.caps = ZrlCaps::fromJson(o.value(u"caps"));
  board.seasons = texts(o, "seasons");
  board.squads = texts(o, "squads");
  for (const QJsonValue& v : zrlListField(o, "riders"))
    if (auto r = ZrlSeasonRider::fromJson(v)) board.riders.append(*r);
  for (const QJsonValue& v : zrlListField(o, "races"))
    if (auto r = ZrlSeasonRace::fromJson(v)) board.races.append(*r);
  return board;
}

QList<ZrlSeasonRace> ZrlSeasonBoard::upcoming(const QDateTime& now) const {
  QList<ZrlSeasonRace> out;
  for (const ZrlSeasonRace& race : races)
    if (race.startsAt > now) out.append(race);
  return out;
}

std::optional<ZrlSeasonRace> ZrlSeasonBoard::nextRace(const QDateTime& now) const {
  const ZrlSeasonRace* next = nullptr;
  // The list need not be sorted. With now at 18:00 and starts at 17:00, 20:00, 19:00 and 19:00,
  // the first is skipped, 20:00 is taken, the first 19:00 replaces it, and the second does not
  // because the comparison is strict.
  for (const ZrlSeasonRace& race : races)
    if (race.startsAt > now && (!next || race.startsAt < next->startsAt)) next = &race;
  if (!next) return std::nullopt;
  return *next;
}

QMap<QString, QString> ZrlSeasonBoard::leagueLines() const {
  QMap<QString, QString> lines;
  for (const ZrlSeasonRace& race : races) {
    const QString line = race.leagueLine();
    // insert() replaces an earlier line, so the last one wins. Empty lines are skipped so that a
    // race without league data does not wipe what an earlier race of the squad gave.
    if (!line.isEmpty()) lines.insert(race.squad.value_or(QString()), line);
  }
  return lines;
}

ZrlSeasonRiderResults ZrlSeasonRiderResults::fromJson(const QJsonValue& value) {
  ZrlSeasonRiderResults out;
  // toObject() on anything but an object gives an empty object, so the check below covers both a
  // wrong outer shape and a missing "events".
  const QJsonValue events = value.toObject().value(u"events");
  if (!events.isObject()) return out;
  const QJsonObject byEvent = events.toObject();
  for (auto e = byEvent.begin(); e != byEvent.end(); ++e) {
    if (!e.value().isObject()) continue;
    const QJsonObject byRider = e.value().toObject();
    QHash<QString, ZrlPlace> places;
    for (auto r = byRider.begin(); r != byRider.end(); ++r)
      if (auto place = ZrlPlace::fromJson(r.value())) places.insert(r.key(), *place);
    // An event whose places were all unreadable is still stored, with an empty map; place()
    // answers nothing for it just as for an unknown event.
    out.events.insert(e.key(), places);
  }
  return out;
}

// Looks up the event and then the rider, with an end check at each level, so a missing key gives
// nothing instead of a default-made place.
std::optional<ZrlPlace> ZrlSeasonRiderResults::place(const QString& eventId, const QString& riderId) const {
  const auto e = events.constFind(eventId);
  if (e == events.constEnd()) return std::nullopt;
  const auto r = e->constFind(riderId);
  if (r == e->constEnd()) return std::nullopt;
  return *r;
}

}  // namespace qor
