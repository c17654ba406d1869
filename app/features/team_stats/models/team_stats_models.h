#pragma once

#include "app/core/rider/power_profile.h"
#include "app/core/rider/rider_attributes.h"
#include "app/core/utils/json_readers.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The records of the team stats answers: squads, the club page, moves,
// attendance, standings, the overview, recruiting ideas, settings, sign-up
// ticks and race preferences. Every reader accepts any decoded answer (a
// value that is not an object reads as an empty one) and degrades missing or
// odd values to defaults, except text keys and the few keys marked strict:
// a value of the wrong JSON type there fails the whole read with
// RecordFormatError, since the answer is then not what the backend promises.
namespace qor {

// ---- enumerations (the order of the members is their index) ----

enum class SquadRole { climber, sprinter, timeTrial, puncheur, rouleur, domestique };
// "climber", "sprinter", "time_trial", "puncheur", "rouleur", "domestique".
QString squadRoleKey(SquadRole role);
// "Climber", "Sprinter", "Time trial", ...
QString squadRoleLabel(SquadRole role);
// The role whose key equals the text exactly; none for any other text.
std::optional<SquadRole> squadRoleFromKey(const QString& key);
const QList<SquadRole>& allSquadRoles();

enum class RoleVerdict { strong, covered, thin, gap };
QString roleVerdictLabel(RoleVerdict verdict);

enum class WtrlLinkStatus { none, typed, captainConfirmed, verified };

enum class AttendanceMark { rode, bench, noShow, pending, no, noAnswer, notAsked };
// "R" rode, "Y" bench, "X" noShow, "P" pending, "N" no, "Q" noAnswer; any
// other code, and none, notAsked.
AttendanceMark markFrom(const std::optional<QString>& code);

enum class StandingsZone { promotion, clear, drop };

enum class MoveKind { move, loan, swap };
// "move", "loan", "swap".
QString moveKindKey(MoveKind kind);

enum class ClubGrouping { league, category, division };
// "By league", "By category", "By division".
QString clubGroupingLabel(ClubGrouping grouping);

// Where a figure comes from.
enum class StatsSource { ours, zwiftPower, captain, admin, consented, wtrlLocked };

// How far back the attendance view looks: the last 5 or 10 races, or the season.
enum class AttendanceWindow { last5, last10, season };
// "5", "10", "season": the window as the attendance procedure takes it.
QString attendanceWindowKey(AttendanceWindow window);

// From which point a squad move counts.
enum class MoveRuleEarliest { nextRound, nextRace };
// "next_round", "next_race".
QString moveRuleEarliestKey(MoveRuleEarliest earliest);

// ---- the two small readers ----

// The object elements of an array, in order, skipping elements that are not
// objects; anything that is not an array gives an empty list. (The nested
// object reader is readStringMap of json_readers.h.)
QList<QJsonObject> readMapList(const QJsonValue& value);

// ---- squads ----

struct SquadMember {
  QString riderId;
  QString name = QStringLiteral("Unknown rider");
  QString kind = QStringLiteral("primary");  // "primary": the squad's own rider

  static SquadMember fromJson(const QJsonValue& value);
  bool operator==(const SquadMember&) const = default;
};

struct Squad {
  QString id;
  QString name = QStringLiteral("Squad");
  QString shortName;  // "short"
  int gender = 2;     // 0 women's; any other value open
  std::optional<int> leagueCode;
  std::optional<QString> shade;
  std::optional<QString> hex;
  std::optional<QString> category;
  bool isDev = false;
  std::optional<int> divisionNo;  // 99: no number
  std::optional<QString> wtrlUrl;
  std::optional<QString> wtrlTeamId;
  WtrlLinkStatus linkStatus = WtrlLinkStatus::none;
  int size = 0;
  QList<SquadMember> members;

  // Nothing when the value is not an object or has no "id".
  static std::optional<Squad> fromJson(const QJsonValue& value);

  bool isOpen() const { return gender != 0; }
  // Shade, then category, " Dev" and the division number run together: "S B2", "A Dev", "".
  QString divisionLabel() const;
  // "ZRL · Open · 3 S B2" (with the league code) or "ZRL · Open · S B2".
  QString badge(bool withLeagueCode) const;

  bool operator==(const Squad&) const = default;
};

// One ZRL league of the squads answer.
struct ZrlSquadLeague {
  int code = 0;
  QString shade;  // the code's decimal text when absent
  std::optional<QString> hex;

  // Nothing without a readable "code".
  static std::optional<ZrlSquadLeague> fromJson(const QJsonValue& value);
  bool operator==(const ZrlSquadLeague&) const = default;
};

struct TeamSquads {
  QString teamId;
  std::optional<QString> teamName;
  QList<Squad> squads;
  QList<SquadMember> notOnSquad;
  QList<ZrlSquadLeague> leagues;
  bool canManage = false;
  bool canLink = false;
  std::optional<QString> mySquadId;

  static TeamSquads fromJson(const QString& teamId, const QJsonValue& value);
  // The first squad whose id equals the given one; nothing for no id.
  std::optional<Squad> byId(const std::optional<QString>& id) const;
};

// ---- riders, club page, compare ----

// One rider of a squad, for role coverage, strengths and comparisons.
struct CoverageRider {
  QString riderId;
  QString name = QStringLiteral("Unknown rider");  // trimmed
  std::optional<QString> specialty;
  std::optional<int> birthYear;
  std::optional<QString> category;
  std::optional<RiderAttributes> attrs;
  std::optional<QString> teamRole;
  QMap<QString, int> raceRoles;  // race-role key to how often the rider rode it

  static CoverageRider fromJson(const QJsonValue& value);
};

struct StaffEntry {
  QString riderId;
  QString name = QStringLiteral("Unknown");
  QString label;
  std::optional<QString> squadShort;

  static StaffEntry fromJson(const QJsonValue& value);
};

// ---- standings ----

struct StandingsRace {
  QString eventId;
  std::optional<QDateTime> at;  // local time
  std::optional<int> raceNumber;
  std::optional<QString> format;
  std::optional<int> racePlace;
  std::optional<double> racePoints;
  std::optional<int> placeAfter;
  std::optional<int> of;
  std::optional<double> pointsTotal;
  bool started = false;

  static StandingsRace fromJson(const QJsonValue& value);
};

struct PastRound {
  std::optional<QString> season;
  std::optional<int> round;
  std::optional<QString> shade;
  std::optional<QString> category;
  std::optional<int> divisionNo;
  std::optional<int> place;
  std::optional<int> of;
  std::optional<QString> move;

  static PastRound fromJson(const QJsonValue& value);
};

struct SquadStandings {
  std::optional<Squad> squad;
  std::optional<int> round;
  std::optional<int> place;
  std::optional<int> of;
  std::optional<double> points;
  std::optional<StandingsZone> zone;
  std::optional<int> up;
  std::optional<int> down;
  bool topDivision = false;
  QList<StandingsRace> races;
  QList<PastRound> pastRounds;
  std::optional<QString> leagueTime;
  bool canEnter = false;

  static SquadStandings fromJson(const QJsonValue& value);
  // The zone line; nothing without a zone.
  std::optional<QString> zoneLabel() const;
};

struct ClubSquad {
  Squad squad;
  std::optional<int> place;
  std::optional<int> of;
  std::optional<double> points;
  std::optional<StandingsZone> zone;
  std::optional<QString> leagueTime;
  std::optional<QString> zoneLabel;
  std::optional<int> rodeWhenPicked;  // whole percentages
  std::optional<int> answered;
  QList<CoverageRider> riders;
  std::optional<RiderAttributes> radar;
  std::optional<PowerProfile> power;

  // Nothing when the object does not read as a squad.
  static std::optional<ClubSquad> fromJson(const QJsonValue& value);
};

struct ClubOverview {
  struct Caps {
    bool staff = false;
    bool manage = false;
  };
  QString teamId;
  std::optional<QString> teamName;
  QList<ClubSquad> squads;
  QList<SquadMember> notOnSquad;
  int riders = 0;
  int openPlaces = 0;
  QList<StaffEntry> staff;
  std::optional<QString> ownerName;
  Caps caps;

  static ClubOverview fromJson(const QString& teamId, const QJsonValue& value);
};

struct SquadCompare {
  ClubSquad a;
  ClubSquad b;
  bool canManage = false;

  // Nothing unless both "a" and "b" read as squads.
  static std::optional<SquadCompare> fromJson(const QJsonValue& value);
};

// ---- moves ----

struct SquadMove {
  QString id;
  MoveKind kind = MoveKind::move;
  QString status = QStringLiteral("pending");
  std::optional<QString> teamName;
  std::optional<QString> riderId;
  std::optional<QString> riderName;
  std::optional<QString> fromName;
  std::optional<QString> toName;
  std::optional<int> fromRound;
  QList<int> rounds;
  std::optional<QString> swapRiderName;
  std::optional<QString> note;
  std::optional<QString> proposedByName;
  std::optional<QString> wtrlUrl;
  bool applied = false;

  // Nothing when the value is not an object or has no "id".
  static std::optional<SquadMove> fromJson(const QJsonValue& value);
};

// A rider out on loan: who, and the squad they ride for meanwhile.
struct SquadLoan {
  QString riderId;
  QString name;
  QString squadName;
  bool operator==(const SquadLoan&) const = default;
};

struct TeamSquadMoves {
  bool canManage = false;
  std::optional<int> fromRound;  // the round from which a new move counts
  QList<SquadMove> moves;
  QList<SquadLoan> loans;

  static TeamSquadMoves fromJson(const QJsonValue& value);
};

// ---- attendance ----

struct AttendanceRace {
  QString kind = QStringLiteral("zrl");  // "stage" for a league stage
  std::optional<int> round;
  std::optional<int> raceNumber;
  int picked = 0;
  int rode = 0;
  bool resultsIn = false;
  std::optional<int> signedUp;  // "signed": riders signed up ("signed" is a C++ word)

  static AttendanceRace fromJson(const QJsonValue& value);
};

struct AttendanceRow {
  QString riderId;
  QString name = QStringLiteral("Unknown rider");
  QList<AttendanceMark> marks;
  int asked = 0;
  int answered = 0;
  int picked = 0;
  int rode = 0;
  int noShows = 0;

  static AttendanceRow fromJson(const QJsonValue& value);
};

struct SquadAttendance {
  struct Summary {
    int races = 0;
    int starts = 0;
    std::optional<int> rodeWhenPicked;  // whole percentages
    std::optional<int> previousRodeWhenPicked;
    std::optional<int> answered;
    int noShows = 0;
    int resultsPending = 0;
  };
  struct Next {
    std::optional<int> yes;
    std::optional<int> picked;
  };
  bool full = false;  // the per-rider grid is included
  QList<AttendanceRace> races;
  QList<AttendanceRow> riders;
  Summary summary;
  Next next;

  static SquadAttendance fromJson(const QJsonValue& value);
  // The rider row with the most no-shows (the first of equal counts); none
  // when nobody has one.
  std::optional<AttendanceRow> talkTo() const;
};

struct MyAttendance {
  std::optional<AttendanceRow> row;
  QList<AttendanceRace> races;

  static MyAttendance fromJson(const QJsonValue& value);
};

// ---- overview and recruiting ----

struct StatsCaps {
  bool staff = false;
  bool attendance = false;
  bool manage = false;
  bool zrlLineup = false;
  bool offer = false;

  static StatsCaps fromJson(const QJsonValue& value);
};

// The make-up of the next round by route character.
struct NextRoundShape {
  std::optional<int> round;
  int races = 0;
  int flatRaces = 0;
  int hillyRaces = 0;
  int punchyRaces = 0;
  int tttRaces = 0;
  QList<QDateTime> flatStarts;  // local time

  // Nothing unless the value is an object with a non-empty "races" array.
  static std::optional<NextRoundShape> fromJson(const QJsonValue& value);
};

struct TeamStatsOverview {
  QString teamId;
  std::optional<QString> teamName;
  std::optional<Squad> squad;  // none for the whole team
  int rosterCount = 0;
  std::optional<RiderAttributes> radar;
  int riderCount = 0;
  QList<CoverageRider> riders;
  std::optional<NextRoundShape> nextRound;
  std::optional<int> watchlistCount;
  StatsCaps caps;

  static TeamStatsOverview fromJson(const QString& teamId, const QJsonValue& value);
  // The mean age in the given year of the riders with a birth year (no
  // plausibility filter); nothing when no rider has one.
  std::optional<double> averageAge(int year) const;
};

struct RecruitCandidate {
  QString riderId;
  QString name = QStringLiteral("Unknown rider");
  std::optional<QString> specialty;
  std::optional<QString> category;
  std::optional<QString> catFit;
  std::optional<QString> timeZone;
  std::optional<bool> fitsTime;
  QString pool = QStringLiteral("free_agent");
  bool onWatchlist = false;

  static RecruitCandidate fromJson(const QJsonValue& value);
};

struct RecruitIdea {
  SquadRole role = SquadRole::climber;
  int matches = 0;
  int inClub = 0;
  QList<RecruitCandidate> candidates;

  // Nothing when "role" is absent or no squad role key.
  static std::optional<RecruitIdea> fromJson(const QJsonValue& value);
};

struct RecruitIdeas {
  std::optional<Squad> squad;
  std::optional<QString> leagueTime;
  std::optional<int> openPlaces;
  bool canOffer = false;
  QList<RecruitIdea> ideas;

  static RecruitIdeas fromJson(const QJsonValue& value);
  // The matching riders over all ideas (0 without ideas).
  int matches() const;
};

// ---- settings, sign-ups, preferences ----

struct CompetitionConfig {
  bool canEdit = false;
  QList<QJsonObject> leagueTimes;
  QList<QJsonObject> divisionRules;
  // The season's stored move rule ("move_rule"); none when none is stored.
  std::optional<MoveRuleEarliest> moveRule;

  static CompetitionConfig fromJson(const QJsonValue& value);
};

struct SignupTick {
  QString riderId;
  QString name = QStringLiteral("Unknown rider");
  bool picked = false;
  std::optional<bool> signedUp;

  static SignupTick fromJson(const QJsonValue& value);
};

struct SignupTicks {
  bool canEdit = false;
  QList<SignupTick> riders;

  static SignupTicks fromJson(const QJsonValue& value);
};

struct RacePrefs {
  std::optional<QString> timeZone;
  std::optional<int> fromUtc;  // hours of the day in UTC
  std::optional<int> toUtc;

  static RacePrefs fromJson(const QJsonValue& value);
};

}  // namespace qor
