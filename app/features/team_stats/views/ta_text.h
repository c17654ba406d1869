#pragma once

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_type.h"
#include "app/features/team_stats/models/team_stats_models.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The small text and decoration pieces every team stats view shares, so the
// pages read as one family. Colours are read from the active palette as the
// text paints where the widget allows, so a palette switch needs no rebuild.
namespace qor {

using TaColor = std::function<QColor()>;

// Caption-sized text at weight 500, in `color` (the secondary text colour by
// default); with `maxLines`, cut at that many lines with an ellipsis.
QWidget* taSmall(const QString& text, TaColor color = {}, std::optional<int> maxLines = std::nullopt,
                 const QString& key = {});

// The text in capitals, caption size, weight 700, letter spacing 0.8, in
// `color` (the muted text colour by default).
QWidget* taCaption(const QString& text, TaColor color = {}, const QString& key = {});

// A team stats card's box: the card background, corners of 12 and a 1 px
// border in the accent border colour when highlighted, else in the card
// border colour; flat (no shadow) inside a page.
CardDecoration taCardDecoration(bool highlight);

// A rider's name in `style`, under "person-<rider id>": a click, a long press
// or a right click opens the person menu (also on the user's own name, which
// offers the profile).
QWidget* taPersonName(const QString& riderId, const QString& name, const QorTextStyle& style);

// The zone of a standings place as a pill: drop in the warning colour,
// promotion and clear in the success colour. Without a zone or a label an
// empty box of no size.
QWidget* zoneChip(std::optional<StandingsZone> zone, const std::optional<QString>& label);

}  // namespace qor
