#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/standings/standings_loader.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

class QorTextLine;

// The pieces the standings pages share.

// One line of plain text in `font`, its colour read as it paints, cut with
// an ellipsis; under `key` when one is given.
QorTextLine* standingsLine(const QString& text, const QFont& font, std::function<QColor()> color,
                           const QString& key = {});

// The big place: `emptyText` in the title style at weight 800 without a
// place; else the ordinal in the display style at weight 800 and, bottom
// aligned beside it (below it when narrow), `tail` in the heading style in
// the secondary text colour. Keys "standings-place" and "standings-place-tail".
QWidget* standingsPlaceHeadline(std::optional<int> place, const QString& tail, const QString& emptyText);

// "of <of> · <pts> pts" ("of <of> · " left out without a number of teams).
QString standingsTail(std::optional<int> of, std::optional<double> points);

// The outlined "Enter our place…" action (edit-note icon) under `key`, or
// null when the user may not type places or no started race waits for one.
// It opens the enter-place sheet for that race over the page of `context`.
QWidget* enterPlaceAction(const QString& label, const SquadStandings& standings, StandingsRefresh refresh,
                          const QString& key);



}  // namespace qor
