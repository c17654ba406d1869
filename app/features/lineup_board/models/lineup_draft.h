#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace qor {

// One picked rider with what the staff set for them.
struct LineupPick {
  LineupRider rider;
  std::optional<RaceRole> role;
  std::optional<QString> instructions;
  std::optional<QString> overrideReason;  // why a rider who cannot race was picked

  const QString& riderId() const { return rider.riderId; }
};

// One line of a draft as it is saved.
struct LineupEntry {
  QString riderId;
  bool reserve = false;
  std::optional<qint64> slot;
  std::optional<RaceRole> role;
  std::optional<QString> instructions;
  std::optional<QString> overrideReason;

  // The element of "p_riders": optional keys only when set (texts trimmed).
  QJsonObject toJson() const;
};

// The working line-up of one team for one race: a starter's slot is its place.
struct LineupDraft {
  qint64 starterPlaces = 8;
  qint64 reservePlaces = 2;
  QList<LineupPick> starters;
  QList<LineupPick> reserves;

  // The board's limits and picks, each with the rider's own role, instructions
  // and reason. A rider the board lists both as starter and as reserve is
  // picked once, as a reserve (as the team view tells them).
  static LineupDraft fromBoard(const LineupBoard& board);

  bool isPicked(const QString& riderId) const;
  void remove(const QString& riderId);
  bool hasOverrides() const;
  // Picks of riders who cannot race without a reason, starters first.
  QList<LineupPick> missingOverrides() const;
  QList<LineupEntry> entries() const;
  QJsonArray entriesJson() const;
  // Changes whenever anything saved changes: a JSON array of the entries'
  // six values, so no text in a name or note can make two drafts look alike.
  QString fingerprint() const;
};

// One row of the plain-text line-up: "2 Ada (Leader)".
struct LineupTextRow {
  QString name;
  QVariant prefix;  // a starter's slot; none for reserves
  std::optional<RaceRole> role;
};

// The title, "Starters: ..." ("—" without any) and, with reserves, "Reserves: ...".
QString lineupAsText(const QString& title, const QList<LineupTextRow>& starters,
                     const QList<LineupTextRow>& reserves);

}  // namespace qor
