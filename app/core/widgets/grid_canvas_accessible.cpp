/*
 * Presents a canvas to assistive technology as a list whose children are items without widgets of
 * their own. Once installed, the factory answers Qt's request for a canvas with a list interface,
 * which builds an item interface the first time that child is asked for and remembers its id under
 * the item's key. An item interface holds just the canvas pointer and the key and looks the item
 * up again at each call, so it follows changes of label, place and selection. Child indexes are
 * positions in the canvas's current announced list.
 */
#include "app/core/widgets/grid_canvas_accessible.h"

#include "app/core/widgets/grid_canvas.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace qor {

namespace {

QString pressName() {
  return QAccessibleActionInterface::pressAction();
}

class GridItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  GridItemAccessible(GridCanvas* canvas, QString key) : canvas_(canvas), key_(std::move(key)) {}

  // Null once the canvas is destroyed, which clears the QPointer, or once the canvas has no item
  // for the key; a client may still hold this interface then.
  const GridItem* item() const { return canvas_ ? canvas_->item(key_) : nullptr; }
  bool isValid() const override { return item() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return canvas_ && canvas_->window() ? canvas_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(canvas_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    const GridItem* it = item();
    return it && t == QAccessible::Name ? it->label : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const GridItem* it = item();
    if (!it) return {};
    // Item rectangles are in canvas coordinates, but accessibility asks for screen ones. With the
    // canvas's corner at (300, 100) on the screen, an item at (10, 20) reports (310, 120).
    return QRect(canvas_->mapToGlobal(it->rect.topLeft()), it->rect.size());
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const GridItem* it = item();
    if (!it) {
      s.invalid = true;
      return s;
    }
    s.selectable = it->selectable;
    s.selected = it->selected;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast picks the action base, which lies at another address than the first base; a void
    // pointer made from plain "this" would be read as the wrong type.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override {
    const GridItem* it = item();
    return it && it->onTap ? QStringList{pressName()} : QStringList();
  }
  void doAction(const QString& name) override {
    if (name == pressName() && canvas_) canvas_->pressItem(key_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<GridCanvas> canvas_;
  QString key_;
};

class GridCanvasAccessible : public QAccessibleWidget {
 public:
  explicit GridCanvasAccessible(GridCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::List) {}
  // Qt's accessibility registry owns the item interfaces. They have no QObject whose end would
  // remove them, so they are deleted here by id.
  ~GridCanvasAccessible() override {
    for (QAccessible::Id id : std::as_const(children_)) QAccessible::deleteAccessibleInterface(id);
  }
  GridCanvas* canvas() const { return static_cast<GridCanvas*>(widget()); }
  int childCount() const override { return int(canvas()->announced().size()); }
  QAccessibleInterface* child(int index) const override {
    const auto items = canvas()->announced();
    if (index < 0 || index >= int(items.size())) return nullptr;
    const QString key = items[size_t(index)]->key;
    // An unknown key gives id 0, which is never a registered id. Looking up by key keeps one
    // interface per item even when its index changes.
    if (QAccessible::Id id = children_.value(key))
      if (QAccessibleInterface* iface = QAccessible::accessibleInterface(id)) return iface;
    auto* iface = new GridItemAccessible(canvas(), key);
    children_.insert(key, QAccessible::registerAccessibleInterface(iface));
    return iface;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto items = canvas()->announced();
    for (int i = 0; i < int(items.size()); ++i)
      if (QAccessible::accessibleInterface(children_.value(items[size_t(i)]->key)) == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = canvas()->mapFromGlobal(QPoint(x, y));
    // Goes from last to first, so where items overlap the later one in the list is hit.
    const auto items = canvas()->announced();
    for (int i = int(items.size()) - 1; i >= 0; --i)
      if (items[size_t(i)]->rect.contains(local)) return child(i);
    return nullptr;
  }

 private:
  // Mutable because child() is const but fills it on demand.
  mutable QHash<QString, QAccessible::Id> children_;
};

QAccessibleInterface* gridCanvasFactory(const QString& className, QObject* object) {
  // Qt asks once for each class name up the inheritance chain, so a subclass of the canvas is
  // served when its base's name comes up. Null lets other factories answer.
  if (className != QString::fromUtf8(GridCanvas::staticMetaObject.className())) return nullptr;
  auto* canvas = qobject_cast<GridCanvas*>(object);
  return canvas ? new GridCanvasAccessible(canvas) : nullptr;
}

}  // namespace

void installGridCanvasAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(gridCanvasFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace qor
