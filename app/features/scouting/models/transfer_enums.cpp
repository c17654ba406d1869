/*
 * Translates the transfer status and ambition enums to stored words and display labels, and reads
 * the stored words back. Writing is exact, while reading is lenient: a value that isn't recognised
 * becomes the neutral choice, settled or any, so callers that must refuse bad types check them
 * beforehand.
 */
#include "app/features/scouting/models/transfer_enums.h"

namespace qor {

QString transferStatusWord(RiderTransferStatus status) {
  switch (status) {
    case RiderTransferStatus::open:
      return QStringLiteral("open");
    case RiderTransferStatus::wantsOut:
      return QStringLiteral("wants_out");
    case RiderTransferStatus::settled:
      // Leaves the switch for the shared return below, which also gives a result for a value
      // outside the enumerators.
      break;
  }
  return QStringLiteral("settled");
}

QString transferStatusLabel(RiderTransferStatus status) {
  switch (status) {
    case RiderTransferStatus::open:
      return QStringLiteral("Open");
    case RiderTransferStatus::wantsOut:
      return QStringLiteral("Wants out");
    case RiderTransferStatus::settled:
      break;
  }
  return QStringLiteral("Settled");
}

RiderTransferStatus transferStatusFromWord(const QJsonValue& value) {
  // A value that is no string becomes a null QString, which equals neither word, so it falls
  // through to settled.
  const QString word = value.isString() ? value.toString() : QString();
  if (word == QLatin1String("open")) return RiderTransferStatus::open;
  if (word == QLatin1String("wants_out")) return RiderTransferStatus::wantsOut;
  return RiderTransferStatus::settled;
}

QString ambitionWord(Ambition ambition) {
  switch (ambition) {
    case Ambition::climb:
      return QStringLiteral("climb");
    case Ambition::stayLevel:
      return QStringLiteral("stay_level");
    case Ambition::any:
      break;
  }
  return QStringLiteral("any");
}

QString ambitionLabel(Ambition ambition) {
  switch (ambition) {
    case Ambition::climb:
      return QStringLiteral("Climb");
    case Ambition::stayLevel:
      return QStringLiteral("Stay level");
    case Ambition::any:
      break;
  }
  return QStringLiteral("Any");
}

Ambition ambitionFromWord(const QJsonValue& value) {
  const QString word = value.isString() ? value.toString() : QString();
  // The comparison is case-sensitive and takes stored words, not labels: "stay_level" matches,
  // "Stay level" reads as any.
  if (word == QLatin1String("climb")) return Ambition::climb;
  if (word == QLatin1String("stay_level")) return Ambition::stayLevel;
  return Ambition::any;
}

}  // namespace qor
