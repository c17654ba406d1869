/*
 * Turns loaded answers into the values a briefing works on: the JSON of a ZRL board becomes rounds
 * with their picks, and a race day becomes a view-only line-up. The JSON side is lenient, skipping
 * entries without an id and falling back to defaults instead of failing. The race-day side gives
 * riders made-up ids, gathers one rider list from the finished picks, and can then hand copies of
 * the picks to a board model as its draft. The short-name helpers share one way of splitting a
 * name into words.
 */
#include "app/features/briefing_room/models/briefing_data.h"

#include "app/core/utils/graphemes.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <memory>

namespace qor {

namespace {

// A value that is no array reads as an empty list. Entries without a text rider id are dropped,
// while a missing or blank name keeps the default "Rider". The picks stay in the order of the
// JSON; slot and rank are recorded but not sorted by.
QList<BriefingZrlPick> zrlPicks(const QJsonValue& list) {
  QList<BriefingZrlPick> out;
  for (const QJsonValue& v : list.toArray()) {
    if (!v.isObject()) continue;
    const QJsonObject p = v.toObject();
    BriefingZrlPick pick;
    pick.riderId = p.value("rider_id").toString();
    if (pick.riderId.isEmpty()) continue;
    if (const auto name = readNonBlankString(p.value("name"))) pick.name = name->trimmed();
    pick.slot = readIntLoose(p.value("slot"));
    pick.rank = readIntLoose(p.value("rank"));
    pick.role = raceRoleTryParse(p.value("race_role"));
    if (const auto text = readNonBlankString(p.value("instructions"))) pick.instructions = text->trimmed();
    out.append(pick);
  }
  return out;
}

// The race-day riders as placeholder picks: the race day knows names, not
// rider ids, so each gets an id from its place ("s4", "r1") or, without
// one, from the count of picks made so far. Magnets are told apart by id, so
// a counted id that a placed rider already holds moves on to the next free one.
QList<LineupPick> placeholderPicks(QList<RaceDayRider> riders, bool reserves) {
  std::stable_sort(riders.begin(), riders.end(), [reserves](const RaceDayRider& a, const RaceDayRider& b) {
    // Riders without a place compare as 99, which puts them behind places below that. The stable
    // sort leaves riders with equal values in the race day's order.
    return (reserves ? a.reserveRank : a.slot).value_or(99) < (reserves ? b.reserveRank : b.slot).value_or(99);
  });
  const QString prefix = reserves ? QStringLiteral("r") : QStringLiteral("s");
  QList<LineupPick> out;
  QSet<qint64> taken;
  for (const RaceDayRider& r : riders) {
    const std::optional<qint64> place = reserves ? r.reserveRank : r.slot;
    LineupRider rider;
    // With starters placed at 1 and 3 and one without a place, the last one starts from 2 + 1 = 3,
    // finds it taken and becomes "s4".
    qint64 number = place.value_or(out.size() + 1);
    while (!place && taken.contains(number)) ++number;
    taken.insert(number);
    rider.riderId = prefix + QString::number(number);
    rider.name = r.name;
    rider.raceRole = r.role;
    rider.instructions = r.note;
    rider.me = r.isMe;
    LineupPick pick;
    pick.rider = rider;
    pick.role = r.role;
    pick.instructions = r.note;
    out.append(pick);
  }
  return out;
}

// Skipping empty parts makes an empty or blank name give an empty list, which both callers test
// for before they take the first word.
QStringList words(const QString& name) {
  return name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace

BriefingZrlBoard BriefingZrlBoard::fromResponse(const QJsonValue& answer) {
  BriefingZrlBoard board;
  if (!answer.isObject()) return board;
  const QJsonObject o = answer.toObject();
  if (const auto zone = readNonBlankString(o.value("timezone"))) board.timezone = zone->trimmed();
  const QJsonObject caps = o.value("caps").toObject();
  board.lineupEdit = readStrictBool(caps.value("lineup_edit"));
  board.zrlLineup = readStrictBool(caps.value("zrl_lineup"));
  for (const QJsonValue& v : o.value("rounds").toArray()) {
    // An entry that is no object becomes an empty object here, so the "event_id" test below skips
    // it too.
    const QJsonObject r = v.toObject();
    if (!r.value("event_id").isString()) continue;
    BriefingZrlRound round;
    round.eventId = r.value("event_id").toString();
    if (const auto season = readNonBlankString(r.value("season"))) round.season = season->trimmed();
    round.world = readNonBlankString(r.value("world"));
    round.route = readNonBlankString(r.value("route"));
    // These fallbacks overwrite the struct's defaults in any case, so 5 and 2 here must be kept
    // equal to those in BriefingZrlRound.
    round.startersWanted = readIntLoose(r.value("starters_wanted")).value_or(5);
    round.reservesMax = readIntLoose(r.value("reserves_max")).value_or(2);
    const QJsonObject lineup = r.value("lineup").toObject();
    round.starters = zrlPicks(lineup.value("starters"));
    round.reserves = zrlPicks(lineup.value("reserves"));
    board.rounds.append(round);
  }
  return board;
}

// The pointer leads into `rounds`: it is valid only while this board lives and the list is not
// changed. With a repeated event id the first round wins.
const BriefingZrlRound* BriefingZrlBoard::round(const QString& eventId) const {
  for (const BriefingZrlRound& r : rounds)
    if (r.eventId == eventId) return &r;
  return nullptr;
}

BriefingData BriefingData::readOnly(const RaceDayData& day, std::optional<QDateTime> startsAt,
                                    std::optional<RouteFacts> route, qint64 laps, std::optional<QString> reason) {
  BriefingData data;
  data.day = day;
  data.kind = day.kind == RaceDayKind::zrl ? BoardKind::zrl : BoardKind::stage;
  data.editable = false;
  data.reason = std::move(reason);
  data.starters = placeholderPicks(day.starters, false);
  data.reserves = placeholderPicks(day.reserves, true);
  // Riders are taken from the picks, so both carry the same ids; the "s" and "r" prefixes keep
  // starters and reserves apart in the joint list.
  for (const LineupPick& p : data.starters) data.riders.append(p.rider);
  for (const LineupPick& p : data.reserves) data.riders.append(p.rider);
  const qint64 fewestStarters = data.kind == BoardKind::zrl ? 5 : 6;
  // The minimum only adds empty places: 3 starters of a stage still get 6 places, while 7 starters
  // get 7, so no pick is left without one.
  data.starterSlots = std::max<qint64>(data.starters.size(), fewestStarters);
  data.reserveSlots = std::max<qint64>(data.reserves.size(), 2);
  data.route = std::move(route);
  // Zero or negative laps count as one.
  data.laps = std::max<qint64>(laps, 1);
  data.startsAt = std::move(startsAt);
  return data;
}

LineupBoardModel BriefingData::model() const {
  // Each call makes its own draft, so two models made from the same data do not see each other's
  // edits.
  auto draft = std::make_shared<LineupDraft>();
  draft->starterPlaces = starterSlots;
  draft->reservePlaces = reserveSlots;
  // LineupPick holds its rider by value: copying the lists copies every pick.
  draft->starters = starters;
  draft->reserves = reserves;
  return LineupBoardModel(draft, riders);
}

QString BriefingData::nameOf(const QString& riderId) const {
  for (const LineupRider& r : riders)
    if (r.riderId == riderId) return r.name;
  return QStringLiteral("Rider");
}

QString magnetName(const QString& name) {
  const QStringList w = words(name);
  if (w.isEmpty()) return QStringLiteral("Rider");
  if (w.size() == 1) return w.first();
  // Words in the middle are left out: "Ada Mary Lovelace" also gives "Ada L.".
  return w.first() + QLatin1Char(' ') + firstGraphemes(w.last(), 1).toUpper() + QLatin1Char('.');
}

QString magnetInitials(const QString& name) {
  const QStringList w = words(name);
  if (w.isEmpty()) return QStringLiteral("?");
  QString out = firstGraphemes(w.first(), 1);
  // A one-word name has the same first and last word, so without the size test its initial would
  // be printed twice.
  if (w.size() >= 2) out += firstGraphemes(w.last(), 1);
  return out.toUpper();
}

}  // namespace qor
