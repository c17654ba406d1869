/*
 * Turns a tree of Node and Item descriptions into Qt layouts. Building starts in into() or
 * widget(), which make the layout for the node's kind and let fill() reset its spacing and margins
 * before addChild() handles the entries in order. addChild() either applies a setting to the
 * layout, adds a child, or recurses for groups and nested nodes. Until then an Item only records
 * pointers and numbers, so discard() exists for the items that never get that far.
 */
#include "lib/ui/layout/layout_builder.h"

#include "lib/ui/layout/see_through_scroll.h"

#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/layout/tile_grid_layout.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QWidget>

namespace qor::ui {

// A null pointer becomes an empty item, which addChild skips, so optional children need no check
// by the caller.
Item::Item(QWidget* widget) : kind_(widget ? Kind::widget : Kind::none), widget_(widget) {}
Item::Item(QLayout* layout) : kind_(layout ? Kind::layout : Kind::none), layout_(layout) {}
// The node is copied to the heap because nested nodes are usually temporaries in a braced list.
// Copies of the Item share that one node.
Item::Item(const Node& node) : kind_(Kind::node), node_(std::make_shared<const Node>(node)) {}
Item::Item(Gap g) : kind_(Kind::gap), a_(g.horizontal), b_(g.vertical) {}
Item::Item(Padding p) : kind_(Kind::padding), margins_(p.margins) {}
Item::Item(Space s) : kind_(Kind::space), a_(s.px) {}
Item::Item(Stretch s) : kind_(Kind::stretch), a_(s.factor) {}
Item::Item(MinColumnWidth m) : kind_(Kind::minColumnWidth), a_(m.px) {}
Item::Item(MaxColumns m) : kind_(Kind::maxColumns), a_(m.count) {}
Item::Item(std::vector<Item> children)
    : kind_(Kind::group), group_(std::make_shared<const std::vector<Item>>(std::move(children))) {}

// Only recorded here; addChild passes the factor on when the parent is a box, and a flow or grid
// ignores it.
Item grow(Item child, int factor) {
  child.stretch_ = factor;
  return child;
}

Item align(Item child, Qt::Alignment alignment) {
  child.alignment_ = alignment;
  return child;
}

// The layout is installed on the host before it is filled, so widgets find their parent as they
// are added. A scroll node cannot be a layout itself, so the host gets a plain box around the
// scroll area.
QLayout* Node::into(QWidget* host) const {
  if (kind_ == Kind::scroll) {
    auto* box = new QVBoxLayout(host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(makeScroll(host));
    return box;
  }
  QLayout* layout = makeLayout();
  host->setLayout(layout);
  fill(layout);
  return layout;
}

QWidget* Node::widget(QWidget* parent) const {
  if (kind_ == Kind::scroll) return makeScroll(parent);
  auto* w = new QWidget(parent);
  into(w);
  return w;
}

QLayout* Node::makeLayout() const {
  switch (kind_) {
    case Kind::row:
      return new QHBoxLayout;
    case Kind::wrap:
      return new FlowLayout;
    case Kind::grid:
      return new TileGridLayout;
    case Kind::column:
    case Kind::scroll:
      break;
  }
  return new QVBoxLayout;
}

// With the horizontal bar off, content wider than the viewport cannot be reached by a bar, so
// children should be able to shrink to the width.
QScrollArea* Node::makeScroll(QWidget* parent) const {
  auto* content = new QWidget;
  QLayout* layout = new QVBoxLayout;
  content->setLayout(layout);
  fill(layout);
  QScrollArea* area = seeThroughScroll(content, parent);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return area;
}

// Clears the style's default margins and spacing first; a gap or padding entry then overrides the
// zeros.
void Node::fill(QLayout* layout) const {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const Item& item : items_) addChild(layout, item);
}

// Settings act on the whole layout, so their place in the list does not matter, and of two equal
// settings the later wins. Children are added in list order.
void Node::addChild(QLayout* layout, const Item& item) const {
  auto* box = qobject_cast<QBoxLayout*>(layout);
  const bool vertical = kind_ == Kind::column || kind_ == Kind::scroll;
  switch (item.kind_) {
    case Item::Kind::none:
      return;
    case Item::Kind::group:
      for (const Item& child : *item.group_) addChild(layout, child);
      return;
    case Item::Kind::gap:
      // Neither of these layouts declares Q_OBJECT, so dynamic_cast tells them apart where
      // qobject_cast could not.
      if (auto* flow = dynamic_cast<FlowLayout*>(layout)) {
        flow->setSpacings(item.a_, item.b_);
      } else if (auto* grid = dynamic_cast<TileGridLayout*>(layout)) {
        grid->setSpacings(item.a_, item.b_);
      } else {
        // A box has one spacing, taken along its own direction: gap(8, 6) gives 6 in a Column and
        // 8 in a Row.
        layout->setSpacing(vertical ? item.b_ : item.a_);
      }
      return;
    case Item::Kind::padding:
      layout->setContentsMargins(item.margins_);
      return;
    case Item::Kind::minColumnWidth:
      if (auto* grid = dynamic_cast<TileGridLayout*>(layout)) grid->setMinimumColumnWidth(item.a_);
      return;
    case Item::Kind::maxColumns:
      if (auto* grid = dynamic_cast<TileGridLayout*>(layout)) grid->setMaximumColumns(item.a_);
      return;
    case Item::Kind::space:
      if (box) {
        box->addSpacing(item.a_);
      } else {
        layout->addItem(new QSpacerItem(item.a_, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
      }
      return;
    case Item::Kind::stretch:
      // Only a box has free space to share; elsewhere a stretch means nothing.
      if (box) box->addStretch(item.a_);
      return;
    case Item::Kind::widget:
      if (box) {
        box->addWidget(item.widget_, item.stretch_, item.alignment_);
      } else {
        layout->addWidget(item.widget_);
        // Must follow addWidget, since setAlignment looks the widget up among the layout's items.
        if (item.alignment_) layout->setAlignment(item.widget_, item.alignment_);
      }
      return;
    case Item::Kind::layout:
      if (!box) {
        // A flow or grid places widgets only: the layout gets a widget of its own.
        auto* holder = new QWidget;
        holder->setLayout(item.layout_);
        Item cell(holder);
        cell.alignment_ = item.alignment_;
        // The holder is a widget, so this recursion ends in the widget case. The stretch factor is
        // not carried over, as a layout other than a box has no use for it.
        addChild(layout, cell);
        return;
      }
      box->addLayout(item.layout_, item.stretch_);
      if (item.alignment_) item.layout_->setAlignment(item.alignment_);
      return;
    case Item::Kind::node: {
      const Node& node = *item.node_;
      // The widget is built without a parent and gets one when the widget case adds it to this
      // layout.
      if (node.kind_ == Kind::scroll || !box) {
        // A scroll area is a widget; a flow or grid places widgets only.
        Item cell(node.widget(nullptr));
        cell.stretch_ = item.stretch_;
        cell.alignment_ = item.alignment_;
        addChild(layout, cell);
        return;
      }
      QLayout* child = node.makeLayout();
      // Attached before it is filled, so that the nested widgets are parented through the outer
      // layout as they are added.
      box->addLayout(child, item.stretch_);
      if (item.alignment_) child->setAlignment(item.alignment_);
      node.fill(child);
      return;
    }
  }
}

// A widget or layout with a parent is left to that parent. The item keeps its pointers afterwards,
// so neither it nor a copy may be laid out or discarded again; `when` returns an empty Item
// instead.
void Item::discard() const {
  switch (kind_) {
    case Kind::widget:
      if (widget_ && !widget_->parent()) delete widget_;
      break;
    case Kind::layout:
      if (layout_ && !layout_->parent()) delete layout_;
      break;
    case Kind::node:
      if (node_)
        for (const Item& item : node_->items_) item.discard();
      break;
    case Kind::group:
      if (group_)
        for (const Item& item : *group_) item.discard();
      break;
    default:
      break;
  }
}

}  // namespace qor::ui
