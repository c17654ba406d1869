#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

#include <vector>

class QPainter;
class QRect;

namespace qor::ui {

struct ListStyle;

// Where one visible column of a table sits inside a row's rectangle.
struct ColumnSlot {
  int column = 0;  // index into the table's columns
  int x = 0;       // from the row's left edge
  int width = 0;
  Qt::Alignment alignment = Qt::AlignLeft;
};

// What a row is painted as; the list fills it for every row it paints.
struct ListRowState {
  bool hovered = false;
  bool selected = false;  // the list's current row
  bool focused = false;   // selected and the list has keyboard focus
  bool stuck = false;     // a section header pinned to the top of the list
  const ListStyle* style = nullptr;
  // The table form's visible columns (narrow widths drop low-priority ones); null for a plain list.
  const std::vector<ColumnSlot>* columns = nullptr;
};

// One row of a painted list: a light object, not a widget. The list asks for
// its height once per width (and again only after the model says the row
// changed), paints it only while it is visible, and reads its text for
// assistive technology. The list paints the hover and selection background
// and the focus ring; the row paints its content over them.
class ListRow {
 public:
  virtual ~ListRow() = default;

  virtual int height(int width) const = 0;
  virtual void paint(QPainter& painter, const QRect& rect, const ListRowState& state) const = 0;
  // The row as one line of text, read by screen readers.
  virtual QString accessibleText() const = 0;
  // A stable identity: the selection follows it across a reset of the rows. Empty for none.
  virtual QString key() const { return {}; }
  // A section header: painted pinned at the top while its section scrolls
  // (when the list has sticky headers), never selected or activated.
  virtual bool isSectionHeader() const { return false; }
  // How far from its place in the layout the row is painted just now (a row
  // sliding to a new place after a reorder); its background goes with it.
  // Layout, hit testing and the visible range keep the row's own place. The
  // list notes which rows are away from their place when the model gives or
  // changes them (a reset, an insert, notifyChanged), and paints those into
  // whatever region they reach until they rest: a row that starts to move
  // later is announced with notifyChanged.
  virtual QPoint paintOffset() const { return {}; }
};

}  // namespace qor::ui
