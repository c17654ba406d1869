/*
 * Reads a rider's form, weekly history and race record from the backend and turns the answers into
 * checked values. Current form is worked out here from fitness and fatigue, while the history
 * takes the form stored in its rows. The history parser is strict and throws on a malformed row,
 * whereas the current reading fills gaps with defaults.
 */
#include "app/core/rider/form_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qor {

namespace {

// Cuts towards zero and holds the result in int's range, since converting a larger double would be
// undefined: -2.7 gives -2 and 3e9 gives 2147483647. NaN and infinity give 0.
int truncatedInt(double d) {
  if (!std::isfinite(d)) return 0;
  return int(std::clamp(std::trunc(d), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Throws for an absent or null column as well, since neither is a JSON number.
int requiredNumber(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  if (!v.isDouble()) throw RecordFormatError(QStringLiteral("FitnessSnapshot: \"%1\" is not a number").arg(QLatin1StringView(key)));
  return truncatedInt(v.toDouble());
}

// A column read as a truncated integer; null (or absent) gives the fallback.
int columnOr(const QJsonObject& row, const char* key, int fallback) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  if (v.isDouble()) return truncatedInt(v.toDouble());
  // A value that is not a JSON number gets a second chance through readDouble before the fallback
  // applies.
  if (const std::optional<double> d = readDouble(v)) return truncatedInt(*d);
  return fallback;
}

// The reads, made outside the coroutines that run them.
backend::RestQuery attributesQuery(const QString& riderId, const QString& columns) {
  return SupabaseService::client().from(QStringLiteral("rider_attributes")).select(columns).eq(QStringLiteral("rider_id"), riderId);
}

// One id is enough to tell whether a result exists, so the query stops at the first row.
backend::RestQuery raceQuery(const QString& riderId) {
  return SupabaseService::client()
      .from(QStringLiteral("stage_results"))
      .select(QStringLiteral("id"))
      .eq(QStringLiteral("rider_id"), riderId)
      .limit(1);
}

}  // namespace

// Tested from the top down, so the order matters: 61 is peak, 60 and 30 are strong, 29 and 0 are
// tired, -1 is exhausted.
FormBand formBandOf(int value) {
  if (value > 60) return FormBand::peak;
  if (value >= 30) return FormBand::strong;
  if (value >= 0) return FormBand::tired;
  return FormBand::exhausted;
}

QString formBandLabel(FormBand band) {
  switch (band) {
    case FormBand::peak: return QStringLiteral("Peak");
    case FormBand::strong: return QStringLiteral("Strong");
    case FormBand::tired: return QStringLiteral("Tired");
    case FormBand::exhausted: return QStringLiteral("Exhausted");
  }
  return QString();
}

RiderForm computeRiderForm(int fatigue, int fitness) {
  // The subtraction is done in 64 bits because two extreme ints could overflow. Fitness 75 with
  // fatigue 20 gives 55, strong; the band is taken from the clamped value.
  const int value = int(std::clamp<qint64>(qint64(fitness) - qint64(fatigue), -100, 100));
  return RiderForm{value, formBandOf(value)};
}

FitnessSnapshot FitnessSnapshot::fromRow(const QJsonObject& row) {
  const QJsonValue week = row.value(QStringLiteral("week_start"));
  const std::optional<QDateTime> start = week.isString() ? readDateTime(week) : std::nullopt;
  if (!start || !start->isValid()) throw RecordFormatError(QStringLiteral("FitnessSnapshot: \"week_start\" is not a date"));
  // Both columns are checked and their values dropped: a row without them is rejected although the
  // snapshot stores just the form.
  requiredNumber(row, "fitness");
  requiredNumber(row, "fatigue");
  FitnessSnapshot s;
  s.weekStart = *start;
  s.form = requiredNumber(row, "form");
  const QJsonValue source = row.value(QStringLiteral("source"));
  if (source.isString()) {
    s.source = source.toString();
  } else if (!source.isUndefined() && !source.isNull()) {
    throw RecordFormatError(QStringLiteral("FitnessSnapshot: \"source\" is not a text"));
  }
  return s;
}

FormService& FormService::instance() {
  return Instance<FormService, SupabaseFormService>::get();
}

void FormService::setInstanceForTesting(FormService* service) {
  Instance<FormService, SupabaseFormService>::setForTesting(service);
}

QCoro::Task<std::optional<RiderForm>> SupabaseFormService::currentForm(QString riderId) {
  try {
    const backend::RestResult result = co_await attributesQuery(riderId, QStringLiteral("fitness, fatigue")).maybeSingle();
    // No row means no reading, which differs from a row with empty columns: that one takes the
    // defaults below, fatigue 0 and fitness 75, and comes out as 75, peak.
    if (!result.data.isObject()) co_return std::nullopt;
    const QJsonObject row = result.data.toObject();
    co_return computeRiderForm(columnOr(row, "fatigue", 0), columnOr(row, "fitness", 75));
  } catch (const std::exception& e) {
    log(u"SupabaseFormService", QStringLiteral("currentForm failed: ") + errorText(e));
    // Logged and passed on, so the caller can tell a failed read from a missing one.
    throw;
  }
}

QCoro::Task<QList<FitnessSnapshot>> SupabaseFormService::fitnessHistory(QString riderId) {
  try {
    QJsonObject args;
    args.insert(QStringLiteral("p_rider"), riderId);
    args.insert(QStringLiteral("p_weeks"), 12);
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_fitness_history"), std::move(args));
    if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_rider_fitness_history: expected a list"));
    QList<FitnessSnapshot> weeks;
    for (const QJsonValue& v : answer.toArray()) {
      // One bad entry fails the whole history instead of leaving a gap in it.
      if (!v.isObject()) throw RecordFormatError(QStringLiteral("fn_rider_fitness_history: expected objects"));
      weeks.append(FitnessSnapshot::fromRow(v.toObject()));
    }
    // Puts the oldest week first whatever order the backend used; rows with the same week keep
    // their order from the answer.
    std::stable_sort(weeks.begin(), weeks.end(),
                     [](const FitnessSnapshot& a, const FitnessSnapshot& b) { return a.weekStart < b.weekStart; });
    co_return weeks;
  } catch (const std::exception& e) {
    log(u"SupabaseFormService", QStringLiteral("fitnessHistory failed: ") + errorText(e));
    throw;
  }
}

// Has no catch of its own: a failed query reaches the caller without a log line from here.
QCoro::Task<bool> SupabaseFormService::hasRaced(QString riderId) {
  const backend::RestResult result = co_await raceQuery(riderId).execute();
  co_return !result.rows().isEmpty();
}

}  // namespace qor
