/*
 * Turns a league stage, the viewer's own status and the line-up board into one RaceDayData, and
 * holds the start label, countdown and radio head count that go with it. fromStage settles staff
 * rights and publication first, because they decide which riders are copied. The texts follow, and
 * the copyable line-up comes last since it reads the finished rider lists and start label. The
 * formatting and counting functions keep no state and take the current time and the zone as
 * arguments.
 */
#include "app/features/race_day/models/race_day_data.h"

#include "app/core/calendar/calendar_stage.h"
#include "app/core/lineups/lineup_records.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/stage_title.h"
#include "app/features/lineup_board/lineup_board_api.h"

#include <QStringList>

#include <algorithm>

namespace qor {

namespace {

// Pads with zeros to at least two digits and never cuts: 5 gives "05", 120 stays "120".
QString two(qint64 n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Fixed English names, so the label does not follow the system locale. Qt counts weekdays from
// Monday as 1 and months from January as 1, hence the "- 1" at each lookup.
const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

QString RaceDayData::subject() const {
  return raceDayKindName(kind) + QStringLiteral(":") + id;
}

namespace {

bool staffCaps(const MyStageStatus& status) {
  return status.canEdit || status.canSubmit || status.canViewAvailability;
}

// Either timestamp is enough: a line-up that was locked without being submitted counts as
// published too.
bool published(const LineupSummary& summary) {
  return summary.submittedAt.has_value() || summary.lockedAt.has_value();
}

RaceDayRider boardRider(const LineupRider& r, bool staff) {
  RaceDayRider out;
  out.name = r.name;
  out.slot = r.slot;
  out.role = r.raceRole;
  // A rider reads their own instruction; staff read every one.
  if (staff || r.me) out.note = r.instructions;
  out.isMe = r.me;
  return out;
}

}  // namespace

RaceDayData RaceDayData::fromStage(const Stage& stage, const std::optional<MyStageStatus>& status,
                                   const std::optional<LineupBoard>& board, const QString& zone) {
  RaceDayData d;
  d.kind = RaceDayKind::stage;
  d.id = stage.id;
  // No race date anywhere: the start is unknown, not "now".
  d.startsAt = stage.raceDate ? stage.raceDate : status ? status->raceDate : std::nullopt;
  // A viewer without a status is never staff, whatever the board holds.
  d.staffView = status && staffCaps(*status);
  // When a board is there it alone answers, even if the status summary says otherwise; the summary
  // is asked only without a board. A locked status publishes in either case.
  const bool summaryPublished =
      board ? published(board->lineup) : status && status->lineup && published(*status->lineup);
  d.lineupPublished = summaryPublished || (status && status->locked);
  // For a rider before publication both lists stay empty, so hasLineup() is false and no copy text
  // is made further down.
  if ((d.staffView || d.lineupPublished) && board) {
    for (const LineupRider& r : board->starters()) d.starters.append(boardRider(r, d.staffView));
    const QList<LineupRider> reserves = board->reserveRiders();
    for (qsizetype i = 0; i < reserves.size(); ++i) {
      RaceDayRider r = boardRider(reserves[i], d.staffView);
      // A reserve is known by rank alone, counted from the order of reserveRiders(): the first
      // gets 1, the second 2. The slot is cleared so that no reserve carries both numbers.
      r.slot.reset();
      r.reserveRank = i + 1;
      d.reserves.append(r);
    }
  }
  // The viewer's own entry comes from the status, not the board, so it is filled even while the
  // line-up is still hidden. Being a reserve wins over a slot when both are set.
  if (status && (status->selection.slot || status->selection.reserve)) {
    RaceDayRider me;
    me.name = QStringLiteral("You");
    if (status->selection.reserve)
      me.reserveRank = 1;  // the selection carries no rank
    else
      me.slot = status->selection.slot;
    me.role = status->selection.raceRole;
    me.note = status->selection.instructions;
    me.isMe = true;
    d.myEntry = me;
  }
  d.kicker = QStringLiteral("LEAGUE · ") + stageLabel(stage.stageNumber).toUpper();
  d.title = stageOwnName(stage.stageNumber, stage.name);
  d.startLabel = d.startsAt ? raceDayStartLabel(*d.startsAt, zone) : QStringLiteral("Start time not set");
  QStringList detail;
  // The empty check also guards type[0] below. "road_race" becomes "Road race".
  if (stage.stageType && !stage.stageType->isEmpty()) {
    QString type = *stage.stageType;
    type.replace(QLatin1Char('_'), QLatin1Char(' '));
    type[0] = type[0].toUpper();
    detail << type;
  }
  // A single lap goes unmentioned; 3 gives "3 laps".
  if (stage.laps > 1) detail << QString::number(stage.laps) + QStringLiteral(" laps");
  d.detailLine = detail.join(QStringLiteral(" · "));
  QStringList place;
  if (stage.world && !stage.world->isEmpty()) place << *stage.world;
  if (stage.routeName && !stage.routeName->isEmpty()) place << *stage.routeName;
  d.placeLine = place.join(QStringLiteral(" · "));
  // Team id and name are each taken from the status first and from the board second, so one can
  // come from either source.
  d.teamId = status && status->teamId ? status->teamId : board ? std::optional<QString>(board->teamId) : std::nullopt;
  d.teamName = status && status->teamName ? status->teamName
               : board                    ? std::optional<QString>(board->teamName)
                                          : std::nullopt;
  d.links.append(RaceDayPlanLink{QStringLiteral("Briefing & plan"),
                                 stagePageRoute(stage.id) + QStringLiteral("?tab=briefing"), std::nullopt});
  if (d.hasLineup()) {
    QList<LineupTextRow> starters;
    for (const RaceDayRider& r : d.starters) starters.append(LineupTextRow{r.name, QVariant::fromValue(*r.slot), r.role});
    QList<LineupTextRow> reserves;
    // Reserves pass an empty QVariant where starters pass their slot number.
    for (const RaceDayRider& r : d.reserves) reserves.append(LineupTextRow{r.name, QVariant(), r.role});
    d.copyText = lineupAsText(
        stageTitle(stage.stageNumber, stage.name, QStringLiteral(" · ")) + QStringLiteral(" · ") + d.startLabel,
        starters, reserves);
  }
  return d;
}

QString raceDayStartLabel(const QDateTime& start, const QString& zone) {
  const std::optional<QDateTime> wall = leagueWallTime(start, zone);
  // Without a league wall time the start is shown in local time, and the zone name is left off at
  // the end so that the label does not claim a league clock.
  const QDateTime t = wall ? *wall : start.toLocalTime();
  // A Saturday is day 6 and reads kDays[5]; June is month 6 and reads kMonths[5].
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
    // Under an hour the text runs in minutes and seconds: 249 seconds give 4 and 9, so "04:09". At
    // exactly 3600 it switches to "1 h 00 min".
    if (ahead < 3600) return QStringLiteral("Starts in ") + two(ahead / 60) + QStringLiteral(":") + two(ahead % 60);
    return QStringLiteral("Starts in ") + QString::number(ahead / 3600) + QStringLiteral(" h ") +
           two((ahead % 3600) / 60) + QStringLiteral(" min");
  }
  // Whole seconds since the start, cut down from milliseconds. The last fraction of a second
  // before the start also ends up here as 0, so it already reads "Starting now", as do the first
  // 59 seconds after it.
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
    // Names are compared trimmed and in lower case, so " Anna" and "anna" meet.
    names << m.name.trimmed().toLower();
    meOn = meOn || m.me;
  }
  RadioCount count;
  count.total = lineup.size();
  for (const RaceDayRider& r : lineup) {
    // The viewer also counts by the two "me" flags, which covers a radio name that differs from
    // the line-up name. Each rider lands on exactly one side, so onRadio plus the size of missing
    // equals total.
    if (names.contains(r.name.trimmed().toLower()) || (r.isMe && meOn))
      ++count.onRadio;
    else
      count.missing << r.name;
  }
  return count;
}

}  // namespace qor
