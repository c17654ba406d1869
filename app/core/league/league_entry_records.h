#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qor {

// The records of the League-entry procedures. All of them are plain values;
// the backend decides everything they describe, the client reads and shows.
// Texts of another JSON type read as their defaults; the few required fields
// (and the readiness counts) fail the read with RecordFormatError.
// Text defaults are set by the constructors, not by member initialisers:
// GCC 12 miscompiles a QStringLiteral initialiser of a type a coroutine returns.

// One line of the entry checklist. Known keys: "owner_zwift", "roster_min",
// "roster_max", "no_banned", "season_open".
struct JoinCheck {
  QString key;
  bool ok = false;
  QString label;
  std::optional<QString> detail;

  static JoinCheck fromJson(const QJsonObject& json);
  // The object elements of a list, in order; anything else is skipped.
  static QList<JoinCheck> listFrom(const QJsonValue& value);
  bool operator==(const JoinCheck&) const = default;
};

// A team's latest League request. `kind` "join" asks to enter; `status`
// "pending", "approved", "rejected" or another value.
struct LeagueRequest {
  LeagueRequest();  // the defaults of absent fields
  QString id;
  QString kind;
  QString status;
  std::optional<QString> decisionNote;
  bool deferred = false;  // approved, but the team waits for the next season

  // Fails when "id" is not a text.
  static LeagueRequest fromJson(const QJsonObject& json);
  bool isOpen() const { return status == QStringLiteral("pending") || status == QStringLiteral("approved"); }
  bool isJoin() const { return kind == QStringLiteral("join"); }
  bool operator==(const LeagueRequest&) const = default;
};

// The riders' answers after an approval.
struct JoinConfirmations {
  int riders = 0;
  int confirmed = 0;
  std::optional<QStringList> waiting;  // names of riders who have not answered

  static JoinConfirmations fromJson(const QJsonObject& json);
  bool operator==(const JoinConfirmations&) const = default;
};

// The entry state of one team.
struct LeagueJoinStatus {
  LeagueJoinStatus();  // the defaults of absent fields
  QString teamId;
  QString teamName;
  QString leagueStatus;
  bool isOwner = false;
  QList<JoinCheck> checklist;
  std::optional<QString> targetSeason;
  std::optional<QString> entryDivision;
  std::optional<int> entryMinimum;
  std::optional<LeagueRequest> request;
  std::optional<JoinConfirmations> confirmations;
  bool canRequest = false;

  // Fails when "team_id" is not a text.
  static LeagueJoinStatus fromJson(const QJsonObject& json);
  bool inLeague() const;
  // Holds a "join" request with the status "approved".
  bool isApprovedJoin() const;
  bool operator==(const LeagueJoinStatus&) const = default;
};

// The question put to a rider whose team was approved.
struct LeagueJoinAsk {
  LeagueJoinAsk();  // the defaults of absent fields
  QString requestId;
  QString teamId;
  QString teamName;
  std::optional<QString> seasonName;
  std::optional<QString> answer;  // none while unanswered; "confirmed", else declined

  // Fails when "request_id" is present but not a text.
  static LeagueJoinAsk fromJson(const QJsonObject& json);
  bool isAnswered() const { return answer.has_value(); }
  bool confirmed() const { return answer == QStringLiteral("confirmed"); }
  bool operator==(const LeagueJoinAsk&) const = default;
};

// How far a team already meets what the League asks.
struct LeagueReadiness {
  LeagueReadiness();  // the defaults of absent fields
  QString teamId;
  QString leagueStatus;
  int riders = 0;
  int verified = 0;
  int discord = 0;
  int zrlRounds = 0;
  int events = 0;
  QStringList lines;

  // A list answer gives its first element; fails with "fn_league_readiness_lines:
  // no answer" when there is no object, and when a count is not a number.
  static LeagueReadiness fromResponse(const QJsonValue& answer);
  // Every rider verified; every rider on Discord; some ZRL round or event
  // raced. The n-th mark belongs to the n-th line; later lines have none.
  std::array<bool, 3> met() const;
  // Whether the line at `index` is met (false past the third).
  bool lineMet(int index) const;
  bool operator==(const LeagueReadiness&) const = default;
};

// One League request as League staff review it.
struct AdminLeagueRequest {
  AdminLeagueRequest();  // the defaults of absent fields
  QString requestId;
  QString teamId;
  QString teamName;
  QString kind;
  QString status;
  std::optional<QString> ownerName;
  std::optional<QString> seasonName;
  std::optional<QString> note;
  bool deferred = false;
  int riders = 0;
  int confirmed = 0;
  QList<JoinCheck> checklist;

  // Fails when "request_id" or "team_id" is not a text.
  static AdminLeagueRequest fromJson(const QJsonObject& json);
  bool operator==(const AdminLeagueRequest&) const = default;
};

}  // namespace qor
