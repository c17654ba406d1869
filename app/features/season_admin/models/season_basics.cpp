/*
 * Reads a season row into typed fields, edits it through copies, checks it and builds the
 * parameters for saving. Part of the settings live inside the row's config object: fromRow copies
 * them into fields, and from then on the fields count, since copyWith changes them and toParams
 * writes them without touching the kept config. That config stays only as the source of the stored
 * calendar template.
 */
#include "app/features/season_admin/models/season_basics.h"

#include "app/core/utils/graphemes.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/features/season_admin/models/season_readiness.h"

#include <QVariant>

namespace qor {

namespace {

// An unset date is sent as an explicit null, so the parameter is present either way.
QJsonValue dateParam(const std::optional<QDate>& date) {
  return date ? QJsonValue(leagueDateParam(*date)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

SeasonBasics SeasonBasics::fromRow(const QJsonObject& row) {
  SeasonBasics s;
  s.id = strict::optText(row, u"id");
  s.name = strict::text(row, u"name", QString());
  s.startDate = parseLeagueDate(row.value(QStringLiteral("start_date")).toVariant());
  s.endDate = parseLeagueDate(row.value(QStringLiteral("end_date")).toVariant());
  s.status = strict::text(row, u"status", QStringLiteral("registration"));
  const QJsonValue config = row.value(QStringLiteral("config"));
  // A config that is missing or no object stays empty, and every setting read from it below then
  // takes its default.
  if (config.isObject()) s.config = config.toObject();
  const QJsonValue zone = s.config.value(QStringLiteral("timezone"));
  if (zone.isString()) {
    // A blank zone keeps the default. Trimming serves only this test; the zone itself is stored as
    // it was read.
    if (!zone.toString().trimmed().isEmpty()) s.timezone = zone.toString();
  } else if (!zone.isUndefined() && !zone.isNull()) {
    // Missing and null are accepted as "not set"; any other kind, such as a number, fails the
    // whole row.
    throw RecordFormatError(QStringLiteral("\"timezone\" is not a text"));
  }
  // The line-up size is a column of its own, whereas the reserves, deadline and scoring come from
  // the config.
  s.lineupSize = readIntOrDefault(row.value(QStringLiteral("max_race_lineup")), 8);
  s.reserves = readIntOrDefault(s.config.value(QStringLiteral("lineup_reserves")), 2);
  s.deadlineHours = readIntOrDefault(s.config.value(QStringLiteral("lineup_deadline_hours")), 24);
  const QJsonValue scoring = s.config.value(QStringLiteral("lineup_scoring"));
  s.lineupScoring = scoring.isBool() && scoring.toBool();
  s.setupAt = parseStageInstant(row.value(QStringLiteral("setup_at")).toVariant());
  return s;
}

// The config sent holds just these four settings, built from the fields; other keys of the stored
// config, such as the calendar template, are not part of it.
QJsonObject SeasonBasics::toParams() const {
  // QJsonObject keeps its keys sorted; the order of the call's parameters
  // carries no meaning to the backend.
  return QJsonObject{
      {QStringLiteral("p_id"), id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("p_name"), name.trimmed()},
      {QStringLiteral("p_start"), dateParam(startDate)},
      {QStringLiteral("p_end"), dateParam(endDate)},
      {QStringLiteral("p_config"), QJsonObject{{QStringLiteral("timezone"), timezone},
                                               {QStringLiteral("lineup_reserves"), reserves},
                                               {QStringLiteral("lineup_deadline_hours"), deadlineHours},
                                               {QStringLiteral("lineup_scoring"), lineupScoring}}},
      {QStringLiteral("p_max_race_lineup"), lineupSize},
  };
}

// The config is copied unchanged, so after an edit it can still hold the old time zone or
// deadline. Read those from the fields.
SeasonBasics SeasonBasics::copyWith(const Changes& c) const {
  SeasonBasics s = *this;
  if (c.name) s.name = *c.name;
  if (c.startDate) s.startDate = c.startDate;
  if (c.endDate) s.endDate = c.endDate;
  if (c.timezone) s.timezone = *c.timezone;
  if (c.lineupSize) s.lineupSize = *c.lineupSize;
  if (c.reserves) s.reserves = *c.reserves;
  if (c.deadlineHours) s.deadlineHours = *c.deadlineHours;
  if (c.lineupScoring) s.lineupScoring = *c.lineupScoring;
  return s;
}

// Goes through copyWith with only these five changes, so the id, status and config stay, and the
// other season's calendar template is not taken over. A new shared setting needs a line here and
// in copyWith.
SeasonBasics SeasonBasics::copySettingsFrom(const SeasonBasics& other) const {
  Changes c;
  c.timezone = other.timezone;
  c.lineupSize = other.lineupSize;
  c.reserves = other.reserves;
  c.deadlineHours = other.deadlineHours;
  c.lineupScoring = other.lineupScoring;
  return copyWith(c);
}

// The name is measured trimmed, just as toParams sends it, so one made of spaces counts as empty.
std::optional<QString> SeasonBasics::validate() const {
  // Characters as a reader counts them: an emoji or an accented letter is one.
  const int length = graphemeCount(name.trimmed());
  if (length < 1 || length > 60) return QStringLiteral("The season needs a name (1\u201360 characters)");
  if (!startDate || !endDate) return QStringLiteral("Pick a start and an end date");
  // Equal dates fail too: a season spans at least two calendar days.
  if (!(*startDate < *endDate)) return QStringLiteral("The season must start before it ends");
  if (lineupSize < 1 || lineupSize > 20) return QStringLiteral("The line-up size must be 1\u201320 riders");
  if (reserves < 0 || reserves > 10) return QStringLiteral("Reserves must be 0\u201310");
  // The same limits as in CalendarTemplate::validate; 336 hours are 14 days.
  if (deadlineHours < 1 || deadlineHours > 336)
    return QStringLiteral("The line-up deadline must be 1\u2013336 hours before the race");
  return std::nullopt;
}

std::optional<QJsonObject> SeasonBasics::calendarTemplate() const {
  const QJsonValue t = config.value(QStringLiteral("calendar_template"));
  if (!t.isObject()) return std::nullopt;
  return t.toObject();
}

// With no end date set, a start on 1 March offers 30 April. A set end date is returned as it is,
// even when it lies before the start.
QDate basicsPickerFirstDate(bool end, const SeasonBasics& season, const QDate& today) {
  if (!end) return season.startDate.value_or(today);
  if (season.endDate) return *season.endDate;
  // Calendar days: a clock change between the two dates moves nothing.
  return season.startDate.value_or(today).addDays(60);
}

QDate restartFirstSelectableDay(const QDate& today) {
  return today.addDays(1);
}

}  // namespace qor
