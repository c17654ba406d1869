#pragma once

#include "app/core/team/team_context.h"
#include "app/core/zrl/zrl_board.h"
#include "app/features/home/models/home_board_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One line of what waits for the user, with the route it opens.
struct TodoItem {
  QString id;  // also the row's view key
  char16_t icon = 0;
  QString title;
  std::optional<QString> subtitle;
  QString route;

  bool operator==(const TodoItem&) const = default;
};

// The desk of team staff, most urgent first: the next ZRL round's WTRL
// registration, that round's answers or the stage line-up (whichever is due
// first; a line-up whose due time has come is locked and left out), offers,
// expiring contracts, treasury, sponsors, the user's own items, official
// mail. The ZRL rows read the team's ZRL board, for ZRL line-up staff only.
QList<TodoItem> staffTodoItems(const HomeBoardModel& board, const std::optional<ZrlBoard>& zrl, int unreadOfficialMail,
                               const QDateTime& now);
// The rider's own open items: availability, offers, renewals.
QList<TodoItem> myTurnItems(const MyTurn& mine);
// The desk's next deadline: the earlier of the line-up stage's due time (its
// line-up deadline, else its race date) while it is still ahead and that of
// the ZRL round the desk's rows are about (its answer-by time, else its
// start); none when neither is.
std::optional<QDateTime> deskNextDeadline(const HomeBoardModel& board, const std::optional<ZrlBoard>& zrl,
                                          const QDateTime& now);
// "/ds" for a line-up editor, "/coach" for who sees the team's availability.
std::optional<QString> weekRouteFor(const std::optional<TeamContext>& context, const std::optional<QString>& teamId);

}  // namespace qor
