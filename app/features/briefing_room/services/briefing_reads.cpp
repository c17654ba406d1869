/*
 * Turns the briefing's backend calls into typed values. Apart from the route lookup, a read builds
 * its JSON arguments, awaits one remote function on the shared client and parses the answer.
 * Nothing here catches an error, so a failed call reaches whoever awaits the coroutine. The route
 * lookup makes two table queries in a fixed order: the world's name is resolved to a slug first,
 * then that slug limits the routes to search. Both steps compare names through the same
 * normalisation and accept a match only when it is unique.
 */
#include "app/features/briefing_room/services/briefing_reads.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "lib/backend/backend_client.h"

#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace qor {

namespace {

const QString kRouteColumns = QStringLiteral(
    "id, slug, world, name, distance_km, elevation_m, lead_in_km, lead_in_m, lap, finish_type, zi_url, woz_url, "
    "profile, profile_source, profile_meta, zwift_route_segments(ord, segment_slug, from_km, to_km, "
    "zwift_segments(slug, name, type, climb_type, elevation_m, avg_incline))");

// A name cell as text: a missing one is empty, another JSON value its text.
QString cellText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isUndefined() || v.isNull()) return {};
  if (v.isDouble()) return QString::number(v.toDouble());
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  // Arrays and objects are what is left here; as compact JSON they still give the name matching a
  // text to work on.
  return QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
}

}  // namespace

// The position decides whether there is a result at all: points without a position give none.
std::optional<BriefingZrlResult> BriefingZrlResult::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject o = answer.toObject();
  const auto position = readIntLoose(o.value("team_position"));
  if (!position) return std::nullopt;
  return BriefingZrlResult{*position, readDouble(o.value("team_points"))};
}

// The id is taken by value, as in the other reads: a coroutine keeps a reference parameter as a
// reference, and a caller's temporary could be gone when the call resumes.
QCoro::Task<BriefingZrlBoard> BriefingReads::zrlBoard(QString eventId) {
  const QJsonObject args{{QStringLiteral("p_event"), eventId}, {QStringLiteral("p_limit"), 1}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_zrl_board"), args);
  co_return BriefingZrlBoard::fromResponse(answer);
}

QCoro::Task<std::optional<LineupBoardContext>> BriefingReads::zrlLineupContext(QString eventId) {
  const QJsonObject args{{QStringLiteral("p_kind"), QStringLiteral("zrl")}, {QStringLiteral("p_target"), eventId}};
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_lineup_board_context"), args);
  co_return LineupBoardContext::fromJson(answer);
}

// The answer is dropped, so finishing without an exception is the only sign that the line-up was
// accepted.
QCoro::Task<> BriefingReads::setZrlLineup(QString eventId, QJsonArray entries) {
  const QJsonObject args{{QStringLiteral("p_event"), eventId}, {QStringLiteral("p_riders"), entries}};
  co_await SupabaseService::client().rpc(QStringLiteral("fn_set_zrl_lineup_v2"), args);
}

QCoro::Task<QList<BriefingSeasonRace>> BriefingReads::zrlSeasonRaces(QString teamId, std::optional<QString> label) {
  // A missing label is sent as an explicit JSON null, so the argument object has both keys either
  // way.
  const QJsonObject args{{QStringLiteral("p_team"), teamId},
                         {QStringLiteral("p_label"), label ? QJsonValue(*label) : QJsonValue()}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_zrl_season_board"), args);
  QList<BriefingSeasonRace> races;
  // Qt's conversions give an empty object or array for any other type, so an answer without a
  // "races" array ends as an empty list, not as an error.
  for (const QJsonValue& v : answer.toObject().value("races").toArray()) {
    const QJsonObject o = v.toObject();
    // The event id is the one field a race cannot do without, since its result is asked for by
    // that id; the fields below have a fallback or may stay empty.
    if (!o.value("event_id").isString()) continue;
    BriefingSeasonRace race;
    race.eventId = o.value("event_id").toString();
    // A blank title leaves the struct's default "ZRL round" in place.
    if (const auto title = readNonBlankString(o.value("title"))) race.title = title->trimmed();
    race.startsAt = readDateTime(o.value("starts_at"));
    race.round = readIntLoose(o.value("round")).value_or(1);
    race.raceNumber = readIntLoose(o.value("race_number"));
    if (const auto route = readNonBlankString(o.value("route"))) race.route = route->trimmed();
    races.append(race);
  }
  co_return races;
}

QCoro::Task<std::optional<BriefingZrlResult>> BriefingReads::zrlResult(QString eventId) {
  const QJsonObject args{{QStringLiteral("p_event"), eventId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_zrl_result"), args);
  co_return BriefingZrlResult::fromJson(answer);
}

QCoro::Task<std::optional<RacePlan>> BriefingReads::defaultTactics(QString teamId) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_team_tactics"), args);
  if (!answer.isObject()) co_return std::nullopt;
  // The tactics record holds the standing plan under "defaults".
  std::optional<RacePlan> plan = RacePlan::fromJson(answer.toObject().value(QStringLiteral("defaults")));
  // A plan that parses but holds nothing counts as no plan, so a caller that gets a value need not
  // test it for emptiness.
  if (!plan || plan->isEmpty()) co_return std::nullopt;
  co_return plan;
}

// The map tells two gaps apart: a rider the answer does not mention has no key, while one it lists
// without an object has a key with an empty value.
QCoro::Task<QHash<QString, std::optional<BriefingZwiftData>>> BriefingReads::riderZwiftMany(QStringList riderIds) {
  QHash<QString, std::optional<BriefingZwiftData>> out;
  if (riderIds.isEmpty()) co_return out;
  const QJsonObject args{{QStringLiteral("p_riders"), QJsonArray::fromStringList(riderIds)}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_zwift_many"), args);
  if (!answer.isObject()) co_return out;
  const QJsonObject map = answer.toObject();
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (!it.value().isObject()) {
      out.insert(it.key(), std::nullopt);
      continue;
    }
    const QJsonObject o = it.value().toObject();
    BriefingZwiftData data;
    if (const auto category = readNonBlankString(o.value("zp_category"))) data.zpCategory = category->trimmed();
    data.velo = readDouble(o.value("velo"));
    out.insert(it.key(), data);
  }
  co_return out;
}

QCoro::Task<std::optional<RouteFacts>> BriefingReads::matchZrlRoute(std::optional<QString> world,
                                                                    std::optional<QString> route) {
  // Without both names no query is sent, so callers may pass on whatever the round holds.
  if (!world || !route) co_return std::nullopt;
  const auto worldRows = co_await SupabaseService::client()
                             .from(QStringLiteral("zwift_worlds"))
                             .select(QStringLiteral("slug, name"))
                             .execute();
  // Keyed by slug, so rows that repeat a slug collapse into one entry and cannot make a world look
  // ambiguous.
  QMap<QString, QString> worlds;
  for (const QJsonValue& v : worldRows.rows()) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    if (!row.value("slug").isString()) continue;
    worlds.insert(row.value("slug").toString(), cellText(row.value("name")));
  }
  const std::optional<QString> slug = matchWorldSlug(*world, worlds);
  if (!slug) co_return std::nullopt;
  // The filter on the world keeps routes of the same name in other worlds from spoiling the unique
  // match.
  const auto routeRows = co_await SupabaseService::client()
                             .from(QStringLiteral("zwift_routes"))
                             .select(kRouteColumns)
                             .eq(QStringLiteral("world"), *slug)
                             .execute();
  QList<QJsonObject> rows;
  for (const QJsonValue& v : routeRows.rows())
    if (v.isObject()) rows.append(v.toObject());
  const std::optional<QJsonObject> row = matchRouteRow(*route, rows);
  if (!row) co_return std::nullopt;
  co_return RouteFacts::fromRow(*row);
}

// Lower-casing comes first because the ranges below know only a-z. Spaces, punctuation and
// accented letters drop out: "Route 66" becomes "route66" and "Côte 2" becomes "cte2".
QString normaliseRouteName(const QString& text) {
  QString out;
  for (const QChar c : text.toLower())
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) out.append(c);
  return out;
}

std::optional<QString> matchWorldSlug(const QString& world, const QMap<QString, QString>& worlds) {
  if (world.trimmed().isEmpty()) return std::nullopt;
  const QString wanted = normaliseRouteName(world);
  QStringList found;
  // One test covers slug and name, so a world that matches on both is added once: "Makuri Islands"
  // finds the slug "makuri-islands" a single time.
  for (auto it = worlds.begin(); it != worlds.end(); ++it)
    if (normaliseRouteName(it.key()) == wanted || normaliseRouteName(it.value()) == wanted) found.append(it.key());
  // Two candidates are treated like none, as choosing one could show a wrong route.
  if (found.size() != 1) return std::nullopt;
  return found.first();
}

std::optional<QJsonObject> matchRouteRow(const QString& route, const QList<QJsonObject>& rows) {
  if (route.trimmed().isEmpty()) return std::nullopt;
  const QString wanted = normaliseRouteName(route);
  QList<QJsonObject> found;
  // The cells go through `cellText`, so a number or a missing name can be compared without a type
  // check.
  for (const QJsonObject& row : rows)
    if (normaliseRouteName(cellText(row.value("name"))) == wanted ||
        normaliseRouteName(cellText(row.value("slug"))) == wanted)
      found.append(row);
  // Rows named "Hill Loop" and "hill-loop" normalise alike, so together they give no match.
  if (found.size() != 1) return std::nullopt;
  return found.first();
}

}  // namespace qor
