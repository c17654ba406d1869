/*
 * Gives assistive technology a tree for a board that is painted and has no child widgets: one list
 * with a row object for each slot and pool rider. A factory registered with Qt makes the list
 * object for a board view, and the list makes its rows on demand and deletes them with itself.
 * Rows store only an index and ask the view on every call, so their text, place and held state
 * follow its current layout.
 */
#include "app/features/lineup_board/views/lineup_board_accessible.h"

#include "app/features/lineup_board/views/lineup_board_view.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace qor {

namespace {

// The index names a position, not a rider: after a new layout the same row object may speak for
// someone else.
class BoardRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  BoardRowAccessible(LineupBoardView* view, int index) : view_(view), index_(index) {}

  // The pointer turns null when the view is destroyed, and the index test catches rows left over
  // from a longer list. Such a row becomes valid again if the list grows back.
  bool isValid() const override { return view_ && index_ < view_->accessibleCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ && view_->window() ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return isValid() && t == QAccessible::Name ? view_->accessibleLabel(index_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = view_->accessibleRect(index_);
    // The view gives its own coordinates, while accessibility clients expect screen coordinates.
    return QRect(view_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    return isValid() && view_->editable() ? QAccessible::Button : QAccessible::StaticText;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = view_->editable();
    s.selected = view_->accessibleHeld(index_);
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Qt finds the press action through this cast; without it the action methods below would not
    // be reached.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override {
    return isValid() && view_->editable() ? QStringList{pressAction()} : QStringList();
  }
  void doAction(const QString& name) override {
    // Checked again here because the board may have become read-only or shorter since the client
    // read actionNames().
    if (name == pressAction() && isValid() && view_->editable()) view_->accessiblePress(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<LineupBoardView> view_;
  int index_;
};

class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(LineupBoardView* view) : QAccessibleWidget(view, QAccessible::List) {}
  ~BoardAccessible() override {
    // The rows have no QObject whose end would clear them from Qt's registry, so the list that
    // registered them must delete them.
    for (QAccessible::Id id : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(id);
  }
  LineupBoardView* view() const { return static_cast<LineupBoardView*>(widget()); }
  int childCount() const override { return view()->accessibleCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // A missing key gives id 0, which means the row has not been made yet. Reusing a registered
    // row keeps one object per index.
    if (QAccessible::Id id = rows_.value(index))
      if (QAccessibleInterface* iface = QAccessible::accessibleInterface(id)) return iface;
    auto* iface = new BoardRowAccessible(view(), index);
    rows_.insert(index, QAccessible::registerAccessibleInterface(iface));
    return iface;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Searches only the rows handed out so far; any other interface gives -1.
    for (auto it = rows_.constBegin(); it != rows_.constEnd(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = view()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i)
      if (view()->accessibleRect(i).contains(local)) return child(i);
    return nullptr;
  }

 private:
  // Filled by child(), which is const, hence mutable. Entries stay when the board shrinks and then
  // report themselves invalid.
  mutable QHash<int, QAccessible::Id> rows_;
};

QAccessibleInterface* boardFactory(const QString& className, QObject* object) {
  // Qt offers factories many class names, so null for the others lets the search go on.
  if (className != QString::fromUtf8(LineupBoardView::staticMetaObject.className())) return nullptr;
  auto* view = qobject_cast<LineupBoardView*>(object);
  return view ? new BoardAccessible(view) : nullptr;
}

}  // namespace

void installLineupBoardAccessibility() {
  // A static local is initialised once, so each new board can call this without adding a second
  // factory.
  static const bool installed = [] {
    QAccessible::installFactory(boardFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace qor
