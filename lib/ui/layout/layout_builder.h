#pragma once

#include <QMargins>

#include <initializer_list>
#include <memory>
#include <vector>

class QLayout;
class QScrollArea;
class QWidget;

namespace qor::ui {

// The declarative layout builder: a screen says what its layout is, and the
// builder makes the real Qt layouts and widgets, parented to the host widget.
//
//   using namespace qor::ui;
//   Column{padding(24), gap(16),
//          title,
//          Row{gap(8), avatar, grow(name), badge},
//          when(isAdmin, adminBar),
//          Wrap{gap(8, 6), each(tags, [](const QString& t) { return makeChip(t); })},
//          Grid{minColumnWidth(240), gap(16), cardA, cardB, cardC},
//          Stretch{}}
//       .into(this);
//
// Nodes: `Column` and `Row` (box layouts), `Wrap` (a flow layout: items at
// their preferred widths, breaking lines), `Grid` (equal columns whose count
// follows the width, rows as tall as their tallest card: height for width)
// and `Scroll` (a frameless, see-through vertical scroll area whose content is a column).
// Nodes nest freely. Children are widgets, existing layouts, nested nodes and
// spacers (`Space{8}` a fixed gap at this point, `Stretch{}` the free space).
// Settings anywhere in a node's list apply to that node: `gap(16)` spacing
// between children (`gap(h, v)` for Wrap and Grid), `padding(...)` its
// margins, `minColumnWidth(px)` and `maxColumns(n)` for Grid. Child wrappers:
// `grow(child, factor)` stretch factor in a Column/Row, `align(child, flags)`
// its alignment in its cell, `when(cond, child)` a child only when `cond`,
// and a `std::vector<Item>` (see `each`) splices a list of children in place.
//
// Nothing has spacing or margins unless the node says so. `into(host)`
// installs the layout on `host` (which must have none yet) and returns it;
// every widget named in the tree becomes a child of `host` (or of the scroll
// area's content), so Qt's parent ownership ends them with `host`.
// `widget(parent)` builds into a new plain widget and returns it (for Scroll:
// the scroll area itself).
class Node;

struct Gap {
  int horizontal = 0;
  int vertical = 0;
};
struct Padding {
  QMargins margins;
};
// A fixed space at this point of a Column or Row (or a blank of that width in a Wrap).
struct Space {
  int px = 0;
};
// The free space of a Column or Row, shared by factor.
struct Stretch {
  int factor = 1;
};
struct MinColumnWidth {
  int px = 0;
};
struct MaxColumns {
  int count = 0;
};

inline Gap gap(int px) {
  return {px, px};
}
inline Gap gap(int horizontal, int vertical) {
  return {horizontal, vertical};
}
inline Padding padding(int all) {
  return {QMargins(all, all, all, all)};
}
inline Padding padding(int horizontal, int vertical) {
  return {QMargins(horizontal, vertical, horizontal, vertical)};
}
inline Padding padding(int left, int top, int right, int bottom) {
  return {QMargins(left, top, right, bottom)};
}
inline MinColumnWidth minColumnWidth(int px) {
  return {px};
}
inline MaxColumns maxColumns(int count) {
  return {count};
}

// One entry of a node's list. Converts implicitly from everything a node may hold.
class Item {
 public:
  Item() = default;  // nothing: what `when` gives for a child that is off
  Item(QWidget* widget);
  Item(QLayout* layout);
  Item(const Node& node);
  Item(Gap g);
  Item(Padding p);
  Item(Space s);
  Item(Stretch s);
  Item(MinColumnWidth m);
  Item(MaxColumns m);
  Item(std::vector<Item> children);

  // Deletes the widgets and layouts the item holds that have no parent yet:
  // a child that is never laid out would otherwise be lost.
  void discard() const;

 private:
  friend class Node;
  friend Item grow(Item child, int factor);
  friend Item align(Item child, Qt::Alignment alignment);

  enum class Kind { none, widget, layout, node, gap, padding, space, stretch, minColumnWidth, maxColumns, group };
  Kind kind_ = Kind::none;
  QWidget* widget_ = nullptr;
  QLayout* layout_ = nullptr;
  std::shared_ptr<const Node> node_;
  std::shared_ptr<const std::vector<Item>> group_;
  int a_ = 0;
  int b_ = 0;
  QMargins margins_;
  int stretch_ = 0;
  Qt::Alignment alignment_;
};

// `child` with a stretch factor in its Column or Row.
Item grow(Item child, int factor = 1);
// `child` aligned inside its cell (it keeps its preferred size along the aligned axis).
Item align(Item child, Qt::Alignment alignment);
// `child` only when `condition` holds; a child that is off is deleted (its
// widgets and layouts were made for this node and nothing else holds them).
inline Item when(bool condition, Item child) {
  if (condition) return child;
  child.discard();
  return Item();
}
// One child per element of `range`: each(names, [](const QString& n) { return new QLabel(n); }).
template <class Range, class Fn>
std::vector<Item> each(const Range& range, Fn fn) {
  std::vector<Item> items;
  for (const auto& element : range) items.push_back(Item(fn(element)));
  return items;
}

class Node {
 public:
  enum class Kind { column, row, wrap, grid, scroll };

  QLayout* into(QWidget* host) const;
  QWidget* widget(QWidget* parent = nullptr) const;

  Kind kind() const { return kind_; }

 protected:
  Node(Kind kind, std::initializer_list<Item> items) : kind_(kind), items_(items) {}

 private:
  QLayout* makeLayout() const;
  void fill(QLayout* layout) const;
  QScrollArea* makeScroll(QWidget* parent) const;
  void addChild(QLayout* layout, const Item& item) const;
  friend class Item;

  Kind kind_;
  std::vector<Item> items_;
};

class Column : public Node {
 public:
  Column(std::initializer_list<Item> items) : Node(Kind::column, items) {}
};
class Row : public Node {
 public:
  Row(std::initializer_list<Item> items) : Node(Kind::row, items) {}
};
class Wrap : public Node {
 public:
  Wrap(std::initializer_list<Item> items) : Node(Kind::wrap, items) {}
};
class Grid : public Node {
 public:
  Grid(std::initializer_list<Item> items) : Node(Kind::grid, items) {}
};
class Scroll : public Node {
 public:
  Scroll(std::initializer_list<Item> items) : Node(Kind::scroll, items) {}
};

}  // namespace qor::ui
