#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// A rider's result on the reviewed stage.
struct ReviewResult {
  std::optional<qint64> finishPosition;
  std::optional<qint64> divisionPosition;
  std::optional<qint64> stagePoints;
  std::optional<bool> counted;  // whether it counted for the team score

  // None unless `value` is an object. "counted" must be a boolean, null or
  // missing (null reads as not known); any other type throws RecordFormatError.
  static std::optional<ReviewResult> fromJson(const QJsonValue& value);
  // "2nd · 45 pts", "12th", "Finished · 0 pts".
  QString label() const;
};

struct ReviewRider {
  std::optional<QString> riderId;
  QString name = QStringLiteral("Rider");
  std::optional<qint64> slot;
  std::optional<qint64> rank;
  bool autoPicked = false;  // placed by the automatic line-up lock
  std::optional<QString> raceRole;
  std::optional<ReviewResult> result;

  static ReviewRider fromJson(const QJsonValue& value);
  // The stored key read as words: "leader" gives "Leader", "road_captain" "Road captain".
  std::optional<QString> roleLabel() const;
  QString resultLabel() const;
};

struct ReviewStage {
  QString stageId;
  std::optional<qint64> stageNumber;
  std::optional<QString> name;
  std::optional<QString> stageType;
  std::optional<QDateTime> raceDate;  // UTC
  std::optional<QString> divisionName;
  bool resultsIn = false;

  // "Stage 4 · Royal Pump Room", "Stage 4", the name alone, or "".
  QString title() const;
};

struct ReviewObjective {
  QString objective;
  std::optional<QString> target;
  std::optional<qint64> wantedPosition;
  std::optional<qint64> bestPosition;
  std::optional<QString> hint;  // "met": the server reads it as met

  static std::optional<ReviewObjective> fromJson(const QJsonValue& value);
};

struct ReviewPlan {
  QString status = QStringLiteral("none");
  std::optional<QString> source;  // "published", "draft" or none
  std::optional<QString> strategy;
  std::optional<qint64> phases;
  std::optional<qint64> keyMoments;

  // Anything but an object reads as an empty object.
  static ReviewPlan fromJson(const QJsonValue& value);
  // "No plan", "Published · 3 phases · 1 key moment", "Draft only — never published", "Never published".
  QString line() const;
};

// The staff's debrief of a stage.
struct Debrief {
  std::optional<QString> note;
  std::optional<QString> objectiveMet;  // "yes", "partly" or "no"
  std::optional<QString> writtenByName;
  std::optional<QDateTime> updatedAt;  // UTC

  static std::optional<Debrief> fromJson(const QJsonValue& value);
  // A note that is not empty, or a verdict.
  bool isWritten() const;
  bool operator==(const Debrief&) const = default;
};

// One team's review of one stage ("fn_team_race_review").
struct RaceReview {
  QString teamId;
  QString teamName = QStringLiteral("Team");
  ReviewStage stage;
  QList<ReviewRider> starters;
  QList<ReviewRider> reserves;
  QList<ReviewRider> extra;  // finished without being in the line-up
  qint64 startersFinished = 0;
  std::optional<qint64> bestPosition;
  std::optional<qint64> standingsPosition;
  std::optional<qint64> standingsChange;
  std::optional<ReviewObjective> objective;
  ReviewPlan plan;
  std::optional<Debrief> debrief;
  bool canEditDebrief = false;

  // None for an answer that is no object, has no text "team_id", no object
  // "stage" or no text "stage"."stage_id". Throws RecordFormatError for a
  // malformed "counted".
  static std::optional<RaceReview> fromResponse(const QJsonValue& answer);

  QString objectiveVerdict() const;
  QString summaryLine() const;
  std::optional<QString> standingsLine() const;
  RaceReview withDebrief(const Debrief& saved) const;
};

}  // namespace qor
