#pragma once

#include "app/core/lineups/race_role.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class QJsonValue;

namespace qor {

// A rider's answer to "can you race this stage?", in its declared order.
enum class StageAvailability { yes, maybe, no, injured, unavailable, unknown };

// The wire value ("yes", "maybe", ...), and back; none for another text.
QString stageAvailabilityWire(StageAvailability answer);
std::optional<StageAvailability> stageAvailabilityFromWire(const QString& wire);
// The member whose wire value the JSON text is; unknown for anything else
// (where the backend reports an effective answer).
StageAvailability parseStageAvailability(const QJsonValue& value);
// "I'm in", "Maybe", "Out", "Injured", "Unavailable", "No answer".
QString stageAvailabilityLabel(StageAvailability answer);
// No, injured and unavailable: the rider cannot race.
bool cannotRace(StageAvailability answer);

// The state of a team's line-up for a stage; the order is the state chip's index.
enum class LineupState { none, draft, submitted, locked };

LineupState parseLineupState(const QJsonValue& value);
QString lineupStateLabel(LineupState state);

// A text of at least one character, untrimmed (blanks pass); else nothing.
std::optional<QString> readNonEmptyString(const QJsonValue& value);

// The places of a line-up as a format's rule allows them: 1 to 8 starters and
// 0 to 6 reserves. A count from the backend is clamped into that range where
// it is read, so that nothing sized by it (one slot a place) can run away.
inline constexpr qint64 kMostStarterPlaces = 8;
inline constexpr qint64 kMostReservePlaces = 6;
qint64 starterPlacesWithin(qint64 places);
qint64 reservePlacesWithin(qint64 places);

// A team's line-up for a stage as the backend summarises it (the answer of
// save, submit and unsubmit, and the "lineup" object of other answers).
struct LineupSummary {
  LineupState state = LineupState::none;
  bool autoSet = false;    // set at the deadline because nothing was saved
  bool fromDraft = false;  // locked at the deadline from a saved draft
  qint64 filled = 0;
  qint64 removed = 0;
  qint64 promoted = 0;
  qint64 warned = 0;
  qint64 lost = 0;
  bool autoLineup = true;  // the league fills line-ups at the deadline
  qint64 starters = 0;
  qint64 reserves = 0;
  qint64 maxStarters = 8;
  qint64 maxReserves = 2;
  std::optional<QDateTime> savedAt;
  std::optional<QDateTime> submittedAt;
  std::optional<QString> submittedBy;
  std::optional<QDateTime> lockedAt;
  std::optional<QDateTime> unlockedUntil;
  std::optional<QString> closed;

  // Never nothing: anything but an object reads as an empty one.
  static LineupSummary fromJson(const QJsonValue& value);
};

// The signed-in rider's own place in the team's line-up.
struct LineupSelection {
  std::optional<qint64> slot;
  bool reserve = false;
  std::optional<RaceRole> raceRole;
  std::optional<QString> instructions;

  static std::optional<LineupSelection> fromJson(const QJsonValue& value);
};

// The signed-in rider's own status for a stage ("fn_stage_my_status").
struct MyStageStatus {
  QString stageId;
  std::optional<QDateTime> deadline;
  std::optional<QDateTime> raceDate;
  bool locked = false;
  std::optional<QString> closed;  // why the stage is closed
  bool onHold = false;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> divisionId;
  bool racing = false;  // true only when the answer says exactly true
  bool canAnswer = false;
  std::optional<StageAvailability> availability;  // the rider's own answer; none when not answered
  std::optional<QString> note;
  std::optional<QDateTime> answeredAt;
  std::optional<QString> condition;
  StageAvailability effective = StageAvailability::unknown;
  LineupSelection selection;  // empty when the answer has none
  std::optional<LineupSummary> lineup;
  bool canEdit = false;
  bool canSubmit = false;
  bool canViewAvailability = false;
  bool canEditCondition = false;

  // Nothing for an answer without a non-empty text "stage_id" (a list of one
  // row is read as the row: set-returning procedures answer so).
  static std::optional<MyStageStatus> fromJson(const QJsonValue& answer);
  // With clearAnswer neither answer nor note; else the given ones replace.
  MyStageStatus copyWith(std::optional<StageAvailability> answer, bool clearAnswer = false,
                         std::optional<QString> note = std::nullopt) const;
};

// A rider's availability as a line-up board shows it.
struct RiderAvailabilityInfo {
  StageAvailability effective = StageAvailability::unknown;
  std::optional<QString> note;
  std::optional<QString> condition;

  bool doubtful() const { return condition == QStringLiteral("doubtful"); }
  static std::optional<RiderAvailabilityInfo> fromJson(const QJsonValue& value);
};

// One rider of a team's line-up board.
struct LineupRider {
  QString riderId;
  QString name = QStringLiteral("Rider");
  std::optional<double> zrs;
  qint64 riderValue = 0;
  std::optional<QString> specialty;
  bool me = false;
  std::optional<RiderAvailabilityInfo> availability;
  std::optional<qint64> slot;    // the starter slot, 1 upward
  std::optional<bool> reserve;   // none without a "pick" object
  bool autoPick = false;         // placed automatically at the deadline
  std::optional<RaceRole> raceRole;
  std::optional<QString> instructions;
  std::optional<QString> overrideReason;
  std::optional<bool> hasZwiftId;  // none: unknown
  std::optional<bool> discordLinked;
  std::optional<bool> womenCategories;

  // The effective answer, unknown without availability information.
  StageAvailability effective() const { return availability ? availability->effective : StageAvailability::unknown; }
  // Only riders with availability information can be ruled out.
  bool cannotRace() const { return availability && qor::cannotRace(availability->effective); }
  bool isReserve() const { return reserve.value_or(false); }
  LineupRider copyWith(std::optional<QString> overrideReason) const;
  static std::optional<LineupRider> fromJson(const QJsonValue& value);
};

// A rider in the line-up who is no longer on the racing roster.
struct OffRosterPick {
  QString riderId;
  QString name = QStringLiteral("Rider");
};

// A team's line-up board for a stage ("fn_team_stage_lineup").
struct LineupBoard {
  QString stageId;
  QString teamId;
  QString teamName = QStringLiteral("Your team");
  bool races = true;
  std::optional<QDateTime> deadline;
  std::optional<QString> closed;
  bool onHold = false;
  bool canEdit = false;
  bool canSubmit = false;
  bool canSetRoles = false;
  bool canViewAvailability = false;
  qint64 starterPlaces = 8;
  qint64 reservePlaces = 2;
  bool autoLineup = true;
  LineupSummary lineup;
  QList<LineupRider> riders;
  QList<OffRosterPick> offRoster;

  // The riders with a slot, by slot (ties keep the board's order).
  QList<LineupRider> starters() const;
  // The riders flagged reserve, in the board's order.
  QList<LineupRider> reserveRiders() const;

  static std::optional<LineupBoard> fromJson(const QJsonValue& value);
};

// One row of a stage's public start list.
struct StartlistEntry {
  QString divisionId;
  QString teamId;
  QString teamName = QStringLiteral("Team");
  QString riderId;
  QString riderName = QStringLiteral("Rider");
  std::optional<qint64> slot;  // none for a reserve
  bool reserve = false;

  static std::optional<StartlistEntry> fromJson(const QJsonValue& value);
};

}  // namespace qor
