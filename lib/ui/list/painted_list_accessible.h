#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace qor::ui {

class PaintedList;

// What assistive technology sees of a painted list: a list (a table in the
// table form) whose children are the rows in view, each named by its
// accessibleText(). Row interfaces are made on demand, kept per row index
// while this interface lives, and read the model afresh on every question,
// so an index the model no longer has reads as invalid rather than stale.
class PaintedListAccessible : public QAccessibleWidget {
 public:
  explicit PaintedListAccessible(PaintedList* list);
  ~PaintedListAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  PaintedList* list() const;

 private:
  QAccessibleInterface* rowInterface(int row) const;

  mutable QHash<int, QAccessible::Id> rows_;
};

// Installs the factory that gives every PaintedList its interface (once per process).
void installPaintedListAccessibility();

}  // namespace qor::ui
