#include "app/features/race_day/models/race_day_data.h"

#include "app/core/calendar/calendar_stage.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/league_time.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace qor {

namespace {

std::optional<QString> nonEmpty(const QJsonValue& v) {
  return v.isString() && !v.toString().isEmpty() ? std::optional<QString>(v.toString()) : std::nullopt;
}

bool staffCapsOf(const QJsonObject& caps) {
  return readStrictBool(caps.value("edit")) || readStrictBool(caps.value("submit")) ||
         readStrictBool(caps.value("view_availability"));
}

bool publishedSummary(const QJsonValue& lineup) {
  const QJsonObject o = lineup.toObject();
  return readDateTime(o.value("submitted_at")).has_value() || readDateTime(o.value("locked_at")).has_value();
}

QString two(qint64 n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString rowText(const std::optional<qint64>& prefix, const RaceDayRider& r) {
  QString out = prefix ? QString::number(*prefix) + QStringLiteral(" ") : QString();
  out += r.name;
  if (r.role) out += QStringLiteral(" (") + raceRoleLabel(*r.role) + QStringLiteral(")");
  return out;
}

}  // namespace

std::optional<RaceDayStatus> RaceDayStatus::fromJson(const QJsonValue& answer) {
  const QJsonValue row = answer.isArray() ? answer.toArray().at(0) : answer;
  if (!row.isObject()) return std::nullopt;
  const QJsonObject o = row.toObject();
  if (!nonEmpty(o.value("stage_id"))) return std::nullopt;
  RaceDayStatus s;
  const QJsonObject team = o.value("team").toObject();
  s.teamId = nonEmpty(team.value("team_id"));
  s.teamName = nonEmpty(team.value("name"));
  s.raceDate = readLocalDateTime(o.value("race_date"));
  s.locked = readStrictBool(o.value("locked"));
  s.racing = readStrictBool(o.value("racing"));
  s.staffCaps = staffCapsOf(o.value("caps").toObject());
  s.hasLineupSummary = o.value("lineup").isObject();
  s.lineupPublished = publishedSummary(o.value("lineup"));
  if (o.value("selection").isObject()) {
    const QJsonObject sel = o.value("selection").toObject();
    s.slot = readIntLoose(sel.value("slot"));
    s.reserve = readStrictBool(sel.value("reserve"));
    s.role = raceRoleFromName(sel.value("race_role").toString());
    s.instructions = nonEmpty(sel.value("instructions"));
  }
  return s;
}

std::optional<RaceDayBoard> RaceDayBoard::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject o = answer.toObject();
  if (!nonEmpty(o.value("stage_id")) || !nonEmpty(o.value("team_id"))) return std::nullopt;
  RaceDayBoard b;
  b.teamId = nonEmpty(o.value("team_id"));
  b.teamName = nonEmpty(o.value("team_name"));
  b.lineupPublished = publishedSummary(o.value("lineup"));
  for (const QJsonValue& v : o.value("riders").toArray()) {
    const QJsonObject r = v.toObject();
    if (!nonEmpty(r.value("rider_id"))) continue;
    const QJsonObject pick = r.value("pick").toObject();
    const QJsonObject role = r.value("role").toObject();
    RaceDayRider rider;
    rider.name = nonEmpty(r.value("name")).value_or(QStringLiteral("Rider"));
    rider.role = raceRoleFromName(role.value("race_role").toString());
    rider.note = nonEmpty(role.value("instructions"));
    rider.isMe = readStrictBool(r.value("me"));
    if (const auto slot = readIntLoose(pick.value("slot"))) {
      rider.slot = slot;
      b.starters.append(rider);
    } else if (readStrictBool(pick.value("reserve"))) {
      b.reserves.append(rider);
    }
  }
  std::stable_sort(b.starters.begin(), b.starters.end(),
                   [](const RaceDayRider& a, const RaceDayRider& c) { return *a.slot < *c.slot; });
  for (qsizetype i = 0; i < b.reserves.size(); ++i) b.reserves[i].reserveRank = i + 1;
  return b;
}

QString RaceDayData::subject() const {
  return raceDayKindName(kind) + QStringLiteral(":") + id;
}

RaceDayData RaceDayData::fromStage(const Stage& stage, const std::optional<RaceDayStatus>& status,
                                   const std::optional<RaceDayBoard>& board, const QString& zone) {
  RaceDayData d;
  d.kind = RaceDayKind::stage;
  d.id = stage.id;
  // No race date anywhere: the start is unknown, not "now".
  d.startsAt = stage.raceDate ? stage.raceDate : status ? status->raceDate : std::nullopt;
  d.staffView = status && status->staffCaps;
  const bool summaryPublished = board ? board->lineupPublished : status && status->lineupPublished;
  d.lineupPublished = summaryPublished || (status && status->locked);
  const bool visible = d.staffView || d.lineupPublished;
  if (visible && board) {
    for (RaceDayRider r : board->starters) {
      if (!d.staffView && !r.isMe) r.note.reset();
      d.starters.append(r);
    }
    for (RaceDayRider r : board->reserves) {
      if (!d.staffView && !r.isMe) r.note.reset();
      d.reserves.append(r);
    }
  }
  if (status && (status->slot || status->reserve)) {
    RaceDayRider me;
    me.name = QStringLiteral("You");
    if (status->reserve)
      me.reserveRank = 1;  // the selection carries no rank
    else
      me.slot = status->slot;
    me.role = status->role;
    me.note = status->instructions;
    me.isMe = true;
    d.myEntry = me;
  }
  const QString stageLabel = QStringLiteral("Stage ") + QString::number(stage.stageNumber);
  d.kicker = QStringLiteral("LEAGUE · ") + stageLabel.toUpper();
  d.title = stage.name;
  d.startLabel = d.startsAt ? raceDayStartLabel(*d.startsAt, zone) : QStringLiteral("Start time not set");
  QStringList detail;
  if (stage.stageType && !stage.stageType->isEmpty()) {
    QString type = *stage.stageType;
    type.replace(QLatin1Char('_'), QLatin1Char(' '));
    type[0] = type[0].toUpper();
    detail << type;
  }
  if (stage.laps > 1) detail << QString::number(stage.laps) + QStringLiteral(" laps");
  d.detailLine = detail.join(QStringLiteral(" · "));
  QStringList place;
  if (stage.world && !stage.world->isEmpty()) place << *stage.world;
  if (stage.routeName && !stage.routeName->isEmpty()) place << *stage.routeName;
  d.placeLine = place.join(QStringLiteral(" · "));
  d.teamId = status && status->teamId ? status->teamId : board ? board->teamId : std::nullopt;
  d.teamName = status && status->teamName ? status->teamName : board ? board->teamName : std::nullopt;
  d.links.append(RaceDayPlanLink{QStringLiteral("Briefing & plan"),
                                 stagePageRoute(stage.id) + QStringLiteral("?tab=briefing"), std::nullopt});
  if (d.hasLineup()) {
    QStringList starters;
    for (const RaceDayRider& r : d.starters) starters << rowText(r.slot, r);
    QStringList lines{stageLabel + QStringLiteral(" · ") + stage.name + QStringLiteral(" · ") + d.startLabel,
                      QStringLiteral("Starters: ") +
                          (starters.isEmpty() ? QStringLiteral("—") : starters.join(QStringLiteral(" · ")))};
    if (!d.reserves.isEmpty()) {
      QStringList reserves;
      for (const RaceDayRider& r : d.reserves) reserves << rowText(std::nullopt, r);
      lines << QStringLiteral("Reserves: ") + reserves.join(QStringLiteral(" · "));
    }
    d.copyText = lines.join(QLatin1Char('\n'));
  }
  return d;
}

QString raceDayStartLabel(const QDateTime& start, const QString& zone) {
  const std::optional<QDateTime> wall = leagueWallTime(start, zone);
  const QDateTime t = wall ? *wall : start.toLocalTime();
  QString out = QString::fromLatin1(kDays[t.date().dayOfWeek() - 1]) + QStringLiteral(" ") +
                QString::number(t.date().day()) + QStringLiteral(" ") +
                QString::fromLatin1(kMonths[t.date().month() - 1]) + QStringLiteral(" ") + two(t.time().hour()) +
                QStringLiteral(":") + two(t.time().minute());
  if (wall) out += QStringLiteral(" ") + leagueZoneLabel(zone);
  return out;
}

QString raceDayCountdown(const QDateTime& start, const QDateTime& now) {
  const qint64 ahead = now.secsTo(start);
  if (ahead >= 1) {
    if (ahead < 3600) return QStringLiteral("Starts in ") + two(ahead / 60) + QStringLiteral(":") + two(ahead % 60);
    return QStringLiteral("Starts in ") + QString::number(ahead / 3600) + QStringLiteral(" h ") +
           two((ahead % 3600) / 60) + QStringLiteral(" min");
  }
  const qint64 since = start.msecsTo(now) / 1000;
  if (since < 60) return QStringLiteral("Starting now");
  if (since < 3600) return QStringLiteral("Started ") + QString::number(since / 60) + QStringLiteral(" min ago");
  return QStringLiteral("Started ") + QString::number(since / 3600) + QStringLiteral(" h ") +
         two((since % 3600) / 60) + QStringLiteral(" min ago");
}

std::optional<RadioCount> radioCount(const QList<RaceDayRider>& lineup, const QList<RadioMember>& members) {
  if (lineup.isEmpty()) return std::nullopt;
  QStringList names;
  bool meOn = false;
  for (const RadioMember& m : members) {
    names << m.name.trimmed().toLower();
    meOn = meOn || m.me;
  }
  RadioCount count;
  count.total = lineup.size();
  for (const RaceDayRider& r : lineup) {
    if (names.contains(r.name.trimmed().toLower()) || (r.isMe && meOn))
      ++count.onRadio;
    else
      count.missing << r.name;
  }
  return count;
}

}  // namespace qor
