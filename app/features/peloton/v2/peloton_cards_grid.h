#pragma once

#include "app/features/peloton/v2/rider_tile.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace qor::ui {
class ListModel;
class PaintedList;
}  // namespace qor::ui

namespace qor {

// One card of the grid: the rider, whether it is in compare, what the card
// may do and whether its follow write is on its way.
struct PelotonCardEntry {
  PelotonRiderView view;
  bool inCompare = false;
  RiderTileActions actions;
  bool followBusy = false;
};

// The scrolling grid of rider cards (key "peloton-cards"): one painted list
// whose rows each hold a row of tiles, so only the rows in view are painted
// and hundreds of riders scroll without a widget per card. Tiles are at most
// 248 px wide (200 on compact windows), 16 px apart (8), with 16 px padding
// at the sides, 8 on top and 96 below so the last row clears the compare
// tray. A click on a tile's button runs that action; elsewhere on the tile,
// the open action. A follow button whose write runs does nothing.
class PelotonCardsGrid : public QWidget {
  Q_OBJECT
 public:
  explicit PelotonCardsGrid(QWidget* parent = nullptr);
  ~PelotonCardsGrid() override;

  void setCompact(bool compact);
  // Keeps the scroll position (the rows are replaced in place).
  void setCards(QList<PelotonCardEntry> cards);
  const QList<PelotonCardEntry>& cards() const { return cards_; }

  ui::PaintedList* list() const { return list_; }
  int columns() const { return columns_; }
  int tileWidth() const;
  int tileHeight() const;
  // Where a rider's tile part is, in the list's viewport; empty when the
  // rider has no card or the part is not shown.
  QRect partRect(const QString& riderId, RiderTilePart part) const;
  QString hoveredRiderId() const { return hovered_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TileRow;
  struct Layout {
    int columns = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 16;
  };
  Layout layoutFor(int width) const;
  void applyStyle();
  void rebuildRows();
  QRectF tileRect(int cardIndex) const;
  int cardAt(const QPoint& pos) const;
  RiderTile tileOf(int cardIndex) const;
  void setHovered(const QString& riderId);
  void activate(int cardIndex, RiderTilePart part);

  ui::PaintedList* list_;
  ui::ListModel* model_;
  QList<PelotonCardEntry> cards_;
  bool compact_ = false;
  int columns_ = 1;
  int builtWidth_ = -1;
  QString hovered_;
  int pressedCard_ = -1;
  RiderTilePart pressedPart_ = RiderTilePart::none;
  // Shared with the rows, which read the hover and the layout as they paint.
  std::shared_ptr<struct PelotonGridShared> shared_;
};

}  // namespace qor
