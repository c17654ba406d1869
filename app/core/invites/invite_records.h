#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The answer records of the invite procedures. Each reads one JSON object
// strictly: a present value of the wrong JSON type throws RecordFormatError
// and fails the whole answer. Texts are texts or absent, flags are JSON
// booleans (absent or null is false), counts are numbers truncated to
// integers, dates are ISO-8601 texts and a missing or unparsable one gives
// none.
namespace qor {

// What an invite code leads to.
struct InvitePreview {
  bool valid = false;             // only the JSON value true
  std::optional<QString> reason;  // "expired", "used_up", ...
  std::optional<QString> name;
  std::optional<QString> tag;
  std::optional<QString> logoUrl;
  std::optional<QString> leagueStatus;

  bool isLeagueTeam() const {
    return leagueStatus == QStringLiteral("league") || leagueStatus == QStringLiteral("leaving");
  }
  static InvitePreview fromJson(const QJsonObject& json);
};

// The preview with what joining would mean for the signed-in rider.
struct InviteDetails {
  InvitePreview preview;
  bool canJoin = false;  // only the JSON value true
  std::optional<QString> reason;
  std::optional<QString> ownerName;
  std::optional<QString> code;       // the code as the server knows it; not shown
  std::optional<QString> willLeave;  // the team the rider would leave

  static InviteDetails fromJson(const QJsonObject& json);
};

// The answer of accepting an invite or answering an ask.
struct InviteOutcome {
  QString outcome = QStringLiteral("invalid");  // "joined", "applied", "expired", "used_up", ...
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> teamTag;

  bool joined() const { return outcome == QStringLiteral("joined"); }
  bool applied() const { return outcome == QStringLiteral("applied"); }
  static InviteOutcome fromJson(const QJsonObject& json);
};

// A team's current invite link.
struct TeamInvite {
  QString code;
  QString url;
  std::optional<QDateTime> expiresAt;
  qint64 uses = 0;
  qint64 maxUses = 0;
  std::optional<QString> recruitingWarning;

  static TeamInvite fromJson(const QJsonObject& json);
};

// A rider blocked from the team's invitations.
struct InviteBlock {
  std::optional<QString> riderId;
  std::optional<QString> name;
  std::optional<QDateTime> at;

  static InviteBlock fromJson(const QJsonObject& json);
};

// One rider the team expects.
struct ExpectedRider {
  QString id;
  QString status = QStringLiteral("invited");
  QString label = QStringLiteral("Invited");
  std::optional<qint64> zwiftId;
  std::optional<QString> name;

  // Still waiting for the rider's answer.
  bool open() const { return status == QStringLiteral("invited"); }
  static ExpectedRider fromJson(const QJsonObject& json);
};

// The team's expected riders with their counts and its blocks.
struct ExpectedList {
  QList<ExpectedRider> rows;
  qint64 invited = 0;
  qint64 joined = 0;
  qint64 declined = 0;
  QList<InviteBlock> blocked;

  // The list without the rows of `ids` (the team's sign-on requests, which
  // show in their own list); its counts are recounted from the rows kept.
  // The list itself when `ids` is empty.
  ExpectedList without(const QSet<QString>& ids) const;
  static ExpectedList fromJson(const QJsonObject& json);
};

// What adding pasted Zwift IDs did.
struct ExpectedAddResult {
  qint64 added = 0;
  qint64 skipped = 0;
  QStringList badLines;  // the lines that were not understood

  static ExpectedAddResult fromJson(const QJsonObject& json);
};

// The answer of sending a sign-on request to one rider.
struct SignOnSendResult {
  QString outcome = QStringLiteral("sent");
  std::optional<QString> riderName;
  std::optional<QString> message;

  bool blocked() const { return outcome == QStringLiteral("blocked"); }
  static SignOnSendResult fromJson(const QJsonObject& json);
};

// A sign-on request the team has sent.
struct SignOnRequest {
  QString id;
  QString riderId;
  QString name = QStringLiteral("A rider");
  QString status = QStringLiteral("invited");
  QString label = QStringLiteral("Waiting for an answer");
  std::optional<QString> avatarUrl;
  std::optional<QString> message;
  std::optional<QDateTime> expiresAt;

  bool open() const { return status == QStringLiteral("invited"); }
  static SignOnRequest fromJson(const QJsonObject& json);
};

// An invitation waiting for the signed-in rider.
struct InviteAsk {
  QString id;  // the expected-rider entry the answer refers to
  QString teamId;
  QString teamName = QStringLiteral("A team");
  std::optional<QString> teamTag;
  std::optional<QString> logoUrl;
  std::optional<QString> leagueStatus;
  std::optional<QDateTime> expiresAt;
  bool signOn = false;  // a request sent to this rider by name
  std::optional<QString> message;
  std::optional<QString> askedBy;
  std::optional<QString> askedByRole;
  std::optional<QString> movesFrom;

  static InviteAsk fromJson(const QJsonObject& json);
};

// A rider found by Zwift ID.
struct InviteCandidate {
  QString id;
  QString displayName;
  std::optional<QString> avatarUrl;
};

}  // namespace qor
