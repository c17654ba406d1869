#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// Best power of the last 90 days, in watts.
struct RiderPower {
  std::optional<double> w5s, w1m, w5m, w20m;
  // None when all four are missing: the rider has no power record.
  static std::optional<RiderPower> fromJson(const QJsonValue& value);
};

struct RiderTraining {
  std::optional<double> ctl, atl, form;
  qint64 rides7d = 0;
  std::optional<double> hours7d;
  qint64 load7d = 0;
  std::optional<RiderPower> power;
  static std::optional<RiderTraining> fromJson(const QJsonValue& value);
};

struct BoardRider {
  QString riderId;
  QString name;  // "Rider" when the answer has none
  std::optional<QString> specialty;
  bool isMe = false;
  bool shared = false;
  std::optional<RiderTraining> training;
  static std::optional<BoardRider> fromJson(const QJsonValue& value);
};

struct SquadTraining {
  qint64 riders = 0, sharing = 0;
  std::optional<double> avgCtl, avgAtl, avgForm;
  qint64 load7d = 0;
  static std::optional<SquadTraining> fromJson(const QJsonValue& value);
};

// A team's training load as "fn_team_training_board" answers it.
struct TrainingBoard {
  QString teamId;
  std::optional<QString> teamName;
  bool canViewTraining = false;
  std::optional<SquadTraining> squad;
  QList<BoardRider> riders;
  static std::optional<TrainingBoard> fromJson(const QJsonValue& value);
  // The signed-in user's row, if listed.
  const BoardRider* me() const;
};

// "—" for none, else the value rounded half away from zero.
QString trainingNumber(std::optional<double> value);
// As trainingNumber with a sign: "+3", "−4" (U+2212), "0".
QString formLabel(std::optional<double> value);
// Whether a freshness value shows in the warning colour (−20 or lower; none counts as 0).
bool formIsTired(std::optional<double> value);

}  // namespace qor
