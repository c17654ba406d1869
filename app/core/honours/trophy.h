#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One honour of a team, read from a "team_trophies" row. The league and ZRL
// award theirs with an award key; the team's own items (club events, the
// founding) have none. A retracted trophy keeps its row but leaves every
// cabinet.
struct Trophy {
  enum class Metal { gold, silver, bronze, pewter, keepsake };

  QString id;
  std::optional<QString> teamId;
  QString title;                      // "Trophy" for a missing or blank one
  std::optional<QString> season;      // trimmed; blank gives none
  std::optional<QString> note;
  std::optional<QString> achievedText;  // "achieved_at" as stored, for showing
  std::optional<QDateTime> achievedAt;
  std::optional<QDateTime> createdAt;
  QString form = QStringLiteral("cup");         // cup, medal, jersey, shield
  QString category = QStringLiteral("custom");  // league, zrl, custom
  std::optional<int> placement;
  std::optional<QString> awardKey;
  bool retracted = false;
  std::optional<QString> teamName;
  QStringList names;  // engraved riders; never read from a row

  // A row without "form" reads as a cup, one without "category" (or with an
  // unknown one) as the team's own; placements outside 1..999 are none.
  static Trophy fromRow(const QJsonObject& row);

  bool isAwarded() const { return awardKey.has_value(); }
  // Keepsake for the team's own items; else by placement (pewter beyond 3).
  Metal metal() const;
  // "Winner", "2nd place", ..., "Keepsake" or "Commemorative".
  QString placementLabel() const;
  // A copy with the engraved names (kept when none) and, unless it has one,
  // the given team name (trimmed, when not blank).
  Trophy withNames(const std::optional<QStringList>& names, const std::optional<QString>& teamName) const;
};

// Each trophy with its entry of the winners map and the team name.
QList<Trophy> withTrophyNames(const QList<Trophy>& trophies, const std::optional<QString>& teamName,
                              const QHash<QString, QStringList>& winners);

}  // namespace qor
