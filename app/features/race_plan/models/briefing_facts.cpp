/*
 * Turns the backend's JSON about one stage into BriefingFacts and builds the links and titles
 * shown from it. Only the stage id is required; other gaps become an empty optional, a zero or a
 * placeholder name, so a partial answer still gives a usable result. List entries pass through
 * objects(), which drops those without their required id, and the code after it relies on that
 * when it dereferences the id. The team part is read last by readTeam(), which shares its line-up
 * reader with the coach view.
 */
#include "app/features/race_plan/models/briefing_facts.h"

#include "app/core/stages/zwift_event_link.h"
#include "app/core/utils/json_readers.h"
#include "app/features/race_plan/models/coach_view.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace qor {

namespace {

// The results site the division links go to.
constexpr const char* kZwiftPowerHost = "zwiftpower.com";

std::optional<QString> text(const QJsonObject& o, const char* key) {
  return readNonBlankString(o.value(QLatin1String(key)));
}
std::optional<qint64> integer(const QJsonObject& o, const char* key) {
  return readIntLoose(o.value(QLatin1String(key)));
}

// The objects of a list whose required key holds a non-blank text (every
// object without a required key), in order.
QList<QJsonObject> objects(const QJsonValue& list, const char* required) {
  // A missing or wrongly typed list converts to an empty array, so callers get an empty list and
  // need no check of their own.
  QList<QJsonObject> out;
  for (const QJsonValue& value : list.toArray()) {
    if (!value.isObject()) continue;
    if (required && !text(value.toObject(), required)) continue;
    out.append(value.toObject());
  }
  return out;
}

// The caller must have checked that "team_id" holds a non-blank text, because the first read
// dereferences it unchecked; fromJson() does so.
TeamFacts readTeam(const QJsonObject& o) {
  TeamFacts t;
  t.teamId = *text(o, "team_id");
  t.teamName = text(o, "name").value_or(QStringLiteral("Your team"));
  t.divisionName = text(o, "division_name");
  const QJsonObject standing = o.value("standing").toObject();
  // The position decides whether there is a standing at all. With position 3 and points 40 alone,
  // teams becomes 0 while the gaps and the stage number stay empty, so an unknown gap is not shown
  // as a gap of 0.
  if (const std::optional<qint64> position = integer(standing, "position")) {
    t.standing = TeamStanding{*position,
                              integer(standing, "teams").value_or(0),
                              integer(standing, "points").value_or(0),
                              integer(standing, "gap_to_leader"),
                              integer(standing, "gap_to_above"),
                              integer(standing, "after_stage_number")};
  }
  if (o.value("objective").isObject()) {
    t.objective = text(o.value("objective").toObject(), "objective");
    t.target = text(o.value("objective").toObject(), "target");
  }
  t.lineup = readLineupSummary(o.value("lineup"));
  for (const QJsonObject& r : objects(o.value("riders"), "rider_id")) {
    FactRider rider;
    rider.riderId = *text(r, "rider_id");
    rider.name = text(r, "name").value_or(QStringLiteral("Rider"));
    rider.slot = integer(r, "slot");
    rider.reserve = readStrictBool(r.value("reserve"));
    rider.me = readStrictBool(r.value("me"));
    rider.raceRole = raceRoleTryParse(r.value("race_role"));
    rider.availability = stageAvailabilityFromWire(r.value("availability").toString());
    t.riders.append(rider);
  }
  return t;
}

}  // namespace

std::optional<QUrl> FactsDivision::zwiftEventUri() const {
  if (!zwiftEventUrl) return std::nullopt;
  // The qor:: prefix is needed: inside this method the bare name finds the member itself, not the
  // free function.
  return qor::zwiftEventUri(QJsonValue(*zwiftEventUrl));
}

// Accepts an id only if it is digits from end to end after trimming: " 123 " gives the query
// "zid=123", while "12a" or a blank id gives no link. This also keeps characters such as "&" from
// adding parameters to the query, which is joined as plain text.
std::optional<QUrl> FactsDivision::zwiftPowerUri() const {
  if (!zpEventId) return std::nullopt;
  const QString id = zpEventId->trimmed();
  static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
  if (!digits.match(id).hasMatch()) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(QString::fromLatin1(kZwiftPowerHost));
  url.setPath(QStringLiteral("/events.php"));
  url.setQuery(QStringLiteral("zid=") + id);
  return url;
}

// Unlisted jerseys get a capital first letter, so "white" gives "White"; an empty name stays
// empty.
QString JerseyLeader::title() const {
  if (jersey == u"yellow") return QStringLiteral("Yellow");
  if (jersey == u"green") return QStringLiteral("Green");
  if (jersey == u"red") return QStringLiteral("Red (KOM)");
  return jersey.left(1).toUpper() + jersey.mid(1);
}

std::optional<BriefingFacts> BriefingFacts::fromJson(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  const QJsonObject stage = o.value("stage").toObject();
  // toObject() on another type gives an empty object, so the reads above are harmless before this
  // test.
  if (!value.isObject() || !o.value("stage").isObject() || !text(stage, "stage_id")) return std::nullopt;
  BriefingFacts f;
  f.leagueTime = text(o, "league_time");
  f.timezone = text(o, "timezone").value_or(QStringLiteral("Europe/Copenhagen"));
  // Distance and climb come from the same source. Once a route object exists the stage's figures
  // are not consulted, even if the route lacks one of them.
  if (o.value("route").isObject()) {
    const QJsonObject route = o.value("route").toObject();
    f.distanceKm = readDouble(route.value("total_km"));
    f.elevationM = integer(route, "elevation_m");
  } else {
    f.distanceKm = readDouble(stage.value("distance_km"));
    f.elevationM = integer(stage, "elevation_m");
  }
  // The braces fill the struct by position, and most of its fields are texts, so a changed field
  // order in the header would still compile but mix up the values here.
  for (const QJsonObject& d : objects(o.value("divisions"), "division_id"))
    f.divisions.append({*text(d, "division_id"), text(d, "name").value_or(QStringLiteral("Division")),
                        text(d, "zp_category"), text(d, "zp_event_id"), text(d, "zwift_event_url")});
  for (const QJsonObject& j : objects(o.value("jerseys"), "division_id")) {
    DivisionJerseys jerseys{*text(j, "division_id"), text(j, "division_name").value_or(QStringLiteral("Division")),
                            integer(j, "after_stage_number"), {}};
    for (const QJsonObject& l : objects(j.value("leaders"), "jersey"))
      jerseys.leaders.append({*text(l, "jersey"), text(l, "rider_id"),
                              text(l, "rider_name").value_or(QStringLiteral("Rider")), text(l, "team_name")});
    // A division without readable leaders is still added, with an empty list.
    f.jerseys.append(jerseys);
  }
  for (const QJsonObject& h : objects(o.value("history"), "stage_id")) {
    RouteHistoryStage past{*text(h, "stage_id"), integer(h, "stage_number").value_or(0),
                           text(h, "season_name").value_or(QStringLiteral("Season")),
                           h.value("race_date").isString() ? readDateTime(h.value("race_date")) : std::nullopt,
                           {}};
    // Winners have no required key: one without a rider id is kept, with "Rider" standing in for a
    // missing name.
    for (const QJsonObject& w : objects(h.value("winners"), nullptr))
      past.winners.append({text(w, "division_name").value_or(QStringLiteral("Division")), text(w, "rider_id"),
                           text(w, "rider_name").value_or(QStringLiteral("Rider")), text(w, "team_name"),
                           integer(w, "finish_time_ms")});
    f.history.append(past);
  }
  f.onHold = readStrictBool(o.value("on_hold"));
  // Guards the precondition of readTeam(); without a usable id the briefing simply has no team
  // part.
  if (o.value("team").isObject() && text(o.value("team").toObject(), "team_id"))
    f.team = readTeam(o.value("team").toObject());
  return f;
}

}  // namespace qor
