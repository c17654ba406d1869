#pragma once

#include "app/core/lineups/race_role.h"
#include "app/features/briefing_room/briefing_route.h"
#include "app/features/lineup_board/lineup_board_api.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace qor {

// The places a magnet can be dropped on. Two zones are the same when they are
// of one kind with one value; every bench is the same bench.
struct StarterZone {
  qint64 place = 1;  // from 1
  bool operator==(const StarterZone&) const = default;
};
struct ReserveZone {
  qint64 place = 1;  // from 1
  bool operator==(const ReserveZone&) const = default;
};
struct RoleZone {
  RaceRole role = RaceRole::leader;
  bool operator==(const RoleZone&) const = default;
};
struct PointZone {
  QString pointId;  // a key point of the route
  bool operator==(const PointZone&) const = default;
};
struct BenchZone {
  bool operator==(const BenchZone&) const = default;
};

using MagnetZone = std::variant<StarterZone, ReserveZone, RoleZone, PointZone, BenchZone>;

// "starter 2", "reserve 1", "role road_captain", "point kom-1", "bench".
QString toString(const MagnetZone& zone);
size_t qHash(const MagnetZone& zone, size_t seed = 0);

// A rider's instructions taken apart: the free note and the route points named
// in front of it.
struct ParsedInstruction {
  std::optional<QString> note;
  QStringList pointIds;  // in the order the text names them, each once
  bool operator==(const ParsedInstruction&) const = default;
};

// The free note and the route points of an instruction text. Only a text that
// begins exactly with "Route: ", closes its list with ")." and names only
// points this route has carries points; any other text is wholly the note.
ParsedInstruction parseInstruction(const std::optional<QString>& text, const WhiteboardRoute& route);

// "Route: KOM 1 (km 12.4), Finish (km 38.0). <note>": the points in order of
// distance, then the trimmed note; the note alone without points; none when
// there is neither.
std::optional<QString> composeInstruction(QList<BoardKeyPoint> points, const std::optional<QString>& note);

// The whiteboard's rules over a line-up board model and the route drawn on
// it: where a dropped magnet goes, which route points a rider was given and
// who stands at a point. Route points live inside the starter's instruction
// text, so they are saved and shown with the line-up. The board holds no other
// state: the screen makes a new one whenever it makes a new model.
class MagnetBoard {
 public:
  // An instruction the board writes never grows past this.
  static constexpr qsizetype kMaxInstruction = 500;
  // A rider is sent to at most this many route points.
  static constexpr qsizetype kMaxPoints = 4;

  MagnetBoard(std::shared_ptr<LineupBoardModel> model, WhiteboardRoute route);
  // Over a model of its own, such as a loaded briefing's fresh model.
  MagnetBoard(LineupBoardModel model, WhiteboardRoute route)
      : MagnetBoard(std::make_shared<LineupBoardModel>(std::move(model)), std::move(route)) {}

  LineupBoardModel& model() { return *model_; }
  const LineupBoardModel& model() const { return *model_; }
  const std::shared_ptr<LineupBoardModel>& sharedModel() const { return model_; }
  const WhiteboardRoute& route() const { return route_; }

  // Every starting place of the draft, every reserve place, the roles in
  // their order, the route points from left to right, the bench last.
  QList<MagnetZone> zones() const;

  // Places the rider: the only operation that changes the model. Applied,
  // not applied (nothing to show) or refused with the text to show.
  BoardOutcome drop(const QString& riderId, const MagnetZone& zone);

  // The starter's route point ids in instruction order; empty for anybody else.
  QStringList pointsOf(const QString& riderId) const;
  // The starters, in starter order, sent to the point.
  QStringList ridersAt(const QString& pointId) const;
  // The free note of the rider's pick (starter or reserve); none without a pick.
  std::optional<QString> freeTextOf(const QString& riderId) const;
  // The rider's pick among the starters, then the reserves.
  std::optional<LineupPick> pickOf(const QString& riderId) const;
  bool isStarter(const QString& riderId) const;

  // The place numbers of every starting (reserve) place of the draft in rows
  // of `perRow`, so a layout never leaves out a place the draft has.
  QList<QList<qint64>> starterRows(int perRow = 3) const;
  QList<QList<qint64>> reserveRows(int perRow = 3) const;
  // The bench riders in the board's order.
  QStringList benchRiders() const;
  // The bench rider after the given one, wrapping round; the first without
  // one or when it is not on the bench; none on an empty bench. Lets a
  // keyboard reach every rider of the bench, not only the first.
  std::optional<QString> benchRiderAfter(const std::optional<QString>& riderId) const;

 private:
  BoardOutcome ensureStarter(const QString& riderId);
  BoardOutcome assignPoint(const QString& riderId, const QString& pointId);
  void stripPoints(const QString& riderId);
  bool isReserve(const QString& riderId) const;

  std::shared_ptr<LineupBoardModel> model_;
  WhiteboardRoute route_;
};

}  // namespace qor
