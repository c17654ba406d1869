#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// Who gave an honour: the league (titles, jerseys, stage wins), the team's
// ZRL results, or the team itself ("Team's own").
enum class TrophyCategory { league, zrl, custom };
// The shape a trophy is drawn in.
enum class TrophyForm { cup, medal, jersey, shield };
// The leader jersey of a jersey award: yellow the general classification,
// green the points, red the mountains.
enum class TrophyJersey { yellow, green, red };
// On a rider's honour: won personally, or shared as a member of the squad.
enum class TrophyRole { winner, member };
// The finish, never stored: derived from the category and placement.
enum class TrophyMetal { gold, silver, bronze, pewter, keepsake };

// One honour of a team or of a rider, read from a "team_trophies" row or a
// row of "fn_rider_trophies" (the same shape). The league and ZRL award
// theirs with an award key; the team's own items (club events, the
// founding) have none. A retracted trophy keeps its row but leaves every
// cabinet.
struct Trophy {
  using Metal = TrophyMetal;

  QString id;
  std::optional<QString> teamId;
  QString title = QStringLiteral("Trophy");  // "Trophy" for a missing or blank one
  std::optional<QString> season;             // trimmed; blank gives none
  std::optional<QString> note;
  std::optional<QString> achievedText;  // "achieved_at" as stored, for showing
  std::optional<QDateTime> achievedAt;
  std::optional<QDateTime> createdAt;
  // The category and form by their stored names ("league", "cup", ...):
  // the team editor and the CV write them so. Reading keeps only known names.
  QString form = QStringLiteral("cup");         // cup, medal, jersey, shield
  QString category = QStringLiteral("custom");  // league, zrl, custom
  std::optional<TrophyJersey> jersey;
  std::optional<int> placement;
  std::optional<QString> awardKey;
  std::optional<QDateTime> retractedAt;
  bool retracted = false;  // "retracted_at" holds a value: the award was withdrawn
  std::optional<TrophyRole> role;
  std::optional<QString> teamName;
  std::optional<QString> teamTag;
  std::optional<QJsonObject> cardDesign;  // the winning team's identity JSON
  QStringList names;                      // engraved riders; never read from a row

  // The record of a row. A missing or non-text "id", or a text field of
  // another JSON type (a number as "title"), throws RecordFormatError. A
  // "placement" that is not a number reads as none, so that one odd value
  // does not hide the whole cabinet; a number is truncated (2.0 gives 2) and
  // one outside 1..999 is none. Enumerations match their names exactly.
  static Trophy fromRow(const QJsonObject& row);

  TrophyCategory trophyCategory() const;
  TrophyForm trophyForm() const;
  bool isAwarded() const { return awardKey.has_value(); }
  bool isWinner() const { return role == TrophyRole::winner; }
  // From the award key's prefix: "stage", "jersey", "division",
  // "zrl-season", "zrl-podium" or "other"; none without an award key.
  std::optional<QString> kind() const;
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
