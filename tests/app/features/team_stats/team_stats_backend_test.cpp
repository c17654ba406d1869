// The team stats service over the real HTTP stack against the local
// backend's demo league: Harbour Flyers as a club of two squads, read in the
// records' shapes, the refusals the backend gives, and writes that the next
// read shows.
#include "app/features/team_stats/team_stats_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// These ids must match rows the backend's demo league already holds, because the tests send them
// as they stand. An id that exists nowhere is answered with P0002, not with the refusal a test
// looks for.
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kOtherTeam = QStringLiteral("30000000-0000-4000-8000-000000000002");
const QString kSquadA = QStringLiteral("78000000-0000-4000-8000-000000000001");
const QString kSquadB = QStringLiteral("78000000-0000-4000-8000-000000000002");
const QString kRace11 = QStringLiteral("70000000-0000-4000-8000-000000000001");
const QString kRace12 = QStringLiteral("70000000-0000-4000-8000-000000000002");
const QString kRace21 = QStringLiteral("70000000-0000-4000-8000-000000000003");
const QString kRegistered = QStringLiteral("70000000-0000-4000-8000-000000000004");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kDario = QStringLiteral("50000000-0000-4000-8000-000000000003");
const QString kElin = QStringLiteral("50000000-0000-4000-8000-000000000004");
const QString kFelix = QStringLiteral("50000000-0000-4000-8000-000000000005");
// The season's name is itself the key: the league times, division rules and move rule are read and
// saved under this exact text.
const QString kSeason = QStringLiteral("ZRL Season 18");

// The squad's 20-minute median.
QJsonValue twentyMinutes(const PowerProfile& power) {
  // The entry is found by its length, 1200 seconds (20 x 60), not by its position, so the order of
  // the durations does not matter.
  for (const QJsonValue& d : power.raw.value("durations").toArray())
    if (d.toObject().value("secs") == QJsonValue(1200)) return d.toObject().value("ours");
  // Without a 20-minute entry the result is a null value, so a comparison with a number fails as a
  // normal expectation.
  return {};
}

// Joins rider and membership kind, as in "id:loan", because the same rider can be primary in one
// squad and on loan in another. The order of the members is kept, so comparing whole lists also
// checks their order.
QStringList idsOf(const QList<SquadMember>& members) {
  QStringList ids;
  for (const SquadMember& m : members) ids << m.riderId + QStringLiteral(":") + m.kind;
  return ids;
}

// GoogleTest builds a new fixture for each test. The tests also count on the league's starting
// values: one of them types place 2 for squad A while another expects place 3, so writes must not
// carry over between them.
class TeamStatsBackendTest : public DemoLeagueServiceTest {
 protected:
  // Hands back a copy of the squad, or nothing when the club has no such id. Callers assert on the
  // result before they dereference it.
  std::optional<ClubSquad> clubSquad(const ClubOverview& club, const QString& id) {
    for (const ClubSquad& s : club.squads)
      if (s.squad.id == id) return s;
    return std::nullopt;
  }
  SupabaseTeamStatsApi api;
};

TEST_F(TeamStatsBackendTest, TheManagerSeesAClubOfTwoSquads) {
  // Signing in comes before the first call, since a signed-out caller is refused with 42501.
  asManager();
  const TeamSquads squads = drive(api.squads(kTeam));
  EXPECT_EQ(squads.teamName, QStringLiteral("Harbour Flyers"));
  // An ASSERT, because the lines below index into the list; with an EXPECT a short list would be
  // read out of range.
  ASSERT_EQ(squads.squads.size(), 3);
  const Squad& a = squads.squads[0];
  EXPECT_EQ(a.id, kSquadA);
  EXPECT_EQ(a.badge(true), QStringLiteral("ZRL · Open · 2 Yellow B2")) << "the board's Open · Yellow · B2";
  EXPECT_EQ(a.linkStatus, WtrlLinkStatus::captainConfirmed);
  EXPECT_EQ(a.size, 6) << "five own riders and Dario on loan";
  EXPECT_TRUE(idsOf(a.members).contains(kDario + QStringLiteral(":loan")));
  const Squad& b = squads.squads[1];
  EXPECT_EQ(b.divisionLabel(), QStringLiteral("Yellow B Dev1"));
  // Dario is primary here and on loan in squad A, so he counts towards the size of both squads.
  EXPECT_EQ(idsOf(b.members), (QStringList{kDario + QStringLiteral(":primary"), kFelix + QStringLiteral(":primary")}));
  EXPECT_TRUE(squads.notOnSquad.isEmpty());
  EXPECT_EQ(squads.leagues.size(), 5);
  EXPECT_TRUE(squads.canManage);
  EXPECT_TRUE(squads.canLink);
  EXPECT_EQ(squads.mySquadId, kSquadA);

  const ClubOverview club = drive(api.club(kTeam));
  EXPECT_TRUE(club.caps.staff);
  EXPECT_TRUE(club.caps.manage);
  // Riders are counted once each. Squad A's 6 and squad B's 2 make 8 memberships, but Dario is in
  // both, which leaves 7.
  EXPECT_EQ(club.riders, 7);
  // With ten places in a squad, A has 4 open and B has 8; the other 10 fit a third squad without
  // riders.
  EXPECT_EQ(club.openPlaces, 22);
  EXPECT_EQ(club.ownerName, QStringLiteral("Mara Lind"));
  // Each staff entry becomes one line of label, name and squad, with "-" for no squad. The checks
  // do not depend on the order, and a failure prints the whole list.
  QStringList staff;
  for (const StaffEntry& s : club.staff) staff << s.label + QStringLiteral(" ") + s.name + QStringLiteral(" ") + s.squadShort.value_or("-");
  EXPECT_TRUE(staff.contains(QStringLiteral("Coach Dario Gallo B"))) << staff.join(u'|').toStdString();
  EXPECT_TRUE(staff.contains(QStringLiteral("Captain Tomas Reyes A"))) << staff.join(u'|').toStdString();
  const std::optional<ClubSquad> clubA = clubSquad(club, kSquadA);
  ASSERT_TRUE(clubA);
  EXPECT_EQ(clubA->place, 3);
  EXPECT_EQ(clubA->of, 8);
  EXPECT_EQ(clubA->points, 89.0);
  EXPECT_EQ(clubA->zoneLabel, QStringLiteral("Clear of the drop zone"));
  EXPECT_EQ(clubA->leagueTime, QStringLiteral("18:30"));
  EXPECT_EQ(clubA->rodeWhenPicked, 90) << "Elin did not start Round 1 · Race 1: 9 of 10";
  EXPECT_EQ(clubA->answered, 100);
  EXPECT_EQ(clubA->riders.size(), 6);
  ASSERT_TRUE(clubA->power);
  EXPECT_EQ(clubA->power->raw.value("sharing"), QJsonValue(1)) << "only Mara shares her power";
  // With one rider sharing, the median is simply that rider's own value.
  EXPECT_EQ(twentyMinutes(*clubA->power), QJsonValue(4.3));
  const std::optional<ClubSquad> clubB = clubSquad(club, kSquadB);
  ASSERT_TRUE(clubB);
  // The place is absent rather than 0, so a squad that has not raced cannot be mistaken for one
  // with a rank.
  EXPECT_FALSE(clubB->place) << "squad B has not raced";

  const std::optional<SquadCompare> compared = drive(api.compare(kTeam, kSquadA, kSquadB));
  ASSERT_TRUE(compared);
  EXPECT_EQ(compared->b.squad.shortName, QStringLiteral("B"));
  EXPECT_TRUE(compared->canManage);
}

TEST_F(TeamStatsBackendTest, StandingsFollowTheRacedRoundAndTheResults) {
  asManager();
  const SquadStandings a = drive(api.standings(kTeam, kSquadA));
  EXPECT_EQ(a.round, 1);
  ASSERT_EQ(a.races.size(), 2);
  EXPECT_EQ(a.races[0].racePlace, 4);
  // The first race gives 38 points and the total after the second is 89, so the second race added
  // 51.
  EXPECT_EQ(a.races[0].racePoints, 38.0);
  EXPECT_EQ(a.races[0].placeAfter, 4);
  EXPECT_EQ(a.races[1].racePlace, 2);
  EXPECT_EQ(a.races[1].pointsTotal, 89.0);
  EXPECT_TRUE(a.races[1].started);
  EXPECT_EQ(a.place, 3);
  // In a division of 8 with two up and two down, places 1 and 2 go up and 7 and 8 go down. Place 3
  // lies between them.
  EXPECT_EQ(a.zoneLabel(), QStringLiteral("Clear of the drop zone"));
  EXPECT_EQ(a.up, 2);
  EXPECT_EQ(a.down, 2);
  EXPECT_EQ(a.leagueTime, QStringLiteral("18:30"));
  ASSERT_EQ(a.pastRounds.size(), 2);
  EXPECT_EQ(a.pastRounds[0].move, QStringLiteral("up"));
  EXPECT_TRUE(a.canEnter);
  ASSERT_TRUE(a.squad);
  EXPECT_EQ(a.squad->id, kSquadA);

  // The captain types a better place after the second race: the next read shows it and its zone.
  drive(api.setDivisionPlace(kRace12, 2, 8, 95.0));
  // The standings are read again because the earlier result is a snapshot. Place 2 is now within
  // the top 2, so the zone label changes with it.
  const SquadStandings typed = drive(api.standings(kTeam, kSquadA));
  EXPECT_EQ(typed.place, 2);
  EXPECT_EQ(typed.points, 95.0);
  EXPECT_EQ(typed.zoneLabel(), QStringLiteral("Promotion zone · top 2 go up"));
  EXPECT_EQ(failureCode(api.setDivisionPlace(kRace21, 1, 8, std::nullopt)), QStringLiteral("P0001")) << "not raced yet";
  // Place 9 cannot exist in a division of 8. The race itself has been run, so this refusal is
  // about the value, 22023, and not about the timing, P0001.
  EXPECT_EQ(failureCode(api.setDivisionPlace(kRace12, 9, 8, std::nullopt)), QStringLiteral("22023"));

  const SquadStandings b = drive(api.standings(kTeam, kSquadB));
  EXPECT_FALSE(b.round);
  EXPECT_FALSE(b.place);
  EXPECT_TRUE(b.topDivision == false);
}

TEST_F(TeamStatsBackendTest, AttendanceAndTheOverviewCountTheSquadsRaces) {
  asManager();
  const SquadAttendance a = drive(api.attendance(kTeam, kSquadA, AttendanceWindow::last10));
  EXPECT_TRUE(a.full);
  ASSERT_EQ(a.races.size(), 2);
  EXPECT_EQ(a.races[0].picked, 5);
  // Five were picked and four rode; the missing one is Elin. Dario was on the bench, which does
  // not count as picked.
  EXPECT_EQ(a.races[0].rode, 4);
  EXPECT_TRUE(a.races[0].resultsIn);
  EXPECT_EQ(a.summary.starts, 10) << "every place in the two line-ups, Elin's no-show among them";
  // Two races with five places each give 10 starts. One no-show leaves 9 ridden, which is 90
  // percent.
  EXPECT_EQ(a.summary.rodeWhenPicked, 90);
  EXPECT_EQ(a.summary.noShows, 1);
  // No earlier figure exists to compare with, and it is left empty instead of being reported as 0.
  EXPECT_FALSE(a.summary.previousRodeWhenPicked);
  EXPECT_EQ(a.next.picked, 3) << "the draft line-up of Round 2 · Race 1";
  // Marks are looked up by rider, so the order of the rows does not matter. Within a row the marks
  // follow the order of the races: Elin missed the first and rode the second.
  QHash<QString, QList<AttendanceMark>> marks;
  for (const AttendanceRow& row : a.riders) marks.insert(row.riderId, row.marks);
  EXPECT_EQ(marks.value(kElin), (QList<AttendanceMark>{AttendanceMark::noShow, AttendanceMark::rode}));
  EXPECT_EQ(marks.value(kDario), (QList<AttendanceMark>{AttendanceMark::bench, AttendanceMark::rode}));
  // Without a squad id the call covers the whole team, where Dario is one rider and not two: 7
  // rows.
  const SquadAttendance last5 = drive(api.attendance(kTeam, std::nullopt, AttendanceWindow::last5));
  EXPECT_EQ(last5.riders.size(), 7) << "the whole team";

  const TeamStatsOverview squad = drive(api.overview(kTeam, kSquadA));
  EXPECT_EQ(squad.rosterCount, 6);
  EXPECT_EQ(squad.riders.size(), 6);
  EXPECT_TRUE(squad.caps.staff);
  EXPECT_EQ(squad.watchlistCount, 3);
  ASSERT_TRUE(squad.nextRound);
  EXPECT_EQ(squad.nextRound->round, 2);
  EXPECT_EQ(squad.nextRound->races, 2);
  ASSERT_TRUE(squad.radar);
  EXPECT_EQ(squad.riderCount, 6);
  // The same call without a squad gives the team's figures, and the squad field stays empty.
  const TeamStatsOverview team = drive(api.overview(kTeam, std::nullopt));
  EXPECT_EQ(team.rosterCount, 7);
  EXPECT_FALSE(team.squad);

  const PowerProfile power = drive(api.power(kTeam, kSquadA));
  EXPECT_EQ(power.raw.value("sharing"), QJsonValue(1));
  EXPECT_EQ(power.raw.value("of"), QJsonValue(6));
  EXPECT_EQ(power.raw.value("division_sample"), QJsonValue(23));

  const RecruitIdeas ideas = drive(api.recruitIdeas(kTeam, kSquadB, {SquadRole::climber}));
  ASSERT_EQ(ideas.ideas.size(), 1);
  ASSERT_FALSE(ideas.ideas[0].candidates.isEmpty());
  EXPECT_EQ(ideas.ideas[0].candidates[0].pool, QStringLiteral("watchlist")) << "the watchlist comes first";
  // Squad B has two of its ten places filled.
  EXPECT_EQ(ideas.openPlaces, 8);
}

TEST_F(TeamStatsBackendTest, ARiderReadsOwnRowsAndIsRefusedTheStaffParts) {
  // The signed-in rider is Tomas, captain of squad A. He may link WTRL teams but not manage
  // squads, so the two rights are checked apart.
  asRider();
  const TeamSquads squads = drive(api.squads(kTeam));
  EXPECT_FALSE(squads.canManage);
  EXPECT_TRUE(squads.canLink) << "the team's captain links WTRL teams";
  const MyAttendance mine = drive(api.myAttendance());
  ASSERT_TRUE(mine.row);
  EXPECT_EQ(mine.row->marks, (QList<AttendanceMark>{AttendanceMark::rode, AttendanceMark::rode}));
  EXPECT_EQ(mine.races.size(), 2);
  const RacePrefs prefs = drive(api.myRacePrefs());
  EXPECT_EQ(prefs.timeZone, QStringLiteral("Europe/London"));
  EXPECT_EQ(prefs.fromUtc, 17);
  const RacePrefs saved = drive(api.setMyRacePrefs(QStringLiteral("Europe/Paris"), 18, 22));
  EXPECT_EQ(saved.toUtc, 22);
  // Reading the preferences again shows that they were stored, and not merely echoed in the answer
  // to the save.
  EXPECT_EQ(drive(api.myRacePrefs()).timeZone, QStringLiteral("Europe/Paris"));
  EXPECT_TRUE(drive(api.mySquadMoves()).isEmpty());
  // A rider without staff rights still gets the squad's summary, with the same 90 percent the
  // manager sees, but no rows about individual riders.
  const SquadAttendance grid = drive(api.attendance(kTeam, kSquadA, AttendanceWindow::season));
  EXPECT_FALSE(grid.full);
  EXPECT_TRUE(grid.riders.isEmpty());
  EXPECT_EQ(grid.summary.rodeWhenPicked, 90);

  struct Refused {
    const char* what;
    QString code;
  };
  // The fields are filled in so that the new squad is refused for the caller's rights; a blank
  // name would give 22023 instead.
  const QJsonObject fields{{"name", "Harbour Flyers C"}, {"short", "C"}};
  // All the calls run while the array is built, from top to bottom, before the first check. A call
  // that succeeded would leave an empty code, and its label tells which one it was.
  const Refused cases[] = {
      {"the moves list", failureCode(api.teamSquadMoves(kTeam))},
      {"recruiting", failureCode(api.recruitIdeas(kTeam, kSquadA, {SquadRole::sprinter}))},
      {"power", failureCode(api.power(kTeam, kSquadA))},
      {"a new squad", failureCode(api.saveSquad(kTeam, std::nullopt, fields))},
      {"retiring", failureCode(api.archiveSquad(kSquadB))},
      {"a proposal", failureCode(api.proposeMove(kTeam, kFelix, kSquadA, MoveKind::move, std::nullopt, {}, std::nullopt))},
      {"ending a loan", failureCode(api.endLoan(kTeam, kDario))},
      {"the season's rules", failureCode(api.saveMoveRule(kSeason, MoveRuleEarliest::nextRace))},
  };
  for (const Refused& c : cases) EXPECT_EQ(c.code, QStringLiteral("42501")) << c.what;
}

TEST_F(TeamStatsBackendTest, RefusalsOfStrangersOtherTeamsAndUnknownSquads) {
  // These two checks have to stay ahead of asManager(), as they need a caller who is not signed
  // in.
  EXPECT_EQ(failureCode(api.squads(kTeam)), QStringLiteral("42501")) << "signed out";
  EXPECT_EQ(failureCode(api.myAttendance()), QStringLiteral("42501")) << "signed out";
  // The other team needs a squad that really exists, because an unknown id is answered
  // differently. The table is read, extended and put back whole, which keeps the demo league's own
  // squads.
  QJsonArray squads = backend.table(QStringLiteral("team_squads"));
  squads.append(QJsonObject{{"id", "78000000-0000-4000-8000-0000000000f1"}, {"team_id", kOtherTeam}, {"name", "Ridge A"},
                            {"short", "A"}, {"gender", 2}});
  backend.setTable(QStringLiteral("team_squads"), squads);
  asManager();
  EXPECT_EQ(failureCode(api.squads(kOtherTeam)), QStringLiteral("42501")) << "not a member";
  EXPECT_EQ(failureCode(api.standings(kTeam, QStringLiteral("78000000-0000-4000-8000-0000000000f1"))), QStringLiteral("42501"))
      << "another team's squad";
  // No squad has this id, so the answer is P0002, not found, where another team's existing squad
  // gives 42501.
  EXPECT_EQ(failureCode(api.standings(kTeam, QStringLiteral("78000000-0000-4000-8000-0000000000ff"))), QStringLiteral("P0002"));
  EXPECT_EQ(failureCode(api.compare(kTeam, kSquadA, QStringLiteral("78000000-0000-4000-8000-0000000000f1"))),
            QStringLiteral("42501"));
  EXPECT_EQ(failureCode(api.linkWtrl(QStringLiteral("78000000-0000-4000-8000-0000000000f1"), std::nullopt, {}, false)),
            QStringLiteral("42501"));
  // The manager may link squad B, so here it is the address that is turned down.
  EXPECT_EQ(failureCode(api.linkWtrl(kSquadB, QStringLiteral("http://www.wtrl.racing/zrl"), {}, true)), QStringLiteral("22023"));
  // This is Felix's pending move. The manager can withdraw it but cannot accept it for him.
  EXPECT_EQ(failureCode(api.respondMove(QStringLiteral("7b000000-0000-4000-8000-000000000002"), true)), QStringLiteral("42501"))
      << "only the rider answers";
  EXPECT_EQ(failureCode(api.withdrawMove(QStringLiteral("7b000000-0000-4000-8000-000000000001"))), QStringLiteral("P0001"))
      << "an applied loan is no longer open";
}

TEST_F(TeamStatsBackendTest, TheRosterLimitHoldsAtTenRiders) {
  asManager();
  // Squad A has six riders; four more fill its WTRL roster.
  QJsonArray members = backend.table(QStringLiteral("team_squad_members"));
  // The rows go straight into the table, without proposals or answers, and bring squad A from 6 to
  // 10 riders.
  for (const char* rider : {"50000000-0000-4000-8000-000000000030", "50000000-0000-4000-8000-000000000031",
                            "50000000-0000-4000-8000-000000000032", "50000000-0000-4000-8000-000000000033"})
    members.append(QJsonObject{{"squad_id", kSquadA}, {"rider_id", rider}});
  backend.setTable(QStringLiteral("team_squad_members"), members);
  EXPECT_EQ(drive(api.squads(kTeam)).byId(kSquadA)->size, 10);
  // The limit is already applied when the move is proposed, before the rider has answered.
  EXPECT_EQ(failureCode(api.proposeMove(kTeam, kFelix, kSquadA, MoveKind::move, std::nullopt, {}, std::nullopt)),
            QStringLiteral("P0001"))
      << "an 11th rider";
  // A loan takes up a place like a move does, even when it is for a single round.
  EXPECT_EQ(failureCode(api.proposeMove(kTeam, kFelix, kSquadA, MoveKind::loan, std::nullopt, {3}, std::nullopt)),
            QStringLiteral("P0001"));
  // An empty code means the call succeeded. Felix comes in for Elin, so squad A stays at 10 and
  // squad B at 2.
  EXPECT_EQ(failureCode(api.proposeMove(kTeam, kFelix, kSquadA, MoveKind::swap, std::nullopt, {}, kElin)), QString())
      << "a swap keeps both sizes";
}

TEST_F(TeamStatsBackendTest, MovesAndLoansAreProposedAnsweredAndEnded) {
  asManager();
  const TeamSquadMoves moves = drive(api.teamSquadMoves(kTeam));
  EXPECT_TRUE(moves.canManage);
  // Round 1 has been raced, so under the season's starting rule a move can take effect from round
  // 2.
  EXPECT_EQ(moves.fromRound, 2);
  ASSERT_EQ(moves.moves.size(), 2);
  EXPECT_EQ(moves.moves[0].riderName, QStringLiteral("Felix Eriksen")) << "newest first";
  EXPECT_EQ(moves.moves[0].status, QStringLiteral("pending"));
  EXPECT_EQ(moves.moves[1].kind, MoveKind::loan);
  EXPECT_EQ(moves.moves[1].rounds, (QList<int>{1, 2}));
  EXPECT_TRUE(moves.moves[1].applied);
  EXPECT_EQ(moves.loans, (QList<SquadLoan>{{kDario, QStringLiteral("Dario Gallo"), QStringLiteral("Harbour Flyers A")}}));

  // The note has spaces around it and the rounds are out of order on purpose: the rider should
  // read a trimmed note and rounds 3, 4.
  drive(api.proposeMove(kTeam, kTomas, kSquadB, MoveKind::loan, QStringLiteral("  Lead the young ones  "), {4, 3},
                        std::nullopt));
  // The user changes because only the rider concerned can answer a proposal.
  asRider();
  const QList<SquadMove> mine = drive(api.mySquadMoves());
  ASSERT_EQ(mine.size(), 1);
  EXPECT_EQ(mine[0].rounds, (QList<int>{3, 4}));
  EXPECT_EQ(mine[0].note, QStringLiteral("Lead the young ones"));
  EXPECT_EQ(mine[0].toName, QStringLiteral("Harbour Flyers B"));
  // Accepting applies the loan at once: the next read lists Tomas in squad B although the loan is
  // for rounds 3 and 4.
  EXPECT_EQ(drive(api.respondMove(mine[0].id, true)), QStringLiteral("applied"));
  EXPECT_TRUE(idsOf(drive(api.squads(kTeam)).byId(kSquadB)->members).contains(kTomas + QStringLiteral(":loan")));
  EXPECT_EQ(failureCode(api.respondMove(mine[0].id, false)), QStringLiteral("P0001")) << "answered once";

  // Ending a loan is refused to a rider, so the manager signs in again.
  asManager();
  drive(api.endLoan(kTeam, kTomas));
  EXPECT_FALSE(idsOf(drive(api.squads(kTeam)).byId(kSquadB)->members).contains(kTomas + QStringLiteral(":loan")));
  drive(api.withdrawMove(QStringLiteral("7b000000-0000-4000-8000-000000000002")));
  // With the newest first, the last move is Dario's loan. It is still accepted, so ending Tomas's
  // loan did not touch it.
  EXPECT_EQ(drive(api.teamSquadMoves(kTeam)).moves.last().status, QStringLiteral("accepted"));
  // Felix's move is searched for by name and status, since Tomas's newer proposal now stands ahead
  // of it in the list.
  bool withdrawn = false;
  for (const SquadMove& m : drive(api.teamSquadMoves(kTeam)).moves)
    withdrawn = withdrawn || (m.riderName == QStringLiteral("Felix Eriksen") && m.status == QStringLiteral("withdrawn"));
  EXPECT_TRUE(withdrawn);
}

TEST_F(TeamStatsBackendTest, SquadEditsLinksTicksAndTheSeasonsSettingsShowInTheNextRead) {
  asManager();
  // Without an id the call creates a squad and returns its new id; with an id, as below, it edits
  // that squad. The spaces around the name are there to be trimmed.
  const QString id = drive(api.saveSquad(
      kTeam, std::nullopt,
      QJsonObject{{"name", " Harbour Flyers Women "}, {"short", "W"}, {"gender", 0}, {"league_code", 2},
                  {"category", "C"}, {"is_dev", false}, {"division_no", 3}}));
  const std::optional<Squad> women = drive(api.squads(kTeam)).byId(id);
  ASSERT_TRUE(women);
  EXPECT_EQ(women->name, QStringLiteral("Harbour Flyers Women"));
  EXPECT_EQ(women->badge(false), QStringLiteral("ZRL · Womens · Yellow C3"));
  // A name made only of spaces is empty once trimmed and is refused.
  EXPECT_EQ(failureCode(api.saveSquad(kTeam, id, QJsonObject{{"name", "   "}})), QStringLiteral("22023"));
  drive(api.archiveSquad(id));
  // A retired squad is gone from the team's list, so looking it up by id finds nothing.
  EXPECT_FALSE(drive(api.squads(kTeam)).byId(id));

  const std::optional<Squad> linked =
      drive(api.linkWtrl(kSquadB, QStringLiteral(" https://www.wtrl.racing/zrl/teams/harbour-b "),
                         QJsonObject{{"wtrl_team_id", "20311"}}, false));
  ASSERT_TRUE(linked);
  // A link entered this way counts as typed, a different state from squad A's captain-confirmed
  // one.
  EXPECT_EQ(linked->linkStatus, WtrlLinkStatus::typed);
  EXPECT_EQ(drive(api.squads(kTeam)).byId(kSquadB)->wtrlTeamId, QStringLiteral("20311"));

  const SignupTicks before = drive(api.signupTicks(kRegistered));
  EXPECT_TRUE(before.canEdit);
  // A tick has three states: signed up, not signed up, and not answered yet. The optional keeps
  // Dario's false apart from Felix's missing answer.
  QMap<QString, std::optional<bool>> ticked;
  for (const SignupTick& t : before.riders) ticked.insert(t.riderId, t.signedUp);
  EXPECT_EQ(ticked.value(kDario), false);
  EXPECT_EQ(ticked.value(kFelix), std::nullopt);
  drive(api.setSignupTicks(kRegistered, {{kDario, true}}));
  for (const SignupTick& t : drive(api.signupTicks(kRegistered)).riders)
    if (t.riderId == kDario) {
      EXPECT_EQ(t.signedUp, true);
    }
  // A rider who is not known makes the call fail instead of being skipped.
  EXPECT_EQ(failureCode(api.setSignupTicks(kRegistered, {{QStringLiteral("nobody"), true}})), QStringLiteral("22023"));

  const CompetitionConfig read = drive(api.competitionConfig(kSeason));
  EXPECT_FALSE(read.canEdit) << "a team manager reads the season's settings";
  EXPECT_EQ(read.leagueTimes.size(), 2);
  EXPECT_EQ(read.divisionRules.size(), 2);
  // Saving the season's settings needs the admin; the manager could only read them.
  asAdmin();
  EXPECT_TRUE(drive(api.competitionConfig(kSeason)).canEdit);
  // The result is the number of rows saved. This row has no counterpart among the existing ones,
  // so the league times grow from 2 to 3.
  EXPECT_EQ(drive(api.saveLeagueTimes(kSeason, 2, QJsonArray{QJsonObject{{"code", 2}, {"gender", 2}, {"starts_utc", "18:45"}}})),
            1);
  EXPECT_EQ(failureCode(api.saveLeagueTimes(kSeason, 0, QJsonArray{})), QStringLiteral("22023"));
  // Gender, category and division number here are those of squad A's B2 division, which already
  // has a rule. The new row takes its place, so the count stays at 2 while the teams going up rise
  // from 2 to 3.
  EXPECT_EQ(drive(api.saveDivisionRules(kSeason, QJsonArray{QJsonObject{{"gender", 2}, {"category", "B"}, {"division_no", 2},
                                                                         {"teams_in_division", 8}, {"up_count", 3},
                                                                         {"down_count", 2}}})),
            1);
  drive(api.saveMoveRule(kSeason, MoveRuleEarliest::nextRace));
  const CompetitionConfig after = drive(api.competitionConfig(kSeason));
  EXPECT_EQ(after.leagueTimes.size(), 3);
  EXPECT_EQ(after.divisionRules.size(), 2) << "the B2 rule is replaced";
  asManager();
  // The standings take their promotion count from the season's rules at each read, so the admin's
  // change reaches the team without any edit to the squad.
  EXPECT_EQ(drive(api.standings(kTeam, kSquadA)).up, 3);
  EXPECT_EQ(drive(api.teamSquadMoves(kTeam)).fromRound, 1) << "moves count from the next race now";
}

}  // namespace
}  // namespace qor::test
