/*
 * Picks from the boards what a rider has to do this week: own rows and mail through the shared
 * to-do builder, and the ZRL rounds still waiting for an answer.
 */
#include "app/features/home/models/your_week_rows.h"

#include "app/features/home/models/home_board_texts.h"

namespace qor {

namespace {
constexpr char16_t kMailIcon = 0xe158;
}  // namespace

QList<TodoItem> yourWeekRows(const std::optional<HomeBoardModel>& board, qint64 unreadOfficialMail) {
  // A board not loaded yet and a staff board both give an empty list, mail included.
  if (!board || board->staff) return {};
  QList<TodoItem> rows;
  for (const TodoItem& item : myTurnItems(board->mine))
    if (item.id != QLatin1String("todo-my-availability")) rows.append(item);
  if (const std::optional<QString> mail = unreadMailLine(unreadOfficialMail))
    rows.append(TodoItem{QStringLiteral("todo-mail"), kMailIcon, *mail, std::nullopt, QStringLiteral("/mail")});
  return rows;
}

QList<ZrlRound> openZrlAsks(const std::optional<ZrlBoard>& board, const QDateTime& now) {
  QList<ZrlRound> asks;
  if (!board) return asks;
  // A round that starts exactly now is no longer asked about.
  for (const ZrlRound& round : board->rounds)
    if (round.startsAt > now && round.canAnswer && !round.myAvailability) asks.append(round);
  return asks;
}

// 7 becomes "07", and 123 stays "123" because the width is a minimum.
QString two(qint64 n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace qor
