#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// What the stage page's "Overview" tab shows of the route: the profile at a
// glance (or a placeholder when the route is not in the catalogue), where
// the points are, the route facts, the route's outside pages and, for a
// league admin, the route profile card.
struct StageProfileViewInputs {
  Stage stage;
  std::optional<RouteFacts> facts;  // none when the route is not in the catalogue
  QWidget* lead = nullptr;         // above everything (the page's own lead), optional
  QWidget* pastWinners = nullptr;  // after the points, optional
  QWidget* favourites = nullptr;   // after the past winners, optional
  QWidget* adminCard = nullptr;    // last, optional (see makeRouteProfileAdminCard)
};

// The profile of the stage when its route facts are known.
std::optional<StageProfile> stageProfileOf(const Stage& stage, const std::optional<RouteFacts>& facts);

// The stage page calls this to fill its "Overview" tab; the view takes
// ownership of `lead`, `pastWinners`, `favourites` and `adminCard`.
QWidget* makeStageProfileView(const StageProfileViewInputs& inputs, QWidget* parent = nullptr);

// The admin card for the stage's route, for league admins only (the caller
// checks); `onSaved` reloads the page's route facts.
QWidget* makeRouteProfileAdminCard(const RouteFacts& facts, std::function<void()> onSaved);

// The rider type a stage type suits ("Sprinter", ...), "—" for another type.
QString bestForLabel(const QString& stageType);
// The short name of a route type ("Flat", "Hilly", "Mountain", "Puncheur",
// "Rouleur"): its fixed analysis's title up to the dash.
QString parcoursLabel(RouteType routeType);

// "12.0", "7", "7.5": one decimal from 10 km, else none for a whole number.
QString profileKm(double km);
// "42.3 km · 480 m · 3 laps · uphill finish".
QString stageFactsSummary(const Stage& stage, const std::optional<RouteFacts>& facts,
                          const std::optional<StageProfile>& profile);

}  // namespace qor
