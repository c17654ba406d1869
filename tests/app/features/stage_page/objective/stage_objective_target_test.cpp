/*
 * Runs resolveStageObjectiveTarget over a table of cases and checks whether a stage shows a race
 * objective, for which team, and who may set it. The inputs are plain values, the two lookups are
 * lambdas and the time is fixed at kNow, so no backend or window is needed. finish() drives the
 * coroutine until it has its result.
 */
#include "app/features/stage_page/views/objective/stage_race_objective_card.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimeZone>

#include <qcoro/qcorotask.h>

namespace qor::test {
namespace {

// Runs a task that never suspends on I/O to its end.
template <class T>
T finish(QCoro::Task<T> task) {
  std::optional<T> out;
  // The coroutine reaches `task` and `out` through the lambda object, so that object needs a name
  // and has to live until the loop below ends; a temporary called on the spot would be gone after
  // the first suspension.
  auto runner = [&]() -> QCoro::Task<> { out = co_await std::move(task); };
  auto started = runner();
  while (!out) QCoreApplication::processEvents();
  return *out;
}

const QDateTime kNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());

// A negative hoursAhead gives a race that has started: -1 means 11:00 against a kNow of 12:00,
// while the default is noon the next day.
Race leagueRace(const QString& division, qint64 hoursAhead = 24) {
  Race r;
  r.id = QStringLiteral("race-") + division;
  r.tier = QStringLiteral("league");
  r.divisionId = division;
  r.scheduledAt = kNow.addSecs(hoursAhead * 3600);
  return r;
}

TeamContext contextFor(const QString& team, QSet<QString> keys) {
  TeamContext c;
  c.teamId = team;
  c.capabilitiesByTeam.insert(team, std::move(keys));
  // Marked as loaded even when the set is empty, so an empty set stands for a member without
  // rights.
  c.capabilitiesLoaded = true;
  return c;
}

TEST(StageObjectiveTargetTest, TeamDivisionRaceAndRights) {
  struct Case {
    const char* name;
    std::optional<TeamContext> context;
    std::optional<QString> division;
    std::optional<QString> team;
    std::optional<QString> owned;
    std::optional<Race> race;
    bool expectTarget;
    QString expectTeam;
    bool maySet;
    bool adminMaySet;
    // How often the division lookup has to run: not at all when the given division can be used,
    // once when none is given.
    int divisionLookups;
  };
  TeamContext admin = contextFor(QStringLiteral("own"), {});
  admin.isLeagueAdmin = true;
  admin.keptOwnTeamId = QStringLiteral("own");
  // The given division goes with the admin's own team, not with the team viewed, so it is looked
  // up again even though one was passed in. The target then follows "viewed", with adminMaySet
  // true and maySet false.
  admin.viewAsTeamId = QStringLiteral("viewed");
  const QList<Case> cases{
      {"staff with the key, the given division used as it is", contextFor(QStringLiteral("t1"), {QStringLiteral("objective.race.set")}),
       QStringLiteral("d1"), QStringLiteral("t1"), std::nullopt, leagueRace(QStringLiteral("d1")), true, QStringLiteral("t1"),
       true, false, 0},
      {"the owner may without the key", contextFor(QStringLiteral("t1"), {}), QStringLiteral("d1"), QStringLiteral("t1"),
       QStringLiteral("t1"), leagueRace(QStringLiteral("d1")), true, QStringLiteral("t1"), true, false, 0},
      {"an admin viewing as a team without the key", admin, QStringLiteral("d1"), QStringLiteral("own"), std::nullopt,
       leagueRace(QStringLiteral("d1")), true, QStringLiteral("viewed"), false, true, 1},
      {"a race that has started is read-only", contextFor(QStringLiteral("t1"), {QStringLiteral("objective.race.set")}),
       QStringLiteral("d1"), QStringLiteral("t1"), std::nullopt, leagueRace(QStringLiteral("d1"), -1), true,
       QStringLiteral("t1"), false, false, 0},
      {"another division's race shows nothing", contextFor(QStringLiteral("t1"), {}), QStringLiteral("d1"),
       QStringLiteral("t1"), std::nullopt, leagueRace(QStringLiteral("d2")), false, QString(), false, false, 0},
      {"no division given: looked up", contextFor(QStringLiteral("t1"), {}), std::nullopt, QStringLiteral("t1"),
       std::nullopt, leagueRace(QStringLiteral("d1")), true, QStringLiteral("t1"), false, false, 1},
      {"no team at all", std::nullopt, QStringLiteral("d1"), std::nullopt, std::nullopt, leagueRace(QStringLiteral("d1")),
       false, QString(), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int lookups = 0;
    DivisionLookup divisionOf = [&lookups](QString) -> QCoro::Task<std::optional<QString>> {
      ++lookups;
      co_return QStringLiteral("d1");
    };
    const std::optional<Race> race = c.race;
    RaceLookup raceOf = [race](QString) -> QCoro::Task<std::optional<Race>> { co_return race; };
    const auto target =
        finish(resolveStageObjectiveTarget(c.context, divisionOf, c.division, c.team, c.owned, raceOf, kNow));
    ASSERT_EQ(target.has_value(), c.expectTarget);
    EXPECT_EQ(lookups, c.divisionLookups);
    // Cases that expect no target end here, after their lookups have been counted.
    if (!target) continue;
    EXPECT_EQ(target->teamId, c.expectTeam);
    EXPECT_EQ(target->maySet, c.maySet);
    EXPECT_EQ(target->adminMaySet, c.adminMaySet);
  }
}

}  // namespace
}  // namespace qor::test
