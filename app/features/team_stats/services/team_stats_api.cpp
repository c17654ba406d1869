/*
 * Turns each team stats operation into a remote procedure call on the Supabase client and its
 * answer into a typed value. A method packs its arguments into a JSON object, awaits the shared
 * call helper, then hands the answer to a model's fromJson, converts it here, or drops it when the
 * caller needs only success or failure. Absent optional arguments travel as explicit nulls, so a
 * request carries the same keys whatever the caller left out. There is no try block here, so an
 * error from the client or from parsing passes through the returned task to whoever awaits it.
 */
#include "app/features/team_stats/services/team_stats_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_text.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/instance.h"

#include <algorithm>

namespace qor {

namespace {

// Has to be Null and not Undefined: QJsonObject treats inserting an Undefined value as removing
// the key, so the parameter would vanish from the request.
const QJsonValue kNull(QJsonValue::Null);

// Tests presence, not content: an empty string goes out as "" and not as null. Where blank should
// count as none, the text goes through trimmedOrNone first.
QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : kNull;
}

// A present 0 stays 0; only an empty optional becomes null.
QJsonValue orNull(const std::optional<int>& number) {
  return number ? QJsonValue(*number) : kNull;
}

// Separate from the int overload so that fractions survive: 12.5 is sent as 12.5.
QJsonValue orNull(const std::optional<double>& number) {
  return number ? QJsonValue(*number) : kNull;
}

// A typed text, trimmed; blank is the same as none.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  // Checked after trimming, so a text of spaces is none, while "  hello " comes back as "hello".
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Procedures without parameters are called with an empty parameter object.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args = {}) {
  // Both parameters are taken by value, so they live in the coroutine frame and don't depend on
  // the caller's variables across the suspension. That also makes it fine to move them into the
  // client call.
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// A count answer: a number truncated (saturating), null none.
int countFrom(const QString& procedure, const QJsonValue& answer) {
  // Must come before the number check, which would otherwise reject a null answer as a format
  // error.
  if (answer.isNull() || answer.isUndefined()) return 0;
  // Text is not converted: an answer of "12" in quotes fails, and the procedure's name in the
  // message tells which call it was.
  if (!answer.isDouble()) throw RecordFormatError(procedure + QStringLiteral(": expected a number"));
  // The fraction goes first, then the value is narrowed to int: 3.9 gives 3, and a number beyond
  // the int range ends at the limit instead of overflowing.
  return strict::saturatedInt(strict::truncatedInteger(answer));
}

}  // namespace

// The pair of template types must stay the same here and in setInstanceForTesting. A different
// pair would be another instantiation of Instance, and a test's replacement would not be seen
// here.
TeamStatsApi& TeamStatsApi::instance() {
  return Instance<TeamStatsApi, SupabaseTeamStatsApi>::get();
}

void TeamStatsApi::setInstanceForTesting(TeamStatsApi* api) {
  Instance<TeamStatsApi, SupabaseTeamStatsApi>::setForTesting(api);
}

// ---- reads ----

QCoro::Task<TeamSquads> SupabaseTeamStatsApi::squads(QString teamId) {
  QJsonObject args{{QStringLiteral("p_team"), teamId}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_team_squads"), std::move(args));
  // The team id comes from the argument, not from the answer, which is why teamId is copied into
  // the request and not moved: it is still needed after the await.
  co_return TeamSquads::fromJson(teamId, answer);
}

QCoro::Task<ClubOverview> SupabaseTeamStatsApi::club(QString teamId) {
  QJsonObject args{{QStringLiteral("p_team"), teamId}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_club_overview"), std::move(args));
  co_return ClubOverview::fromJson(teamId, answer);
}

QCoro::Task<std::optional<SquadCompare>> SupabaseTeamStatsApi::compare(QString teamId, QString squadA, QString squadB) {
  QJsonObject args{{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_a"), squadA}, {QStringLiteral("p_b"), squadB}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_compare_squads"), std::move(args));
  // The requested ids are not passed on, so the parser has to find both squads in the answer
  // alone.
  co_return SquadCompare::fromJson(answer);
}

QCoro::Task<SquadStandings> SupabaseTeamStatsApi::standings(QString teamId, QString squadId) {
  QJsonObject args{{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_squad"), squadId}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_squad_standings_history"), std::move(args));
  co_return SquadStandings::fromJson(answer);
}

QCoro::Task<TeamStatsOverview> SupabaseTeamStatsApi::overview(QString teamId, std::optional<QString> squadId) {
  // The squad key is sent even for the whole team, with null as its value.
  QJsonObject args{{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_squad"), orNull(squadId)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_team_stats_overview"), std::move(args));
  co_return TeamStatsOverview::fromJson(teamId, answer);
}

QCoro::Task<PowerProfile> SupabaseTeamStatsApi::power(QString teamId, std::optional<QString> squadId) {
  QJsonObject args{{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_squad"), orNull(squadId)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_squad_power_profile"), std::move(args));
  co_return PowerProfile::fromJson(answer);
}

QCoro::Task<RecruitIdeas> SupabaseTeamStatsApi::recruitIdeas(QString teamId, std::optional<QString> squadId,
                                                             QList<SquadRole> roles) {
  QJsonArray keys;
  // Keys keep the caller's order and any duplicates; no roles at all sends an empty list, not
  // null.
  for (SquadRole role : roles) keys.append(squadRoleKey(role));
  QJsonObject args{{QStringLiteral("p_team"), teamId},
                   {QStringLiteral("p_squad"), orNull(squadId)},
                   {QStringLiteral("p_roles"), keys},
                   {QStringLiteral("p_limit"), 5}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_squad_recruit_ideas"), std::move(args));
  co_return RecruitIdeas::fromJson(answer);
}

QCoro::Task<CompetitionConfig> SupabaseTeamStatsApi::competitionConfig(QString season) {
  QJsonObject args{{QStringLiteral("p_season"), season}};
  const QJsonValue answer =
      co_await call(QStringLiteral("fn_zrl_competition_config"), std::move(args));
  co_return CompetitionConfig::fromJson(answer);
}

QCoro::Task<SignupTicks> SupabaseTeamStatsApi::signupTicks(QString eventId) {
  QJsonObject args{{QStringLiteral("p_event"), eventId}};
  const QJsonValue answer =
      co_await call(QStringLiteral("fn_zrl_signup_ticks"), std::move(args));
  co_return SignupTicks::fromJson(answer);
}

QCoro::Task<SquadAttendance> SupabaseTeamStatsApi::attendance(QString teamId, std::optional<QString> squadId,
                                                              AttendanceWindow window) {
  QJsonObject args{{QStringLiteral("p_team"), teamId},
                   {QStringLiteral("p_squad"), orNull(squadId)},
                   {QStringLiteral("p_window"), attendanceWindowKey(window)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_squad_attendance"), std::move(args));
  co_return SquadAttendance::fromJson(answer);
}

QCoro::Task<MyAttendance> SupabaseTeamStatsApi::myAttendance() {
  const QJsonValue answer = co_await call(QStringLiteral("fn_my_attendance"));
  co_return MyAttendance::fromJson(answer);
}

QCoro::Task<QList<SquadMove>> SupabaseTeamStatsApi::mySquadMoves() {
  const QJsonValue answer = co_await call(QStringLiteral("fn_my_squad_moves"));
  QList<SquadMove> moves;
  // Null is not an array, so without this early return "no moves" would fail the check below.
  if (answer.isNull() || answer.isUndefined()) co_return moves;
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_my_squad_moves: expected a list"));
  // An element that gives no move is passed over without failing the rest: three elements with one
  // such give two moves, in the answer's order.
  for (const QJsonValue& element : answer.toArray())
    if (std::optional<SquadMove> move = SquadMove::fromJson(element)) moves.append(std::move(*move));
  co_return moves;
}

QCoro::Task<TeamSquadMoves> SupabaseTeamStatsApi::teamSquadMoves(QString teamId) {
  QJsonObject args{{QStringLiteral("p_team"), teamId}};
  const QJsonValue answer =
      co_await call(QStringLiteral("fn_team_squad_moves"), std::move(args));
  co_return TeamSquadMoves::fromJson(answer);
}

QCoro::Task<RacePrefs> SupabaseTeamStatsApi::myRacePrefs() {
  const QJsonValue answer = co_await call(QStringLiteral("fn_my_race_prefs"));
  co_return RacePrefs::fromJson(answer);
}

// ---- writes ----

QCoro::Task<RacePrefs> SupabaseTeamStatsApi::setMyRacePrefs(std::optional<QString> timeZone,
                                                            std::optional<int> fromUtc, std::optional<int> toUtc) {
  // All three keys are sent on each call, so leaving one argument out sends null for it and does
  // not omit it. A fromUtc of 0 is sent as 0.
  QJsonObject args{{QStringLiteral("p_time_zone"), orNull(timeZone)},
                   {QStringLiteral("p_from_utc"), orNull(fromUtc)},
                   {QStringLiteral("p_to_utc"), orNull(toUtc)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_set_my_race_prefs"), std::move(args));
  co_return RacePrefs::fromJson(answer);
}

QCoro::Task<> SupabaseTeamStatsApi::setSignupTicks(QString eventId, QMap<QString, bool> ticks) {
  QJsonObject ticked;
  // Unticked riders are sent as false and not left out, so {a: true, b: false} carries both
  // answers. Riders missing from the map are not mentioned in the request at all.
  for (auto it = ticks.cbegin(); it != ticks.cend(); ++it) ticked.insert(it.key(), it.value());
  QJsonObject args{{QStringLiteral("p_event"), eventId}, {QStringLiteral("p_ticks"), ticked}};
  co_await call(QStringLiteral("fn_set_zrl_signup_ticks"), std::move(args));
}

QCoro::Task<std::optional<Squad>> SupabaseTeamStatsApi::linkWtrl(QString squadId, std::optional<QString> url,
                                                                 QJsonObject fields, bool iAmCaptain) {
  // The link is trimmed and a blank one becomes null, while the competition fields go out exactly
  // as given.
  QJsonObject args{{QStringLiteral("p_squad"), squadId},
                   {QStringLiteral("p_url"), orNull(trimmedOrNone(url))},
                   {QStringLiteral("p_fields"), fields},
                   {QStringLiteral("p_i_am_captain"), iAmCaptain}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_link_wtrl_team"), std::move(args));
  co_return Squad::fromJson(answer);
}

QCoro::Task<> SupabaseTeamStatsApi::setDivisionPlace(QString eventId, int place, std::optional<int> of,
                                                     std::optional<double> points) {
  // The place is required, but the other two are independent: either can be null without the
  // other, and 0 points are sent as 0.
  QJsonObject args{{QStringLiteral("p_event"), eventId},
                   {QStringLiteral("p_place"), place},
                   {QStringLiteral("p_of"), orNull(of)},
                   {QStringLiteral("p_points"), orNull(points)}};
  co_await call(QStringLiteral("fn_set_zrl_division_place"), std::move(args));
}

QCoro::Task<> SupabaseTeamStatsApi::saveMoveRule(QString season, MoveRuleEarliest earliest) {
  // The signature takes no note, so the note parameter is null on every save.
  QJsonObject args{{QStringLiteral("p_season"), season},
                   {QStringLiteral("p_earliest"), moveRuleEarliestKey(earliest)},
                   {QStringLiteral("p_note"), kNull}};
  co_await call(QStringLiteral("fn_save_zrl_move_rule"), std::move(args));
}

QCoro::Task<int> SupabaseTeamStatsApi::saveDivisionRules(QString season, QJsonArray rows) {
  QJsonObject args{{QStringLiteral("p_season"), season}, {QStringLiteral("p_rows"), rows}};
  // Kept in a variable because the name is used twice: for the call, which takes its own copy, and
  // for the error text in countFrom.
  const QString procedure = QStringLiteral("fn_save_zrl_division_rules");
  const QJsonValue answer = co_await call(procedure, std::move(args));
  co_return countFrom(procedure, answer);
}

QCoro::Task<int> SupabaseTeamStatsApi::saveLeagueTimes(QString season, int round, QJsonArray rows) {
  QJsonObject args{{QStringLiteral("p_season"), season}, {QStringLiteral("p_round"), round}, {QStringLiteral("p_rows"), rows}};
  const QString procedure = QStringLiteral("fn_save_zrl_league_times");
  const QJsonValue answer = co_await call(procedure, std::move(args));
  // Same count rules as for the division rules: null is 0, a non-number throws.
  co_return countFrom(procedure, answer);
}

QCoro::Task<> SupabaseTeamStatsApi::proposeMove(QString teamId, QString riderId, QString toSquadId, MoveKind kind,
                                                std::optional<QString> note, QList<int> rounds,
                                                std::optional<QString> swapRiderId) {
  // Only a loan has rounds, and only a swap a rider coming back.
  QJsonValue loanRounds = kNull;
  // For any other kind the rounds are ignored and null is sent. A loan with no rounds sends an
  // empty list, so the two cases stay distinct.
  if (kind == MoveKind::loan) {
    // Sorting must come first, because std::unique removes only neighbouring equals: {3, 1, 3}
    // becomes {1, 3, 3} and then {1, 3}. The list is this coroutine's own copy, so the caller's is
    // unchanged.
    std::sort(rounds.begin(), rounds.end());
    rounds.erase(std::unique(rounds.begin(), rounds.end()), rounds.end());
    QJsonArray list;
    for (int round : rounds) list.append(round);
    loanRounds = list;
  }
  // A rider id given with another kind is dropped, and a swap without one sends null; neither is
  // refused here.
  const QJsonValue swapRider = kind == MoveKind::swap ? orNull(swapRiderId) : kNull;
  QJsonObject args{{QStringLiteral("p_team"), teamId},
                   {QStringLiteral("p_rider"), riderId},
                   {QStringLiteral("p_to_squad"), toSquadId},
                   {QStringLiteral("p_kind"), moveKindKey(kind)},
                   {QStringLiteral("p_rounds"), loanRounds},
                   {QStringLiteral("p_swap_rider"), swapRider},
                   {QStringLiteral("p_note"), orNull(trimmedOrNone(note))}};
  co_await call(QStringLiteral("fn_propose_squad_move"), std::move(args));
}

QCoro::Task<QString> SupabaseTeamStatsApi::respondMove(QString proposalId, bool accept) {
  QJsonObject args{{QStringLiteral("p_proposal"), proposalId}, {QStringLiteral("p_accept"), accept}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_respond_squad_move"), std::move(args));
  const QString applied = QStringLiteral("applied");
  // A refused call has already thrown at the await, so an answer that is not an object, null
  // included, still means the call went through.
  if (!answer.isObject()) co_return applied;
  const std::optional<QString> state = strict::optText(answer.toObject(), u"state");
  co_return state.value_or(applied);
}

QCoro::Task<> SupabaseTeamStatsApi::withdrawMove(QString proposalId) {
  QJsonObject args{{QStringLiteral("p_proposal"), proposalId}};
  co_await call(QStringLiteral("fn_withdraw_squad_move"), std::move(args));
}

QCoro::Task<> SupabaseTeamStatsApi::endLoan(QString teamId, QString riderId) {
  QJsonObject args{{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_rider"), riderId}};
  co_await call(QStringLiteral("fn_end_squad_loan"), std::move(args));
}

QCoro::Task<QString> SupabaseTeamStatsApi::saveSquad(QString teamId, std::optional<QString> squadId,
                                                     QJsonObject fields) {
  // A missing id becomes null, which asks for a new squad. An empty string is not turned into null
  // here, so callers must pass no value to create one.
  QJsonObject args{{QStringLiteral("p_team"), teamId},
                   {QStringLiteral("p_squad"), orNull(squadId)},
                   {QStringLiteral("p_fields"), fields}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_save_team_squad"), std::move(args));
  // The answer as a whole is the id, not an object holding it, so it is converted directly to
  // text.
  co_return jsonTextForm(answer);
}

QCoro::Task<> SupabaseTeamStatsApi::archiveSquad(QString squadId) {
  QJsonObject args{{QStringLiteral("p_squad"), squadId}};
  // The answer is dropped: the task finishing without an error is the only sign of success.
  co_await call(QStringLiteral("fn_archive_team_squad"), std::move(args));
}

}  // namespace qor
