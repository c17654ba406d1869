#pragma once

#include "app/core/widgets/grid_canvas.h"
#include "app/features/zrl/season/season_grid_model.h"

#include <QColor>

#include <functional>

namespace qor {

// The colour of a tone in the active palette.
QColor seasonToneColor(SeasonTone tone);

// The season grid's fixed names column: the header cell ("Rider" when the
// grid lists riders) and one name a row, with the no-Zwift-ID badge.
class SeasonNamesCanvas : public GridCanvas {
  Q_OBJECT
 public:
  explicit SeasonNamesCanvas(QWidget* parent = nullptr);
  void setModel(const SeasonGridModel* model);
  QSize sizeHint() const override;

 protected:
  std::vector<GridItem> layoutItems() override;
  void dragStarted(const GridItem&) override {}
  void dragMoved(const QPoint&) override {}
  void dragEnded() override {}
  void paintEvent(QPaintEvent* event) override;

 private:
  const SeasonGridModel* model_ = nullptr;
};

// The season grid's races: the squad strip, the column headers and the
// cells, as wide as the races need; it scrolls sideways under the names.
class SeasonCellsCanvas : public GridCanvas {
  Q_OBJECT
 public:
  using CellTap = std::function<void(int row, int race)>;
  using HeaderTap = std::function<void(int race)>;

  explicit SeasonCellsCanvas(QWidget* parent = nullptr);
  void setModel(const SeasonGridModel* model, CellTap onCell, HeaderTap onHeader);
  QSize sizeHint() const override;

  QRect headerRect(int race) const;
  QRect cellRect(int row, int race) const;

 protected:
  std::vector<GridItem> layoutItems() override;
  void dragStarted(const GridItem&) override {}
  void dragMoved(const QPoint&) override {}
  void dragEnded() override {}
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where a cell's parts sit: the text, the pick dot and the set-by icon,
  // centred together in the cell.
  struct CellParts {
    QRectF text;
    QRectF dot;
    QRectF icon;
  };
  CellParts cellParts(const SeasonCell& cell, const QRect& box) const;
  // The chips of a header, side by side in their strip, each shrunk to fit.
  QList<QRectF> chipRects(const SeasonHeader& header, const QRect& box) const;

  const SeasonGridModel* model_ = nullptr;
  CellTap onCell_;
  HeaderTap onHeader_;
};

}  // namespace qor
