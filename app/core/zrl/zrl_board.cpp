/*
 * Turns the backend's JSON answer into board records and derives the short texts shown for a
 * round. ZrlBoard::fromResponse drives the read: it hands each "rounds" element to
 * ZrlRound::fromJson, which in turn reads the line-up, the availability summary and the format
 * rule, and elements that yield nothing are left out. A list error raised at any depth is not
 * caught on the way up, so it ends the whole read. The line methods work on the finished record
 * and get the current time as an argument where they need it.
 */
#include "app/core/zrl/zrl_board.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// Keeps a stored answer apart from the effective state: null, a missing key or a number gives
// nothing here, while ZrlMember::effective always holds a value.
std::optional<StageAvailability> tryParseAnswer(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return stageAvailabilityFromWire(value.toString());
}

std::optional<QString> text(const QJsonObject& o, const char* key) {
  return readNonBlankString(o.value(QLatin1String(key)));
}

std::optional<qint64> integer(const QJsonObject& o, const char* key) {
  return readIntOrNull(o.value(QLatin1String(key)));
}

bool flag(const QJsonObject& o, const char* key) {
  return readStrictBool(o.value(QLatin1String(key)));
}

std::optional<QDateTime> localTime(const QJsonObject& o, const char* key) {
  return readLocalDateTime(o.value(QLatin1String(key)));
}

const QStringList& answerWires() {
  static const QStringList wires{QStringLiteral("yes"),         QStringLiteral("maybe"),
                                 QStringLiteral("no"),          QStringLiteral("injured"),
                                 QStringLiteral("unavailable"), QStringLiteral("unknown")};
  return wires;
}

}  // namespace

QJsonArray zrlListField(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return {};
  // A wrong type throws instead of reading as empty, so {"members": {}} is not taken for a team
  // without members. The message starts with the key: "members: expected a list".
  if (!value.isArray()) throw RecordFormatError(QLatin1String(key) + QStringLiteral(": expected a list"));
  return value.toArray();
}

QString zrlTimezone(const QJsonValue& value) {
  return readNonBlankString(value).value_or(QStringLiteral("Europe/Copenhagen"));
}

QString zrlShortLocal(const QDateTime& time) {
  // The conversion comes before day and month are taken because it can move the date: 23:30 UTC on
  // 4 March reads "5/3 00:30" on a computer set to Copenhagen time.
  const QDateTime local = time.toLocalTime();
  return QString::number(local.date().day()) + QLatin1Char('/') + QString::number(local.date().month()) +
         QLatin1Char(' ') + local.toString(QStringLiteral("HH:mm"));
}

ZrlCaps ZrlCaps::fromJson(const QJsonValue& value) {
  ZrlCaps caps;
  if (!value.isObject()) return caps;
  const QJsonObject o = value.toObject();
  caps.manage = flag(o, "manage");
  caps.lineupEdit = flag(o, "lineup_edit");
  caps.lineupSubmit = flag(o, "lineup_submit");
  caps.viewAvailability = flag(o, "view_availability");
  caps.zrlLineup = flag(o, "zrl_lineup");
  return caps;
}

std::optional<ZrlFormatRule> ZrlFormatRule::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  // Both bounds are checked before the list is read, so a rule lacking one gives nothing even if
  // its "wanted_roles" is malformed; with both present the same list would throw.
  const std::optional<qint64> min = integer(o, "min_starters");
  const std::optional<qint64> max = integer(o, "max_starters");
  if (!min || !max) return std::nullopt;
  ZrlFormatRule rule;
  rule.minStarters = *min;
  rule.maxStarters = *max;
  for (const QJsonValue& v : zrlListField(o, "wanted_roles"))
    if (v.isString()) rule.wantedRoles.append(v.toString());
  rule.note = text(o, "note");
  return rule;
}

std::optional<ZrlMember> ZrlMember::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value(u"rider_id").isString()) return std::nullopt;
  ZrlMember m;
  m.riderId = o.value(u"rider_id").toString();
  m.name = text(o, "name").value_or(m.name);
  m.effective = parseStageAvailability(o.value(u"effective"));
  m.answer = tryParseAnswer(o.value(u"answer"));
  m.inLineup = flag(o, "in_lineup");
  m.setByName = text(o, "set_by_name");
  m.setReason = text(o, "set_reason");
  return m;
}

std::optional<ZrlAvailabilitySummary> ZrlAvailabilitySummary::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  ZrlAvailabilitySummary s;
  const QJsonObject counts = o.value(u"counts").toObject();
  // Walking the fixed list rather than the server's keys gives the hash the same six entries each
  // time: {"yes": 4, "late": 1} becomes "yes" 4 and five zeros, and "late" is dropped. A "counts"
  // that is not an object acts as an empty one.
  for (const QString& wire : answerWires()) s.counts.insert(wire, readIntOrNull(counts.value(wire)).value_or(0));
  for (const QJsonValue& v : zrlListField(o, "members"))
    if (auto m = ZrlMember::fromJson(v)) s.members.append(*m);
  return s;
}

std::optional<ZrlPick> ZrlPick::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value(u"rider_id").isString()) return std::nullopt;
  ZrlPick p;
  p.riderId = o.value(u"rider_id").toString();
  p.name = text(o, "name").value_or(p.name);
  p.slot = integer(o, "slot");
  p.rank = integer(o, "rank");
  const QJsonValue effective = o.value(u"effective");
  if (!effective.isUndefined() && !effective.isNull()) p.effective = parseStageAvailability(effective);
  p.raceRole = raceRoleTryParse(o.value(u"race_role"));
  p.instructions = text(o, "instructions");
  return p;
}

QString ZrlPick::nameWithRole() const {
  return raceRole ? name + QStringLiteral(" · ") + raceRoleLabel(*raceRole) : name;
}

std::optional<ZrlLineup> ZrlLineup::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  ZrlLineup lineup;
  for (const QJsonValue& v : zrlListField(o, "starters"))
    if (auto p = ZrlPick::fromJson(v)) lineup.starters.append(*p);
  for (const QJsonValue& v : zrlListField(o, "reserves"))
    if (auto p = ZrlPick::fromJson(v)) lineup.reserves.append(*p);
  return lineup;
}

std::optional<ZrlRound> ZrlRound::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  // Identity and start time are settled first. A round failing either check returns before its
  // nested lists are read, so a malformed list inside it cannot fail the board.
  if (!o.value(u"event_id").isString()) return std::nullopt;
  const std::optional<QDateTime> start = localTime(o, "starts_at");
  if (!start) return std::nullopt;
  ZrlRound r;
  r.eventId = o.value(u"event_id").toString();
  r.title = text(o, "title").value_or(r.title);
  r.startsAt = *start;
  r.startsAtLeague = text(o, "starts_at_league");
  r.season = text(o, "season").value_or(r.season);
  r.round = integer(o, "round").value_or(1);
  r.raceNumber = integer(o, "race_number");
  r.category = text(o, "category");
  r.division = text(o, "division");
  r.format = text(o, "format");
  r.world = text(o, "world");
  r.route = text(o, "route");
  r.startersWanted = integer(o, "starters_wanted").value_or(5);
  r.reservesMax = integer(o, "reserves_max").value_or(2);
  r.answerBy = localTime(o, "answer_by");
  r.answerByLeague = text(o, "answer_by_league");
  r.wtrlUrl = text(o, "wtrl_url");
  r.published = flag(o, "published");
  r.canAnswer = flag(o, "can_answer");
  r.myAvailability = tryParseAnswer(o.value(u"my_availability"));
  if (const QJsonValue slot = o.value(u"my_slot"); slot.isObject()) {
    const QJsonObject s = slot.toObject();
    // The slot wins over the reserve rank. For {"reserve_rank": 2, "is_reserve": true} the first
    // read finds nothing, the second stores 2, and mySlotLine() gives "You're reserve 2". That
    // wording follows the flag, not the key that supplied the number.
    r.mySlot = integer(s, "slot");
    if (!r.mySlot) r.mySlot = integer(s, "reserve_rank");
    r.myIsReserve = flag(s, "is_reserve");
    r.myRaceRole = raceRoleTryParse(s.value(u"race_role"));
    r.myInstructions = text(s, "instructions");
  }
  r.lineup = ZrlLineup::fromJson(o.value(u"lineup"));
  // Without this object the three numbers stay empty rather than 0. confirmedLine() relies on the
  // difference: 0 reads "line-up 0 of 5 confirmed", empty reads as not published.
  if (const QJsonValue counts = o.value(u"counts"); counts.isObject()) {
    const QJsonObject c = counts.toObject();
    r.confirmed = integer(c, "confirmed");
    r.starters = integer(c, "starters");
    r.reserves = integer(c, "reserves");
  }
  r.availability = ZrlAvailabilitySummary::fromJson(o.value(u"availability"));
  r.squad = text(o, "squad");
  r.wtrlDeadline = localTime(o, "wtrl_deadline");
  r.wtrlDeadlineLeague = text(o, "wtrl_deadline_league");
  r.wtrlRegistered = flag(o, "wtrl_registered");
  r.wtrlRegisteredByName = text(o, "wtrl_registered_by_name");
  r.mySetByName = text(o, "my_set_by_name");
  r.mySetReason = text(o, "my_set_reason");
  r.league = tryParseZrlLeague(o.value(u"league"));
  r.region = tryParseZrlRegion(o.value(u"region"));
  r.divisionNo = integer(o, "division_no");
  r.endsAt = localTime(o, "ends_at");
  r.location = text(o, "location");
  r.description = text(o, "description");
  // Only an absent key leaves the field empty; an explicit null still goes to the parser, unlike
  // ZrlPick::effective, where null counts as absent.
  if (o.contains(u"my_effective")) r.myEffective = parseStageAvailability(o.value(u"my_effective"));
  r.wtrlRegisteredAt = localTime(o, "wtrl_registered_at");
  r.formatRule = ZrlFormatRule::fromJson(o.value(u"format_rule"));
  return r;
}

QString ZrlRound::categoryLine() const {
  return zrlLeagueLine(category, divisionNo, league, region, division);
}

QString ZrlRound::columnLabel() const {
  QString label = QStringLiteral("R") + QString::number(round);
  if (raceNumber) label += QStringLiteral("·") + QString::number(*raceNumber);
  return label;
}

QString ZrlRound::roundLabel() const {
  QString label = QStringLiteral("Round ") + QString::number(round);
  if (raceNumber) label += QStringLiteral(" · Race ") + QString::number(*raceNumber);
  return label;
}

std::optional<QString> ZrlRound::mySlotLine() const {
  if (!mySlot) return std::nullopt;
  QString line = myIsReserve ? QStringLiteral("You're reserve ") + QString::number(*mySlot)
                             : QStringLiteral("You're starting · slot ") + QString::number(*mySlot);
  if (myRaceRole) line += QStringLiteral(" · ") + raceRoleLabel(*myRaceRole);
  return line;
}

QList<ZrlMember> ZrlRound::unanswered() const {
  QList<ZrlMember> out;
  if (!availability) return out;
  // The effective state decides, not the stored answer. The list is also empty when no summary
  // came, so an empty result does not prove that everyone answered.
  for (const ZrlMember& m : availability->members)
    if (m.effective == StageAvailability::unknown) out.append(m);
  return out;
}

QString ZrlRound::confirmedLine() const {
  if (!confirmed) return QStringLiteral("line-up not published yet");
  return QStringLiteral("line-up ") + QString::number(*confirmed) + QStringLiteral(" of ") +
         QString::number(startersWanted) + QStringLiteral(" confirmed");
}

bool ZrlRound::wtrlUrgent(const QDateTime& now) const {
  if (wtrlRegistered || !wtrlDeadline) return false;
  // The limit is exclusive: exactly 12 hours left is not urgent, one millisecond less is. A passed
  // deadline gives a negative span and so stays urgent until the round is registered.
  return now.msecsTo(*wtrlDeadline) < qint64(12) * 3600 * 1000;
}

std::optional<QString> ZrlRound::wtrlLine(const QDateTime& now) const {
  if (wtrlRegistered) {
    QString line = QStringLiteral("Registered on WTRL ✓");
    if (wtrlRegisteredByName) line += QStringLiteral(" by ") + *wtrlRegisteredByName;
    return line;
  }
  if (!wtrlDeadline) return std::nullopt;
  const qint64 left = now.msecsTo(*wtrlDeadline);
  constexpr qint64 minute = 60 * 1000;
  constexpr qint64 hour = 60 * minute;
  QString leftText;
  // The divisions drop the remainder: 30 seconds reads "0 min", 90 minutes "1 h" and 71 hours "2
  // days". Hours run up to 48, so the day count starts at 2 and the plural fits. The overdue test
  // must come first, since a negative span would also pass the next one.
  if (left <= 0) leftText = QStringLiteral("overdue");
  else if (left < hour) leftText = QString::number(left / minute) + QStringLiteral(" min");
  else if (left < 48 * hour) leftText = QString::number(left / hour) + QStringLiteral(" h");
  else leftText = QString::number(left / (24 * hour)) + QStringLiteral(" days");
  const QString deadline = wtrlDeadlineLeague.value_or(zrlShortLocal(*wtrlDeadline));
  return QStringLiteral("Register on WTRL by ") + deadline + QStringLiteral(" · ") + leftText;
}

std::optional<QString> ZrlRound::notAnsweredLine() const {
  const QList<ZrlMember> open = unanswered();
  if (open.isEmpty()) return std::nullopt;
  QStringList names;
  // Names at most two riders and counts the rest: with five open, the suffix is 5 - 2, so " +3";
  // with two there is no suffix.
  for (qsizetype i = 0; i < open.size() && i < 2; ++i) names << open[i].name;
  QString line = QStringLiteral("Not answered: ") + names.join(QStringLiteral(", "));
  if (open.size() >= 3) line += QStringLiteral(" +") + QString::number(open.size() - 2);
  return line;
}

std::optional<QString> ZrlRound::mySetByLine() const {
  if (!mySetByName) return std::nullopt;
  QString line = QStringLiteral("set by ") + *mySetByName;
  if (mySetReason) line += QStringLiteral(" · ") + *mySetReason;
  return line;
}

ZrlLeagueValue ZrlRound::leagueValue() const {
  // The old text is read only if league, region and division number are all empty. A category
  // alone does not prevent that, and it takes precedence over the one parsed from the text. The
  // league stays empty on this path. Once one of the three is set, the old text is ignored and the
  // other fields stay as they are.
  if (!league && !region && !divisionNo) {
    const LegacyDivision legacy = parseLegacyDivision(division, category);
    return ZrlLeagueValue{std::nullopt, legacy.region, category ? category : legacy.category, legacy.divisionNo};
  }
  return ZrlLeagueValue{league, region, category, divisionNo};
}

ZrlBoard ZrlBoard::fromResponse(const QJsonValue& answer) {
  ZrlBoard board;
  if (!answer.isObject()) return board;
  const QJsonObject o = answer.toObject();
  board.teamId = text(o, "team_id");
  board.teamName = text(o, "team_name");
  board.teamTag = text(o, "team_tag");
  board.timezone = zrlTimezone(o.value(u"timezone"));
  board.caps = ZrlCaps::fromJson(o.value(u"caps"));
  board.teamWtrlUrl = text(o, "team_wtrl_url");
  for (const QJsonValue& v : zrlListField(o, "rounds"))
    if (auto round = ZrlRound::fromJson(v)) board.rounds.append(*round);
  return board;
}

std::optional<ZrlRound> ZrlBoard::upcoming(const QDateTime& now) const {
  // Takes the first match without sorting, so this is the nearest round only while the server
  // lists rounds by start time. A round starting exactly at `now` is passed over; next() ignores
  // the clock and may return one already started.
  for (const ZrlRound& round : rounds)
    if (round.startsAt > now) return round;
  return std::nullopt;
}

std::optional<ZrlRound> ZrlBoard::next() const {
  if (rounds.isEmpty()) return std::nullopt;
  return rounds.first();
}

}  // namespace qor
