#pragma once

#include "app/features/peloton/v2/peloton_card_cells.h"
#include "lib/ui/list/list_row.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

class TeamIdentity;

// The rider table's row on compact windows (a painted list row for the
// adaptive table's card form): the rider's avatar, the name with its
// specialty dot, the team line (the team's colour swatch and name, "Free
// agent" without a team name) and the view's figures as a wrap of chips
// (value above label), then a chevron. A tap on the row is the table's.
class PelotonRiderCardRow : public ui::ListRow {
 public:
  PelotonRiderCardRow(PelotonRiderEntry entry, PelotonRiderStats stats, PelotonRidersView view,
                      std::optional<QColor> teamColor = std::nullopt);

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;
  QString accessibleText() const override;
  QString key() const override { return entry_.id; }

  const QList<RiderCardStat>& chips() const { return chips_; }
  // "Free agent" without a team name, else the team's name.
  QString teamLine() const;
  // Whether the kit swatch shows: only with both a team id and a team name.
  bool showsSwatch() const { return entry_.teamId && entry_.teamName; }

 private:
  // The chips laid out in rows for a content width; returns the rows' count.
  int chipRows(int width) const;

  PelotonRiderEntry entry_;
  QList<RiderCardStat> chips_;
  std::optional<QColor> teamColor_;
};

}  // namespace qor
