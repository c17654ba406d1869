#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// A season the numbers are about, or one the user may switch to.
struct SeasonRef {
  QString id;
  QString name;  // "Season" when the answer has none
  static std::optional<SeasonRef> fromJson(const QJsonValue& value);
};

struct NumbersSummary {
  qint64 stagesRaced = 0;
  std::optional<qint64> points;
  std::optional<qint64> position;
  std::optional<QString> divisionName;
  std::optional<double> avgPoints;
  std::optional<double> avgRank;
  std::optional<qint64> bestRank;
  qint64 wins = 0;
  qint64 podiums = 0;
  qint64 ridersUsed = 0;
  // Never none: anything but an object reads as an empty summary.
  static NumbersSummary fromJson(const QJsonValue& value);
};

struct NumbersStage {
  QString stageId;
  qint64 stageNumber = 0;
  std::optional<QString> name;
  qint64 teamScore = 0;
  std::optional<qint64> stageRank;
  std::optional<qint64> teamsRanked;
  std::optional<qint64> position;
  std::optional<qint64> positionChange;
  static std::optional<NumbersStage> fromJson(const QJsonValue& value);
  // "Stage 4 · Harbour Loop", or "Stage 4" without a name.
  QString label() const;
};

struct NumbersRider {
  std::optional<QString> riderId;
  QString name;  // "Rider" when the answer has none
  qint64 races = 0;
  qint64 points = 0;
  std::optional<double> avgPosition;
  std::optional<qint64> bestPosition;
  static std::optional<NumbersRider> fromJson(const QJsonValue& value);
};

// A team's numbers in one season, as "fn_team_numbers" answers them.
struct TeamNumbers {
  QString teamId;
  std::optional<QString> teamName;
  std::optional<SeasonRef> season;
  QList<SeasonRef> seasons;
  NumbersSummary summary;
  QList<NumbersStage> stages;
  QList<NumbersRider> riders;
  static std::optional<TeamNumbers> fromJson(const QJsonValue& value);
  bool isEmpty() const { return stages.isEmpty(); }
};

// "—" for none, else the number with its English ordinal suffix (1st, 12th, 22nd).
QString placeLabel(std::optional<qint64> place);
// The caption under a stage's label: "3rd of 14 on the stage · standings 5th (↑2)".
QString numbersStageLine(const NumbersStage& stage);
// One decimal, or "—" for none.
QString oneDecimal(std::optional<double> value);

}  // namespace qor
