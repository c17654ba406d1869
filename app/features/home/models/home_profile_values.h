#pragma once

#include "app/core/league/records/home_summary.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qor {

// The rider profile's radar values from a home summary: the six power axes
// (0..100, see powerRadarValues) and the condition values in the radar's
// order: fitness, morale, Zwift race score, fatigue, value. Each fraction is
// 0..1 or nothing; each label is "—" where its input is missing.
struct HomeProfileValues {
  std::array<double, 6> power{};
  std::array<std::optional<double>, 5> fractions{};
  std::array<QString, 5> labels{QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"),
                                QStringLiteral("—")};
  bool hasAttributes = false;
  double raceScore = 0;
  double marketValue = 0;

  static HomeProfileValues from(const HomeSummary& summary);
};

}  // namespace qor
