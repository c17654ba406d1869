/*
 * Builds one rider's CV and trims it to what the caller may see. riderCv() takes the stored
 * document, or else has bareDocument() make one from the rider's row and leagueResultsOf() add his
 * league results, then fills in the trophies. After that it works out how the caller stands to the
 * rider (himself, team staff, league admin) and removes the parts closed to that caller. The
 * trimming works on a copy, so the tables stay as the test stored them.
 */
#include "tests/support/fake_backend/fake_rider_cv.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_honours.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromLatin1(text);
}

// A missing key, null or a number reads as an empty string, so the comparisons built on this treat
// them alike.
QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

// The first match wins. An empty value matches a row whose key is missing, so callers with an id
// that may be empty have to mind that.
std::optional<QJsonObject> rowWhere(const FakeBackend& backend, const char* table, const char* key, const QString& value) {
  for (const QJsonValue& v : backend.table(s(table)))
    if (text(v.toObject(), key) == value) return v.toObject();
  return std::nullopt;
}

// The first active roster row decides when a rider has several; empty means he is on no team.
QString teamOf(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(s("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == riderId && text(r, "status") == u"active") return text(r, "team_id");
  }
  return {};
}

bool isLeagueAdmin(const FakeBackend& backend, const QString& userId) {
  for (const QJsonValue& v : backend.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league" &&
        (text(r, "role") == u"admin" || text(r, "role") == u"executive_staff"))
      return true;
  }
  return false;
}

bool isTeamStaff(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  // Both ids must be present: a team without an owner reads "owner_id" as empty, which would equal
  // the empty id of a caller who is not signed in.
  if (teamId.isEmpty() || userId.isEmpty()) return false;
  if (const std::optional<QJsonObject> team = rowWhere(backend, "teams", "id", teamId))
    if (text(*team, "owner_id") == userId) return true;
  for (const QJsonValue& v : backend.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"team" && text(r, "scope_id") == teamId) return true;
  }
  return false;
}

// A rider's league seasons and totals as his league races hold them (the
// stage's race places him, his stage result gives the points), so a CV
// without a stored document tells the results the stage pages show.
void leagueResultsOf(const FakeBackend& backend, const QString& riderId, QJsonObject& cv) {
  // Indexed by id once, so the joins below are hash lookups instead of a table scan for each
  // result.
  QHash<QString, QJsonObject> stages, seasons, races, teams;
  for (const QJsonValue& v : backend.table(s("stages"))) stages.insert(text(v.toObject(), "id"), v.toObject());
  for (const QJsonValue& v : backend.table(s("seasons"))) seasons.insert(text(v.toObject(), "id"), v.toObject());
  for (const QJsonValue& v : backend.table(s("races"))) races.insert(text(v.toObject(), "id"), v.toObject());
  for (const QJsonValue& v : backend.table(s("teams"))) teams.insert(text(v.toObject(), "id"), v.toObject());
  QHash<QString, int> points;
  for (const QJsonValue& v : backend.table(s("stage_results"))) {
    const QJsonObject r = v.toObject();
    // Points are kept by stage; if a stage has several results for the rider, the last one stored
    // counts.
    if (text(r, "rider_id") == riderId) points.insert(text(r, "stage_id"), r.value(u"points").toInt());
  }
  QHash<QString, QJsonArray> bySeason;
  QStringList order;
  int stagesRaced = 0, wins = 0, podiums = 0;
  for (const QJsonValue& v : backend.table(s("race_results"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") != riderId) continue;
    // An unknown race gives an empty object and so an empty stage id; such a result cannot be
    // placed in a season and is skipped.
    const QString stageId = text(races.value(text(r, "race_id")), "stage_id");
    if (stageId.isEmpty() || !stages.contains(stageId)) continue;
    const QJsonObject stage = stages.value(stageId);
    const QJsonValue place = r.value(u"finish_position");
    // A place that is null or no whole number reads as 0: the stage counts as raced, but neither
    // as a win nor as a podium.
    const int at = place.toInt();
    ++stagesRaced;
    wins += at == 1;
    podiums += at >= 1 && at <= 3;
    const QString season = text(stage, "season_id");
    // The hash has no dependable order of its own, so the seasons are also listed here, once each,
    // for sorting.
    if (!bySeason.contains(season)) order << season;
    bySeason[season].append(QJsonObject{{s("stage_id"), stageId},
                                        {s("stage_number"), stage.value(u"stage_number")},
                                        {s("name"), stage.value(u"name")},
                                        {s("race_date"), stage.value(u"race_date")},
                                        {s("division_position"), place},
                                        {s("finish_position"), place},
                                        {s("points"), points.value(stageId)},
                                        {s("team_tag"), teams.value(text(r, "team_id")).value(u"tag")}});
  }
  // With nothing raced the CV gets neither "league" nor "totals", rather than empty ones.
  if (stagesRaced == 0) return;
  // Newest season first.
  std::sort(order.begin(), order.end(), [&](const QString& a, const QString& b) {
    return text(seasons.value(a), "start_date") > text(seasons.value(b), "start_date");
  });
  QJsonArray league;
  for (const QString& season : order) {
    const QJsonArray results = bySeason.value(season);
    // The average leaves out results without a place. Places 1, 2, 2 and none give places = 5 and
    // placed = 3, so 10 * 5 / 3 = 16.7 rounds to 17 and the average is 1.7, with 1 win and 3
    // podiums over 4 stages. With no place at all the average is null, not 0.
    int sum = 0, won = 0, podium = 0, placed = 0, places = 0;
    for (const QJsonValue& res : results) {
      const int at = res.toObject().value(u"division_position").toInt();
      sum += res.toObject().value(u"points").toInt();
      won += at == 1;
      podium += at >= 1 && at <= 3;
      if (at > 0) {
        places += at;
        ++placed;
      }
    }
    league.append(QJsonObject{
        {s("season_id"), season},
        {s("name"), seasons.value(season).value(u"name")},
        {s("stages_raced"), results.size()},
        {s("avg_division_position"), placed > 0 ? QJsonValue(std::round(10.0 * places / placed) / 10.0) : QJsonValue()},
        {s("points"), sum},
        {s("wins"), won},
        {s("podiums"), podium},
        {s("results"), results}});
  }
  cv.insert(s("league"), league);
  cv.insert(s("totals"), QJsonObject{{s("stages"), stagesRaced}, {s("wins"), wins}, {s("podiums"), podiums}});
}

// The profile of a rider who has no document yet.
QJsonObject bareDocument(const FakeBackend& backend, const QJsonObject& rider) {
  QJsonObject profile{{s("display_name"), rider.value(u"display_name")},
                      {s("avatar_url"), rider.value(u"avatar_url")},
                      {s("location"), rider.value(u"location")},
                      {s("specialty"), rider.value(u"specialty")}};
  const QString teamId = teamOf(backend, text(rider, "id"));
  if (const std::optional<QJsonObject> team = rowWhere(backend, "teams", "id", teamId))
    profile.insert(s("team"), QJsonObject{{s("id"), teamId}, {s("name"), team->value(u"name")}, {s("tag"), team->value(u"tag")}});
  QJsonObject cv{{s("profile"), profile}};
  leagueResultsOf(backend, text(rider, "id"), cv);
  return cv;
}

FakeReply riderCv(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(s("fn_rider_cv"), args, {s("p_rider")})) return *wrong;
  if (request.userId.isEmpty()) return FakeReply::restError(403, s("42501"), s("not signed in"));
  const QJsonValue asked = args.value(u"p_rider");
  // Only the JSON type is checked: a string of another form goes on and, matching no row, is
  // answered with null.
  if (!asked.isString()) return FakeReply::restError(400, s("22P02"), s("invalid input syntax for type uuid"));
  const QString riderId = asked.toString();
  QJsonObject cv;
  bool sharesTraining = false;
  // A stored document takes precedence over the rider's own row. Without one "shares_training"
  // stays false, so the staff get no training.
  if (const std::optional<QJsonObject> stored = rowWhere(backend, "rider_cv_documents", "rider_id", riderId)) {
    cv = stored->value(u"cv").toObject();
    sharesTraining = stored->value(u"shares_training").toBool();
  } else if (const std::optional<QJsonObject> rider = rowWhere(backend, "riders", "id", riderId)) {
    cv = bareDocument(backend, *rider);
  } else {
    return FakeReply::json(QJsonValue::Null);
  }
  // The trophies are the honours' rows, as "fn_rider_trophies" answers them,
  // unless a test stored a CV with its own.
  if (!cv.contains(u"trophies")) cv.insert(s("trophies"), fakeRiderTrophies(backend, riderId));
  // A rider who is also staff of his own team is marked as himself alone; the admin flag is
  // independent of both.
  const bool self = request.userId == riderId;
  const bool staff = !self && isTeamStaff(backend, request.userId, teamOf(backend, riderId));
  const bool admin = isLeagueAdmin(backend, request.userId);
  // Inserted after the document is loaded, so these two replace whatever a stored CV holds under
  // the same keys.
  cv.insert(s("rider_id"), riderId);
  cv.insert(s("viewer"), QJsonObject{{s("self"), self}, {s("staff"), staff}, {s("admin"), admin}});
  const bool close = self || staff;
  if (!close) {
    cv.remove(s("zrl"));
    cv.remove(s("rating"));
    // The nested object is a copy and has to be put back after the removal. The check keeps a
    // missing or null "zwift" as it is instead of turning it into an empty object.
    if (cv.value(u"zwift").isObject()) {
      QJsonObject zwift = cv.value(u"zwift").toObject();
      zwift.remove(s("ftp_w"));
      zwift.remove(s("weight_kg"));
      cv.insert(s("zwift"), zwift);
    }
  }
  // Being a league admin does not open the training, nor the parts removed above; it counts for
  // the contracts alone.
  if (!self && !(staff && sharesTraining)) cv.remove(s("training"));
  if (!self && !admin) {
    // For everyone else the list is rebuilt from the active contracts without their salary. It is
    // written even when the document had none, so these callers get an empty list where the rider
    // would find no key.
    QJsonArray kept;
    for (const QJsonValue& v : cv.value(u"contracts").toArray()) {
      QJsonObject c = v.toObject();
      if (text(c, "status") != u"active") continue;
      c.remove(s("salary"));
      kept.append(c);
    }
    cv.insert(s("contracts"), kept);
  }
  return FakeReply::json(cv);
}

}  // namespace

void installFakeRiderCv(FakeBackend& backend) {
  // A handler registered earlier wins, which lets a test program its own answer before this runs.
  if (backend.rpc().handler(s("fn_rider_cv"))) return;
  backend.onRpc(s("fn_rider_cv"), [&backend](const QJsonObject& args, const FakeRequest& request) {
    return riderCv(backend, args, request);
  });
}

}  // namespace qor::test
