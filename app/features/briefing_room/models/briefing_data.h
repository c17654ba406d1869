#pragma once

#include "app/core/lineups/lineup_records.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/race_day/race_day_api.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What a ZRL round's briefing knows of the round beyond the race day: the
// team's board settings and the round's own line-up and route names. The
// race day keeps only what its own screen shows, so the briefing reads these
// from the same board answer ("fn_zrl_board").
struct BriefingZrlPick {
  QString riderId;
  QString name = QStringLiteral("Rider");
  std::optional<qint64> slot;
  std::optional<qint64> rank;
  std::optional<RaceRole> role;
  std::optional<QString> instructions;
};

struct BriefingZrlRound {
  QString eventId;
  QString season = QStringLiteral("ZRL");
  std::optional<QString> world;
  std::optional<QString> route;
  qint64 startersWanted = 5;
  qint64 reservesMax = 2;
  QList<BriefingZrlPick> starters;
  QList<BriefingZrlPick> reserves;
};

struct BriefingZrlBoard {
  QString timezone = QStringLiteral("Europe/Copenhagen");
  bool lineupEdit = false;
  bool zrlLineup = false;
  QList<BriefingZrlRound> rounds;

  // Anything but an object reads as the empty board; rounds without a text
  // "event_id" are skipped.
  static BriefingZrlBoard fromResponse(const QJsonValue& answer);
  const BriefingZrlRound* round(const QString& eventId) const;
};

// Everything the briefing room loaded for one league stage or ZRL round.
// Edits go through a line-up board model made from it (`model`), never into
// it, so a reload or a conflict check can always compare against what was
// loaded.
struct BriefingData {
  RaceDayData day;
  BoardKind kind = BoardKind::stage;
  bool editable = false;
  std::optional<QString> reason;  // why the line-up cannot be edited
  qint64 starterSlots = 6;
  qint64 reserveSlots = 2;
  QList<LineupRider> riders;
  QList<LineupPick> starters;  // in slot order
  QList<LineupPick> reserves;  // in reserve order
  std::optional<RouteFacts> route;
  qint64 laps = 1;
  // The stage's own elevation as the league set it (none for a ZRL round):
  // where there is one, it is the race's climbing on every page.
  std::optional<double> stageElevationM;
  std::optional<QDateTime> startsAt;  // on the league's wall clock
  // The round's board for a ZRL briefing (none for a stage, or when the
  // board could not be read).
  std::optional<BriefingZrlBoard> zrlBoard;

  // A view-only briefing of the race day's own line-up: placeholder riders
  // "s<slot>" / "r<order>" (or the running count when the race day gives
  // none), at least 5 (ZRL) or 6 (stage) starting places and 2 reserve places.
  static BriefingData readOnly(const RaceDayData& day, std::optional<QDateTime> startsAt,
                               std::optional<RouteFacts> route, qint64 laps = 1,
                               std::optional<QString> reason = std::nullopt);

  // A new board model over copies of the picks; its edits never reach this value.
  LineupBoardModel model() const;
  // The name of the rider with that id among `riders`; "Rider" when absent.
  QString nameOf(const QString& riderId) const;
  // The stage id or ZRL event id the briefing is for.
  const QString& id() const { return day.id; }
};

// The short name every briefing view prints on a rider's magnet: "Ada L."
// for "Ada Lovelace", the one word of a one-word name, "Rider" for none.
QString magnetName(const QString& name);
// One or two capital initials ("AL"); "?" without a word. Cut by the
// characters a reader sees, so an accented or emoji initial stays whole.
QString magnetInitials(const QString& name);

}  // namespace qor
