/*
 * Turns the home board, the ZRL board and a count of unread official mail into rows of open work,
 * and derives from the same data the next deadline and the week page a user may open. The
 * functions keep no state and take the current time as a parameter, so a caller decides what "now"
 * is. Many row texts come from helpers that return an optional, and an empty answer means that the
 * row is left out. staffTodoItems and deskNextDeadline share the helpers that pick the ZRL round,
 * the open line-up and their due times, so a change there moves both the rows and the deadline.
 */
#include "app/features/home/models/todo_items.h"

#include "app/features/home/models/home_board_texts.h"

namespace qor {

namespace {

namespace icon {
constexpr char16_t howToReg = 0xe174;
constexpr char16_t assignment = 0xe85d;
constexpr char16_t swapHoriz = 0xe8d4;
constexpr char16_t autorenew = 0xe863;
constexpr char16_t wallet = 0xe850;
constexpr char16_t handshake = 0xf06f;
constexpr char16_t mail = 0xe158;
}  // namespace icon

// The text helper of the caller decides whether the row exists: without a title nothing is
// appended. Rows added here carry no subtitle.
void addIf(QList<TodoItem>& items, const char* id, char16_t glyph, const std::optional<QString>& title,
           const QString& route) {
  if (title) items.append(TodoItem{QString::fromLatin1(id), glyph, *title, std::nullopt, route});
}

// The round the ZRL rows are about: the next ZRL round, for who builds its line-up.
std::optional<ZrlRound> deskZrlRound(const std::optional<ZrlBoard>& zrl, const QDateTime& now) {
  // No board, or a user who may not build the line-up, gives no round, which removes both the
  // registration row and the round's answers row.
  return zrl && zrl->caps.lineupStaff() ? zrl->upcoming(now) : std::optional<ZrlRound>();
}

// A round is due when its answers are, else at its start.
QDateTime zrlDueTime(const ZrlRound& round) {
  return round.answerBy.value_or(round.startsAt);
}

// The line-up stage is due at its line-up deadline, else on its race date.
std::optional<QDateTime> stageDueTime(const BoardStage& stage) {
  if (stage.lineupDeadline) return stage.lineupDeadline;
  return stage.raceDate;
}

// The line-up stage while its line-up still takes picks: once its due time
// has come (the board can be a minute old, or the page open across the lock)
// nothing is due for it any more.
std::optional<BoardStage> openLineup(const HomeBoardModel& board, const QDateTime& now) {
  if (!board.lineup) return std::nullopt;
  const std::optional<QDateTime> due = stageDueTime(*board.lineup);
  // A due time equal to now already counts as closed. A line-up with neither a deadline nor a race
  // date has no due time and stays open.
  if (due && *due <= now) return std::nullopt;
  return board.lineup;
}

}  // namespace

QList<TodoItem> staffTodoItems(const HomeBoardModel& board, const std::optional<ZrlBoard>& zrl, int unreadOfficialMail,
                               const QDateTime& now) {
  QList<TodoItem> items;
  const std::optional<ZrlRound> round = deskZrlRound(zrl, now);
  // This row stands apart from the choice between round and stage below, so one round can give
  // both a registration row and an answers row.
  if (round && !round->wtrlRegistered)
    if (const std::optional<QString> wtrl = round->wtrlLine(now))
      items.append(TodoItem{QStringLiteral("todo-zrl-wtrl"), icon::howToReg, *wtrl,
                            QStringLiteral("ZRL ") + round->roundLabel() +
                                (round->squad ? QStringLiteral(" · squad ") + *round->squad : QString()),
                            QStringLiteral("/zrl/") + routeId(round->eventId)});
  // The ZRL round's answers and the stage line-up: whichever is due first (a tie goes to the stage).
  const std::optional<BoardStage> lineup = openLineup(board, now);
  const std::optional<QDateTime> stageDue = lineup ? stageDueTime(*lineup) : std::nullopt;
  // Without a round this is an invalid time; the condition below tests the round first, so it is
  // not compared.
  const QDateTime zrlDue = round ? zrlDueTime(*round) : QDateTime();
  // A round due at 18:00 beats a stage due at 20:00, while two due at 18:00 fall through to the
  // stage. A line-up without a due time loses to the round.
  if (round && (!stageDue || zrlDue < *stageDue)) {
    std::optional<QString> missing;
    // The row itself does not depend on this right; without it the row just has no subtitle about
    // missing answers. A round exists here only if zrl holds a board.
    if (zrl->caps.viewAvailability) missing = unansweredLine(qint64(round->unanswered().size()));
    items.append(TodoItem{QStringLiteral("todo-zrl"), icon::assignment,
                          QStringLiteral("ZRL ") + round->roundLabel() +
                              (round->answerBy ? QStringLiteral(" answers") : QStringLiteral(" line-up")) +
                              QStringLiteral(" due ") + boardWhen(zrlDue, now),
                          missing, QStringLiteral("/zrl/") + routeId(round->eventId)});
  } else if (lineup) {
    const BoardStage& stage = *lineup;
    items.append(TodoItem{QStringLiteral("todo-lineup"), icon::assignment, lineupLine(stage, now),
                          unansweredLine(stage.unanswered),
                          QStringLiteral("/stage/") + routeId(stage.stageId) + QStringLiteral("?tab=lineup")});
  }
  addIf(items, "todo-offers", icon::swapHoriz, offersWaitingLine(board.offersWaiting),
        QStringLiteral("/contracts?tab=offers"));
  addIf(items, "todo-expiring", icon::autorenew, expiringLine(board.expiring), QStringLiteral("/contracts?tab=overview"));
  addIf(items, "todo-treasury", icon::wallet, treasuryLine(board.treasury), QStringLiteral("/finances"));
  addIf(items, "todo-sponsors", icon::handshake, sponsorsEndingLine(board.sponsorsEnding),
        QStringLiteral("/my-team/sponsors"));
  // The user's own rows are built by the function that also feeds the rider's week card, so both
  // places show the same texts and routes.
  items.append(myTurnItems(board.mine));
  addIf(items, "todo-mail", icon::mail, unreadMailLine(unreadOfficialMail), QStringLiteral("/mail"));
  return items;
}

QList<TodoItem> myTurnItems(const MyTurn& mine) {
  QList<TodoItem> items;
  if (mine.availability)
    items.append(TodoItem{QStringLiteral("todo-my-availability"), icon::howToReg,
                          myAvailabilityLine(*mine.availability), std::nullopt,
                          QStringLiteral("/stage/") + routeId(mine.availability->stageId)});
  addIf(items, "todo-my-offers", icon::swapHoriz, myOffersLine(mine.offers), QStringLiteral("/contracts?tab=offers"));
  addIf(items, "todo-my-renewals", icon::autorenew, myRenewalsLine(mine.renewals), QStringLiteral("/renewals"));
  return items;
}

std::optional<QDateTime> deskNextDeadline(const HomeBoardModel& board, const std::optional<ZrlBoard>& zrl,
                                          const QDateTime& now) {
  const std::optional<BoardStage> lineup = openLineup(board, now);
  const std::optional<QDateTime> stageDue = lineup ? stageDueTime(*lineup) : std::nullopt;
  const std::optional<ZrlRound> round = deskZrlRound(zrl, now);
  if (!round) return stageDue;
  const QDateTime zrlDue = zrlDueTime(*round);
  // The tie rule matches the row choice in staffTodoItems: at equal times the stage's time is
  // returned. An undated line-up leaves the round's time as the answer.
  return stageDue && *stageDue <= zrlDue ? stageDue : std::optional<QDateTime>(zrlDue);
}

// The editing right is tested first, so a user with both rights gets "/ds". A missing context, a
// missing team or neither right gives no route.
std::optional<QString> weekRouteFor(const std::optional<TeamContext>& context, const std::optional<QString>& teamId) {
  if (!context || !teamId) return std::nullopt;
  const QSet<QString> caps = context->capabilitiesFor(teamId);
  if (caps.contains(QStringLiteral("lineup.edit"))) return QStringLiteral("/ds");
  if (caps.contains(QStringLiteral("availability.view_team"))) return QStringLiteral("/coach");
  return std::nullopt;
}

}  // namespace qor
