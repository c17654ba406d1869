/*
 * Reads a rider's birth year from the "riders" table, turns it into an age and shows RiderAgeBlock
 * for it. fetchData() yields the age or none, age() holds it back while loading or after a
 * failure, and buildContent() builds the block only when age() has a value.
 */
#include "app/core/widgets/rider_blocks/rider_age_block_loader.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "app/core/widgets/rider_blocks/rider_age_block.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonObject>

namespace qor {

RiderAgeBlockLoader::RiderAgeBlockLoader(QString riderId, QMargins padding, QWidget* parent)
    : SelfLoadingBlock(std::move(riderId), padding, nullptr, parent) {
  setObjectName(QStringLiteral("rider-age-loader"));
  start();
}

std::optional<int> RiderAgeBlockLoader::ageOf(std::optional<int> birthYear, int year) {
  if (!birthYear) return std::nullopt;
  // The age reached in that year, whatever the birthday: born in 2000 gives 24 throughout 2024. 12
  // and 80 themselves still count.
  const int age = year - *birthYear;
  if (age < 12 || age > 80) return std::nullopt;
  return age;
}

std::optional<int> RiderAgeBlockLoader::age() const {
  if (!isLoaded() || failure() || !data()) return std::nullopt;
  return *data();
}

QCoro::Task<std::optional<int>> RiderAgeBlockLoader::fetchData() {
  const QString id = itemId();
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("riders"))
                          .select(QStringLiteral("birth_year"))
                          .eq(QStringLiteral("id"), id)
                          .maybeSingle();
  std::optional<int> birthYear;
  if (result.data.isObject()) {
    const std::optional<qint64> year = readIntOrNull(result.data.toObject().value(QStringLiteral("birth_year")));
    // Checked before narrowing to int, so neither the cast nor the subtraction in ageOf() can
    // overflow.
    if (year && *year > -100000 && *year < 100000) birthYear = int(*year);
  }
  co_return ageOf(birthYear, clock().nowDateTime().toLocalTime().date().year());
}

QWidget* RiderAgeBlockLoader::buildContent() {
  const std::optional<int> shown = age();
  if (!shown) return nullptr;
  return new RiderAgeBlock(*shown);
}

}  // namespace qor
