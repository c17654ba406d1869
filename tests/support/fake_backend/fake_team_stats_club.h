#pragma once

#include "tests/support/fake_backend/fake_http.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the team stats procedures share: who the caller is to a team, the
// team's squads with their members and races, and the refusals.
namespace qor::test {

class FakeBackend;

namespace team_stats {

// The caller as a team sees them.
struct Caller {
  QString userId;
  QString teamId;   // the team asked about (or the caller's own)
  QJsonObject team; // its "teams" row
  bool member = false;
  bool staff = false;   // owner, manager, directeur sportif, coach
  bool manage = false;  // owner, manager
  bool captain = false; // the team's captain or vice-captain
  bool admin = false;   // a league admin
};

// The caller for `teamId`; an invalid or empty id means the caller's own team.
Caller callerFor(const FakeBackend& backend, const QString& userId, const QString& teamId = {});

FakeReply refuse(const QString& code, const QString& message);
FakeReply notSignedIn();
// The refusal of a caller who is not signed in or not on the team, or none.
std::optional<FakeReply> unlessMember(const Caller& caller);

QString riderName(const FakeBackend& backend, const QString& riderId);
// The team's squads that are not archived, oldest first.
QList<QJsonObject> squadRows(const FakeBackend& backend, const QString& teamId);
std::optional<QJsonObject> squadRow(const FakeBackend& backend, const QString& squadId);
// The squad `squadId` of the caller's team, or the refusal: an unknown squad
// P0002, another team's 42501.
std::optional<FakeReply> squadRefusal(const FakeBackend& backend, const Caller& caller, const QString& squadId);

// A member of a squad: its own riders ("primary"), then riders on loan to it.
struct Member {
  QString riderId;
  QString kind;
};
QList<Member> membersOf(const FakeBackend& backend, const QJsonObject& squad);
// The squad the rider is one of the own riders of, if any.
std::optional<QJsonObject> homeSquadOf(const FakeBackend& backend, const QString& teamId, const QString& riderId);
// The squad as the answers carry it: league shade and colour, size, members.
QJsonObject squadJson(const FakeBackend& backend, const QJsonObject& squad);
QJsonArray leaguesJson(const FakeBackend& backend);

// The squad's ZRL rounds on the team's board, by start.
QList<QJsonObject> racesOf(const FakeBackend& backend, const QJsonObject& squad);
bool raceStarted(const QJsonObject& race);
// The round of the latest race that has started, else of the first race.
std::optional<int> currentRound(const QList<QJsonObject>& races);
// The round from which a new move counts, by the season's move rule.
std::optional<int> movesFromRound(const FakeBackend& backend, const QString& teamId);
// The round holding `eventId` on the caller's team's board, with its squad.
struct BoardRace {
  QJsonObject race;
  QJsonObject squad;
};
std::optional<BoardRace> raceOfTeam(const FakeBackend& backend, const QString& teamId, const QString& eventId);
bool pickedFor(const QJsonObject& race, const QString& riderId);
std::optional<QJsonObject> resultOf(const FakeBackend& backend, const QString& eventId, const QString& teamId);

// The squad's standing: the standings answer (without "squad").
QJsonObject standingsOf(const FakeBackend& backend, const Caller& caller, const QJsonObject& squad);
// The attendance answer over the races of `squads` for `riders`.
QJsonObject attendanceOf(const FakeBackend& backend, const Caller& caller, const QList<QJsonObject>& squads,
                         const QStringList& riders, const QString& window);
// One rider's row of attendance marks over `races`.
QJsonObject attendanceRow(const FakeBackend& backend, const QString& teamId, const QList<QJsonObject>& races,
                          const QString& riderId);
QJsonArray attendanceRaces(const FakeBackend& backend, const QString& teamId, const QList<QJsonObject>& races);

// The active riders of the team, the owner first.
QStringList teamRiders(const FakeBackend& backend, const QString& teamId);
QJsonObject coverageRider(const FakeBackend& backend, const QString& teamId, const QString& riderId);
// The average attributes of the riders that have them, with "rider_count"; none without any.
QJsonValue radarOf(const FakeBackend& backend, const QStringList& riders);
QJsonObject powerOf(const FakeBackend& backend, const QStringList& riders, const std::optional<QJsonObject>& squad);

QJsonObject moveJson(const FakeBackend& backend, const QJsonObject& move);

// Rewrites the rows of `table` that `match`, or appends `row` when none does.
void upsert(FakeBackend& backend, const QString& table, const QJsonObject& row,
            const std::function<bool(const QJsonObject&)>& match);
QString nowText();
QString newId();

// The write procedures and the watchlist's row rules (fake_team_stats_writes.cpp).
void installWrites(FakeBackend& backend);

}  // namespace team_stats
}  // namespace qor::test
