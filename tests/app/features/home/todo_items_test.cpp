#include "app/features/home/models/todo_items.h"
#include "app/features/home/views/open_home_route.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

QStringList ids(const QList<TodoItem>& items) {
  QStringList out;
  for (const TodoItem& item : items) out << item.id;
  return out;
}

TEST(StaffTodoItems, ListInTheirOrderWithEncodedStageRoutes) {
  const QDateTime now(QDate(2026, 4, 1), QTime(10, 0), Qt::LocalTime);
  HomeBoardModel board;
  board.staff = true;
  board.lineup = BoardStage{.stageId = QStringLiteral("st/4"),
                            .number = 4,
                            .lineupDeadline = QDateTime(QDate(2026, 4, 2), QTime(19, 0), Qt::LocalTime),
                            .unanswered = 2};
  board.offersWaiting = 1;
  board.expiring = 0;
  board.treasury = -10;
  board.sponsorsEnding = 2;
  board.mine.availability = BoardStage{.stageId = QStringLiteral("s 5")};
  board.mine.renewals = 1;
  const QList<TodoItem> items = staffTodoItems(board, 2, now);
  EXPECT_EQ(ids(items), (QStringList{"todo-lineup", "todo-offers", "todo-treasury", "todo-sponsors",
                                     "todo-my-availability", "todo-my-renewals", "todo-mail"}));
  EXPECT_EQ(items[0].title, QStringLiteral("Stage 4 line-up due tomorrow 19:00"));
  EXPECT_EQ(items[0].subtitle, QStringLiteral("2 riders haven't answered"));
  EXPECT_EQ(items[0].route, QStringLiteral("/stage/st%2F4?tab=lineup"));
  EXPECT_EQ(items[4].route, QStringLiteral("/stage/s%205"));
  EXPECT_EQ(items.last().title, QStringLiteral("2 unread official mails"));
  EXPECT_EQ(deskNextDeadline(board), board.lineup->lineupDeadline);
}

TEST(StaffTodoItems, NothingOpenListsNothing) {
  HomeBoardModel board;
  board.staff = true;
  EXPECT_TRUE(staffTodoItems(board, 0, QDateTime::currentDateTime()).isEmpty());
  EXPECT_EQ(deskNextDeadline(board), std::nullopt);
}

TEST(WeekRoute, FollowsTheTeamsCapabilities) {
  EXPECT_EQ(weekRouteFor(std::nullopt, QStringLiteral("t")), std::nullopt);
  TeamContext context;
  EXPECT_EQ(weekRouteFor(context, std::nullopt), std::nullopt);
  EXPECT_EQ(weekRouteFor(context, QStringLiteral("t")), std::nullopt);
}

TEST(OpenHomeRoute, PushesNestedAndListedPaths) {
  const struct {
    const char* route;
    bool pushes;
  } cases[] = {
      {"/contracts?tab=offers", false}, {"/renewals", true},     {"/stage/s1?tab=lineup", true},
      {"/mail", false},                 {"/finances", false},    {"/my-team/sponsors", true},
      {"/race-day/stage/s1", true},     {"/hall-of-fame", true}, {"/season", true},
  };
  for (const auto& c : cases) EXPECT_EQ(homeRoutePushes(QString::fromLatin1(c.route)), c.pushes) << c.route;
}

}  // namespace
}  // namespace qor
