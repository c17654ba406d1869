#pragma once

#include "app/core/lineups/stage_lineup_api.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What the signed-in user may do with the team's ZRL rounds.
struct ZrlCaps {
  bool manage = false;
  bool lineupEdit = false;
  bool lineupSubmit = false;
  bool viewAvailability = false;
  bool zrlLineup = false;

  bool operator==(const ZrlCaps&) const = default;
};

// One ZRL round on the team's board (the parts the home reads).
struct ZrlRound {
  QString eventId;
  QDateTime startsAt;  // local
  qint64 round = 1;
  std::optional<qint64> raceNumber;
  bool canAnswer = false;
  std::optional<StageAvailability> myAvailability;
  std::optional<QDateTime> answerBy;  // local
  std::optional<QString> squad;
  bool wtrlRegistered = false;

  // Nothing unless "event_id" is a text and "starts_at" reads as a time.
  static std::optional<ZrlRound> fromJson(const QJsonValue& value);
  // "Round 3", "Round 3 · Race 2".
  QString roundLabel() const;

  bool operator==(const ZrlRound&) const = default;
};

// The team's ZRL board ("fn_zrl_board"), rounds in the server's order.
struct ZrlBoard {
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  ZrlCaps caps;
  QList<ZrlRound> rounds;

  // Anything but an object gives the empty board.
  static ZrlBoard fromResponse(const QJsonValue& answer);
  // The first round in board order that starts after `now`.
  std::optional<ZrlRound> upcoming(const QDateTime& now) const;

  bool operator==(const ZrlBoard&) const = default;
};

}  // namespace qor
