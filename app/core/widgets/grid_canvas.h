#pragma once

#include "lib/base/clock.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

#include <functional>
#include <optional>
#include <vector>

namespace qor {

// One thing a painted grid lays out: a cell, an hour slot, a chip, a card,
// a header, a "+2 more" line or a dot. The grid paints from its own data; the items
// are where taps land, what assistive technology reads and how tests find
// a painted thing by its key.
struct GridItem {
  QString key;
  // A key the item shares with its kind ("month-dot"); empty for none.
  QString group;
  QRect rect;  // in the canvas's own coordinates
  // Read out as a button of this name; empty: not announced.
  QString label;
  // Shown as plain text while the pointer rests on the item; empty for none.
  QString tooltip;
  bool selectable = false;
  bool selected = false;
  // A tap on the item; empty: the item takes no tap.
  std::function<void()> onTap;
  // An hour slot: a long press there starts a drag over hours.
  bool dragSurface = false;
  int day = 0;
  int hour = 0;
};

// The painted surface of a grid (the calendar's month, week and day grids,
// the ZRL season grid): one widget that paints its cells and hit-tests taps
// and drags itself, with the laid-out items as its accessible children.
//
// Press and release on one item is a tap on it (the topmost item there that
// takes taps: a card over its slot). On a drag surface, holding the press
// for kLongPressMs starts a drag; from then every move of the held pointer
// and its lift go to the drag, in the canvas's own coordinates, so a
// scrolled grid maps the pointer into its content. Moving before the hold
// is complete gives up both the tap and the drag.
//
// The keyboard reaches the grid as one stop: the arrows move among the
// announced items, Return, Enter or Space press the one with the focus
// ring.
class GridCanvas : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLongPressMs = 500;

  explicit GridCanvas(QWidget* parent = nullptr);
  ~GridCanvas() override;

  const std::vector<GridItem>& items() const { return items_; }
  const GridItem* item(const QString& key) const;
  // Where the item with `key` is laid out; none when there is no such item.
  std::optional<QRect> itemRect(const QString& key) const;
  // The topmost item at a point that takes a tap or starts a drag.
  const GridItem* itemAt(const QPoint& pos) const;
  // The tooltip of the topmost item at a point that has one; empty for none.
  QString toolTipAt(const QPoint& pos) const;
  // The announced items, in reading order (the accessible children).
  std::vector<const GridItem*> announced() const;
  // Runs an announced item's tap (the accessible press action).
  void pressItem(const QString& key);
  // The announced item the keyboard is on; empty before the first arrow.
  QString focusedKey() const { return focusKey_; }

 protected:
  // Lays the items out again for the current size and data, then repaints.
  void relayout();
  virtual std::vector<GridItem> layoutItems() = 0;
  // The drag steps; the base calls them only for drag surfaces.
  virtual void dragStarted(const GridItem& slot) = 0;
  virtual void dragMoved(const QPoint& pos) = 0;
  virtual void dragEnded() = 0;

  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Draws the keyboard's focus ring; the grids call it last in their paint.
  void paintFocusRing(QPainter& painter) const;

 private:
  void moveFocus(int step);

  std::vector<GridItem> items_;
  QString pressedKey_;
  QPoint pressAt_;
  bool pressing_ = false;
  bool dragging_ = false;
  TimerHandle longPress_;
  QString focusKey_;
};

}  // namespace qor
