/*
 * Turns the backend's readiness answer into records and derives from them what the season builder
 * shows. SeasonReadiness::fromMap reads the answer and hands each entry of "checks" to
 * SeasonReadinessCheck::fromMap, which ties a check to a builder step where it can. Texts and the
 * shape of the list are read strictly and fail the whole answer, while flags, counts and step
 * numbers fall back quietly. forStep, stepDone and readinessSummary then work on the loaded checks
 * alone and ask the backend nothing.
 */
#include "app/features/season_admin/models/season_readiness.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/checked_number.h"

#include <QHash>
#include <QJsonArray>

namespace qor {

// A text passes two gates, parsing and then narrowing to int, so "12" gives 12, while "abc" stops
// at the first gate and a whole number too big for int at the second. Both end in the fallback.
int readIntOrDefault(const QJsonValue& value, int fallback) {
  if (value.isDouble()) return jsonInteger<int>(value, OutOfRange::refuse).value_or(fallback);
  if (value.isString()) {
    const auto parsed = integerFromText(value.toString(), OutOfRange::refuse);
    if (!parsed) return fallback;
    return narrowChecked<int>(*parsed, OutOfRange::refuse).value_or(fallback);
  }
  return fallback;
}

// The range is tested before the cast, because a cast of 0 or 7 would give a BuilderStep that
// matches no enumerator.
std::optional<BuilderStep> builderStepOf(qint64 number) {
  if (number < 1 || number > 6) return std::nullopt;
  return static_cast<BuilderStep>(number);
}

int builderStepNumber(BuilderStep step) {
  return static_cast<int>(step);
}

// A check without a "level" counts as an error, so an incomplete answer holds a step back rather
// than letting it pass.
SeasonReadinessCheck SeasonReadinessCheck::fromMap(const QJsonObject& map) {
  SeasonReadinessCheck c;
  c.key = strict::text(map, u"key", QString());
  // Passes on a JSON true alone: a missing "ok", the text "true" or the number 1 leaves the check
  // failed.
  c.ok = map.value(QStringLiteral("ok")).isBool() && map.value(QStringLiteral("ok")).toBool();
  c.level = strict::text(map, u"level", QStringLiteral("error"));
  c.detail = strict::text(map, u"detail", QString());
  // A step that is missing, unreadable or outside 1 to 6 leaves `step` empty. Such a check turns
  // up under no builder step, but readinessSummary still counts it.
  if (const auto step = jsonInteger<qint64>(map.value(QStringLiteral("step")), OutOfRange::refuse))
    c.step = builderStepOf(*step);
  return c;
}

QString SeasonReadinessCheck::label() const {
  // Built once, on the first call. A key the table lacks is returned as it is, so a new backend
  // check still shows something.
  static const QHash<QString, QString> labels{
      {QStringLiteral("basics"), QStringLiteral("Name and dates")},
      {QStringLiteral("timezone"), QStringLiteral("League time")},
      {QStringLiteral("divisions"), QStringLiteral("Divisions")},
      {QStringLiteral("setup"), QStringLiteral("Set up season")},
      {QStringLiteral("teams"), QStringLiteral("Teams enrolled")},
      {QStringLiteral("no_teams"), QStringLiteral("Teams")},
      {QStringLiteral("zwift_ids"), QStringLiteral("Zwift IDs")},
      {QStringLiteral("stages"), QStringLiteral("Calendar")},
      {QStringLiteral("stage_readiness"), QStringLiteral("Stages ready")},
      {QStringLiteral("stage_warnings"), QStringLiteral("Stage details")},
      {QStringLiteral("published"), QStringLiteral("Calendar published")},
      {QStringLiteral("hold"), QStringLiteral("Season hold")},
  };
  return labels.value(key, key);
}

SeasonReadiness SeasonReadiness::fromMap(const QJsonObject& map) {
  SeasonReadiness r;
  // Only a JSON true sets a flag, so a missing or mistyped "ready" or "can_open" reads as not
  // ready.
  const auto flag = [&](const char* key) {
    const QJsonValue v = map.value(QLatin1String(key));
    return v.isBool() && v.toBool();
  };
  r.ready = flag("ready");
  r.canOpen = flag("can_open");
  r.onHold = flag("on_hold");
  r.status = strict::text(map, u"status", QStringLiteral("registration"));
  const QJsonValue checks = map.value(QStringLiteral("checks"));
  // Missing or null checks mean an empty list. Any other value that is no list fails, and so does
  // one entry that is no object, rather than dropping a check unseen.
  if (!checks.isUndefined() && !checks.isNull()) {
    if (!checks.isArray()) throw RecordFormatError(QStringLiteral("\"checks\" is not a list"));
    for (const QJsonValue& v : checks.toArray()) {
      if (!v.isObject()) throw RecordFormatError(QStringLiteral("a readiness check is not an object"));
      r.checks.append(SeasonReadinessCheck::fromMap(v.toObject()));
    }
  }
  const QJsonValue stages = map.value(QStringLiteral("stages"));
  // The length of "stages" stands in for a missing or unreadable "stage_total": 8 listed stages
  // and no total give 8, while a total of 10 wins over the 8. The size is capped at INT_MAX before
  // the narrowing cast.
  const int listed = stages.isArray() ? int(std::min<qsizetype>(stages.toArray().size(), INT_MAX)) : 0;
  r.stageTotal = readIntOrDefault(map.value(QStringLiteral("stage_total")), listed);
  r.stagesCancelled = readIntOrDefault(map.value(QStringLiteral("stages_cancelled")), 0);
  return r;
}

QList<SeasonReadinessCheck> SeasonReadiness::forStep(BuilderStep step) const {
  QList<SeasonReadinessCheck> out;
  for (const SeasonReadinessCheck& c : checks)
    if (c.step == step) out.append(c);
  return out;
}

// The open step is judged by the season's status, the others by their checks. Failed checks below
// error level do not hold a step back, and a step without checks counts as done.
bool SeasonReadiness::stepDone(BuilderStep step) const {
  if (step == BuilderStep::open) return opened();
  for (const SeasonReadinessCheck& c : forStep(step))
    if (!c.ok && c.isError()) return false;
  return true;
}

// Counts failed checks only; a level other than "error" is a warning. An opened season hides its
// error count, and errors hide the hold. With two failed errors and one failed warning in
// registration, `first` is "2 to fix" and the result "2 to fix · 1 warning".
QString readinessSummary(const SeasonReadiness& readiness) {
  int errors = 0;
  int warnings = 0;
  for (const SeasonReadinessCheck& c : readiness.checks) {
    if (c.ok) continue;
    if (c.isError())
      ++errors;
    else
      ++warnings;
  }
  QString first;
  if (readiness.opened())
    first = QStringLiteral("Pre-season is open");
  else if (errors > 0)
    first = QString::number(errors) + QStringLiteral(" to fix");
  else if (readiness.onHold)
    first = QStringLiteral("Ready \u2014 waiting for the hold");
  else
    first = QStringLiteral("Ready to open pre-season");
  if (warnings == 0) return first;
  return first + QStringLiteral(" \u00b7 ") + QString::number(warnings) + QStringLiteral(" warning") +
         (warnings == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace qor
