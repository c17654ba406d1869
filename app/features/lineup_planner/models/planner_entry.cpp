/*
 * Turns backend JSON rows into planner entries. Both factories run the same shared reader first,
 * then set the seasons and the contract flag themselves. The optional-field helpers give nothing
 * for an absent or null value, while a value of another type throws and abandons the whole row.
 */
#include "app/features/lineup_planner/models/planner_entry.h"

#include "app/core/utils/record_format_error.h"
#include "lib/base/checked_number.h"

namespace qor {

namespace {

[[noreturn]] void wrongType(const char* field) {
  throw RecordFormatError(QStringLiteral("planner row: ") + QLatin1String(field) + QStringLiteral(" has the wrong type"));
}

bool absent(const QJsonValue& v) {
  return v.isUndefined() || v.isNull();
}

std::optional<QString> optionalText(const QJsonObject& row, const char* field) {
  const QJsonValue v = row.value(QLatin1String(field));
  if (absent(v)) return std::nullopt;
  if (!v.isString()) wrongType(field);
  return v.toString();
}

std::optional<qint64> optionalWhole(const QJsonObject& row, const char* field) {
  const QJsonValue v = row.value(QLatin1String(field));
  if (absent(v)) return std::nullopt;
  if (!v.isDouble()) wrongType(field);
  return jsonInteger<qint64>(v, OutOfRange::saturate);
}

PlannerEntry common(const QJsonObject& row) {
  const QJsonValue id = row.value(QStringLiteral("rider_id"));
  // The test is for text, not presence, so a null or numeric id ends here too.
  if (!id.isString()) throw RecordFormatError(QStringLiteral("planner row: rider_id is missing"));
  PlannerEntry entry;
  entry.riderId = id.toString();
  entry.displayName = optionalText(row, "display_name").value_or(QStringLiteral("Unknown"));
  entry.specialty = optionalText(row, "specialty");
  // An absent or null rider_v gives value 0 with valueHidden true; a sent 0 gives value 0 with
  // valueHidden false, so only the flag tells them apart.
  const std::optional<qint64> value = optionalWhole(row, "rider_v");
  entry.value = value.value_or(0);
  entry.valueHidden = !value;
  return entry;
}

}  // namespace

PlannerEntry PlannerEntry::copyWith(qint64 newSeasons) const {
  PlannerEntry copy = *this;
  copy.seasons = newSeasons;
  return copy;
}

PlannerEntry PlannerEntry::rosterRow(const QJsonObject& row) {
  PlannerEntry entry = common(row);
  // Only an absent or null count becomes 1; a sent 0 stays 0.
  entry.seasons = optionalWhole(row, "seasons_left").value_or(1);
  entry.contracted = true;
  return entry;
}

PlannerEntry PlannerEntry::searchResult(const QJsonObject& row) {
  PlannerEntry entry = common(row);
  entry.seasons = 2;
  entry.contracted = false;
  return entry;
}

}  // namespace qor
