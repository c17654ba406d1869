#pragma once

#include "app/core/zrl/zrl_board.h"
#include "app/features/home/models/home_board_model.h"
#include "app/features/home/models/todo_items.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The rider's own to-dos of the week card: offers and renewals (the
// availability question has its own block) and unread official mail; none
// for staff, who see theirs on the desk.
QList<TodoItem> yourWeekRows(const std::optional<HomeBoardModel>& board, qint64 unreadOfficialMail);
// The rounds ahead that the rider may answer and has not yet, in board order.
QList<ZrlRound> openZrlAsks(const std::optional<ZrlBoard>& board, const QDateTime& now);
// The number padded with "0" to at least two characters.
QString two(qint64 n);

}  // namespace qor
