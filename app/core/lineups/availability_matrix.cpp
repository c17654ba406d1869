/*
 * Parses the answer of the team availability function into stages and riders whose cells are keyed
 * by stage id. AvailabilityMatrix::fromJson() checks the ids that everything hangs on and hands
 * each accepted element to stageFrom() or riderFrom(), which fill the rest with fallbacks. A
 * damaged element therefore costs that element and not the whole matrix. TeamAvailabilityApi makes
 * the call and passes the answer straight to the parser.
 */
#include "app/core/lineups/availability_matrix.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "lib/base/checked_number.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// A non-empty JSON string; anything else is no text.
std::optional<QString> text(const QJsonValue& value) {
  if (!value.isString() || value.toString().isEmpty()) return std::nullopt;
  return value.toString();
}

// Expects an object whose "stage_id" the caller has already checked, so the id is read here
// without a test.
MatrixStage stageFrom(const QJsonObject& o) {
  MatrixStage stage;
  stage.stageId = o.value(QStringLiteral("stage_id")).toString();
  // A number beyond the range of qint64 is pulled to its limit, while an unreadable one becomes 0.
  stage.stageNumber = jsonIntegerOrText<qint64>(o.value(QStringLiteral("stage_number")), OutOfRange::saturate).value_or(0);
  stage.name = text(o.value(QStringLiteral("name"))).value_or(QStringLiteral("Stage"));
  stage.raceDate = readDateTime(o.value(QStringLiteral("race_date")));
  stage.locked = readStrictBool(o.value(QStringLiteral("locked")));
  return stage;
}

MatrixRider riderFrom(const QJsonObject& o) {
  QHash<QString, MatrixCell> cells;
  for (const QJsonValue& v : o.value(QStringLiteral("cells")).toArray()) {
    if (!v.isObject()) continue;
    const QJsonObject c = v.toObject();
    const std::optional<QString> stageId = text(c.value(QStringLiteral("stage_id")));
    // A cell without a stage id could not be looked up, so it is dropped while the rider's other
    // cells stay.
    if (!stageId) continue;
    MatrixCell cell;
    cell.status = parseStageAvailability(c.value(QStringLiteral("status")));
    // Unlike the status, an unrecognised answer stays none, which keeps it apart from the explicit
    // word "unknown".
    cell.answer = stageAvailabilityFromWire(c.value(QStringLiteral("answer")).toString());
    cell.note = text(c.value(QStringLiteral("note")));
    cells.insert(*stageId, cell);  // a later cell for the same stage replaces the earlier
  }
  return MatrixRider(o.value(QStringLiteral("rider_id")).toString(),
                     text(o.value(QStringLiteral("name"))).value_or(QStringLiteral("Rider")),
                     text(o.value(QStringLiteral("condition"))), text(o.value(QStringLiteral("condition_notes"))),
                     std::move(cells));
}

}  // namespace

// The parameters share the members' names: inside the parentheses each name means the parameter,
// which is moved from.
MatrixRider::MatrixRider(QString riderId, QString name, std::optional<QString> condition,
                         std::optional<QString> conditionNotes, QHash<QString, MatrixCell> cells)
    : riderId(std::move(riderId)),
      name(std::move(name)),
      condition(std::move(condition)),
      conditionNotes(std::move(conditionNotes)),
      cells(std::move(cells)) {}

std::optional<AvailabilityMatrix> AvailabilityMatrix::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject o = answer.toObject();
  const std::optional<QString> teamId = text(o.value(QStringLiteral("team_id")));
  if (!teamId) return std::nullopt;
  AvailabilityMatrix matrix;
  matrix.teamId = *teamId;
  matrix.canEditCondition = readStrictBool(o.value(QStringLiteral("can_edit_condition")));
  matrix.onHold = readStrictBool(o.value(QStringLiteral("on_hold")));
  // A missing or non-array "stages" reads as an empty array, so the matrix is still returned, with
  // no stages.
  for (const QJsonValue& v : o.value(QStringLiteral("stages")).toArray())
    if (v.isObject() && text(v.toObject().value(QStringLiteral("stage_id"))))
      matrix.stages.append(stageFrom(v.toObject()));
  for (const QJsonValue& v : o.value(QStringLiteral("riders")).toArray())
    if (v.isObject() && text(v.toObject().value(QStringLiteral("rider_id"))))
      matrix.riders.append(riderFrom(v.toObject()));
  return matrix;
}

QCoro::Task<std::optional<AvailabilityMatrix>> TeamAvailabilityApi::teamAvailability(QString teamId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  args.insert(QStringLiteral("p_stages"), 3);
  // A failed call throws out of the await to the caller, whereas none means the call worked but
  // its answer had no usable shape.
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_team_availability"), args);
  co_return AvailabilityMatrix::fromJson(answer);
}


}  // namespace qor
