#pragma once

// The figures the automatic slides print, worked out from the briefing's
// values before anything is drawn, so each slide's numbers and lines can be
// checked without a picture. The slide view lays these out.
#include "app/features/briefing_room/briefing_magnets.h"
#include "app/features/briefing_room/models/briefing_data.h"
#include "app/features/briefing_room/models/briefing_extras.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qor {

struct SlideInks;

namespace slide_figures {

// "1 starter", "2 starters".
QString counted(qint64 count, const QString& noun);
// "3 / 11".
QString counter(int index, int count);

// One labelled line of a slide: "Distance" "38.0 km · 2 laps".
struct Fact {
  QString label;
  QString value;
  bool operator==(const Fact&) const = default;
};

// The race slide's facts, top to bottom.
QList<Fact> raceFacts(const BriefingData& data, const MagnetBoard& board);
// The distinct non-blank parts of the values, in order, joined by " · ": a
// value that is itself a " · " line gives its parts, so a line that repeats
// another's parts ("Open · Yellow · B2 · Scratch race" after "Scratch race"
// and "Open · Yellow · B2") adds only what is new.
QString distinctLine(const QList<std::optional<QString>>& values);

// A segment's gradient: its average incline, else its gain over its length;
// none when neither can be known.
std::optional<double> gradeOf(const RouteSegment& segment);
// "1.2 km · 6.5 %", "1.2 km" without a grade.
QString gradeText(const RouteSegment& segment);

// What the route analysis prints beside its profile.
struct RouteAnalysis {
  QString legendDistance;  // "76.0 km · 2 laps"
  QStringList climbs;      // at most four; "—" when none
  QStringList sprints;     // at most three; "—" when none
  QString split;           // where the race usually splits
  QStringList history;     // at most two; "—" when none
};
// None without route facts.
std::optional<RouteAnalysis> routeAnalysis(const BriefingData& data, const BriefingExtras& extras);

// The colour of one piece of the gradient profile by its gradient in percent.
QColor gradientColour(double gradient, const SlideInks& inks);

// One row of the key points slide.
struct KeyPointRow {
  QString tag;
  BoardPointKind kind = BoardPointKind::finish;
  QString detail;
  std::optional<QString> riders;  // short names joined by ", "; none when nobody
};
QList<KeyPointRow> keyPointRows(const BriefingData& data, const MagnetBoard& board);

// "Leader · K1 · F": the role's label (or `noRole`) and the tags of the
// rider's route points, an unknown point by its id.
QString roleLine(const MagnetBoard& board, const QString& riderId, const std::optional<RaceRole>& role,
                 const QString& noRole);

// One phase of the plan slide.
struct PhaseLine {
  int number = 1;
  QString title;  // "Breakaway · At km 12"
  QString note;   // empty when none
};
QList<PhaseLine> planPhases(const RacePlan& plan, const BriefingData& data);
// One dial of the plan slide: lit dots 0..5 and its step text.
struct DialLine {
  QString label;
  int lit = 0;
  QString step;
};
QList<DialLine> planDials(const RacePlan& plan);

// One starter card of the roles slide.
struct RoleCard {
  int number = 1;
  QString name;
  QString role;
  QString note;
};
QList<RoleCard> roleCards(const MagnetBoard& board);

// "In", "Maybe", "Out" or "No answer".
QString availabilityGroup(const std::optional<StageAvailability>& answer);
struct AvailabilityGroup {
  QString name;
  QStringList riders;
};
// The groups that have riders, in the order In, Maybe, Out, No answer.
QList<AvailabilityGroup> availabilityGroups(const BriefingData& data, const BriefingExtras& extras);
// The objective line ("—" without one) and the standing line (none).
std::pair<QString, std::optional<QString>> seasonObjective(const BriefingExtras& extras);
// The lines under "Last results": "—" alone when there is nothing to show,
// nothing at all when there are round lines but none with a place.
QStringList lastResults(const BriefingExtras& extras);

// One team of the opposition slide.
struct OpponentRow {
  QString team;
  std::optional<QString> jersey;  // "Yellow jersey"
  QString velo;                   // "412", "—"
  QString leaders;
};
struct Opposition {
  bool zwiftKnown = false;
  QList<OpponentRow> rows;  // at most five
};
Opposition opposition(const BriefingData& data, const BriefingExtras& extras);
QString likelyLeaders(const QList<StartlistEntry>& riders, const BriefingExtras& extras);

// The stakes slide.
struct Stakes {
  std::optional<QString> position;  // "3rd of 12": none without a standing
  QList<Fact> facts;                // the standing's rows, or the ZRL season's
  bool season = false;              // the rows are the ZRL season so far
  QList<Fact> jerseys;              // at most four
};
// None when there is nothing to show.
std::optional<Stakes> stakes(const BriefingExtras& extras);

// One starter row of the debrief: name, what was planned, what happened.
struct DebriefRow {
  QString name;
  QString planned;
  QString happened;
};
QList<DebriefRow> debriefRows(const BriefingExtras& extras, const MagnetBoard& board);
// "42 points"; none without points.
std::optional<QString> pointsText(const RaceOutcome& outcome, const QString& unit);

// The podium's three columns in a space of `width` x `height`: left to
// right the second, first and third rider; a column without a rider is none.
struct PodiumStep {
  int number = 1;
  double x = 0;
  double width = 0;
  double height = 0;  // of the step box
  std::optional<OutcomeRider> rider;
};
double podiumUnit(double height);
QList<PodiumStep> podiumSteps(const QList<OutcomeRider>& podium, double width, double height);

}  // namespace slide_figures
}  // namespace qor
