/*
 * Reads the extras of the rider cards from three sources, Zwift figures, jersey numbers and team
 * ZRL lines, and bundles them into one PelotonExtras value. load() turns a failed source into a
 * log line and a fallback, so the other two still arrive. The service keeps two things between
 * calls: the ZRL lines for a limited time, and the jersey numbers set in this session, which
 * withLocalNumbers() lays over a loaded result. Reading or setting the numbers of one team passes
 * failures on to the caller.
 */
#include "app/features/peloton/v2/peloton_extras.h"

#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/utils/json_readers.h"
#include "app/core/zwift/zwift_data_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace qor {

using backend::IsValue;
using backend::Order;
using backend::RestFilter;

namespace {

// Text of blanks only counts as missing, so callers need not test for an empty string.
std::optional<QString> trimmedText(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

QCoro::Task<QHash<QString, QString>> leagueCurrentTeams() {
  co_return co_await LeagueCache::instance().currentTeams();
}

// "fn_rider_zwift_many": an answer that is an object maps each rider id to
// its figures; anything else is no data.
QCoro::Task<RiderZwiftMap> riderZwiftMany(QStringList riderIds) {
  co_return co_await ZwiftDataService::instance().riderZwiftMany(std::move(riderIds));
}

}  // namespace

// A line without a text team id is dropped, since the lines are looked up by team. Other fields
// that are missing or of the wrong type just stay unset.
std::optional<TeamZrlLine> TeamZrlLine::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const QJsonValue team = o.value(u"team_id");
  if (!team.isString()) return std::nullopt;
  TeamZrlLine line;
  line.teamId = team.toString();
  if (const auto c = trimmedText(o.value(u"category"))) line.category = c->toUpper();
  line.league = tryParseZrlLeague(o.value(u"league"));
  line.region = trimmedText(o.value(u"region"));
  if (o.value(u"division").isString()) line.division = o.value(u"division").toString();
  // The finite check comes before the cast, because casting NaN or infinity to an integer is
  // undefined. A fraction is cut off: 2.9 gives 2.
  if (const auto n = readDouble(o.value(u"division_no")); n && std::isfinite(*n)) line.divisionNo = static_cast<qint64>(*n);
  return line;
}

// Category "B" with number 2 gives "B2". If either is missing, the division's own text is used,
// and failing that the category alone, which may be none.
std::optional<QString> TeamZrlLine::divisionLabel() const {
  if (category && divisionNo) return *category + QString::number(*divisionNo);
  if (division && !division->trimmed().isEmpty()) return division->trimmed();
  return category;
}

// Joins only the parts that are there, so no stray separators appear. A region that is not
// recognised is shown as the server wrote it.
std::optional<QString> TeamZrlLine::label() const {
  QStringList parts;
  if (league) parts << zrlLeagueLabel(*league);
  if (region) {
    const std::optional<ZrlRegion> known = tryParseZrlRegion(QJsonValue(*region));
    parts << (known ? zrlRegionLabel(*known) : *region);
  }
  if (const std::optional<QString> division = divisionLabel(); division && !division->isEmpty()) parts << *division;
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" · "));
}

// The stored number carries its team, and a different team gives none: a rider with 7 in one team
// does not show 7 after moving to another.
std::optional<qint64> PelotonExtras::numberOf(const QString& riderId, const std::optional<QString>& teamId) const {
  if (!teamId) return std::nullopt;
  const auto it = numbers_.constFind(riderId);
  if (it == numbers_.constEnd() || it->teamId != *teamId) return std::nullopt;
  return it->number;
}

// The checks run from the outside in: rider in the map, figures present, vELO present, vELO
// finite. Each must hold before the next value is read. 41.5 gives 42.
std::optional<qint64> PelotonExtras::veloOf(const QString& riderId) const {
  const auto it = zwiftData_.constFind(riderId);
  if (it == zwiftData_.constEnd() || !*it || !(*it)->velo || !std::isfinite(*(*it)->velo)) return std::nullopt;
  return static_cast<qint64>(std::round(*(*it)->velo));  // std::round takes halves away from zero
}

// Trimmed and upper-cased, so " b " and "B" end up as the same category.
std::optional<QString> PelotonExtras::categoryOf(const QString& riderId) const {
  const auto it = zwiftData_.constFind(riderId);
  if (it == zwiftData_.constEnd() || !*it || !(*it)->zpCategory) return std::nullopt;
  const QString c = (*it)->zpCategory->trimmed().toUpper();
  if (c.isEmpty()) return std::nullopt;
  return c;
}

// An empty function falls back to the league cache, so currentTeams_ can be called without a test.
PelotonExtrasService::PelotonExtrasService(CurrentTeams currentTeams)
    : currentTeams_(currentTeams ? std::move(currentTeams) : CurrentTeams(leagueCurrentTeams)) {}

PelotonExtrasService& PelotonExtrasService::instance() {
  static PelotonExtrasService service;
  return service;
}

// Both halves of the ZRL cache and the local numbers are shared through the single instance, so
// they would otherwise carry over from one test to the next.
void PelotonExtrasService::resetForTesting() {
  zrlCache_.reset();
  zrlFetchedAt_.reset();
  localNumbers_.clear();
}

// All three tasks are created before the first is awaited. QCoro tasks start when called, so the
// reads overlap and the wait is about that of the slowest, not the sum.
QCoro::Task<PelotonExtras> PelotonExtrasService::load(QStringList riderIds) {
  auto zwift = zwiftFor(std::move(riderIds));
  auto numbers = jerseyNumbers();
  auto zrl = teamZrl();
  RiderZwiftMap zwiftData = co_await std::move(zwift);
  JerseyNumberMap numberMap = co_await std::move(numbers);
  TeamZrlMap lines = co_await std::move(zrl);
  co_return PelotonExtras(std::move(zwiftData), std::move(numberMap), std::move(lines));
}

QCoro::Task<RiderZwiftMap> PelotonExtrasService::zwiftFor(QStringList riderIds) {
  // Without riders no request is sent.
  if (riderIds.isEmpty()) co_return RiderZwiftMap{};
  const Settled<RiderZwiftMap> read = co_await settle(riderZwiftMany(std::move(riderIds)));
  if (read.failure) {
    log(u"PelotonExtras", QStringLiteral("Zwift data failed: ") + errorText(read.failure));
    co_return RiderZwiftMap{};
  }
  co_return *read.value;
}

// Ordering by id gives the pages a fixed sequence; without it a row could come twice or be missed
// between two pages.
QCoro::Task<JerseyNumberMap> PelotonExtrasService::jerseyNumbers() {
  // Every active numbered row of the league, in pages: one plain read would
  // stop at the server's row cap and drop the numbers past it.
  auto rowsRead = settle(readAllPages(SupabaseService::client()
                                          .from(QStringLiteral("team_riders"))
                                          .select(QStringLiteral("rider_id, team_id, season_id, jersey_number"))
                                          .eq(QStringLiteral("status"), QStringLiteral("active"))
                                          .not_(RestFilter::is(QStringLiteral("jersey_number"), IsValue::Null))
                                          .order(QStringLiteral("id"), Order::Asc),
                                      kNumbersPageSize));
  // Settling both reads keeps a failure as a value, so one that fails does not throw past the
  // other.
  auto teamsRead = settle(currentTeams_());
  const Settled<QJsonArray> rows = co_await std::move(rowsRead);
  const Settled<QHash<QString, QString>> teams = co_await std::move(teamsRead);
  JerseyNumberMap out;
  // Both reads must succeed: without the current teams, numbers of former teams could not be told
  // from valid ones, so no numbers are given.
  if (rows.failure || teams.failure) {
    log(u"PelotonExtras", QStringLiteral("jersey numbers failed: ") + errorText(rows.failure ? rows.failure : teams.failure));
    co_return out;
  }
  for (const QJsonValue& v : *rows.value) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    const QJsonValue rider = row.value(u"rider_id");
    const QJsonValue team = row.value(u"team_id");
    const QJsonValue number = row.value(u"jersey_number");
    if (!rider.isString() || !team.isString() || !number.isDouble()) continue;
    // With rows for teams T1 and T2 and T2 as the current team, only the T2 row passes.
    if (teams.value->value(rider.toString()) != team.toString()) continue;  // a number of a former team
    // The map holds one number per rider, so among several rows for the current team the last one
    // read wins.
    out.insert(rider.toString(), JerseyNumber{static_cast<qint64>(std::trunc(number.toDouble())), team.toString()});
  }
  co_return out;
}

// Within kZrlFreshFor the cached lines are returned without a request. The monotonic clock keeps
// their age right when the system time is changed.
QCoro::Task<TeamZrlMap> PelotonExtrasService::teamZrl() {
  if (zrlCache_ && zrlFetchedAt_ && clock().monotonic() - *zrlFetchedAt_ < kZrlFreshFor)
    co_return std::as_const(*zrlCache_);  // a copy: QCoro moves from a non-const lvalue
  const Settled<QJsonValue> answer =
      co_await settle(SupabaseService::client().rpc(QStringLiteral("fn_peloton_team_zrl")));
  if (answer.failure) {
    log(u"PelotonExtras", QStringLiteral("ZRL lines failed: ") + errorText(answer.failure));
    // Old lines are better than none, however old they are. The fetch time is not touched, so the
    // next call tries again.
    co_return zrlCache_.value_or(TeamZrlMap{});
  }
  TeamZrlMap lines;
  if (answer.value->isArray()) {
    for (const QJsonValue& v : answer.value->toArray())
      if (auto line = TeamZrlLine::fromJson(v)) lines.insert(line->teamId, *line);
  }
  // Lines and time are set together, and only after a successful answer; an answer without lines
  // is cached as well.
  zrlCache_ = lines;
  zrlFetchedAt_ = clock().monotonic();
  co_return lines;
}

// Nothing is settled here, so a failed call throws to the caller, while an answer that is not an
// array gives an empty result.
QCoro::Task<QHash<QString, qint64>> PelotonExtrasService::teamNumbers(QString teamId) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_team_jersey_numbers"), args);
  QHash<QString, qint64> out;
  if (!answer.isArray()) co_return out;
  for (const QJsonValue& v : answer.toArray()) {
    const QJsonObject row = v.toObject();
    const QJsonValue rider = row.value(u"rider_id");
    const QJsonValue number = row.value(u"jersey_number");
    if (v.isObject() && rider.isString() && number.isDouble())
      out.insert(rider.toString(), static_cast<qint64>(std::trunc(number.toDouble())));
  }
  co_return out;
}

// The server is written first. If that throws, the local numbers stay unchanged and no unsaved
// number is shown.
QCoro::Task<> PelotonExtrasService::setJerseyNumber(QString teamId, QString riderId, std::optional<qint64> number) {
  // Clearing a number sends an explicit null, so the argument is present in either case.
  const QJsonObject args{{QStringLiteral("p_team"), teamId},
                         {QStringLiteral("p_rider"), riderId},
                         {QStringLiteral("p_number"), number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null)}};
  co_await SupabaseService::client().rpc(QStringLiteral("fn_set_jersey_number"), args);
  if (number) {
    localNumbers_.insert(riderId, JerseyNumber{*number, teamId});
  } else {
    localNumbers_.remove(riderId);
  }
}

// Local numbers replace loaded ones for the same rider, together with their team, so numberOf()
// still checks that team. The loaded value itself is left unchanged.
PelotonExtras PelotonExtrasService::withLocalNumbers(const PelotonExtras& loaded) const {
  JerseyNumberMap numbers = loaded.numbers();
  for (auto it = localNumbers_.constBegin(); it != localNumbers_.constEnd(); ++it) numbers.insert(it.key(), it.value());
  return loaded.copyWith(std::move(numbers));
}

}  // namespace qor
