#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_page_data.h"

#include <QString>

#include <optional>

class QWidget;

namespace qor {

// The stage page's sections that live in their own files; the page body
// and the race plan tab place them.

// The "Briefing" tab: the directeur sportif's briefing and the automatic
// cards about the start, the route, the standings, the jerseys and the
// stage's history.
QWidget* makeStageBriefingView(const StagePageData& data, QWidget* parent = nullptr);

// The stage favourites card of the overview and race plan tabs: the riders
// most likely to do well on this stage's type, for the user's division
// when there is one.
QWidget* makeStageFavouritesCard(const Stage& stage, const std::optional<RouteFacts>& routeFacts,
                                 const std::optional<QString>& myDivisionId, QWidget* parent = nullptr);

// The same card on the Overview tab, its favourites folded into a
// remembered section.
QWidget* makeStageOverviewFavourites(const Stage& stage, const std::optional<RouteFacts>& routeFacts,
                                     const std::optional<QString>& myDivisionId, QWidget* parent = nullptr);

}  // namespace qor
