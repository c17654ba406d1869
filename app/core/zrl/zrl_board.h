#pragma once

#include "app/core/lineups/race_role.h"
#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/zrl/zrl_league.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The ZRL records read from the backend's answers. The readers are lenient:
// a missing or mistyped field takes its default, an element that gives no
// record is skipped, and only a list field holding something other than an
// array fails the whole answer (RecordFormatError).

// What the signed-in user may do with the team's ZRL rounds.
struct ZrlCaps {
  bool manage = false;
  bool lineupEdit = false;
  bool lineupSubmit = false;
  bool viewAvailability = false;
  bool zrlLineup = false;

  // Anything but an object gives all five false.
  static ZrlCaps fromJson(const QJsonValue& value);
  // "Line-up staff": may build and save the line-up.
  bool lineupStaff() const { return lineupEdit || zrlLineup; }
  // May publish the line-up.
  bool publisher() const { return lineupSubmit || zrlLineup; }

  bool operator==(const ZrlCaps&) const = default;
};

// The server's rule of a race format.
struct ZrlFormatRule {
  qint64 minStarters = 0;
  qint64 maxStarters = 0;
  QStringList wantedRoles;
  std::optional<QString> note;

  // Nothing unless an object with both starter bounds.
  static std::optional<ZrlFormatRule> fromJson(const QJsonValue& value);
  bool operator==(const ZrlFormatRule&) const = default;
};

// One team member's answer for a round.
struct ZrlMember {
  QString riderId;
  QString name = QStringLiteral("Rider");
  StageAvailability effective = StageAvailability::unknown;
  std::optional<StageAvailability> answer;
  bool inLineup = false;
  std::optional<QString> setByName;
  std::optional<QString> setReason;

  static std::optional<ZrlMember> fromJson(const QJsonValue& value);
  bool operator==(const ZrlMember&) const = default;
};

// The team's answers for one round.
struct ZrlAvailabilitySummary {
  // Always all six wire texts ("yes" ... "unknown"), 0 when missing.
  QHash<QString, qint64> counts;
  QList<ZrlMember> members;

  static std::optional<ZrlAvailabilitySummary> fromJson(const QJsonValue& value);
  bool operator==(const ZrlAvailabilitySummary&) const = default;
};

// One picked rider of a saved line-up.
struct ZrlPick {
  QString riderId;
  QString name = QStringLiteral("Rider");
  std::optional<qint64> slot;
  std::optional<qint64> rank;
  std::optional<StageAvailability> effective;
  std::optional<RaceRole> raceRole;
  std::optional<QString> instructions;

  static std::optional<ZrlPick> fromJson(const QJsonValue& value);
  // "Mia", "Mia · Leader".
  QString nameWithRole() const;
  bool operator==(const ZrlPick&) const = default;
};

// The round's saved line-up.
struct ZrlLineup {
  QList<ZrlPick> starters;
  QList<ZrlPick> reserves;

  static std::optional<ZrlLineup> fromJson(const QJsonValue& value);
  bool operator==(const ZrlLineup&) const = default;
};

// One ZRL round on the team's board.
struct ZrlRound {
  QString eventId;
  QString title = QStringLiteral("ZRL round");
  QDateTime startsAt;  // local
  std::optional<QString> startsAtLeague;
  QString season = QStringLiteral("ZRL");
  qint64 round = 1;
  std::optional<qint64> raceNumber;
  std::optional<QString> category;
  std::optional<QString> division;  // the old free-text division
  std::optional<QString> format;
  std::optional<QString> world;
  std::optional<QString> route;
  qint64 startersWanted = 5;
  qint64 reservesMax = 2;
  std::optional<QDateTime> answerBy;  // local
  std::optional<QString> answerByLeague;
  std::optional<QString> wtrlUrl;
  bool published = false;
  bool canAnswer = false;
  std::optional<StageAvailability> myAvailability;
  std::optional<qint64> mySlot;  // the starter slot, else the reserve rank
  bool myIsReserve = false;
  std::optional<RaceRole> myRaceRole;
  std::optional<QString> myInstructions;
  std::optional<ZrlLineup> lineup;
  std::optional<qint64> confirmed;
  std::optional<ZrlAvailabilitySummary> availability;
  std::optional<QString> squad;
  std::optional<QDateTime> wtrlDeadline;  // local
  std::optional<QString> wtrlDeadlineLeague;
  bool wtrlRegistered = false;
  std::optional<QString> wtrlRegisteredByName;
  std::optional<QString> mySetByName;
  std::optional<QString> mySetReason;
  std::optional<ZrlLeague> league;
  std::optional<ZrlRegion> region;
  std::optional<qint64> divisionNo;
  // Kept, not shown.
  std::optional<QDateTime> endsAt;  // local
  std::optional<QString> location;
  std::optional<QString> description;
  std::optional<StageAvailability> myEffective;
  std::optional<qint64> starters;
  std::optional<qint64> reserves;
  std::optional<QDateTime> wtrlRegisteredAt;  // local
  std::optional<ZrlFormatRule> formatRule;

  // Nothing unless "event_id" is a text and "starts_at" reads as a time.
  static std::optional<ZrlRound> fromJson(const QJsonValue& value);

  // "Open · Yellow · B2", with the old division text as legacy division.
  QString categoryLine() const;
  // "R3", "R3·2".
  QString columnLabel() const;
  // "Round 3", "Round 3 · Race 2".
  QString roundLabel() const;
  // "You're starting · slot 4 · Leader", "You're reserve 2"; nothing without a slot.
  std::optional<QString> mySlotLine() const;
  QList<ZrlMember> unanswered() const;
  QString confirmedLine() const;
  bool wtrlUrgent(const QDateTime& now) const;
  // "Registered on WTRL ✓ by Ana", "Register on WTRL by 5/3 09:05 · 2 days".
  std::optional<QString> wtrlLine(const QDateTime& now) const;
  // "Not answered: Mia, Tom +3".
  std::optional<QString> notAnsweredLine() const;
  // "set by Ana · away that week".
  std::optional<QString> mySetByLine() const;
  // The league fields' value; a round saved before those fields existed is
  // read from its old division text.
  ZrlLeagueValue leagueValue() const;

  bool operator==(const ZrlRound&) const = default;
};

// The team's ZRL board ("fn_zrl_board"), rounds in the server's order.
struct ZrlBoard {
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> teamTag;
  QString timezone = QStringLiteral("Europe/Copenhagen");
  ZrlCaps caps;
  std::optional<QString> teamWtrlUrl;
  QList<ZrlRound> rounds;

  // Anything but an object gives the empty board; a "rounds" that is
  // present and not a list fails (RecordFormatError).
  static ZrlBoard fromResponse(const QJsonValue& answer);
  // The first round in board order that starts after `now`.
  std::optional<ZrlRound> upcoming(const QDateTime& now) const;
  // The first round of the list.
  std::optional<ZrlRound> next() const;

  bool operator==(const ZrlBoard&) const = default;
};

// The list under a key: missing or null gives an empty list, another
// non-array value fails the read (RecordFormatError naming the key).
QJsonArray zrlListField(const QJsonObject& object, const char* key);
// A text that is not blank; the zone default for a missing or blank one.
QString zrlTimezone(const QJsonValue& value);
// "5/3 09:05": day and month without leading zeros, then hour and minute.
QString zrlShortLocal(const QDateTime& time);

}  // namespace qor
