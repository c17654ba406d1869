#pragma once

#include "app/core/lineups/race_role.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace qor {

// What the load adds to a roster rider from other sources; a field left
// empty keeps the rider's old value.
struct LiveRosterEnrichment {
  std::optional<double> atl;
  std::optional<double> ctl;
  std::optional<int> ftpW;
  std::optional<QString> instructions;
  std::optional<bool> onRadio;
  std::optional<double> velo;
  std::optional<double> weightKg;
  std::optional<QString> zpCategory;
};

// One rider of a live race's line-up.
struct LiveRosterRider {
  QString rk;
  QString name;
  std::optional<QString> riderId;
  std::optional<int> slot;
  std::optional<RaceRole> role;
  bool sharesLive = false;
  std::optional<int> hrMax;
  std::optional<QString> avatar;  // https only
  // Enrichment.
  std::optional<QString> instructions;
  std::optional<QString> zpCategory;
  std::optional<double> velo;
  std::optional<int> ftpW;
  std::optional<double> weightKg;
  std::optional<double> ctl;
  std::optional<double> atl;
  std::optional<bool> onRadio;

  // None for a value that is no object, without a non-empty "rk" or a text "name".
  static std::optional<LiveRosterRider> fromJson(const QJsonValue& value);
  LiveRosterRider copyWith(const LiveRosterEnrichment& enrichment) const;

  bool operator==(const LiveRosterRider&) const = default;
};

// The riders of one live race, in slot order.
struct LiveRoster {
  QString kind;  // "stage" or "zrl"
  QString raceId;
  QString title;
  QString subtitle;
  QDateTime startsAt;
  QString teamName = QStringLiteral("Your team");
  QList<LiveRosterRider> riders;
  std::chrono::seconds frameEvery{2};

  std::optional<LiveRosterRider> byRk(const QString& rk) const;
  std::optional<LiveRosterRider> bySlot(int slot) const;

  bool operator==(const LiveRoster&) const = default;
};

// The backend's answer for one viewer of one live race.
struct DsLiveContext {
  QString topic;
  bool watch = false;
  std::optional<QString> reason;
  std::chrono::seconds frameEvery{2};  // 1 to 10 s
  std::optional<QString> meRk;
  std::optional<QString> meTopic;
  QList<LiveRosterRider> riders;  // by slot, riders without one last

  // None for an answer that is no object or has no text "topic".
  static std::optional<DsLiveContext> fromJson(const QJsonValue& value);

  bool operator==(const DsLiveContext&) const = default;
};

}  // namespace qor
