#pragma once

#include "app/core/zrl/zrl_board.h"
#include "app/core/zrl/zrl_result.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// A rider's answer to one race of the season.
struct ZrlSeasonAnswer {
  std::optional<StageAvailability> status;  // the stored answer
  StageAvailability effective = StageAvailability::unknown;
  std::optional<QString> setByName;
  std::optional<QString> setReason;
  bool inLineup = false;
  bool isReserve = false;
  bool lineupShown = false;

  // Nothing unless an object.
  static std::optional<ZrlSeasonAnswer> fromJson(const QJsonValue& value);
  // "set by Ana · away that week"; nothing without a setter.
  std::optional<QString> setByLine() const;
  bool operator==(const ZrlSeasonAnswer&) const = default;
};

// One rider's entry of a race; the answer keys sit on the member row itself.
struct ZrlSeasonMember {
  QString riderId;
  QString name = QStringLiteral("Rider");
  bool hasZwiftId = true;
  ZrlSeasonAnswer answer;

  static std::optional<ZrlSeasonMember> fromJson(const QJsonValue& value);
  bool operator==(const ZrlSeasonMember&) const = default;
};

// A rider of the team for the season grid.
struct ZrlSeasonRider {
  QString riderId;
  QString name = QStringLiteral("Rider");
  bool hasZwiftId = true;  // false only for the JSON false

  static std::optional<ZrlSeasonRider> fromJson(const QJsonValue& value);
  bool operator==(const ZrlSeasonRider&) const = default;
};

// One race of the season grid.
struct ZrlSeasonRace {
  QString eventId;
  QString title = QStringLiteral("ZRL round");
  QDateTime startsAt;  // local
  std::optional<QString> startsAtLeague;
  QString season = QStringLiteral("ZRL");
  qint64 round = 1;
  std::optional<qint64> raceNumber;
  std::optional<QString> category;
  std::optional<QString> division;
  std::optional<QString> route;
  std::optional<QString> squad;
  std::optional<QString> wtrlUrl;
  std::optional<QDateTime> wtrlDeadline;  // local
  bool wtrlRegistered = false;
  bool published = false;
  qint64 starters = 0;
  bool started = false;
  bool canAnswer = false;
  std::optional<ZrlSeasonAnswer> my;
  QList<ZrlSeasonMember> members;
  std::optional<ZrlResult> result;
  std::optional<ZrlLeague> league;
  std::optional<ZrlRegion> region;
  std::optional<qint64> divisionNo;
  // Kept, not shown.
  std::optional<QString> format;
  std::optional<QString> world;
  std::optional<QString> answerByLeague;
  std::optional<QString> wtrlDeadlineLeague;
  std::optional<QString> wtrlRegisteredByName;
  std::optional<qint64> startersWanted;
  std::optional<qint64> reservesMax;
  std::optional<QDateTime> answerBy;  // local

  // Nothing unless "event_id" is a text and "starts_at" reads as a time.
  static std::optional<ZrlSeasonRace> fromJson(const QJsonValue& value);
  QString columnLabel() const;  // "R3", "R3·2"
  QString roundLabel() const;   // "Round 3 · Race 2"
  // The league-time start the server wrote, else "4/11 19:00" in local time.
  QString whenShort() const;
  std::optional<ZrlSeasonMember> member(const QString& riderId) const;
  QString leagueLine() const;
  bool operator==(const ZrlSeasonRace&) const = default;
};

// The team's ZRL season ("fn_zrl_season_board").
struct ZrlSeasonBoard {
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> teamTag;
  QString timezone = QStringLiteral("Europe/Copenhagen");
  ZrlCaps caps;
  QStringList seasons;
  QStringList squads;
  QList<ZrlSeasonRider> riders;
  QList<ZrlSeasonRace> races;

  // Anything but an object gives the empty board; a list field that is
  // present and not a list fails (RecordFormatError).
  static ZrlSeasonBoard fromResponse(const QJsonValue& answer);
  // The races that start strictly after `now`, in list order.
  QList<ZrlSeasonRace> upcoming(const QDateTime& now) const;
  // Of the upcoming races, the one that starts first (the first in list
  // order on equal starts); none when no race is ahead.
  std::optional<ZrlSeasonRace> nextRace(const QDateTime& now) const;
  // Squad label ("" for races without one) -> the last non-empty league line of its races.
  QMap<QString, QString> leagueLines() const;
  bool operator==(const ZrlSeasonBoard&) const = default;
};

// The riders' places per race ("fn_zrl_season_rider_results").
struct ZrlSeasonRiderResults {
  QHash<QString, QHash<QString, ZrlPlace>> events;  // event id -> rider id -> place

  // Empty for any other shape than {"events": {event: {rider: place}}}.
  static ZrlSeasonRiderResults fromJson(const QJsonValue& value);
  std::optional<ZrlPlace> place(const QString& eventId, const QString& riderId) const;
  bool operator==(const ZrlSeasonRiderResults&) const = default;
};

}  // namespace qor
