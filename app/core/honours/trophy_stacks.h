#pragma once

#include "app/core/honours/trophy.h"

#include <QList>
#include <QString>

namespace qor {

// Like trophies a shelf shows as one slot: a team's five stage wins of one
// season. The first trophy, in cabinet order, stands for the stack.
struct TrophyStack {
  QList<Trophy> trophies;  // never empty

  const Trophy& first() const { return trophies.first(); }
  qsizetype size() const { return trophies.size(); }
  // The trophy's id for a stack of one, else "stack-" and the first one's id.
  QString id() const;
  // The title for one; "Stage wins ×3", "ZRL podiums ×2" or "<title> ×n" for more.
  QString label() const;
};

// The trophies in cabinet order, gathered into stacks in the order of their
// first trophy. The team's own items (no kind) stand alone; an award joins
// the first earlier stack of the same kind, form, metal, jersey, season,
// team and role (a missing value equals only a missing one).
QList<TrophyStack> cabinetStacks(const QList<Trophy>& trophies);

// The medal count of a cabinet: the trophies that are not retracted, and how
// many of them are gold, silver and bronze.
struct TrophyTally {
  int gold = 0;
  int silver = 0;
  int bronze = 0;
  int total = 0;

  static TrophyTally of(const QList<Trophy>& trophies);
  bool operator==(const TrophyTally&) const = default;
};

}  // namespace qor
