#pragma once

#include <QJsonObject>
#include <QString>

namespace qor {

// One above-tier entry request waiting for an admin's decision.
struct PendingRequest {
  QString requestId;
  QString raceName = QStringLiteral("Race");
  QString teamId;
  QString teamName = QStringLiteral("Team");
  QString riderId;
  QString riderName = QStringLiteral("Rider");
  int pointsRequired = 0;
  int teamBalance = 0;

  // The ids (and "race_id") must be texts and "requested_at" a text or null;
  // names and numbers fall back when absent. A field of the wrong type fails
  // the read (RecordFormatError).
  static PendingRequest fromRow(const QJsonObject& row);

  bool canAfford() const { return teamBalance >= pointsRequired; }
};

}  // namespace qor
