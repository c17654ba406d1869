#include "app/features/briefing_room/widgets/slide_bodies.h"

#include "app/core/stages/routes/stage_climbing.h"
#include "app/core/stages/stage_profile.h"
#include "app/core/utils/formatters.h"
#include "app/core/zrl/zrl_board.h"
#include "app/core/zrl/zrl_league.h"
#include "app/features/briefing_room/widgets/briefing_slide_view.h"

#include <algorithm>
#include <cmath>

namespace qor::slide_figures {

namespace {

const QString kDot = QStringLiteral(" \u00b7 ");
const QString kDash = QStringLiteral("\u2014");

QString oneDecimal(double value) {
  return QString::number(value, 'f', 1);
}
QString whole(double value) {
  return QString::number(std::llround(value));
}

QString lapsText(qint64 laps) {
  return QString::number(laps) + QStringLiteral(" lap") + (laps == 1 ? QString() : QStringLiteral("s"));
}

double lengthOf(const RouteSegment& s) {
  return s.toKm.value_or(0) - s.fromKm.value_or(0);
}

QColor blend(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(
      float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
      float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QString pointTag(const MagnetBoard& board, const QString& pointId) {
  const std::optional<BoardKeyPoint> point = board.route().point(pointId);
  return point ? point->tag : pointId;
}

// The race's format line: for a ZRL round its own format, then its category
// and division as the round pages name them ("Open · Yellow · B2"), then the
// race day's format line; a stage has the race day's line alone.
QList<std::optional<QString>> formatParts(const RaceDayData& day) {
  QList<std::optional<QString>> parts;
  if (day.kind == RaceDayKind::zrl && day.zrlBoard) {
    for (const ZrlRound& round : day.zrlBoard->rounds) {
      if (round.eventId != day.id) continue;
      parts << zrlFormatLine(round.format) << round.categoryLine();
      break;
    }
  }
  parts << day.detailLine;
  return parts;
}

}  // namespace

QString counted(qint64 count, const QString& noun) {
  return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QString counter(int index, int count) {
  return QString::number(index + 1) + QStringLiteral(" / ") + QString::number(count);
}

QString distinctLine(const QList<std::optional<QString>>& values) {
  QStringList out;
  for (const std::optional<QString>& v : values) {
    if (!v) continue;
    for (const QString& part : v->trimmed().split(kDot)) {
      const QString t = part.trimmed();
      if (!t.isEmpty() && !out.contains(t)) out.append(t);
    }
  }
  return out.join(kDot);
}

QList<Fact> raceFacts(const BriefingData& data, const MagnetBoard& board) {
  QList<Fact> out;
  out.append({QStringLiteral("Start"), data.day.startLabel});
  out.append({QStringLiteral("Where"), data.day.placeLine});
  if (data.route) {
    out.append({QStringLiteral("Distance"),
                oneDecimal(board.route().totalKm) + QStringLiteral(" km \u00b7 ") + lapsText(data.laps)});
    // The stage page's figure: the stage's own elevation before the route's.
    if (const std::optional<double> climbing = stageClimbingM(data.stageElevationM, data.route, data.laps))
      out.append({QStringLiteral("Climbing"), QStringLiteral("\u2248 ") + whole(*climbing) + QStringLiteral(" m")});
  }
  const QString format = distinctLine(formatParts(data.day));
  if (!format.isEmpty()) out.append({QStringLiteral("Format"), format});
  const LineupDraft& draft = board.model().draft();
  out.append({QStringLiteral("Line-up"), counted(draft.starters.size(), QStringLiteral("starter")) + kDot +
                                             counted(draft.reserves.size(), QStringLiteral("reserve"))});
  return out;
}

std::optional<double> gradeOf(const RouteSegment& segment) {
  if (segment.avgIncline) return segment.avgIncline;
  const double length = lengthOf(segment);
  if (segment.elevationM && length > 0) return *segment.elevationM / (length * 10);
  return std::nullopt;
}

QString gradeText(const RouteSegment& segment) {
  QString text = oneDecimal(lengthOf(segment)) + QStringLiteral(" km");
  if (const std::optional<double> grade = gradeOf(segment)) text += kDot + oneDecimal(*grade) + QStringLiteral(" %");
  return text;
}

std::optional<RouteAnalysis> routeAnalysis(const BriefingData& data, const BriefingExtras& extras) {
  if (!data.route) return std::nullopt;
  const StageProfile profile = buildStageProfile(*data.route, int(data.laps));
  QList<RouteSegment> climbs;
  QList<RouteSegment> sprints;
  for (const RouteSegment& s : data.route->segments) {
    if (s.isClimb()) climbs.append(s);
    if (s.isSprint()) sprints.append(s);
  }
  RouteAnalysis a;
  a.legendDistance = oneDecimal(profile.totalKm) + QStringLiteral(" km \u00b7 ") + lapsText(profile.laps);
  for (const RouteSegment& c : climbs.mid(0, 4))
    a.climbs.append(c.nameOrDefault() + QStringLiteral(" \u00b7 km ") + oneDecimal(c.fromKm.value_or(0)) + kDot +
                    gradeText(c));
  if (a.climbs.isEmpty()) a.climbs.append(kDash);
  for (const RouteSegment& s : sprints.mid(0, 3))
    a.sprints.append(s.nameOrDefault() + QStringLiteral(" \u00b7 km ") + oneDecimal(s.fromKm.value_or(0)));
  if (a.sprints.isEmpty()) a.sprints.append(kDash);
  const QList<RouteHistoryStage> history = extras.facts ? extras.facts->history : QList<RouteHistoryStage>();
  if (history.isEmpty()) {
    a.split = QStringLiteral("\u2014 no race on this route yet");
  } else if (climbs.isEmpty()) {
    a.split = QStringLiteral("In the sprint (no climbs)");
  } else {
    // Of equally steep climbs the first on the route is named.
    const RouteSegment* steepest = &climbs.first();
    for (const RouteSegment& c : climbs)
      if (gradeOf(c).value_or(0) > gradeOf(*steepest).value_or(0)) steepest = &c;
    a.split = QStringLiteral("Steepest climb: ") + steepest->nameOrDefault();
  }
  for (const RouteHistoryStage& stage : history.mid(0, 2)) {
    QString line = QStringLiteral("Stage ") + QString::number(stage.stageNumber) + kDot;
    if (stage.winners.isEmpty()) {
      line += kDash;
    } else {
      const RouteHistoryWinner& w = stage.winners.first();
      line += magnetName(w.riderName);
      if (w.teamName && !w.teamName->isEmpty()) line += QStringLiteral(" (") + *w.teamName + QStringLiteral(")");
    }
    a.history.append(line);
  }
  if (a.history.isEmpty()) a.history.append(kDash);
  return a;
}

QColor gradientColour(double gradient, const SlideInks& inks) {
  if (gradient > 6) return inks.alert;
  if (gradient >= 3) return blend(inks.good, inks.alert, 0.5);
  return inks.good;
}

QList<KeyPointRow> keyPointRows(const BriefingData& data, const MagnetBoard& board) {
  QList<KeyPointRow> out;
  for (const BoardKeyPoint& k : board.route().keyPoints.mid(0, 8)) {
    KeyPointRow row{k.tag, k.kind, k.detail(), std::nullopt};
    QStringList names;
    for (const QString& id : board.ridersAt(k.id)) names.append(magnetName(data.nameOf(id)));
    if (!names.isEmpty()) row.riders = names.join(QStringLiteral(", "));
    out.append(row);
  }
  return out;
}

QString roleLine(const MagnetBoard& board, const QString& riderId, const std::optional<RaceRole>& role,
                 const QString& noRole) {
  QStringList parts{role ? raceRoleLabel(*role) : noRole};
  for (const QString& id : board.pointsOf(riderId)) parts.append(pointTag(board, id));
  return parts.join(kDot);
}

QList<PhaseLine> planPhases(const RacePlan& plan, const BriefingData& data) {
  QList<PhaseLine> out;
  const RouteFacts* route = data.route ? &*data.route : nullptr;
  for (int i = 0; i < std::min<qsizetype>(5, plan.phases.size()); ++i) {
    const PlanPhase& phase = plan.phases[i];
    out.append({i + 1, phase.name + kDot + phase.trigger.label(route), phase.note.value_or(QString()).trimmed()});
  }
  return out;
}

QList<DialLine> planDials(const RacePlan& plan) {
  QList<DialLine> out;
  for (const PlanDial dial : allPlanDials()) {
    const auto it = plan.dials.find(dial);
    if (it == plan.dials.end()) continue;
    out.append(
        {planDialLabel(dial), std::clamp(it->second, 0, 5), planDialStepLabel(dial, std::clamp(it->second, 1, 5))});
  }
  return out;
}

QList<RoleCard> roleCards(const MagnetBoard& board) {
  QList<RoleCard> out;
  int n = 0;
  for (const LineupPick& pick : board.model().draft().starters) {
    out.append({++n, magnetName(pick.rider.name), roleLine(board, pick.riderId(), pick.role, QStringLiteral("No role")),
                board.freeTextOf(pick.riderId()).value_or(QString())});
  }
  return out;
}

QString availabilityGroup(const std::optional<StageAvailability>& answer) {
  if (!answer) return QStringLiteral("No answer");
  switch (*answer) {
    case StageAvailability::yes:
      return QStringLiteral("In");
    case StageAvailability::maybe:
      return QStringLiteral("Maybe");
    case StageAvailability::no:
    case StageAvailability::injured:
    case StageAvailability::unavailable:
      return QStringLiteral("Out");
    case StageAvailability::unknown:
      break;
  }
  return QStringLiteral("No answer");
}

QList<AvailabilityGroup> availabilityGroups(const BriefingData& data, const BriefingExtras& extras) {
  QList<AvailabilityGroup> groups{{QStringLiteral("In"), {}},
                                  {QStringLiteral("Maybe"), {}},
                                  {QStringLiteral("Out"), {}},
                                  {QStringLiteral("No answer"), {}}};
  const auto put = [&groups](const std::optional<StageAvailability>& answer, const QString& name) {
    const QString group = availabilityGroup(answer);
    for (AvailabilityGroup& g : groups)
      if (g.name == group) g.riders.append(magnetName(name));
  };
  const std::optional<TeamFacts>& team = extras.facts ? extras.facts->team : std::nullopt;
  if (team && !team->riders.isEmpty()) {
    for (const FactRider& r : team->riders) put(r.availability, r.name);
  } else {
    for (const LineupRider& r : data.riders)
      if (r.availability) put(r.availability->effective, r.name);
  }
  groups.removeIf([](const AvailabilityGroup& g) { return g.riders.isEmpty(); });
  return groups;
}

std::pair<QString, std::optional<QString>> seasonObjective(const BriefingExtras& extras) {
  const std::optional<TeamFacts>& team = extras.facts ? extras.facts->team : std::nullopt;
  QString objective = kDash;
  std::optional<QString> standing;
  if (team && team->objective && !team->objective->trimmed().isEmpty()) {
    objective = team->objective->trimmed();
    if (team->target && !team->target->trimmed().isEmpty()) objective += kDot + team->target->trimmed();
  }
  if (team && team->standing)
    standing = QStringLiteral("Now ") + ordinal(team->standing->position) + QStringLiteral(" of ") +
               QString::number(team->standing->teams);
  return {objective, standing};
}

QStringList lastResults(const BriefingExtras& extras) {
  QList<ZrlRoundLine> placed;
  for (const ZrlRoundLine& line : extras.roundLines)
    if (line.place) placed.append(line);
  if (placed.isEmpty() && !extras.lastRace) return {kDash};
  QStringList out;
  for (qsizetype i = placed.size() - 1; i >= 0 && i >= placed.size() - 3; --i)
    out.append(placed[i].label + kDot + ordinal(*placed[i].place));
  if (extras.roundLines.isEmpty() && extras.lastRace)
    out.append(extras.lastRace->title + kDot +
               (extras.lastRace->placeNumber ? ordinal(*extras.lastRace->placeNumber) : kDash));
  return out;
}

QString likelyLeaders(const QList<StartlistEntry>& riders, const BriefingExtras& extras) {
  const bool known = !extras.zwift.isEmpty();
  const auto veloOf = [&extras](const StartlistEntry& e) {
    const std::optional<BriefingZwiftData> data = extras.zwift.value(e.riderId);
    return data && data->velo ? *data->velo : -1.0;
  };
  // Riders of equal vELO keep their start-list order.
  QList<StartlistEntry> sorted = riders;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&veloOf](const StartlistEntry& a, const StartlistEntry& b) { return veloOf(a) > veloOf(b); });
  QStringList names;
  for (const StartlistEntry& e : sorted.mid(0, known ? 2 : 4)) {
    QString name = magnetName(e.riderName);
    const std::optional<BriefingZwiftData> data = extras.zwift.value(e.riderId);
    if (data && data->zpCategory && !data->zpCategory->isEmpty()) {
      name += QStringLiteral(" (") + *data->zpCategory;
      if (data->velo) name += kDot + whole(*data->velo);
      name += QLatin1Char(')');
    }
    names.append(name);
  }
  return names.join(kDot);
}

Opposition opposition(const BriefingData& data, const BriefingExtras& extras) {
  Opposition o;
  o.zwiftKnown = !extras.zwift.isEmpty();
  QList<JerseyLeader> leaders;
  if (extras.facts)
    for (const DivisionJerseys& d : extras.facts->jerseys) leaders += d.leaders;
  for (const OpponentGroup& g : extras.opponents(data.day.teamId.value_or(QString())).mid(0, 5)) {
    OpponentRow row{g.team, std::nullopt, g.velo ? whole(*g.velo) : kDash, likelyLeaders(g.riders, extras)};
    for (const JerseyLeader& l : leaders) {
      if (l.teamName && *l.teamName == g.team) {
        row.jersey = l.title() + QStringLiteral(" jersey");
        break;
      }
    }
    o.rows.append(row);
  }
  return o;
}

std::optional<Stakes> stakes(const BriefingExtras& extras) {
  const std::optional<TeamFacts>& team = extras.facts ? extras.facts->team : std::nullopt;
  Stakes s;
  if (!team || !team->standing) {
    if (extras.roundLines.isEmpty()) return std::nullopt;
    s.season = true;
    for (const ZrlRoundLine& line : extras.roundLines) {
      QString value = QStringLiteral("no result entered");
      if (line.place) {
        value = ordinal(*line.place);
        if (line.points) value += kDot + whole(*line.points) + QStringLiteral(" pts");
      }
      s.facts.append({line.label, value});
    }
    return s;
  }
  const TeamStanding& st = *team->standing;
  s.position = ordinal(st.position) + QStringLiteral(" of ") + QString::number(st.teams);
  s.facts.append({QStringLiteral("Points"), QString::number(st.points)});
  if (st.gapToAbove)
    s.facts.append({QStringLiteral("To the team above"), QString::number(*st.gapToAbove) + QStringLiteral(" pts")});
  if (st.gapToLeader)
    s.facts.append({QStringLiteral("To the leader"), QString::number(*st.gapToLeader) + QStringLiteral(" pts")});
  if (team->objective && !team->objective->trimmed().isEmpty())
    s.facts.append({QStringLiteral("Objective"), team->objective->trimmed()});
  const QList<DivisionJerseys>& jerseys = extras.facts->jerseys;
  if (!jerseys.isEmpty()) {
    const DivisionJerseys* entry = &jerseys.first();
    for (const DivisionJerseys& d : jerseys)
      if (team->divisionName && d.divisionName == *team->divisionName) {
        entry = &d;
        break;
      }
    for (const JerseyLeader& l : entry->leaders.mid(0, 4)) {
      QString value = l.riderName;
      if (l.teamName && !l.teamName->isEmpty()) value += kDot + *l.teamName;
      s.jerseys.append({l.jersey.left(1).toUpper() + l.jersey.mid(1), value});
    }
  }
  return s;
}

QList<DebriefRow> debriefRows(const BriefingExtras& extras, const MagnetBoard& board) {
  QList<DebriefRow> out;
  for (const LineupPick& pick : board.model().draft().starters.mid(0, 6)) {
    const std::optional<QString> result = extras.outcome ? extras.outcome->resultOf(pick.rider.name) : std::nullopt;
    out.append(
        {magnetName(pick.rider.name), roleLine(board, pick.riderId(), pick.role, kDash), result.value_or(kDash)});
  }
  return out;
}

std::optional<QString> pointsText(const RaceOutcome& outcome, const QString& unit) {
  if (!outcome.points) return std::nullopt;
  return whole(*outcome.points) + QLatin1Char(' ') + unit;
}

double podiumUnit(double height) {
  return std::clamp(height - 52, 24.0, 400.0);
}

QList<PodiumStep> podiumSteps(const QList<OutcomeRider>& podium, double width, double height) {
  const double unit = podiumUnit(height);
  const double column = (width - 16) / 3;
  // Left to right: the second, the first, the third.
  const int order[3] = {1, 0, 2};
  const double share[3] = {0.62, 0.86, 0.44};
  QList<PodiumStep> out;
  for (int c = 0; c < 3; ++c) {
    const int i = order[c];
    PodiumStep step{i + 1, c * (column + 8), column, unit * share[c], std::nullopt};
    if (i < podium.size()) step.rider = podium[i];
    out.append(step);
  }
  return out;
}

}  // namespace qor::slide_figures
