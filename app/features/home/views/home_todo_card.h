#pragma once

#include "app/features/home/models/home_board_model.h"
#include "app/features/home/models/todo_items.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// "Your desk" of team staff: the strip of counts (unread mail, to-dos, next
// deadline), "Next: " for the most urgent item, the item rows (or "All set"),
// and "Everything this week →" when the user plans the team's week.
class HomeTodoCard : public QWidget {
  Q_OBJECT
 public:
  using Open = std::function<void(QString route)>;

  HomeTodoCard(const HomeBoardModel& board, std::optional<ZrlBoard> zrl, int unreadOfficialMail,
               std::optional<QString> weekRoute, Open open, QWidget* parent = nullptr);

  const QList<TodoItem>& items() const { return items_; }

  // The card frame: title row (icon, bold title), the children, 16 px below.
  static QWidget* frame(QWidget* body, char16_t icon, const QString& viewKey, const QString& title,
                        QWidget* parent = nullptr);

 private:
  QList<TodoItem> items_;
};

// The desk while its board loads: the frame with one skeleton row.
QWidget* homeTodoCardPlaceholder(QWidget* parent = nullptr);

}  // namespace qor
