#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace qor {

struct StageProfile;

// What a key point of the whiteboard's route is; the declaration order is the
// order the kinds are listed in.
enum class BoardPointKind { sprint, kom, finish };

// "BoardPointKind.kom".
QString toString(BoardPointKind kind);

// One place on the route that a rider can be sent to: a climb's top, a sprint
// line or the finish, already placed in drawing fractions.
struct BoardKeyPoint {
  QString id;     // "finish", "kom-<n>", "sprint-<n>"; unique within a route
  BoardPointKind kind = BoardPointKind::finish;
  QString label;  // "Finish", "KOM <n>", "Sprint <n>": also the name instructions use
  QString tag;    // "F", "K<n>", "S<n>": the marker text and compact lists
  double km = 0;  // from the start
  int lap = 0;    // 0 in the lead-in before the first lap
  double x = 0;   // 0 at the start, 1 at the finish
  double y = 0;   // 0 at the top of the drawing, 1 at the bottom
  std::optional<QString> category;  // a climb's category, the finish's type; none for a sprint
  int row = 0;    // label row 0, 1 or 2 (layoutLabelRows)

  // "KOM 1 · Cat 2 · km 12.4", "Finish · uphill · km 38.0", "Sprint 1 · km 4.2".
  QString detail() const;
  bool operator==(const BoardKeyPoint&) const = default;
};

// A stage profile made ready for drawing: every coordinate is a fraction of
// the drawing area, so views only scale it. Built once per load, then read.
struct WhiteboardRoute {
  // The drawn profile line has at most this many points, whatever the
  // resolution of the recorded ride.
  static constexpr int kMaxLinePoints = 160;

  QList<QPointF> points;              // the profile line in route order
  QList<BoardKeyPoint> keyPoints;     // by x, each with its label row
  QList<double> lapLines;             // x of every lap start after the first
  double totalKm = 0;
  int laps = 1;
  bool approximate = false;           // drawn from the route's climbs, not a recorded ride

  static WhiteboardRoute fromProfile(const StageProfile& profile);
  // A briefing without route facts: nothing to draw, one lap.
  static const WhiteboardRoute& empty();

  // The first key point with that id.
  std::optional<BoardKeyPoint> point(const QString& id) const;

  bool operator==(const WhiteboardRoute&) const = default;
};

// The points sorted by x, each with the first of three label rows whose last
// label lies at least `gap` (a fraction of the width) to its left; row 0 when
// none does. Neighbours closer than the gap stagger over the rows.
QList<BoardKeyPoint> layoutLabelRows(QList<BoardKeyPoint> points, double gap = 0.07);

// A distance as instructions and details print it: one decimal ("38.0").
QString kmText(double km);

}  // namespace qor
