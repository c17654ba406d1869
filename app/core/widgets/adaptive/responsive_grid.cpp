/*
 * Holds tiles in a grid layout that is given the column limit, minimum width and spacings once, in
 * the constructor. The widget keeps its own list of tiles beside the layout, and addTile() and
 * setTiles() change both together. columnsFor() only answers how many columns a width allows; it
 * does not drive the layout.
 */
#include "app/core/widgets/adaptive/responsive_grid.h"

#include "lib/ui/layout/tile_grid_layout.h"

#include <algorithm>

namespace qor {

int ResponsiveGrid::columnsFor(int maxColumns, int width, int minTileWidth, int gap) {
  if (width <= 0 || minTileWidth <= 0) return 1;
  // n tiles have n - 1 gaps between them, so one gap is added to the width: 1000 with tiles of 240
  // and gaps of 16 gives 1016 / 256, so 3 columns.
  const int n = (width + gap) / (minTileWidth + gap);
  return std::clamp(n, 1, std::max(1, maxColumns));
}

ResponsiveGrid::ResponsiveGrid(Options options, QWidget* parent)
    : QWidget(parent), options_(options), layout_(new ui::TileGridLayout(this)) {
  setObjectName(QStringLiteral("responsive-grid"));
  options_.maxColumns = std::max(1, options_.maxColumns);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setMinimumColumnWidth(std::max(1, options_.minTileWidth));
  layout_->setMaximumColumns(options_.maxColumns);
  layout_->setSpacings(options_.gap, options_.runGap);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

ResponsiveGrid::ResponsiveGrid(int minTileWidth, int maxColumns, int gap, int runGap, QWidget* parent)
    : ResponsiveGrid(Options{minTileWidth, maxColumns, gap, runGap, false}, parent) {}

void ResponsiveGrid::addTile(QWidget* tile) {
  if (!tile) return;
  layout_->addWidget(tile);
  // The layout gives every tile the row's height unless the tile sits at its top.
  if (!options_.equalHeight) layout_->setAlignment(tile, Qt::AlignTop);
  tiles_.append(tile);
}

void ResponsiveGrid::setTiles(const QList<QWidget*>& tiles) {
  for (QWidget* old : std::as_const(tiles_)) {
    // A tile that is also in the new list must survive, so only the others are deleted.
    if (tiles.contains(old)) continue;
    layout_->removeWidget(old);
    old->deleteLater();
  }
  // Kept tiles leave the layout too, so that addTile() puts them back once and in the new order.
  for (QWidget* kept : tiles) layout_->removeWidget(kept);
  tiles_.clear();
  for (QWidget* tile : tiles) addTile(tile);
}

int ResponsiveGrid::columnsFor(int width) const {
  return columnsFor(options_.maxColumns, width, options_.minTileWidth, options_.gap);
}

}  // namespace qor
