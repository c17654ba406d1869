#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/race_plan/race_plan_api.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace qor {

// What the rider card shows of the rider whose magnet was tapped last.
struct RiderCardData {
  QString name;
  std::optional<QString> photoUrl;
  QString roleLabel;  // the role, or "Starter", "Reserve" or "Bench"
  QString detail;     // the specialty, or the place when it is unknown
  QList<std::pair<QString, QString>> facts;
  QString availability;
};

// One phase on the plan tablet: when it starts, its name, its text.
struct PlanTabletPhase {
  QString starts;
  QString name;
  QString text;
};

// The left tablet: the card of a rider (portrait or the team's kit, role,
// availability, facts), or the hint to tap a magnet. `bare` draws only the
// screen, for a bus whose photo already shows the tablet's case.
class RiderCardTablet {
 public:
  static constexpr auto kHint = "Tap a magnet to show their card";

  static QWidget* build(const TeamIdentity& identity, const BusPalette& palette,
                        const std::optional<RiderCardData>& data, bool bare);
  // The card's content alone, on a transparent ground.
  static QWidget* card(const TeamIdentity& identity, const BusPalette& palette,
                       const std::optional<RiderCardData>& data);
};

// The right tablet: the team's race plan as its six dials and its phases,
// each column cut to the rows that fit.
class PlanTablet {
 public:
  static constexpr int kDialRow = 19;
  static constexpr int kPhaseRow = 28;

  static QWidget* build(const BusPalette& palette, const DialMap& dials, const QList<PlanTabletPhase>& phases,
                        const std::optional<QString>& badge, const QString& emptyText, bool bare);
  // Rows of `rowHeight` that fit completely in `height`, at least one.
  static int rowsThatFit(int height, int rowHeight);
};

}  // namespace qor
