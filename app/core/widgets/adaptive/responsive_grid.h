#pragma once

#include <QList>
#include <QWidget>

namespace qor {

namespace ui {
class TileGridLayout;
}

// Tiles in as many equal columns as fit the width, up to a maximum, row by
// row in their order; the last row keeps the same cell width however few
// tiles it has. Its height follows its width (height for width): each row is
// as tall as its tallest tile, rows `runGap` apart, tiles `gap` apart. With
// equal heights every tile of a row takes the row's height, otherwise tiles
// keep their own and sit at the row's top. Object name "responsive-grid".
class ResponsiveGrid : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    int minTileWidth = 240;
    int maxColumns = 4;
    int gap = 16;
    int runGap = 16;
    bool equalHeight = false;
  };

  explicit ResponsiveGrid(Options options, QWidget* parent = nullptr);
  ResponsiveGrid(int minTileWidth, int maxColumns, int gap, int runGap, QWidget* parent = nullptr);

  void addTile(QWidget* tile);
  // Replaces the tiles (the old ones are deleted).
  void setTiles(const QList<QWidget*>& tiles);
  QList<QWidget*> tiles() const { return tiles_; }

  // The columns at a width: floor((width + gap) / (minTile + gap)) within
  // [1, maxColumns]; 1 when the width or the tile width is not positive.
  static int columnsFor(int maxColumns, int width, int minTileWidth, int gap);
  int columnsFor(int width) const;

 private:
  Options options_;
  ui::TileGridLayout* layout_;
  QList<QWidget*> tiles_;
};

}  // namespace qor
