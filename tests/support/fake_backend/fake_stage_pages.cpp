/*
 * Answers stage pages by joining the backend's tables in memory. The start list goes through a
 * procedure that reads the tables anew at each call, while the route history is a plain function
 * for other code to call. Both index rows by id first, and an id that finds no row yields empty
 * fields instead of an error.
 */
#include "tests/support/fake_backend/fake_stage_pages.h"

#include "tests/support/fake_backend/fake_backend.h"

#include "lib/base/clock.h"

#include <QDateTime>

#include <QHash>
#include <QJsonObject>

#include <algorithm>

namespace qor::test {

namespace {

QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

// With duplicate ids the last row wins. Looking up an unknown id with value() gives an empty
// object, which the joins below rely on.
QHash<QString, QJsonObject> byId(const QJsonArray& rows) {
  QHash<QString, QJsonObject> out;
  for (const QJsonValue& v : rows) out.insert(text(v.toObject(), "id"), v.toObject());
  return out;
}

FakeReply startlist(FakeBackend& backend, const QJsonObject& args) {
  const QString stageId = args.value(QStringLiteral("p_stage")).toString();
  const QJsonObject stage = byId(backend.table(QStringLiteral("stages"))).value(stageId);
  const QHash<QString, QJsonObject> teams = byId(backend.table(QStringLiteral("teams")));
  QHash<QString, QString> divisionOf;  // team -> its active division in the stage's season
  for (const QJsonValue& v : backend.table(QStringLiteral("team_division_enrollments"))) {
    const QJsonObject e = v.toObject();
    if (text(e, "status") == u"active" && text(e, "season_id") == text(stage, "season_id"))
      divisionOf.insert(text(e, "team_id"), text(e, "division_id"));
  }
  // The league locks the line-ups at the deadline: a line-up shows once it
  // is locked, or once its board's deadline has passed.
  QHash<QString, QDateTime> deadlineOf;
  for (const QJsonValue& v : backend.table(QStringLiteral("lineup_boards"))) {
    const QJsonObject b = v.toObject();
    // A board whose deadline is null or absent gets no entry, so time alone does not publish that
    // team's line-up.
    if (text(b, "stage_id") == stageId && b.value(QStringLiteral("deadline")).isString())
      deadlineOf.insert(text(b, "team_id"), QDateTime::fromString(text(b, "deadline"), Qt::ISODate));
  }
  const QDateTime now = qor::clock().nowDateTime();
  QJsonArray rows;
  for (const QJsonValue& l : backend.table(QStringLiteral("stage_lineups"))) {
    const QJsonObject lineup = l.toObject();
    const QString teamId = text(lineup, "team_id");
    if (text(lineup, "stage_id") != stageId) continue;
    const QDateTime deadline = deadlineOf.value(teamId);
    // The deadline itself counts as passed: at exactly 18:00:00 a board due at 18:00:00 is closed.
    // A team without an entry yields an invalid date and stays open.
    const bool closed = deadline.isValid() && !(now < deadline);
    const QString state = text(lineup, "state");
    // A locked line-up shows whatever the time, a submitted one once its board is closed, and one
    // in any other state stays hidden.
    if (state != u"locked" && !(closed && state == u"submitted")) continue;
    // Slots number the starters alone, in pick order. For a starter, a reserve and another starter
    // the slots are 1, null and 2, because the counter moves only in the starter's branch.
    qint64 slot = 0;
    for (const QJsonValue& p : lineup.value(QStringLiteral("picks")).toArray()) {
      const QJsonObject pick = p.toObject();
      const bool reserve = pick.value(QStringLiteral("reserve")).toBool();
      rows.append(QJsonObject{{"division_id", divisionOf.value(teamId)},
                              {"team_id", teamId},
                              {"team_name", teams.value(teamId).value(QStringLiteral("name"))},
                              {"rider_id", pick.value(QStringLiteral("rider_id"))},
                              {"rider_name", pick.value(QStringLiteral("name"))},
                              {"slot", reserve ? QJsonValue() : QJsonValue(++slot)},
                              {"reserve", reserve}});
    }
  }
  return FakeReply::json(rows);
}

}  // namespace

QJsonArray fakeRouteHistory(const FakeBackend& backend, const QString& stageId) {
  const QJsonArray stages = backend.table(QStringLiteral("stages"));
  const QHash<QString, QJsonObject> byStage = byId(stages);
  const QJsonValue route = byStage.value(stageId).value(QStringLiteral("route_id"));
  // Also covers an unknown stage. Without this return, a stage with no route would match the other
  // completed stages that have none.
  if (!route.isDouble()) return {};
  const QHash<QString, QJsonObject> seasons = byId(backend.table(QStringLiteral("seasons")));
  const QHash<QString, QJsonObject> divisions = byId(backend.table(QStringLiteral("divisions")));
  const QHash<QString, QJsonObject> riders = byId(backend.table(QStringLiteral("riders")));
  const QHash<QString, QJsonObject> teams = byId(backend.table(QStringLiteral("teams")));
  QList<QJsonObject> past;
  for (const QJsonValue& v : stages) {
    const QJsonObject s = v.toObject();
    if (text(s, "id") == stageId || s.value(QStringLiteral("route_id")) != route || text(s, "status") != u"completed")
      continue;
    past.append(s);
  }
  // Dates are compared as text, which gives newest first for ISO dates such as "2024-05-01". The
  // sort is not stable, so stages sharing a date have no promised order.
  std::sort(past.begin(), past.end(),
            [](const QJsonObject& a, const QJsonObject& b) { return text(a, "race_date") > text(b, "race_date"); });
  QJsonArray history;
  for (const QJsonObject& s : past) {
    QJsonArray winners;
    for (const QJsonValue& v : backend.table(QStringLiteral("stage_results"))) {
      const QJsonObject r = v.toObject();
      if (text(r, "stage_id") != text(s, "id")) continue;
      // The division place is used whenever its key exists, even if it holds null. Null converts
      // to 0, so a row with a null division place and an overall position of 1 is no winner.
      const QJsonValue place = r.contains(QStringLiteral("division_position")) ? r.value(QStringLiteral("division_position"))
                                                                               : r.value(QStringLiteral("position"));
      if (place.toInt() != 1) continue;
      const QJsonObject rider = riders.value(text(r, "rider_id"));
      QJsonObject w{{"division_name", divisions.value(text(r, "division_id")).value(QStringLiteral("name"))},
                    {"rider_id", r.value(QStringLiteral("rider_id"))},
                    {"rider_name", rider.value(QStringLiteral("display_name"))},
                    {"team_name", teams.value(text(r, "team_id")).value(QStringLiteral("name"))}};
      // Seconds become whole milliseconds, so 3600.5 gives 3600500. A result without a numeric
      // time leaves the key out.
      if (r.value(QStringLiteral("time_seconds")).isDouble())
        w.insert(QStringLiteral("finish_time_ms"), qint64(r.value(QStringLiteral("time_seconds")).toDouble() * 1000));
      winners.append(w);
    }
    // A past stage with no matching result is still listed, with an empty winners list.
    history.append(QJsonObject{{"stage_id", text(s, "id")},
                               {"stage_number", s.value(QStringLiteral("stage_number"))},
                               {"season_name", seasons.value(text(s, "season_id")).value(QStringLiteral("name"))},
                               {"race_date", s.value(QStringLiteral("race_date"))},
                               {"winners", winners}});
  }
  return history;
}

void installFakeStagePages(FakeBackend& backend) {
  // A procedure registered earlier under this name is kept.
  if (!backend.rpc().has(QStringLiteral("fn_stage_startlist")))
    backend.onRpc(QStringLiteral("fn_stage_startlist"),
                  [&backend](const QJsonObject& a, const FakeRequest&) { return startlist(backend, a); });
}

}  // namespace qor::test
