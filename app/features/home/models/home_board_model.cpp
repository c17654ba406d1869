/*
 * Turns the home board's JSON answer into plain structs. HomeBoardModel::fromJson drives the read
 * from the top and hands the nested values to BoardStage::fromJson and the helpers here, where a
 * part of the wrong shape becomes nothing without stopping the rest. Counts come in two forms:
 * boardInt keeps a missing number apart from zero, while boardIntOr0 folds the two together. A
 * team_id of the wrong type is the exception to the leniency, as it throws and no board is built.
 */
#include "app/features/home/models/home_board_model.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// The board's counts: a number cut toward zero or an integer text, checked
// to fit (a huge or non-finite value is nothing).
std::optional<qint64> boardInt(const QJsonValue& value) {
  return readIntLoose(value);
}

qint64 boardIntOr0(const QJsonValue& value) {
  return boardInt(value).value_or(0);
}

// Only the type of rider_id is checked, so an empty text still makes a row.
std::optional<WatchRow> watchRowFrom(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value("rider_id").isString()) return std::nullopt;
  WatchRow row;
  row.riderId = o.value("rider_id").toString();
  // A blank or missing name leaves the struct's default "Rider" in place.
  if (auto name = readNonBlankString(o.value("name"))) row.name = *name;
  row.value = boardIntOr0(o.value("value"));
  row.isFreeAgent = readStrictBool(o.value("is_free_agent"));
  row.seasonsLeft = boardIntOr0(o.value("seasons_left"));
  return row;
}

std::optional<MarketWatch> watchFrom(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  MarketWatch watch;
  // toArray() gives an empty array for a missing or non-array value, and unreadable rows are
  // skipped one by one.
  for (const QJsonValue& r : o.value("riders").toArray())
    if (auto row = watchRowFrom(r)) watch.riders.append(*row);
  // The count is read from the answer, not taken from the list, so it can differ from
  // riders.size().
  watch.count = boardIntOr0(o.value("count"));
  return watch;
}

std::optional<DivisionRules> divisionFrom(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value("division_id").isString()) return std::nullopt;
  DivisionRules rules;
  rules.divisionId = o.value("division_id").toString();
  rules.name = readNonBlankString(o.value("name"));
  rules.promotionSpots = boardIntOr0(o.value("promotion_spots"));
  rules.relegationSpots = boardIntOr0(o.value("relegation_spots"));
  rules.teams = boardIntOr0(o.value("teams"));
  rules.upName = readNonBlankString(o.value("up_name"));
  rules.downName = readNonBlankString(o.value("down_name"));
  return rules;
}

}  // namespace

// Serves the line-up, the next stage and the rider's own availability alike. A missing key arrives
// as an undefined value, fails the object test and gives nothing.
std::optional<BoardStage> BoardStage::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value("stage_id").isString()) return std::nullopt;
  BoardStage stage;
  stage.stageId = o.value("stage_id").toString();
  stage.number = boardInt(o.value("stage_number"));
  stage.name = readNonBlankString(o.value("name"));
  stage.raceDate = readLocalDateTime(o.value("race_date"));
  stage.lineupDeadline = readLocalDateTime(o.value("lineup_deadline"));
  stage.divisionName = readNonBlankString(o.value("division_name"));
  stage.world = readNonBlankString(o.value("world"));
  stage.routeName = readNonBlankString(o.value("route_name"));
  stage.unanswered = boardInt(o.value("unanswered"));
  return stage;
}

// Tests whether a number is present, not its size, so a stage numbered 0 reads "Stage 0" and does
// not fall back to its name.
QString BoardStage::label() const {
  if (number) return QStringLiteral("Stage ") + QString::number(*number);
  if (name) return *name;
  return QStringLiteral("Next stage");
}

HomeBoardModel HomeBoardModel::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return empty();
  const QJsonObject o = answer.toObject();
  HomeBoardModel board;
  // A missing key and an explicit null both leave teamId unset, while a number such as 12 ends in
  // the throw.
  const QJsonValue teamId = o.value("team_id");
  if (teamId.isString()) {
    board.teamId = teamId.toString();
  } else if (!teamId.isUndefined() && !teamId.isNull()) {
    throw RecordFormatError(QStringLiteral("home board: team_id is not a text"));
  }
  board.teamName = readNonBlankString(o.value("team_name"));
  board.staff = readStrictBool(o.value("staff"));
  // toObject() gives an empty object when "caps" is absent or of another type, so the flags are
  // then read from undefined values.
  const QJsonObject caps = o.value("caps").toObject();
  board.caps.lineupEdit = readStrictBool(caps.value("lineup_edit"));
  board.caps.viewAvailability = readStrictBool(caps.value("view_availability"));
  board.caps.moneyManage = readStrictBool(caps.value("money_manage"));
  board.caps.financesView = readStrictBool(caps.value("finances_view"));
  board.caps.squadPlan = readStrictBool(caps.value("squad_plan"));
  board.lineup = BoardStage::fromJson(o.value("lineup"));
  board.nextStage = BoardStage::fromJson(o.value("next_stage"));
  // These four stay optional so that the text builders can tell an unknown figure from a real
  // zero.
  board.offersWaiting = boardInt(o.value("offers_waiting"));
  board.expiring = boardInt(o.value("expiring"));
  board.treasury = boardInt(o.value("treasury"));
  board.sponsorsEnding = boardInt(o.value("sponsors_ending"));
  board.watchlist = watchFrom(o.value("watchlist"));
  board.division = divisionFrom(o.value("division"));
  const QJsonObject mine = o.value("mine").toObject();
  board.mine.availability = BoardStage::fromJson(mine.value("availability"));
  board.mine.offers = boardIntOr0(mine.value("offers"));
  board.mine.renewals = boardIntOr0(mine.value("renewals"));
  return board;
}

// The static is built once, on the first call, and lives until the program ends, so callers may
// hold the reference. fromJson returns a copy of it.
const HomeBoardModel& HomeBoardModel::empty() {
  static const HomeBoardModel board;
  return board;
}

}  // namespace qor
