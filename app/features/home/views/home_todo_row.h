#pragma once

#include "app/features/home/models/todo_items.h"

#include <QAbstractButton>

namespace qor {

// One to-do line: icon, title over an optional subtitle, chevron; a click
// opens the item's route. Its object name is the item's id.
class HomeTodoRow : public QAbstractButton {
  Q_OBJECT
 public:
  explicit HomeTodoRow(TodoItem item, QWidget* parent = nullptr);
  const TodoItem& item() const { return item_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TodoItem item_;
  bool hovered_ = false;
};

}  // namespace qor
