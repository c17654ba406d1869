#include "tests/support/fake_backend/fake_ds_live.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qor::test {

namespace {

const QString kTopicPrefix = QStringLiteral("ds-live:");
const QString kRaces = QStringLiteral("ds_live_races");
const QString kShares = QStringLiteral("live_shares");
const QString kSummaries = QStringLiteral("live_summaries");
const QString kShareVersion = QStringLiteral("2026-10-16");
// A race's frames go out from its start until its calls close, four hours on.
constexpr double kRaceRunsForSecs = 4 * 3600;
// How long the relay sends after the last rider has crossed the line.
constexpr double kRelayAfterFinishSecs = 60;

QString str(const QJsonObject& o, const char* key) {
  return o.value(QLatin1String(key)).toString();
}

FakeReply signedOut() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

// One team's view of one stage, as one caller meets it.
struct Race {
  QString stageId, teamId, topic;
  QSet<QString> staff, roster;
  QJsonArray picks;
  QString me;

  bool isStaff() const { return staff.contains(me); }
  bool member() const { return isStaff() || roster.contains(me); }
  std::optional<QJsonObject> pickOf(const QString& rider) const {
    for (const QJsonValue& p : picks)
      if (str(p.toObject(), "rider_id") == rider) return p.toObject();
    return std::nullopt;
  }
};

bool stageExists(const FakeBackend& backend, const QString& stageId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("stages")))
    if (str(v.toObject(), "id") == stageId) return true;
  return false;
}

std::optional<Race> raceFor(const FakeBackend& backend, const QString& stageId, const QString& user,
                            const QString& onlyTeam = {}) {
  if (user.isEmpty() || !stageExists(backend, stageId)) return std::nullopt;
  for (const QJsonValue& b : backend.table(QStringLiteral("lineup_boards"))) {
    const QJsonObject board = b.toObject();
    if (str(board, "stage_id") != stageId) continue;
    if (!onlyTeam.isEmpty() && str(board, "team_id") != onlyTeam) continue;
    Race race;
    race.stageId = stageId;
    race.teamId = str(board, "team_id");
    race.me = user;
    for (const char* list : {"editors", "submitters"})
      for (const QJsonValue& id : board.value(QLatin1String(list)).toArray()) race.staff.insert(id.toString());
    for (const QJsonValue& r : board.value("riders").toArray()) race.roster.insert(str(r.toObject(), "rider_id"));
    if (!race.member()) continue;
    race.topic = kTopicPrefix + QStringLiteral("stage:") + stageId + QLatin1Char(':') + race.teamId;
    for (const QJsonValue& l : backend.table(QStringLiteral("stage_lineups"))) {
      const QJsonObject lineup = l.toObject();
      if (str(lineup, "stage_id") == stageId && str(lineup, "team_id") == race.teamId)
        race.picks = lineup.value("picks").toArray();
    }
    return race;
  }
  return std::nullopt;
}

std::optional<QJsonObject> rowOf(const FakeBackend& backend, const QString& table, const char* key,
                                 const QString& value) {
  for (const QJsonValue& v : backend.table(table))
    if (str(v.toObject(), key) == value) return v.toObject();
  return std::nullopt;
}

bool sharesLive(const FakeBackend& backend, const QString& rider) {
  const std::optional<QJsonObject> row = rowOf(backend, kShares, "rider_id", rider);
  return row && row->value("share_live").toBool();
}

QJsonObject contextOf(const FakeBackend& backend, const Race& race) {
  const QJsonObject setup = rowOf(backend, kRaces, "stage_id", race.stageId).value_or(QJsonObject());
  const QJsonObject hrMax = setup.value("hr_max").toObject();
  QJsonObject avatars;
  for (const QJsonValue& r : backend.table(QStringLiteral("riders")))
    if (r.toObject().value("avatar_url").isString())
      avatars.insert(str(r.toObject(), "id"), r.toObject().value("avatar_url"));

  QJsonArray riders;
  int slot = 0;
  for (const QJsonValue& v : race.picks) {
    const QJsonObject p = v.toObject();
    const QString id = str(p, "rider_id");
    QJsonObject rider{{"rk", id}, {"rider_id", id}, {"name", str(p, "name")}, {"shares_live", sharesLive(backend, id)}};
    if (!p.value("reserve").toBool()) rider.insert("slot", ++slot);
    if (p.value("race_role").isString()) rider.insert("role", p.value("race_role"));
    if (hrMax.value(id).isDouble()) rider.insert("hr_max", hrMax.value(id));
    if (avatars.contains(id)) rider.insert("avatar", avatars.value(id));
    riders.append(rider);
  }
  QJsonObject out{{"topic", race.topic},
                  {"watch", race.isStaff()},
                  {"frame_ms", setup.value("frame_ms").isDouble() ? setup.value("frame_ms") : QJsonValue(2000)},
                  {"riders", riders}};
  if (!race.isStaff()) {
    if (race.pickOf(race.me)) {
      out.insert("me", QJsonObject{{"rk", race.me}, {"topic", QString(race.topic + QLatin1Char(':') + race.me)}});
      out.insert("reason", QStringLiteral("Only the team's staff follow the whole team. You see your own race."));
    } else {
      out.insert("reason", QStringLiteral("You are not in this race's line-up."));
    }
  }
  return out;
}

FakeReply context(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return signedOut();
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_ds_live_context"), args, {"p_kind", "p_race"}))
    return *wrong;
  const std::optional<Race> race =
      str(args, "p_kind") == u"stage" ? raceFor(backend, str(args, "p_race"), request.userId) : std::nullopt;
  if (!race) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no live race for this user"));
  return FakeReply::json(contextOf(backend, *race));
}

FakeReply myShare(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return signedOut();
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_my_live_share"), args, {})) return *wrong;
  const std::optional<QJsonObject> row = rowOf(backend, kShares, "rider_id", request.userId);
  QJsonObject out{{"share_live", row && row->value("share_live").toBool()}};
  if (row) {
    out.insert("version", row->value("version"));
    out.insert("updated_at", row->value("updated_at"));
  }
  return FakeReply::json(out);
}

FakeReply setShare(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return signedOut();
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_set_live_share"), args, {"p_share", "p_version"}))
    return *wrong;
  if (!args.value("p_share").isBool())
    return FakeReply::restError(400, QStringLiteral("22P02"), QStringLiteral("invalid input syntax for type boolean"));
  if (args.value("p_version").toString() != kShareVersion)
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("unknown live sharing terms version"));
  const bool share = args.value("p_share").toBool();
  const QString at = clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
  QJsonArray rows = backend.table(kShares);
  bool found = false;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows.at(i).toObject();
    if (str(row, "rider_id") != request.userId) continue;
    row.insert("share_live", share);
    row.insert("version", kShareVersion);
    row.insert("updated_at", at);
    rows.replace(i, row);
    found = true;
  }
  if (!found)
    rows.append(QJsonObject{
        {"rider_id", request.userId}, {"share_live", share}, {"version", kShareVersion}, {"updated_at", at}});
  backend.setTable(kShares, rows);
  return FakeReply::json(QJsonObject{{"share_live", share}, {"version", kShareVersion}, {"updated_at", at}});
}

QJsonObject summaryRow(QJsonObject row) {
  row.remove("team_id");
  row.remove("rider_id");
  return row;
}

// The caller's team and whether he is its staff, from the team's line-up boards.
std::optional<std::pair<QString, bool>> teamOf(const FakeBackend& backend, const QString& user) {
  std::optional<std::pair<QString, bool>> out;
  for (const QJsonValue& b : backend.table(QStringLiteral("lineup_boards"))) {
    const QJsonObject board = b.toObject();
    bool staff = false, member = false;
    for (const char* list : {"editors", "submitters"})
      for (const QJsonValue& id : board.value(QLatin1String(list)).toArray()) staff = staff || id.toString() == user;
    for (const QJsonValue& r : board.value("riders").toArray())
      member = member || str(r.toObject(), "rider_id") == user;
    if (staff) return std::make_pair(str(board, "team_id"), true);
    if (member) out = std::make_pair(str(board, "team_id"), false);
  }
  return out;
}

FakeReply teamSummaries(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return signedOut();
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_team_live_summaries"), args, {"p_kind", "p_race"}))
    return *wrong;
  const std::optional<std::pair<QString, bool>> team = teamOf(backend, request.userId);
  if (!team || str(args, "p_kind") != u"stage" || !stageExists(backend, str(args, "p_race")))
    return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no live race for this user"));
  if (!team->second)
    return FakeReply::restError(403, QStringLiteral("42501"),
                                QStringLiteral("only the team's staff read its summaries"));
  QJsonArray out;
  for (const QJsonValue& v : backend.table(kSummaries)) {
    const QJsonObject row = v.toObject();
    if (str(row, "race_kind") == u"stage" && str(row, "race_id") == str(args, "p_race") &&
        str(row, "team_id") == team->first)
      out.append(summaryRow(row));
  }
  return FakeReply::json(out);
}

FakeReply mySummaries(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return signedOut();
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_my_live_summaries"), args, {})) return *wrong;
  QJsonArray out;
  for (const QJsonValue& v : backend.table(kSummaries))
    if (str(v.toObject(), "rider_id") == request.userId) out.append(summaryRow(v.toObject()));
  return FakeReply::json(out);
}

// ---- the demo race on the live topics -----------------------------------------

// How far a rider of the line-up has ridden at race time t: his own pace
// and surges, stable per rider, always forward.
double teamRun(const QString& rk, int index, double t) {
  const double pace = 10.8 + double(qHash(rk) % 9) * 0.12;  // m/s
  return std::max(0.0, pace * t + 35 * std::sin(t / 37 + index * 1.7));
}

// How far the i-th rider of the field has ridden at race time t.
double fieldRun(int i, double t) {
  return std::max(0.0, (10.6 + (i % 6) * 0.15) * t + 20 * std::sin(t / 29 + i));
}

// When a run crosses the line: the first race second at which it reaches
// `lengthM` (each run only moves forward).
double crossing(const std::function<double(double)>& run, double lengthM) {
  double lo = 0, hi = 60;
  while (run(hi) < lengthM && hi < kRaceRunsForSecs) hi *= 2;
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + hi) / 2;
    (run(mid) >= lengthM ? hi : lo) = mid;
  }
  return hi;
}

// Past the line everyone rolls out at one speed, as riders do after the
// finish banner: the order and the gaps (in time) they finished with stay
// on the road.
constexpr double kRollOutMs = 8;

// Where a run stands at race time t, rolling out past the line.
double onTheRoad(const std::function<double(double)>& run, double t, double lengthM) {
  const double d = run(t);
  if (d < lengthM) return d;
  return lengthM + kRollOutMs * (t - crossing(run, lengthM));
}

// A rider's reading at race time t; past the line he rolls out.
QJsonObject sampleOf(const QString& rk, int index, double t, bool numbers, double lengthM, int laps) {
  const double pace = 10.8 + double(qHash(rk) % 9) * 0.12;  // m/s
  const double phase = index * 1.7;
  const auto run = [rk, index](double at) { return teamRun(rk, index, at); };
  const double d = onTheRoad(run, t, lengthM);
  const double v = d >= lengthM ? kRollOutMs : std::max(1.0, pace + 35.0 / 37 * std::cos(t / 37 + phase));
  const int lap = std::clamp(int(d / (lengthM / laps)) + 1, 1, laps);
  QJsonObject o{{"rk", rk}, {"d", std::round(d * 10) / 10}, {"lap", lap}, {"kph", std::round(v * 36) / 10}};
  if (!numbers) return o;
  const int w = int(std::lround(240 + 70 * std::sin(t / 23 + phase) + 25 * std::sin(t / 5.3 + phase)));
  o.insert("w", w);
  o.insert("wkg", std::round(w / 0.68) / 100);
  o.insert("hr", int(std::lround(152 + 14 * std::sin(t / 41 + phase))));
  o.insert("cad", int(std::lround(88 + 5 * std::sin(t / 11 + phase))));
  o.insert("dw", int(std::lround(w * (0.25 + 0.15 * std::sin(t / 17 + phase)))));
  return o;
}

// One team of the stage on the road: its topic and its line-up's readings.
struct TeamOnRoad {
  QString topic;
  QList<QJsonObject> readings;  // with the numbers, in line-up order
};

}  // namespace

int sendFakeDsLiveFrame(FakeBackend& backend, const QString& stageId, double raceSeconds) {
  const std::optional<QJsonObject> stage = rowOf(backend, QStringLiteral("stages"), "id", stageId);
  if (!stage || !std::isfinite(raceSeconds) || raceSeconds < 0) return 0;
  const double lengthM = std::max(1000.0, stage->value("distance_km").toDouble(30) * 1000);
  const int laps = std::clamp(stage->value("laps").toInt(1), 1, 50);
  const qint64 seq = qint64(std::llround(raceSeconds * 10)) + 1;
  const qint64 ts = clock().nowDateTime().toMSecsSinceEpoch();

  // One race at this race time for everyone who watches it: every line-up of
  // the stage and a field of 24 others, so the staff's topic and each
  // rider's own topic place the same riders on the same road.
  QList<TeamOnRoad> teams;
  for (const QJsonValue& b : backend.table(QStringLiteral("lineup_boards"))) {
    const QJsonObject board = b.toObject();
    if (str(board, "stage_id") != stageId) continue;
    TeamOnRoad team;
    team.topic = kTopicPrefix + QStringLiteral("stage:") + stageId + QLatin1Char(':') + str(board, "team_id");
    for (const QJsonValue& l : backend.table(QStringLiteral("stage_lineups"))) {
      if (str(l.toObject(), "stage_id") != stageId || str(l.toObject(), "team_id") != str(board, "team_id")) continue;
      int index = 0;
      for (const QJsonValue& p : l.toObject().value("picks").toArray())
        team.readings.append(sampleOf(str(p.toObject(), "rider_id"), index++, raceSeconds, true, lengthM, laps));
    }
    teams.append(team);
  }
  QList<double> field;
  for (int i = 0; i < 24; ++i)
    field.append(std::round(onTheRoad([i](double t) { return fieldRun(i, t); }, raceSeconds, lengthM)));
  // Over once everyone on the road has crossed the line: the frames from
  // then on say so, and a minute later the relay stops.
  double lastOver = 0;
  for (int i = 0; i < 24; ++i)
    lastOver = std::max(lastOver, crossing([i](double t) { return fieldRun(i, t); }, lengthM));
  for (const TeamOnRoad& team : teams)
    for (int index = 0; index < int(team.readings.size()); ++index) {
      const QString rk = str(team.readings.at(index), "rk");
      lastOver = std::max(lastOver, crossing([rk, index](double t) { return teamRun(rk, index, t); }, lengthM));
    }
  const bool finished = raceSeconds >= lastOver;
  if (raceSeconds > lastOver + kRelayAfterFinishSecs) return 0;

  // Everyone on the road but the riders a frame carries.
  const auto othersThan = [&](const QSet<QString>& carried) {
    QJsonArray out;
    for (double d : field) out.append(d);
    for (const TeamOnRoad& team : teams)
      for (const QJsonObject& r : team.readings)
        if (!carried.contains(str(r, "rk"))) out.append(std::round(r.value("d").toDouble()));
    return out;
  };
  const auto frameOf = [&](const QJsonArray& riders) {
    QSet<QString> carried;
    for (const QJsonValue& r : riders) carried.insert(str(r.toObject(), "rk"));
    const QJsonArray others = othersThan(carried);
    QJsonObject frame{{"v", 1},
                      {"type", "frame"},
                      {"seq", seq},
                      {"ts", ts},
                      {"race", QJsonObject{{"kind", "stage"}, {"id", stageId}}},
                      {"riders", riders},
                      {"field", QJsonObject{{"n", others.size() + riders.size()}, {"d", others}}}};
    if (finished) frame.insert("final", true);
    return frame;
  };
  int sent = 0;
  for (const TeamOnRoad& team : teams) {
    // The team topic: everyone's place on the road, the numbers of those who share them.
    QJsonArray onTopic;
    for (const QJsonObject& mine : team.readings) {
      const QString rk = str(mine, "rk");
      QJsonObject placeOnly{{"rk", rk}, {"d", mine.value("d")}, {"lap", mine.value("lap")}, {"kph", mine.value("kph")}};
      onTopic.append(sharesLive(backend, rk) ? mine : placeOnly);
      const QString own = QStringLiteral("realtime:") + team.topic + QLatin1Char(':') + rk;
      if (backend.realtime().subscriberCount(own) > 0) {
        backend.realtime().broadcastPrivate(own, QStringLiteral("frame"), frameOf(QJsonArray{mine}));
        ++sent;
      }
    }
    const QString topic = QStringLiteral("realtime:") + team.topic;
    if (backend.realtime().subscriberCount(topic) > 0) {
      backend.realtime().broadcastPrivate(topic, QStringLiteral("frame"), frameOf(onTopic));
      ++sent;
    }
  }
  return sent;
}

void scheduleFakeDsLiveDemo(FakeBackend& backend, int everyMs) {
  // Each stage's race runs from its start on the backend's clock: its race
  // time is the time since the start, the same for every listener, and
  // nothing goes out before the start or once the race's calls have closed.
  FakeBackend* b = &backend;
  QPointer<QObject> guard(&backend.realtime());
  auto timer = std::make_shared<TimerHandle>();
  *timer = clock().periodic(std::chrono::milliseconds(everyMs), [b, guard] {
    if (!guard) return;
    const QDateTime now = clock().nowDateTime().toUTC();
    for (const QJsonValue& v : b->table(QStringLiteral("stages"))) {
      const QJsonObject s = v.toObject();
      if (str(s, "status") == u"cancelled") continue;
      const QDateTime start = QDateTime::fromString(str(s, "race_date"), Qt::ISODateWithMs);
      if (!start.isValid()) continue;
      const double t = double(start.toUTC().msecsTo(now)) / 1000;
      if (t < 0 || t > kRaceRunsForSecs) continue;
      sendFakeDsLiveFrame(*b, str(s, "id"), t);
    }
  });
  // The timer lives as long as the backend's realtime side.
  QObject::connect(&backend.realtime(), &QObject::destroyed, [timer] { timer->cancel(); });
}

namespace {

// The team topic admits the team's staff; a rider's own topic him and the staff.
std::optional<QString> authorize(const FakeBackend& backend, const QString& topic, const QString& token) {
  const QStringList parts = topic.split(QLatin1Char(':'));
  const QString user = backend.userOfToken(token);
  const std::optional<Race> race = (parts.size() == 4 || parts.size() == 5) && parts[1] == u"stage"
                                       ? raceFor(backend, parts[2], user, parts[3])
                                       : std::nullopt;
  const bool own = race && parts.size() == 5 && parts[4] == user && race->pickOf(user);
  if (race && (race->isStaff() || own)) return std::nullopt;
  return QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic: ") + topic;
}

}  // namespace

void installFakeDsLive(FakeBackend& backend) {
  // Only the procedures below read and write these rows.
  backend.rest().closeToClients(QStringLiteral("ds_live_races"));
  backend.rest().closeToClients(QStringLiteral("live_shares"));
  backend.rest().closeToClients(QStringLiteral("live_summaries"));
  const auto on = [&backend](const char* name,
                             FakeReply (*handler)(FakeBackend&, const QJsonObject&, const FakeRequest&)) {
    const QString fn = QString::fromLatin1(name);
    if (backend.rpc().has(fn)) return;  // a test's own answer stays
    backend.onRpc(fn,
                  [&backend, handler](const QJsonObject& a, const FakeRequest& r) { return handler(backend, a, r); });
  };
  on("fn_ds_live_context", context);
  on("fn_my_live_share", myShare);
  on("fn_set_live_share", setShare);
  on("fn_team_live_summaries", teamSummaries);
  on("fn_my_live_summaries", mySummaries);
  backend.realtime().setJoinAuthorizer(kTopicPrefix, [&backend](const QString& topic, const QString& token) {
    return authorize(backend, topic, token);
  });
  // Frames come from the relay alone (the server's own sends): whatever a
  // watcher broadcasts on a live topic goes nowhere.
  backend.realtime().setSendRule(
      kTopicPrefix, [&backend](const QString&, const QString&, const QJsonObject&, const QString& token) {
        return std::optional<FakeRealtime::SendRefusal>(FakeRealtime::SendRefusal{
            backend.userOfToken(token), QStringLiteral("only the live relay sends on this topic")});
      });
}

}  // namespace qor::test
