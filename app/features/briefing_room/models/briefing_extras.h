#pragma once

#include "app/core/lineups/lineup_records.h"
#include "app/core/utils/formatters.h"
#include "app/features/race_plan/race_plan_api.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One rider of a race result as slides and the debrief mail print it.
struct OutcomeRider {
  QString name;   // the full name
  QString place;  // as printed, "3rd"

  bool operator==(const OutcomeRider&) const = default;
};

// A race result of the team: a stage's finishers or a ZRL round's team place.
struct RaceOutcome {
  QString title;
  std::optional<qint64> placeNumber;  // the team's place
  std::optional<double> points;       // the team's points (ZRL only)
  QList<OutcomeRider> riders;         // in finishing order
  QStringList extraLines;

  // The place as printed: "3rd", "—" without one.
  QString place() const;
  // One "<magnet name> — <place>" line a rider, then the extra lines.
  QStringList lines() const;
  // The place text of the first rider whose magnet name is that of `name`.
  std::optional<QString> resultOf(const QString& name) const;

  bool operator==(const RaceOutcome&) const = default;
};

// The first three riders by the number in their place text; riders without
// one after those with one, equal numbers in the outcome's order.
QList<OutcomeRider> debriefPodium(const RaceOutcome& outcome);

// Places print with the house's `ordinal` (formatters.h): 1st, 2nd, 3rd,
// 4th, 11th, 21st, 111th.

// A rider's Zwift figures as the briefing shows them (none of them required).
struct BriefingZwiftData {
  std::optional<QString> zpCategory;
  std::optional<double> velo;

  bool operator==(const BriefingZwiftData&) const = default;
};

// One of the team's recent ZRL races: "R3 · Race 2" with the team's place and points.
struct ZrlRoundLine {
  QString label;
  std::optional<qint64> place;
  std::optional<double> points;

  bool operator==(const ZrlRoundLine&) const = default;
};

// The riders of one other team on the start list, with their mean vELO.
struct OpponentGroup {
  QList<StartlistEntry> riders;
  QString team;
  std::optional<double> velo;
};

// What a briefing shows besides the line-up; every part may be missing.
struct BriefingExtras {
  std::optional<RacePlan> plan;
  std::optional<QString> planLabel;  // "Published", "Draft", "Team defaults"
  std::optional<BriefingFacts> facts;
  QList<StartlistEntry> startlist;
  QHash<QString, std::optional<BriefingZwiftData>> zwift;  // by rider id
  QList<ZrlRoundLine> roundLines;                          // oldest first
  std::optional<RaceOutcome> lastRace;
  std::optional<RaceOutcome> outcome;

  // The other teams of the user's division on the start list (every
  // division when the team is not on it), reserves left out, strongest
  // first; a group without vELO counts as -1.
  QList<OpponentGroup> opponents(const QString& myTeamId) const;
};

}  // namespace qor
