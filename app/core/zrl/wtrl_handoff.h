#pragma once

#include "app/core/zrl/zrl_board.h"

#include <QList>
#include <QString>

namespace qor {

// "https://www.wtrl.racing/": where a hand-off goes without a WTRL link of its own.
QString wtrlHomeUrl();
// The link itself, trimmed, when it is a WTRL link; else WTRL's home address.
QString wtrlLaunchUri(const QString& link);

// The plain-text checklist that the hand-off sheet shows and copies:
// "Team — Season · Round 3", the league-time start and category line,
// "Starters: 1. Mia, 2. Tom" and, with reserves, "Reserves: 1. Vik".
QString wtrlChecklistText(const ZrlRound& round, const QString& teamName, const QString& zoneLabel);

// The published line-up as plain text for the clipboard:
// "ZRL 2026/27 R3 · A · B · 19:45 Copenhagen", "Starters: 1 Mia (Leader) · 2 Tom", "Reserves: Vik".
QString zrlLineupText(const ZrlRound& round, const QString& zoneLabel);

// One numbered step of the hand-off.
struct WtrlHandoffStep {
  int number = 0;
  QString title;
  QString subtitle;
  bool operator==(const WtrlHandoffStep&) const = default;
};

// What the WTRL hand-off sheet shows for a round of a board.
struct WtrlHandoff {
  QString link;       // the page "Open WTRL →" opens
  QString checklist;  // what "Copy list" copies
  ZrlRound round;
  bool canMark = false;  // line-up staff may mark the round registered

  static WtrlHandoff forRound(const ZrlRound& round, const ZrlBoard& board);

  // "Finish on WTRL".
  static QString heading();
  // "Qorvane Dizuro does not register for you: do these on wtrl.racing."
  static QString intro();
  QList<WtrlHandoffStep> steps() const;
  // The warning while the line-up is still a draft; nothing once published.
  std::optional<QString> draftNote() const;
  // The registered line when the round is registered and the viewer may mark.
  std::optional<QString> registeredLine(const QDateTime& now) const;
  // Whether to offer "Mark as registered on WTRL".
  bool offersMark() const { return canMark && !round.wtrlRegistered; }
};

}  // namespace qor
