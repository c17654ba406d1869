/*
 * Turns raw JSON values into the short texts the data hub shows, with a fallback for values that
 * are missing or unusable.
 */
#include "app/features/data_hub/models/data_hub_data.h"

#include "app/core/utils/json_readers.h"

#include <cmath>
#include <limits>

namespace qor {

// A name of blanks alone counts as empty, but a usable name is returned untrimmed. Without a name,
// stage_number 4 gives "Stage 4".
QString dataHubStageName(const QJsonObject& stage) {
  const QString name = stage.value(QStringLiteral("name")).toString();
  if (!name.trimmed().isEmpty()) return name;
  const std::optional<qint64> number = readIntTruncating(stage.value(QStringLiteral("stage_number")));
  return QStringLiteral("Stage ") + (number ? QString::number(*number) : QString());
}

QString conditionValueText(const QJsonValue& value) {
  const std::optional<double> v = value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
  // The size limit comes before llround, whose result is unspecified when the value does not fit a
  // long long. A number sent as a JSON string also ends here, as isDouble() is false for it.
  if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e15) return QStringLiteral("—");
  // Halves move away from zero: 72.5 shows as 73 and -2.5 as -3.
  const long long rounded = std::llround(*v);
  return QString::number(rounded == 0 ? 0LL : rounded);
}

}  // namespace qor
