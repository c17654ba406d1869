#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The manager home board as the home reads it from "fn_my_home_board" (the
// league cache keeps the raw answer as HomeBoard). Every field reads
// leniently: a count that is neither a number nor an integer text is
// nothing, a stage or row without its text id is left out.

// One stage on the board.
struct BoardStage {
  QString stageId;
  std::optional<qint64> number;
  std::optional<QString> name;
  std::optional<QDateTime> raceDate;        // local time
  std::optional<QDateTime> lineupDeadline;  // local time
  std::optional<QString> divisionName;
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<qint64> unanswered;

  static std::optional<BoardStage> fromJson(const QJsonValue& value);
  // "Stage 4", else the name, else "Next stage".
  QString label() const;
};

// What waits for the signed-in rider personally.
struct MyTurn {
  std::optional<BoardStage> availability;
  qint64 offers = 0;
  qint64 renewals = 0;
};

struct WatchRow {
  QString riderId;
  QString name = QStringLiteral("Rider");
  qint64 value = 0;
  bool isFreeAgent = false;
  qint64 seasonsLeft = 0;
};

struct MarketWatch {
  QList<WatchRow> riders;
  qint64 count = 0;
};

// The promotion rules of the team's division.
struct DivisionRules {
  QString divisionId;
  std::optional<QString> name;
  qint64 promotionSpots = 0;
  qint64 relegationSpots = 0;
  qint64 teams = 0;
  std::optional<QString> upName;
  std::optional<QString> downName;
};

struct HomeBoardCaps {
  bool lineupEdit = false;
  bool viewAvailability = false;
  bool moneyManage = false;
  bool financesView = false;
  bool squadPlan = false;
};

struct HomeBoardModel {
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  bool staff = false;
  HomeBoardCaps caps;
  std::optional<BoardStage> lineup;
  std::optional<BoardStage> nextStage;
  std::optional<qint64> offersWaiting;
  std::optional<qint64> expiring;
  std::optional<qint64> treasury;
  std::optional<qint64> sponsorsEnding;
  std::optional<MarketWatch> watchlist;
  std::optional<DivisionRules> division;
  MyTurn mine;

  // An answer that is not an object gives the empty board; a "team_id" that
  // is neither text nor null throws RecordFormatError (the load fails whole).
  static HomeBoardModel fromJson(const QJsonValue& answer);
  static const HomeBoardModel& empty();
};

}  // namespace qor
