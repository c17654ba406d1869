/*
 * Assembles what the briefing room shows for one race day and writes its line-up back. Loading
 * reads the race day, branches into a stage or a ZRL round, and ends in a full board or a
 * read-only one, with a reason where the staff should know it. The extras are a second step that
 * works from the loaded data: its team, start time and ZRL board. Enriching reads pass through
 * wrappers that log a failure and carry on, while errors of the race day, the stage in a load and
 * the save itself reach the caller. A checked save loads the line-up again and compares
 * fingerprints before writing.
 */
#include "app/features/briefing_room/services/briefing_room_service.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/stages/stage_results_api.h"
#include "app/core/utils/league_time.h"
#include "app/features/briefing_room/services/briefing_reads.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace qor {

namespace {

constexpr char16_t kArea[] = u"Briefing";

// The answer of a read that only enriches the briefing: a failure is logged
// and counts as missing. `failed` tells the two apart where the briefing
// must say why it is smaller (the line-up board).
template <class T>
struct Quiet {
  std::optional<T> value;
  bool failed = false;
};

// For reads whose answer is itself optional. The exception arrives as a value in `settled`, and
// the nested optional is flattened: a read that succeeds with nothing leaves `value` empty and
// `failed` false.
template <class T>
QCoro::Task<Quiet<T>> quietly(QCoro::Task<std::optional<T>> task, QString what) {
  Settled<std::optional<T>> settled = co_await settle(std::move(task));
  Quiet<T> out;
  if (settled.failure) {
    out.failed = true;
    log(kArea, what + QStringLiteral(" failed: ") + errorText(settled.failure));
  } else if (settled.value) {
    out.value = std::move(*settled.value);
  }
  co_return out;
}

// For reads that answer with a plain value; an empty list that was read successfully is therefore
// a present value, unlike a failure.
template <class T>
QCoro::Task<Quiet<T>> quietValue(QCoro::Task<T> task, QString what) {
  Settled<T> settled = co_await settle(std::move(task));
  Quiet<T> out;
  if (settled.failure) {
    out.failed = true;
    log(kArea, what + QStringLiteral(" failed: ") + errorText(settled.failure));
  } else {
    out.value = std::move(settled.value);
  }
  co_return out;
}

// The start is turned into UTC first, so the conversion begins from the same instant whatever zone
// the day carries. The result is the league's wall time for the board; `hasStarted` uses the day's
// own start.
std::optional<QDateTime> wallStart(const RaceDayData& day, const QString& zone) {
  if (!day.startsAt) return std::nullopt;
  return leagueWallTime(day.startsAt->toUTC(), zone);
}

// A day without a start time never counts as started, and the exact start moment already does.
bool hasStarted(const RaceDayData& day) {
  return day.startsAt && *day.startsAt <= clock().nowDateTime();
}

// A ZRL round's picks on the board: the context's rider of that id, or a
// rider of the pick's own name when the context does not list them.
QList<LineupPick> zrlPicks(QList<BriefingZrlPick> picks, bool reserves, const QList<LineupRider>& riders) {
  // Starters are ordered by slot and reserves by rank. A missing number counts as 99 and so
  // follows the usual small ones, and the stable sort keeps ties as they came: slots 2, none, 1
  // become 1, 2, none.
  std::stable_sort(picks.begin(), picks.end(), [reserves](const BriefingZrlPick& a, const BriefingZrlPick& b) {
    return (reserves ? a.rank : a.slot).value_or(99) < (reserves ? b.rank : b.slot).value_or(99);
  });
  QList<LineupPick> out;
  for (const BriefingZrlPick& p : picks) {
    LineupPick pick;
    const auto known = std::find_if(riders.begin(), riders.end(),
                                    [&](const LineupRider& r) { return r.riderId == p.riderId; });
    if (known != riders.end()) {
      pick.rider = *known;
    } else {
      // Only the id and the name are known here; the rider's other fields keep their defaults.
      pick.rider.riderId = p.riderId;
      pick.rider.name = p.name;
    }
    pick.role = p.role;
    pick.instructions = p.instructions;
    out.append(pick);
  }
  return out;
}

// Round 2 with race number 3 reads "R2 · Race 3"; without a race number it is just "R2".
QString zrlRaceLabel(const BriefingSeasonRace& race) {
  QString label = QStringLiteral("R") + QString::number(race.round);
  if (race.raceNumber) label += QStringLiteral(" · Race ") + QString::number(*race.raceNumber);
  return label;
}

}  // namespace

// This text is also a marker: `fingerprint` compares a board's reason with it to recognise a
// failed read. The places that set the reason must keep using this function, or a read-only
// fallback would be taken for the stored line-up.
QString briefingBoardLoadFailedText() { return QStringLiteral("Could not load the line-up board."); }
QString briefingLockedText() { return QStringLiteral("The line-up is locked."); }
QString briefingRaceStartedText() { return QStringLiteral("The race has started — the line-up is final."); }

// The code in the error's text selects the second sentence; any other error gets "Try again."
QString briefingSaveFailedText(const std::exception_ptr& error) {
  const bool needsReason = errorText(error).contains(QStringLiteral("QORAV"));
  return QStringLiteral("Could not save the line-up. ") +
         (needsReason ? QStringLiteral("A rider needs an override reason.") : QStringLiteral("Try again."));
}

BriefingRoomApi::~BriefingRoomApi() = default;

BriefingRoomApi& BriefingRoomApi::instance() { return Instance<BriefingRoomApi, SupabaseBriefingRoomApi>::get(); }

void BriefingRoomApi::setInstanceForTesting(BriefingRoomApi* api) {
  Instance<BriefingRoomApi, SupabaseBriefingRoomApi>::setForTesting(api);
}

// Loads the whole board afresh from the kind and id in `data`; the line-up `data` carries is not
// looked at. A failed load gives no fingerprint instead of an exception.
QCoro::Task<std::optional<QString>> BriefingRoomApi::fingerprint(BriefingData data) {
  const Quiet<BriefingData> again = co_await quietly(load(data.day.kind, data.day.id), QStringLiteral("line-up check"));
  if (!again.value) co_return std::nullopt;
  // A board that could not be read says nothing about the stored line-up.
  if (again.value->reason == briefingBoardLoadFailedText()) co_return std::nullopt;
  co_return again.value->model().draft().fingerprint();
}

QCoro::Task<BriefingSaveResult> BriefingRoomApi::saveChecked(BriefingData data, LineupDraft draft,
                                                             QString baseFingerprint) {
  BriefingSaveResult result;
  // Taken before the draft is moved into `save` below. On a conflict the result carries this
  // fingerprint too, that of the rejected draft and not of the stored line-up.
  result.fingerprint = draft.fingerprint();
  // An empty base fingerprint skips the comparison and the extra load that it costs.
  if (!baseFingerprint.isEmpty()) {
    const std::optional<QString> stored = co_await fingerprint(data);
    // A stored line-up that cannot be read allows no comparison: the save goes on.
    if (stored && *stored != baseFingerprint) {
      result.kind = BriefingSaveResult::Kind::conflict;
      co_return result;
    }
  }
  co_await save(std::move(data), std::move(draft));
  // Reached only when `save` did not throw, so a failed write leaves as an exception and not as a
  // result kind.
  result.kind = BriefingSaveResult::Kind::saved;
  co_return result;
}

// The stage branch gets its wall time in the league's default zone here; the ZRL branch works out
// its own, because the zone comes from a board it has yet to read.
QCoro::Task<std::optional<BriefingData>> SupabaseBriefingRoomApi::load(RaceDayKind kind, QString id) {
  const std::optional<RaceDayData> day = co_await RaceDayApi::instance().load(kind, id);
  if (!day) co_return std::nullopt;
  if (kind == RaceDayKind::zrl) co_return co_await loadZrl(*day);
  co_return co_await loadStage(*day, wallStart(*day, defaultLeagueZone()));
}

QCoro::Task<BriefingData> SupabaseBriefingRoomApi::loadStage(RaceDayData day, std::optional<QDateTime> startsAt) {
  const std::optional<Stage> stage = co_await CalendarService::instance().stageById(day.id);
  // The stage is passed as a copy since the next line reads it again. Setting the elevation
  // afterwards covers all the ways `loadStageBoard` can return, read-only ones included.
  BriefingData data = co_await loadStageBoard(std::move(day), std::move(startsAt), stage);
  if (stage) data.stageElevationM = stage->elevationM;
  co_return data;
}

QCoro::Task<BriefingData> SupabaseBriefingRoomApi::loadStageBoard(RaceDayData day, std::optional<QDateTime> startsAt,
                                                                  std::optional<Stage> stage) {
  std::optional<RouteFacts> route;
  if (stage && stage->routeId) {
    Quiet<RouteFacts> facts = co_await quietly(StagePageService::routeFacts(*stage->routeId), QStringLiteral("route facts"));
    route = std::move(facts.value);
  }
  // A day whose stage was not found counts as one lap.
  const qint64 laps = stage ? stage->laps : 1;
  // Without a team or the staff view the line-up board is not requested at all, and no reason is
  // given.
  if (!day.teamId || !day.staffView) co_return BriefingData::readOnly(day, startsAt, route, laps);
  const Quiet<LineupBoard> read =
      co_await quietly(StageLineupApi::instance().board(day.id, *day.teamId), QStringLiteral("line-up board"));
  // A failed read is not "no board": the staff are told why they cannot edit.
  if (read.failed) co_return BriefingData::readOnly(day, startsAt, route, laps, briefingBoardLoadFailedText());
  const std::optional<LineupBoard>& board = read.value;
  // Each of these alone makes the board read-only, but only a board that says why it is closed
  // supplies a reason; lacking the right to edit passes silently.
  if (!board || !board->canEdit || board->closed || !board->races) {
    std::optional<QString> closed;
    if (board) closed = board->closed;
    co_return BriefingData::readOnly(day, startsAt, route, laps, closed);
  }
  const LineupDraft draft = LineupDraft::fromBoard(*board);
  BriefingData data;
  data.day = day;
  data.kind = BoardKind::stage;
  data.editable = true;
  data.starterSlots = board->starterPlaces;
  data.reserveSlots = board->reservePlaces;
  data.riders = board->riders;
  data.starters = draft.starters;
  data.reserves = draft.reserves;
  data.route = route;
  data.laps = laps;
  data.startsAt = startsAt;
  co_return data;
}

QCoro::Task<BriefingData> SupabaseBriefingRoomApi::loadZrl(RaceDayData day) {
  const Quiet<BriefingZrlBoard> boardRead = co_await quietValue(BriefingReads::zrlBoard(day.id), QStringLiteral("ZRL board"));
  const std::optional<BriefingZrlBoard>& board = boardRead.value;
  // The board is read before this because it names the zone; without a board the league's default
  // zone applies.
  const std::optional<QDateTime> startsAt = wallStart(day, board ? board->timezone : defaultLeagueZone());
  std::optional<BriefingZrlRound> round;
  // Copying the round out folds two cases into one empty optional: no board, and a board that does
  // not list this day.
  if (board)
    if (const BriefingZrlRound* r = board->round(day.id)) round = *r;
  // Named first: GCC 12 loses temporaries of a conditional inside a co_await.
  std::optional<QString> worldName;
  std::optional<QString> routeName;
  if (round) {
    worldName = round->world;
    routeName = round->route;
  }
  // Called even without a round: when a name is missing the match answers none without a query.
  auto matching = quietly(BriefingReads::matchZrlRoute(worldName, routeName), QStringLiteral("ZRL route match"));
  Quiet<RouteFacts> routeRead = co_await std::move(matching);
  const std::optional<RouteFacts> route = std::move(routeRead.value);
  const bool started = hasStarted(day);
  // Either permission is enough, and without a board there is none.
  const bool mayEdit = board && (board->lineupEdit || board->zrlLineup);
  // Read-only results keep the ZRL board as well, because `zrlExtras` later takes the round's
  // season from it.
  const auto readOnly = [&](std::optional<QString> reason) {
    BriefingData data = BriefingData::readOnly(day, startsAt, route, 1, std::move(reason));
    data.zrlBoard = board;
    return data;
  };
  if (!round || !mayEdit || started) {
    // The start is tested first, so a race under way says so even if its board could not be read.
    if (started) co_return readOnly(briefingRaceStartedText());
    // Staff whose board could not be read are told why they cannot edit.
    if (boardRead.failed && day.staffView) co_return readOnly(briefingBoardLoadFailedText());
    co_return readOnly(std::nullopt);
  }
  const Quiet<LineupBoardContext> contextRead =
      co_await quietly(BriefingReads::zrlLineupContext(day.id), QStringLiteral("ZRL line-up context"));
  // A failed context read is explained to the user, while an answer without a context gives a
  // read-only board with no reason.
  if (contextRead.failed) co_return readOnly(briefingBoardLoadFailedText());
  if (!contextRead.value) co_return readOnly(std::nullopt);
  const LineupBoardContext& context = *contextRead.value;
  BriefingData data;
  data.day = day;
  data.kind = BoardKind::zrl;
  // A locked line-up does not return early like the cases above: riders and picks are still filled
  // in, only editing is off. The context's own closing text is preferred to the general one.
  data.editable = !context.locked;
  if (context.locked) data.reason = context.closed.value_or(briefingLockedText());
  // The round's own count wins when it is at least 1, otherwise the context's places are used: 0
  // wanted with 6 places gives 6.
  data.starterSlots = round->startersWanted >= 1 ? round->startersWanted : context.starterPlaces;
  data.reserveSlots = round->reservesMax >= 1 ? round->reservesMax : context.reservePlaces;
  data.riders = context.riders;
  data.starters = zrlPicks(round->starters, false, context.riders);
  data.reserves = zrlPicks(round->reserves, true, context.riders);
  data.route = route;
  data.laps = 1;
  data.startsAt = startsAt;
  data.zrlBoard = board;
  co_return data;
}

QCoro::Task<> SupabaseBriefingRoomApi::save(BriefingData data, LineupDraft draft) {
  if (data.day.kind == RaceDayKind::zrl) {
    co_await BriefingReads::setZrlLineup(data.day.id, draft.entriesJson());
    co_return;
  }
  // A ZRL line-up is saved by event alone, but a stage save needs the team, so a missing one
  // throws before anything is sent.
  if (!data.day.teamId) throw Error(QStringLiteral("StateError"), QStringLiteral("no team"));
  co_await StageLineupApi::instance().save(data.day.id, *data.day.teamId, draft.entriesJson(), draft.hasOverrides());
}

QCoro::Task<BriefingExtras> SupabaseBriefingRoomApi::extras(BriefingData data) {
  if (!data.day.teamId) co_return BriefingExtras{};
  // Team id and start state are read out first, because `data` is moved away in the calls below.
  const QString teamId = *data.day.teamId;
  const bool started = hasStarted(data.day);
  if (data.day.kind == RaceDayKind::zrl) co_return co_await zrlExtras(std::move(data), teamId, started);
  co_return co_await stageExtras(std::move(data), teamId, started);
}

QCoro::Task<BriefingExtras> SupabaseBriefingRoomApi::stageExtras(BriefingData data, QString teamId, bool started) {
  const QString stageId = data.day.id;
  // The three reads run together.
  auto planTask = quietly(RacePlanApi::instance().plan(stageId, teamId), QStringLiteral("stage plan"));
  auto factsTask = quietly(RacePlanApi::instance().facts(stageId, teamId), QStringLiteral("briefing facts"));
  auto startlistTask = quietValue(SupabaseStageLineupApi::startlist(stageId), QStringLiteral("start list"));
  // A QCoro task starts running when it is created, so these awaits only collect the answers.
  // Awaiting each task where it is made would put the reads one after another.
  const Quiet<StagePlanView> plan = co_await std::move(planTask);
  const Quiet<BriefingFacts> facts = co_await std::move(factsTask);
  const Quiet<QList<StartlistEntry>> startlist = co_await std::move(startlistTask);

  BriefingExtras extras;
  extras.facts = facts.value;
  // A failed start list becomes an empty one, which also skips the Zwift read below.
  extras.startlist = startlist.value.value_or(QList<StartlistEntry>{});
  if (!extras.startlist.isEmpty()) {
    QStringList ids;
    for (const StartlistEntry& e : extras.startlist) {
      // Caps the ids sent in one call, not the list shown: of 70 entries all stay in the start
      // list, but only the first 60 are looked up.
      if (ids.size() == 60) break;
      ids.append(e.riderId);
    }
    const Quiet<QHash<QString, std::optional<BriefingZwiftData>>> zwift =
        co_await quietValue(BriefingReads::riderZwiftMany(ids), QStringLiteral("Zwift data"));
    if (zwift.value) extras.zwift = *zwift.value;
  }
  if (started) {
    // The results read needs the whole stage, which the briefing data does not carry, so it is
    // fetched again.
    const Quiet<Stage> stage = co_await quietly(CalendarService::instance().stageById(stageId), QStringLiteral("stage"));
    if (stage.value) {
      const Quiet<StageResultsView> results = co_await quietValue(
          StagePageService::results(*stage.value, std::nullopt, teamId), QStringLiteral("stage results"));
      QList<StageResult> rows;
      if (results.value)
        for (const StageResult& r : results.value->results)
          if (r.teamId == teamId) rows.append(r);
      // A row without a finish position (0) has no place: it goes last and
      // prints none, so the team's place is never "0th".
      const auto placeOf = [](const StageResult& r) {
        // The largest value sorts unplaced rows behind the others: places 4, 0, 2 come out as 2,
        // 4, 0.
        return r.finishPosition > 0 ? r.finishPosition : std::numeric_limits<qint64>::max();
      };
      std::stable_sort(rows.begin(), rows.end(),
                       [&](const StageResult& a, const StageResult& b) { return placeOf(a) < placeOf(b); });
      if (!rows.isEmpty()) {
        RaceOutcome outcome;
        outcome.title = data.day.title;
        // After the sort the first row holds the team's best place. If it is 0 no row has a place,
        // and the outcome lists its riders without a team place.
        if (rows.first().finishPosition > 0) outcome.placeNumber = rows.first().finishPosition;
        for (qsizetype i = 0; i < rows.size() && i < 6; ++i)
          outcome.riders.append({rows[i].riderName,
                                 rows[i].finishPosition > 0 ? ordinal(rows[i].finishPosition) : QStringLiteral("—")});
        extras.outcome = outcome;
      }
    }
  }
  if (plan.value) {
    // A published plan wins over a draft; with neither, both the plan and its label stay unset.
    if (plan.value->published) {
      extras.plan = plan.value->published;
      extras.planLabel = QStringLiteral("Published");
    } else if (plan.value->draft) {
      extras.plan = plan.value->draft;
      extras.planLabel = QStringLiteral("Draft");
    }
  }
  // Only the first stage of the history and its first winner are used, and both lists are checked
  // for being empty before `first()`. The line reads as division, rider and, where known, the team
  // in brackets.
  if (facts.value && !facts.value->history.isEmpty()) {
    const RouteHistoryStage& earlier = facts.value->history.first();
    RaceOutcome last;
    last.title = QStringLiteral("Stage ") + QString::number(earlier.stageNumber) + QStringLiteral(" · ") +
                 earlier.seasonName;
    if (!earlier.winners.isEmpty()) {
      const RouteHistoryWinner& winner = earlier.winners.first();
      QString line = winner.divisionName + QStringLiteral(": ") + magnetName(winner.riderName);
      if (winner.teamName) line += QStringLiteral(" (") + *winner.teamName + QLatin1Char(')');
      last.extraLines.append(line);
    }
    extras.lastRace = last;
  }
  co_return extras;
}

QCoro::Task<BriefingExtras> SupabaseBriefingRoomApi::zrlExtras(BriefingData data, QString teamId, bool started) {
  std::optional<BriefingZrlRound> round;
  if (data.zrlBoard)
    if (const BriefingZrlRound* r = data.zrlBoard->round(data.day.id)) round = *r;
  auto tacticsTask = quietly(BriefingReads::defaultTactics(teamId), QStringLiteral("team tactics"));
  std::optional<QString> label;
  // The round's season narrows the race list; without a round the label goes out as null.
  if (round) label = round->season;
  auto seasonTask = quietValue(BriefingReads::zrlSeasonRaces(teamId, label), QStringLiteral("ZRL season"));
  const Quiet<RacePlan> tactics = co_await std::move(tacticsTask);
  const Quiet<QList<BriefingSeasonRace>> season = co_await std::move(seasonTask);

  QList<BriefingSeasonRace> races;
  // Strictly earlier, so this race is never among its own predecessors. Without a start time of
  // its own there is nothing to compare with and the list stays empty.
  if (season.value && data.day.startsAt)
    for (const BriefingSeasonRace& r : *season.value)
      if (r.startsAt && *r.startsAt < *data.day.startsAt) races.append(r);
  // The filter above kept only races with a start, which is what allows the comparison to
  // dereference both.
  std::stable_sort(races.begin(), races.end(),
                   [](const BriefingSeasonRace& a, const BriefingSeasonRace& b) { return *a.startsAt < *b.startsAt; });
  // Sorted oldest first, so the tail holds the latest races: of 9, those at index 3 to 8 remain.
  if (races.size() > 6) races = races.mid(races.size() - 6);

  // The kept races' results run together, with this race's own.
  std::vector<QCoro::Task<Quiet<BriefingZrlResult>>> resultTasks;
  // A task can be moved but not copied, hence a `std::vector`. The tasks stand in the order of
  // `races`.
  resultTasks.reserve(races.size());
  for (const BriefingSeasonRace& r : races)
    resultTasks.push_back(quietly(BriefingReads::zrlResult(r.eventId), QStringLiteral("ZRL result")));
  std::optional<QCoro::Task<Quiet<BriefingZrlResult>>> ownTask;
  // Created before the first await below, so that it runs alongside the others; a race that has
  // not started has no result to ask for.
  if (started) ownTask.emplace(quietly(BriefingReads::zrlResult(data.day.id), QStringLiteral("ZRL result")));
  QList<std::optional<BriefingZrlResult>> results;
  for (auto& task : resultTasks) {
    Quiet<BriefingZrlResult> r = co_await std::move(task);
    // One entry is added per task, an empty one after a failure, so `results[i]` belongs to
    // `races[i]` in the code below.
    results.append(r.value);
  }
  std::optional<BriefingZrlResult> own;
  if (ownTask) {
    Quiet<BriefingZrlResult> r = co_await std::move(*ownTask);
    own = r.value;
  }

  BriefingExtras extras;
  // A race without a result still gets its line, with the label alone.
  for (qsizetype i = 0; i < races.size(); ++i) {
    ZrlRoundLine line;
    line.label = zrlRaceLabel(races[i]);
    if (results[i]) {
      line.place = results[i]->teamPosition;
      line.points = results[i]->teamPoints;
    }
    extras.roundLines.append(line);
  }
  if (!races.isEmpty()) {
    // The last race is the most recent one before this day, and `results.last()` is its result.
    // The title falls back from the route to the race's own title: "R2 · Race 3 · " followed by
    // either.
    const BriefingSeasonRace& latest = races.last();
    RaceOutcome last;
    last.title = zrlRaceLabel(latest) + QStringLiteral(" · ") + latest.route.value_or(latest.title);
    if (results.last()) {
      last.placeNumber = results.last()->teamPosition;
      last.points = results.last()->teamPoints;
    }
    extras.lastRace = last;
  }
  // Set only when the race has started and its result could be read; unlike a stage outcome it
  // lists no riders.
  if (own) {
    RaceOutcome outcome;
    outcome.title = data.day.title;
    outcome.placeNumber = own->teamPosition;
    outcome.points = own->teamPoints;
    extras.outcome = outcome;
  }
  if (tactics.value) {
    extras.plan = tactics.value;
    extras.planLabel = QStringLiteral("Team defaults");
  }
  co_return extras;
}

}  // namespace qor
