/*
 * Checks which race a season board names as next, given a moment in time. One response with four
 * races out of date order feeds the cases, and an empty board covers having nothing to choose
 * from.
 */
#include "app/core/zrl/zrl_season_board.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

QJsonObject race(const char* id, const char* startsAt) {
  return {{"event_id", id}, {"starts_at", startsAt}};
}

TEST(ZrlSeasonNextRace, TheEarliestStartAheadAndTheFirstOnATie) {
  const ZrlSeasonBoard board = ZrlSeasonBoard::fromResponse(QJsonObject{
      {"races", QJsonArray{race("past", "2026-11-01T19:00:00Z"), race("late", "2026-11-20T19:00:00Z"),
                           race("soon", "2026-11-10T19:00:00Z"), race("tie", "2026-11-10T19:00:00Z")}}});
  const QDateTime now(QDate(2026, 11, 4), QTime(12, 0), Qt::UTC);
  // "soon" and "tie" share the earliest start after 4 November, and "soon" wins because it comes
  // first in the array.
  EXPECT_EQ(board.nextRace(now)->eventId, QStringLiteral("soon"));
  // A race that starts at this very moment is no longer ahead.
  EXPECT_EQ(board.nextRace(QDateTime(QDate(2026, 11, 10), QTime(19, 0), Qt::UTC))->eventId, QStringLiteral("late"));
  // Past the last start the answer is empty.
  EXPECT_FALSE(board.nextRace(QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC)));
  EXPECT_FALSE(ZrlSeasonBoard{}.nextRace(now));
}

}  // namespace
}  // namespace qor::test
