#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/models/todo_items.h"
#include "app/features/home/views/home_todo_card.h"
#include "app/features/home/views/open_home_route.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QVBoxLayout>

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
  const QList<TodoItem> items = staffTodoItems(board, std::nullopt, 2, now);
  EXPECT_EQ(ids(items), (QStringList{"todo-lineup", "todo-offers", "todo-treasury", "todo-sponsors",
                                     "todo-my-availability", "todo-my-renewals", "todo-mail"}));
  EXPECT_EQ(items[0].title, QStringLiteral("Stage 4 line-up due tomorrow 19:00"));
  EXPECT_EQ(items[0].subtitle, QStringLiteral("2 riders haven't answered"));
  EXPECT_EQ(items[0].route, QStringLiteral("/stage/st%2F4?tab=lineup"));
  EXPECT_EQ(items[4].route, QStringLiteral("/stage/s%205"));
  EXPECT_EQ(items.last().title, QStringLiteral("2 unread official mails"));
  EXPECT_EQ(deskNextDeadline(board, std::nullopt, now), board.lineup->lineupDeadline);
}

// The team's next ZRL round, read from the ZRL area's board.
ZrlBoard zrlBoard(const QDateTime& now, bool lineupStaff, bool seesAnswers) {
  ZrlBoard b;
  b.caps.zrlLineup = lineupStaff;
  b.caps.viewAvailability = seesAnswers;
  ZrlRound past;
  past.eventId = QStringLiteral("z/0");
  past.startsAt = now.addDays(-2);
  ZrlRound next;
  next.eventId = QStringLiteral("z/1");
  next.round = 3;
  next.raceNumber = 2;
  next.squad = QStringLiteral("A");
  next.startsAt = now.addDays(3);
  next.answerBy = now.addDays(1).addSecs(2 * 3600);
  next.wtrlDeadline = now.addDays(2);
  ZrlAvailabilitySummary summary;
  for (StageAvailability answer : {StageAvailability::yes, StageAvailability::unknown, StageAvailability::unknown}) {
    ZrlMember m;
    m.effective = answer;
    summary.members.append(m);
  }
  next.availability = summary;
  b.rounds = {past, next};
  return b;
}

TEST(StaffTodoItems, TheNextZrlRoundsRowsComeFromTheZrlBoard) {
  const QDateTime now(QDate(2026, 4, 1), QTime(10, 0), Qt::LocalTime);
  HomeBoardModel board;
  board.staff = true;
  const QDateTime stageDue = QDateTime(QDate(2026, 4, 4), QTime(19, 0), Qt::LocalTime);
  board.lineup = BoardStage{.stageId = QStringLiteral("st/4"), .number = 4, .lineupDeadline = stageDue};
  const ZrlBoard zrl = zrlBoard(now, true, true);
  const ZrlRound& round = zrl.rounds[1];

  QList<TodoItem> items = staffTodoItems(board, zrl, 0, now);
  ASSERT_EQ(ids(items), (QStringList{"todo-zrl-wtrl", "todo-zrl"})) << "the ZRL answers are due before the line-up";
  EXPECT_EQ(items[0].title, *round.wtrlLine(now));
  EXPECT_EQ(items[0].subtitle, QStringLiteral("ZRL Round 3 · Race 2 · squad A"));
  EXPECT_EQ(items[0].route, QStringLiteral("/zrl/z%2F1"));
  EXPECT_EQ(items[1].title, QStringLiteral("ZRL Round 3 · Race 2 answers due ") + boardWhen(*round.answerBy, now));
  EXPECT_EQ(items[1].subtitle, unansweredLine(2));
  EXPECT_EQ(items[1].route, QStringLiteral("/zrl/z%2F1"));

  const struct {
    const char* name;
    ZrlBoard zrl;
    std::optional<QDateTime> stageDue;
    QStringList ids;
  } cases[] = {
      {"the stage due first wins", zrl, now.addSecs(3600), {"todo-zrl-wtrl", "todo-lineup"}},
      {"a tie goes to the stage", zrl, *round.answerBy, {"todo-zrl-wtrl", "todo-lineup"}},
      {"a rider who only answers gets no ZRL rows", zrlBoard(now, false, true), stageDue, {"todo-lineup"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    board.lineup->lineupDeadline = c.stageDue;
    EXPECT_EQ(ids(staffTodoItems(board, c.zrl, 0, now)), c.ids);
  }
  // Registered on WTRL: no WTRL row; without the availability cap, no count of who has not answered.
  ZrlBoard registered = zrlBoard(now, true, false);
  registered.rounds[1].wtrlRegistered = true;
  board.lineup.reset();
  items = staffTodoItems(board, registered, 0, now);
  ASSERT_EQ(ids(items), QStringList{"todo-zrl"});
  EXPECT_EQ(items[0].subtitle, std::nullopt);
  // Without an answer-by time the line-up is due at the start.
  registered.rounds[1].answerBy.reset();
  EXPECT_EQ(staffTodoItems(board, registered, 0, now)[0].title,
            QStringLiteral("ZRL Round 3 · Race 2 line-up due ") + boardWhen(registered.rounds[1].startsAt, now));
}

// The desk strip's "next …" chip: the earlier of the ZRL round the rows pick
// and the line-up stage, as the desk card shows it.
class HomeDeskDeadlineTest : public test::VirtualTimeTest {};

TEST_F(HomeDeskDeadlineTest, TheChipShowsWhicheverIsDueFirst) {
  const QDateTime now = clock.nowDateTime().toLocalTime();
  const ZrlBoard zrl = zrlBoard(now, true, true);
  const QDateTime zrlDue = *zrl.rounds[1].answerBy;
  ZrlBoard startOnly = zrl;
  startOnly.rounds[1].answerBy.reset();
  const QDateTime soon = now.addSecs(3600), later = now.addDays(4);
  const struct {
    const char* name;
    std::optional<ZrlBoard> zrl;
    std::optional<QDateTime> stageDue;  // none: no line-up stage
    std::optional<QDateTime> shown;
  } cases[] = {
      {"the ZRL answers are due first", zrl, later, zrlDue},
      {"the line-up is due first", zrl, soon, soon},
      {"only a ZRL round", zrl, std::nullopt, zrlDue},
      {"a round without an answer-by time is due at its start", startOnly, later, startOnly.rounds[1].startsAt},
      {"no ZRL board", std::nullopt, later, later},
      {"who does not build the ZRL line-up", zrlBoard(now, false, true), later, later},
      {"nothing due", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HomeBoardModel board;
    board.staff = true;
    if (c.stageDue)
      board.lineup = BoardStage{.stageId = QStringLiteral("st"), .number = 4, .lineupDeadline = c.stageDue};
    EXPECT_EQ(deskNextDeadline(board, c.zrl, now), c.shown);
    HomeTodoCard card(board, c.zrl, 0, std::nullopt, [](QString) {});
    auto* chip = test::find<QorTextLine>(&card, QStringLiteral("home-desk-deadline-text"));
    if (!c.shown) {
      EXPECT_EQ(chip, nullptr);
      continue;
    }
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->text(), QStringLiteral("next ") + boardWhen(*c.shown, now));
  }

  // The desk with the ZRL answers due first, to look at.
  HomeBoardModel board;
  board.staff = true;
  board.lineup = BoardStage{.stageId = QStringLiteral("st"), .number = 4, .lineupDeadline = later, .unanswered = 2};
  for (int width : {600, 900, 1400}) {
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      QWidget host;
      auto* layout = new QVBoxLayout(&host);
      layout->addWidget(new HomeTodoCard(board, zrl, 2, std::nullopt, [](QString) {}));
      layout->addStretch(1);
      host.resize(width, 420);
      host.show();
      test::pumpEvents();
      test::grabAsShownToPng(
          &host, QStringLiteral("home_desk_deadline_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  }
  QorColors::activate(QorPalette::dark());
}

TEST(StaffTodoItems, NothingOpenListsNothing) {
  HomeBoardModel board;
  board.staff = true;
  const QDateTime now(QDate(2026, 4, 1), QTime(10, 0));
  EXPECT_TRUE(staffTodoItems(board, std::nullopt, 0, now).isEmpty());
  EXPECT_EQ(deskNextDeadline(board, std::nullopt, now), std::nullopt);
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
