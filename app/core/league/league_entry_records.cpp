/*
 * Turns the JSON answers about League entry into plain record values. Each parser starts from a
 * default-built record and fills in what the answer holds, often passing the record's own default
 * as the fallback. Local helpers read optional fields leniently, while the strict readers guard
 * the fields a record cannot do without, so one bad id inside a nested request fails the whole
 * status. The readiness record also derives its three marks from its counts each time they are
 * asked for, so nothing has to be kept in step.
 */
#include "app/core/league/league_entry_records.h"

#include "app/core/league/league_status_cache.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"

#include <QJsonArray>

namespace qor {

namespace {

// A text of the answer, or none when absent or of another JSON type.
std::optional<QString> textOf(const QJsonObject& json, const QString& key) {
  const QJsonValue v = json.value(key);
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

// The fallback covers a missing key, null and other JSON types. An empty text is still a text, so
// "" is kept and does not become the default.
QString textOr(const QJsonObject& json, const QString& key, const QString& fallback) {
  return textOf(json, key).value_or(fallback);
}

// An unreadable count becomes 0 and does not fail the record. LeagueReadiness uses strict::int32
// for its counts instead, because there a made-up 0 would change the marks.
int countOf(const QJsonObject& json, const QString& key) {
  return strict::saturatedInt(readIntOrNull(json.value(key)).value_or(0));
}

bool flag(const QJsonObject& json, const QString& key) {
  return readStrictBool(json.value(key));
}

}  // namespace

// fromJson passes these values as fallbacks, so changing one changes how incomplete answers read.
// With both fields absent, isJoin() and isOpen() are true.
LeagueRequest::LeagueRequest() : kind(QStringLiteral("join")), status(QStringLiteral("pending")) {}

// An absent league_status reads as "league" here but as "manager" in LeagueReadiness, so the two
// defaults must not be merged.
LeagueJoinStatus::LeagueJoinStatus() : teamName(QStringLiteral("Your team")), leagueStatus(QStringLiteral("league")) {}

LeagueJoinAsk::LeagueJoinAsk() : teamName(QStringLiteral("your team")) {}

LeagueReadiness::LeagueReadiness() : leagueStatus(QStringLiteral("manager")) {}

AdminLeagueRequest::AdminLeagueRequest()
    : teamName(QStringLiteral("A team")), kind(QStringLiteral("join")), status(QStringLiteral("pending")) {}

JoinCheck JoinCheck::fromJson(const QJsonObject& json) {
  JoinCheck c;
  c.key = textOr(json, QStringLiteral("key"), QString());
  c.ok = flag(json, QStringLiteral("ok"));
  c.label = textOr(json, QStringLiteral("label"), QString());
  c.detail = textOf(json, QStringLiteral("detail"));
  return c;
}

QList<JoinCheck> JoinCheck::listFrom(const QJsonValue& value) {
  QList<JoinCheck> out;
  if (!value.isArray()) return out;
  for (const QJsonValue& v : value.toArray())
    if (v.isObject()) out.append(fromJson(v.toObject()));
  return out;
}

LeagueRequest LeagueRequest::fromJson(const QJsonObject& json) {
  LeagueRequest r;
  r.id = strict::requiredText(json, u"id");
  r.kind = textOr(json, QStringLiteral("kind"), r.kind);
  r.status = textOr(json, QStringLiteral("status"), r.status);
  r.decisionNote = textOf(json, QStringLiteral("decision_note"));
  r.deferred = flag(json, QStringLiteral("deferred"));
  return r;
}

JoinConfirmations JoinConfirmations::fromJson(const QJsonObject& json) {
  JoinConfirmations c;
  c.riders = countOf(json, QStringLiteral("riders"));
  c.confirmed = countOf(json, QStringLiteral("confirmed"));
  const QJsonValue waiting = json.value(QStringLiteral("waiting"));
  // The list is built apart from the record so that an empty array still sets `waiting`. ["A", 3]
  // gives ["A"], [] gives an empty list, and an absent or non-array value leaves it unset, which
  // means the names are unknown.
  if (waiting.isArray()) {
    QStringList names;
    for (const QJsonValue& v : waiting.toArray())
      if (v.isString()) names.append(v.toString());
    c.waiting = names;
  }
  return c;
}

LeagueJoinStatus LeagueJoinStatus::fromJson(const QJsonObject& json) {
  LeagueJoinStatus s;
  s.teamId = strict::requiredText(json, u"team_id");
  s.teamName = textOr(json, QStringLiteral("team_name"), s.teamName);
  s.leagueStatus = textOr(json, QStringLiteral("league_status"), s.leagueStatus);
  s.isOwner = flag(json, QStringLiteral("is_owner"));
  s.checklist = JoinCheck::listFrom(json.value(QStringLiteral("checklist")));
  if (const auto season = strict::object(json, u"target_season"))
    s.targetSeason = textOf(*season, QStringLiteral("name"));
  if (const auto division = strict::object(json, u"entry_division")) {
    s.entryDivision = textOf(*division, QStringLiteral("name"));
    // entryMinimum stays unset when min cannot be read, so a missing minimum stays distinct from a
    // minimum of 0. The division name is kept either way.
    if (const auto min = readIntOrNull(division->value(QStringLiteral("min"))))
      s.entryMinimum = strict::saturatedInt(*min);
  }
  // Without a request object the optional stays empty, and isApprovedJoin is then false.
  if (const auto request = strict::object(json, u"request")) s.request = LeagueRequest::fromJson(*request);
  if (const auto confirmations = strict::object(json, u"confirmations"))
    s.confirmations = JoinConfirmations::fromJson(*confirmations);
  s.canRequest = flag(json, QStringLiteral("can_request"));
  return s;
}

bool LeagueJoinStatus::inLeague() const {
  return LeagueStatus::inLeague(leagueStatus);
}

// The optional is tested first because the other two conditions read through it. The kind matters
// too: an approved request of another kind is not an approved join.
bool LeagueJoinStatus::isApprovedJoin() const {
  return request && request->isJoin() && request->status == QStringLiteral("approved");
}

LeagueJoinAsk LeagueJoinAsk::fromJson(const QJsonObject& json) {
  LeagueJoinAsk a;
  // A missing id becomes an empty text here. askOf in the entry service filters out missing and
  // null ids beforehand, so a caller that parses directly has to check for an empty requestId
  // itself.
  a.requestId = strict::text(json, u"request_id", QString());
  a.teamId = textOr(json, QStringLiteral("team_id"), QString());
  a.teamName = textOr(json, QStringLiteral("team_name"), a.teamName);
  a.seasonName = textOf(json, QStringLiteral("season_name"));
  a.answer = textOf(json, QStringLiteral("answer"));
  return a;
}

LeagueReadiness LeagueReadiness::fromResponse(const QJsonValue& answer) {
  QJsonValue value = answer;
  if (value.isArray()) {
    const QJsonArray list = value.toArray();
    // An empty list becomes a null value, so it fails the object check below in the same way as an
    // answer of the wrong type.
    value = list.isEmpty() ? QJsonValue() : list.first();
  }
  if (!value.isObject()) throw RecordFormatError(QStringLiteral("fn_league_readiness_lines: no answer"));
  const QJsonObject json = value.toObject();
  LeagueReadiness r;
  r.teamId = textOr(json, QStringLiteral("team_id"), QString());
  r.leagueStatus = textOr(json, QStringLiteral("league_status"), r.leagueStatus);
  r.riders = strict::int32(json, u"riders");
  r.verified = strict::int32(json, u"verified");
  r.discord = strict::int32(json, u"discord");
  r.zrlRounds = strict::int32(json, u"zrl_rounds");
  r.events = strict::int32(json, u"events");
  const QJsonValue lines = json.value(QStringLiteral("lines"));
  if (lines.isArray())
    for (const QJsonValue& v : lines.toArray())
      if (v.isString()) r.lines.append(v.toString());
  return r;
}

// The riders > 0 guard keeps an empty team from passing, since 0 >= 0 would hold. The sum is
// widened to 64 bits so that two large counts cannot overflow int. With 6 riders, 6 verified, 5 on
// Discord, 0 rounds and 1 event the result is true, false, true.
std::array<bool, 3> LeagueReadiness::met() const {
  return {riders > 0 && verified >= riders, riders > 0 && discord >= riders,
          static_cast<qint64>(zrlRounds) + events > 0};
}

bool LeagueReadiness::lineMet(int index) const {
  // The check must precede the cast: -1 converted to size_t would become a huge index into a
  // three-element array. The bound 3 has to match the size of met().
  if (index < 0 || index >= 3) return false;
  return met()[static_cast<size_t>(index)];
}

// Both ids are required, and since requestsOf parses a list without catching, one entry lacking
// either fails the entire list. The counts go through countOf, so a malformed count alone does
// not.
AdminLeagueRequest AdminLeagueRequest::fromJson(const QJsonObject& json) {
  AdminLeagueRequest r;
  r.requestId = strict::requiredText(json, u"request_id");
  r.teamId = strict::requiredText(json, u"team_id");
  r.teamName = textOr(json, QStringLiteral("team_name"), r.teamName);
  r.kind = textOr(json, QStringLiteral("kind"), r.kind);
  r.status = textOr(json, QStringLiteral("status"), r.status);
  r.ownerName = textOf(json, QStringLiteral("owner_name"));
  r.seasonName = textOf(json, QStringLiteral("season_name"));
  r.note = textOf(json, QStringLiteral("note"));
  r.deferred = flag(json, QStringLiteral("deferred"));
  r.riders = countOf(json, QStringLiteral("riders"));
  r.confirmed = countOf(json, QStringLiteral("confirmed"));
  r.checklist = JoinCheck::listFrom(json.value(QStringLiteral("checklist")));
  return r;
}

}  // namespace qor
