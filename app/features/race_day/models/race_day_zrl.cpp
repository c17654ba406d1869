/*
 * Builds the RaceDayData of one ZRL round from the backend's JSON answer. The answer is read
 * twice: as a parsed ZrlBoard for the rights, the team and the start time, and as raw JSON for the
 * line-up and most texts, with both lookups using the same event id. Publication and staff rights
 * are settled before any rider is read. Missing texts fall back to fixed wording or are left out
 * of their line.
 */
#include "app/features/race_day/models/race_day_zrl.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/league_time.h"
#include "app/core/zrl/zrl_board.h"
#include "app/core/zrl/zrl_league.h"
#include "lib/routing/route_location.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qor {

namespace {

// A missing key, a value that is not a string and a blank string all give none, so the value_or
// fallbacks below also replace blank texts.
std::optional<QString> text(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  return v.isString() && !v.toString().trimmed().isEmpty() ? std::optional<QString>(v.toString().trimmed())
                                                           : std::nullopt;
}

// A value that is not an array gives an empty list, and entries that are not objects are skipped.
QList<RaceDayRider> picks(const QJsonValue& list, bool reserves, bool staff) {
  QList<RaceDayRider> out;
  for (const QJsonValue& v : list.toArray()) {
    if (!v.isObject()) continue;
    const QJsonObject p = v.toObject();
    RaceDayRider r;
    r.name = text(p, "name").value_or(QStringLiteral("Rider"));
    // Only one of the two numbers is filled: the rank for reserves, the slot for starters. The
    // sort below reads the same one.
    if (reserves)
      r.reserveRank = readIntLoose(p.value("rank"));
    else
      r.slot = readIntLoose(p.value("slot"));
    r.role = raceRoleFromName(p.value("race_role").toString());
    // Notes are read for staff only; a rider gets their own through my_slot in raceDayFromZrl.
    if (staff) r.note = text(p, "instructions");
    out.append(r);
  }
  // A rider without a number sorts as 99, and equal numbers keep the order of the answer. Slots 3,
  // none, 1 come out as 1, 3, none.
  std::stable_sort(out.begin(), out.end(), [reserves](const RaceDayRider& a, const RaceDayRider& b) {
    return (reserves ? a.reserveRank : a.slot).value_or(99) < (reserves ? b.reserveRank : b.slot).value_or(99);
  });
  return out;
}

}  // namespace

QString wtrlHomePage() {
  return QStringLiteral("https://www.wtrl.racing/");
}

std::optional<RaceDayData> raceDayFromZrl(const QJsonValue& answer, const QString& eventId) {
  const ZrlBoard board = ZrlBoard::fromResponse(answer);
  const auto round = std::find_if(board.rounds.cbegin(), board.rounds.cend(),
                                  [&](const ZrlRound& r) { return r.eventId == eventId; });
  if (round == board.rounds.cend()) return std::nullopt;
  const QJsonObject top = answer.toObject();
  // The same round as unparsed JSON. If no entry matches, this stays empty and the reads below
  // take their fallbacks.
  QJsonObject raw;
  for (const QJsonValue& v : top.value("rounds").toArray())
    if (v.toObject().value("event_id").toString() == eventId) {
      raw = v.toObject();
      break;
    }
  const QString zone = text(top, "timezone").value_or(defaultLeagueZone());
  RaceDayData d;
  d.kind = RaceDayKind::zrl;
  d.id = eventId;
  d.staffView = board.caps.lineupEdit || board.caps.viewAvailability || board.caps.zrlLineup;
  d.lineupPublished = readStrictBool(raw.value("published"));
  // A rider sees nothing of an unpublished line-up, and that includes their own entry.
  const bool visible = d.lineupPublished || d.staffView;
  const QJsonObject lineup = raw.value("lineup").toObject();
  if (visible) {
    d.starters = picks(lineup.value("starters"), false, d.staffView);
    d.reserves = picks(lineup.value("reserves"), true, d.staffView);
    const QJsonObject mine = raw.value("my_slot").toObject();
    // The "slot" of my_slot is a rank when is_reserve is set, so it is compared with reserveRank
    // or slot accordingly. With slot 2 and is_reserve set, the reserve of rank 2 is marked, not
    // the starter in slot 2.
    if (const auto slot = readIntLoose(mine.value("slot"))) {
      const bool reserve = readStrictBool(mine.value("is_reserve"));
      for (RaceDayRider& r : reserve ? d.reserves : d.starters)
        r.isMe = (reserve ? r.reserveRank : r.slot) == slot;
      RaceDayRider me;
      me.name = QStringLiteral("You");
      (reserve ? me.reserveRank : me.slot) = slot;
      me.role = raceRoleFromName(mine.value("race_role").toString());
      // The viewer's own instruction is kept whether or not they are staff.
      me.note = text(mine, "instructions");
      me.isMe = true;
      d.myEntry = me;
    }
  }
  const std::optional<QString> squad = round->squad ? round->squad : text(raw, "squad");
  QString season = text(raw, "season").value_or(QStringLiteral("ZRL"));
  // Puts the league name in front unless the season already starts with it in any case: "Autumn"
  // becomes "ZRL · Autumn", and squad A makes it "ZRL · Autumn · Squad A".
  if (!season.toUpper().startsWith(QStringLiteral("ZRL"))) season = QStringLiteral("ZRL · ") + season;
  d.kicker = squad ? season + QStringLiteral(" · Squad ") + *squad : season;
  d.title = text(raw, "title").value_or(QStringLiteral("ZRL round"));
  d.startsAt = round->startsAt;
  // The round's own league-time text where it has one, as its round page shows it.
  d.startLabel = round->startsAtLeague && !round->startsAtLeague->trimmed().isEmpty()
                     ? *round->startsAtLeague + QLatin1Char(' ') + leagueZoneLabel(zone)
                     : raceDayStartLabel(round->startsAt, zone);
  QStringList place;
  if (const auto world = text(raw, "world")) place << *world;
  if (const auto route = text(raw, "route")) place << *route;
  d.placeLine = place.join(QStringLiteral(" · "));
  // The category and division as the round pages name them, then the format.
  QStringList detail;
  if (const QString category = round->categoryLine(); !category.isEmpty()) detail << category;
  if (const std::optional<QString> format = zrlFormatLine(round->format); format && !format->isEmpty())
    detail << *format;
  d.detailLine = detail.join(QStringLiteral(" · "));
  d.teamId = board.teamId;
  d.teamName = board.teamName;
  d.zrlBoard = board;
  // The event id is encoded because it has to stay a single path segment of the route.
  d.links.append(RaceDayPlanLink{QStringLiteral("Round page"),
                                 QStringLiteral("/zrl/") + routing::RouteLocation::encodePathSegment(eventId),
                                 std::nullopt});
  // The link is the round's own page, else the team's page, else the home page, so it is always
  // filled.
  d.links.append(RaceDayPlanLink{
      QStringLiteral("WTRL"), std::nullopt,
      text(raw, "wtrl_url").value_or(text(top, "team_wtrl_url").value_or(wtrlHomePage()))});
  return d;
}

}  // namespace qor
