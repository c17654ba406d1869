#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One line of a revealed classification, in classification order.
struct RevealRow {
  QString place;  // "1", "2", ... or "DNF"
  QString name;
  QColor teamColor;
  std::optional<QString> teamName;
  std::optional<QString> teamId;
  std::optional<QString> teamTag;
  std::optional<qint64> timeMs;  // none for a rider without a finish
  std::optional<QString> extra;  // the points column, "<n> pts"
  bool highlight = false;        // the user's own rider or one of the user's team

  bool isWinner() const { return place == QStringLiteral("1"); }
};

// What a results view hands to its reveal: built by the calling screen.
struct RevealData {
  QString onceKey;  // claimed in the moment ledger: one reveal per key and user
  QString eyebrow;
  QString title;
  QString countLine;  // "1 finisher", "<n> finishers"
  QList<RevealRow> rows;
  QString winnerCaption;  // "Stage winner", ...
  std::optional<QString> pointsLine;
  bool hasWinner = false;

  // The first row when it is placed "1" and presented as the winner.
  std::optional<RevealRow> winner() const;
  // The first row's time when it is placed "1", whether or not it is presented.
  std::optional<qint64> leaderMs() const;
  // What assistive technology reads when the reveal starts.
  QString announce() const;
};

}  // namespace qor
