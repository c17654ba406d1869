#pragma once

#include <QJsonObject>
#include <QString>

namespace qor {

// The qualification points one race result earned its team.
struct RaceAward {
  QString teamId;
  QString teamName = QStringLiteral("?");
  int points = 0;

  // "result_id" and "team_id" must be texts (RecordFormatError otherwise).
  static RaceAward fromMap(const QJsonObject& map);
};

}  // namespace qor
