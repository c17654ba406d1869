/*
 * Reads a rider's transfer preferences from a database row, makes changed copies of them and
 * writes them back as a row. The preferences don't hold the rider's id, so the caller supplies it
 * when writing.
 */
#include "app/features/scouting/models/rider_transfer_prefs.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"

namespace qor {

namespace {

// A present value that is not a text fails the row; null and missing are fine.
const QJsonValue& textOrNull(const QJsonValue& value, const char* key) {
  if (!value.isUndefined() && !value.isNull() && !value.isString())
    throw RecordFormatError(QStringLiteral("rider_transfer_preferences: %1 is no text").arg(QLatin1String(key)));
  // Hands back the reference it was given so that the check can wrap an argument; the value must
  // outlive its use, which the locals in fromRow() ensure.
  return value;
}

}  // namespace

// Leaves this object untouched; a change that isn't set keeps the current value.
RiderTransferPrefs RiderTransferPrefs::copyWith(const Changes& changes) const {
  RiderTransferPrefs next = *this;
  if (changes.status) next.status = *changes.status;
  if (changes.ambition) next.ambition = *changes.ambition;
  if (changes.preferredCommitment) next.preferredCommitment = changes.preferredCommitment;
  if (changes.minSeasons) next.minSeasons = *changes.minSeasons;
  // An unset preferredCommitment already means "keep", so clearing needs its own flag. It is
  // applied last and wins if both are given.
  if (changes.clearPreferredCommitment) next.preferredCommitment.reset();
  return next;
}

RiderTransferPrefs RiderTransferPrefs::fromRow(const QJsonObject& row) {
  RiderTransferPrefs prefs;
  const QJsonValue status = row.value(u"status");
  const QJsonValue ambition = row.value(u"ambition");
  prefs.status = transferStatusFromWord(textOrNull(status, "status"));
  prefs.ambition = ambitionFromWord(textOrNull(ambition, "ambition"));
  prefs.preferredCommitment = strict::optText(row, u"preferred_commitment");
  prefs.minSeasons = strict::int32(row, u"min_seasons", 1);
  return prefs;
}

QJsonObject RiderTransferPrefs::toUpsert(const QString& riderId) const {
  QJsonObject out;
  out.insert(QStringLiteral("rider_id"), riderId);
  out.insert(QStringLiteral("status"), transferStatusWord(status));
  out.insert(QStringLiteral("ambition"), ambitionWord(ambition));
  // Having no preference is written as an explicit null rather than by leaving the key out, so the
  // row always carries all five keys.
  out.insert(QStringLiteral("preferred_commitment"),
             preferredCommitment ? QJsonValue(*preferredCommitment) : QJsonValue(QJsonValue::Null));
  out.insert(QStringLiteral("min_seasons"), minSeasons);
  return out;
}

}  // namespace qor
