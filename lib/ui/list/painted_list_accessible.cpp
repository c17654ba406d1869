/*
 * Answers accessibility queries about a painted list by mapping child indices to the rows in view.
 * The factory wraps a PaintedList in a PaintedListAccessible, which hands out RowAccessible
 * objects through rowInterface() and remembers them by registered id. Child indices are relative
 * to visibleRange(), so child 0 is a different row after a scroll, while a RowAccessible keeps its
 * absolute row number.
 */
#include "lib/ui/list/painted_list_accessible.h"

#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QPointer>
#include <QWidget>

namespace qor::ui {

namespace {

class RowAccessible : public QAccessibleInterface {
 public:
  RowAccessible(PaintedList* list, int row) : list_(list), row_(row) {}

  // QPointer turns null when the list is destroyed, so an interface that a client still holds
  // answers as invalid. The count check covers rows that have since left the model.
  bool isValid() const override { return list_ && list_->model() && row_ < list_->model()->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ && list_->window() ? list_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Description)) return {};
    return t == QAccessible::Name ? list_->model()->row(row_)->accessibleText() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    // Clipped to the viewport: a half-visible row reports its visible part, a row out of view an
    // empty rectangle.
    const QRect r = list_->rowRect(row_).intersected(list_->viewport()->rect());
    return QRect(list_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }

  QAccessible::Role role() const override {
    if (!isValid()) return QAccessible::NoRole;
    return list_->model()->row(row_)->isSectionHeader() ? QAccessible::StaticText : QAccessible::ListItem;
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    const bool header = list_->model()->row(row_)->isSectionHeader();
    s.selectable = !header;
    s.focusable = !header;
    s.selected = row_ == list_->currentIndex();
    s.focused = s.selected && list_->hasFocus();
    const auto [first, last] = list_->visibleRange();
    // A cached row interface can still be asked about after its row has scrolled out of view.
    s.offscreen = row_ < first || row_ > last;
    return s;
  }

  int row() const { return row_; }

 private:
  QPointer<PaintedList> list_;
  int row_;
};

QAccessibleInterface* paintedListFactory(const QString& className, QObject* object) {
  // Returning null lets Qt go on to other factories and class names.
  if (className != QString::fromUtf8(PaintedList::staticMetaObject.className())) return nullptr;
  auto* list = qobject_cast<PaintedList*>(object);
  return list ? new PaintedListAccessible(list) : nullptr;
}

}  // namespace

PaintedListAccessible::PaintedListAccessible(PaintedList* list) : QAccessibleWidget(list, QAccessible::List) {}

PaintedListAccessible::~PaintedListAccessible() {
  // Registration put the row interfaces in Qt's accessibility cache, so they are deleted through
  // their ids; dropping the hash alone would leave them registered.
  for (QAccessible::Id id : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(id);
}

PaintedList* PaintedListAccessible::list() const {
  return static_cast<PaintedList*>(widget());
}

int PaintedListAccessible::childCount() const {
  const auto [first, last] = list()->visibleRange();
  return first < 0 ? 0 : last - first + 1;
}

QAccessibleInterface* PaintedListAccessible::child(int index) const {
  const auto [first, last] = list()->visibleRange();
  // With rows 5 to 9 in view, index 4 gives row 9 and index 5 gives null.
  if (first < 0 || index < 0 || first + index > last) return nullptr;
  return rowInterface(first + index);
}

// The inverse of child(): a row outside the visible range, or an interface that is not a
// RowAccessible, gives -1.
int PaintedListAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* row = dynamic_cast<const RowAccessible*>(child);
  if (!row) return -1;
  const auto [first, last] = list()->visibleRange();
  return row->row() >= first && row->row() <= last ? row->row() - first : -1;
}

QAccessibleInterface* PaintedListAccessible::childAt(int x, int y) const {
  // Accessibility passes screen coordinates, while indexAt() works in the viewport's.
  const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
  const int row = list()->indexAt(local);
  return row >= 0 ? rowInterface(row) : nullptr;
}

QAccessibleInterface* PaintedListAccessible::focusChild() const {
  const int current = list()->currentIndex();
  const auto [first, last] = list()->visibleRange();
  // The current row is reported only while it is in view, which keeps this in step with child()
  // and indexOfChild().
  if (!list()->hasFocus() || current < first || current > last) return nullptr;
  return rowInterface(current);
}

QAccessibleInterface* PaintedListAccessible::rowInterface(int row) const {
  // A missing key yields id 0, which is never a registered id. If Qt no longer knows a stored id,
  // a new interface is made and replaces the entry.
  if (QAccessible::Id id = rows_.value(row)) {
    if (QAccessibleInterface* iface = QAccessible::accessibleInterface(id)) return iface;
  }
  auto* iface = new RowAccessible(list(), row);
  rows_.insert(row, QAccessible::registerAccessibleInterface(iface));
  return iface;
}

void installPaintedListAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(paintedListFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace qor::ui
